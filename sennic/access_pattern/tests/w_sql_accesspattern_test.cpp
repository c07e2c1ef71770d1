// The access-pattern sheet: its opening contract, the table choice, the
// views, the plan popup and the drill-downs.

#include <gmock/gmock.h>

#include "host/app/w_com_search.h"
#include "host/runtime/keys.h"
#include "sennic/access_pattern/tests/access_fixture.h"
#include "sennic/access_pattern/w_sql_accesspattern.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AccessPattern : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    table("APP", "ORDERS");
    table("APP", "ORDER_ITEMS");
    table("APP", "ORDERS_HIST");
    table("HR", "ORDERS");
    index("APP", "ORDERS_IX1", "APP", "ORDERS");
    plan("a", 11, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1", {{"ACCESS_PREDICATES", "\"ID\"=:B1"}});
    plan("a", 11, "TABLE ACCESS", "FULL", "APP", "ORDERS", {{"ID", 2}, {"DEPTH", 1}, {"FILTER_PREDICATES", "A=1"}});
    plan("a", 11, "TABLE ACCESS", "FULL", "APP", "ORDERS", {{"INST_ID", 2}, {"CHILD_NUMBER", 3}});
    plan("a", 11, "TABLE ACCESS", "FULL", "APP", "ORDERS", {{"INST_ID", 3}, {"CHILD_NUMBER", 5}});
    cursor("a", 11, "select a from orders");
    cursor("a", 11, "select a from orders", {{"INST_ID", 2}, {"CHILD_NUMBER", 3}});
    cursor("a", 11, "select a from orders", {{"INST_ID", 3}, {"CHILD_NUMBER", 5}});
    plan("h", 22, "TABLE ACCESS", "FULL", "HR", "ORDERS");
    cursor("h", 22, "select h");
  }
  w_sql_accesspattern& open_on(const char* owner, const char* table_name) {
    app::f_com_parm_init();
    app::gst_parm.str.set(1, std::string(owner));
    if (table_name) app::gst_parm.str.set(2, std::string(table_name));
    return open_sheet<w_sql_accesspattern>("w_sql_accesspattern");
  }
};

TEST_F(AccessPattern, OpensOnTheTableHandedOverAndQueriesIt) {
  auto& w = open_on("APP", "ORDERS");
  EXPECT_TRUE(app::gst_parm.str.empty());
  EXPECT_EQ(w.ddlb_owner.text(), "APP");
  EXPECT_EQ(w.sle_table_name.text(), "ORDERS");
  EXPECT_EQ(w.title(), "Table Access Pattern - APP.ORDERS");
  EXPECT_TRUE(w.cb_table.enabled());
  EXPECT_THAT(values(w.dw_ind, {"object_name"}), ElementsAre("ORDERS", "ORDERS_IX1"));
  EXPECT_THAT(selected_rows(w.dw_ind), ElementsAre(1));
  EXPECT_THAT(values(w.dw_base, {"sql_id", "ap"}), ElementsAre("a|FULL"));
  EXPECT_EQ(w.em_fr_dt.text(), "2026-02-13");
  EXPECT_EQ(w.em_to_dt.text(), "2026-03-15");
}

TEST_F(AccessPattern, OpenedWithoutATableQueriesNothing) {
  app::gs_default_owner = "APP";
  auto& w = open_sheet<w_sql_accesspattern>("w_sql_accesspattern");
  EXPECT_EQ(w.ddlb_owner.text(), "APP");
  EXPECT_EQ(w.title(), "Table Access Pattern");
  EXPECT_EQ(w.dw_ind.rowcount(), 0);
  EXPECT_FALSE(w.cb_table.enabled());
}

TEST_F(AccessPattern, ViewsRetrieveTheirObjectAndDoubleClickChoosesTheObject) {
  auto& w = open_on("APP", "ORDERS");
  drv.click("rb_all");
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_accesspattern_list");
  EXPECT_FALSE(w.em_fr_dt.enabled());
  EXPECT_FALSE(w.st_click_msg.visible());
  EXPECT_THAT(values(w.dw_base, {"sql_id", "t01", "x00"}), ElementsAre("a|TAB FULL|X00 RS"));
  EXPECT_TRUE(w.dw_ind.user_double_click_row(2));
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_accesspattern_list");
  drv.click("rb_obj");
  EXPECT_TRUE(w.st_click_msg.visible());
  EXPECT_TRUE(w.em_fr_dt.enabled());
  EXPECT_TRUE(w.dw_ind.user_double_click_row(2));
  EXPECT_THAT(values(w.dw_base, {"object_name", "ap"}), ElementsAre("ORDERS_IX1|RS"));
  drv.click("rb_full");
  EXPECT_THAT(values(w.dw_base, {"sql_id", "filter_pred"}), ElementsAre("a|A=1"));
}

TEST_F(AccessPattern, TypedNameFindsTheTableOrOpensTheOwnersListOrDoesNothing) {
  auto& w = open_on("APP", nullptr);
  std::vector<std::string> listed;
  rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& win) {
    auto& list = dynamic_cast<app::w_com_search&>(win);
    listed = list.entries();
    list.cb_cancel.user_click();
  });
  drv.set("sle_table_name", "orders");  // exact, though others contain it
  EXPECT_EQ(w.sle_table_name.text(), "ORDERS");
  EXPECT_EQ(w.title(), "Table Access Pattern - APP.ORDERS");
  EXPECT_TRUE(listed.empty());
  drv.set("sle_table_name", "order");  // several
  EXPECT_THAT(listed, ElementsAre("ORDERS", "ORDERS_HIST", "ORDER_ITEMS"));
  EXPECT_EQ(w.is_table_name, "ORDERS");
  listed.clear();
  drv.set("sle_table_name", "ITEMS");  // one, partly
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(w.sle_table_name.text(), "ITEMS");
  EXPECT_TRUE(app::gst_parm.str.empty());
}

TEST_F(AccessPattern, APickFromTheOwnerShownIsQueriedUnderThatOwner) {
  auto& w = open_on("APP", "ORDERS");
  rt::runtime().set_modal_handler("w_com_search", [](rt::Window& win) {
    EXPECT_TRUE(dynamic_cast<app::w_com_search&>(win).choose("ORDERS"));
  });
  drv.type("ddlb_owner", "HR");
  drv.click("cb_table_name");
  EXPECT_EQ(w.is_owner, "HR");
  EXPECT_EQ(w.title(), "Table Access Pattern - HR.ORDERS");
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("h"));
  EXPECT_TRUE(app::gst_parm.str.empty());
}

TEST_F(AccessPattern, ATableWithoutObjectsEmptiesThePerObjectView) {
  auto& w = open_on("APP", "ORDERS");
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  w.is_table_name = "NOSUCH";
  w.ue_select();
  EXPECT_EQ(w.title(), "Table Access Pattern");
  EXPECT_FALSE(w.cb_table.enabled());
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(AccessPattern, PlanPopupShowsTheLocalNewestChildOrTheHighestInstanceAndHidesWithoutAPlan) {
  auto& w = open_on("APP", "ORDERS");
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_plan"));
  EXPECT_TRUE(w.dw_plan.visible());
  EXPECT_EQ(w.dw_plan.title(), "SQL Plan - a (Plan Hash Value:11, Child Number:0, Instance:1)");
  EXPECT_THAT(values(w.dw_plan, {"id", "pred_flag", "operation"}),
              ElementsAre("1|a|INDEX RANGE SCAN", "2|f| TABLE ACCESS FULL"));
  exec("DELETE FROM GV$SQL WHERE INST_ID = 1");
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_plan"));
  EXPECT_EQ(w.dw_plan.title(), "SQL Plan - a (Plan Hash Value:11, Child Number:5, Instance:3)");
  w.key(static_cast<long>(rt::KeyCode::Escape), 0);
  EXPECT_FALSE(w.dw_plan.visible());
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_plan"));
  exec("DELETE FROM GV$SQL");
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_plan"));
  EXPECT_FALSE(w.dw_plan.visible());
}

TEST_F(AccessPattern, RowButtonsAndDrillDownsHandOverTheRowsStatementAndTheShownTable) {
  auto& w = open_on("APP", "ORDERS");
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_sql"));
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  EXPECT_THAT(opened_besides("w_sql_accesspattern"), ElementsAre("w_sql_analysis", "w_com_showtext"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("GV$SQL"));
}

}  // namespace
}  // namespace orvex::sennic::testing
