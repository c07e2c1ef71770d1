// The top-SQL sheet's repository ranking (d_sql_topsql_list) of one day,
// retrieved into its grid through sqlnow, in a repository of 60 days (three
// instances, hourly snapshots, 300 statements kept per snapshot and
// instance, the DB time of every snapshot) against the same ranking in a
// repository that holds that day alone (and the hour before it). The query
// reads the period, not the repository, so the two should differ little.
// Prints the times and their ratio; the target is at most 2.

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/uo_datawindow.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

constexpr int kInstances = 3;
constexpr int kPerSnapshot = 300;
constexpr int kStatements = 3000;
constexpr int kDays = 60;
constexpr int kRuns = 5;
constexpr double kDbid = 2876193844.0;

const double kFirstHour = DateTime::from_civil(2026, 1, 1).days();

void exec(sqlite3* h, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
  }
}

// The snapshots of hours [first, last), numbered from 1 at hour 0.
void fill(sqlite3* h, int first, int last) {
  exec(h, "UPDATE \"V$DATABASE\" SET DBID = 2876193844");
  exec(h, "BEGIN");
  sqlite3_stmt *snap = nullptr, *stat = nullptr, *model = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, "
                     "END_INTERVAL_TIME) VALUES (?, ?, ?, ?, ?)",
                     -1, &snap, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SYS_TIME_MODEL (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, STAT_NAME, "
                     "VALUE) VALUES (?, ?, ?, 3649082374, 'DB time', ?)",
                     -1, &model, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, "
                     "MODULE, ACTION, PARSING_SCHEMA_NAME, EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, CPU_TIME_DELTA, "
                     "BUFFER_GETS_DELTA, DISK_READS_DELTA, ROWS_PROCESSED_DELTA, FETCHES_DELTA, IOWAIT_DELTA) "
                     "VALUES (?, ?, ?, ?, ?, 'OrderService', 'ACT', 'SALES_APP', ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &stat, nullptr);
  for (int hour = first; hour < last; ++hour) {
    for (int inst = 1; inst <= kInstances; ++inst) {
      const double begin = kFirstHour + hour / 24.0;
      sqlite3_bind_int(snap, 1, hour + 1);
      sqlite3_bind_double(snap, 2, kDbid);
      sqlite3_bind_int(snap, 3, inst);
      sqlite3_bind_double(snap, 4, begin);
      sqlite3_bind_double(snap, 5, begin + 1 / 24.0);
      sqlite3_step(snap);
      sqlite3_reset(snap);
      sqlite3_bind_int(model, 1, hour + 1);
      sqlite3_bind_double(model, 2, kDbid);
      sqlite3_bind_int(model, 3, inst);
      sqlite3_bind_double(model, 4, (hour + 1) * 3.6e9);
      sqlite3_step(model);
      sqlite3_reset(model);
      for (int k = 0; k < kPerSnapshot; ++k) {
        const int n = (hour * 37 + inst * 11 + k * 7) % kStatements;
        char id[16];
        std::snprintf(id, sizeof id, "s%012d", n);
        sqlite3_bind_int(stat, 1, hour + 1);
        sqlite3_bind_double(stat, 2, kDbid);
        sqlite3_bind_int(stat, 3, inst);
        sqlite3_bind_text(stat, 4, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(stat, 5, 1000000 + n);
        for (int c = 6; c <= 13; ++c) sqlite3_bind_double(stat, c, (n % 97 + 1) * (c + k) * 1000.0);
        sqlite3_step(stat);
        sqlite3_reset(stat);
      }
    }
  }
  sqlite3_finalize(snap);
  sqlite3_finalize(model);
  sqlite3_finalize(stat);
  exec(h, "COMMIT");
  exec(h, "ANALYZE");
}

// The ranking of one day of a repository of hours [first, last): the time
// of its retrieval, and its rows.
double rank_day(int first, int last, const std::string& day, long* rows) {
  std::string error;
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 6, 1), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  fill(static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle(), first, last);
  app::uo_datawindow grid("dw_base");
  grid.ib_pointer_change = false;
  if (grid.set_dataobject("d_sql_topsql_list") != 1) {
    std::fprintf(stderr, "no d_sql_topsql_list\n");
    return -1;
  }
  grid.settransobject(app::sqlnow);
  const double t = bench::best_seconds(kRuns, 
      [&] { *rows = grid.retrieve(day, day, "0000", "2359", 1, 2, 3, "TIME", 100, 1); });
  app::sqlnow.disconnect();
  return t;
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("sennic", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const int day = kDays / 2;
  char text[16];
  const DateTime d = DateTime::from_days(kFirstHour + day);
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year(), d.month(), d.day());
  long full_rows = 0, alone_rows = 0;
  const double full = rank_day(0, kDays * 24, text, &full_rows);
  const double alone = rank_day(day * 24 - 1, day * 24 + 24, text, &alone_rows);
  if (full < 0 || alone < 0) return 1;
  if (full_rows != alone_rows || full_rows != 100) {
    std::fprintf(stderr, "row counts differ: %ld, %ld\n", full_rows, alone_rows);
    return 1;
  }
  const double ratio = full / alone;
  std::printf("top SQL of one day in %d days of %d statements a snapshot on %d instances: %.2f ms\n", kDays,
              kPerSnapshot, kInstances, full * 1e3);
  std::printf("the same ranking in a repository of that day alone:                     %.2f ms\n", alone * 1e3);
  bench::within_target("ratio", ratio, 2);
  return 0;
}
