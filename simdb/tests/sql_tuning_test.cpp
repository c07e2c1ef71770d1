// XMLTABLE in statements, and DBMS_SQLTUNE's SQL Tuning Advisor: a task is
// created for a SQL ID of the cursor cache or of a snapshot range, executed
// against the plans it ran with, reported and dropped; the sharing reasons,
// optimizer environments and the dictionary's V$ columns take fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

class SqlTuning : public ::testing::Test {
 protected:
  void SetUp() override { db = open_empty(); }
  void exec(const std::string& sql) {
    std::vector<Var> none;
    db->execute(sql, none);
  }
  std::vector<std::string> rows(const std::string& sql) { return rows_of(*db, sql); }
  void create(const std::string& args) {
    exec("DECLARE v VARCHAR2(100); BEGIN v := DBMS_SQLTUNE.CREATE_TUNING_TASK(" + args + "); END;");
  }
  int create_error(const std::string& args, std::string* text) {
    return error_of(*db, "DECLARE v VARCHAR2(100); BEGIN v := DBMS_SQLTUNE.CREATE_TUNING_TASK(" + args + "); END;",
                    text);
  }
  // Two plans of one statement: 111 the latest active and slower per
  // execution, 222 faster; each with an outline on its plan line 1.
  void seed_two_plans() {
    exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, EXECUTIONS, ELAPSED_TIME, CPU_TIME,"
         " BUFFER_GETS, ROWS_PROCESSED, LAST_ACTIVE_TIME, PARSING_SCHEMA_NAME, SQL_TEXT, SQL_FULLTEXT) VALUES"
         " (2, 'a1', 0, 111, 4, 8000000, 4000000, 4000, 40, SYSDATE, 'APP', 'SELECT 1', 'SELECT 1'),"
         " (1, 'a1', 3, 222, 10, 5000000, 2000000, 1000, 100, SYSDATE - 1, 'APP', 'SELECT 1', 'SELECT 1')");
    exec("INSERT INTO GV$SQL_PLAN (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, DEPTH, OPERATION, OPTIONS,"
         " OBJECT_NAME, OTHER_XML) VALUES"
         " (2, 'a1', 0, 111, 0, 0, 'SELECT STATEMENT', NULL, NULL, NULL),"
         " (2, 'a1', 0, 111, 1, 1, 'TABLE ACCESS', 'FULL', 'T', '<other_xml><outline_data><hint><![CDATA[FULL(T)]]>"
         "</hint></outline_data></other_xml>'),"
         " (1, 'a1', 3, 222, 0, 0, 'SELECT STATEMENT', NULL, NULL, NULL),"
         " (1, 'a1', 3, 222, 1, 1, 'INDEX', 'RANGE SCAN', 'T_IX', '<other_xml><outline_data>"
         "<hint><![CDATA[INDEX(@\"SEL$1\" \"T\"@\"SEL$1\" (\"T\".\"ID\"))]]></hint><hint>ALL_ROWS</hint>"
         "</outline_data></other_xml>')");
  }
  std::unique_ptr<Database> db;
};

TEST_F(SqlTuning, XmlTableGivesANodeARowInDocumentOrder) {
  struct Case {
    const char* what;
    const char* sql;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"text and CDATA, an empty node as null",
       "SELECT X.H FROM XMLTABLE('/a/b' PASSING XMLTYPE('<a><b>1</b><b><![CDATA[x<y]]></b><b/></a>')"
       " COLUMNS H VARCHAR2(9) PATH 'text()') X",
       {"1", "x<y", "<null>"}},
      {"child paths, two columns, unqualified names",
       "SELECT N, V FROM XMLTABLE('/r/p' PASSING '<r><p><n>a</n><v>1</v></p><p><n>b</n></p></r>'"
       " COLUMNS N VARCHAR2(9) PATH 'n', V VARCHAR2(9) PATH 'v/text()')",
       {"a|1", "b|<null>"}},
      {"correlated with an earlier table; a null document gives no row",
       "SELECT T.N, X.H FROM (SELECT 1 AS N, '<a><b>1</b></a>' AS D FROM DUAL UNION ALL"
       " SELECT 2, '<a><b>2</b><b>3</b></a>' FROM DUAL UNION ALL SELECT 3, NULL FROM DUAL) T,"
       " XMLTABLE('/a/b' PASSING XMLTYPE(T.D) COLUMNS H VARCHAR2(9) PATH 'text()') X ORDER BY T.N",
       {"1|1", "2|2", "2|3"}},
      {"joined by LISTAGG", "SELECT LISTAGG(X.H, ' ') WITHIN GROUP (ORDER BY X.H) FROM"
       " XMLTABLE('/a/b' PASSING '<a><b>q</b><b>p</b></a>' COLUMNS H VARCHAR2(9) PATH 'text()') X",
       {"p q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rows(c.sql), c.rows);
  }
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT H FROM XMLTABLE('/a' PASSING '<a>' COLUMNS H VARCHAR2(9) PATH '.')", &text), 31011);
  EXPECT_EQ(error_of(*db, "SELECT H FROM XMLTABLE('/a' PASSING '<a><b/><b/></a>' COLUMNS H VARCHAR2(9) PATH 'b')",
                     &text),
            19279);
}

TEST_F(SqlTuning, ACurrentDataTaskFindsTheFasterPlanAndRecommendsAProfile) {
  seed_two_plans();
  create("SQL_ID => 'a1', TASK_NAME => 'TUNTASK_a1_SQL', SCOPE => DBMS_SQLTUNE.SCOPE_COMPREHENSIVE, TIME_LIMIT => 60,"
         " DESCRIPTION => 'Tuning Task for SQL_ID a1 in V$SQL'");
  EXPECT_THAT(rows("SELECT OWNER, TASK_NAME, DESCRIPTION, ADVISOR_NAME, STATUS FROM DBA_ADVISOR_TASKS"),
              ElementsAre("SYSTEM|TUNTASK_a1_SQL|Tuning Task for SQL_ID a1 in V$SQL|SQL Tuning Advisor|INITIAL"));
  exec("BEGIN DBMS_SQLTUNE.EXECUTE_TUNING_TASK(TASK_NAME => 'TUNTASK_a1_SQL'); END;");
  EXPECT_THAT(rows("SELECT STATUS, LAST_EXECUTION FROM DBA_ADVISOR_TASKS"), ElementsAre("COMPLETED|EXEC_1"));
  // Per execution: 111 took 2 s and 1000 gets, 222 took 0.5 s and 100 gets.
  EXPECT_THAT(rows("SELECT PLAN_ID, PLAN_HASH_VALUE, TESTEXEC_TOTAL_EXECS, ELAPSED_TIME, CPU_TIME, BUFFER_GETS,"
                   " ROWS_PROCESSED FROM DBA_ADVISOR_SQLSTATS WHERE TASK_NAME = 'TUNTASK_a1_SQL' ORDER BY PLAN_ID"),
              ElementsAre("1|111|1|2000000|1000000|1000|10", "2|222|1|500000|200000|100|10"));
  EXPECT_THAT(rows("SELECT ATTRIBUTE, PLAN_HASH_VALUE, ID, OPERATION FROM DBA_SQLTUNE_PLANS ORDER BY PLAN_ID, ID"),
              ElementsAre("Original|111|0|SELECT STATEMENT", "Original|111|1|TABLE ACCESS",
                          "Using SQL profile|222|0|SELECT STATEMENT", "Using SQL profile|222|1|INDEX"));
  const std::vector<std::string> report =
      rows("SELECT DBMS_SQLTUNE.REPORT_TUNING_TASK('TUNTASK_a1_SQL') FROM DUAL");
  ASSERT_EQ(report.size(), 1u);
  for (const char* part : {"GENERAL INFORMATION SECTION\n", "Tuning Task Name   : TUNTASK_a1_SQL\n",
                           "Tuning Task Owner  : SYSTEM\n", "Time Limit(seconds): 60\n", "Completion Status  : COMPLETED\n",
                           "Started at         : 03/15/2026 10:30:00\n", "SQL ID        : a1\n",
                           "FINDINGS SECTION (1 finding)\n", "Recommendation (estimated benefit: 75.00%)\n",
                           "  Elapsed Time (s):             2.000000           .500000     75.00 %\n",
                           "EXPLAIN PLANS SECTION\n", "1- Original\n-----------\nPlan hash value: 111\n",
                           "2- Using SQL profile\n--------------------\nPlan hash value: 222\n",
                           "|   1 |  INDEX RANGE SCAN | T_IX |"})
    EXPECT_THAT(report[0], HasSubstr(part));
  exec("BEGIN DBMS_SQLTUNE.DROP_TUNING_TASK(TASK_NAME => 'TUNTASK_a1_SQL'); END;");
  for (const char* table : {"DBA_ADVISOR_TASKS", "DBA_ADVISOR_SQLSTATS", "DBA_SQLTUNE_PLANS", "SIM$SQLTUNE_TASK"})
    EXPECT_THAT(rows(std::string("SELECT COUNT(*) FROM ") + table), ElementsAre("0")) << table;
}

TEST_F(SqlTuning, ARepositoryTaskReadsTheRangeOfTheConnectedDatabase) {
  exec("INSERT INTO DBA_HIST_SQLSTAT (DBID, SNAP_ID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, EXECUTIONS_DELTA,"
       " ELAPSED_TIME_DELTA, BUFFER_GETS_DELTA, PARSING_SCHEMA_NAME) VALUES"
       " ((SELECT DBID FROM V$DATABASE), 40000, 1, 'h1', 7, 2, 400, 20, 'APP'),"
       " ((SELECT DBID FROM V$DATABASE), 40001, 1, 'h1', 8, 2, 4000, 20, 'APP'),"
       " (99, 50001, 1, 'h2', 9, 1, 1, 1, 'APP')");
  std::string text;
  struct Case {
    const char* what;
    const char* args;
    int code;
  };
  const std::vector<Case> cases = {
      {"a SQL ID not in the cursor cache", "SQL_ID => 'h1', TASK_NAME => 'T1', TIME_LIMIT => 60", 13780},
      {"another database's snapshots", "SQL_ID => 'h2', TASK_NAME => 'T1', TIME_LIMIT => 60, BEGIN_SNAP => 50000,"
       " END_SNAP => 50001", 13780},
      {"begin is not in the range", "SQL_ID => 'h1', TASK_NAME => 'T1', TIME_LIMIT => 60, BEGIN_SNAP => 40001,"
       " END_SNAP => 40001", 13780},
      {"no time limit", "SQL_ID => 'h1', TASK_NAME => 'T1', TIME_LIMIT => NULL, BEGIN_SNAP => 40000,"
       " END_SNAP => 40001", 13600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(create_error(c.args, &text), c.code) << text;
  }
  create("SQL_ID => 'h1', TASK_NAME => 'TUNTASK_h1_AWR', TIME_LIMIT => 60, BEGIN_SNAP => 40000, END_SNAP => 40001");
  EXPECT_EQ(create_error("SQL_ID => 'h1', TASK_NAME => 'TUNTASK_h1_AWR', TIME_LIMIT => 60, BEGIN_SNAP => 40000,"
                         " END_SNAP => 40001",
                         &text),
            13607);
  exec("BEGIN DBMS_SQLTUNE.EXECUTE_TUNING_TASK('TUNTASK_h1_AWR'); END;");
  // Only snapshot 40001 lies in the range: one plan, nothing to recommend.
  EXPECT_THAT(rows("SELECT PLAN_ID, PLAN_HASH_VALUE, ELAPSED_TIME FROM DBA_ADVISOR_SQLSTATS"), ElementsAre("1|8|2000"));
  EXPECT_THAT(rows("SELECT DBMS_SQLTUNE.REPORT_TUNING_TASK('TUNTASK_h1_AWR') FROM DUAL")[0],
              HasSubstr("There are no recommendations to improve the statement."));
  // Another user holds no such task.
  exec("UPDATE SIM$SETTING SET VALUE = 'SCOTT' WHERE NAME = 'user'");
  EXPECT_EQ(error_of(*db, "BEGIN DBMS_SQLTUNE.DROP_TUNING_TASK(TASK_NAME => 'TUNTASK_h1_AWR'); END;", &text), 13605);
  EXPECT_THAT(text, HasSubstr("TUNTASK_h1_AWR does not exist for the current user"));
}

TEST_F(SqlTuning, TheDictionaryListsEachVViewsColumnsWithoutTheInstance) {
  const std::vector<std::string> cols =
      rows("SELECT COLUMN_NAME FROM DICT_COLUMNS WHERE TABLE_NAME = 'V$SQL_SHARED_CURSOR'");
  ASSERT_EQ(cols.size(), 69u);  // 4 keys, 63 reasons, REASON, CON_ID
  EXPECT_EQ(cols.front(), "SQL_ID");
  EXPECT_EQ(cols.back(), "CON_ID");
  EXPECT_THAT(rows("SELECT COUNT(*) FROM DICT_COLUMNS WHERE COLUMN_NAME = 'INST_ID'"), ElementsAre("0"));
  EXPECT_THAT(rows("SELECT COUNT(*) FROM DICT_COLUMNS WHERE TABLE_NAME = 'V$SQL_OPTIMIZER_ENV'"), ElementsAre("10"));
}

}  // namespace
}  // namespace orvex::simdb
