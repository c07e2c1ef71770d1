// The host's grid type: events on the control, the error box of a failed
// retrieval, the non-business SQL filter joined to the sheet's filter, the
// popup menu and the user's clicks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/library.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/object_def.h"

namespace orvex::app::testing {
namespace {

// What the test windows' scripts did, in order.
std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
void note(std::string s) { trace().push_back(std::move(s)); }

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

const dw::Registrar d_test_sql_list{{
    .name = "d_test_sql_list",
    .sql = "SELECT SQL_ID, PARSING_SCHEMA_NAME, MODULE, SQL_TEXT FROM T_SQL ORDER BY SQL_ID",
    .columns = {{.name = "sql_id", .type = dw::Type::Text, .header = "SQL ID"},
                {.name = "parsing_schema_name", .type = dw::Type::Text, .header = "Schema"},
                {.name = "module", .type = dw::Type::Text, .header = "Module"},
                {.name = "sql_text", .type = dw::Type::Text, .header = "SQL Text"}},
    .buttons = {{.name = "b_text", .header = "Text", .visible = "not IsNull(sql_text)"}},
}};

const dw::Registrar d_test_other{{
    .name = "d_test_other",
    .sql = "SELECT SQL_ID FROM T_SQL",
    .columns = {{.name = "sql_id", .type = dw::Type::Text}},
}};

class w_test_grid : public w_zr_basesheet {
 public:
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_sql_list");
  }
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override {
    note("ue_callmenu " + as_calltype + " " + std::to_string(al_row));
  }
  void dw_base_buttonclicked(long row, long, std::string dwo_name) override {
    note("buttonclicked " + std::to_string(row) + " " + dwo_name);
  }
  void dw_base_rowfocuschanged(long currentrow) override { note("rowfocuschanged " + std::to_string(currentrow)); }
  void ue_select() override {}
};
ORVEX_WINDOW(w_test_grid)

class GridTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    exec("CREATE TABLE T_SQL (SQL_ID VARCHAR2(13), PARSING_SCHEMA_NAME VARCHAR2(30), MODULE VARCHAR2(64), "
         "SQL_TEXT VARCHAR2(100))");
    exec("INSERT INTO T_SQL VALUES ('a1', 'SCOTT', 'JDBC Thin Client', 'select 1'), "
         "('a2', 'SYS', 'sqlplus', 'select 2'), ('a3', 'SCOTT', 'Orvex - Tarsel', 'select 3'), "
         "('a4', 'APP', 'Orvex.exe', NULL), ('a5', NULL, NULL, 'select 5'), ('a6', 'APP', 'batch', 'select 6'), "
         "('a7', 'MDSYS', 'x', 'select 7'), ('a8', 'APP', 'emagent_SQL_x', 'select 8')");
    sheet = &drv.open_as<w_test_grid>("w_test_grid");
    trace().clear();
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (long r = 1; r <= sheet->dw_base.rowcount(); ++r) out.push_back(sheet->dw_base.getitem(r, "sql_id").to_string());
    return out;
  }
  w_test_grid* sheet = nullptr;
};

TEST_F(GridTest, FailedRetrievalLeavesNoStaleRowsAndShowsOraclesError) {
  uo_datawindow& dw = sheet->dw_base;
  ASSERT_EQ(dw.retrieve(), 8);
  EXPECT_TRUE(rt::runtime().messages().empty());
  exec("DROP TABLE T_SQL");
  EXPECT_EQ(dw.retrieve(), -1);
  EXPECT_EQ(dw.rowcount(), 0);
  EXPECT_EQ(dw.filteredcount(), 0);
  ASSERT_EQ(rt::runtime().messages().size(), 1u);
  const rt::MessageBoxRecord& box = rt::runtime().messages()[0];
  EXPECT_EQ(box.title, "DataWindow Error");
  EXPECT_THAT(box.text, StartsWith("ORA-00942: table or view"));
  EXPECT_THAT(box.text, HasSubstr("does not exist"));
  EXPECT_EQ(box.icon, rt::Icon::StopSign);
}

TEST_F(GridTest, APlainControlShowsItsOwnErrorAndHasNoMenu) {
  dw::DataWindowControl plain("dw_plain");
  plain.set_dataobject(sheet->dw_base.definition());
  plain.settransobject(sqlnow);
  std::vector<std::string> events;
  plain.on("retrieveend", [&](const rt::Args& a) {
    events.push_back("retrieveend " + a[0].to_string());
    return 0L;
  });
  ASSERT_EQ(plain.retrieve(), 8);
  exec("DROP TABLE T_SQL");
  EXPECT_EQ(plain.retrieve(), -1);
  EXPECT_EQ(plain.rowcount(), 0);
  EXPECT_THAT(events, ElementsAre("retrieveend 8", "retrieveend -1"));
  ASSERT_EQ(rt::runtime().messages().size(), 1u);
  EXPECT_EQ(rt::runtime().messages()[0].title, "DataWindow Error");
  EXPECT_THAT(rt::runtime().messages()[0].text, StartsWith("ORA-00942: "));
  EXPECT_FALSE(plain.has_callmenu());
  EXPECT_TRUE(sheet->dw_base.has_callmenu());
}

TEST_F(GridTest, NonBusinessFilterJoinsTheSheetFilterAndStaysAcrossRetrievals) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();
  ASSERT_EQ(f_com_except_nonbiz_sql(dw, true, "sql_text", "parsing_schema_name", "module", true), 1);
  // Oracle's schemas (SYS, MDSYS) and the tools' modules (this system's own,
  // the agent's) are gone; no schema or module keeps the row.
  EXPECT_THAT(ids(), ElementsAre("a1", "a5", "a6"));
  ASSERT_EQ(dw.setfilter("sql_id <> 'a6'"), 1);
  dw.filter();
  EXPECT_THAT(ids(), ElementsAre("a1", "a5"));
  EXPECT_EQ(dw.sheet_filter(), "sql_id <> 'a6'");
  EXPECT_THAT(dw.filter_text(), HasSubstr("(sql_id <> 'a6') and ("));
  dw.retrieve();
  EXPECT_THAT(ids(), ElementsAre("a1", "a5"));
  // Off: the sheet's own filter alone.
  f_com_except_nonbiz_sql(dw, false, "sql_text", "parsing_schema_name", "module", true);
  EXPECT_THAT(ids(), UnorderedElementsAre("a1", "a2", "a3", "a4", "a5", "a7", "a8"));
  // A new object drops the term; the sheet sets it again.
  f_com_except_nonbiz_sql(dw, true, "sql_text", "parsing_schema_name", "module", true);
  dw.set_dataobject("d_test_other");
  EXPECT_TRUE(dw.nonbiz_term().empty());
  EXPECT_TRUE(dw.filter_text().empty());
}

TEST_F(GridTest, NonBusinessFilterRefusesColumnsTheGridLacks) {
  uo_datawindow& dw = sheet->dw_base;
  EXPECT_EQ(f_com_except_nonbiz_sql(dw, true, "sql_text", "no_such_column", "module", true), -1);
  EXPECT_EQ(f_com_except_nonbiz_sql(dw, true, "sql_text", "schema) or (1 = 1", "module", true), -1);
  EXPECT_TRUE(dw.nonbiz_term().empty());
}

TEST_F(GridTest, PopupMenuRaisesUeCallmenuWithTheCallTypeAndRow) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();
  trace().clear();
  for (const char* calltype : {"SQLTEXT", "SQLSTAT", "TABLE", "ASH"}) EXPECT_TRUE(dw.user_menu(2, calltype));
  EXPECT_FALSE(dw.user_menu(2, "KILL"));
  EXPECT_FALSE(dw.user_menu(9, "SQLTEXT"));
  EXPECT_THAT(trace(), ElementsAre("ue_callmenu SQLTEXT 2", "ue_callmenu SQLSTAT 2", "ue_callmenu TABLE 2",
                                   "ue_callmenu ASH 2"));
}

TEST_F(GridTest, UserClicksSelectTheCurrentRowAndRaiseTheGridEvents) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();  // row 1 becomes current and is selected
  EXPECT_THAT(trace(), ElementsAre("rowfocuschanged 1"));
  EXPECT_TRUE(dw.isselected(1));
  EXPECT_TRUE(dw.user_select_row(3));
  EXPECT_EQ(dw.getrow(), 3);
  EXPECT_FALSE(dw.isselected(1));
  EXPECT_TRUE(dw.isselected(3));
  EXPECT_TRUE(dw.user_click_button(5, "b_text"));
  EXPECT_FALSE(dw.user_click_button(4, "b_text"));  // no text: the button is hidden in that row
  EXPECT_EQ(dw.getrow(), 3);
  EXPECT_THAT(trace(), ElementsAre("rowfocuschanged 1", "rowfocuschanged 3", "buttonclicked 5 b_text"));
  // Without ib_rowselect the selection stays as it is.
  dw.ib_rowselect = false;
  dw.user_select_row(2);
  EXPECT_TRUE(dw.isselected(3));
  EXPECT_FALSE(dw.isselected(2));
}

TEST_F(GridTest, AnEditTypedIntoACellIsAcceptedUnlessItemchangedRejectsIt) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();
  dw.on("itemchanged", [](const rt::Args& a) {
    note("itemchanged " + a.at(0).to_string() + " " + a.at(1).to_string() + " " + a.at(2).to_string());
    return a.at(2).to_string() == "no" ? 1L : 0L;
  });
  trace().clear();
  ASSERT_TRUE(dw.user_edit(2, "module", "typed"));
  EXPECT_TRUE(dw.has_focus());
  EXPECT_EQ(dw.getrow(), 2);
  EXPECT_EQ(dw.getcolumnname(), "module");
  EXPECT_EQ(dw.getitem(2, "module"), Value("typed"));
  ASSERT_TRUE(dw.user_edit(2, "module", "no"));
  EXPECT_EQ(dw.getitem(2, "module"), Value("typed"));
  EXPECT_FALSE(dw.user_edit(2, "b_text", "x"));  // a button takes no typing
  EXPECT_FALSE(dw.user_edit(99, "module", "x"));
  EXPECT_THAT(trace(), ElementsAre("rowfocuschanged 2", "itemchanged 2 module typed", "itemchanged 2 module no"));
}

TEST_F(GridTest, HeaderClickSortsAscendingThenDescending) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();
  ASSERT_TRUE(dw.user_click_header("parsing_schema_name"));
  EXPECT_EQ(dw.getitem(1, "parsing_schema_name"), Value());  // nulls first
  EXPECT_EQ(dw.getitem(2, "parsing_schema_name"), Value("APP"));
  dw.user_click_header("parsing_schema_name");
  EXPECT_EQ(dw.getitem(1, "parsing_schema_name"), Value("SYS"));
  dw.ib_column_click_sort = false;
  dw.user_click_header("sql_id");
  EXPECT_EQ(dw.getitem(1, "parsing_schema_name"), Value("SYS"));
}

TEST_F(GridTest, AHiddenGridTakesNoUserAction) {
  uo_datawindow& dw = sheet->dw_base;
  dw.retrieve();
  dw.set_visible(false);
  trace().clear();
  EXPECT_FALSE(dw.user_menu(1, "SQLTEXT"));
  EXPECT_FALSE(dw.user_select_row(2));
  EXPECT_TRUE(trace().empty());
}

}  // namespace
}  // namespace orvex::app::testing
