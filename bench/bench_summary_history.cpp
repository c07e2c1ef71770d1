// The database summary's four history pages (performance, DB time per
// second, segments, top SQL) for one day, each retrieved into its grid
// through sqlnow, in a repository of 60 days (three instances, hourly
// snapshots, 200 statements and 500 segments a snapshot and instance, the
// time model, statistics and events of every snapshot) against the same
// retrievals in a repository that holds that day alone (and the hours around
// it). The queries read the period, not the repository, so the two should
// differ little. Prints the times and their ratio; the target is at most 2.

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/datawindow/datawindow_control.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

constexpr int kInstances = 3;
constexpr int kStatementsPerSnapshot = 200;
constexpr int kSegmentsPerSnapshot = 500;
constexpr int kStatements = 2000;
// Must not be less than kSegmentsPerSnapshot: fill takes consecutive numbers modulo this pool, and
// a smaller one would give a snapshot the same segment twice.
constexpr int kSegments = 800;
constexpr int kDays = 60;
constexpr int kRuns = 3;
constexpr double kDbid = 2876193844.0;

const double kFirstHour = DateTime::from_civil(2026, 1, 1).days();

void exec(sqlite3* h, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
  }
}

// fill owns the statements made here and finalizes them at its end. On failure SQLite leaves s
// null and the message goes to stderr.
sqlite3_stmt* prepare(sqlite3* h, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
  return s;
}

// The reset readies the statement for the next row but keeps its bindings, so the caller has to
// bind again each value that changes.
void step(sqlite3_stmt* s) {
  sqlite3_step(s);
  sqlite3_reset(s);
}

// The snapshots of hours [first, last), numbered from 1 at hour 0.
void fill(sqlite3* h, int first, int last) {
  // The same number as kDbid, which the history rows below carry; change both together.
  exec(h, "UPDATE \"V$DATABASE\" SET DBID = 2876193844");
  // The 60-day repository takes about 3.1 million inserts (1,440 hours, 3 instances, 717 rows
  // each), far slower if each were its own transaction.
  exec(h, "BEGIN");
  sqlite3_stmt* snap = prepare(h,
                               "INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, "
                               "END_INTERVAL_TIME) VALUES (?1, ?2, ?3, ?4, ?5)");
  sqlite3_stmt* model = prepare(h,
                                "INSERT INTO DBA_HIST_SYS_TIME_MODEL (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, "
                                "STAT_NAME, VALUE) VALUES (?1, ?2, ?3, 1, ?4, ?5)");
  sqlite3_stmt* stat = prepare(h,
                               "INSERT INTO DBA_HIST_SYSSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, STAT_NAME, "
                               "VALUE) VALUES (?1, ?2, ?3, 1, ?4, ?5)");
  sqlite3_stmt* event = prepare(h,
                                "INSERT INTO DBA_HIST_SYSTEM_EVENT (SNAP_ID, DBID, INSTANCE_NUMBER, EVENT_NAME, "
                                "WAIT_CLASS, TIME_WAITED_MICRO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  sqlite3_stmt* sql = prepare(h,
                              "INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, "
                              "MODULE, PARSING_SCHEMA_NAME, EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, CPU_TIME_DELTA, "
                              "BUFFER_GETS_DELTA, DISK_READS_DELTA, ROWS_PROCESSED_DELTA, IOWAIT_DELTA) "
                              "VALUES (?1, ?2, ?3, ?4, 1, 'OrderService', 'SALES_APP', ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  sqlite3_stmt* seg = prepare(h,
                              "INSERT INTO DBA_HIST_SEG_STAT (SNAP_ID, DBID, INSTANCE_NUMBER, \"TS#\", \"OBJ#\", "
                              "\"DATAOBJ#\", LOGICAL_READS_DELTA, PHYSICAL_READS_DELTA, DB_BLOCK_CHANGES_DELTA, "
                              "ROW_LOCK_WAITS_DELTA) VALUES (?1, ?2, ?3, 4, ?4, ?4, ?5, ?6, ?7, ?8)");
  const char* const times[] = {"DB time", "DB CPU", "sql execute elapsed time", "hard parse elapsed time"};
  const char* const stats[] = {"session logical reads", "physical reads", "db block changes", "user commits",
                               "execute count"};
  const char* const events[][2] = {{"db file sequential read", "User I/O"}, {"log file sync", "Commit"},
                                   {"gc cr request", "Cluster"}, {"latch free", "Other"},
                                   {"direct path read", "User I/O"}, {"enq: TX - row lock contention", "Application"},
                                   {"SQL*Net message from client", "Idle"}};
  for (int hour = first; hour < last; ++hour) {
    for (int inst = 1; inst <= kInstances; ++inst) {
      const double begin = kFirstHour + hour / 24.0;
      // The six history inserts number their first three parameters alike, so one helper binds the
      // key for each. Snapshot ids are shared by the instances: hour 0 is snapshot 1 on all three.
      const auto key = [&](sqlite3_stmt* s) {
        sqlite3_bind_int(s, 1, hour + 1);
        sqlite3_bind_double(s, 2, kDbid);
        sqlite3_bind_int(s, 3, inst);
      };
      key(snap);
      sqlite3_bind_double(snap, 4, begin);
      sqlite3_bind_double(snap, 5, begin + 1 / 24.0);
      step(snap);
      for (int k = 0; k < 4; ++k) {
        key(model);
        sqlite3_bind_text(model, 4, times[k], -1, SQLITE_STATIC);
        // A running total, not a delta: it grows by the same amount each hour, 3.6e9 for DB time
        // and 1.8e9 for DB CPU. Only the hour and the name decide it, so a given snapshot holds
        // the same values in either repository.
        sqlite3_bind_double(model, 5, (hour + 1) * 3.6e9 / (k + 1));
        step(model);
      }
      for (int k = 0; k < 5; ++k) {
        key(stat);
        sqlite3_bind_text(stat, 4, stats[k], -1, SQLITE_STATIC);
        sqlite3_bind_double(stat, 5, (hour + 1) * 1e6 / (k + 1));
        step(stat);
      }
      for (int k = 0; k < 7; ++k) {
        key(event);
        sqlite3_bind_text(event, 4, events[k][0], -1, SQLITE_STATIC);
        sqlite3_bind_text(event, 5, events[k][1], -1, SQLITE_STATIC);
        sqlite3_bind_double(event, 6, (hour + 1) * 1e8 / (k + 1));
        step(event);
      }
      for (int k = 0; k < kStatementsPerSnapshot; ++k) {
        // 7 shares no factor with 2000, so the 200 values of k give 200 different statements in a
        // snapshot. Hour 0 on instance 1 begins with 11, 18 and 25.
        const int n = (hour * 37 + inst * 11 + k * 7) % kStatements;
        char id[16];
        std::snprintf(id, sizeof id, "s%012d", n);
        key(sql);
        // id is rewritten in each pass, so SQLite copies it; the names bound as SQLITE_STATIC
        // above are literals that outlive the statements.
        sqlite3_bind_text(sql, 4, id, -1, SQLITE_TRANSIENT);
        // These are deltas, so they do not grow with the hour: n = 11 with k = 0 gives 60,000 for
        // parameter 5 and 132,000 for parameter 11.
        for (int c = 5; c <= 11; ++c) sqlite3_bind_double(sql, c, (n % 97 + 1) * (c + k) * 1000.0);
        step(sql);
      }
      for (int k = 0; k < kSegmentsPerSnapshot; ++k) {
        // The result lies in 1 to 800, the numbers that get an object row below. Hour 0 on
        // instance 1 starts at 8.
        const int obj = (hour * 13 + inst * 7 + k) % kSegments + 1;
        key(seg);
        sqlite3_bind_int(seg, 4, obj);
        // The measures fall from parameter 5 to 8 and stay above zero: obj 8 with k = 0 gives 36,
        // 27, 18 and 9.
        for (int c = 5; c <= 8; ++c) sqlite3_bind_double(seg, c, (obj % 89 + 1) * (9 - c + k % 5));
        step(seg);
      }
    }
  }
  sqlite3_stmt* object = prepare(h,
                                 "INSERT INTO DBA_HIST_SEG_STAT_OBJ (DBID, \"TS#\", \"OBJ#\", \"DATAOBJ#\", OWNER, "
                                 "OBJECT_NAME, OBJECT_TYPE) VALUES (?1, 4, ?2, ?2, 'APP', ?3, ?4)");
  sqlite3_stmt* table = prepare(h, "INSERT INTO DBA_TABLES (OWNER, TABLE_NAME) VALUES ('APP', ?1)");
  for (int obj = 1; obj <= kSegments; ++obj) {
    char name[16];
    // Numbers pair up under one name: 1 and 2 are both T0001, 799 and 800 both T0400.
    std::snprintf(name, sizeof name, "T%04d", (obj + 1) / 2);
    sqlite3_bind_double(object, 1, kDbid);
    sqlite3_bind_int(object, 2, obj);
    sqlite3_bind_text(object, 3, name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(object, 4, "TABLE PARTITION", -1, SQLITE_STATIC);  // two partitions a table
    step(object);
    // Only the odd number of a pair adds the table, so each of the 400 tables is inserted once.
    if (obj % 2) {
      sqlite3_bind_text(table, 1, name, -1, SQLITE_TRANSIENT);
      step(table);
    }
  }
  for (sqlite3_stmt* s : {snap, model, stat, event, sql, seg, object, table}) sqlite3_finalize(s);
  exec(h, "COMMIT");
  // ANALYZE comes after the rows are in, so that the planner's statistics describe the repository
  // as it will be queried.
  exec(h, "ANALYZE");
}

// The four pages of one day of a repository of hours [first, last): the
// time of their retrievals, and the rows of each.
double pages_of_day(int first, int last, const std::string& day, std::vector<long>* rows) {
  // The global sqlnow serves one repository at a time: a call connects it, fills it and
  // disconnects it after the timings, so two calls must not overlap. A negative result means
  // failure.
  std::string error;
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 6, 1), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  fill(static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle(), first, last);
  dw::DataWindowControl per("dw_per"), tps("dw_tps"), seg("dw_seg"), sql("dw_sql");
  const std::pair<dw::DataWindowControl*, const char*> grids[] = {{&per, "d_ins_db_summary_report_per"},
                                                                  {&tps, "d_ins_db_summary_report_time_ps"},
                                                                  {&seg, "d_ins_db_summary_report_seg"},
                                                                  {&sql, "d_ins_db_summary_report_sql"}};
  for (const auto& [grid, object] : grids) {
    if (grid->set_dataobject(object) != 1) {
      std::fprintf(stderr, "no %s\n", object);
      return -1;
    }
    grid->settransobject(app::sqlnow);
  }
  // The four slots must exist before the lambdas below write to them by index.
  rows->assign(4, 0);
  const auto timed = [&](auto&& retrieve) { return bench::best_seconds(kRuns, retrieve); };
  const double t_per = timed([&] { (*rows)[0] = per.retrieve(day, day, "0000", "2359", 1, 2, 3); });
  const double t_tps = timed([&] { (*rows)[1] = tps.retrieve(day, day, "0000", "2359", 1, 2, 3); });
  // The 20 here and in the next retrieval is the row count main expects of the segments and top
  // SQL pages; change them together.
  const double t_seg = timed([&] { (*rows)[2] = seg.retrieve(day, day, "0000", "2359", 1, 2, 3, 20, 1e9, 1e8); });
  const double t_sql = timed([&] { (*rows)[3] = sql.retrieve(day, day, "0000", "2359", 1, 2, 3, 20); });
  std::printf("  performance %.2f ms, DB time per second %.2f ms, segments %.2f ms, top SQL %.2f ms\n", t_per * 1e3,
              t_tps * 1e3, t_seg * 1e3, t_sql * 1e3);
  const double t = t_per + t_tps + t_seg + t_sql;
  app::sqlnow.disconnect();
  return t;
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Day 30 counts from 0 at 1 January, so the text becomes 20260131.
  const int day = kDays / 2;
  char text[16];
  const DateTime d = DateTime::from_days(kFirstHour + day);
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year(), d.month(), d.day());
  std::vector<long> full_rows, alone_rows;
  const double full = pages_of_day(0, kDays * 24, text, &full_rows);
  // Hours 718 to 745: the day's 24 and two on each side, so that its first snapshot has earlier
  // running totals before it. fill derives the rows from the hour, so these hours match those of
  // the full repository.
  const double alone = pages_of_day(day * 24 - 2, day * 24 + 26, text, &alone_rows);
  // This has to come before the counts are read, as a failed call can return before it sizes its
  // vector.
  if (full < 0 || alone < 0) return 1;
  // DB time per second must give one row an hour, hence 24. Unequal counts would mean the ratio
  // compares different work.
  if (full_rows != alone_rows || full_rows[0] <= 0 || full_rows[1] != 24 || full_rows[2] != 20 ||
      full_rows[3] != 20) {
    std::fprintf(stderr, "row counts differ or fall short: %ld %ld %ld %ld against %ld %ld %ld %ld\n", full_rows[0],
                 full_rows[1], full_rows[2], full_rows[3], alone_rows[0], alone_rows[1], alone_rows[2],
                 alone_rows[3]);
    return 1;
  }
  const double ratio = full / alone;
  std::printf("the four history pages of one day in %d days (%d statements, %d segments a snapshot, %d instances): "
              "%.2f ms\n",
              kDays, kStatementsPerSnapshot, kSegmentsPerSnapshot, kInstances, full * 1e3);
  std::printf("the same pages in a repository of that day alone: %.2f ms\n", alone * 1e3);
  bench::within_target("ratio", ratio, 2);
  return 0;
}
