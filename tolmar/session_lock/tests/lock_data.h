#pragma once
// The lock and transaction sheets' test data: locks, locked objects and
// transactions of a few sessions in the test base's empty database, as
// "instance:SID":
//   1:20  SCOTT, holds a TX (Exclusive, blocking) and a TM on SCOTT.EMP,
//         transaction 7.33.1234 with its enqueue; SQL upd0sql000020
//   1:21  SCOTT, requests 1:20's TX, holds a TM on SCOTT.EMP; waits on a row
//         of SCOTT.EMP; no transaction of its own
//   2:30  HR, holds two partitions of HR.SALES in Row-X (SX) and a TM on the
//         table; its transaction has no enqueue row; waits on a row of a
//         partition of HR.SALES; no SQL ID
//   2:31  APP, TM locks on the index APP.ORD_IX, on APP.GONE_IX (which
//         DBA_INDEXES no longer holds) and on the cluster APP.ORD_CLU;
//         waits on a row of a partition of APP.ORD_IX; its transaction
//   1:40  the querying session's six values, another SID: a TX and a
//         transaction
//   1:41  the same six values but the module: a TX and a transaction
//   1:42  the same values, no terminal: a TX and a transaction
//   1:2   a background session: a TM, a locked object and a transaction
// and the querying session 1:1187 itself holds a TX; 1:20 also holds an
// "AE" lock, which is no TX or TM.
//
// A TX lock's ID1 is the undo segment number times 65536 plus the slot; the
// object with that number as its id (458785) must not show on the TX row.

#include "host/app/tests/sheet_test.h"

namespace orvex::tolmar::testing {

using app::testing::Fields;
using app::testing::kClock;

// The querying session's six values (the simulator's settings: SYSTEM /
// SYSTEM on terminal DBA-PC01, machine CORP\DBA-PC01, module
// "Orvex - Tarsel", OS user dba), as a session row that the lock and
// transaction lists leave out.
inline Fields own_session_values() {
  return {{"USERNAME", "SYSTEM"},         {"SCHEMANAME", "SYSTEM"},      {"TERMINAL", "DBA-PC01"},
          {"MACHINE", "CORP\\DBA-PC01"}, {"MODULE", "Orvex - Tarsel"}, {"OSUSER", "dba"}};
}

class LockData : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    SheetTest::SetUp();
    seed_locks();
  }

  static void lock(int inst, int sid, const char* type, double id1, double id2, int lmode, int request, int block,
                   int ctime = 60) {
    insert("GV$LOCK", {{"INST_ID", inst},
                       {"SID", sid},
                       {"TYPE", type},
                       {"ID1", id1},
                       {"ID2", id2},
                       {"LMODE", lmode},
                       {"REQUEST", request},
                       {"BLOCK", block},
                       {"CTIME", ctime}});
  }

  static void locked_object(int inst, int sid, int object_id, int mode, const char* process = "4242") {
    insert("GV$LOCKED_OBJECT", {{"INST_ID", inst},
                                {"SESSION_ID", sid},
                                {"OBJECT_ID", object_id},
                                {"PROCESS", process},
                                {"XIDUSN", 9},
                                {"XIDSLOT", 2},
                                {"XIDSQN", 77},
                                {"LOCKED_MODE", mode}});
  }

  // A transaction of the session with SADDR `saddr`, started `age` seconds
  // before the clock.
  static void transaction(int inst, const char* addr, const char* saddr, double age, Fields f = {}) {
    f.emplace("INST_ID", inst);
    f.emplace("ADDR", addr);
    f.emplace("SES_ADDR", saddr);
    f.emplace("START_DATE", Value(kClock.add_seconds(-age)));
    f.try_emplace("STATUS", "ACTIVE");
    insert("GV$TRANSACTION", f);
  }

  static void seed_locks() {
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (6, 'UPDATE')");
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES "
         "('SCOTT', 'EMP', NULL, 5001, 'TABLE'), "
         "('HR', 'SALES', NULL, 6100, 'TABLE'), "
         "('HR', 'SALES', 'P2025', 6101, 'TABLE PARTITION'), "
         "('HR', 'SALES', 'P2026', 6102, 'TABLE PARTITION'), "
         "('APP', 'ORD_IX', NULL, 7001, 'INDEX'), "
         "('APP', 'ORD_IX', 'P1', 7002, 'INDEX PARTITION'), "
         "('APP', 'GONE_IX', NULL, 7003, 'INDEX'), "
         "('APP', 'ORD_CLU', NULL, 7004, 'CLUSTER'), "
         "('SYS', 'OBJ$', NULL, 458785, 'TABLE')");
    exec("INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME) VALUES "
         "('APP', 'ORD_IX', 'APP', 'ORDERS')");
    exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT) VALUES "
         "(1, 'upd0sql000020', 0, 'UPDATE EMP SET SAL = SAL + 1', 'UPDATE EMP SET SAL = SAL + 1')");

    const Fields scott = {{"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"}, {"OSUSER", "scott"},
                          {"MACHINE", "APPSRV01"}, {"TERMINAL", "pts/1"}, {"PROGRAM", "java@APPSRV01"},
                          {"MODULE", "APP_MAIN"}};
    const auto with = [](Fields base, const Fields& more) {
      for (const auto& [k, v] : more) base[k] = v;
      return base;
    };
    session(with(scott, {{"INST_ID", 1}, {"SID", 20}, {"SERIAL#", 120}, {"SADDR", "S20"}, {"COMMAND", 6},
                         {"SQL_ID", "upd0sql000020"}, {"SQL_CHILD_NUMBER", 0}, {"STATE", "WAITED SHORT TIME"},
                         {"EVENT", "SQL*Net message from client"}, {"ROW_WAIT_OBJ#", -1}, {"ACTION", "PAYROLL"}}));
    session(with(scott, {{"INST_ID", 1}, {"SID", 21}, {"SERIAL#", 121}, {"SADDR", "S21"}, {"COMMAND", 6},
                         {"SQL_ID", "upd0sql000021"}, {"SQL_CHILD_NUMBER", 1}, {"STATE", "WAITING"},
                         {"EVENT", "enq: TX - row lock contention"}, {"ROW_WAIT_OBJ#", 5001},
                         {"BLOCKING_INSTANCE", 1}, {"BLOCKING_SESSION", 20},
                         {"BLOCKING_SESSION_STATUS", "VALID"}}));
    session({{"INST_ID", 2}, {"SID", 30}, {"SERIAL#", 130}, {"SADDR", "S30"}, {"USERNAME", "HR"},
             {"SCHEMANAME", "HR"}, {"MACHINE", "hrsrv"}, {"STATE", "WAITING"}, {"EVENT", "db file sequential read"},
             {"ROW_WAIT_OBJ#", 6101}});
    session({{"INST_ID", 2}, {"SID", 31}, {"SERIAL#", 131}, {"SADDR", "S31"}, {"USERNAME", "APP"},
             {"SCHEMANAME", "APP"}, {"MACHINE", "appsrv"}, {"SQL_ID", "app0sql000031"}, {"ROW_WAIT_OBJ#", 7002}});
    session(with(own_session_values(), {{"INST_ID", 1}, {"SID", 40}, {"SADDR", "S40"}}));
    session(with(own_session_values(), {{"INST_ID", 1}, {"SID", 41}, {"SADDR", "S41"}, {"MODULE", "SQL Developer"}}));
    session(with(own_session_values(), {{"INST_ID", 1}, {"SID", 42}, {"SADDR", "S42"}, {"TERMINAL", Value()}}));
    session({{"INST_ID", 1}, {"SID", 2}, {"SADDR", "S2"}, {"TYPE", "BACKGROUND"}, {"PROGRAM", "oracle@db01 (SMON)"}});

    // 7 * 65536 + 33: undo segment 7, slot 33.
    lock(1, 20, "TX", 458785, 1234, 6, 0, 1, 300);
    lock(1, 20, "TM", 5001, 0, 3, 0, 0, 300);
    lock(1, 20, "AE", 100, 0, 4, 0, 0);
    lock(1, 21, "TX", 458785, 1234, 0, 6, 0, 45);
    lock(1, 21, "TM", 5001, 0, 3, 0, 0, 45);
    lock(2, 30, "TM", 6100, 0, 3, 0, 2);
    lock(2, 31, "TM", 7001, 0, 4, 0, 0);
    lock(2, 31, "TM", 7003, 0, 2, 0, 0);
    lock(2, 31, "TM", 7004, 0, 5, 0, 0);
    lock(1, 40, "TX", 65537, 10, 6, 0, 0);
    lock(1, 41, "TX", 65538, 11, 6, 0, 0);
    lock(1, 42, "TX", 65539, 12, 6, 0, 0);
    lock(1, 1187, "TX", 65540, 13, 6, 0, 0);
    lock(1, 2, "TM", 5001, 0, 3, 0, 0);

    locked_object(1, 20, 5001, 3, "9001");
    locked_object(1, 21, 5001, 3, "9002");
    locked_object(2, 30, 6101, 3);
    locked_object(2, 30, 6102, 3);
    locked_object(2, 31, 7004, 5);
    locked_object(1, 41, 5001, 3);
    locked_object(1, 40, 5001, 3);
    locked_object(1, 2, 5001, 3);

    transaction(1, "T20", "S20", 120,
                {{"XIDUSN", 7}, {"XIDSLOT", 33}, {"XIDSQN", 1234}, {"UBAFIL", 3}, {"UBABLK", 1780}, {"UBASQN", 410},
                 {"UBAREC", 12}, {"USED_UBLK", 1200}, {"USED_UREC", 35000}, {"LOG_IO", 1234567}, {"PHY_IO", 89},
                 {"CR_GET", 4321}, {"CR_CHANGE", 5}});
    insert("GV$TRANSACTION_ENQUEUE", {{"INST_ID", 1}, {"ADDR", "T20"}, {"SID", 20}, {"TYPE", "TX"}, {"ID1", 458785},
                                      {"ID2", 1234}, {"LMODE", 6}, {"REQUEST", 0}});
    transaction(2, "T30", "S30", 5, {{"XIDUSN", 4}, {"XIDSLOT", 1}, {"XIDSQN", 99}, {"USED_UBLK", 1}});
    transaction(2, "T31", "S31", 0.4, {{"XIDUSN", 5}, {"XIDSLOT", 2}, {"XIDSQN", 100}});
    transaction(1, "T40", "S40", 10);
    transaction(1, "T41", "S41", 10);
    transaction(1, "T42", "S42", 10);
    transaction(1, "T2", "S2", 10);
  }
};

}  // namespace orvex::tolmar::testing
