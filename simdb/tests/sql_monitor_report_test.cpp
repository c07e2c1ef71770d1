// DBMS_SQLTUNE.REPORT_SQL_MONITOR on seeded monitoring rows: the text and
// HTML reports as golden texts, which execution the arguments name, and the
// arguments it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace simdb::testing;

class ReportSqlMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = open_empty();
    // A parallel query of instance 1, its two servers on instances 2 and 3.
    entry(1, 11, "DONE (ALL ROWS)", 120, 501, "ora", "2026-03-15 09:00:00", "2026-03-15 09:02:05",
          "NULL, NULL, 2, 2", "45000000, 9000000, 3000000, 2, 1200", "");
    entry(2, 21, "DONE (ALL ROWS)", 630, 777, "p000", "2026-03-15 09:00:00", "2026-03-15 09:02:05",
          "1, 1, NULL, NULL", "80000000, 60000000, 15000000, 0, 410000", "");
    entry(3, 31, "DONE (ALL ROWS)", 640, 778, "p001", "2026-03-15 09:00:00", "2026-03-15 09:02:05",
          "2, 1, NULL, NULL", "79000000, 58000000, 16000000, 0, 400000", "");
    line(1, 11, 0, 0, "SELECT STATEMENT", "NULL", "NULL", "NULL", "NULL", "1", "20", "09:02:05", "09:02:05", "DONE");
    line(1, 11, 1, 1, "PX COORDINATOR", "NULL", "NULL", "NULL", "NULL", "1", "20", "09:00:01", "09:02:05", "DONE");
    line(2, 21, 2, 2, "PX SEND", "'QC (RANDOM)'", "':TQ10000'", "12100000", "21200", "1", "10", "09:00:01",
         "09:02:04", "DONE");
    line(2, 21, 3, 3, "TABLE ACCESS", "'FULL'", "'ORDERS'", "12100000", "21200", "1", "6050000", "09:00:01",
         "09:02:04", "DONE");
    line(3, 31, 2, 2, "PX SEND", "'QC (RANDOM)'", "':TQ10000'", "12100000", "21200", "1", "10", "09:00:02",
         "09:02:03", "DONE");
    line(3, 31, 3, 3, "TABLE ACCESS", "'FULL'", "'ORDERS'", "12100000", "21200", "1", "6049000", "09:00:02",
         "09:02:03", "DONE");
    // The same statement ran serially before, and failed.
    entry(1, 12, "DONE (ERROR)", 120, 501, "ora", "2026-03-15 08:00:00", "2026-03-15 08:00:41",
          "NULL, NULL, NULL, NULL", "41000000, 20000000, 18000000, 0, 150000",
          "'1013', 'ORA-01013: user requested cancel of current operation'");
    line(1, 12, 0, 0, "SELECT STATEMENT", "NULL", "NULL", "NULL", "NULL", "1", "NULL", "08:00:01", "08:00:41",
         "DONE (ERROR)");
    line(1, 12, 1, 1, "TABLE ACCESS", "'FULL'", "'ORDERS'", "12100000", "42400", "1", "4100000", "08:00:01",
         "08:00:41", "DONE (ERROR)");
  }

  // One monitoring entry of the statement 'g4pkjx1v7z2wq' (times in
  // microseconds; `px` is PX_SERVER#, PX_SERVER_SET, PX_MAXDOP,
  // PX_SERVERS_ALLOCATED; `figures` ELAPSED, CPU, USER_IO_WAIT, FETCHES,
  // BUFFER_GETS; `error` ERROR_NUMBER, ERROR_MESSAGE).
  void entry(int inst, int key, const std::string& status, int sid, int serial, const std::string& process,
             const std::string& start, const std::string& last, const std::string& px, const std::string& figures,
             const std::string& error) {
    const std::string exec_id = key == 12 ? "16777300" : "16777301";
    db_->execute(
        "INSERT INTO GV$SQL_MONITOR (INST_ID, KEY, STATUS, USERNAME, MODULE, ACTION, SERVICE_NAME, PROGRAM, SID, "
        "SESSION_SERIAL#, PROCESS_NAME, SQL_ID, SQL_TEXT, SQL_EXEC_START, SQL_EXEC_ID, SQL_PLAN_HASH_VALUE, "
        "FIRST_REFRESH_TIME, LAST_REFRESH_TIME, PX_SERVER#, PX_SERVER_SET, PX_MAXDOP, PX_SERVERS_ALLOCATED, "
        "ELAPSED_TIME, CPU_TIME, USER_IO_WAIT_TIME, FETCHES, BUFFER_GETS, PHYSICAL_READ_REQUESTS, "
        "PHYSICAL_READ_BYTES" +
        std::string(error.empty() ? "" : ", ERROR_NUMBER, ERROR_MESSAGE") + ") VALUES (" + std::to_string(inst) +
        ", " + std::to_string(key) + ", '" + status + "', 'RPT_USER', 'SQL*Plus', NULL, 'PRODDB_RPT', " +
        "'sqlplus@apphost2 (TNS V1-V3)', " + std::to_string(sid) + ", " + std::to_string(serial) + ", '" + process +
        "', 'g4pkjx1v7z2wq', 'SELECT /*+ PARALLEL(2) */ COUNT(*) FROM ORDERS WHERE NOTE <> ''a&b<c>''', " +
        "TO_DATE('" + start + "', 'YYYY-MM-DD HH24:MI:SS'), " + exec_id + ", 3462121795, TO_DATE('" + start +
        "', 'YYYY-MM-DD HH24:MI:SS'), TO_DATE('" + last + "', 'YYYY-MM-DD HH24:MI:SS'), " + px + ", " + figures +
        ", 0, 0" + (error.empty() ? "" : ", " + error) + ")");
  }

  // A plan line of an entry of the parallel execution (key 12: the failed one).
  void line(int inst, int key, int id, int depth, const std::string& operation, const std::string& options,
            const std::string& name, const std::string& card, const std::string& cost, const std::string& starts,
            const std::string& rows, const std::string& first, const std::string& last, const std::string& status) {
    db_->execute(
        "INSERT INTO GV$SQL_PLAN_MONITOR (INST_ID, KEY, STATUS, SQL_ID, SQL_EXEC_START, SQL_EXEC_ID, PLAN_LINE_ID, "
        "PLAN_DEPTH, PLAN_OPERATION, PLAN_OPTIONS, PLAN_OBJECT_NAME, PLAN_CARDINALITY, PLAN_COST, STARTS, "
        "OUTPUT_ROWS, FIRST_CHANGE_TIME, LAST_CHANGE_TIME) VALUES (" +
        std::to_string(inst) + ", " + std::to_string(key) + ", '" + status +
        "', 'g4pkjx1v7z2wq', TO_DATE('2026-03-15 " + std::string(key == 12 ? "08" : "09") +
        ":00:00', 'YYYY-MM-DD HH24:MI:SS'), " + std::string(key == 12 ? "16777300" : "16777301") + ", " +
        std::to_string(id) + ", " + std::to_string(depth) + ", '" + operation + "', " + options + ", " + name +
        ", " + card + ", " + cost + ", " + starts + ", " + rows + ", TO_DATE('2026-03-15 " + first +
        "', 'YYYY-MM-DD HH24:MI:SS'), TO_DATE('2026-03-15 " + last + "', 'YYYY-MM-DD HH24:MI:SS'))");
  }

  Value report(const std::string& arguments) {
    const Result r = db_->query("SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(" + arguments + ") FROM DUAL");
    return r.rows.at(0).at(0);
  }

  std::unique_ptr<Database> db_;
};

TEST_F(ReportSqlMonitor, TextOfAParallelExecutionInOraclesLayout) {
  const Value text = report("SQL_ID => 'g4pkjx1v7z2wq', SESSION_ID => 120, SESSION_SERIAL => 501, "
                            "SQL_EXEC_ID => 16777301, INST_ID => 1, REPORT_LEVEL => 'ALL', TYPE => 'TEXT'");
  EXPECT_EQ(text.to_string(), R"(SQL Monitoring Report

SQL Text
------------------------------
SELECT /*+ PARALLEL(2) */ COUNT(*) FROM ORDERS WHERE NOTE <> 'a&b<c>'
------------------------------

Global Information
------------------------------
 Status              :  DONE (ALL ROWS)
 Instance ID         :  1
 Session             :  RPT_USER (120:501)
 SQL ID              :  g4pkjx1v7z2wq
 SQL Execution ID    :  16777301
 Execution Started   :  03/15/2026 09:00:00
 First Refresh Time  :  03/15/2026 09:00:00
 Last Refresh Time   :  03/15/2026 09:02:05
 Duration            :  125s
 Module/Action       :  SQL*Plus/-
 Service             :  PRODDB_RPT
 Program             :  sqlplus@apphost2 (TNS V1-V3)
 Fetch Calls         :  2

Global Stats
============================================================
| Elapsed |   Cpu   |    IO    |  Other   | Fetch | Buffer |
| Time(s) | Time(s) | Waits(s) | Waits(s) | Calls |  Gets  |
============================================================
|     204 |     127 |       34 |       43 |     2 |   811K |
============================================================

SQL Plan Monitoring Details (Plan Hash Value=3462121795)
==================================================================================================
| Id |       Operation       |   Name   |  Rows   | Cost |   Time    | Start  | Execs |   Rows   |
|    |                       |          | (Estim) |      | Active(s) | Active |       | (Actual) |
==================================================================================================
|  0 | SELECT STATEMENT      |          |         |      |         1 |   +125 |     1 |       20 |
|  1 |  PX COORDINATOR       |          |         |      |       124 |     +1 |     1 |       20 |
|  2 |   PX SEND QC (RANDOM) | :TQ10000 |     12M |  21K |       123 |     +1 |     2 |       20 |
|  3 |    TABLE ACCESS FULL  | ORDERS   |     12M |  21K |       123 |     +1 |     2 |      12M |
==================================================================================================

Parallel Execution Details (DOP=2 , Servers Allocated=2)
===================================================================================
|      Name      | Type  | Inst | Server# | Elapsed |   Cpu   |    IO    | Buffer |
|                |       |      |         | Time(s) | Time(s) | Waits(s) |  Gets  |
===================================================================================
| PX Coordinator | QC    |    1 |         |      45 |    9.00 |     3.00 |   1200 |
| p000           | Set 1 |    2 |       1 |      80 |      60 |       15 |   410K |
| p001           | Set 1 |    3 |       2 |      79 |      58 |       16 |   400K |
===================================================================================
)");
}

TEST_F(ReportSqlMonitor, HtmlOfAFailedExecutionEscapesItsTexts) {
  const Value html = report("SQL_ID => 'g4pkjx1v7z2wq', SQL_EXEC_ID => 16777300, TYPE => 'HTML'");
  EXPECT_EQ(html.to_string(), R"(<!DOCTYPE html>
<html>
<head>
<title>SQL Monitoring Report</title>
<style type="text/css">
body {font: 10pt Arial, Helvetica, sans-serif; color: black; background: white;}
table {border-collapse: collapse; margin-bottom: 12px;}
th, td {border: 1px solid #999999; padding: 2px 6px;}
th {background: #0066cc; color: white; text-align: left;}
td.n {text-align: right;}
tr.active td {background: #ffff99;}
pre {font-family: Courier New, Courier, monospace;}
</style>
</head>
<body>
<h1>SQL Monitoring Report</h1>
<h2>SQL Text</h2>
<pre>SELECT /*+ PARALLEL(2) */ COUNT(*) FROM ORDERS WHERE NOTE &lt;&gt; &#39;a&amp;b&lt;c&gt;&#39;</pre>
<h2>Global Information</h2>
<table>
<tr><th>Status</th><td>DONE (ERROR)</td></tr>
<tr><th>Instance ID</th><td>1</td></tr>
<tr><th>Session</th><td>RPT_USER (120:501)</td></tr>
<tr><th>SQL ID</th><td>g4pkjx1v7z2wq</td></tr>
<tr><th>SQL Execution ID</th><td>16777300</td></tr>
<tr><th>Execution Started</th><td>03/15/2026 08:00:00</td></tr>
<tr><th>First Refresh Time</th><td>03/15/2026 08:00:00</td></tr>
<tr><th>Last Refresh Time</th><td>03/15/2026 08:00:41</td></tr>
<tr><th>Duration</th><td>41s</td></tr>
<tr><th>Module/Action</th><td>SQL*Plus/-</td></tr>
<tr><th>Service</th><td>PRODDB_RPT</td></tr>
<tr><th>Program</th><td>sqlplus@apphost2 (TNS V1-V3)</td></tr>
</table>
<h2>Error: ORA-1013</h2>
<pre>ORA-01013: user requested cancel of current operation</pre>
<h2>Global Stats</h2>
<table>
<tr><th>Elapsed Time(s)</th><th>Cpu Time(s)</th><th>IO Waits(s)</th><th>Other Waits(s)</th><th>Buffer Gets</th></tr>
<tr><td class="n">41</td><td class="n">20</td><td class="n">18</td><td class="n">3.00</td><td class="n">150K</td></tr>
</table>
<h2>SQL Plan Monitoring Details (Plan Hash Value=3462121795)</h2>
<table>
<tr><th>Id</th><th>Operation</th><th>Name</th><th>Rows (Estim)</th><th>Cost</th><th>Time Active(s)</th><th>Start Active</th><th>Execs</th><th>Rows (Actual)</th></tr>
<tr><td class="n">0</td><td>SELECT STATEMENT</td><td></td><td class="n"></td><td class="n"></td><td class="n">40</td><td class="n">+1</td><td class="n">1</td><td class="n">0</td></tr>
<tr><td class="n">1</td><td>&nbsp;TABLE ACCESS FULL</td><td>ORDERS</td><td class="n">12M</td><td class="n">42K</td><td class="n">40</td><td class="n">+1</td><td class="n">1</td><td class="n">4100K</td></tr>
</table>
</body>
</html>
)");
}

// Which execution the arguments name: the latest start among the entries
// matching every argument given; none, and the report is null.
TEST_F(ReportSqlMonitor, TheArgumentsNameOneExecution) {
  struct Case {
    std::string arguments;
    std::string status;  // "" for a null report
  };
  const Case cases[] = {
      {"SQL_ID => 'g4pkjx1v7z2wq'", "DONE (ALL ROWS)"},
      {"SQL_ID => 'g4pkjx1v7z2wq', SQL_EXEC_ID => 16777300", "DONE (ERROR)"},
      {"SQL_EXEC_START => TO_DATE('2026-03-15 08:00:00', 'YYYY-MM-DD HH24:MI:SS')", "DONE (ERROR)"},
      // A server's session finds its execution, reported from its coordinator.
      {"SESSION_ID => 630, SESSION_SERIAL => 777, INST_ID => 2", "DONE (ALL ROWS)"},
      {"SESSION_ID => 120, SESSION_SERIAL => 999", ""},
      {"SQL_ID => 'g4pkjx1v7z2wq', INST_ID => 3, SQL_EXEC_ID => 16777300", ""},
      {"SQL_ID => 'nosuchsqlid00'", ""},
  };
  for (const Case& c : cases) {
    const Value r = report(c.arguments);
    if (c.status.empty()) {
      EXPECT_TRUE(r.is_null()) << c.arguments;
    } else {
      ASSERT_FALSE(r.is_null()) << c.arguments;
      EXPECT_THAT(r.to_string(), HasSubstr(" Status              :  " + c.status + "\n")) << c.arguments;
      EXPECT_THAT(r.to_string(), HasSubstr(" Instance ID         :  1\n")) << c.arguments;
    }
  }
}

TEST_F(ReportSqlMonitor, BasicLeavesThePlanAndTheProcessesOut) {
  const std::string text = report("SQL_ID => 'g4pkjx1v7z2wq', REPORT_LEVEL => 'BASIC'").to_string();
  EXPECT_THAT(text, HasSubstr("Global Stats\n"));
  EXPECT_THAT(text, Not(HasSubstr("SQL Plan Monitoring Details")));
  EXPECT_THAT(text, Not(HasSubstr("Parallel Execution Details")));
}

TEST_F(ReportSqlMonitor, RefusesTypesAndFiltersItDoesNotModel) {
  std::string why;
  EXPECT_EQ(error_of(*db_, "SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(SQL_ID => 'x', TYPE => 'XML') FROM DUAL", &why),
            3001);
  EXPECT_THAT(why, HasSubstr("TYPE 'XML'"));
  EXPECT_EQ(error_of(*db_, "SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(SQL_ID => 'x', TYPE => 'PDF') FROM DUAL", &why),
            20000);
  EXPECT_EQ(why, "ORA-20000: invalid report type: 'PDF'");
  EXPECT_EQ(error_of(*db_,
                     "SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(SQL_ID => 'x', PLAN_LINE_FILTER => 3) FROM DUAL", &why),
            3001);
  EXPECT_THAT(why, HasSubstr("PLAN_LINE_FILTER"));
  // The type is read without regard to case.
  EXPECT_THAT(report("SQL_ID => 'g4pkjx1v7z2wq', TYPE => 'text'").to_string(), HasSubstr("SQL Monitoring Report\n"));
}

TEST_F(ReportSqlMonitor, VViewsShowTheCurrentInstance) {
  EXPECT_THAT(rows_of(*db_, "SELECT KEY FROM V$SQL_MONITOR ORDER BY KEY"), ::testing::ElementsAre("11", "12"));
  EXPECT_THAT(rows_of(*db_, "SELECT COUNT(*) FROM V$SQL_PLAN_MONITOR"), ::testing::ElementsAre("4"));
}

}  // namespace
}  // namespace orvex::simdb
