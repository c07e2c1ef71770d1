#pragma once
// The blocking-chain sheet's test data: chains of two instances in the test
// base's empty database, as "instance:SID":
//   1:100  SCOTT, idle in its open transaction (no current SQL, a previous
//          one); the head of a chain: it blocks 1:200 and 2:50
//   1:200  waits on a row of SCOTT.EMP, blocked by 1:100; blocks 1:300
//   2:50   waits on 1:100 from instance 2; no SQL ID at all; its process
//          address is also that of a process of instance 1
//   1:300  blocked by 1:200: path 100->200->300
//   2:10   the head of a second chain; blocks 1:600
//   1:600  blocked by 2:10
// and, never in the tree:
//   2:70, 2:71  block each other (a loop with no head)
//   1:80        blocked by 2:70, below the loop
//   1:400       blocked by 3:999, which has no session row
//   1:500       neither blocked nor blocking
// and the querying session 1:1187 of the empty database.

#include "host/app/tests/sheet_test.h"

namespace orvex::tolmar::testing {

using app::testing::Fields;
using app::testing::kClock;

class BlockChains : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    SheetTest::SetUp();
    seed_chains();
  }

  static void blocked(int inst, int sid, int by_inst, int by_sid, Fields f = {}) {
    f.emplace("INST_ID", inst);
    f.emplace("SID", sid);
    f.try_emplace("SERIAL#", sid + 1000);
    f.try_emplace("USERNAME", "SCOTT");
    f.try_emplace("SCHEMANAME", "SCOTT");
    f.try_emplace("EVENT", "enq: TX - row lock contention");
    f.try_emplace("WAIT_CLASS", "Application");
    f.try_emplace("STATE", "WAITING");
    f.emplace("BLOCKING_INSTANCE", by_inst);
    f.emplace("BLOCKING_SESSION", by_sid);
    f.try_emplace("BLOCKING_SESSION_STATUS", "VALID");
    session(f);
  }

  static void seed_chains() {
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES ('SCOTT', 'EMP', 5001, 'TABLE')");
    exec("INSERT INTO GV$PROCESS (INST_ID, ADDR, PID, SPID) VALUES (1, 'P100', 21, '7100'), (1, 'P200', 22, '7200'), "
         "(2, 'P50', 31, '8050'), (1, 'P50', 99, '9999')");

    session({{"INST_ID", 1}, {"SID", 100}, {"SERIAL#", 1100}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"STATUS", "INACTIVE"}, {"COMMAND", 0}, {"OSUSER", "scott"}, {"MACHINE", "APPSRV01"},
             {"TERMINAL", "pts/1"}, {"PROGRAM", "sqlplus@APPSRV01"}, {"MODULE", "SQL*Plus"},
             {"PREV_SQL_ID", "upd0sql000001"}, {"PREV_CHILD_NUMBER", 2}, {"EVENT", "SQL*Net message from client"},
             {"WAIT_CLASS", "Idle"}, {"STATE", "WAITING"}, {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 1500},
             {"ROW_WAIT_OBJ#", -1}, {"PADDR", "P100"}, {"LOGON_TIME", Value(DateTime::from_civil(2026, 3, 15, 9))}});
    blocked(1, 200, 1, 100,
            {{"COMMAND", 6}, {"SQL_ID", "upd0sql000002"}, {"SQL_CHILD_NUMBER", 0}, {"ROW_WAIT_OBJ#", 5001},
             {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 95}, {"PADDR", "P200"}, {"MODULE", "APP_MAIN"},
             {"ACTION", "PAYROLL"}});
    blocked(2, 50, 1, 100, {{"PADDR", "P50"}, {"WAIT_TIME", 1250}, {"SECONDS_IN_WAIT", 3}});
    blocked(1, 300, 1, 200, {{"SQL_ID", "upd0sql000003"}});
    session({{"INST_ID", 2}, {"SID", 10}, {"SERIAL#", 1010}, {"USERNAME", "BATCH"}, {"SCHEMANAME", "BATCH"},
             {"SQL_ID", "bat0sql000001"}, {"EVENT", "db file sequential read"}, {"WAIT_CLASS", "User I/O"},
             {"STATE", "WAITING"}});
    blocked(1, 600, 2, 10, {{"SQL_ID", "upd0sql000006"}});

    blocked(2, 70, 2, 71);
    blocked(2, 71, 2, 70);
    blocked(1, 80, 2, 70);
    blocked(1, 400, 3, 999);
    session({{"INST_ID", 1}, {"SID", 500}, {"USERNAME", "HR"}, {"SCHEMANAME", "HR"}});
  }
};

}  // namespace orvex::tolmar::testing
