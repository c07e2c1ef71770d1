#pragma once
// The session monitor's test data: a small picture of two instances in the
// test base's empty database, and the sheet opened on it as a user opens it.
//
// The sessions, as "instance:SID" (all of the default period, 2026-03-08
// 00:00:00 to 2026-03-15 23:59:59, unless said):
//   1:12    SCOTT, active, row lock on SCOTT.EMP (a table partition),
//           blocked by 2:33000; its previous SQL ID is another
//   1:13    SCOTT, the same wait, blocked by 1:12
//   1:33000 HR, active, no waited-on object; the same SID as the blocker
//   2:33000 BATCH, active, waiting on APP.EMP_HIST_IX (an index subpartition)
//   1:55    SCOTT, inactive, no SQL ID but a previous one
//   2:77    SCOTT, active, waiting on a LOB of MDSYS, blocked by 1:55
//   1:60    O'BRIEN's session on O'BRIEN.T1, without any SQL ID
//   1:95    WEBUSER in schema SCOTT, logged on at the period's first second,
//           waiting on an object id that DBA_OBJECTS does not hold
// and, never listed by default: 1:94 (logged on a second before the
// period), 1:90 (GoldenGate), 1:91 (background), 1:92 (idle job-queue
// slave), 1:93 (the system's own module), 3:5 (instance 3, which does not
// exist here) and the querying session itself (1:1187).

#include <algorithm>
#include <string>
#include <vector>

#include "host/app/tests/sheet_test.h"
#include "tolmar/session_lock/w_mon_session.h"

namespace orvex::tolmar::testing {

using app::testing::Fields;
using app::testing::kClock;

class SessionMonitor : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    SheetTest::SetUp();
    // The querying session runs another tool here, so that only its own
    // instance and SID leave it out.
    exec("UPDATE SIM$SETTING SET VALUE = 'SQL*Plus' WHERE NAME = 'module'");
    seed();
  }

  static void seed() {
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES "
         "('SCOTT', 'EMP', 'P2026', 5001, 'TABLE PARTITION'), "
         "('O''BRIEN', 'T1', NULL, 5101, 'TABLE'), "
         "('APP', 'EMP_HIST_IX', 'P1_S1', 6001, 'INDEX SUBPARTITION'), "
         "('MDSYS', 'SYS_LOB0000007001C00002$$', NULL, 7001, 'LOB')");
    exec("INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME) VALUES "
         "('APP', 'EMP_HIST_IX', 'APP', 'EMP_HIST')");
    exec("INSERT INTO DBA_PROCEDURES (OWNER, OBJECT_NAME, PROCEDURE_NAME, OBJECT_ID, SUBPROGRAM_ID, OBJECT_TYPE) "
         "VALUES ('SCOTT', 'PKG_EMP', 'RAISE_SAL', 8001, 1, 'PACKAGE'), ('SYS', 'DBMS_LOCK', 'SLEEP', 8002, 1, "
         "'PACKAGE')");
    exec("INSERT INTO GV$PROCESS (INST_ID, ADDR, PID, SPID, PGA_USED_MEM, PGA_ALLOC_MEM, PGA_FREEABLE_MEM, "
         "PGA_MAX_MEM) VALUES (1, 'P12', 31, '4101', 1048576, 3145728, 0, 5242880), "
         "(1, 'P13', 32, '4102', 1048576, 2097152, 0, 2097152), "
         "(2, 'P33000', 41, '5101', 5242880, 10485760, 1048576, 12582912)");
    exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT, EXECUTIONS, "
         "FIRST_LOAD_TIME, LAST_ACTIVE_TIME, PARSING_SCHEMA_NAME) VALUES (1, 'a1b2c3d4e5f6g', 0, "
         "'UPDATE EMP SET SAL = SAL * 1.1', 'UPDATE EMP SET SAL = SAL * 1.1', 4, '2026-03-14/08:00:00', "
         "TO_DATE('2026-03-15 10:29:00', 'YYYY-MM-DD HH24:MI:SS'), 'SCOTT')");

    const Value day1(kClock.add_days(-1)), day2(kClock.add_days(-2)), day3(kClock.add_days(-3)), day4(kClock.add_days(-4));
    const char* row_lock = "enq: TX - row lock contention";
    session({{"INST_ID", 1}, {"SID", 12}, {"SERIAL#", 345}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"COMMAND", 6}, {"OSUSER", "scott"}, {"MACHINE", "APPSRV01"}, {"TERMINAL", "pts/1"},
             {"PROGRAM", "java@APPSRV01"}, {"MODULE", "APP_MAIN"}, {"SQL_ID", "a1b2c3d4e5f6g"},
             {"SQL_CHILD_NUMBER", 0}, {"PREV_SQL_ID", "oldsql0000001"}, {"EVENT", row_lock},
             {"WAIT_CLASS", "Application"}, {"STATE", "WAITING"}, {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 42},
             {"ROW_WAIT_OBJ#", 5001}, {"BLOCKING_INSTANCE", 2}, {"BLOCKING_SESSION", 33000},
             {"BLOCKING_SESSION_STATUS", "VALID"}, {"PADDR", "P12"}, {"PLSQL_ENTRY_OBJECT_ID", 8001},
             {"PLSQL_ENTRY_SUBPROGRAM_ID", 1}, {"PLSQL_OBJECT_ID", 8002}, {"PLSQL_SUBPROGRAM_ID", 1},
             {"LOGON_TIME", day1}});
    session({{"INST_ID", 1}, {"SID", 13}, {"SERIAL#", 346}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"COMMAND", 6}, {"MACHINE", "APPSRV01"}, {"TERMINAL", "pts/2"}, {"PROGRAM", "java@APPSRV01"},
             {"MODULE", "APP_MAIN"}, {"SQL_ID", "a1b2c3d4e5f6g"}, {"SQL_CHILD_NUMBER", 0}, {"EVENT", row_lock},
             {"WAIT_CLASS", "Application"}, {"STATE", "WAITING"}, {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 12},
             {"ROW_WAIT_OBJ#", 5001}, {"BLOCKING_INSTANCE", 1}, {"BLOCKING_SESSION", 12},
             {"BLOCKING_SESSION_STATUS", "VALID"}, {"PADDR", "P13"}, {"LOGON_TIME", day1}});
    session({{"INST_ID", 1}, {"SID", 33000}, {"SERIAL#", 7}, {"USERNAME", "HR"}, {"SCHEMANAME", "HR"},
             {"COMMAND", 3}, {"MACHINE", "appsrv02"}, {"TERMINAL", "APPTERM"}, {"PROGRAM", "sqlplus@appsrv02"},
             {"MODULE", "SQL*Plus"}, {"SQL_ID", "hr0sql0000001"}, {"EVENT", "db file sequential read"},
             {"WAIT_CLASS", "User I/O"}, {"STATE", "WAITING"}, {"ROW_WAIT_OBJ#", -1}, {"LOGON_TIME", day2}});
    session({{"INST_ID", 2}, {"SID", 33000}, {"SERIAL#", 9}, {"USERNAME", "BATCH"}, {"SCHEMANAME", "BATCH"},
             {"COMMAND", 6}, {"MACHINE", "batch01"}, {"TERMINAL", "unknown"}, {"PROGRAM", "JDBC Thin Client"},
             {"MODULE", "BATCH_JOB"}, {"SQL_ID", "bt0sql0000001"}, {"EVENT", "gc buffer busy acquire"},
             {"WAIT_CLASS", "Cluster"}, {"STATE", "WAITING"}, {"WAIT_TIME", 250}, {"SECONDS_IN_WAIT", 1},
             {"ROW_WAIT_OBJ#", 6001}, {"PADDR", "P33000"}, {"LOGON_TIME", day3}});
    session({{"INST_ID", 1}, {"SID", 55}, {"SERIAL#", 11}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"STATUS", "INACTIVE"}, {"PREV_SQL_ID", "prevsql000001"}, {"EVENT", "SQL*Net message from client"},
             {"WAIT_CLASS", "Idle"}, {"STATE", "WAITING"}, {"LOGON_TIME", day3}});
    session({{"INST_ID", 2}, {"SID", 77}, {"SERIAL#", 13}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"MODULE", "APP_MAIN"}, {"SQL_ID", "lt0sql0000001"}, {"EVENT", "latch: cache buffers chains"},
             {"WAIT_CLASS", "Concurrency"}, {"STATE", "WAITING"}, {"ROW_WAIT_OBJ#", 7001},
             {"BLOCKING_INSTANCE", 1}, {"BLOCKING_SESSION", 55}, {"LOGON_TIME", day4}});
    session({{"INST_ID", 1}, {"SID", 60}, {"SERIAL#", 5}, {"USERNAME", "O'BRIEN"}, {"SCHEMANAME", "O'BRIEN"},
             {"MACHINE", "obrien-pc"}, {"MODULE", "APP_MAIN"}, {"EVENT", "enq: TM - contention"},
             {"WAIT_CLASS", "Application"}, {"STATE", "WAITING"}, {"ROW_WAIT_OBJ#", 5101}, {"LOGON_TIME", day1}});
    session({{"INST_ID", 1}, {"SID", 95}, {"SERIAL#", 3}, {"USERNAME", "WEBUSER"}, {"SCHEMANAME", "SCOTT"},
             {"MACHINE", "web01"}, {"SQL_ID", "web0sql000001"}, {"EVENT", "SQL*Net message to client"},
             {"WAIT_CLASS", "Network"}, {"STATE", "WAITED SHORT TIME"}, {"ROW_WAIT_OBJ#", 9999},
             {"LOGON_TIME", Value(DateTime::from_civil(2026, 3, 8))}});

    session({{"INST_ID", 1}, {"SID", 94}, {"USERNAME", "OLD"}, {"SCHEMANAME", "OLD"},
             {"LOGON_TIME", Value(DateTime::from_civil(2026, 3, 7, 23, 59, 59))}});
    session({{"INST_ID", 1}, {"SID", 90}, {"USERNAME", "GGADMIN"}, {"SCHEMANAME", "GGADMIN"},
             {"PROGRAM", "extract@gg01"}, {"MODULE", "GoldenGate"}});
    session({{"INST_ID", 1}, {"SID", 91}, {"TYPE", "BACKGROUND"}, {"PROGRAM", "oracle@db01 (LGWR)"},
             {"EVENT", "rdbms ipc message"}});
    session({{"INST_ID", 1}, {"SID", 92}, {"SCHEMANAME", "SYS"}, {"PROGRAM", "oracle@db01 (J000)"},
             {"EVENT", "jobq slave wait"}});
    session({{"INST_ID", 1}, {"SID", 93}, {"USERNAME", "SYSTEM"}, {"SCHEMANAME", "SYSTEM"},
             {"MODULE", "Orvex - Tarsel"}});
    session({{"INST_ID", 3}, {"SID", 5}, {"USERNAME", "APP"}, {"SCHEMANAME", "APP"}});
  }

  w_mon_session& open() { return open_sheet<w_mon_session>("w_mon_session"); }

  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

}  // namespace orvex::tolmar::testing
