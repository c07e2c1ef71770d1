// The SQL monitor's detail pages: which page loads when, from which source,
// and how often it asks the database; the buttons of each page; the compare
// grid; the drill-downs of the list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_showtext.h"
#include "sennic/sql_monitor/tests/sql_monitor_fixture.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SqlMonitorPages : public SqlMonitor {
 protected:
  void SetUp() override {
    SqlMonitor::SetUp();
    entry(1, {{"SID", 10}, {"SQL_ID", "a1"}});
    entry(2, {{"SID", 20}, {"SQL_ID", "a1"}});
    entry(3, {{"SID", 30}, {"SQL_ID", "b2"}, {"SQL_TEXT", "SELECT B FROM T"}});
    entry(4, {{"SID", 40}, {"SQL_ID", "c3"}, {"SQL_TEXT", std::string(1990, 'x') + "0123456789ABCDEF"}});
    repository_text("a1", "SELECT A\nFROM T\r\nWHERE 1 = 1");
    insert("GV$SQL", {{"INST_ID", 1}, {"SQL_ID", "b2"}, {"CHILD_NUMBER", 0}, {"SQL_TEXT", "SELECT B FROM T"},
                      {"SQL_FULLTEXT", "SELECT B\nFROM T"}});
    for (double key : {1, 2}) {
      plan_line(key, 0, "SELECT STATEMENT", Value());
      plan_line(key, 1, "TABLE ACCESS", "FULL", {{"PLAN_OBJECT_OWNER", "APP"}, {"PLAN_OBJECT_NAME", "T"},
                                                   {"PLAN_CARDINALITY", 12000}});
    }
  }

  w_sql_monitor& opened_and_queried() {
    w_sql_monitor& w = open();
    query();
    return w;
  }

  // The execution rows by SID: 10, 20, 30, 40 are rows 1 to 4.
  static long row_of_sid(const w_sql_monitor& w, long sid) { return row_of(w.dw_base, {{"sid", sid}}); }
};

TEST_F(SqlMonitorPages, TheTextComesFromTheRepositoryThenTheSharedPoolThenTheList) {
  w_sql_monitor& w = opened_and_queried();
  EXPECT_EQ(w.mle_sql.text(), "-- SQL_ID : a1\r\nSELECT A\r\nFROM T\r\nWHERE 1 = 1");
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 30)));
  EXPECT_EQ(w.mle_sql.text(), "-- SQL_ID : b2\r\nSELECT B\r\nFROM T");
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 40)));
  EXPECT_EQ(w.mle_sql.text(), "-- SQL_ID : c3\r\n" + std::string(1990, 'x') + "0123456789");
  EXPECT_EQ(w.is_prev_sql_id, "c3");
}

TEST_F(SqlMonitorPages, TheSameSqlsTextIsNotAskedForAgain) {
  w_sql_monitor& w = opened_and_queried();
  w.mle_sql.selecttext(4, 6);
  const std::uint64_t before = statements();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 20)));
  EXPECT_EQ(statements(), before);
  EXPECT_EQ(w.mle_sql.selectedstart(), 4);
  EXPECT_EQ(w.mle_sql.selectedlength(), 6);
  // Nor after a new query that comes back to the same SQL.
  query();
  EXPECT_EQ(statements(), before + 1);  // the list alone
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 30)));
  EXPECT_EQ(statements(), before + 2);
}

// A query loads the page in view once, though the grid's own row change and
// the query's trigger both ask for it.
TEST_F(SqlMonitorPages, AQueryLoadsThePageInViewOnce) {
  w_sql_monitor& w = opened_and_queried();
  for (int page : {1, 2, 3}) {
    SCOPED_TRACE(page);
    drv.tab("tab_dtl", page);
    w.is_prev_sql_id.clear();
    const std::uint64_t before = statements();
    query();
    EXPECT_EQ(statements(), before + 2);  // the list and the page
  }
  drv.tab("tab_dtl", 4);
  const std::uint64_t before = statements();
  query();
  EXPECT_EQ(statements(), before + 1);
}

TEST_F(SqlMonitorPages, ThePlanAndTheReportAreFetchedOnEveryRowChange) {
  w_sql_monitor& w = opened_and_queried();
  drv.tab("tab_dtl", 2);
  EXPECT_THAT(values(w.dw_plan, {"id", "operation", "object_name", "plan_rows"}),
              ElementsAre("0|SELECT STATEMENT||", "1| TABLE ACCESS FULL|T|12000"));
  EXPECT_EQ(w.dw_plan.display_text(2, "plan_rows"), "12,000 ");
  EXPECT_TRUE(w.dw_plan.redraw());
  std::uint64_t before = statements();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 20)));
  EXPECT_EQ(statements(), before + 1);
  EXPECT_EQ(w.dw_plan.rowcount(), 2);
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 30)));
  EXPECT_EQ(w.dw_plan.rowcount(), 0);

  drv.tab("tab_dtl", 3);
  EXPECT_THAT(w.mle_rep.text(), HasSubstr("SQL Monitoring Report\r\n"));
  EXPECT_THAT(w.mle_rep.text(), HasSubstr(" SQL ID              :  b2\r\n"));
  EXPECT_THAT(w.mle_rep.text(), HasSubstr(" Session             :  SCOTT (30:7)\r\n"));
  before = statements();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 10)));
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 10)));
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 20)));
  EXPECT_EQ(statements(), before + 2);  // a click on the current row changes nothing
  EXPECT_THAT(w.mle_rep.text(), HasSubstr(" Session             :  SCOTT (20:7)\r\n"));

  // An execution the database no longer monitors empties the report.
  exec("DELETE FROM GV$SQL_MONITOR WHERE KEY = 1");
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 10)));
  EXPECT_EQ(w.mle_rep.text(), "");
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(SqlMonitorPages, OnlyThePageInViewIsLoaded) {
  w_sql_monitor& w = opened_and_queried();
  drv.tab("tab_dtl", 4);
  const std::uint64_t before = statements();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of_sid(w, 30)));
  EXPECT_EQ(statements(), before);
  // The text page still shows the first execution's text until it comes
  // into view again.
  EXPECT_THAT(w.mle_sql.text(), HasSubstr("-- SQL_ID : a1"));
  drv.tab("tab_dtl", 1);
  EXPECT_THAT(w.mle_sql.text(), HasSubstr("-- SQL_ID : b2"));
  EXPECT_EQ(w.dw_plan.rowcount(), 0);  // never brought into view
}

TEST_F(SqlMonitorPages, EachPageHasItsButtons) {
  w_sql_monitor& w = opened_and_queried();
  struct Case {
    long page;
    bool copy_shown;
    std::string caption;
    bool report_shown;
  };
  // The plan page hides the copy button and keeps its last caption.
  const Case cases[] = {{1, true, "Copy SQL Text", false},      {3, true, "Copy Report", true},
                        {2, false, "Copy Report", false},       {4, true, "ReSet Stat Compare", false},
                        {2, false, "ReSet Stat Compare", false}, {1, true, "Copy SQL Text", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    drv.tab("tab_dtl", c.page);
    EXPECT_EQ(w.is_active_tab, c.page);
    EXPECT_EQ(w.cb_copy.visible(), c.copy_shown);
    EXPECT_EQ(w.cb_copy.text(), c.caption);
    EXPECT_EQ(w.cb_html_report.visible(), c.report_shown);
  }
}

TEST_F(SqlMonitorPages, CopyTakesTheWholeTextAndResetEmptiesTheCompareGrid) {
  w_sql_monitor& w = opened_and_queried();
  drv.type("mle_sql", w.mle_sql.text() + "\r\n-- mine");
  drv.click("cb_copy");
  EXPECT_EQ(rt::runtime().clipboard(), "-- SQL_ID : a1\r\nSELECT A\r\nFROM T\r\nWHERE 1 = 1\r\n-- mine");
  EXPECT_EQ(w.mle_sql.selectedtext(), rt::runtime().clipboard());

  drv.tab("tab_dtl", 3);
  drv.click("cb_copy");
  EXPECT_EQ(rt::runtime().clipboard(), w.mle_rep.text());

  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_tun"));
  drv.tab("tab_dtl", 4);
  drv.click("cb_copy");
  EXPECT_EQ(w.dw_comp.rowcount(), 0);
  EXPECT_TRUE(rt::runtime().messages().empty());
  ASSERT_TRUE(w.dw_base.user_click_button(3, "b_org"));
  EXPECT_EQ(w.dw_comp.rowcount(), 1);
}

TEST_F(SqlMonitorPages, TheCompareGridTakesCopiesOfTheClickedRows) {
  w_sql_monitor& w = opened_and_queried();
  auto& comp = w.dw_comp;
  const std::vector<std::string> cols = {"sid", "sql_id", "elapsed_time", "monitor_key"};
  // "Tuning SQL" on an empty grid: an empty row 1, the execution in row 2.
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 30), "b_tun"));
  EXPECT_THAT(values(comp, cols), ElementsAre("|||", "30|b2|12.5|3"));
  EXPECT_THAT(selected_rows(comp), ElementsAre(2));
  // "Original SQL" fills row 1; the button acts on its own row, not the selected one.
  EXPECT_EQ(w.dw_base.getselectedrow(0), 1);
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 40), "b_org"));
  EXPECT_THAT(values(comp, cols), ElementsAre("40|c3|12.5|4", "30|b2|12.5|3"));
  EXPECT_THAT(selected_rows(comp), ElementsAre(1));
  EXPECT_EQ(w.dw_base.getselectedrow(0), 1);
  // Both buttons replace their row and add none.
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 10), "b_org"));
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 20), "b_tun"));
  EXPECT_THAT(values(comp, {"sid"}), ElementsAre("10", "20"));
  // Every column is copied, the hidden ones too.
  for (long c = 1; c <= static_cast<long>(comp.definition().columns.size()); ++c)
    EXPECT_EQ(comp.getitem(2, c), w.dw_base.getitem(row_of_sid(w, 20), c)) << c;

  comp.reset();
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 10), "b_org"));
  EXPECT_THAT(values(comp, {"sid"}), ElementsAre("10"));
}

TEST_F(SqlMonitorPages, DrillDownsOpenTheTextAndTheAnalysis) {
  w_sql_monitor& w = opened_and_queried();
  drv.set("em_fr_tm", "2026-03-14 08:30");
  // "SQL" on a row that is not the selected one: that row's SQL ID, the
  // period the edits show.
  ASSERT_TRUE(w.dw_base.user_click_button(row_of_sid(w, 30), "b_sql"));
  EXPECT_THAT(opened_besides("w_sql_monitor"), ElementsAre("w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("b2"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-14 08:30"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));

  ASSERT_TRUE(w.dw_base.user_menu(row_of_sid(w, 40), "SQLTEXT"));
  const rt::OpenedWindow& o = rt::runtime().windows_opened().back();
  EXPECT_EQ(o.class_name, "w_com_showtext");
  EXPECT_EQ(o.parm, Value("GV$SQL"));
  EXPECT_EQ(window<app::w_com_showtext>("w_com_showtext").is_arg1, "c3");
}

}  // namespace
}  // namespace orvex::sennic::testing
