// The window look, tab strips, pickers, progress bar and grid look that the
// instance, summary, snapshot and repository sheets' forms give, held
// against the forms' values.

#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using FormLookTest = app::testing::SheetTest;

TEST_F(FormLookTest, TheInstanceAndRepositorySheetsShowTheirFormsLook) {
  expect_looks({
      {"w_ins_db_feature_usage", "", "minbox", "false"},
      {"w_ins_db_feature_usage", "", "clientedge", "true"},
      {"w_ins_priv", "tab_base", "raggedright", "true"},
      {"w_ins_priv", "tab_base", "focusonbuttondown", "true"},
      {"w_ins_db_summary_report", "tab_dtl", "raggedright", "true"},
      {"w_ins_db_summary_report", "tab_dtl", "focusonbuttondown", "true"},
      {"w_ins_db_summary_report", "tab_dtl", "backcolor", "79416533"},
      {"w_ins_db_summary_report", "tab_dtl", "facename", "Tahoma"},
      {"w_ins_db_summary_report", "tab_dtl.tp_sta", "tabtextcolor", "33554432"},
      {"w_ins_db_summary_report", "dp_fr_dt", "todaysection", "true"},
      {"w_ins_db_summary_report", "dp_to_dt", "todaycircle", "true"},
      {"w_ins_db_summary_report", "dp_fr_dt", "borderstyle", "lowered"},
      {"w_ins_db_summary_report", "hpb_stat", "smoothscroll", "true"},
      {"w_ins_db_summary_report", "em_fr_tm", "autoskip", "true"},
      {"w_ins_db_summary_report", "st_10", "weight", "700"},
      {"w_ins_db_summary_report", "gb_node", "textcolor", "8421504"},
      {"w_ins_db_summary_report", "tab_dtl.tp_ins.dw_ins", "borderstyle", "lowered"},
      {"w_ins_db_summary_report", "tab_dtl.tp_sql.dw_sql", "livescroll", "true"},
      {"w_ins_db_summary_report", "tab_dtl.tp_sql.dw_sql", "hscrollbar", "true"},
      {"w_ins_manual_awr", "cb_snap", "weight", "700"},
      {"w_ins_manual_awr", "tb_rs", "raggedright", "true"},
      {"w_ins_manual_awr", "tb_rs", "weight", "700"},
      {"w_ins_mawr_analysis", "tab_dtl", "raggedright", "true"},
      {"w_ins_mawr_analysis", "tab_dtl", "focusonbuttondown", "true"},
      {"w_ins_mawr_setting", "dw_base", "hscrollbar", "false"},
      {"w_ins_mawr_setting", "dw_base", "vscrollbar", "false"},
      {"w_ins_mawr_setting", "dw_table", "vscrollbar", "true"},
      {"w_ins_mawr_setting", "st_2", "textcolor", "8388608"},
  });
}

// The result and report grids: centred Tahoma headers on light green over
// rows in "굴림체", 9 points, or 10 in the repository settings and the
// scheduler.
TEST_F(FormLookTest, TheReportGridsHaveLightGreenHeadersOverGulimcheRows) {
  struct Case {
    const char* object;
    int cell_points;
  };
  const Case cases[] = {
      {"d_ins_db_summary_report_ins", 9}, {"d_ins_db_summary_report_sql_now", 9}, {"d_ins_manual_awr_seg", 9},
      {"d_ins_mawr_setting_table", 10},   {"d_ins_scheduler_log", 10},
  };
  for (const Case& c : cases) {
    const dw::ObjectDef& def = dw::find_object(c.object);
    ASSERT_FALSE(def.columns.empty()) << c.object;
    const dw::Column& col = def.columns.front();
    EXPECT_EQ(dw::header_look(def, col).font.facename, "Tahoma") << c.object;
    EXPECT_EQ(dw::header_look(def, col).font.textsize, 9) << c.object;
    EXPECT_EQ(dw::header_look(def, col).background, 12639424) << c.object;
    EXPECT_EQ(dw::header_look(def, col).color, 33554432) << c.object;
    EXPECT_EQ(dw::header_align(def, col), dw::Align::Center) << c.object;
    EXPECT_EQ(dw::cell_look(def, col).font.facename, "굴림체") << c.object;
    EXPECT_EQ(dw::cell_look(def, col).font.textsize, c.cell_points) << c.object;
  }
}

}  // namespace
}  // namespace orvex::halvard
