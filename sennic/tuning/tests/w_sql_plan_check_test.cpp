// The plan-change check: the statements with two or more plans, current or
// from the connected database's repository; the sharing reasons and
// optimizer environments of the current row; the filters and drill-downs.

#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "sennic/tuning/w_sql_plan_check.h"

namespace orvex::sennic {
namespace {

// Seeds rows into the views the sheet reads and then drives the real window, so the expected
// strings below follow from the numbers seeded here.
class PlanCheck : public app::testing::SheetTest {
 protected:
  // Two children with the default figures make the totals used below: executions 2 + 2 = 4,
  // elapsed 6000000 microseconds = 6 seconds, so 1.5 seconds per execution, and 200 buffer gets /
  // 4 = 50.
  static void cursor(const char* sql_id, long inst, long child, double plan, const char* schema, const char* text,
                     double execs = 2, double elapsed = 3000000) {
    insert("GV$SQL", {{"INST_ID", inst}, {"SQL_ID", sql_id}, {"CHILD_NUMBER", child}, {"PLAN_HASH_VALUE", plan},
                      {"PARSING_SCHEMA_NAME", schema}, {"SQL_TEXT", text}, {"MODULE", "APP.EXE"},
                      {"EXECUTIONS", execs}, {"ELAPSED_TIME", elapsed}, {"BUFFER_GETS", 100.0},
                      {"ROWS_PROCESSED", 3.0}, {"LAST_ACTIVE_TIME", Value(app::testing::kClock.add_days(-1))}});
  }
  // Each statement has two children, and all but a4 have two different plan hashes. a1 and a6 are
  // meant to be listed; a2 to a5 each break one condition of the list.
  static void seed_now() {
    // The two children sit on instances 2 and 3, and the list is expected to show 2, the smaller
    // one.
    cursor("a1", 2, 0, 11, "APP", "SELECT A FROM T");
    cursor("a1", 3, 1, 12, "APP", "SELECT A FROM T");
    cursor("a2", 1, 0, 21, "APP", "SELECT B FROM T");
    cursor("a2", 1, 1, 22, "HR", "SELECT B FROM T");        // two schemas
    cursor("a3", 1, 0, 31, "SYS", "SELECT C FROM T");
    cursor("a3", 1, 1, 32, "SYS", "SELECT C FROM T");       // SYS
    cursor("a4", 1, 0, 0, "APP", "INSERT INTO T");
    cursor("a4", 1, 1, 0, "APP", "INSERT INTO T");          // no plan
    cursor("a5", 1, 0, 51, "APP", "EXPLAIN PLAN FOR SELECT 1");
    cursor("a5", 1, 1, 52, "APP", "EXPLAIN PLAN FOR SELECT 1");
    // The words begin at character 201, so a check of the first 200 characters does not see them
    // and a6 stays in the list.
    const std::string late = std::string(200, 'x') + "EXPLAIN PLAN";
    cursor("a6", 1, 0, 61, "APP", late.c_str());
    cursor("a6", 1, 1, 62, "APP", late.c_str());           // only past 200 characters
  }
};

TEST_F(PlanCheck, CurrentDataListsTheStatementsWithTwoPlansUnderOneSchema) {
  seed_now();
  auto& w = open_sheet<w_sql_plan_check>("w_sql_plan_check");
  // The default period runs from midnight seven days back to the last minute of the current day.
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-08 00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 23:59");
  EXPECT_EQ(w.dw_base.rowcount(), 0);  // nothing until the query
  // The box starts ticked; clearing it keeps its filter out of this result, so what is missing
  // from the list was left out by the query itself.
  drv.check("cbx_except_nonbiz_sql", false);
  query();
  EXPECT_EQ(values(w.dw_base, {"sql_id", "plan_count", "sum_exec", "sum_time", "avg_time", "avg_gets", "inst_id"}),
            (std::vector<std::string>{"a1|2|4|6|1.5|50|2", "a6|2|4|6|1.5|50|1"}));
  // "SQLSTAT" hands over the class and the sheet's period.
  drv.set("em_fr_tm", "2026-03-13 09:00");
  ASSERT_TRUE(w.dw_base.user_menu(1, "SQLSTAT"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("a1"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  // The start was edited after the query, so this value shows that the drill-down reads the field
  // at the moment of the click and not the period of the last query.
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-13 09:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));
}

TEST_F(PlanCheck, TheDetailsShowTheSharingReasonsAndTheEnvironments) {
  seed_now();
  // Only child 1 differs in optimizer mode. The detail has one row per reason and not per child,
  // so a single Y among the three children must win over the N of the others.
  for (long child : {0, 1, 2})
    insert("GV$SQL_SHARED_CURSOR", {{"INST_ID", 2}, {"SQL_ID", "a1"}, {"CHILD_NUMBER", child},
                                    {"OPTIMIZER_MISMATCH", child == 1 ? "Y" : "N"}, {"BIND_MISMATCH", "N"},
                                    {"INCOMPLETE_CURSOR", "Y"}, {"REASON", "<ChildNode/>"}});
  // Three environments with two parameters each make six rows. optimizer_mode has two values among
  // them and cpu_count is 8 throughout, so only the first counts as different.
  for (auto [inst, child, value] : {std::tuple{2L, 0L, "ALL_ROWS"}, {2L, 1L, "FIRST_ROWS"}, {3L, 0L, "ALL_ROWS"}}) {
    insert("GV$SQL_OPTIMIZER_ENV", {{"INST_ID", inst}, {"SQL_ID", "a1"}, {"CHILD_NUMBER", child},
                                    {"NAME", "optimizer_mode"}, {"VALUE", value}, {"ISDEFAULT", "YES"}});
    insert("GV$SQL_OPTIMIZER_ENV", {{"INST_ID", inst}, {"SQL_ID", "a1"}, {"CHILD_NUMBER", child},
                                    {"NAME", "cpu_count"}, {"VALUE", "8"}, {"ISDEFAULT", "YES"}});
  }
  auto& w = open_sheet<w_sql_plan_check>("w_sql_plan_check");
  drv.check("cbx_except_nonbiz_sql", false);
  query();
  ASSERT_TRUE(w.dw_base.user_select_row(1));
  EXPECT_EQ(w.dw_cursor.rowcount(), 65);  // every column of the view but the four keys
  EXPECT_EQ(w.dw_cursor.getitem(row_of(w.dw_cursor, {{"change_type", "OPTIMIZER_MISMATCH"}}), "cursor_value"),
            Value("Y"));
  EXPECT_EQ(w.dw_cursor.getitem(row_of(w.dw_cursor, {{"change_type", "INCOMPLETE_CURSOR"}}), "cursor_value"),
            Value());  // not read by the standard object
  EXPECT_EQ(w.dw_cursor.getitem(row_of(w.dw_cursor, {{"change_type", "REASON"}}), "cursor_value"), Value());
  // One reason out of the 65 rows holds Y, and the total counts just that one.
  EXPECT_EQ(totals(w.dw_cursor, {"cursor_value"}), (std::vector<std::string>{"1"}));
  // diff_yn marks the parameter and not the single row: ALL_ROWS on instance 2 carries 1 because
  // FIRST_ROWS exists elsewhere. The instances 2, 3, 2 are child 0 on both instances, followed by
  // child 1.
  EXPECT_EQ(values(w.dw_opt_env, {"name", "diff_yn", "value", "inst_id"}),
            (std::vector<std::string>{"optimizer_mode|1|ALL_ROWS|2", "optimizer_mode|1|ALL_ROWS|3",
                                      "optimizer_mode|1|FIRST_ROWS|2", "cpu_count|0|8|2", "cpu_count|0|8|3",
                                      "cpu_count|0|8|2"}));
  EXPECT_EQ(totals(w.dw_opt_env, {"diff_yn"}), (std::vector<std::string>{"3"}));
  // The box narrows both details at once: the one reason with Y and the three optimizer_mode rows
  // remain.
  drv.check("cbx_diff", true);
  EXPECT_EQ(w.dw_cursor.rowcount(), 1);
  EXPECT_EQ(w.dw_opt_env.rowcount(), 3);
  EXPECT_EQ(totals(w.dw_opt_env, {"diff_yn"}), (std::vector<std::string>{"3"}));
  // Clearing the box brings the six rows back without another query, so the rows were hidden and
  // not discarded.
  drv.check("cbx_diff", false);
  EXPECT_EQ(w.dw_opt_env.rowcount(), 6);
}

TEST_F(PlanCheck, VersionTenReadsTheIncompleteCursorColumn) {
  insert("GV$SQL_SHARED_CURSOR", {{"INST_ID", 1}, {"SQL_ID", "a1"}, {"CHILD_NUMBER", 0}, {"INCOMPLETE_CURSOR", "Y"}});
  // The same stored row is read under both versions, so a difference in the result comes from the
  // data object chosen.
  for (int version : {10, 19}) {
    SCOPED_TRACE(version);
    // The windows of the previous pass go first, and the version is set before the sheet opens,
    // because the data object is already expected to be chosen once it is open.
    rt::runtime().reset();
    app::gi_db_version = version;
    auto& w = open_sheet<w_sql_plan_check>("w_sql_plan_check");
    EXPECT_EQ(w.dw_cursor.dataobject(),
              version == 10 ? "d_sql_plan_check_shared_cursor_10" : "d_sql_plan_check_shared_cursor");
    // The detail is read directly by SQL ID and instance, without a row selected in the main list.
    w.dw_cursor.retrieve(Value("a1"), Value(1));
    EXPECT_EQ(w.dw_cursor.getitem(row_of(w.dw_cursor, {{"change_type", "INCOMPLETE_CURSOR"}}), "cursor_value"),
              version == 10 ? Value("Y") : Value());
  }
  // The version is a global that outlives the sheet, so it goes back to 19 for the tests that
  // follow.
  app::gi_db_version = 19;
}

TEST_F(PlanCheck, HistoryReadsTheConnectedDatabaseAndKeepsRowsWithoutText) {
  // The connected database is number 7, so h2, stored under 8, must not appear although it has two
  // plans as well.
  exec("UPDATE SIM$SETTING SET VALUE = '7' WHERE NAME = 'dbid'");
  // The fraction snap / 1000 only spreads the times: snapshot 101 begins 1.899 days before the
  // clock and 102 slightly later, both well inside the default period.
  for (auto [dbid, snap] : {std::pair{7.0, 101.0}, {7.0, 102.0}, {8.0, 101.0}, {8.0, 103.0}}) {
    insert("DBA_HIST_SNAPSHOT", {{"DBID", dbid}, {"SNAP_ID", snap}, {"INSTANCE_NUMBER", 1},
                                 {"BEGIN_INTERVAL_TIME", Value(app::testing::kClock.add_days(-2 + snap / 1000))},
                                 {"END_INTERVAL_TIME", Value(app::testing::kClock.add_days(-1 + snap / 1000))}});
  }
  // One execution of 2 seconds per row, so the two snapshots of h1 give sum_exec 2 and an average
  // time of 2.
  auto stat = [&](double dbid, double snap, const char* sql_id, double plan) {
    insert("DBA_HIST_SQLSTAT", {{"DBID", dbid}, {"SNAP_ID", snap}, {"INSTANCE_NUMBER", 1}, {"SQL_ID", sql_id},
                                {"PLAN_HASH_VALUE", plan}, {"PARSING_SCHEMA_NAME", "APP"}, {"EXECUTIONS_DELTA", 1},
                                {"ELAPSED_TIME_DELTA", 2000000}, {"BUFFER_GETS_DELTA", 10}});
  };
  stat(7, 101, "h1", 1);
  stat(7, 102, "h1", 2);
  stat(8, 101, "h2", 1);
  stat(8, 103, "h2", 2);  // another database's repository
  stat(7, 101, "h3", 1);
  stat(7, 102, "h3", 2);
  insert("DBA_HIST_SQLTEXT", {{"DBID", 7}, {"SQL_ID", "h3"}, {"SQL_TEXT", "/* SQL Analyze(1) */ SELECT 1"}});
  // Instance 3 is inserted first and holds Y, while instance 2 holds N. Taking the first row or
  // merging the instances would show Y; the N expected below needs the smaller instance.
  insert("GV$SQL_SHARED_CURSOR", {{"INST_ID", 3}, {"SQL_ID", "h1"}, {"CHILD_NUMBER", 0}, {"BIND_MISMATCH", "Y"}});
  insert("GV$SQL_SHARED_CURSOR", {{"INST_ID", 2}, {"SQL_ID", "h1"}, {"CHILD_NUMBER", 0}, {"BIND_MISMATCH", "N"}});
  auto& w = open_sheet<w_sql_plan_check>("w_sql_plan_check");
  drv.check("rb_hist", true);
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_plan_check");
  query();
  // h1 has no repository text and stays; h3 is the program's own analysis.
  EXPECT_EQ(values(w.dw_base, {"sql_id", "fr_snap_id", "to_snap_id", "dbid", "sum_exec", "avg_time"}),
            (std::vector<std::string>{"h1|101|102|7|2|2"}));
  // The details of a repository row: the smallest instance holding a cursor.
  ASSERT_TRUE(w.dw_base.user_select_row(1));
  EXPECT_EQ(w.dw_cursor.getitem(row_of(w.dw_cursor, {{"change_type", "BIND_MISMATCH"}}), "cursor_value"), Value("N"));
  // The drill-downs hand over the class and the period.
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("DBA_HIST_SQLTEXT"));
  EXPECT_TRUE(message_texts().empty());
}

// No query runs here: the test compares the filter text of the list, which a change of data object
// could otherwise lose.
TEST_F(PlanCheck, TheNonBusinessFilterHoldsAcrossAChangeOfClass) {
  seed_now();
  cursor("b1", 1, 0, 81, "APP", "SELECT /* orvex */ 1 FROM DUAL");
  auto& w = open_sheet<w_sql_plan_check>("w_sql_plan_check");
  ASSERT_TRUE(w.cbx_except_nonbiz_sql.checked());
  const std::string filter = w.dw_base.filter_text();
  drv.check("rb_hist", true);
  drv.check("rb_now", true);
  EXPECT_EQ(w.dw_base.filter_text(), filter);
  drv.check("cbx_except_nonbiz_sql", false);
  // The text changes with the box, which proves that the equality above compared the box's own
  // filter and not two texts without it.
  EXPECT_NE(w.dw_base.filter_text(), filter);
}

}  // namespace
}  // namespace orvex::sennic
