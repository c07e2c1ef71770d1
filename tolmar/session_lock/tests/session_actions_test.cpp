// The session list's row buttons and drill-downs: the jump to the blocker,
// the SQL text viewer, the SQL analysis sheet, the table information view,
// the measurement sheet and the kill statement, each with what it hands
// over.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_showtext.h"
#include "host/app/w_com_table_info.h"
#include "tolmar/session_lock/tests/session_fixture.h"
#include "tolmar/sql_run/w_mon_sql.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SessionActions : public SessionMonitor {
 protected:
  static std::vector<std::string> opened() { return opened_besides("w_mon_session"); }
};

TEST_F(SessionActions, JumpsToTheBlockerByInstanceAndSid) {
  w_mon_session& w = open();
  auto& dw = w.dw_base;

  // 1:13 is blocked by 1:12 on its own instance.
  ASSERT_TRUE(dw.user_click_button(row_of(dw, 1, 13), "b_session"));
  EXPECT_EQ(dw.getrow(), row_of(dw, 1, 12));
  EXPECT_THAT(selected_rows(dw), ElementsAre(row_of(dw, 1, 12)));

  // 1:12 is blocked by 2:33000; 1:33000 has the same SID on another instance.
  ASSERT_TRUE(dw.user_click_button(row_of(dw, 1, 12), "b_session"));
  EXPECT_EQ(dw.getrow(), row_of(dw, 2, 33000));
  EXPECT_THAT(selected_rows(dw), ElementsAre(row_of(dw, 2, 33000)));

  // The blocker stays current through the next refresh.
  query();
  EXPECT_EQ(dw.getrow(), row_of(dw, 2, 33000));
  EXPECT_THAT(selected_rows(dw), ElementsAre(row_of(dw, 2, 33000)));
  EXPECT_THAT(opened(), IsEmpty());
}

TEST_F(SessionActions, ABlockerNotShownChangesNothing) {
  w_mon_session& w = open();
  auto& dw = w.dw_base;
  ASSERT_TRUE(dw.user_select_row(row_of(dw, 1, 60)));
  // 2:77 is blocked by 1:55, which is inactive and so not listed.
  ASSERT_TRUE(dw.user_click_button(row_of(dw, 2, 77), "b_session"));
  EXPECT_EQ(dw.getrow(), row_of(dw, 1, 60));
  EXPECT_THAT(selected_rows(dw), ElementsAre(row_of(dw, 1, 60)));
  // No button for a session without a blocker.
  EXPECT_FALSE(dw.user_click_button(row_of(dw, 1, 33000), "b_session"));
}

TEST_F(SessionActions, ARowNumberBelowOneDoesNothing) {
  w_mon_session& w = open();
  rt::runtime().set_clipboard("before");
  rt::runtime().user_action([&] { w.dw_base.trigger_event("buttonclicked", {0, 0, "b_copy"}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"SQLTEXT", 0}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"SQLTEXT", Value()}); });
  EXPECT_EQ(rt::runtime().clipboard(), "before");
  EXPECT_THAT(opened(), IsEmpty());
}

TEST_F(SessionActions, CopiesTheKillStatementAndExecutesNothing) {
  w_mon_session& w = open();
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 1, 12), "b_copy"));
  EXPECT_EQ(rt::runtime().clipboard(), "ALTER SYSTEM KILL SESSION '12, 345';");
  query();
  EXPECT_GT(row_of(w.dw_base, 1, 12), 0);
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(SessionActions, OpensTheSqlTextOfTheRowsSqlId) {
  w_mon_session& w = open();
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 1, 12), "b_text"));
  ASSERT_EQ(rt::runtime().windows_opened().size(), 2u);
  const rt::OpenedWindow& o = rt::runtime().windows_opened().back();
  EXPECT_EQ(o.class_name, "w_com_showtext");
  EXPECT_EQ(o.parm, Value("GV$SQL"));
  auto* text = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->is_arg1, "a1b2c3d4e5f6g");
  EXPECT_EQ(text->mle_text.text(), "UPDATE EMP SET SAL = SAL * 1.1");
}

TEST_F(SessionActions, HandsTheSqlIdAndWholeDaysOfThePeriodToSqlAnalysis) {
  w_mon_session& w = open();
  // The period handed over follows the edits as they are now.
  drv.set("em_fr_time", "2026-03-10 13:45:10");
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 1, 12), "b_sql"));

  EXPECT_THAT(opened(), ElementsAre("w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("a1b2c3d4e5f6g"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-10 00:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));
  EXPECT_EQ(drv.get("w_sql_analysis.dw_base", "dataobject"), Value("d_sql_analysis_list_now"));
  EXPECT_EQ(drv.get("w_sql_analysis.dw_base", "rowcount"), Value(1));
  EXPECT_TRUE(app::gst_parm.str.empty());
}

TEST_F(SessionActions, SqlDrillDownsNeedASqlId) {
  w_mon_session& w = open();
  const long r = row_of(w.dw_base, 1, 60);  // neither a SQL ID nor a previous one
  EXPECT_FALSE(w.dw_base.user_click_button(r, "b_text"));
  ASSERT_TRUE(w.dw_base.user_menu(r, "SQLTEXT"));
  ASSERT_TRUE(w.dw_base.user_menu(r, "SQLSTAT"));
  EXPECT_THAT(opened(), IsEmpty());
}

TEST_F(SessionActions, OpensTheTableOfTheWaitedOnObject) {
  struct Case {
    int inst, sid;
    const char* owner;  // null: nothing opens
    const char* table;
  };
  const std::vector<Case> cases = {
      {1, 12, "SCOTT", "EMP"},         // a table partition: its table
      {2, 33000, "APP", "EMP_HIST"},   // an index subpartition: the index's table
      {1, 60, "O'BRIEN", "T1"},        // a table
      {2, 77, nullptr, nullptr},       // a LOB
      {1, 33000, nullptr, nullptr},    // object id -1
      {1, 95, nullptr, nullptr},       // an id DBA_OBJECTS does not hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inst) + ":" + std::to_string(c.sid));
    rt::runtime().reset();
    w_mon_session& w = open();
    ASSERT_TRUE(w.dw_base.user_menu(row_of(w.dw_base, c.inst, c.sid), "TABLE"));
    if (c.owner == nullptr) {
      EXPECT_THAT(opened(), IsEmpty());
      continue;
    }
    EXPECT_THAT(opened(), ElementsAre("w_com_table_info"));
    auto* info = dynamic_cast<app::w_com_table_info*>(rt::runtime().find_window("w_com_table_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->sle_owner.text(), c.owner);
    EXPECT_EQ(info->sle_table.text(), c.table);
  }

  // The button raises the same drill-down.
  rt::runtime().reset();
  w_mon_session& w = open();
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 1, 12), "b_table"));
  EXPECT_THAT(opened(), ElementsAre("w_com_table_info"));
}

TEST_F(SessionActions, OpensTheMeasurementSheetForTheClickedRowsSession) {
  w_mon_session& w = open();
  ASSERT_TRUE(w.dw_base.user_select_row(row_of(w.dw_base, 1, 12)));
  // Not the current row's session: the clicked row's, SID above 32767 intact.
  ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, 2, 33000), "b_sql_mon"));
  EXPECT_THAT(opened(), ElementsAre("w_mon_sql"));
  // The measurement sheet took both slots and cleared the record.
  const auto* m = dynamic_cast<const w_mon_sql*>(app::frame().active_sheet());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->il_node, Value(2));
  EXPECT_EQ(m->il_sid, Value(33000));
  EXPECT_EQ(app::gst_parm.num.upperbound(), 0);
}

}  // namespace
}  // namespace orvex::tolmar::testing
