// The monitoring library's active-session-history sheet is the host's
// w_ana_ash as it stands: its form, its opening with and without a record,
// and its list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/m_zr_frame.h"
#include "host/app/tests/sheet_test.h"
#include "tolmar/session_lock/w_mon_ash.h"

namespace orvex::tolmar::testing {
namespace {

using app::testing::kClock;
using AshSheet = app::testing::SheetTest;

TEST_F(AshSheet, OpensWithTheAncestorsFormOnTheLastHour) {
  w_mon_ash& w = open_sheet<w_mon_ash>("w_mon_ash");
  EXPECT_EQ(w.title(), "Active Session History");
  EXPECT_NE(dynamic_cast<app::m_zr_frame*>(w.menuid()), nullptr);
  EXPECT_EQ(w.dw_base.dataobject(), "d_ana_ash_list");
  EXPECT_EQ(w.is_data_cls, "NOW");

  const std::vector<std::pair<const rt::Control*, const char*>> captions = {
      {&w.gb_3, "Sample Time"}, {&w.st_1, "From :"},        {&w.st_2, "To :"},          {&w.gb_2, "Data 구분"},
      {&w.rb_now, "현재(GV$)"}, {&w.rb_hist, "이력(AWR)"},  {&w.gb_node, "node"},       {&w.cbx_node1, "1"},
      {&w.cbx_node2, "2"},      {&w.cbx_node3, "3"},        {&w.st_7, "User Name : "},  {&w.st_6, "Session ID : "},
      {&w.st_8, "SQL ID : "},   {&w.st_3, "Object Owner : "}, {&w.st_4, "Object Name : "},
      {&w.st_5, "Event Name : "}, {&w.cbx_waiting, "Session Waiting"}, {&w.cbx_blocked, "Blocked"}};
  for (const auto& [control, caption] : captions) EXPECT_EQ(control->text(), caption) << control->name();
  EXPECT_TRUE(w.rb_now.checked());
  EXPECT_FALSE(w.rb_hist.checked());
  EXPECT_FALSE(w.cbx_waiting.checked());
  EXPECT_FALSE(w.cbx_blocked.checked());
  for (const rt::SingleLineEdit* e : {&w.sle_user_name, &w.sle_session_id, &w.sle_sql_id, &w.sle_object_owner,
                                      &w.sle_object_name, &w.sle_event_name})
    EXPECT_EQ(e->text(), "") << e->name();
  EXPECT_EQ(w.em_fr_time.mask_type(), rt::MaskType::DateTime);
  EXPECT_TRUE(w.em_fr_time.spin());

  // Opened without a record: the last hour by the database clock.
  EXPECT_EQ(w.em_fr_time.value(), Value(kClock.add_seconds(-3600)));
  EXPECT_EQ(w.em_to_time.value(), Value(kClock));
  EXPECT_TRUE(w.close());
}

TEST_F(AshSheet, ReadsTheRecordAsTheAncestorDoes) {
  exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
  app::gst_parm.str.set(1, "HIST");
  app::gst_parm.str.set(2, "20260314080000");
  app::gst_parm.str.set(3, "20260314090000");
  app::gst_parm.num.set(1, 2);
  app::gst_parm.num.set(2, 50);
  w_mon_ash& w = open_sheet<w_mon_ash>("w_mon_ash");
  EXPECT_EQ(w.is_data_cls, "HIST");
  EXPECT_TRUE(w.rb_hist.checked());
  EXPECT_EQ(w.em_fr_time.value(), Value(DateTime::from_civil(2026, 3, 14, 8)));
  EXPECT_EQ(w.em_to_time.value(), Value(DateTime::from_civil(2026, 3, 14, 9)));
  EXPECT_FALSE(w.cbx_node1.checked());
  EXPECT_TRUE(w.cbx_node2.checked());
  EXPECT_EQ(w.sle_session_id.text(), "50");
  EXPECT_TRUE(app::gst_parm.str.empty());
  EXPECT_TRUE(app::gst_parm.num.empty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
