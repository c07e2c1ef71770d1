// The current-SQL profile: its opening, the bands and the time limit, what
// it leaves out, its order, suppression and totals; the cursor list a
// double-click fills, and the drill-downs of its rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_showtext.h"
#include "sennic/sql_monitor/w_sql_current.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using app::testing::Fields;
using app::testing::kClock;

class SqlCurrent : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    SheetTest::SetUp();
    for (const auto& [user, maintained] : std::vector<std::pair<const char*, const char*>>{
             {"SYS", "Y"}, {"SALES_APP", "N"}, {"HR_BATCH", "N"}, {"APEX_PUBLIC_USER", "N"}})
      insert("DBA_USERS", {{"USERNAME", user}, {"ORACLE_MAINTAINED", maintained}});
    for (const auto& [action, name] : std::vector<std::pair<int, const char*>>{
             {2, "INSERT"}, {3, "SELECT"}, {6, "UPDATE"}, {47, "PL/SQL EXECUTE"}})
      insert("AUDIT_ACTIONS", {{"ACTION", action}, {"NAME", name}});
  }

  // A child cursor that averages `seconds` per execution over `execs`
  // executions: SALES_APP's, module "OrderService", a query, last active an
  // hour ago on instance 1, unless the fields say otherwise.
  static void cursor(const std::string& sql_id, double seconds, Fields f = {}) {
    f.try_emplace("EXECUTIONS", 4);
    const double execs = f["EXECUTIONS"].as_number();
    f.try_emplace("INST_ID", 1);
    f.try_emplace("CHILD_NUMBER", 0);
    f.try_emplace("SQL_TEXT", "SELECT " + sql_id + " FROM DUAL");
    f.try_emplace("PARSING_SCHEMA_NAME", "SALES_APP");
    f.try_emplace("MODULE", "OrderService");
    f.try_emplace("SERVICE", "PRODDB_APP");
    f.try_emplace("COMMAND_TYPE", 3);
    f.try_emplace("LAST_ACTIVE_TIME", Value(kClock.add_seconds(-3600)));
    f.try_emplace("FIRST_LOAD_TIME", "2026-03-14/08:00:00");
    f.try_emplace("ELAPSED_TIME", seconds * execs * 1e6);
    f.try_emplace("CPU_TIME", seconds * execs * 1e6 / 2);
    f.emplace("SQL_ID", sql_id);
    insert("GV$SQL", f);
  }

  w_sql_current& open() { return open_sheet<w_sql_current>("w_sql_current"); }

  // The query after setting the time limit.
  void query_with_limit(const std::string& limit) {
    drv.set("em_sec_limit", limit);
    query();
  }

  // The rows of the profile: schema, module, command, then the nine counts.
  static std::vector<std::string> profile(const w_sql_current& w) {
    return values(w.dw_base, {"schema_name", "module", "command_name", "cnt_all", "cnt_sec000_01", "cnt_sec000_1",
                              "cnt_sec001", "cnt_sec003", "cnt_sec010", "cnt_sec030", "cnt_sec100",
                              "cnt_sec100_over"});
  }

  void double_click(w_sql_current& w, long row, const std::string& column) {
    rt::runtime().user_action([&] { w.dw_base.doubleclick(row, column); });
  }
};

TEST_F(SqlCurrent, OpensOnTodayWithItsDefaults) {
  insert("GV$INSTANCE", {{"INST_ID", 2}, {"INSTANCE_NUMBER", 2}});
  w_sql_current& w = open();
  EXPECT_EQ(w.title(), "Current SQL");
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-15 00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 23:59");
  EXPECT_TRUE(w.cbx_node1.checked() && w.cbx_node2.checked() && w.cbx_node2.enabled());
  EXPECT_FALSE(w.cbx_node3.checked() || w.cbx_node3.enabled());
  EXPECT_TRUE(w.cbx_biz_schema_only.checked());
  EXPECT_TRUE(w.cbx_tool_except.checked());
  EXPECT_FALSE(w.cbx_command_compress.checked());
  EXPECT_EQ(w.em_sec_limit.text(), "0.100");
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_current_list");
  EXPECT_EQ(w.dw_dtl.dataobject(), "d_sql_current_dtl");
}

// The time limit compares the exact average, the bands the average at two
// decimals.
TEST_F(SqlCurrent, BandsAndTheTimeLimit) {
  struct Case {
    double seconds;
    std::string limit;
    std::string band;  // "" when the statement is left out
  };
  const Case cases[] = {
      {0.004, "0", "cnt_sec000_01"},   {0.005, "0", "cnt_sec000_1"},    {0.0996, "0.100", ""},
      {0.0996, "0", "cnt_sec001"},     {0.1, "0.100", "cnt_sec001"},    {0.995, "0", "cnt_sec003"},
      {2.999, "0", "cnt_sec010"},      {9.99, "0", "cnt_sec010"},       {29.994, "0", "cnt_sec030"},
      {99.994, "0", "cnt_sec100"},     {99.995, "0", "cnt_sec100_over"}, {100, "0.100", "cnt_sec100_over"},
      {250, "300", ""},
  };
  w_sql_current& w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " at " + c.limit);
    exec("DELETE FROM GV$SQL");
    cursor("a1", c.seconds);
    query_with_limit(c.limit);
    if (c.band.empty()) {
      EXPECT_EQ(w.dw_base.rowcount(), 0);
      continue;
    }
    ASSERT_EQ(w.dw_base.rowcount(), 1);
    for (const char* band : {"cnt_sec000_01", "cnt_sec000_1", "cnt_sec001", "cnt_sec003", "cnt_sec010",
                             "cnt_sec030", "cnt_sec100", "cnt_sec100_over"})
      EXPECT_EQ(w.dw_base.getitemnumber(1, band), Value(band == c.band ? 1 : 0)) << band;
  }
}

TEST_F(SqlCurrent, LeavesOutWhatItsFiltersExclude) {
  insert("GV$INSTANCE", {{"INST_ID", 2}, {"INSTANCE_NUMBER", 2}});
  struct Case {
    const char* what;
    Fields fields;
    bool kept;
  };
  const Case cases[] = {
      {"a business schema", {}, true},
      {"SYS", {{"PARSING_SCHEMA_NAME", "SYS"}}, false},
      {"a schema Oracle ships unmarked", {{"PARSING_SCHEMA_NAME", "APEX_PUBLIC_USER"}}, false},
      {"a schema DBA_USERS does not hold", {{"PARSING_SCHEMA_NAME", "SCOTT"}}, false},
      {"no module", {{"MODULE", Value()}}, true},
      {"Toad", {{"MODULE", "TOAD 12.1"}}, false},
      {"SQL*Plus in lower case", {{"MODULE", "sql*plus"}}, false},
      {"sqlplus at a host", {{"MODULE", "sqlplus@apphost2 (TNS V1-V3)"}}, false},
      {"SQL Developer", {{"MODULE", "SQL Developer"}}, false},
      {"the scheduler", {{"MODULE", "DBMS_SCHEDULER"}}, false},
      {"DBeaver", {{"MODULE", "DBeaver 21.0.1"}}, false},
      {"Orange", {{"MODULE", "Orange for ORACLE DBA"}}, false},
      {"this program", {{"MODULE", "Orvex - Tarsel"}}, false},
      {"its older copy", {{"MODULE", "Orvex.exe"}}, false},
      {"a module merely like it", {{"MODULE", "orvex.exe"}}, true},
      {"no execution", {{"EXECUTIONS", 0}}, false},
      {"an unticked node", {{"INST_ID", 2}}, false},
      {"a node that does not exist", {{"INST_ID", 3}}, false},
      {"yesterday", {{"LAST_ACTIVE_TIME", Value(kClock.add_days(-1))}}, false},
      {"after the minute the period ends", {{"LAST_ACTIVE_TIME", Value(kClock.date_part().add_seconds(86370))}}, false},
      {"in the period's last minute", {{"LAST_ACTIVE_TIME", Value(kClock.date_part().add_seconds(86340))}}, true},
  };
  w_sql_current& w = open();
  drv.check("cbx_node2", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM GV$SQL");
    cursor("a1", 1.5, c.fields);
    query();
    EXPECT_EQ(w.dw_base.rowcount(), c.kept ? 1 : 0);
  }
  // Without the two filters, every schema and module is counted.
  exec("DELETE FROM GV$SQL");
  cursor("a1", 1.5, {{"PARSING_SCHEMA_NAME", "SYS"}, {"MODULE", "TOAD 12.1"}});
  drv.check("cbx_biz_schema_only", false);
  drv.check("cbx_tool_except", false);
  query();
  EXPECT_THAT(profile(w), ElementsAre("SYS|TOAD 12.1|SELECT|1|0|0|0|1|0|0|0|0"));
}

TEST_F(SqlCurrent, OrderSuppressionAndTotals) {
  cursor("a1", 0.5);
  cursor("a2", 2, {{"COMMAND_TYPE", 2}});
  cursor("a3", 150, {{"COMMAND_TYPE", 47}});
  cursor("a4", 40, {{"COMMAND_TYPE", 47}, {"INST_ID", 1}});
  cursor("b1", 12, {{"PARSING_SCHEMA_NAME", "HR_BATCH"}, {"MODULE", "PAYROLL"}});
  cursor("b2", 0.2, {{"PARSING_SCHEMA_NAME", "HR_BATCH"}, {"MODULE", Value()}});
  // A statement of two child cursors counts once, by its overall average.
  cursor("a5", 0.2, {{"COMMAND_TYPE", 6}});
  cursor("a5", 4, {{"COMMAND_TYPE", 6}, {"CHILD_NUMBER", 1}});
  w_sql_current& w = open();
  // The object's own sort: by command name, not command type; the grid
  // sorts nulls first.
  EXPECT_THAT(profile(w), ElementsAre("HR_BATCH||SELECT|1|0|0|1|0|0|0|0|0",
                                      "HR_BATCH|PAYROLL|SELECT|1|0|0|0|0|0|1|0|0",
                                      "SALES_APP|OrderService|INSERT|1|0|0|0|1|0|0|0|0",
                                      "SALES_APP|OrderService|PL/SQL EXECUTE|2|0|0|0|0|0|0|1|1",
                                      "SALES_APP|OrderService|SELECT|1|0|0|1|0|0|0|0|0",
                                      "SALES_APP|OrderService|UPDATE|1|0|0|0|1|0|0|0|0"));
  // A new module shows its command again.
  EXPECT_THAT(shown(w.dw_base), ElementsAre("HR_BATCH||SELECT|1|0|0|1|0|0|0|0|0",
                                            "|PAYROLL|SELECT|1|0|0|0|0|0|1|0|0",
                                            "SALES_APP|OrderService|INSERT|1|0|0|0|1|0|0|0|0",
                                            "||PL/SQL EXECUTE|2|0|0|0|0|0|0|1|1",
                                            "||SELECT|1|0|0|1|0|0|0|0|0", "||UPDATE|1|0|0|0|1|0|0|0|0"));
  EXPECT_THAT(totals(w.dw_base, {"cnt_all", "cnt_sec000_01", "cnt_sec001", "cnt_sec003", "cnt_sec100_over"}),
              ElementsAre("7 | |2 |2 |1 "));

  // "Command Compress": one row per schema and module, without a command.
  drv.check("cbx_command_compress", true);
  query();
  EXPECT_THAT(profile(w), ElementsAre("HR_BATCH|||1|0|0|1|0|0|0|0|0", "HR_BATCH|PAYROLL||1|0|0|0|0|0|1|0|0",
                                      "SALES_APP|OrderService||5|0|0|1|2|0|0|1|1"));
}

TEST_F(SqlCurrent, TheQueryPassesTheBusinessSchemasOrAll) {
  open();
  EXPECT_EQ(app::gst_parm.str.upperbound(), 2);
  EXPECT_EQ(app::gst_parm.str.value(1), Value("HR_BATCH"));
  EXPECT_EQ(app::gst_parm.str.value(2), Value("SALES_APP"));
  drv.check("cbx_biz_schema_only", false);
  query();
  EXPECT_EQ(app::gst_parm.str.value(1), Value("all"));
}

// A double-click lists the cursors of the clicked row whose own average
// lies in the range of the clicked column.
TEST_F(SqlCurrent, ADoubleClickListsTheCursorsBehindACount) {
  insert("GV$INSTANCE", {{"INST_ID", 2}, {"INSTANCE_NUMBER", 2}});
  cursor("c1", 0.005);                                    // counts as 0.01
  cursor("c1", 0.004, {{"CHILD_NUMBER", 1}});              // its own average stays under 0.01
  cursor("c2", 0.5, {{"INST_ID", 2}});
  cursor("c3", 0.09);                                     // under the limit
  cursor("c4", 250);
  cursor("s1", 0.5, {{"SERVICE", "SYS$BACKGROUND"}});
  struct Case {
    std::string column;
    std::vector<std::string> cursors;  // sql_id:inst:child
  };
  const Case cases[] = {
      {"cnt_sec000_01", {"c1:1:1"}},
      {"cnt_sec000_1", {"c1:1:0", "c3:1:0"}},  // c3 is listed although under the limit
      {"cnt_sec001", {"c2:2:0"}},
      {"cnt_sec100_over", {"c4:1:0"}},
      {"cnt_all", {"c1:1:0", "c1:1:1", "c2:2:0", "c3:1:0", "c4:1:0"}},
      {"module", {"c1:1:0", "c1:1:1", "c2:2:0", "c3:1:0", "c4:1:0"}},
      {"", {}},  // beside the columns
  };
  w_sql_current& w = open();
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  // The background service's cursor is counted, never listed.
  EXPECT_EQ(w.dw_base.getitemnumber(1, "cnt_sec001"), Value(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    double_click(w, 1, c.column);
    EXPECT_EQ(values(w.dw_dtl, {"sql_id", "inst_id", "cn"}, ":"), c.cursors);
  }
  // Outside the data rows nothing changes; the boxes count as they are now.
  double_click(w, 1, "cnt_all");
  double_click(w, 0, "cnt_all");
  EXPECT_EQ(w.dw_dtl.rowcount(), 5);
  drv.check("cbx_node2", false);
  double_click(w, 1, "cnt_all");
  EXPECT_EQ(w.dw_dtl.rowcount(), 4);
}

TEST_F(SqlCurrent, ANullModuleAndCommandCompressListTheirCursors) {
  cursor("m1", 1.5, {{"MODULE", Value()}});
  cursor("m2", 1.5, {{"COMMAND_TYPE", 2}});
  cursor("m3", 1.5, {{"COMMAND_TYPE", 6}});
  cursor("m4", 1.5, {{"PARSING_SCHEMA_NAME", "HR_BATCH"}});
  w_sql_current& w = open();
  const long null_module = row_of(w.dw_base, {{"schema_name", "SALES_APP"}, {"command_name", "SELECT"}});
  ASSERT_GT(null_module, 0);
  ASSERT_TRUE(w.dw_base.getitemstring(null_module, "module").is_null());
  double_click(w, null_module, "cnt_sec003");
  EXPECT_THAT(values(w.dw_dtl, {"sql_id"}), ElementsAre("m1"));

  drv.check("cbx_command_compress", true);
  query();
  ASSERT_THAT(profile(w), ElementsAre("HR_BATCH|OrderService||1|0|0|0|1|0|0|0|0", "SALES_APP|||1|0|0|0|1|0|0|0|0",
                                      "SALES_APP|OrderService||2|0|0|0|2|0|0|0|0"));
  double_click(w, 3, "cnt_all");
  EXPECT_THAT(values(w.dw_dtl, {"sql_id"}), ElementsAre("m2", "m3"));
}

TEST_F(SqlCurrent, TheCursorGridShowsEachCursorsFigures) {
  insert("DBA_OBJECTS", {{"OWNER", "SALES_APP"}, {"OBJECT_NAME", "PKG_ORDER"}, {"OBJECT_ID", 7001},
                         {"OBJECT_TYPE", "PACKAGE BODY"}});
  cursor("p1", 1.5, {{"EXECUTIONS", 2}, {"ELAPSED_TIME", 3.0e6}, {"CPU_TIME", 2.2e6}, {"BUFFER_GETS", 301},
                     {"ROWS_PROCESSED", 5}, {"PROGRAM_ID", 7001}, {"PLAN_HASH_VALUE", 1234567}});
  cursor("p2", 1.5, {{"PROGRAM_ID", 999}});
  w_sql_current& w = open();
  double_click(w, 1, "cnt_sec003");
  ASSERT_EQ(w.dw_dtl.rowcount(), 2);
  const auto cell = [&](long row, const char* name) { return w.dw_dtl.display_text(row, name); };
  EXPECT_EQ(cell(1, "row_no"), "1");
  EXPECT_EQ(cell(1, "first_load_time"), "03-14 08:00:00");
  EXPECT_EQ(cell(1, "last_active_time"), "03-15 09:30:00");
  EXPECT_EQ(cell(1, "phv"), "1234567 ");
  EXPECT_EQ(cell(1, "atime"), "1.500 ");
  // A wait of 0.4 s per execution keeps its decimals.
  EXPECT_EQ(cell(1, "await"), "0.400 ");
  EXPECT_EQ(cell(1, "agets"), "151");  // 150.5 rounds away from zero
  EXPECT_EQ(cell(1, "arows"), "3");
  EXPECT_EQ(cell(1, "program_name"), "SALES_APP.PKG_ORDER (PACKAGE BODY)");
  EXPECT_EQ(cell(2, "program_name"), "");
  EXPECT_EQ(cell(2, "b_text"), "Text");
  EXPECT_THAT(totals(w.dw_dtl, {"row_no"}), ElementsAre("2"));
}

TEST_F(SqlCurrent, RowButtonsOpenTheTextAndTheAnalysis) {
  cursor("q1", 1.5);
  w_sql_current& w = open();
  double_click(w, 1, "cnt_all");
  ASSERT_TRUE(w.dw_dtl.user_click_button(1, "b_text"));
  const rt::OpenedWindow& o = rt::runtime().windows_opened().back();
  EXPECT_EQ(o.class_name, "w_com_showtext");
  EXPECT_EQ(o.parm, Value("GV$SQL"));
  EXPECT_EQ(window<app::w_com_showtext>("w_com_showtext").is_arg1, "q1");

  // The analysis gets current data for the period the edits show now.
  drv.set("w_sql_current.em_fr_tm", "2026-03-14 08:30");
  ASSERT_TRUE(w.dw_dtl.user_click_button(1, "b_sql"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("q1"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-14 08:30"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));

  // The grid's own menu does the same; a row it does not hold opens nothing.
  const std::size_t opened = rt::runtime().windows_opened().size();
  rt::runtime().user_action([&] { w.dw_dtl.trigger_event("ue_callmenu", {"SQLSTAT", 2}); });
  EXPECT_EQ(rt::runtime().windows_opened().size(), opened);
}

}  // namespace
}  // namespace orvex::sennic
