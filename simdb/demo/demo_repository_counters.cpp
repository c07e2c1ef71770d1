// The workload repository's cumulative counters of each snapshot: the time
// model (DBA_HIST_SYS_TIME_MODEL), the system statistics (DBA_HIST_SYSSTAT)
// and the wait events (DBA_HIST_SYSTEM_EVENT), read off the same counters
// as the live views at each snapshot's end. A snapshot of the instance's
// present life holds what GV$SYS_TIME_MODEL, GV$SYSSTAT and GV$SYSTEM_EVENT
// show at that time; one of an earlier life holds what the same rates at
// the same load did since that life's start-up, so the counters start again
// from 0 at a restart and the deltas between two snapshots of one life are
// the workload between them.

#include <sqlite3.h>

#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// A counter of base value B, rate R and base time T at the end of snapshot
// S (I its instance's present life).
std::string at_snapshot(const std::string& base, const std::string& rate) {
  return counter_in_life(base, rate, "S.STARTUP_TIME = I.STARTUP_TIME", "SIM$SHAPED(T.BASE_TIME, S.END_INTERVAL_TIME)",
                         "SIM$SHAPED(T.BASE_TIME, S.STARTUP_TIME)");
}

const char* const kSnapshots =
    " FROM DBA_HIST_SNAPSHOT S JOIN \"GV$INSTANCE\" I ON I.INST_ID = S.INSTANCE_NUMBER ";

}  // namespace

std::string counter_in_life(const std::string& base, const std::string& rate, const std::string& present,
                            const std::string& shaped_to, const std::string& shaped_startup) {
  return "CASE WHEN " + present + " THEN " + base + " + CAST(" + rate + " * " + shaped_to + " AS INTEGER) "
         "WHEN " + rate + " > 0 THEN CAST(" + rate + " * (" + shaped_to + " - " + shaped_startup + ") AS INTEGER) "
         "ELSE " + base + " END";
}

void write_repository_counters(Writer& out) {
  sqlite3* db = out.db();
  run_sql(db, "INSERT INTO DBA_HIST_SYS_TIME_MODEL (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, STAT_NAME, VALUE, CON_DBID, "
          "CON_ID) SELECT S.SNAP_ID, S.DBID, S.INSTANCE_NUMBER, T.STAT_ID, T.STAT_NAME, " +
              at_snapshot("T.BASE_VALUE", "T.RATE_PER_SEC") + ", S.DBID, 0" + kSnapshots +
              "JOIN SIM$SYS_TIME_MODEL T ON T.INST_ID = S.INSTANCE_NUMBER ORDER BY 1, 3, 5");
  run_sql(db, "INSERT INTO DBA_HIST_SYSSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_ID, STAT_NAME, VALUE, CON_DBID, CON_ID) "
          "SELECT S.SNAP_ID, S.DBID, S.INSTANCE_NUMBER, T.STAT_ID, T.NAME, " +
              at_snapshot("T.BASE_VALUE", "T.RATE_PER_SEC") + ", S.DBID, 0" + kSnapshots +
              "JOIN SIM$SYSSTAT T ON T.INST_ID = S.INSTANCE_NUMBER ORDER BY 1, 3, 5");
  // The demo's sessions are all foreground, so the foreground figures are
  // the event's own.
  run_sql(db, "INSERT INTO DBA_HIST_SYSTEM_EVENT (SNAP_ID, DBID, INSTANCE_NUMBER, EVENT_ID, EVENT_NAME, WAIT_CLASS_ID, "
          "WAIT_CLASS, TOTAL_WAITS, TOTAL_TIMEOUTS, TIME_WAITED_MICRO, TOTAL_WAITS_FG, TOTAL_TIMEOUTS_FG, "
          "TIME_WAITED_MICRO_FG, CON_DBID, CON_ID) "
          "SELECT SNAP_ID, DBID, INSTANCE_NUMBER, EVENT_ID, EVENT, WAIT_CLASS_ID, WAIT_CLASS, W, O, M, W, O, M, DBID, 0 "
          "FROM (SELECT S.SNAP_ID, S.DBID, S.INSTANCE_NUMBER, T.EVENT_ID, T.EVENT, T.WAIT_CLASS_ID, T.WAIT_CLASS, " +
              at_snapshot("T.BASE_WAITS", "T.WAITS_PER_SEC") + " AS W, " +
              at_snapshot("T.BASE_TIMEOUTS", "T.TIMEOUTS_PER_SEC") + " AS O, " +
              at_snapshot("T.BASE_TIME_WAITED_MICRO", "T.MICRO_PER_SEC") + " AS M" + kSnapshots +
              "JOIN SIM$SYSTEM_EVENT T ON T.INST_ID = S.INSTANCE_NUMBER) ORDER BY 1, 3, 5");
}

}  // namespace orvex::simdb::demo
