// The session monitor driven as a user drives it: its opening, the filters
// that go to the database, the client filter, the re-selection of the
// current session after a refresh, auto refresh on the clock, the totals
// and what a row shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tolmar/session_lock/tests/session_fixture.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::vector<std::string> kDefault = {"1:12", "1:13", "1:33000", "1:60", "1:95", "2:33000", "2:77"};

std::vector<std::string> with(std::vector<std::string> v, const std::string& extra) {
  v.push_back(extra);
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(SessionMonitor, OpensOnTheLastSevenDaysOfActiveSessionsOfTheInstancesPresent) {
  w_mon_session& w = open();

  EXPECT_EQ(w.title(), "Active Session History");
  EXPECT_EQ(w.em_fr_time.text(), "2026-03-08 00:00:00");
  EXPECT_EQ(w.em_to_time.text(), "2026-03-15 23:59:59");
  EXPECT_TRUE(w.cbx_node1.enabled() && w.cbx_node1.checked());
  EXPECT_TRUE(w.cbx_node2.enabled() && w.cbx_node2.checked());
  EXPECT_FALSE(w.cbx_node3.enabled() || w.cbx_node3.checked());
  EXPECT_TRUE(w.rb_status_active.checked());
  EXPECT_FALSE(w.rb_status_all.checked());
  EXPECT_TRUE(w.cbx_except_ogg.checked());
  EXPECT_FALSE(w.cbx_auto.checked() || w.cbx_blocked.checked() || w.cbx_waiting.checked() || w.cbx_plsql.checked());
  EXPECT_EQ(w.em_sec.text(), "20");
  EXPECT_EQ(w.timer_interval(), 0);
  EXPECT_EQ(w.dw_base.dataobject(), "d_mon_session");

  // Active sessions of instances 1 and 2 from the period's first second on;
  // not the inactive one, the one before the period, GoldenGate, the
  // background process, the idle job-queue slave, the system's own module,
  // instance 3 nor the querying session.
  EXPECT_THAT(sorted(sessions(w.dw_base)), ElementsAreArray(kDefault));
  // Nothing was current before the first retrieval: the sheet leaves the
  // row the retrieval made current.
  EXPECT_EQ(w.dw_base.getrow(), 1);
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(SessionMonitor, EachFilterReachesTheDatabaseAtTheNextRetrieval) {
  struct Case {
    const char* what;
    std::function<void(rt::Driver&)> set;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"status ALL", [](rt::Driver& d) { d.click("rb_status_all"); }, with(kDefault, "1:55")},
      {"user name in lower case matches user or schema",
       [](rt::Driver& d) { d.set("sle_user_name", "scott"); },
       {"1:12", "1:13", "1:95", "2:77"}},
      {"a % in the user name is a wildcard", [](rt::Driver& d) { d.set("sle_user_name", "web%"); }, {"1:95"}},
      {"a quote in the user name is a character", [](rt::Driver& d) { d.set("sle_user_name", "x' or '1' = '1"); },
       {}},
      {"session id on every chosen instance", [](rt::Driver& d) { d.set("sle_session_id", "33000"); },
       {"1:33000", "2:33000"}},
      {"a session id that is no number is 0", [](rt::Driver& d) { d.set("sle_session_id", "abc"); }, {}},
      {"sql id as typed", [](rt::Driver& d) { d.set("sle_sql_id", "a1b2c3d4e5f6g"); }, {"1:12", "1:13"}},
      {"sql id in upper case matches nothing", [](rt::Driver& d) { d.set("sle_sql_id", "A1B2C3D4E5F6G"); }, {}},
      {"the previous sql id of a session running another one",
       [](rt::Driver& d) { d.set("sle_sql_id", "oldsql0000001"); },
       {}},
      {"blocked", [](rt::Driver& d) { d.check("cbx_blocked", true); }, {"1:12", "1:13", "2:77"}},
      {"waiting",
       [](rt::Driver& d) { d.check("cbx_waiting", true); },
       {"1:12", "1:13", "1:33000", "1:60", "2:33000", "2:77"}},
      {"event in mixed case, anywhere in the event", [](rt::Driver& d) { d.set("sle_event_name", "Row Lock"); },
       {"1:12", "1:13"}},
      {"machine or terminal, letter case kept", [](rt::Driver& d) { d.set("sle_machine", "APP"); },
       {"1:12", "1:13", "1:33000"}},
      {"program", [](rt::Driver& d) { d.set("sle_program", "java"); }, {"1:12", "1:13"}},
      {"module", [](rt::Driver& d) { d.set("sle_module", "BATCH"); }, {"2:33000"}},
      {"node 2 unticked", [](rt::Driver& d) { d.check("cbx_node2", false); },
       {"1:12", "1:13", "1:33000", "1:60", "1:95"}},
      {"every node unticked",
       [](rt::Driver& d) {
         d.check("cbx_node1", false);
         d.check("cbx_node2", false);
       },
       {}},
      {"log-on from", [](rt::Driver& d) { d.set("em_fr_time", "2026-03-14 00:00:00"); }, {"1:12", "1:13", "1:60"}},
      {"log-on to", [](rt::Driver& d) { d.set("em_to_time", "2026-03-12 00:00:00"); }, {"1:95", "2:77"}},
      {"GoldenGate shown when unticked", [](rt::Driver& d) { d.check("cbx_except_ogg", false); },
       with(kDefault, "1:90")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    w_mon_session& w = open();
    c.set(drv);
    EXPECT_THAT(sorted(sessions(w.dw_base)), ElementsAreArray(kDefault)) << "changed before the retrieval";
    query();
    EXPECT_THAT(sorted(sessions(w.dw_base)), ElementsAreArray(c.rows));
  }
}

TEST_F(SessionMonitor, ShowsPlsqlObjectNamesOnlyWhenAsked) {
  w_mon_session& w = open();
  const long r = row_of(w.dw_base, 1, 12);
  ASSERT_GT(r, 0);
  EXPECT_TRUE(w.dw_base.getitemstring(r, "plsql_entry_object_name").is_null());

  drv.check("cbx_plsql", true);
  query();
  const long t = row_of(w.dw_base, 1, 12);
  EXPECT_EQ(w.dw_base.getitemstring(t, "plsql_entry_object_name").to_string(), "SCOTT.PKG_EMP.RAISE_SAL(PACKAGE)");
  // Code owned by SYS is left unnamed.
  EXPECT_TRUE(w.dw_base.getitemstring(t, "plsql_object_name").is_null());
}

TEST_F(SessionMonitor, ClientFilterOnTheWaitedOnObjectTakesQuotesAsCharacters) {
  struct Case {
    const char* owner;
    const char* name;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      // The owner followed by a point anywhere: MDSYS's object too.
      {"sys", "", {"2:77"}},
      {"scott", "", {"1:12", "1:13"}},
      // A point followed by the name: names beginning with it too.
      {"", "emp", {"1:12", "1:13", "2:33000"}},
      {"app", "emp_hist_ix", {"2:33000"}},
      {"o'brien", "", {"1:60"}},
      {"", "t1", {"1:60"}},
      // Text that would close the literal and add a condition stays text.
      {"') > 0 or ('a' = 'a", "", {}},
      {"", "x') > 0 or (1 = 1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.owner) + "|" + c.name);
    rt::runtime().reset();
    w_mon_session& w = open();
    drv.set("sle_object_owner", c.owner);
    drv.set("sle_object_name", c.name);
    query();
    EXPECT_THAT(sorted(sessions(w.dw_base)), ElementsAreArray(c.rows));
    EXPECT_TRUE(rt::runtime().messages().empty());
  }
}

TEST_F(SessionMonitor, FilterTextOfTheClientFilter) {
  w_mon_session& w = open();
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1 AND (module <> 'GoldenGate' or IsNull(module)) ");
  drv.check("cbx_except_ogg", false);
  drv.set("sle_object_owner", "o'brien");
  drv.set("sle_object_name", "t1");
  query();
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1 AND Pos(row_wait_obj, 'O''BRIEN.') > 0 AND Pos(row_wait_obj, '.T1') > 0 ");
}

TEST_F(SessionMonitor, RefreshFindsTheCurrentSessionAgainWhereverItMoved) {
  w_mon_session& w = open();
  const long before = row_of(w.dw_base, 2, 33000);
  ASSERT_TRUE(w.dw_base.user_select_row(before));

  // Two new sessions of instance 1 sort before it.
  session({{"INST_ID", 1}, {"SID", 200}, {"SERIAL#", 1}, {"USERNAME", "NEW1"}, {"SCHEMANAME", "NEW1"}});
  session({{"INST_ID", 1}, {"SID", 201}, {"SERIAL#", 1}, {"USERNAME", "NEW2"}, {"SCHEMANAME", "NEW2"}});
  query();
  const long after = row_of(w.dw_base, 2, 33000);
  EXPECT_EQ(after, before + 2);
  EXPECT_EQ(w.dw_base.getrow(), after);
  EXPECT_THAT(selected_rows(w.dw_base), ElementsAre(after));
  EXPECT_TRUE(w.dw_base.redraw());
}

TEST_F(SessionMonitor, RefreshDoesNotFollowASessionWhoseSerialChangedOrThatEnded) {
  for (const char* change : {"UPDATE GV$SESSION SET SERIAL# = 10 WHERE INST_ID = 2 AND SID = 33000",
                             "DELETE FROM GV$SESSION WHERE INST_ID = 2 AND SID = 33000"}) {
    SCOPED_TRACE(change);
    rt::runtime().reset();
    SetUp();
    w_mon_session& w = open();
    ASSERT_TRUE(w.dw_base.user_select_row(row_of(w.dw_base, 2, 33000)));
    exec(change);
    query();
    // The row the retrieval made current stays current.
    EXPECT_EQ(w.dw_base.getrow(), 1);
    const long r = row_of(w.dw_base, 2, 33000);
    if (r > 0) {
      EXPECT_FALSE(w.dw_base.isselected(r));
    }
  }
}

TEST_F(SessionMonitor, AutoRefreshRetrievesOnTheClockWithTheIntervalReadWhenTicked) {
  w_mon_session& w = open();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of(w.dw_base, 1, 60)));
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 20);

  session({{"INST_ID", 1}, {"SID", 300}, {"SERIAL#", 1}, {"USERNAME", "AAA"}, {"SCHEMANAME", "AAA"}});
  drv.wait(19.5);
  EXPECT_EQ(row_of(w.dw_base, 1, 300), 0);
  drv.wait(0.5);
  EXPECT_GT(row_of(w.dw_base, 1, 300), 0);
  // The current session was found again.
  EXPECT_EQ(w.dw_base.getrow(), row_of(w.dw_base, 1, 60));

  // A new interval while ticked changes nothing until the box is ticked again.
  drv.set("em_sec", "5");
  session({{"INST_ID", 1}, {"SID", 301}, {"SERIAL#", 1}, {"USERNAME", "AAA"}, {"SCHEMANAME", "AAA"}});
  drv.wait(5);
  EXPECT_EQ(row_of(w.dw_base, 1, 301), 0);
  drv.wait(15);
  EXPECT_GT(row_of(w.dw_base, 1, 301), 0);

  drv.check("cbx_auto", false);
  EXPECT_EQ(w.timer_interval(), 0);
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 5);

  // An empty interval starts no timer, though the box stays ticked.
  drv.check("cbx_auto", false);
  drv.set("em_sec", "");
  drv.check("cbx_auto", true);
  EXPECT_TRUE(w.cbx_auto.checked());
  EXPECT_EQ(w.timer_interval(), 0);
}

TEST_F(SessionMonitor, TotalsPerNodeAndWaitClassFollowTheRowsShown) {
  w_mon_session& w = open();
  const std::vector<std::string> names = w.dw_base.shown_names();
  const auto col = [&](const char* name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  auto lines = w.dw_base.total_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0][col("inst_id")], "Node1:");
  EXPECT_EQ(lines[1][col("inst_id")], "Node2:");
  EXPECT_EQ(lines[2][col("inst_id")], "Node3:");
  EXPECT_EQ(lines[0][col("status")], "5  ");
  EXPECT_EQ(lines[1][col("status")], "2  ");
  // The wait-class lines count every instance's rows.
  EXPECT_EQ(lines[0][col("event")], "Application : 3");
  EXPECT_EQ(lines[1][col("event")], "Cluster     : 1");
  EXPECT_EQ(lines[2][col("event")], "Concurrency : 1");
  EXPECT_EQ(w.dw_base.total_color(2, "event"), 255);
  EXPECT_EQ(lines[0][col("pga_alloc_mem")], "5 ");
  EXPECT_EQ(lines[0][col("pga_used_mem")], "2 ");
  EXPECT_EQ(lines[0][col("pga_max_mem")], "7 ");
  EXPECT_EQ(lines[1][col("pga_alloc_mem")], "10 ");
  EXPECT_EQ(lines[1][col("pga_max_mem")], "12 ");
  EXPECT_EQ(lines[0][col("pga_freeable_mem")], "");

  drv.check("cbx_node2", false);
  query();
  lines = w.dw_base.total_lines();
  EXPECT_EQ(lines[1][col("status")], "  ");
  EXPECT_EQ(lines[1][col("pga_alloc_mem")], "0 ");
  EXPECT_EQ(lines[1][col("pga_used_mem")], "0 ");
  EXPECT_EQ(lines[1][col("pga_max_mem")], "0 ");
  EXPECT_EQ(lines[0][col("event")], "Application : 3");
  EXPECT_EQ(lines[1][col("event")], "");
  EXPECT_EQ(lines[2][col("event")], "");

  // The client filter changes them too.
  drv.set("sle_object_owner", "scott");
  query();
  lines = w.dw_base.total_lines();
  EXPECT_EQ(lines[0][col("status")], "2  ");
  EXPECT_EQ(lines[0][col("event")], "Application : 2");
}

TEST_F(SessionMonitor, ListReadsAsGroupsWithButtonsWhereTheirKeysAre) {
  w_mon_session& w = open();
  EXPECT_THAT(w.dw_base.shown_headers(),
              ElementsAre("Inst", "Status", "Event", "User Name", "Row Wait Object", "Table", "Command", "SQL ID",
                          "Text", "SQL", "SQL Mon", "C/N", "SID", "Serial", "SPID", "Blk Inst", "Blk SID", "Session",
                          "Wait Time", "Machine", "OS User", "Terminal", "Program", "Module", "State", "Action",
                          "Schema Name", "Logon Time", "PDML", "Wait Class", "Blocking Session Status", "PID",
                          "PGA Alloc", "PGA Used", "PGA Freeable", "PGA Max", "PL/SQL Entry Object Name",
                          "PL/SQL Object Name", "Copy Kill Script"));
  // Sorted by instance, status, event (code point order), user, ...
  EXPECT_THAT(sessions(w.dw_base), ElementsAre("1:95", "1:33000", "1:60", "1:12", "1:13", "2:33000", "2:77"));

  const auto cell = [&](long row, const char* name) { return w.dw_base.display_text(row, name); };
  // 1:12, then 1:13 with the same instance, status, event, user, object,
  // command, SQL ID and child: those cells are blank in the second row.
  EXPECT_EQ(cell(4, "inst_id"), "");
  EXPECT_EQ(cell(4, "event"), "enq: TX - row lock contention");
  EXPECT_EQ(cell(4, "row_wait_obj"), "SCOTT.EMP");
  EXPECT_EQ(cell(4, "command"), "UPDATE");
  EXPECT_EQ(cell(4, "sid"), "12 ");
  EXPECT_EQ(cell(4, "serial"), "345 ");
  EXPECT_EQ(cell(4, "wait_time"), "42 ");
  EXPECT_EQ(cell(4, "logon_time"), "2026-03-14 10:30:00");
  EXPECT_EQ(cell(4, "pga_alloc_mem"), "3.00 ");
  EXPECT_EQ(cell(4, "gv$process_spid"), "4101");
  for (const char* blank : {"inst_id", "status", "event", "username", "row_wait_obj", "command", "sql_id",
                            "child_number"})
    EXPECT_EQ(cell(5, blank), "") << blank;
  EXPECT_EQ(cell(5, "sid"), "13 ");
  EXPECT_EQ(cell(1, "inst_id"), "1");
  EXPECT_EQ(cell(6, "inst_id"), "2");
  // Wait time: the larger of hundredths and seconds in wait.
  EXPECT_EQ(cell(6, "wait_time"), "3 ");

  // Buttons: table, text and SQL only with their key; the others always.
  EXPECT_EQ(cell(4, "b_table"), "[b_table]");
  EXPECT_EQ(cell(4, "b_session"), "[b_session]");
  EXPECT_EQ(cell(2, "b_table"), "");    // 1:33000 waits on no object
  EXPECT_EQ(cell(1, "b_table"), "");    // 1:95 waits on an object DBA_OBJECTS lacks
  EXPECT_EQ(cell(2, "b_session"), "");  // 1:33000 has no blocker
  EXPECT_EQ(cell(3, "b_text"), "");     // 1:60 has no SQL ID
  EXPECT_EQ(cell(3, "b_sql"), "");
  EXPECT_EQ(cell(3, "b_sql_mon"), "[b_sql_mon]");
  EXPECT_EQ(cell(3, "b_copy"), "[b_copy]");
}

}  // namespace
}  // namespace orvex::tolmar::testing
