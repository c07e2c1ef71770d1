// The session list query of d_mon_session, run as its grid runs it: on a
// small fixture in the test base's empty database, and on the demo
// instance.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/query.h"
#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using app::testing::kClock;
using db::ArgType;

// The sheet's sixteen arguments, at the values that restrict nothing.
struct Filter {
  DateTime from = kClock.add_days(-7);
  DateTime to = kClock;
  double node1 = 1, node2 = 2, node3 = 3;
  std::string status = "%", username = "%", sql_id = "%", blocked = "%", waiting = "%", event = "%",
              machine = "%", program = "%", module = "%";
  Value session_id;
  double plsql = 0;

  std::vector<db::Arg> args() const {
    using app::bind_arg;
    return {bind_arg("adt_fr_tm", ArgType::DateTime, Value(from)),
            bind_arg("adt_to_tm", ArgType::DateTime, Value(to)),
            bind_arg("an_inst_id1", ArgType::Number, node1),
            bind_arg("an_inst_id2", ArgType::Number, node2),
            bind_arg("an_inst_id3", ArgType::Number, node3),
            bind_arg("as_status", ArgType::Text, status),
            bind_arg("as_username", ArgType::Text, username),
            bind_arg("an_session_id", ArgType::Number, session_id),
            bind_arg("as_sql_id", ArgType::Text, sql_id),
            bind_arg("as_blocked", ArgType::Text, blocked),
            bind_arg("as_waiting", ArgType::Text, waiting),
            bind_arg("as_event_name", ArgType::Text, event),
            bind_arg("as_machine", ArgType::Text, machine),
            bind_arg("as_program", ArgType::Text, program),
            bind_arg("as_module", ArgType::Text, module),
            bind_arg("an_plsql", ArgType::Number, plsql)};
  }
};

// The rows of the object's statement for the filter, on sqlnow.
app::QueryRows run(const Filter& f) {
  app::QueryRows rows;
  EXPECT_TRUE(app::query_rows(dw::find_object("d_mon_session").sql, f.args(), rows))
      << app::sqlnow.last_error().text;
  return rows;
}

class SessionList : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The querying session runs another tool here, so that only its own
    // identity leaves it out.
    exec("UPDATE SIM$SETTING SET VALUE = 'SQL*Plus' WHERE NAME = 'module'");
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (3, 3, 'ORVX3', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (2, 'INSERT'), (3, 'SELECT'), (6, 'UPDATE')");
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES ('APP', 'ORDERS', 5001, 'TABLE')");
    exec("INSERT INTO DBA_PROCEDURES (OWNER, OBJECT_NAME, PROCEDURE_NAME, OBJECT_ID, SUBPROGRAM_ID, OBJECT_TYPE) VALUES "
         "('APP', 'PKG_ORDER', 'SUBMIT', 9001, 3, 'PACKAGE'), ('APP', 'PKG_ORDER', NULL, 9001, 0, 'PACKAGE'), "
         "('SYS', 'DBMS_LOCK', 'SLEEP', 77, 1, 'PACKAGE')");
    exec("INSERT INTO GV$PROCESS (INST_ID, ADDR, PID, SPID, PGA_USED_MEM, PGA_ALLOC_MEM, PGA_FREEABLE_MEM, PGA_MAX_MEM) "
         "VALUES (1, 'P101', 31, '4101', 1048576, 3145728, 0, 5242880)");
    const Value ago1(kClock.add_days(-1)), ago10(kClock.add_days(-10));
    session({{"INST_ID", 1}, {"SID", 101}, {"SERIAL#", 11}, {"USERNAME", "APP"}, {"SCHEMANAME", "APP"},
             {"STATUS", "ACTIVE"}, {"MACHINE", "APPSRV01"}, {"TERMINAL", "unknown"}, {"PROGRAM", "JDBC Thin Client"},
             {"MODULE", "OrderService"}, {"COMMAND", 6}, {"SQL_ID", "a1b2c3d4e5f60"}, {"SQL_CHILD_NUMBER", 0},
             {"PREV_SQL_ID", "prevsql000001"}, {"EVENT", "db file sequential read"}, {"WAIT_CLASS", "User I/O"},
             {"STATE", "WAITING"}, {"WAIT_TIME", 250}, {"SECONDS_IN_WAIT", 1}, {"ROW_WAIT_OBJ#", 5001},
             {"PADDR", "P101"}, {"PLSQL_ENTRY_OBJECT_ID", 9001}, {"PLSQL_ENTRY_SUBPROGRAM_ID", 3},
             {"PLSQL_OBJECT_ID", 77}, {"PLSQL_SUBPROGRAM_ID", 1}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 1}, {"SID", 102}, {"SERIAL#", 12}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"STATUS", "INACTIVE"}, {"MACHINE", "appsrv02"}, {"TERMINAL", "TERM-APP"}, {"PROGRAM", "sqlplus.exe"},
             {"COMMAND", 0}, {"PREV_SQL_ID", "prevsql000002"}, {"PREV_CHILD_NUMBER", 1},
             {"EVENT", "enq: TX - row lock contention"}, {"WAIT_CLASS", "Application"}, {"STATE", "WAITING"},
             {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 42}, {"BLOCKING_INSTANCE", 2}, {"BLOCKING_SESSION", 201},
             {"BLOCKING_SESSION_STATUS", "VALID"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 1}, {"SID", 103}, {"TYPE", "BACKGROUND"}, {"STATUS", "ACTIVE"},
             {"PROGRAM", "oracle@orvxdb01 (LGWR)"}, {"EVENT", "rdbms ipc message"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 1}, {"SID", 104}, {"SCHEMANAME", "SYS"}, {"STATUS", "ACTIVE"}, {"PROGRAM", "oracle (J000)"},
             {"EVENT", "jobq slave wait"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 1}, {"SID", 105}, {"USERNAME", "SYSTEM"}, {"SCHEMANAME", "SYSTEM"}, {"STATUS", "ACTIVE"},
             {"MODULE", "Orvex - Tarsel"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 1}, {"SID", 100}, {"USERNAME", "SCHED"}, {"SCHEMANAME", "SCHED"}, {"STATUS", "KILLED"},
             {"EVENT", "LATCH: cache buffers chains"}, {"STATE", "WAITED KNOWN TIME"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 2}, {"SID", 201}, {"USERNAME", "APP"}, {"SCHEMANAME", "APP"}, {"STATUS", "ACTIVE"},
             {"MACHINE", "batch01"}, {"SQL_ID", "batchsql00001"}, {"EVENT", "latch free"}, {"STATE", "WAITING"},
             {"LOGON_TIME", ago1}});
    session({{"INST_ID", 2}, {"SID", 202}, {"SCHEMANAME", "SCOTT"}, {"STATUS", "INACTIVE"},
             {"LOGON_TIME", ago10}});
    session({{"INST_ID", 3}, {"SID", 100}, {"SCHEMANAME", "PUBLIC"}, {"STATUS", "INACTIVE"},
             {"PROGRAM", "OGG-R_ORDERS"}, {"LOGON_TIME", ago1}});
    session({{"INST_ID", 4}, {"SID", 401}, {"USERNAME", "APP"}, {"SCHEMANAME", "APP"}, {"STATUS", "ACTIVE"},
             {"LOGON_TIME", ago1}});
  }

  // "inst:sid" of each row.
  static std::vector<std::string> sessions(const Filter& f) {
    std::vector<std::string> out;
    for (const auto& r : run(f).rows) out.push_back(r[0].to_string() + ":" + r[1].to_string());
    return out;
  }
};

TEST_F(SessionList, LeavesOutTheSystemsOwnWork) {
  // Background (1:103), the idle job-queue slave (1:104), the tool's own
  // sessions (1:105), the querying session (1:1187), instance 4 and the
  // log-on before the period (2:202) are absent.
  EXPECT_THAT(sessions(Filter{}), ElementsAre("1:100", "1:101", "1:102", "2:201", "3:100"));
}

TEST_F(SessionList, RowsCarryTheLookedUpColumns) {
  app::QueryRows rows = run(Filter{});
  ASSERT_EQ(rows.cols.size(), 36u);
  EXPECT_EQ(rows.cols[2].name, "SERIAL");
  EXPECT_EQ(rows.cols[28].name, "GV$PROCESS_PID");
  EXPECT_EQ(rows.cols[18].type, ValueType::DateTime);
  const auto& s101 = rows.rows[1];
  auto col = [&](const char* name) {
    for (std::size_t i = 0; i < rows.cols.size(); ++i)
      if (rows.cols[i].name == name) return s101[i];
    ADD_FAILURE() << name;
    return Value();
  };
  EXPECT_EQ(col("COMMAND"), Value("UPDATE"));
  EXPECT_EQ(col("ROW_WAIT_OBJ"), Value("APP.ORDERS"));
  EXPECT_EQ(col("ROW_WAIT_OBJ_ID"), Value(5001));
  EXPECT_EQ(col("SQL_ID"), Value("a1b2c3d4e5f60"));
  EXPECT_EQ(col("WAIT_TIME"), Value(2.5));
  EXPECT_EQ(col("GV$PROCESS_SPID"), Value("4101"));
  EXPECT_EQ(col("PGA_ALLOC_MEM"), Value(3));
  EXPECT_EQ(col("PGA_USED_MEM"), Value(1));
  EXPECT_EQ(col("LOGON_TIME"), Value(kClock.add_days(-1)));
  EXPECT_TRUE(col("PLSQL_ENTRY_OBJECT_NAME").is_null());
  const auto& s102 = rows.rows[2];
  EXPECT_EQ(s102[14], Value("prevsql000002"));  // previous SQL when there is no current one
  EXPECT_EQ(s102[15], Value(1));
  EXPECT_TRUE(s102[16].is_null());  // waits on no object
  EXPECT_EQ(s102[24], Value(42));
  EXPECT_TRUE(s102[29].is_null());  // no process row
  EXPECT_EQ(s102[6], Value("UNKNOWN"));
}

TEST_F(SessionList, FiltersFollowTheirConditions) {
  struct Case {
    const char* what;
    Filter filter;
    std::vector<std::string> expected;
  };
  auto with = [](auto set) {
    Filter f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"active only", with([](Filter& f) { f.status = "ACTIVE"; }), {"1:101", "2:201"}},
      {"user or schema pattern", with([](Filter& f) { f.username = "SC%"; }), {"1:100", "1:102"}},
      {"SID of every chosen instance", with([](Filter& f) { f.session_id = Value(100); }), {"1:100", "3:100"}},
      {"current SQL ID, not the previous one", with([](Filter& f) { f.sql_id = "prevsql000001"; }), {}},
      {"previous SQL ID when idle", with([](Filter& f) { f.sql_id = "prevsql%"; }), {"1:102"}},
      {"no SQL at all is '*'", with([](Filter& f) { f.sql_id = "*"; }), {"1:100", "3:100"}},
      {"blocked only", with([](Filter& f) { f.blocked = "Y"; }), {"1:102"}},
      {"waiting only", with([](Filter& f) { f.waiting = "Y"; }), {"1:101", "1:102", "2:201"}},
      {"event pattern on the lower-case event", with([](Filter& f) { f.event = "%latch%"; }), {"1:100", "2:201"}},
      {"machine or terminal, case kept", with([](Filter& f) { f.machine = "APP"; }), {"1:101", "1:102"}},
      {"program", with([](Filter& f) { f.program = "OGG"; }), {"3:100"}},
      {"module", with([](Filter& f) { f.module = "Order"; }), {"1:101"}},
      {"an unticked node matches nothing", with([](Filter& f) { f.node2 = 0; }), {"1:100", "1:101", "1:102", "3:100"}},
      {"the period", with([](Filter& f) { f.from = kClock.add_days(-30); }),
       {"1:100", "1:101", "1:102", "2:201", "2:202", "3:100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sessions(c.filter), c.expected);
  }
}

TEST_F(SessionList, PlsqlNamesOnlyWhenAsked) {
  Filter f;
  f.plsql = 1;
  app::QueryRows rows = run(f);
  ASSERT_EQ(rows.rows.size(), 5u);
  EXPECT_EQ(rows.rows[1][34], Value("APP.PKG_ORDER.SUBMIT(PACKAGE)"));
  EXPECT_TRUE(rows.rows[1][35].is_null());  // SYS's code is left out
  for (const auto& r : run(Filter{}).rows) EXPECT_TRUE(r[34].is_null() && r[35].is_null());
}

TEST_F(SessionList, TheQueryingSessionIsKnownByItsInstanceAndSid) {
  // Moved to another identity, the session's own row shows up in the list.
  exec("UPDATE SIM$SETTING SET VALUE = '1188' WHERE NAME = 'sid'");
  exec("INSERT INTO GV$SESSION (INST_ID, SID, TYPE, STATUS, SCHEMANAME, LOGON_TIME) "
       "VALUES (1, 1187, 'USER', 'ACTIVE', 'APP', SYSDATE)");
  EXPECT_THAT(sessions(Filter{}), ElementsAre("1:100", "1:101", "1:102", "1:1187", "2:201", "3:100"));
}

class SessionListOnTheDemo : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    std::string error;
    ASSERT_TRUE(app::connect_database("sim", kClock, &error)) << error;
  }
  static double count(const std::string& sql) {
    Value n;
    EXPECT_TRUE(app::sqlnow.select_into(sql, {}, {&n})) << sql << ": " << app::sqlnow.last_error().text;
    return n.as_number();
  }
};

TEST_F(SessionListOnTheDemo, ListsTheClustersUserSessionsButTheSystemsOwn) {
  const app::QueryRows rows = run(Filter{});
  ASSERT_GT(rows.rows.size(), 100u);
  // The same sessions as the conditions read directly, three-valued logic included.
  const double expected = count(
      "SELECT COUNT(*) FROM GV$SESSION S WHERE S.TYPE <> 'BACKGROUND' AND S.INST_ID IN (1, 2, 3)"
      " AND S.LOGON_TIME BETWEEN SYSDATE - 7 AND SYSDATE AND NVL(S.MODULE, '*') <> 'Orvex - Tarsel'"
      " AND NOT (S.INST_ID = 1 AND S.SID = 1187)"
      " AND (S.SCHEMANAME <> 'SYS' OR S.EVENT <> 'jobq slave wait')");
  EXPECT_EQ(static_cast<double>(rows.rows.size()), expected);
  EXPECT_GT(count("SELECT COUNT(*) FROM GV$SESSION WHERE MODULE = 'Orvex - Tarsel'"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM GV$SESSION WHERE TYPE = 'BACKGROUND'"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM GV$SESSION WHERE SCHEMANAME = 'SYS' AND EVENT = 'jobq slave wait'"), 0);
  for (const auto& r : rows.rows) {
    EXPECT_NE(r[12], Value("Orvex - Tarsel"));
    EXPECT_FALSE(r[0] == Value(1) && r[1] == Value(1187));
    EXPECT_FALSE(r[5] == Value("SYS") && r[22] == Value("jobq slave wait"));
    EXPECT_TRUE(r[0] == Value(1) || r[0] == Value(2) || r[0] == Value(3));
  }
}

TEST_F(SessionListOnTheDemo, FiltersOnTheDemo) {
  Filter blocked;
  blocked.blocked = "Y";
  EXPECT_EQ(run(blocked).rows.size(), 3u);  // the blocking chain's waiters
  // LIKE keeps the letter case: "APP" finds PAY-APP01/02, not was-app01.
  Filter machine;
  machine.machine = "APP";
  const app::QueryRows upper = run(machine);
  ASSERT_FALSE(upper.rows.empty());
  for (const auto& r : upper.rows)
    EXPECT_TRUE(r[9].as_text().find("APP") != std::string::npos || r[10].as_text().find("APP") != std::string::npos);
  machine.machine = "was-app";
  EXPECT_FALSE(run(machine).rows.empty());
  machine.machine = "WAS-APP";
  EXPECT_TRUE(run(machine).rows.empty());
  Filter plsql;
  plsql.plsql = 1;
  bool user_package = false;
  for (const auto& r : run(plsql).rows) {
    user_package = user_package || r[34].as_text().find("SALES_APP.PKG_ORDER") == 0;
    EXPECT_EQ(r[35].as_text().find("SYS."), std::string::npos);
  }
  EXPECT_TRUE(user_package);
}

}  // namespace
}  // namespace orvex::tolmar::testing
