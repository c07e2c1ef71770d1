// The PL/SQL program sheet's "HIST" retrieval of a program that issues
// 2000 statements: its lists from the shared pool, then the repository's
// figures of all their SQL IDs over a week (three instances, hourly
// snapshots, every statement in every snapshot), in parts of 1000 SQL IDs,
// merged into the rows by SQL ID. Against the same sheet's "NOW"
// retrieval, which reads the shared pool alone: the merge adds the
// repository's reading and one lookup per row, never a query per row.
// Prints the times and their ratio; the target is at most 3.

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "sennic/plsql/w_sql_plsql_program.h"
#include "host/app/w_zr_frame.h"
#include "host/db/sim_backend.h"
#include "host/runtime/runtime.h"

using namespace orvex;

namespace {

constexpr int kStatements = 2000;
constexpr int kInstances = 3;
constexpr int kHours = 7 * 24;
constexpr int kRuns = 3;
constexpr int kProgram = 9001;

void exec(sqlite3* h, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
    sqlite3_free(err);
  }
}

void fill(sqlite3* h) {
  const double first = DateTime::from_civil(2026, 5, 24).days();
  exec(h, "BEGIN");
  exec(h, "INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, OBJECT_ID, STATUS) VALUES "
          "('APP', 'PKG_BIG', 'PACKAGE BODY', " + std::to_string(kProgram) + ", 'VALID')");
  sqlite3_stmt *sql = nullptr, *snap = nullptr, *stat = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO \"GV$SQL\" (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, COMMAND_TYPE, PROGRAM_ID, "
                     "\"PROGRAM_LINE#\", EXECUTIONS, ELAPSED_TIME, BUFFER_GETS, DISK_READS, ROWS_PROCESSED, "
                     "PLAN_HASH_VALUE, PARSING_SCHEMA_NAME, MODULE, FIRST_LOAD_TIME, LAST_ACTIVE_TIME) "
                     "VALUES (?, ?, 0, ?, 3, ?, ?, 100, 1e6, 1e4, 1e2, 1e3, 7, 'APP', 'svc', "
                     "'2026-05-20/08:00:00', ?)",
                     -1, &sql, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, "
                     "END_INTERVAL_TIME) VALUES (?, 1, ?, ?, ?)",
                     -1, &snap, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, "
                     "PARSING_SCHEMA_NAME, MODULE, EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, BUFFER_GETS_DELTA, "
                     "DISK_READS_DELTA, ROWS_PROCESSED_DELTA) VALUES (?, 1, ?, ?, 7, 'APP', 'svc', 3, 3e4, 300, 3, 30)",
                     -1, &stat, nullptr);
  for (int k = 0; k < kStatements; ++k) {
    char id[16];
    std::snprintf(id, sizeof id, "q%012d", k);
    const std::string text = std::string("SELECT ") + id + " FROM DUAL";
    for (int inst = 1; inst <= kInstances; ++inst) {
      sqlite3_bind_int(sql, 1, inst);
      sqlite3_bind_text(sql, 2, id, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(sql, 3, text.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(sql, 4, kProgram);
      sqlite3_bind_int(sql, 5, k + 1);
      sqlite3_bind_double(sql, 6, first + kHours / 24.0);
      sqlite3_step(sql);
      sqlite3_reset(sql);
    }
  }
  for (int hour = 0; hour < kHours; ++hour)
    for (int inst = 1; inst <= kInstances; ++inst) {
      const int snap_id = hour + 1;
      const double begin = first + hour / 24.0;
      sqlite3_bind_int(snap, 1, snap_id);
      sqlite3_bind_int(snap, 2, inst);
      sqlite3_bind_double(snap, 3, begin);
      sqlite3_bind_double(snap, 4, begin + 1 / 24.0);
      sqlite3_step(snap);
      sqlite3_reset(snap);
      for (int k = 0; k < kStatements; k += 7) {  // a seventh of them in each snapshot
        char id[16];
        std::snprintf(id, sizeof id, "q%012d", (k + hour) % kStatements);
        sqlite3_bind_int(stat, 1, snap_id);
        sqlite3_bind_int(stat, 2, inst);
        sqlite3_bind_text(stat, 3, id, -1, SQLITE_TRANSIENT);
        sqlite3_step(stat);
        sqlite3_reset(stat);
      }
    }
  sqlite3_finalize(sql);
  sqlite3_finalize(snap);
  sqlite3_finalize(stat);
  exec(h, "COMMIT");
  exec(h, "ANALYZE");
}

// The sheet's retrieval in a data class: the best time, and the issued-SQL
// list's rows, those with figures.
double retrieve(sennic::w_sql_plsql_program& w, const char* data_cls, long* rows, long* with_figures) {
  w.is_data_cls = data_cls;
  const double best = bench::best_seconds(kRuns, [&] { w.ue_select(); });
  *rows = w.dw_sql.rowcount();
  *with_figures = 0;
  for (long r = 1; r <= w.dw_sql.rowcount(); ++r) *with_figures += !w.dw_sql.getitem(r, "sexec").is_null();
  return best;
}

}  // namespace

int main() {
  std::string error;
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 5, 31, 12, 0, 0), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  fill(static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle());
  app::frame().ue_new("w_sql_plsql_program");
  rt::runtime().drain();
  auto* w = dynamic_cast<sennic::w_sql_plsql_program*>(rt::runtime().find_window("w_sql_plsql_program"));
  if (!w) {
    std::fprintf(stderr, "the sheet did not open\n");
    return 1;
  }
  w->is_program_name = "PKG_BIG";
  w->id_program_id = Value(kProgram);
  w->dw_sql.ib_pointer_change = false;
  w->dw_pgm.ib_pointer_change = false;
  long now_rows = 0, now_figures = 0, hist_rows = 0, hist_figures = 0;
  const double now = retrieve(*w, "NOW", &now_rows, &now_figures);
  const double hist = retrieve(*w, "HIST", &hist_rows, &hist_figures);
  if (now_rows != kStatements || hist_rows != kStatements || hist_figures != kStatements) {
    std::fprintf(stderr, "rows: %ld now, %ld history, %ld of them with figures\n", now_rows, hist_rows,
                 hist_figures);
    return 1;
  }
  const double ratio = hist / now;
  std::printf("a program of %d statements on %d instances, from the shared pool:          %.2f ms\n", kStatements,
              kInstances, now * 1e3);
  std::printf("the same with a week of hourly repository figures merged in (2 parts):   %.2f ms\n", hist * 1e3);
  bench::within_target("ratio", ratio, 3);
  rt::runtime().reset();
  app::sqlnow.disconnect();
  return 0;
}
