// The base sheet's lifecycle, grid binding, resize flags and titles; the
// frame's ue_new, active sheet and query command; the menu's titles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "host/app/library.h"
#include "host/app/w_zr_basesheet.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/object_def.h"

namespace orvex::app::testing {
namespace {

using ::testing::ElementsAre;

const dw::Registrar d_test_dual{{
    .name = "d_test_dual",
    .sql = "SELECT DUMMY FROM DUAL",
    .columns = {{.name = "dummy", .type = dw::Type::Text}},
}};

// A sheet that notes its events and whether its grids were bound when
// ue_select ran.
class w_test_sheet : public w_zr_basesheet {
 public:
  uo_datawindow dw_detail{"dw_detail"};
  uo_datawindow dw_unbound{"dw_unbound"};

  w_test_sheet() { is_org_window_title = "Test Sheet"; }
  void create() override {
    w_zr_basesheet::create();
    note("create");
    set_design_size(2000, 1000);
    dw_base.move(0, 100);
    dw_base.resize(1000, 500);
    dw_base.set_dataobject("d_test_dual");
    add(dw_detail, {.x = 0, .y = 700, .width = 800, .height = 200});
    dw_detail.set_dataobject("d_test_dual");
    add(dw_unbound, {.x = 1200, .y = 100, .width = 500, .height = 500});
    dw_unbound.set_dataobject("d_test_dual");
    dw_unbound.ib_settransobject = false;
  }
  void open() override {
    w_zr_basesheet::open();
    note("open");
    // A grid whose object changes after the base sheet's open is bound
    // again before the first retrieval.
    dw_detail.set_dataobject("d_test_dual");
  }
  void ue_postopen() override {
    w_zr_basesheet::ue_postopen();
    note("ue_postopen");
  }
  void ue_select() override {
    note("ue_select");
    note("base " + std::to_string(dw_base.retrieve()) + " detail " + std::to_string(dw_detail.retrieve()) +
         " unbound " + std::to_string(dw_unbound.retrieve()));
  }
};
ORVEX_WINDOW(w_test_sheet)

class w_test_noretrieve : public w_zr_basesheet {
 public:
  w_test_noretrieve() { ib_start_retrieve = false; }
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_dual");
  }
  void ue_postopen() override { note("ue_postopen"); }
  void ue_select() override { note("ue_select"); }
};
ORVEX_WINDOW(w_test_noretrieve)

class w_test_basesel : public w_zr_basesheet {
 public:
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_dual");
  }
};
ORVEX_WINDOW(w_test_basesel)

using BaseSheet = AppTest;

TEST_F(BaseSheet, OpensInOrderAndBindsGridsBeforeTheFirstSelect) {
  w_zr_basesheet* w = dynamic_cast<w_zr_basesheet*>(frame().ue_new("w_test_sheet"));
  ASSERT_NE(w, nullptr);
  // ue_postopen and ue_select are posted: they run when the queue drains.
  EXPECT_THAT(trace(), ElementsAre("create", "open"));
  drv.drain();
  EXPECT_THAT(trace(), ElementsAre("create", "open", "ue_postopen", "ue_select", "base 1 detail 1 unbound -1"));
  EXPECT_EQ(w->title(), "Test Sheet");
  ASSERT_NE(w->menu(), nullptr);
  EXPECT_EQ(w->menu()->item("m_mon.m_mon_sql").text(), "SQL Run Measurement");
  EXPECT_EQ(w->menu()->item("m_sql.m_sql_analysis").text(), "SQL Analysis");
}

TEST_F(BaseSheet, WithoutStartRetrieveNoSelectRunsButTheGridsAreBound) {
  auto& w = drv.open_as<w_test_noretrieve>("w_test_noretrieve");
  EXPECT_THAT(trace(), ElementsAre("ue_postopen"));
  EXPECT_EQ(w.dw_base.retrieve(), 1);
  // The frame's query command runs it.
  EXPECT_TRUE(frame().select());
  EXPECT_THAT(trace(), ElementsAre("ue_postopen", "ue_select"));
}

TEST_F(BaseSheet, TheBaseSelectRetrievesDwBaseAndTheTitleDefaultsToSheet) {
  auto& w = drv.open_as<w_test_basesel>("w_test_basesel");
  EXPECT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_EQ(w.title(), "Sheet");
  EXPECT_EQ(w.is_org_window_title, "Sheet");
}

TEST_F(BaseSheet, GridsWithResizeFlagsFollowTheSheet) {
  auto& w = drv.open_as<w_test_sheet>("w_test_sheet");
  w.dw_detail.ib_hresize = true;  // width only
  drv.resize(3000, 1600);
  // dw_base kept its gaps to the right (1000) and bottom (400) edges.
  EXPECT_EQ(w.dw_base.width(), 2000);
  EXPECT_EQ(w.dw_base.height(), 1100);
  EXPECT_EQ(w.dw_detail.width(), 1800);
  EXPECT_EQ(w.dw_detail.height(), 200);
  EXPECT_EQ(w.dw_unbound.width(), 500);
  EXPECT_EQ(w.dw_unbound.height(), 500);
}

TEST_F(BaseSheet, FrameKnowsTheOpenSheetsAndTheActiveOne) {
  auto* first = frame().ue_new("w_test_basesel");
  auto* second = frame().ue_new("w_test_noretrieve");
  drv.drain();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(frame().sheets().size(), 2u);
  EXPECT_EQ(frame().active_sheet(), second);
  trace().clear();
  frame().select();
  EXPECT_THAT(trace(), ElementsAre("ue_select"));
  rt::runtime().activate(*first);
  EXPECT_EQ(frame().active_sheet(), first);
  EXPECT_FALSE(frame().changegraphtype());  // ib_change_graph_type is off
  second->close();
  EXPECT_EQ(frame().sheets().size(), 1u);
}

TEST_F(BaseSheet, UnknownClassIsAClearErrorNotACrash) {
  EXPECT_EQ(frame().ue_new("w_no_such_sheet"), nullptr);
  EXPECT_EQ(frame().trigger_event("ue_new", {Value("w_x; rm -rf")}), -1);
  EXPECT_THAT(message_texts(), ElementsAre("Orvex: There is no window class named \"w_no_such_sheet\".",
                                           "Orvex: There is no window class named \"w_x; rm -rf\"."));
  EXPECT_TRUE(rt::runtime().windows().empty());
  EXPECT_FALSE(frame().select());
}

TEST_F(BaseSheet, MenuItemsOpenTheirSheets) {
  drv.open("w_test_basesel");
  drv.menu("m_mon.m_mon_session");  // no such class in this program
  EXPECT_THAT(message_texts(), ElementsAre("Orvex: There is no window class named \"w_mon_session\"."));
}

}  // namespace
}  // namespace orvex::app::testing
