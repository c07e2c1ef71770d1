#include "sennic/top_sql/w_sql_compare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_graph_type.h"
#include "sennic/top_sql/tests/top_sql_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;

DateTime at(int d, int h) { return DateTime::from_civil(2026, 3, d, h, 0, 0); }

class SqlCompare : public testing::RepositoryTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  // "x" on the 13th (two instances, two plans) and the 14th, "y" on the
  // 14th only, and a snapshot at 23:59 that the default window leaves out.
  void seed() {
    snapshot(1, 1, at(13, 9));
    snapshot(1, 2, at(13, 9));
    snapshot(2, 1, at(14, 9));
    snapshot(3, 1, DateTime::from_civil(2026, 3, 14, 23, 59, 0));
    sqlstat(1, 1, "x", 2, 1.4e6, 1e6, 10);
    sqlstat(1, 2, "x", 1, 0.4e6, 0, 20, {{"PLAN_HASH_VALUE", 2}});
    sqlstat(2, 1, "x", 0, 0.3e6, 0, 0);
    sqlstat(2, 1, "y", 4, 4.4e6, 1e6, 400);
    sqlstat(3, 1, "y", 100, 100e6, 1e6, 400);
  }

  w_sql_compare& open() { return open_sheet<w_sql_compare>("w_sql_compare"); }
  std::vector<std::string> boxes(w_sql_compare& w) {
    return {w.sle_val1.text(), w.sle_val2.text(), w.sle_diff.text()};
  }
  void compare(const char* id1, const char* id2) {
    drv.set("sle_sql_id1", id1);
    drv.set("sle_sql_id2", id2);
    query();
  }
};

TEST_F(SqlCompare, OpensOnTheLastWeekWithTheNodesTheDatabaseHas) {
  for (int nodes : {1, 2, 3}) {
    app::gs_node_count = std::to_string(nodes);
    rt::runtime().reset();
    w_sql_compare& w = open();
    EXPECT_EQ(w.rb_node2.enabled(), nodes >= 2) << nodes;
    EXPECT_EQ(w.rb_node3.enabled(), nodes >= 3) << nodes;
    EXPECT_TRUE(w.rb_all.checked());
    EXPECT_EQ(w.em_fr_dt.text(), "2026-03-08");
    EXPECT_EQ(w.em_to_dt.text(), "2026-03-15");
    EXPECT_EQ(w.is_item_fullname, "Elapsed Time");
    EXPECT_THAT(boxes(w), ElementsAre("0", "0", "0"));
  }
}

TEST_F(SqlCompare, AsksForBothSqlIds) {
  w_sql_compare& w = open();
  query();
  drv.set("sle_sql_id1", "x");
  query();
  EXPECT_THAT(message_texts(), ElementsAre("확인: SQL ID 1을 입력해주십시오!!!", "확인: SQL ID 2를 입력해주십시오!!!"));
  EXPECT_THAT(boxes(w), ElementsAre("0", "0", "0"));
}

TEST_F(SqlCompare, ComparesTheDailyValuesAndTotals) {
  seed();
  w_sql_compare& w = open();
  compare("x", "y");
  // Whole seconds a day; the totals from the unrounded days (2.1 s of "x").
  EXPECT_THAT(values(w.dw_base, {"dts", "sql_id", "val"}), ElementsAre("03-13|①x|2", "03-14|①x|0", "03-14|②y|4"));
  EXPECT_THAT(boxes(w), ElementsAre("2", "4", "2"));
  EXPECT_EQ(w.dw_base.describe("gr_1.title"), "SQL 비교 : Elapsed Time (SUM)");
  EXPECT_EQ(w.dw_base.describe("gr_1.values.label"), "(Second)");
  EXPECT_EQ(w.dw_base.describe("gr_1.values.dispattr.format"), "#,##0");

  drv.click("rb_avg");
  query();
  // A day without executions has no average and is left out of the total.
  EXPECT_THAT(values(w.dw_base, {"dts", "val"}), ElementsAre("03-13|0.6", "03-14|", "03-14|1.1"));
  EXPECT_THAT(boxes(w), ElementsAre("0.600", "1.100", "0.500"));

  drv.click("rb_gets");
  query();
  EXPECT_EQ(w.dw_base.describe("gr_1.values.label"), "(Blocks)");
  EXPECT_THAT(boxes(w), ElementsAre("10", "100", "90"));
  drv.click("rb_exec");
  query();
  EXPECT_EQ(w.dw_base.describe("gr_1.values.label"), "(Count)");
  EXPECT_THAT(values(w.dw_base, {"val"}), ElementsAre("3", "0", "4"));

  // One node: instance 2 alone.
  drv.click("rb_node2");
  drv.click("rb_sum");
  query();
  EXPECT_THAT(values(w.dw_base, {"dts", "sql_id", "val"}), ElementsAre("03-13|①x|1"));
  EXPECT_THAT(boxes(w), ElementsAre("1", "", ""));
}

TEST_F(SqlCompare, ShowsOneSeriesForTheSameSqlIdTwice) {
  seed();
  w_sql_compare& w = open();
  compare("y", "y");
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("①y"));
  EXPECT_THAT(boxes(w), ElementsAre("4", "", ""));
  compare("none", "nothing");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_THAT(boxes(w), ElementsAre("", "", ""));
}

TEST_F(SqlCompare, OpensEitherSqlIdInTheAnalysisOverTheEditsPeriod) {
  w_sql_compare& w = open();
  drv.click("cb_1");  // no SQL ID: nothing
  EXPECT_TRUE(opened_besides("w_sql_compare").empty());
  drv.set("sle_sql_id2", "y");
  drv.set("em_fr_tm", "09:00");
  drv.click("cb_2");
  EXPECT_THAT(opened_besides("w_sql_compare"), ElementsAre("w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("y"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_hist", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-08 09:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));
  (void)w;
}

TEST_F(SqlCompare, ChangesTheGraphTypeWithoutRetrieving) {
  seed();
  w_sql_compare& w = open();
  compare("x", "y");
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& win) {
    auto& chooser = dynamic_cast<app::w_com_graph_type&>(win);
    EXPECT_TRUE(chooser.choose(chooser.entries().front()));
  });
  rt::runtime().user_action([] { app::frame().changegraphtype(); });
  EXPECT_NE(w.dw_base.describe("gr_1.graphtype"), "7");
  EXPECT_THAT(boxes(w), ElementsAre("2", "4", "2"));
}

}  // namespace
}  // namespace orvex::sennic
