// The fonts, colours, alignments and tab look that the SQL sheets' forms
// give, and the look of their lists, held against the forms' values.

#include "host/app/tests/sheet_test.h"
#include "host/datawindow/object_def.h"

namespace orvex::sennic {
namespace {

using FormLookTest = app::testing::SheetTest;

TEST_F(FormLookTest, TheSqlAnalysisSheetShowsItsFormsFontsAndColours) {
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
  });
}

// The SQL lists: centred Tahoma headers on light green over rows in the
// fixed-pitch Hangul face; the top-SQL panel's text in Fixedsys.
TEST_F(FormLookTest, TheSqlListsHaveLightGreenHeadersOverGulimcheRows) {
  struct Case {
    const char* object;
    const char* column;
    const char* header_face;
    long header_background;
    const char* cell_face;
    int cell_charset;
  };
  const Case cases[] = {
      {"d_sql_advisor_task_list", "", "Tahoma", 12639424, "굴림체", 129},
      {"d_sql_analysis_plan_now", "", "Tahoma", 12639424, "굴림체", 129},
      {"d_sql_topsql_list_dtl", "sql_text", "Tahoma", 12639424, "Fixedsys", 129},
  };
  for (const Case& c : cases) {
    const dw::ObjectDef& def = dw::find_object(c.object);
    ASSERT_FALSE(def.columns.empty()) << c.object;
    const dw::Column* col = &def.columns.front();
    for (const dw::Column& k : def.columns)
      if (k.name == c.column) col = &k;
    EXPECT_EQ(dw::header_look(def, *col).font.facename, c.header_face) << c.object;
    EXPECT_EQ(dw::header_look(def, *col).background, c.header_background) << c.object;
    EXPECT_EQ(dw::header_align(def, *col), dw::Align::Center) << c.object;
    EXPECT_EQ(dw::cell_look(def, *col).font.facename, c.cell_face) << c.object;
    EXPECT_EQ(dw::cell_look(def, *col).font.charset, c.cell_charset) << c.object;
  }
}

}  // namespace
}  // namespace orvex::sennic
