// The repository analysis sheet's retrieval of one day (the snapshot list,
// the top SQL, tables and wait events into their grids through sqlnow, and
// the worksheet status of each top statement, as its ue_select runs them)
// in a repository of 60 days (24 snapshots a day; 300 statements, 200
// tables and 100 events a snapshot), against the same day in a repository
// that holds that day alone (target: at most 2), and against the four
// statements run bare through sqlnow on the large repository (target: at
// most 1.3).

#include <sqlite3.h>

#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/uo_datawindow.h"
#include "host/datawindow/object_def.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

// Builds a synthetic repository, times the sheet's work on it, then deletes all but one day and
// times the same work again. fill writes through the raw SQLite handle, while the timed parts go
// through sqlnow: ue_select by way of four grids, bare by way of query_rows with the same
// arguments. The order in main matters, because the large repository exists only until the DELETE
// statements run, so both timings on it come first. The day asked for, 20261115, must lie within
// the kDays days from the first date and must match the date in those statements.
constexpr int kDays = 60;
constexpr int kHours = 24;
constexpr int kSql = 300;
constexpr int kTables = 200;
constexpr int kEvents = 100;
constexpr int kRuns = 5;

// A failed statement is printed and the program goes on; the row count check in main is what stops
// a run on wrong data.
void exec(sqlite3* h, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
    sqlite3_free(err);
  }
}

void fill(sqlite3* h, const DateTime& first) {
  exec(h, "BEGIN");
  sqlite3_stmt *snap = nullptr, *stat = nullptr, *sys = nullptr, *sql = nullptr, *seg = nullptr;
  // Numbered parameters let one bound value serve several columns, and snap and stat share numbers
  // 1 to 5 so that one loop can bind both.
  sqlite3_prepare_v2(h, "INSERT INTO AWR_SNAP (SNAP_ID, FR_TIME, TO_TIME, SNAP_DATE, SNAP_HOUR, SNAP_DAY, ELAP_TIME)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, 'MON', 3600)", -1, &snap, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO AWR_STAT (SNAP_ID, FR_TIME, TO_TIME, SNAP_DATE, SNAP_HOUR, SNAP_DAY, ELAP_TIME,"
                        " DB_TIME, CPU_TIME, CPU_USAGE) VALUES (?1, ?2, ?3, ?4, ?5, 'MON', 3600, ?6, ?6 / 2, 20)",
                     -1, &stat, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO MAWR_SYSSTAT (SNAP_ID, STAT_TYPE, STAT_ID, STAT_NAME, VALUE)"
                        " VALUES (?1, ?2, ?3, ?4, ?5)", -1, &sys, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO MAWR_SQLSTAT (SNAP_ID, SQL_ID, EXECUTIONS, ROWS_PROCESSED, ELAPSED_TIME,"
                        " CPU_TIME, BUFFER_GETS, DISK_READS, IOWAIT_TIME, APWAIT_TIME, COMMAND_TYPE,"
                        " PARSING_SCHEMA_NAME, MODULE, ACTION, SQL_TEXT)"
                        " VALUES (?1, ?2, ?3, ?3 * 10, ?4, ?4 / 2, ?3 * 100, ?3, ?4 / 10, 0, 'SELECT', 'APP',"
                        " 'Module', NULL, 'SELECT * FROM T WHERE ID = :1')", -1, &sql, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO MAWR_SEGSTAT (SNAP_ID, TABLE_OWNER, TABLE_NAME, LOGICAL_READS, PHYSICAL_READS,"
                        " DB_BLOCK_CHANGES, ROW_LOCK_WAITS) VALUES (?1, 'APP', ?2, ?3, ?3 / 10, ?3 / 100, 0)",
                     -1, &seg, nullptr);
  // The type is bound without a copy, so callers must pass text that outlives the step, as the
  // literals below do. The name may be a temporary and is copied.
  auto sysstat = [&](long id, const char* type, double stat_id, const std::string& name, double v) {
    sqlite3_bind_int64(sys, 1, id);
    sqlite3_bind_text(sys, 2, type, -1, SQLITE_STATIC);
    sqlite3_bind_double(sys, 3, stat_id);
    sqlite3_bind_text(sys, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(sys, 5, v);
    sqlite3_step(sys);
    sqlite3_reset(sys);
  };
  long id = 0;
  for (int d = 0; d < kDays; ++d)
    for (int hr = 0; hr < kHours; ++hr) {
      // Raised before use, so the IDs run from 1 to 1440. The day 20261115 is d = 45 and gets 1081
      // to 1104.
      ++id;
      const DateTime fr = first.add_days(d).add_seconds(hr * 3600);
      char date[16], hour[4];
      // Eight digits for the date and two for the hour, the same forms in which main passes its
      // range, such as 20261115 and 00 to 23.
      std::snprintf(date, sizeof date, "%04d%02d%02d", fr.year(), fr.month(), fr.day());
      std::snprintf(hour, sizeof hour, "%02d", hr);
      for (sqlite3_stmt* st : {snap, stat}) {
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_double(st, 2, fr.days());
        // Times are stored as day numbers, so one hour is 1/24.
        sqlite3_bind_double(st, 3, fr.days() + 1.0 / 24);
        sqlite3_bind_text(st, 4, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, hour, -1, SQLITE_TRANSIENT);
        // Parameter 6 exists only in the AWR_STAT statement.
        if (st == stat) sqlite3_bind_double(st, 6, 1000 + id % 97);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sysstat(id, "TIME", 1, "DB time", 1e9 + id);
      sysstat(id, "TIME", 2, "DB CPU", 5e8 + id);
      sysstat(id, "STAT", 3, "session logical reads", 1e7 + id);
      sysstat(id, "STAT", 4, "physical reads", 1e6 + id);
      // 7919 shares no factor with 100000, so the events of one snapshot get different values that
      // don't rise with their number. In snapshot 1, event 12 gets 1095029 but event 13 only
      // 1002948.
      for (int e = 0; e < kEvents; ++e)
        sysstat(id, "EVENT", 1000 + e, "event " + std::to_string(e), 1e6 + (e * 7919 + id) % 100000);
      for (int s = 0; s < kSql; ++s) {
        // Starting at 100000 keeps the IDs equally long, and the same 300 come back in each
        // snapshot.
        const std::string sql_id = "sql" + std::to_string(100000 + s);
        sqlite3_bind_int64(sql, 1, id);
        sqlite3_bind_text(sql, 2, sql_id.c_str(), -1, SQLITE_TRANSIENT);
        // Executions stay within 1 to 50, never zero: statement 2 in snapshot 1 gets 1 + 63 % 50 =
        // 14.
        sqlite3_bind_double(sql, 3, 1 + (s * 31 + id) % 50);
        sqlite3_bind_double(sql, 4, 1e5 + (s * 7907 + id * 13) % 1000000);
        sqlite3_step(sql);
        sqlite3_reset(sql);
      }
      for (int t = 0; t < kTables; ++t) {
        const std::string name = "TABLE_" + std::to_string(t);
        sqlite3_bind_int64(seg, 1, id);
        sqlite3_bind_text(seg, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(seg, 3, 1e4 + (t * 6151 + id * 7) % 100000);
        sqlite3_step(seg);
        sqlite3_reset(seg);
      }
    }
  for (sqlite3_stmt* st : {snap, stat, sys, sql, seg}) sqlite3_finalize(st);
  exec(h, "COMMIT");
  // Gives SQLite's planner statistics on the filled tables before anything is timed.
  exec(h, "ANALYZE");
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 12, 27, 10), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The cast is unchecked and relies on the sim: connection opened above.
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  const DateTime first = DateTime::from_civil(2026, 10, 1);
  fill(h, first);

  const char* objects[] = {"d_ins_mawr_analysis_list", "d_ins_mawr_analysis_sql", "d_ins_mawr_analysis_tab",
                           "d_ins_mawr_analysis_evt"};
  std::vector<std::unique_ptr<app::uo_datawindow>> grids;
  for (const char* o : objects) {
    auto g = std::make_unique<app::uo_datawindow>(o);
    g->ib_pointer_change = false;
    // set_dataobject answers 1 on success.
    if (g->set_dataobject(o) != 1) {
      std::fprintf(stderr, "no %s\n", o);
      return 1;
    }
    g->settransobject(app::sqlnow);
    grids.push_back(std::move(g));
  }
  const Value fr_dt("20261115"), to_dt("20261115"), fr_hr("00"), to_hr("23"), topn(30.0);
  long rows = 0;
  auto ue_select = [&] {
    // The snapshot list takes the date and hour range alone; the other three objects also take the
    // number of top rows. bare makes the same split with i > 0.
    rows = grids[0]->retrieve(fr_dt, to_dt, fr_hr, to_hr);
    for (int i = 1; i < 4; ++i) rows += grids[i]->retrieve(fr_dt, to_dt, fr_hr, to_hr, topn);
    // Rows count from 1. Each top statement costs one more lookup, work that bare leaves out and
    // that the second ratio therefore includes.
    for (long r = 1; r <= grids[1]->rowcount(); ++r)
      grids[1]->setitem(r, "sql_status", app::f_com_tun_sql_get_value(grids[1]->getitem(r, "sql_id"), Value("SQL_STATUS")));
  };
  auto bare = [&] {
    for (int i = 0; i < 4; ++i) {
      std::vector<db::Arg> args = {app::bind_arg("as_fr_dt", db::ArgType::Text, fr_dt),
                                   app::bind_arg("as_to_dt", db::ArgType::Text, to_dt),
                                   app::bind_arg("as_fr_hr", db::ArgType::Text, fr_hr),
                                   app::bind_arg("as_to_hr", db::ArgType::Text, to_hr)};
      if (i > 0) args.push_back(app::bind_arg("an_topn", db::ArgType::Number, topn));
      app::QueryRows out;
      app::query_rows(dw::find_object(objects[i]).sql, args, out);
    }
  };
  const double big = bench::best_seconds(kRuns, ue_select);
  // Kept aside because ue_select overwrites rows when it runs on the reduced repository.
  const long big_rows = rows;
  const double raw = bench::best_seconds(kRuns, bare);
  // The three MAWR tables are cut by snapshot ID, looked up in AWR_SNAP by date; the two AWR
  // tables below are cut by their own date column. Of the 432,000 statement rows, 24 * 300 = 7,200
  // remain.
  exec(h, "DELETE FROM MAWR_SYSSTAT WHERE SNAP_ID NOT IN (SELECT SNAP_ID FROM AWR_SNAP WHERE SNAP_DATE = '20261115')");
  exec(h, "DELETE FROM MAWR_SQLSTAT WHERE SNAP_ID NOT IN (SELECT SNAP_ID FROM AWR_SNAP WHERE SNAP_DATE = '20261115')");
  exec(h, "DELETE FROM MAWR_SEGSTAT WHERE SNAP_ID NOT IN (SELECT SNAP_ID FROM AWR_SNAP WHERE SNAP_DATE = '20261115')");
  exec(h, "DELETE FROM AWR_STAT WHERE SNAP_DATE <> '20261115'");
  exec(h, "DELETE FROM AWR_SNAP WHERE SNAP_DATE <> '20261115'");
  // The statistics gathered after filling describe the large tables, so they are renewed before
  // the small repository is timed.
  exec(h, "ANALYZE");
  const double small = bench::best_seconds(kRuns, ue_select);
  // 24 hourly snapshots and 30 rows from each of the three top lists make 114, and both
  // repositories must give that number.
  if (rows != big_rows || rows != 24 + 30 + 30 + 30) {
    std::fprintf(stderr, "row counts differ: %ld, %ld\n", big_rows, rows);
    return 1;
  }
  std::printf("one day of a repository of %d days: %.2f ms (%ld rows)\n", kDays, big * 1e3, big_rows);
  std::printf("the same day in a repository of that day only: %.2f ms\n", small * 1e3);
  std::printf("the four statements bare on the large repository: %.2f ms\n", raw * 1e3);
  const double ratio = big / small, over_bare = big / raw;
  bench::within_target("ratio", ratio, 2);
  bench::within_target("against the bare statements", over_bare, 1.3);
  return 0;
}
