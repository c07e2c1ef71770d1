// DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_TEXT of one instance over 24 hourly
// snapshots, in a repository of 60 days x 3 instances x 300 statements a
// snapshot, against the same report in a repository holding that day alone.
// The report reads its range, not the repository: the target ratio is at
// most 2.

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/timing.h"
#include "simdb/database.h"

using namespace orvex;

namespace {

// At these sizes the full repository gets 1440 x 3 x 300 = 1,296,000 statement rows and the single
// day 25 x 3 x 300 = 22,500.
constexpr int kInstances = 3;
constexpr int kStatements = 300;
constexpr int kRuns = 5;
constexpr double kDbid = 1432998761;

// A failure is printed and the run goes on. SQLite sets err only on failure, so there is nothing
// to free otherwise.
void exec(sqlite3* h, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
  }
}

std::string sql_id(int n) {
  static const char* const kAlphabet = "0123456789abcdfghjkmnpqrstuvwxyz";
  std::string id(13, '0');
  // The n + 1 keeps statement 0 from becoming thirteen zeros. The multiplier is odd, so different
  // n give different ids even where unsigned long has 32 bits. The loop writes base-32 digits,
  // lowest first: n = 0 gives 17, then 13, so its id starts "jd" and ends in zeros once v runs
  // out.
  unsigned long v = 2654435761UL * static_cast<unsigned long>(n + 1);
  for (char& c : id) {
    c = kAlphabet[v % 32];
    v /= 32;
  }
  return id;
}

// Hourly snapshots 1..hours+1 of every instance, the last one ending at
// `last_end`, with their time model and statement figures.
void fill(sqlite3* h, int first_snap, int last_snap, double last_end) {
  // One transaction for all rows; otherwise every insert would commit on its own.
  exec(h, "BEGIN");
  sqlite3_stmt *snap = nullptr, *model = nullptr, *stat = nullptr, *inst = nullptr, *text = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, STARTUP_TIME, "
                     "BEGIN_INTERVAL_TIME, END_INTERVAL_TIME) VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &snap, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SYS_TIME_MODEL (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, STAT_NAME, VALUE) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &model, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, MODULE, "
                     "EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, CPU_TIME_DELTA, BUFFER_GETS_DELTA, DISK_READS_DELTA) "
                     "VALUES (?, ?, ?, ?, 1, 'APP', ?, ?, ?, ?, ?)",
                     -1, &stat, nullptr);
  // Times are in days, so 1 / 24.0 is an hour. Startup falls one hour before the first interval
  // begins, and all snapshots share it, so no restart splits the range. For the single day it is
  // 26 hours before last_end: May 31 07:00, with the first interval running from 08:00 to 09:00.
  const double startup = last_end - (last_snap - first_snap + 2) / 24.0;
  for (int i = 1; i <= kInstances; ++i) {
    for (int s = first_snap; s <= last_snap; ++s) {
      const double end = last_end - (last_snap - s) / 24.0;
      sqlite3_bind_double(snap, 1, s);
      sqlite3_bind_double(snap, 2, kDbid);
      sqlite3_bind_int(snap, 3, i);
      sqlite3_bind_double(snap, 4, startup);
      sqlite3_bind_double(snap, 5, end - 1 / 24.0);
      sqlite3_bind_double(snap, 6, end);
      sqlite3_step(snap);
      // A statement must be reset before it can be bound again; its old bindings stay until the
      // next pass overwrites them.
      sqlite3_reset(snap);
      const char* const kStats[] = {"DB time", "DB CPU"};
      for (int k = 0; k < 2; ++k) {
        sqlite3_bind_double(model, 1, s);
        sqlite3_bind_double(model, 2, kDbid);
        sqlite3_bind_int(model, 3, i);
        sqlite3_bind_int(model, 4, k + 1);
        sqlite3_bind_text(model, 5, kStats[k], -1, SQLITE_STATIC);
        // A running total that starts at 0 in the first snapshot. The two repositories therefore
        // hold different values for the same snapshot, but the growth across the reported range is
        // equal: 24 x 1.8e9 = 4.32e10 for DB time, half that for DB CPU.
        sqlite3_bind_double(model, 6, (s - first_snap) * (k == 0 ? 1.8e9 : 0.9e9));
        sqlite3_step(model);
        sqlite3_reset(model);
      }
      for (int q = 0; q < kStatements; ++q) {
        const std::string id = sql_id(q);
        sqlite3_bind_double(stat, 1, s);
        sqlite3_bind_double(stat, 2, kDbid);
        sqlite3_bind_int(stat, 3, i);
        sqlite3_bind_text(stat, 4, id.c_str(), -1, SQLITE_TRANSIENT);
        // The figures depend only on the statement and the snapshot number, so a snapshot has the
        // same ones in both repositories. Statement 0 in snapshot 1416 gets 1 + 1416 % 50 = 17
        // executions and 1e3 * (1 + 24072 % 997) = 145,000 elapsed.
        sqlite3_bind_int(stat, 5, 1 + (q * 7 + s) % 50);
        sqlite3_bind_double(stat, 6, 1e3 * (1 + (q * 31 + s * 17) % 997));
        sqlite3_bind_double(stat, 7, 5e2 * (1 + (q * 13 + s * 5) % 991));
        sqlite3_bind_double(stat, 8, 10.0 * (1 + (q * 11 + s) % 1009));
        sqlite3_bind_double(stat, 9, (q + s) % 17);
        sqlite3_step(stat);
        sqlite3_reset(stat);
      }
    }
  }
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_HIST_DATABASE_INSTANCE (DBID, INSTANCE_NUMBER, STARTUP_TIME, DB_NAME, "
                     "INSTANCE_NAME, HOST_NAME, VERSION, PARALLEL) VALUES (?, ?, ?, 'PRODDB', ?, ?, '19.0.0.0.0', 'YES')",
                     -1, &inst, nullptr);
  for (int i = 1; i <= kInstances; ++i) {
    const std::string name = "PRODDB" + std::to_string(i), host = "dbnode" + std::to_string(i);
    sqlite3_bind_double(inst, 1, kDbid);
    sqlite3_bind_int(inst, 2, i);
    sqlite3_bind_double(inst, 3, startup);
    sqlite3_bind_text(inst, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(inst, 5, host.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(inst);
    sqlite3_reset(inst);
  }
  sqlite3_prepare_v2(h, "INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) VALUES (?, ?, ?)", -1, &text, nullptr);
  for (int q = 0; q < kStatements; ++q) {
    // The same sql_id(q) as in the SQLSTAT rows, so that each text matches its figures.
    const std::string id = sql_id(q);
    const std::string sql = "SELECT /* statement " + std::to_string(q) + " */ * FROM ORDERS WHERE ORDER_ID = :1";
    sqlite3_bind_double(text, 1, kDbid);
    sqlite3_bind_text(text, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(text, 3, sql.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(text);
    sqlite3_reset(text);
  }
  for (sqlite3_stmt* st : {snap, model, stat, inst, text}) sqlite3_finalize(st);
  exec(h, "COMMIT");
  // Gathers the planner's statistics from the finished rows, so each repository is queried with
  // statistics of its own size.
  exec(h, "ANALYZE");
}

double report_seconds(simdb::Database& db, int bid, int eid, std::size_t& lines) {
  // The cast prints the DBID as a whole number; std::to_string of the double would add ".000000".
  // The report is always for instance 1.
  const std::string sql = "SELECT OUTPUT FROM TABLE(DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_TEXT(" +
                          std::to_string(static_cast<long long>(kDbid)) + ", 1, " + std::to_string(bid) + ", " +
                          std::to_string(eid) + "))";
  // Every run overwrites lines, so the caller gets the count of the last one.
  return bench::best_seconds(kRuns, [&] { lines = db.query(sql).rows.size(); });
}

}  // namespace

int main() {
  const DateTime now = DateTime::from_civil(2026, 6, 1, 10, 0, 0);
  const double last_end = DateTime::from_civil(2026, 6, 1, 9, 0, 0).days();
  constexpr int kDays = 60;
  const int last = kDays * 24;
  try {
    std::unique_ptr<simdb::Database> full = simdb::Database::open("", now);
    fill(full->handle(), 1, last, last_end);
    std::unique_ptr<simdb::Database> day = simdb::Database::open("", now);
    // A range of 24 hours needs 25 snapshots, 1416 to 1440, since the first only marks where it
    // begins. The numbers and times match those in the full repository, so one bid and eid serve
    // both.
    fill(day->handle(), last - 24, last, last_end);

    std::size_t full_lines = 0, day_lines = 0;
    const double t_full = report_seconds(*full, last - 24, last, full_lines);
    const double t_day = report_seconds(*day, last - 24, last, day_lines);
    // The times compare only if both reports did the same work. The floor of 50 lines also rejects
    // two equally short outputs, such as two empty ones.
    if (full_lines != day_lines || full_lines < 50) {
      std::fprintf(stderr, "the reports differ: %zu and %zu lines\n", full_lines, day_lines);
      return 1;
    }
    const double ratio = t_full / t_day;
    std::printf("AWR_REPORT_TEXT over 24 snapshots, repository of %d days x %d instances x %d statements: %.2f ms "
                "(%zu lines)\n",
                kDays, kInstances, kStatements, t_full * 1e3, full_lines);
    std::printf("the same report, repository of that day alone:                                  %.2f ms\n",
                t_day * 1e3);
    bench::within_target("ratio", ratio, 2);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
