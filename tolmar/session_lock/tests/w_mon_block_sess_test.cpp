// The blocking-chain sheet: its tree with marks, colours, suppressed heads
// and counts, the hand-over of a row to the SQL analysis and the
// active-session-history sheets, and auto refresh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_ana_ash.h"
#include "tolmar/session_lock/tests/chain_fixture.h"
#include "tolmar/session_lock/w_mon_block_sess.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr long kRed = 255;           // RGB(255,0,0)
constexpr long kBlue = 16711680;     // RGB(0,0,255)
constexpr long kNavy = 8388608;      // RGB(0,0,128)

class BlockSessSheet : public BlockChains {
 protected:
  w_mon_block_sess& open() { return open_sheet<w_mon_block_sess>("w_mon_block_sess"); }
  static std::vector<std::string> opened() { return opened_besides("w_mon_block_sess"); }
};

TEST_F(BlockSessSheet, OpensOnTheTreeInLevelOrderWithMarksAndSuppressedHeads) {
  w_mon_block_sess& w = open();
  EXPECT_EQ(w.title(), "Active Session History");
  std::vector<std::string> controls;
  for (rt::Control* c : w.controls()) controls.push_back(c->name());
  EXPECT_THAT(controls, ElementsAre("dw_base", "em_sec", "cbx_auto", "st_12", "st_13"));
  EXPECT_EQ(w.cbx_auto.text(), "Auto Refresh");
  EXPECT_FALSE(w.cbx_auto.checked());
  EXPECT_EQ(w.st_12.text(), "Interval:");
  EXPECT_EQ(w.st_13.text(), "sec");
  EXPECT_EQ(w.em_sec.text(), "20");
  EXPECT_EQ(w.em_sec.mask(), "###");
  EXPECT_EQ(w.em_sec.minmax(), "1~999");
  EXPECT_TRUE(w.em_sec.spin());
  EXPECT_EQ(w.timer_interval(), 0);

  auto& dw = w.dw_base;
  EXPECT_EQ(dw.dataobject(), "d_mon_block_sess");
  EXPECT_THAT(dw.shown_headers(),
              ElementsAre("Root Blocking Inst Id", "Root Blocking Session Id", "Block Level", "Inst Id", "Session id",
                          "Serial", "PId", "SPId", "Status", "Blocking Inst Id", "Blocking Session Id", "User Name",
                          "Schema Name", "Row Wait Obj", "Command", "Event", "SQL ID", "SQL", "ASH", "Wait Class",
                          "State", "OS User", "Machine", "Terminal", "Program", "Module", "Action", "Child Number",
                          "Logon Time", "Wait Time"));
  // Level before depth within a chain: 1:300 after 2:50.
  EXPECT_THAT(sessions(dw), ElementsAre("1:100", "1:200", "2:50", "1:300", "2:10", "1:600"));

  const auto cells = [&](const char* name) {
    std::vector<std::string> out;
    for (long r = 1; r <= dw.rowcount(); ++r) out.push_back(dw.display_text(r, name));
    return out;
  };
  // The head's instance and SID on the first row of its chain only.
  EXPECT_THAT(cells("root_blocking_inst_id"), ElementsAre("1", "", "", "", "2", ""));
  EXPECT_THAT(cells("root_blocking_sid"), ElementsAre("100", "", "", "", "10", ""));
  EXPECT_THAT(cells("block_tree"), ElementsAre("▶", " ▷", " ▷", "  ▷", "▶", " ▷"));
  // Every row has both buttons, a row without a SQL ID too.
  EXPECT_THAT(cells("b_sql"), ElementsAre("SQL", "SQL", "SQL", "SQL", "SQL", "SQL"));
  EXPECT_THAT(cells("b_ash"), ElementsAre("ASH", "ASH", "ASH", "ASH", "ASH", "ASH"));

  // The head: its previous SQL, the larger of hundredths and seconds in wait.
  EXPECT_EQ(dw.display_text(1, "status"), "INACTIVE");
  EXPECT_EQ(dw.display_text(1, "sql_id"), "upd0sql000001");
  EXPECT_EQ(dw.display_text(1, "child_number"), "2");
  EXPECT_EQ(dw.display_text(1, "command"), "UNKNOWN");
  EXPECT_EQ(dw.display_text(1, "row_wait_obj"), "");
  EXPECT_EQ(dw.display_text(1, "wait_time"), "1,500 ");
  EXPECT_EQ(dw.display_text(1, "spid"), "7100");
  EXPECT_EQ(dw.display_text(1, "logon_time"), "2026-03-15 09:00:00");
  EXPECT_EQ(dw.display_text(2, "command"), "UPDATE");
  EXPECT_EQ(dw.display_text(2, "row_wait_obj"), "SCOTT.EMP");
  EXPECT_EQ(dw.display_text(2, "blk_inst_id"), "1");
  EXPECT_EQ(dw.display_text(2, "blk_sid"), "100");
  EXPECT_EQ(dw.display_text(2, "wait_time"), "95 ");
  // 2:50's process is the one of its own instance at that address.
  EXPECT_EQ(dw.display_text(3, "pid"), "31");
  EXPECT_EQ(dw.display_text(3, "spid"), "8050");
  EXPECT_EQ(dw.display_text(3, "sql_id"), "");
  EXPECT_EQ(dw.display_text(3, "wait_time"), "13 ");
  EXPECT_EQ(dw.getitemstring(4, "blocking_path"), Value("100->200->300"));
}

TEST_F(BlockSessSheet, HeadsRedRowsBelowBlueAndTheCountsUnderTheHeadColumns) {
  w_mon_block_sess& w = open();
  auto& dw = w.dw_base;
  for (long r = 1; r <= dw.rowcount(); ++r) {
    const bool head = dw.getitemnumber(r, "blocking_level") == Value(0);
    for (const char* name : {"inst_id", "sid", "serial", "spid"})
      EXPECT_EQ(dw.text_color(r, name), head ? kRed : kBlue) << r << " " << name;
    EXPECT_EQ(dw.text_color(r, "root_blocking_inst_id"), kRed);
    EXPECT_EQ(dw.text_color(r, "root_blocking_sid"), kRed);
    for (const char* name : {"block_tree", "status", "event", "pid", "username"})
      EXPECT_EQ(dw.text_color(r, name), std::nullopt) << name;
  }

  // Two heads, four sessions below them.
  const auto lines = dw.total_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][0], "Blocking");
  EXPECT_EQ(lines[0][1], "2 ");
  EXPECT_EQ(lines[1][0], "Blocked");
  EXPECT_EQ(lines[1][1], "4 ");
  EXPECT_EQ(dw.total_color(0, "root_blocking_inst_id"), kRed);
  EXPECT_EQ(dw.total_color(0, "root_blocking_sid"), kRed);
  EXPECT_EQ(dw.total_color(1, "root_blocking_inst_id"), kNavy);
  EXPECT_EQ(dw.total_color(1, "root_blocking_sid"), kNavy);

  // Without a blocked session: no row, and nobody counted under either label.
  exec("UPDATE GV$SESSION SET BLOCKING_INSTANCE = NULL, BLOCKING_SESSION = NULL");
  query();
  EXPECT_EQ(dw.rowcount(), 0);
  const auto empty = dw.total_lines();
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0][0], "Blocking");
  // "#,### " shows no digit for 0.
  EXPECT_EQ(empty[0][1], " ");
  EXPECT_EQ(empty[1][1], " ");
}

TEST_F(BlockSessSheet, SqlHandsTheRowsSqlIdAndWholeDaysOfTheLastHour) {
  w_mon_block_sess& w = open();
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 1, 200), "b_sql"));
  EXPECT_THAT(opened(), ElementsAre("w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("upd0sql000002"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-15 00:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));
}

TEST_F(BlockSessSheet, SqlInTheFirstHourAfterMidnightStartsYesterday) {
  set_clock(DateTime::from_civil(2026, 3, 15, 0, 30, 0));
  w_mon_block_sess& w = open();
  // The head hands over its previous SQL.
  ASSERT_TRUE(w.dw_base.user_menu(row_of(w.dw_base, 1, 100), "SQLSTAT"));
  EXPECT_THAT(opened(), ElementsAre("w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("upd0sql000001"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-14 00:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));
}

TEST_F(BlockSessSheet, AshOpensOneAshSheetOnTheSessionForTheLastHourToTheSecond) {
  set_clock(DateTime::from_civil(2026, 3, 15, 10, 30, 17));
  w_mon_block_sess& w = open();
  const long r = row_of(w.dw_base, 2, 50);
  // 2:50 has no SQL ID: the SQL button does nothing, the ASH button works.
  ASSERT_TRUE(w.dw_base.user_click_button(r, "b_sql"));
  EXPECT_THAT(opened(), IsEmpty());
  ASSERT_TRUE(w.dw_base.user_click_button(r, "b_ash"));
  EXPECT_THAT(opened(), ElementsAre("w_ana_ash"));

  auto* ash = dynamic_cast<app::w_ana_ash*>(rt::runtime().find_window("w_ana_ash"));
  ASSERT_NE(ash, nullptr);
  EXPECT_EQ(ash->is_data_cls, "NOW");
  EXPECT_EQ(ash->em_fr_time.value(), Value(DateTime::from_civil(2026, 3, 15, 9, 30, 17)));
  EXPECT_EQ(ash->em_to_time.value(), Value(DateTime::from_civil(2026, 3, 15, 10, 30, 17)));
  EXPECT_FALSE(ash->cbx_node1.checked());
  EXPECT_TRUE(ash->cbx_node2.checked());
  EXPECT_EQ(ash->sle_session_id.text(), "50");
  EXPECT_TRUE(app::gst_parm.str.empty());

  // From the grid's menu as well, one sheet per choice.
  ASSERT_TRUE(w.dw_base.user_menu(row_of(w.dw_base, 1, 300), "ASH"));
  EXPECT_THAT(opened(), ElementsAre("w_ana_ash", "w_ana_ash"));
}

TEST_F(BlockSessSheet, ARowBelowOneOrAnotherCallTypeDoesNothing) {
  w_mon_block_sess& w = open();
  rt::runtime().user_action([&] { w.dw_base.trigger_event("buttonclicked", {0, 0, "b_ash"}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"ASH", 0}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"SQLSTAT", Value()}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"SQLTEXT", 2}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"TABLE", 2}); });
  EXPECT_THAT(opened(), IsEmpty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(BlockSessSheet, AutoRefreshRetrievesWhileTickedWithTheIntervalReadAtTheClick) {
  w_mon_block_sess& w = open();
  auto& dw = w.dw_base;
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 20);

  blocked(1, 700, 1, 500);
  drv.wait(19.5);
  EXPECT_EQ(dw.rowcount(), 6);
  drv.wait(0.5);
  EXPECT_EQ(dw.rowcount(), 8);  // 1:500 now heads a chain of its own

  // A new interval takes effect at the next tick of the box.
  drv.set("em_sec", "5");
  EXPECT_EQ(w.timer_interval(), 20);
  drv.check("cbx_auto", false);
  EXPECT_EQ(w.timer_interval(), 0);
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 5);

  // A tick after the box was unticked does not retrieve.
  drv.check("cbx_auto", false);
  exec("DELETE FROM GV$SESSION WHERE SID = 700");
  rt::runtime().user_action([&] { w.trigger_event("timer"); });
  EXPECT_EQ(dw.rowcount(), 8);

  // An empty or zero interval starts no timer, though the box stays ticked.
  for (const char* text : {"", "0"}) {
    drv.check("cbx_auto", false);
    drv.set("em_sec", text);
    drv.check("cbx_auto", true);
    EXPECT_TRUE(w.cbx_auto.checked());
    EXPECT_EQ(w.timer_interval(), 0) << text;
  }
}

}  // namespace
}  // namespace orvex::tolmar::testing
