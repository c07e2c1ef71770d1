// The demo's SQL monitoring and shared-pool profile agree with the rest of
// it: running executions are the sessions' own, every entry has its
// cursor's plan lines, parallel executions their servers, and the shared
// pools hold statements in every band of average elapsed time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::rows_of;

const DateTime kNow = DateTime::from_civil(2026, 12, 27, 10, 0, 0);

class DemoSqlMonitor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = Database::open("", kNow).release();
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static std::vector<std::string> rows(const std::string& sql) { return rows_of(*db_, sql); }
  static Database& db() { return *db_; }

 private:
  static Database* db_;
};

Database* DemoSqlMonitor::db_ = nullptr;

TEST_F(DemoSqlMonitor, RunningExecutionsAreTheSessionsCurrentOnes) {
  // Each running entry is a session's current execution, five seconds old
  // at least, of a statement of five seconds or more.
  EXPECT_THAT(rows("SELECT M.INST_ID, M.SID FROM GV$SQL_MONITOR M LEFT JOIN GV$SESSION S ON S.INST_ID = M.INST_ID "
                   "AND S.SID = M.SID AND S.SERIAL# = M.SESSION_SERIAL# AND S.SQL_ID = M.SQL_ID "
                   "AND S.SQL_EXEC_START = M.SQL_EXEC_START AND S.SQL_EXEC_ID = M.SQL_EXEC_ID "
                   "WHERE M.STATUS = 'EXECUTING' AND (S.SID IS NULL OR M.SQL_EXEC_START > SYSDATE - 5 / 86400)"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT INST_ID, SID, USERNAME FROM GV$SQL_MONITOR WHERE STATUS = 'EXECUTING' "
                   "ORDER BY INST_ID, SID"),
              ElementsAre("1|1150|RPT_USER", "1|1499|FIN_CORE", "1|1509|RPT_USER", "2|1396|WEB_RO"));
  // A session running a short statement, or one that began a moment ago, is not monitored.
  EXPECT_THAT(rows("SELECT COUNT(*) FROM GV$SQL_MONITOR WHERE SQL_ID IN ('3wsu7mjarq4zm', '313x3g7fgvv3k') "
                   "AND STATUS = 'EXECUTING'"),
              ElementsAre("0"));
}

TEST_F(DemoSqlMonitor, EntriesEndAsOracleEndsThem) {
  EXPECT_THAT(rows("SELECT DISTINCT STATUS FROM GV$SQL_MONITOR ORDER BY STATUS"),
              ElementsAre("DONE", "DONE (ALL ROWS)", "DONE (ERROR)", "DONE (FIRST N ROWS)", "EXECUTING"));
  EXPECT_THAT(rows("SELECT INST_ID, SQL_ID, ERROR_NUMBER, ERROR_MESSAGE FROM GV$SQL_MONITOR "
                   "WHERE STATUS = 'DONE (ERROR)'"),
              ElementsAre("3|2hak1n5cmdcs1|1013|ORA-01013: user requested cancel of current operation"));
  // Every entry finished (or was last refreshed) after it began, and
  // before now; none is dated in the future.
  EXPECT_THAT(rows("SELECT KEY FROM GV$SQL_MONITOR WHERE LAST_REFRESH_TIME < SQL_EXEC_START "
                   "OR LAST_REFRESH_TIME > SYSDATE OR FIRST_REFRESH_TIME > LAST_REFRESH_TIME"),
              IsEmpty());
  // Each entry has a key of its own on its instance.
  EXPECT_THAT(rows("SELECT INST_ID, KEY FROM GV$SQL_MONITOR GROUP BY INST_ID, KEY HAVING COUNT(*) > 1"), IsEmpty());
}

TEST_F(DemoSqlMonitor, ParallelExecutionsHaveAServerOnEachOtherInstance) {
  EXPECT_THAT(rows("SELECT S.INST_ID, S.PROCESS_NAME, S.PX_SERVER#, S.PX_QCINST_ID, S.PX_QCSID = Q.SID "
                   "FROM GV$SQL_MONITOR S JOIN GV$SQL_MONITOR Q ON Q.SQL_EXEC_ID = S.SQL_EXEC_ID "
                   "AND Q.SQL_EXEC_START = S.SQL_EXEC_START AND Q.PX_SERVER# IS NULL "
                   "WHERE S.PX_SERVER# IS NOT NULL ORDER BY S.SQL_EXEC_START, S.PX_SERVER#"),
              ElementsAre("2|pz99|1|1|1", "3|pz99|2|1|1", "2|pz99|1|1|1", "3|pz99|2|1|1"));
  // Each process's entry holds the plan lines it runs: the coordinator's
  // above the servers', the servers' from the send on.
  EXPECT_THAT(rows("SELECT DISTINCT M.PROCESS_NAME, P.PLAN_LINE_ID, P.PLAN_OPERATION FROM GV$SQL_MONITOR M "
                   "JOIN GV$SQL_PLAN_MONITOR P ON P.INST_ID = M.INST_ID AND P.KEY = M.KEY "
                   "WHERE M.SQL_ID = '313x3g7fgvv3k' ORDER BY 2"),
              ElementsAre("ora|0|SELECT STATEMENT", "ora|1|SORT", "ora|2|HASH", "ora|3|PX COORDINATOR",
                          "pz99|4|PX SEND", "pz99|5|VIEW", "pz99|6|FIXED TABLE"));
}

TEST_F(DemoSqlMonitor, EveryEntryHasItsCursorsPlanLines) {
  EXPECT_THAT(rows("SELECT M.INST_ID, M.KEY FROM GV$SQL_MONITOR M WHERE M.PX_SERVER# IS NULL AND "
                   "(SELECT COUNT(*) FROM GV$SQL_PLAN_MONITOR P WHERE P.INST_ID = M.INST_ID AND P.KEY = M.KEY) <> "
                   "(SELECT COUNT(*) FROM GV$SQL_PLAN L WHERE L.INST_ID = M.INST_ID AND L.SQL_ID = M.SQL_ID "
                   "AND L.CHILD_NUMBER = 0) AND M.SQL_ID <> '313x3g7fgvv3k'"),
              IsEmpty());
  // A running execution's report points at the lines it is busy on.
  const Result r = db().query(
      "SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(SQL_ID => '2hak1n5cmdcs1', SESSION_ID => 1150, INST_ID => 1, "
      "REPORT_LEVEL => 'ALL', TYPE => 'TEXT') FROM DUAL");
  EXPECT_THAT(r.rows.at(0).at(0).to_string(), HasSubstr("| ->"));
  EXPECT_THAT(r.rows.at(0).at(0).to_string(), HasSubstr(" Status              :  EXECUTING\n"));
}

// Average elapsed seconds per execution, at two decimals, in each band of
// the current-SQL profile: every band holds a statement, and business SQL
// (an application schema, not a tool) lies between 0.1 s and 1 s too.
TEST_F(DemoSqlMonitor, TheSharedPoolsHoldStatementsInEveryBand) {
  const std::string band =
      "CASE WHEN A < 0.01 THEN 1 WHEN A < 0.1 THEN 2 WHEN A < 1 THEN 3 WHEN A < 3 THEN 4 WHEN A < 10 THEN 5 "
      "WHEN A < 30 THEN 6 WHEN A < 100 THEN 7 ELSE 8 END";
  const std::string averages =
      "(SELECT CASE WHEN EXECUTIONS > 0 THEN ROUND(ELAPSED_TIME / EXECUTIONS / 1000000, 2) END A, "
      "PARSING_SCHEMA_NAME S, MODULE M FROM GV$SQLAREA WHERE EXECUTIONS > 0)";
  EXPECT_THAT(rows("SELECT DISTINCT " + band + " FROM " + averages + " ORDER BY 1"),
              ElementsAre("1", "2", "3", "4", "5", "6", "7", "8"));
  EXPECT_THAT(rows("SELECT DISTINCT S, M FROM " + averages +
                   " WHERE A >= 0.1 AND A < 1 AND S NOT IN ('SYS', 'SYSTEM') ORDER BY 1, 2"),
              ElementsAre("SALES_APP|CatalogService", "SALES_APP|SalesReport"));
}

}  // namespace
}  // namespace orvex::simdb
