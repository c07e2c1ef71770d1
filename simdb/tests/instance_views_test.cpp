// The instances' own views in an empty database (each takes rows by its
// Oracle name, a V$ form shows the session's instance), the DBMS_STATS
// preferences model, and the demo's rows of these views.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "simdb/demo/demo.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

class InstanceViews : public ::testing::Test {
 protected:
  void SetUp() override { db = open_empty(); }
  void exec(const std::string& sql) {
    std::vector<Var> none;
    db->execute(sql, none);
  }
  std::unique_ptr<Database> db;
};

TEST_F(InstanceViews, VFormsShowTheSessionsInstance) {
  exec("INSERT INTO GV$PARAMETER (INST_ID, NAME, VALUE) VALUES (1, 'db_block_size', '8192'), (2, 'db_block_size', '16384')");
  exec("INSERT INTO GV$RESOURCE_LIMIT (INST_ID, RESOURCE_NAME, LIMIT_VALUE) VALUES (1, 'sessions', '100'), (2, 'sessions', '200')");
  exec("INSERT INTO GV$DIAG_ALERT_EXT (INST_ID, INDX, ORIGINATING_TIMESTAMP, MESSAGE_TEXT, COMPONENT_ID) VALUES "
       "(1, 0, TO_TIMESTAMP('2026-03-15 10:00:00.250', 'YYYY-MM-DD HH24:MI:SS.FF3'), 'one', 'rdbms'), "
       "(2, 0, SYSTIMESTAMP, 'two', 'rdbms')");
  EXPECT_THAT(rows_of(*db, "SELECT VALUE FROM V$PARAMETER WHERE NAME = 'db_block_size'"), ElementsAre("8192"));
  EXPECT_THAT(rows_of(*db, "SELECT LIMIT_VALUE FROM V$RESOURCE_LIMIT"), ElementsAre("100"));
  // The timestamp keeps its fraction; cast to a date it is whole seconds.
  EXPECT_THAT(rows_of(*db,
                      "SELECT MESSAGE_TEXT, TO_CHAR(ORIGINATING_TIMESTAMP, 'HH24:MI:SS.FF3'), "
                      "CAST(ORIGINATING_TIMESTAMP AS DATE) FROM V$DIAG_ALERT_EXT"),
              ElementsAre("one|10:00:00.250|2026-03-15 10:00:00"));
  EXPECT_THAT(rows_of(*db,
                      "SELECT COUNT(*) FROM V$DIAG_ALERT_EXT WHERE ORIGINATING_TIMESTAMP BETWEEN "
                      ":f AND :t",
                      {Bind::date("f", Value(DateTime::from_civil(2026, 3, 15, 9))),
                       Bind::date("t", Value(DateTime::from_civil(2026, 3, 15, 10)))}),
              ElementsAre("0"));
}

TEST_F(InstanceViews, DictionaryAndRepositoryTablesTakeRows) {
  const char* const cases[][3] = {
      {"INSERT INTO DBA_HIST_DATABASE_INSTANCE (DBID, INSTANCE_NUMBER, STARTUP_TIME, INSTANCE_NAME) VALUES "
       "(7, 1, TO_TIMESTAMP('2026-03-01 02:00:01', 'YYYY-MM-DD HH24:MI:SS'), 'ORCL1')",
       "SELECT INSTANCE_NAME, CAST(STARTUP_TIME AS DATE) FROM DBA_HIST_DATABASE_INSTANCE",
       "ORCL1|2026-03-01 02:00:01"},
      {"INSERT INTO DBA_FEATURE_USAGE_STATISTICS (NAME, VERSION, FEATURE_INFO) VALUES ('Partitioning (user)', "
       "'19.0.0.0.0', TO_CLOB('<p o=\"APP\"/>'))",
       "SELECT NAME, FEATURE_INFO FROM DBA_FEATURE_USAGE_STATISTICS", "Partitioning (user)|<p o=\"APP\"/>"},
      {"INSERT INTO DBA_TAB_PARTITIONS (TABLE_OWNER, TABLE_NAME, PARTITION_NAME, GLOBAL_STATS) VALUES "
       "('APP', 'ORDERS', 'P202603', 'YES')",
       "SELECT TABLE_OWNER, PARTITION_NAME, GLOBAL_STATS FROM DBA_TAB_PARTITIONS", "APP|P202603|YES"},
      {"INSERT INTO DBA_OPTSTAT_OPERATIONS (OPERATION, START_TIME, END_TIME) VALUES "
       "('gather_database_stats (auto)', SYSTIMESTAMP - 1/24, NULL)",
       "SELECT OPERATION, CAST(START_TIME AS DATE), END_TIME FROM DBA_OPTSTAT_OPERATIONS",
       "gather_database_stats (auto)|2026-03-15 09:30:00|<null>"},
  };
  for (const auto& c : cases) {
    exec(c[0]);
    EXPECT_THAT(rows_of(*db, c[1]), ElementsAre(c[2])) << c[1];
  }
}

// Oracle's texts for the preferences, a DBA's change in an anonymous block,
// the same store behind GET_PARAM and SET_PARAM, and Oracle's error for a
// name it does not know.
TEST_F(InstanceViews, StatsPreferencesDefaultsChangesAndErrors) {
  const char* const defaults[][2] = {
      {"METHOD_OPT", "FOR ALL COLUMNS SIZE AUTO"},
      {"GRANULARITY", "AUTO"},
      {"DEGREE", "NULL"},
      {"ESTIMATE_PERCENT", "DBMS_STATS.AUTO_SAMPLE_SIZE"},
      {"CASCADE", "DBMS_STATS.AUTO_CASCADE"},
      {"NO_INVALIDATE", "DBMS_STATS.AUTO_INVALIDATE"},
      {"AUTOSTATS_TARGET", "AUTO"},
      {"INCREMENTAL", "FALSE"},
      {"STALE_PERCENT", "10"},
      {"PUBLISH", "TRUE"},
  };
  for (const auto& d : defaults) {
    EXPECT_THAT(rows_of(*db, std::string("SELECT DBMS_STATS.GET_PREFS('") + d[0] + "') FROM DUAL"),
                ElementsAre(d[1]))
        << d[0];
  }
  EXPECT_THAT(rows_of(*db, "SELECT DBMS_STATS.GET_PARAM('degree') FROM DUAL"), ElementsAre("NULL"));

  exec("BEGIN DBMS_STATS.SET_GLOBAL_PREFS('DEGREE', '4'); END;");
  exec("BEGIN DBMS_STATS.SET_PARAM(pname => 'METHOD_OPT', pval => 'FOR ALL COLUMNS SIZE 1'); END;");
  EXPECT_THAT(rows_of(*db,
                      "SELECT DBMS_STATS.GET_PREFS('DEGREE'), DBMS_STATS.GET_PARAM('DEGREE'), "
                      "DBMS_STATS.GET_PREFS('METHOD_OPT', 'APP', 'ORDERS') FROM DUAL"),
              ElementsAre("4|4|FOR ALL COLUMNS SIZE 1"));
  exec("BEGIN DBMS_STATS.SET_TABLE_PREFS('APP', 'ORDERS', 'DEGREE', '8'); END;");
  EXPECT_THAT(rows_of(*db, "SELECT DBMS_STATS.GET_PREFS('DEGREE', 'APP', 'ORDERS'), DBMS_STATS.GET_PREFS('DEGREE') FROM DUAL"),
              ElementsAre("8|4"));
  // A null value puts the default back.
  exec("BEGIN DBMS_STATS.SET_GLOBAL_PREFS('DEGREE', NULL); END;");
  EXPECT_THAT(rows_of(*db, "SELECT DBMS_STATS.GET_PREFS('DEGREE') FROM DUAL"), ElementsAre("NULL"));

  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT DBMS_STATS.GET_PREFS('NO_SUCH_PREF') FROM DUAL", &text), 20001);
  EXPECT_THAT(text, HasSubstr("ORA-20001: Invalid input values for pname"));
  // GET_PARAM knows only the preferences of the older release.
  EXPECT_EQ(error_of(*db, "SELECT DBMS_STATS.GET_PARAM('STALE_PERCENT') FROM DUAL"), 20001);
  EXPECT_EQ(error_of(*db, "BEGIN DBMS_STATS.SET_GLOBAL_PREFS('NO_SUCH_PREF', '1'); END;"), 20001);
}

TEST(InstanceDemo, ViewsAgreeWithTheCluster) {
  auto db = open_demo(test_now());
  // Every instance's parameters, as the system's.
  EXPECT_THAT(rows_of(*db,
                      "SELECT COUNT(*) FROM GV$PARAMETER P JOIN GV$SYSTEM_PARAMETER S "
                      "ON S.INST_ID = P.INST_ID AND S.NAME = P.NAME AND S.VALUE = P.VALUE"),
              ElementsAre(rows_of(*db, "SELECT COUNT(*) FROM GV$SYSTEM_PARAMETER")[0]));
  // The sessions' limit is used by the sessions listed.
  EXPECT_THAT(rows_of(*db,
                      "SELECT COUNT(*) FROM GV$RESOURCE_LIMIT R WHERE RESOURCE_NAME = 'sessions' AND "
                      "CURRENT_UTILIZATION = (SELECT COUNT(*) FROM GV$SESSION S WHERE S.INST_ID = R.INST_ID)"),
              ElementsAre("3"));
  // The newest start-up of each instance is the one it runs on.
  EXPECT_THAT(rows_of(*db,
                      "SELECT I.INST_ID FROM GV$INSTANCE I WHERE I.STARTUP_TIME = (SELECT MAX(CAST(H.STARTUP_TIME AS DATE)) "
                      "FROM DBA_HIST_DATABASE_INSTANCE H WHERE H.INSTANCE_NUMBER = I.INST_ID) ORDER BY 1"),
              ElementsAre("1", "2", "3"));
  // Instance 3 came up twice on its patching day.
  EXPECT_THAT(rows_of(*db,
                      "SELECT COUNT(*) FROM DBA_HIST_DATABASE_INSTANCE H JOIN GV$INSTANCE I ON I.INST_ID = 3 "
                      "WHERE H.INSTANCE_NUMBER = 3 AND TRUNC(CAST(H.STARTUP_TIME AS DATE)) = TRUNC(I.STARTUP_TIME)"),
              ElementsAre("2"));
  // A log switch in the alert log of each switch of the history.
  EXPECT_THAT(rows_of(*db,
                      "SELECT (SELECT COUNT(*) FROM GV$LOG_HISTORY WHERE INST_ID = 1) - COUNT(*) FROM GV$DIAG_ALERT_EXT "
                      "WHERE MESSAGE_TEXT LIKE 'Thread % advanced to log sequence %'"),
              ElementsAre("0"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM GV$DIAG_ALERT_EXT WHERE MESSAGE_TEXT LIKE '%ORA-%' "
                           "AND ORIGINATING_TIMESTAMP >= TRUNC(SYSDATE)"),
              ElementsAre("3"));
  // Partitions of every partitioned table; a statistics run going on only
  // while the job's session runs it (none on a Sunday morning).
  EXPECT_THAT(rows_of(*db,
                      "SELECT COUNT(*) FROM DBA_TABLES T WHERE PARTITIONED = 'YES' AND NOT EXISTS "
                      "(SELECT 1 FROM DBA_TAB_PARTITIONS P WHERE P.TABLE_OWNER = T.OWNER AND P.TABLE_NAME = T.TABLE_NAME)"),
              ElementsAre("0"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM DBA_OPTSTAT_OPERATIONS WHERE TARGET IS NULL AND END_TIME IS NULL"),
              ElementsAre(rows_of(*db, "SELECT COUNT(*) FROM GV$SESSION WHERE ACTION LIKE 'ORA$AT_OS_OPT_SY_%'")[0]));
  EXPECT_THAT(rows_of(*db, "SELECT DBMS_STATS.GET_PREFS('STALE_PERCENT') FROM DUAL"), ElementsAre("5"));
}

}  // namespace
}  // namespace orvex::simdb
