// The SQL analysis sheet's history cursor list (d_sql_analysis_list) of one
// SQL ID over one day, retrieved into its grid through sqlnow, against a
// bare SQLite SELECT of the same statistics rows by the repository's index,
// on a repository of 500,000 SQL statistics rows (three instances, hourly
// snapshots, a hundred statements kept per snapshot). Prints the times and
// their ratio; the target is at most 2.

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/uo_datawindow.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

constexpr int kInstances = 3;
constexpr int kPerSnapshot = 100;  // statements kept per snapshot and instance
constexpr int kStatements = 2000;  // the pool they are drawn from
constexpr int kRows = 500000;
constexpr int kHours = kRows / (kInstances * kPerSnapshot);
constexpr int kRuns = 7;
constexpr double kDbid = 2876193844.0;
const char* const kSqlId = "a1b2c3d4e5f6g";

// Day 0 of the repository, in the simulator's days since 1970.
const double kFirstHour = DateTime::from_civil(2026, 1, 1).days();

std::string sql_id_of(int n) {
  if (n == 0) return kSqlId;
  char buf[16];
  std::snprintf(buf, sizeof buf, "s%012d", n);
  return buf;
}

void exec(sqlite3* h, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
  }
}

// Snapshot ids from 1, one an hour on every instance; each snapshot keeps
// the SQL ID of the bench and 99 others of the pool.
void fill(sqlite3* h) {
  exec(h, "UPDATE \"V$DATABASE\" SET DBID = 2876193844");
  exec(h, "BEGIN");
  sqlite3_stmt* snap = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, "
                     "END_INTERVAL_TIME) VALUES (?, ?, ?, ?, ?)",
                     -1, &snap, nullptr);
  sqlite3_stmt* stat = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, "
                     "MODULE, PARSING_SCHEMA_NAME, EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, CPU_TIME_DELTA, "
                     "BUFFER_GETS_DELTA, DISK_READS_DELTA, ROWS_PROCESSED_DELTA, FETCHES_DELTA) "
                     "VALUES (?, ?, ?, ?, ?, 'OrderService', 'SALES_APP', ?, ?, ?, ?, ?, ?, ?)",
                     -1, &stat, nullptr);
  for (int hour = 0; hour < kHours; ++hour) {
    for (int inst = 1; inst <= kInstances; ++inst) {
      const double begin = kFirstHour + hour / 24.0;
      sqlite3_bind_int(snap, 1, hour + 1);
      sqlite3_bind_double(snap, 2, kDbid);
      sqlite3_bind_int(snap, 3, inst);
      sqlite3_bind_double(snap, 4, begin);
      sqlite3_bind_double(snap, 5, begin + 1 / 24.0);
      sqlite3_step(snap);
      sqlite3_reset(snap);
      for (int k = 0; k < kPerSnapshot; ++k) {
        const int n = k == 0 ? 0 : 1 + (hour * 37 + inst * 11 + k * 19) % (kStatements - 1);
        const std::string id = sql_id_of(n);
        sqlite3_bind_int(stat, 1, hour + 1);
        sqlite3_bind_double(stat, 2, kDbid);
        sqlite3_bind_int(stat, 3, inst);
        sqlite3_bind_text(stat, 4, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(stat, 5, 1000000 + n);
        for (int c = 6; c <= 12; ++c) sqlite3_bind_double(stat, c, (hour + 1) * (c + k));
        sqlite3_step(stat);
        sqlite3_reset(stat);
      }
    }
  }
  sqlite3_finalize(snap);
  sqlite3_finalize(stat);
  exec(h, "COMMIT");
  exec(h, "ANALYZE");
}

// The floor: the same statistics rows by the index, each value built as the
// grid's would be.
std::size_t bare_select(sqlite3* h, int first_snap, int last_snap) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "SELECT * FROM DBA_HIST_SQLSTAT WHERE DBID = ? AND SNAP_ID BETWEEN ? AND ? "
                     "AND INSTANCE_NUMBER BETWEEN 1 AND 3 AND SQL_ID = ?",
                     -1, &st, nullptr);
  sqlite3_bind_double(st, 1, kDbid);
  sqlite3_bind_int(st, 2, first_snap);
  sqlite3_bind_int(st, 3, last_snap);
  sqlite3_bind_text(st, 4, kSqlId, -1, SQLITE_STATIC);
  std::vector<std::vector<Value>> rows;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<Value> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: row.emplace_back(); break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, i)); break;
        default:
          row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(st, i))));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rows.size();
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("sennic", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 6, 1), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  fill(h);

  // One day in the middle of the repository: its 24 hourly snapshots.
  const int day = kHours / 24 / 2;
  const DateTime fr = DateTime::from_days(kFirstHour + day);
  const DateTime to = fr.add_seconds(86400 - 60);
  const int first_snap = day * 24 + 1, last_snap = day * 24 + 24;

  app::uo_datawindow grid("dw_base");
  grid.ib_pointer_change = false;
  if (grid.set_dataobject("d_sql_analysis_list") != 1) {
    std::fprintf(stderr, "no d_sql_analysis_list\n");
    return 1;
  }
  grid.settransobject(app::sqlnow);
  long list_rows = 0;
  std::size_t bare_rows = 0;
  const double list = bench::best_seconds(kRuns, [&] { list_rows = grid.retrieve(fr, to, kSqlId); });
  const double bare = bench::best_seconds(kRuns, [&] { bare_rows = bare_select(h, first_snap, last_snap); });
  if (list_rows != static_cast<long>(bare_rows) || bare_rows != 24 * kInstances) {
    std::fprintf(stderr, "row counts differ: %ld, %zu\n", list_rows, bare_rows);
    return 1;
  }
  const double ratio = list / bare;
  std::printf("history cursor list, one SQL ID over one day of %d statistics rows: %.2f ms (%ld rows)\n", kRows,
              list * 1e3, list_rows);
  std::printf("bare indexed SELECT of the same rows:                              %.2f ms\n", bare * 1e3);
  bench::within_target("ratio", ratio, 2);
  return 0;
}
