// The SQL monitor's list: its opening, its filters, its order and
// suppression, and the size of the detail tab.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "sennic/sql_monitor/tests/sql_monitor_fixture.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;

class SqlMonitorList : public SqlMonitor {
 protected:
  void SetUp() override {
    SqlMonitor::SetUp();
    entry(1, {{"SQL_EXEC_START", Value(kClock.add_seconds(-3600))}});  // 09:30:00
    entry(2, {{"USERNAME", "SYS"}, {"MODULE", "DBMS_SCHEDULER"}, {"ACTION", "GATHER"}, {"SID", 200},
              {"SQL_ID", "b2"}, {"STATUS", "EXECUTING"}});
    entry(3, {{"USERNAME", Value()}, {"MODULE", Value()}, {"SID", 123}, {"SQL_ID", "c3"}, {"STATUS", "DONE"}});
    entry(4, {{"INST_ID", 2}, {"PX_SERVER#", 1}, {"SID", 300}, {"PROCESS_NAME", "p000"}});
    entry(5, {{"INST_ID", 2}, {"USERNAME", "SCOTTY"}, {"MODULE", "SQL*Plus Worksheet"}, {"SID", 123},
              {"SQL_ID", "a5"}, {"STATUS", "DONE (ERROR)"}});
    entry(6, {{"SQL_EXEC_START", Value(kClock.add_days(-1))}});
    entry(7, {{"SQL_EXEC_START", Value(kClock.date_part().add_seconds(86370))}});  // 23:59:30
    entry(8, {{"SID", 101}, {"STATUS", "EXECUTING"}});
  }

  std::vector<std::string> sorted_keys(const w_sql_monitor& w) {
    std::vector<std::string> k = keys(w);
    std::sort(k.begin(), k.end());
    return k;
  }
};

TEST_F(SqlMonitorList, OpensOnTodayWithBothExclusions) {
  w_sql_monitor& w = open();
  EXPECT_EQ(w.title(), "SQL Monitor");
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-15 00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 23:59");
  EXPECT_TRUE(w.rb_status_all.checked());
  EXPECT_TRUE(w.cbx_except_sys.checked() && w.cbx_except_slave.checked());
  EXPECT_TRUE(w.cbx_node1.checked() && w.cbx_node1.enabled());
  EXPECT_FALSE(w.cbx_node2.enabled());
  EXPECT_EQ(w.is_active_tab, 1);
  EXPECT_EQ(w.tab_dtl.selectedtab(), 1);
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_monitor_list");
  EXPECT_EQ(w.dw_comp.dataobject(), "d_sql_monitor_list");
  EXPECT_EQ(w.dw_plan.dataobject(), "d_sql_monitor_plan");
}

// Each filter as the user sets it, and the executions listed then.
TEST_F(SqlMonitorList, FiltersAsTyped) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, std::string>> set;  // control, text ("on"/"off" for boxes and radios)
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"every edit empty", {}, {"1", "3", "5", "8"}},
      {"SYS kept, and those without a user name", {{"cbx_except_sys", "off"}}, {"1", "2", "3", "5", "8"}},
      {"the servers kept", {{"cbx_except_slave", "off"}}, {"1", "3", "4", "5", "8"}},
      {"a user name matches whole", {{"sle_user_name", "SCOTT"}}, {"1", "8"}},
      {"in its own case", {{"sle_user_name", "scott"}}, {}},
      {"or as a pattern", {{"sle_user_name", "SCOTT%"}}, {"1", "5", "8"}},
      {"a SQL ID", {{"sle_sql_id", "a1"}}, {"1", "8"}},
      {"a SQL ID pattern", {{"sle_sql_id", "a%"}}, {"1", "5", "8"}},
      {"a session on every instance", {{"sle_session_id", "123"}}, {"3", "5"}},
      {"a session id that is no number", {{"sle_session_id", "abc"}}, {}},
      {"a module prefix", {{"sle_module", "SQL*Plus W"}}, {"5"}},
      {"a module prefix in another case", {{"sle_module", "sql"}}, {}},
      {"an action prefix", {{"cbx_except_sys", "off"}, {"sle_action", "GATH"}}, {"2"}},
      {"executing", {{"rb_status_executing", "on"}}, {"8"}},
      {"done, with a parenthesis", {{"rb_status_manual", "on"}}, {"1", "5"}},
      {"the start to the minute", {{"em_fr_tm", "2026-03-15 09:30"}}, {"1", "3", "5", "8"}},
      {"a minute later", {{"em_fr_tm", "2026-03-15 09:31"}}, {}},
      {"the node boxes are not read", {{"cbx_node1", "off"}}, {"1", "3", "5", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    w_sql_monitor& w = open();
    for (const auto& [control, text] : c.set) {
      if (text == "on" || text == "off")
        drv.check(control, text == "on");
      else
        drv.set(control, text);
    }
    query();
    EXPECT_EQ(sorted_keys(w), c.keys);
  }
}

TEST_F(SqlMonitorList, OrderAndSuppression) {
  exec("DELETE FROM GV$SQL_MONITOR");
  const Value start = Value(kClock.add_seconds(-600));
  entry(11, {{"USERNAME", "SCOTT"}, {"SID", 40}, {"SESSION_SERIAL#", 9}});
  entry(12, {{"USERNAME", "ADAMS"}, {"SID", 50}, {"SQL_EXEC_START", start}});
  entry(13, {{"USERNAME", "SCOTT"}, {"SID", 40}, {"SESSION_SERIAL#", 9}, {"SQL_EXEC_START", start}});
  entry(14, {{"INST_ID", 2}, {"USERNAME", "ADAMS"}, {"SID", 10}});
  entry(15, {{"USERNAME", "SCOTT"}, {"SID", 30}, {"STATUS", "EXECUTING"}});
  w_sql_monitor& w = open();
  query();
  // By instance, user, module, action, service, process and SID, not by start.
  EXPECT_THAT(keys(w), ElementsAre("12", "15", "11", "13", "14"));
  const auto shown_cells = [&](long row) {
    std::string out;
    for (const char* c : {"inst_id", "username", "module", "sid", "sess_serial", "status", "sql_id"})
      out += w.dw_base.display_text(row, c) + "|";
    return out + w.dw_base.display_text(row, "b_sql");
  };
  EXPECT_EQ(shown_cells(1), "1|ADAMS|SQL*Plus|50|7|DONE (ALL ROWS)|a1|SQL");
  // A new user shows its module again, a new SID its serial.
  EXPECT_EQ(shown_cells(2), "|SCOTT|SQL*Plus|30|7|EXECUTING|a1|SQL");
  EXPECT_EQ(shown_cells(3), "|||40|9|DONE (ALL ROWS)|a1|SQL");
  EXPECT_EQ(shown_cells(4), "||||||a1|SQL");
  EXPECT_EQ(shown_cells(5), "2|ADAMS|SQL*Plus|10|7|DONE (ALL ROWS)|a1|SQL");
  EXPECT_EQ(w.dw_base.display_text(1, "sql_start_time"), "2026-03-15 10:20:00");
  EXPECT_EQ(w.dw_base.display_text(1, "elapsed_time"), "12.500 ");
  EXPECT_EQ(w.dw_base.display_text(1, "buffer_gets"), "1,234,567 ");
  EXPECT_THAT(totals(w.dw_base, {"username"}), ElementsAre("5"));
}

TEST_F(SqlMonitorList, TheTabFollowsTheSheetsSize) {
  w_sql_monitor& w = open();
  w.resize(0, 6000, 3000);
  EXPECT_EQ(w.tab_dtl.width(), 6000 - w.tab_dtl.x() - 50);
  EXPECT_EQ(w.tab_dtl.height(), 3000 - w.tab_dtl.y() - 50);
  const int tw = w.tab_dtl.width(), th = w.tab_dtl.height();
  EXPECT_EQ(w.mle_sql.width(), tw - 50);
  EXPECT_EQ(w.mle_sql.height(), th - 50);
  EXPECT_EQ(w.mle_rep.width(), tw - 50);
  EXPECT_EQ(w.dw_plan.width(), tw - 100);
  EXPECT_EQ(w.dw_plan.height(), th - 150);
  EXPECT_EQ(w.dw_comp.height(), th - 150);
  // A hundred wider, each page's control a hundred wider; the list keeps its height.
  const int list_height = w.dw_base.height();
  w.resize(0, 6100, 3000);
  EXPECT_EQ(w.dw_comp.width(), tw - 100 + 100);
  EXPECT_EQ(w.mle_rep.width(), tw - 50 + 100);
  EXPECT_EQ(w.dw_base.height(), list_height);
}

}  // namespace
}  // namespace orvex::sennic::testing
