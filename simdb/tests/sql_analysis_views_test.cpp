// The views of the SQL analysis sheet: GV$SQLAREA over GV$SQL, the
// repository's bind captures and the base tables they are read through
// (with DBMS_SQLTUNE.EXTRACT_BIND), and DBMS_XPLAN.DISPLAY_AWR.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace simdb::testing;

class SqlAnalysisViews : public ::testing::Test {
 protected:
  void SetUp() override { db = open_empty(); }
  void exec(const std::string& sql) {
    std::vector<Var> none;
    db->execute(sql, none);
  }
  std::unique_ptr<Database> db;
};

TEST_F(SqlAnalysisViews, SqlAreaIsOneRowPerInstanceAndSqlIdOverTheChildren) {
  exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, EXECUTIONS, BUFFER_GETS, LAST_ACTIVE_TIME, "
       "PROGRAM_ID, PROGRAM_LINE#) VALUES "
       "(1, 'a1', 0, 2, 10, TO_DATE('2026-03-15 09:00', 'YYYY-MM-DD HH24:MI'), 5001, 125), "
       "(1, 'a1', 1, 3, 20, TO_DATE('2026-03-15 10:00', 'YYYY-MM-DD HH24:MI'), 5001, 125), "
       "(2, 'a1', 0, 7, 70, TO_DATE('2026-03-15 08:00', 'YYYY-MM-DD HH24:MI'), 0, 0)");
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, VERSION_COUNT, EXECUTIONS, BUFFER_GETS, LAST_ACTIVE_TIME, PROGRAM_ID, "
                           "PROGRAM_LINE# FROM GV$SQLAREA WHERE SQL_ID = 'a1' ORDER BY INST_ID"),
              ElementsAre("1|2|5|30|2026-03-15 10:00:00|5001|125", "2|1|7|70|2026-03-15 08:00:00|0|0"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID FROM V$SQLAREA"), ElementsAre("1"));
  // A row inserted into the parent view is a child 0 of GV$SQL.
  exec("INSERT INTO GV$SQLAREA (INST_ID, SQL_ID, EXECUTIONS, PROGRAM_ID) VALUES (3, 'b2', 4, 77)");
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, SQL_ID, CHILD_NUMBER, EXECUTIONS, PROGRAM_ID FROM GV$SQL "
                           "WHERE SQL_ID = 'b2'"),
              ElementsAre("3|b2|0|4|77"));
}

// Two snapshots of instance 1; in the first the SQL ran two plans and
// captured position 1 ('42') but not position 2; in the second it captured
// both. Another database's capture under the same snapshot id.
class RepositoryBinds : public SqlAnalysisViews {
 protected:
  void SetUp() override {
    SqlAnalysisViews::SetUp();
    exec("INSERT INTO SYS.WRM$_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME) "
         "VALUES (10, 1, 1, TO_DATE('2026-03-15 08:00', 'YYYY-MM-DD HH24:MI'), "
         "TO_DATE('2026-03-15 09:00', 'YYYY-MM-DD HH24:MI'))");
    exec("INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME) VALUES "
         "(11, 1, 1, TO_DATE('2026-03-15 09:00', 'YYYY-MM-DD HH24:MI')), (10, 2, 1, SYSDATE)");
    exec("INSERT INTO SYS.WRH$_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, EXECUTIONS_DELTA) "
         "VALUES (10, 1, 1, 'q1', 111, 5)");
    exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE) VALUES "
         "(10, 1, 1, 'q1', 222), (11, 1, 1, 'q1', 111), (10, 2, 1, 'q1', 111)");
    exec("INSERT INTO DBA_HIST_SQLBIND (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, NAME, POSITION, DATATYPE_STRING, "
         "WAS_CAPTURED, LAST_CAPTURED, VALUE_STRING) VALUES "
         "(10, 1, 1, 'q1', ':B1', 1, 'NUMBER', 'YES', TO_DATE('2026-03-15 08:10', 'YYYY-MM-DD HH24:MI'), '42'), "
         "(10, 1, 1, 'q1', ':B2', 2, 'VARCHAR2(32)', 'NO', NULL, NULL), "
         "(11, 1, 1, 'q1', ':B1', 1, 'NUMBER', 'YES', TO_DATE('2026-03-15 09:10', 'YYYY-MM-DD HH24:MI'), '7'), "
         "(11, 1, 1, 'q1', ':B2', 2, 'VARCHAR2(128)', 'YES', TO_DATE('2026-03-15 09:10', 'YYYY-MM-DD HH24:MI'), "
         "'a,b;c'), "
         "(10, 2, 1, 'q1', ':X', 1, 'DATE', 'YES', SYSDATE, 'other')");
  }
};

TEST_F(RepositoryBinds, TheBaseTablesShowTheCapturesOfEachStatisticsRow) {
  // The repository's own bind view written out over its base tables, as
  // the bind page reads it.
  EXPECT_THAT(
      rows_of(*db,
              "SELECT SQL.SNAP_ID, SQL.PLAN_HASH_VALUE, SBM.POSITION, SBM.NAME, "
              "NVL(DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).DATATYPE_STRING, SBM.DATATYPE_STRING), "
              "DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).LAST_CAPTURED, "
              "DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).VALUE_STRING "
              "FROM SYS.WRM$_SNAPSHOT SN "
              "JOIN SYS.WRH$_SQLSTAT SQL ON SN.SNAP_ID = SQL.SNAP_ID AND SN.DBID = SQL.DBID "
              "AND SN.INSTANCE_NUMBER = SQL.INSTANCE_NUMBER "
              "JOIN SYS.WRH$_SQL_BIND_METADATA SBM ON SBM.SQL_ID = SQL.SQL_ID AND SBM.DBID = SQL.DBID "
              "WHERE SN.STATUS = 0 AND SQL.DBID = 1 ORDER BY 1, 2, 3"),
      ElementsAre("10|111|1|:B1|NUMBER|2026-03-15 08:10:00|42", "10|111|2|:B2|VARCHAR2(32)|<null>|<null>",
                  "10|222|1|:B1|NUMBER|2026-03-15 08:10:00|42", "10|222|2|:B2|VARCHAR2(32)|<null>|<null>",
                  "11|111|1|:B1|NUMBER|2026-03-15 09:10:00|7", "11|111|2|:B2|VARCHAR2(128)|2026-03-15 09:10:00|a,b;c"));
  // One metadata row per position of a database's SQL ID: its first capture.
  EXPECT_THAT(rows_of(*db, "SELECT DBID, POSITION, NAME, DATATYPE_STRING FROM SYS.WRH$_SQL_BIND_METADATA "
                           "ORDER BY 1, 2"),
              ElementsAre("1|1|:B1|NUMBER", "1|2|:B2|VARCHAR2(32)", "2|1|:X|DATE"));
  // The inserted base rows are the repository views' rows.
  EXPECT_THAT(rows_of(*db, "SELECT SNAP_ID, EXECUTIONS_DELTA FROM DBA_HIST_SQLSTAT WHERE PLAN_HASH_VALUE = 111 "
                           "AND DBID = 1 ORDER BY 1"),
              ElementsAre("10|5", "11|<null>"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM DBA_HIST_SNAPSHOT WHERE SNAP_ID = 10"), ElementsAre("2"));
}

TEST_F(RepositoryBinds, ExtractBindGivesNullsForAPositionNotCapturedOrDataThatDoesNotRead) {
  for (const char* data : {"NULL", "'ZZ'", "'313B'", "(SELECT BIND_DATA FROM SYS.WRH$_SQLSTAT WHERE SNAP_ID = 11 "
                                                     "AND DBID = 1)"}) {
    SCOPED_TRACE(data);
    EXPECT_THAT(rows_of(*db, std::string("SELECT DBMS_SQLTUNE.EXTRACT_BIND(") + data +
                                 ", 3).VALUE_STRING, DBMS_SQLTUNE.EXTRACT_BIND(" + data +
                                 ", 3).LAST_CAPTURED FROM DUAL"),
                ElementsAre("<null>|<null>"));
  }
  // A statistics row without captures has no bind data.
  exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID) VALUES (11, 1, 1, 'nobinds')");
  EXPECT_THAT(rows_of(*db, "SELECT BIND_DATA FROM SYS.WRH$_SQLSTAT WHERE SQL_ID = 'nobinds'"),
              ElementsAre("<null>"));
}

class XplanAwr : public SqlAnalysisViews {
 protected:
  void SetUp() override {
    SqlAnalysisViews::SetUp();
    exec("INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) VALUES "
         "((SELECT DBID FROM V$DATABASE), '7zq3k1vx2m9ab', 'select * from emp where empno = :b1')");
    for (const char* phv : {"2949544139", "3956160932"})
      exec(std::string("INSERT INTO DBA_HIST_SQL_PLAN (DBID, SQL_ID, PLAN_HASH_VALUE, ID, DEPTH, OPERATION, "
                       "OPTIONS, OBJECT_NAME, CARDINALITY, BYTES, COST, IO_COST, TIME) VALUES "
                       "((SELECT DBID FROM V$DATABASE), '7zq3k1vx2m9ab', ") +
           phv + ", 0, 0, 'SELECT STATEMENT', NULL, NULL, NULL, NULL, 3, NULL, NULL), "
                 "((SELECT DBID FROM V$DATABASE), '7zq3k1vx2m9ab', " +
           phv + ", 1, 1, 'TABLE ACCESS', 'FULL', 'EMP', 1, 38, 3, 3, 1)");
  }
  std::vector<std::string> awr(const std::string& args) {
    return rows_of(*db, "SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY_AWR(" + args + "))");
  }
};

TEST_F(XplanAwr, PrintsEachKeptPlanInTheCursorsLayout) {
  EXPECT_THAT(awr("'7zq3k1vx2m9ab', 3956160932, NULL, 'TYPICAL'"),
              ElementsAre("SQL_ID 7zq3k1vx2m9ab", "--------------------", "select * from emp where empno = :b1",
                          "<null>", "Plan hash value: 3956160932", "<null>",
                          "--------------------------------------------------------------------------",
                          "| Id  | Operation         | Name | Rows  | Bytes | Cost (%CPU)| Time     |",
                          "--------------------------------------------------------------------------",
                          "|   0 | SELECT STATEMENT  |      |       |       |     3 (100)|          |",
                          "|   1 |  TABLE ACCESS FULL| EMP  |     1 |    38 |     3   (0)| 00:00:01 |",
                          "--------------------------------------------------------------------------", "<null>"));
  const auto both = awr("'7zq3k1vx2m9ab'");
  EXPECT_EQ(std::count(both.begin(), both.end(), "SQL_ID 7zq3k1vx2m9ab"), 2);
  EXPECT_EQ(awr("'7zq3k1vx2m9ab', 3956160932, NULL, 'BASIC'")[0], "EXPLAINED SQL STATEMENT:");
  EXPECT_THAT(awr("'7zq3k1vx2m9ab', 1"), IsEmpty());
  EXPECT_THAT(awr("'7zq3k1vx2m9ab', NULL, 42"), IsEmpty());  // another database's repository
}

}  // namespace
}  // namespace orvex::simdb
