// The fonts, colours, alignments and tab look that the SQL sheets' forms
// give, and the look of their lists, held against the forms' values.

#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::sennic {
namespace {

using FormLookTest = app::testing::SheetTest;

// One table drives the whole test. A row gives the window, the control, the attribute and the
// value expected, and a control on a tab page is reached by a dotted path through its parents, as
// in tab_dtl.tp_plan.mle_plan.
TEST_F(FormLookTest, TheSqlSheetsShowTheirFormsFontsColoursAndGridLook) {
  // Numbers and booleans are written as text, so a new row needs "700" or "true" in quotes. The
  // window is part of the key because control names recur with different values: st_3 has textsize
  // 8 in w_sql_analysis but 10 in w_sql_accesspattern. Rows of one window may stand apart, as
  // those of w_sql_monitor do, so look through the whole list before adding one.
  expect_looks({
      {"w_sql_analysis", "cb_call_sta", "weight", "700"},
      {"w_sql_analysis", "tab_dtl", "weight", "700"},
      {"w_sql_analysis", "tab_dtl", "raggedright", "true"},
      {"w_sql_analysis", "tab_dtl", "focusonbuttondown", "true"},
      {"w_sql_analysis", "tab_dtl", "backcolor", "79416533"},
      {"w_sql_analysis", "tab_dtl.tp_plan", "tabbackcolor", "79416533"},
      {"w_sql_analysis", "st_3", "textsize", "8"},
      {"w_sql_analysis", "st_1", "textsize", "10"},
      {"w_sql_analysis", "st_1", "weight", "700"},
      {"w_sql_analysis", "st_1", "alignment", "center"},
      {"w_sql_analysis", "st_2", "alignment", "right"},
      {"w_sql_analysis", "sle_text", "facename", "맑은 고딕"},
      {"w_sql_analysis", "cb_find", "fontcharset", "129"},
      {"w_sql_analysis", "gb_4", "textcolor", "8421504"},
      {"w_sql_analysis", "st_plan_display", "textcolor", "8421504"},
      {"w_sql_analysis", "st_sql_file", "underline", "true"},
      {"w_sql_analysis", "st_sql_file", "textcolor", "134217856"},
      {"w_sql_analysis", "sle_pgm_name", "backcolor", "67108864"},
      {"w_sql_analysis", "sle_sql_id", "backcolor", "1073741824"},
      {"w_sql_analysis", "em_fr_tm", "autoskip", "true"},
      {"w_sql_analysis", "em_to_tm", "alignment", "center"},
      {"w_sql_analysis", "tab_dtl.tp_sql.mle_sql", "facename", "Fixedsys"},
      {"w_sql_analysis", "tab_dtl.tp_plan.mle_plan", "hscrollbar", "true"},
      {"w_sql_analysis", "tab_dtl.tp_plan.mle_plan", "autovscroll", "true"},
      {"w_sql_analysis", "cbx_show_bind", "bringtotop", "true"},
      {"w_sql_analysis", "gb_1", "bringtotop", "false"},
      {"w_sql_analysis", "tab_dtl", "bringtotop", "false"},
      {"w_sql_accesspattern", "st_3", "textsize", "10"},
      {"w_sql_accesspattern", "st_15", "textsize", "12"},
      {"w_sql_accesspattern", "st_9", "textcolor", "255"},
      {"w_sql_accesspattern", "st_13", "textcolor", "134217857"},
      {"w_sql_accesspattern", "st_click_msg", "textcolor", "134217856"},
      {"w_sql_accesspattern", "rb_obj", "facename", "맑은 고딕"},
      {"w_sql_accesspattern", "ddlb_owner", "vscrollbar", "true"},
      {"w_sql_accesspattern", "em_fr_dt", "autoskip", "true"},
      {"w_sql_fullscan", "ddlb_schema", "vscrollbar", "true"},
      {"w_sql_monitor", "tab_dtl", "weight", "700"},
      {"w_sql_monitor", "cb_html_report", "weight", "700"},
      {"w_sql_monitor", "gb_node", "textcolor", "8421504"},
      {"w_sql_topsql", "sle_sql_id", "textcolor", "8388608"},
      {"w_sql_topsql", "sle_sql_id", "borderstyle", "none"},
      {"w_sql_current", "st_2", "weight", "700"},
      {"w_sql_plan_check", "st_1", "textsize", "10"},
      {"w_sql_plan_check", "st_3", "weight", "700"},
      {"w_sql_plan_check", "gb_1", "textcolor", "8421504"},
      {"w_sql_literal", "st_7", "weight", "700"},
      {"w_sql_literal", "dw_sum", "controlmenu", "false"},
      {"w_sql_literal", "dw_sum", "vscrollbar", "false"},
      {"w_sql_literal", "dw_sum", "livescroll", "false"},
      {"w_sql_plsql_program", "dw_base", "controlmenu", "false"},
      {"w_sql_plsql_program", "dw_base", "hscrollbar", "false"},
      {"w_sql_plsql_program", "em_to_tm", "autoskip", "true"},
      {"w_sql_literal", "", "minbox", "false"},
      {"w_sql_literal", "", "clientedge", "true"},
      {"w_sql_literal", "st_2", "alignment", "right"},
      {"w_sql_literal", "em_count_limit", "autoskip", "true"},
      {"w_sql_advisor", "tab_dtl", "weight", "700"},
      {"w_sql_advisor", "tab_dtl", "raggedright", "true"},
      {"w_sql_advisor", "tab_dtl", "focusonbuttondown", "true"},
      {"w_sql_advisor", "em_limit", "weight", "700"},
      {"w_sql_advisor", "cb_run_sta", "weight", "700"},
      {"w_sql_advisor", "cbx_auto_drop", "lefttext", "true"},
      {"w_sql_advisor", "gb_1", "textcolor", "8421504"},
      {"w_sql_advisor", "tab_dtl.tp_rep.mle_sql", "autohscroll", "true"},
      {"w_sql_monitor", "tab_dtl", "raggedright", "true"},
      {"w_sql_monitor", "tab_dtl.tp_ash.mle_rep", "facename", "Fixedsys"},
      {"w_sql_monitor", "tab_dtl.tp_sql.mle_sql", "vscrollbar", "true"},
      {"w_sql_monitor", "em_fr_tm", "autoskip", "true"},
      {"w_sql_topsql", "em_to_tm", "autoskip", "true"},
      {"w_sql_compare", "em_fr_dt", "autoskip", "true"},
      {"w_sql_search", "em_to_dt", "autoskip", "true"},
      {"w_sql_fullscan", "em_fr_tm", "autoskip", "true"},
  });
}

// The row buttons' captions and the columns the lists set apart; a button
// the form gives no caption reads empty (it is drawn as its name).
TEST_F(FormLookTest, TheSqlListsRowButtonsReadTheirCaptions) {
  // These rows have three fields, not four: the list object, then the button and its attribute
  // joined by a dot in one string, then the caption.
  expect_object_looks({
      {"d_sql_monitor_list", "b_org.text", "Original SQL"},
      {"d_sql_monitor_list", "b_tun.text", "Tuning SQL"},
      {"d_sql_accesspattern_full", "b_plan.text", "Plan"},
      {"d_sql_topsql_list", "b_text.text", "Text"},
      {"d_sql_search_list", "b_sql.text", "SQL"},
      {"d_sql_plsql_program_sql_now", "b_sql.text", "SQL"},
      {"d_sql_analysis_bind", "b_data.text", "data"},
      {"d_sql_analysis_bind_data", "b_close.text", "Close"},
      {"d_sql_plsql_program_info", "b_get_ddl.text", "Get DDL"},
      {"d_sql_analysis_ash", "b_session.text", ""},
      {"d_sql_tuning_list", "b_text.text", "Text"},
  });
  // The weights are read from the object's definition alone; this test opens no window and
  // retrieves no rows for them.
  const dw::ObjectDef& tasks = dw::find_object("d_sql_advisor_task_list");
  // Going through every column checks both sides of the rule: status must be 700, and a column
  // that picks up that weight by mistake fails against 400. The streamed name tells which column
  // failed.
  for (const dw::Column& c : tasks.columns)
    EXPECT_EQ(dw::cell_look(tasks, c).font.weight, c.name == "status" ? 700 : 400) << c.name;
}

// The SQL lists: centred Tahoma headers on light green over rows in the
// fixed-pitch Hangul face; the top-SQL panel's text in Fixedsys.
TEST_F(FormLookTest, TheSqlListsHaveLightGreenHeadersOverGulimcheRows) {
  // A case pairs one list object with the column to examine and holds the header's expected look
  // apart from the cell's, since the two can differ for the same column.
  struct Case {
    const char* object;
    const char* column;
    const char* header_face;
    long header_background;
    const char* cell_face;
    // Charset is held apart from the face because a face name alone does not settle it: the cases
    // expect 129 with 굴림체 and with Fixedsys alike.
    int cell_charset;
  };
  // The third case names sql_text because the face expected there, Fixedsys, differs from the one
  // the other two lists expect in their cells.
  const Case cases[] = {
      {"d_sql_advisor_task_list", "", "Tahoma", 12639424, "굴림체", 129},
      {"d_sql_analysis_plan_now", "", "Tahoma", 12639424, "굴림체", 129},
      {"d_sql_topsql_list_dtl", "sql_text", "Tahoma", 12639424, "Fixedsys", 129},
  };
  for (const Case& c : cases) {
    const dw::ObjectDef& def = dw::find_object(c.object);
    // An ASSERT is needed here, as calling front() on an empty container is undefined. It leaves
    // the whole test, so later cases do not run after it fails, whereas the EXPECT checks below
    // let the loop go on.
    ASSERT_FALSE(def.columns.empty()) << c.object;
    // The first column is the default, kept when the search below finds no match. The pointer
    // refers into def.columns, so it is good only while def is.
    const dw::Column* col = &def.columns.front();
    // With no break, the last column of a matching name would win. A name that no column bears
    // raises no failure and leaves the first column to be checked.
    for (const dw::Column& k : def.columns)
      if (k.name == c.column) col = &k;
    EXPECT_EQ(dw::header_look(def, *col).font.facename, c.header_face) << c.object;
    EXPECT_EQ(dw::header_look(def, *col).background, c.header_background) << c.object;
    // Centring is expected of every case, so it has no field in Case; a list with another header
    // alignment would need one.
    EXPECT_EQ(dw::header_align(def, *col), dw::Align::Center) << c.object;
    // The same column now goes through cell_look instead of header_look, so the third case expects
    // a Tahoma header over Fixedsys text.
    EXPECT_EQ(dw::cell_look(def, *col).font.facename, c.cell_face) << c.object;
    EXPECT_EQ(dw::cell_look(def, *col).font.charset, c.cell_charset) << c.object;
  }
}

}  // namespace
}  // namespace orvex::sennic
