// The demo's workload-repository SQL statistics agree with its snapshots and
// its shared pools, and their figures hold together.

#include <gtest/gtest.h>

#include <string>

#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using testing::rows_of;

// Seeds one demo database at a fixed clock and checks its SQL statistics history purely through
// SQL. The suite set-up builds the database once. The tests then only read it through number() and
// rows(), and none of them moves the clock, so they share db_ and can run in any order. Many
// checks are queries that select the offending rows and expect an empty list, so a failure prints
// the keys that broke the rule.
const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);

// FiguresHoldTogether appends _DELTA and _TOTAL to each name, so an entry needs both columns in
// DBA_HIST_SQLSTAT: FETCHES stands for FETCHES_DELTA and FETCHES_TOTAL.
const char* const kCounters[] = {"FETCHES",       "END_OF_FETCH_COUNT", "SORTS",         "EXECUTIONS",
                                 "PX_SERVERS_EXECS", "LOADS",           "INVALIDATIONS", "PARSE_CALLS",
                                 "DISK_READS",    "BUFFER_GETS",        "ROWS_PROCESSED", "CPU_TIME",
                                 "ELAPSED_TIME",  "IOWAIT",             "CLWAIT",        "APWAIT",
                                 "CCWAIT",        "DIRECT_WRITES",      "PLSEXEC_TIME",  "JAVEXEC_TIME"};

// Each TEST_F is a class derived from this one, so it can call the protected helpers but cannot
// reach the private db_ directly.
class DemoAwrSqlstat : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // release() gives up the smart pointer's ownership, so from here the raw pointer is freed only
    // by TearDownTestSuite.
    db_ = Database::open("", kNow).release();
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  // Runs a query meant to give one row and returns its first column. A wrong row count is recorded
  // as a failure here. A missing or non-numeric value becomes -1, which no COUNT(*) can return, so
  // it also fails a check for 0 or for a lower bound.
  static double number(const std::string& sql) {
    const Result r = db_->query(sql);
    EXPECT_EQ(r.rows.size(), 1u) << sql;
    return r.rows.empty() || r.rows[0].empty() || !r.rows[0][0].is_number() ? -1 : r.rows[0][0].as_number();
  }
  static std::vector<std::string> rows(const std::string& sql) { return rows_of(*db_, sql); }

 private:
  static Database* db_;
};

Database* DemoAwrSqlstat::db_ = nullptr;

TEST_F(DemoAwrSqlstat, RowsBelongToTheirSnapshotAndToCursorsOfTheirInstance) {
  const double total = number("SELECT COUNT(*) FROM DBA_HIST_SQLSTAT");
  EXPECT_GT(total, 1000);
  EXPECT_LT(total, 12000);
  // Every snapshot of every instance keeps some of its cursors, each once.
  EXPECT_EQ(rows("SELECT S.SNAP_ID, S.INSTANCE_NUMBER FROM DBA_HIST_SNAPSHOT S "
                 "WHERE NOT EXISTS (SELECT 1 FROM DBA_HIST_SQLSTAT Q WHERE Q.SNAP_ID = S.SNAP_ID "
                 "AND Q.INSTANCE_NUMBER = S.INSTANCE_NUMBER AND Q.DBID = S.DBID)"),
            std::vector<std::string>{});
  // The plan hash is part of the key, so one statement may have two rows in a snapshot when it ran
  // with two plans.
  EXPECT_EQ(rows("SELECT SNAP_ID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE FROM DBA_HIST_SQLSTAT "
                 "GROUP BY SNAP_ID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE HAVING COUNT(*) > 1"),
            std::vector<std::string>{});
  // This is the other direction of the first query: no statistics row may name a snapshot that its
  // own instance does not have.
  EXPECT_EQ(rows("SELECT Q.SNAP_ID, Q.INSTANCE_NUMBER FROM DBA_HIST_SQLSTAT Q "
                 "WHERE NOT EXISTS (SELECT 1 FROM DBA_HIST_SNAPSHOT S WHERE S.SNAP_ID = Q.SNAP_ID "
                 "AND S.INSTANCE_NUMBER = Q.INSTANCE_NUMBER AND S.DBID = Q.DBID) "
                 "OR Q.DBID <> (SELECT DBID FROM V$DATABASE)"),
            std::vector<std::string>{});
  // The match is per instance, so a cursor in instance 2's shared pool does not account for a row
  // of instance 1.
  EXPECT_EQ(rows("SELECT Q.INSTANCE_NUMBER, Q.SQL_ID, Q.PLAN_HASH_VALUE FROM DBA_HIST_SQLSTAT Q "
                 "WHERE NOT EXISTS (SELECT 1 FROM GV$SQL C WHERE C.INST_ID = Q.INSTANCE_NUMBER "
                 "AND C.SQL_ID = Q.SQL_ID AND C.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE "
                 "AND C.PARSING_SCHEMA_NAME = Q.PARSING_SCHEMA_NAME)"),
            std::vector<std::string>{});
  // Several statements, not the same five everywhere.
  EXPECT_GT(number("SELECT COUNT(DISTINCT SQL_ID) FROM DBA_HIST_SQLSTAT"), 8);
}

TEST_F(DemoAwrSqlstat, FiguresHoldTogether) {
  std::string negative = "SELECT SNAP_ID, INSTANCE_NUMBER, SQL_ID FROM DBA_HIST_SQLSTAT WHERE 1 = 0";
  for (const char* c : kCounters) {
    const std::string d = std::string(c) + "_DELTA", t = std::string(c) + "_TOTAL";
    // The 1 = 0 at the start selects nothing and lets every counter add its terms with a leading
    // OR. For SORTS the text grows by three conditions: the delta is null, the delta is negative,
    // or the total is below the delta.
    negative += " OR " + d + " IS NULL OR " + d + " < 0 OR " + t + " < " + d;
  }
  EXPECT_EQ(rows(negative), std::vector<std::string>{});
  // The allowance is 4 microseconds: with an elapsed time of 100 and a CPU time of 60, the four
  // waits may add up to 44 but not to 45.
  EXPECT_EQ(rows("SELECT SNAP_ID, INSTANCE_NUMBER, SQL_ID FROM DBA_HIST_SQLSTAT "
                 "WHERE CPU_TIME_DELTA > ELAPSED_TIME_DELTA OR DISK_READS_DELTA > BUFFER_GETS_DELTA "
                 // Each figure is truncated to whole microseconds apart, as GV$SQL's are.
                 "OR IOWAIT_DELTA + CLWAIT_DELTA + APWAIT_DELTA + CCWAIT_DELTA > ELAPSED_TIME_DELTA - CPU_TIME_DELTA + 4 "
                 "OR CPU_TIME_TOTAL > ELAPSED_TIME_TOTAL OR DISK_READS_TOTAL > BUFFER_GETS_TOTAL"),
            std::vector<std::string>{});
  // A cursor kept ran in the interval: it was executed, or a long
  // execution went on (an execution counts in the interval it began in).
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_HIST_SQLSTAT WHERE EXECUTIONS_DELTA > 0 OR ELAPSED_TIME_DELTA > 0"),
            number("SELECT COUNT(*) FROM DBA_HIST_SQLSTAT"));
  // A cursor's totals grow by at least the interval's deltas from one kept
  // snapshot to its next, unless the cursor was loaded in between.
  const std::string growth =
      "SELECT Q.SNAP_ID, Q.INSTANCE_NUMBER, Q.SQL_ID FROM DBA_HIST_SQLSTAT Q "
      "JOIN DBA_HIST_SQLSTAT P ON P.INSTANCE_NUMBER = Q.INSTANCE_NUMBER AND P.SQL_ID = Q.SQL_ID "
      "AND P.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE AND P.SNAP_ID = (SELECT MAX(R.SNAP_ID) "
      "FROM DBA_HIST_SQLSTAT R WHERE R.INSTANCE_NUMBER = Q.INSTANCE_NUMBER AND R.SQL_ID = Q.SQL_ID "
      "AND R.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE AND R.SNAP_ID < Q.SNAP_ID) "
      "JOIN DBA_HIST_SNAPSHOT PS ON PS.SNAP_ID = P.SNAP_ID AND PS.INSTANCE_NUMBER = P.INSTANCE_NUMBER "
      "WHERE (Q.EXECUTIONS_TOTAL < P.EXECUTIONS_TOTAL + Q.EXECUTIONS_DELTA "
      "OR Q.ELAPSED_TIME_TOTAL < P.ELAPSED_TIME_TOTAL + Q.ELAPSED_TIME_DELTA) "
      "AND PS.END_INTERVAL_TIME >= (SELECT MIN(TO_DATE(C.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS')) "
      "FROM GV$SQL C WHERE C.INST_ID = Q.INSTANCE_NUMBER AND C.SQL_ID = Q.SQL_ID "
      "AND C.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE)";
  // P is the nearest earlier snapshot that kept the cursor, not always the one just before. With
  // an earlier total of 500 and a delta of 40, the new total must be at least 540. It may be more,
  // because the cursor can have run in snapshots that did not keep it.
  EXPECT_EQ(rows(growth), std::vector<std::string>{});
  // The interval of the load starts the totals again, on some cursors.
  EXPECT_GT(number("SELECT COUNT(*) FROM DBA_HIST_SQLSTAT WHERE LOADS_DELTA = 1 "
                   "AND EXECUTIONS_TOTAL = EXECUTIONS_DELTA"),
            0);
}

TEST_F(DemoAwrSqlstat, KeptStatementsWithAPlanHaveItOnce) {
  // Plan hash 0 is exempt as a statement without a plan. For the others the row with ID 0, the
  // root of the plan, has to be there.
  EXPECT_EQ(rows("SELECT DISTINCT Q.SQL_ID, Q.PLAN_HASH_VALUE FROM DBA_HIST_SQLSTAT Q "
                 "WHERE Q.PLAN_HASH_VALUE <> 0 AND NOT EXISTS (SELECT 1 FROM DBA_HIST_SQL_PLAN P "
                 "WHERE P.SQL_ID = Q.SQL_ID AND P.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE AND P.ID = 0)"),
            std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT SQL_ID, PLAN_HASH_VALUE, ID FROM DBA_HIST_SQL_PLAN "
                 "GROUP BY SQL_ID, PLAN_HASH_VALUE, ID HAVING COUNT(*) > 1"),
            std::vector<std::string>{});
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_HIST_SQL_PLAN WHERE DBID <> (SELECT DBID FROM V$DATABASE)"), 0);
}

}  // namespace
}  // namespace orvex::simdb
