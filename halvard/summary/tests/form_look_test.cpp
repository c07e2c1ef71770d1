// The window look, tab strips, pickers, progress bar and grid look that the
// instance, summary, snapshot and repository sheets' forms give, held
// against the forms' values.

#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using FormLookTest = app::testing::SheetTest;

TEST_F(FormLookTest, TheInstanceAndRepositorySheetsShowTheirFormsLook) {
  // Each row gives a window, a control, a property and the expected value, written as text even
  // for numbers and booleans. An empty control means the window itself. Dots lead through a tab
  // control and its page to the control inside, as in tab_dtl.tp_sql.dw_sql.
  expect_looks({
      {"w_ins_db_feature_usage", "", "minbox", "false"},
      {"w_ins_db_feature_usage", "", "clientedge", "true"},
      {"w_ins_db", "dw_base", "controlmenu", "false"},
      {"w_ins_db", "dw_base", "vscrollbar", "false"},
      {"w_ins_db", "dw_inst_hist", "controlmenu", "false"},
      {"w_ins_db", "st_1", "weight", "700"},
      {"w_ins_param", "dw_limit", "controlmenu", "false"},
      {"w_ins_awr", "dw_set", "hscrollbar", "false"},
      {"w_ins_awr", "dw_set", "border", "false"},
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
      {"w_ins_mawr_analysis", "em_fr_dt", "autoskip", "true"},
      {"w_ins_mawr_analysis", "em_to_tm", "alignment", "center"},
      {"w_ins_awr", "em_to_dt", "autoskip", "true"},
      {"w_ins_optstat_operation", "em_fr_tm", "autoskip", "true"},
      {"w_ins_scheduler_script", "mle_text", "hscrollbar", "true"},
      {"w_ins_scheduler_script", "ddlb_month", "vscrollbar", "true"},
      {"w_ins_scheduler_script", "ddlb_freq", "vscrollbar", "false"},
  });
}

// Where the result and report grids put their columns: x and width shared
// by the cells and the header over them (a value header of the snapshot
// statistics starting 4 units further left), the bands' y and height, and
// 0 where the form gives none; the repository's row button caption.
TEST_F(FormLookTest, TheResultGridsPlaceTheirColumnsAsTheFormsGiveThem) {
  // Each row gives an object, a part with its property, and the expected value as text; the suffix
  // _t marks the header over a column. The summary values come from the placements: val_memo.x is
  // 3918 in performance_places, and table_name has width 800 and x 0 in segment_places, so a
  // change there has to be made here too. The hourly DB time object is registered without
  // placements, which is why hrs has width 0.
  expect_object_looks({
      {"d_ins_manual_awr_stat", "name.x", "1431"},
      {"d_ins_manual_awr_stat", "name.width", "1783"},
      {"d_ins_manual_awr_stat", "name_t.x", "1431"},
      {"d_ins_manual_awr_stat", "value_total_t.x", "3223"},
      {"d_ins_manual_awr_stat", "value_total_t.width", "703"},
      {"d_ins_manual_awr_stat", "begin_time.y", "4"},
      {"d_ins_manual_awr_stat", "begin_time.height", "60"},
      {"d_ins_manual_awr_res", "end_value.x", "3854"},
      {"d_ins_manual_awr_seg", "lock_total_t.height", "116"},
      {"d_ins_manual_awr_sql", "ccwt_total.x", "15593"},
      {"d_ins_manual_awr_sql", "sql_id_t.y", "8"},
      {"d_ins_manual_awr_sql", "sql_id_t.height", "56"},
      {"d_ins_db_summary_report_ins", "inst1.x", "1266"},
      {"d_ins_db_summary_report_ins", "inst1.width", "1234"},
      {"d_ins_db_summary_report_per_now", "val_memo.x", "3918"},
      {"d_ins_db_summary_report_obj", "cnt_syn.x", "6062"},
      {"d_ins_db_summary_report_obj", "cnt_seq.width", "0"},
      {"d_ins_db_summary_report_seg_now", "table_name.width", "800"},
      {"d_ins_db_summary_report_seg_now", "table_name.x", "0"},
      {"d_ins_db_summary_report_stat", "bucket_created.width", "389"},
      {"d_ins_db_summary_report_time_ps", "hrs.width", "0"},
      {"d_ins_scheduler_autotask_task", "last_good_duration.x", "4370"},
      {"d_ins_scheduler_autotask_task", "client_status_t.height", "112"},
      {"d_ins_scheduler_autotask_window", "window_cmnt.width", "1184"},
      {"d_ins_scheduler_autotask_hist", "jobs_completed_t.y", "4"},
      {"d_ins_mawr_analysis_sql", "b_sql.text", "SQL"},
  });
  // Objects are looked up by the name they were registered under, so the lookup depends on the
  // object's registrar being linked into the test program.
  const dw::ObjectDef& tasks = dw::find_object("d_ins_scheduler_autotask_task");
  // window_group is the single exception among the headers. The column name is added to the
  // message because one loop checks them all.
  for (const dw::Column& c : tasks.columns)
    EXPECT_EQ(dw::header_look(tasks, c).font.facename, c.name == "window_group" ? "굴림체" : "Tahoma") << c.name;
  // The row counts below the lists: bold "굴림체" under the snapshot lists,
  // "Tahoma" under the alert log.
  struct Count {
    const char* object;
    const char* face;
    int weight;
  };
  // Weight 700 is bold and 400 is normal. Face and weight are checked separately, so a failure
  // shows which of the two differs.
  for (const Count& c : {Count{"d_ins_manual_awr_seg", "굴림체", 700}, Count{"d_ins_manual_awr_sql", "굴림체", 700},
                         Count{"d_ins_alert_log", "Tahoma", 400}}) {
    const dw::ObjectDef& def = dw::find_object(c.object);
    // The cell lookups below index the first totals line, which must not happen on an empty list.
    // ASSERT leaves the whole test at once, so the remaining objects are not checked after such a
    // failure.
    ASSERT_FALSE(def.totals.empty()) << c.object;
    // totals is a list of lines and each line a list of cells, so this is the first cell of the
    // first line.
    EXPECT_EQ(dw::total_look(def, def.totals[0][0]).font.facename, c.face) << c.object;
    EXPECT_EQ(dw::total_look(def, def.totals[0][0]).font.weight, c.weight) << c.object;
  }
}

// The result and report grids: centred Tahoma headers on light green over
// rows in "굴림체", 9 points, or 10 in the repository settings and the
// scheduler.
TEST_F(FormLookTest, TheReportGridsHaveLightGreenHeadersOverGulimcheRows) {
  struct Case {
    const char* object;
    // Applies to the rows only; the headers are expected at 9 points in each case.
    int cell_points;
    // Heights of the bands in the object's own units, the same units as the placements. A footer
    // of 0 means that the grid reserves no room for a line below its rows.
    int header_height, footer_height;
  };
  // The segment list of the manual snapshots needs the taller header: its lock_total_t header is
  // 116 high, which fits in 124 but not in 68. The two manual lists with a 68 footer are the ones
  // whose row counts are checked in the test above.
  const Case cases[] = {
      {"d_ins_db_summary_report_ins", 9, 68, 0}, {"d_ins_db_summary_report_sql_now", 9, 68, 0},
      {"d_ins_manual_awr_stat", 9, 68, 0},       {"d_ins_manual_awr_seg", 9, 124, 68},
      {"d_ins_manual_awr_sql", 9, 68, 68},       {"d_ins_mawr_setting_table", 10, 68, 0},
      {"d_ins_scheduler_log", 10, 68, 0},
  };
  for (const Case& c : cases) {
    const dw::ObjectDef& def = dw::find_object(c.object);
    // front() on an empty vector is undefined behaviour, so the test has to stop here if the
    // object has no columns.
    ASSERT_FALSE(def.columns.empty()) << c.object;
    // The first column stands for the whole grid, so a later column with a look of its own does
    // not show up in this test.
    const dw::Column& col = def.columns.front();
    EXPECT_EQ(dw::header_look(def, col).font.facename, "Tahoma") << c.object;
    EXPECT_EQ(dw::header_look(def, col).font.textsize, 9) << c.object;
    // Colours are compared as plain integers; this value is the light green of the header
    // background.
    EXPECT_EQ(dw::header_look(def, col).background, 12639424) << c.object;
    EXPECT_EQ(dw::header_look(def, col).color, 33554432) << c.object;
    // The header's alignment is separate from that of the cells: the first column of the current
    // top SQL page, no, is left-aligned in top_sql_columns, yet its header is expected to be
    // centred.
    EXPECT_EQ(dw::header_align(def, col), dw::Align::Center) << c.object;
    EXPECT_EQ(dw::cell_look(def, col).font.facename, "굴림체") << c.object;
    EXPECT_EQ(dw::cell_look(def, col).font.textsize, c.cell_points) << c.object;
    EXPECT_EQ(def.bands.header, c.header_height) << c.object;
    // The row height is the same for each grid, including those with 10-point text, so it is not
    // part of the case table.
    EXPECT_EQ(def.bands.detail, 68) << c.object;
    EXPECT_EQ(def.bands.footer, c.footer_height) << c.object;
  }
}

}  // namespace
}  // namespace orvex::halvard
