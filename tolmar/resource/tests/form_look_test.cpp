// The fonts, colours, alignments and window look that the resource sheets'
// forms give, held against the forms' values.

#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using FormLookTest = app::testing::SheetTest;

TEST_F(FormLookTest, TheResourceAndSqlRunSheetsShowTheirFormsFontsAndColours) {
  expect_looks({
      {"w_mon_res", "", "minbox", "false"},
      {"w_mon_res", "", "clientedge", "true"},
      {"w_mon_res", "st_3", "weight", "700"},
      {"w_mon_res", "st_pga_dtl", "weight", "700"},
      {"w_mon_res", "cbx_process", "weight", "700"},
      {"w_mon_res", "st_now", "textcolor", "8388608"},
      {"w_mon_res", "st_1", "alignment", "right"},
      {"w_mon_res", "st_1", "facename", "맑은 고딕"},
      {"w_mon_res", "em_sec", "fontcharset", "129"},
      {"w_mon_res", "em_sec", "alignment", "center"},
      {"w_mon_res", "em_sec", "borderstyle", "lowered"},
      {"w_mon_res", "cbx_auto", "lefttext", "true"},
      {"w_mon_res", "st_2", "focusrectangle", "false"},
      {"w_mon_res", "dw_mem", "vscrollbar", "false"},
      {"w_mon_res", "dw_cpu_grp", "vscrollbar", "true"},
      {"w_mon_trend", "st_time", "weight", "700"},
      {"w_mon_trend", "st_time", "textcolor", "8388608"},
      {"w_mon_trend", "st_7", "textcolor", "8388608"},
      {"w_mon_trend", "st_7", "backcolor", "134217742"},
      {"w_mon_trend", "rb_time", "textcolor", "8388608"},
      {"w_mon_trend", "rb_gets", "backcolor", "134217742"},
      {"w_mon_trend", "gb_node", "textcolor", "8421504"},
      {"w_mon_trend", "gb_2", "weight", "700"},
      {"w_mon_trend", "st_2", "facename", "맑은 고딕"},
      {"w_mon_trend", "em_sec", "alignment", "center"},
      {"w_mon_trend", "dw_sess", "border", "false"},
      {"w_mon_trend", "dw_sess", "livescroll", "false"},
      {"w_mon_trend", "dw_sess", "controlmenu", "false"},
      {"w_mon_trend", "dw_base", "hsplitscroll", "false"},
      {"w_mon_trend", "dw_cpu_trend", "livescroll", "true"},
      {"w_mon_sql", "st_7", "weight", "700"},
      {"w_mon_redo_log", "st_3", "weight", "700"},
      {"w_mon_sql", "tab_sql.tp_xplan.mle_xplan", "facename", "Fixedsys"},
      {"w_mon_sql", "tab_sql.tp_plan.mle_plan", "vscrollbar", "true"},
      {"w_mon_sql", "", "minbox", "false"},
      {"w_mon_sql", "em_node", "autoskip", "true"},
      {"w_mon_sql", "em_sid", "autoskip", "true"},
      {"w_mon_session", "cbx_auto", "lefttext", "true"},
  });
}

// The row buttons' captions: the blocking tree's and the work areas' read
// as their columns; the session list's carry none, their headers name them.
TEST_F(FormLookTest, TheMonitoringListsRowButtonsAndTreeMarksReadAsTheirFormsGive) {
  expect_object_looks({
      {"d_mon_block_sess", "b_sql.text", "SQL"},
      {"d_mon_block_sess", "b_ash.text", "ASH"},
      {"d_mon_workarea", "b_text.text", "Text"},
      {"d_mon_workarea_active", "b_sql.text", "SQL"},
      {"d_mon_session", "b_sql_mon.text", ""},
      {"d_mon_session", "b_sql_mon.type", "button"},
  });
  // The blocking tree's marks in an 11-point fixed-pitch face, so that
  // they indent evenly.
  const dw::ObjectDef& tree = dw::find_object("d_mon_block_sess");
  for (const dw::Column& c : tree.columns)
    if (c.shown) {
      EXPECT_EQ(dw::cell_look(tree, c).font.textsize, c.name == "block_tree" ? 11 : 9) << c.name;
    }
}

}  // namespace
}  // namespace orvex::tolmar
