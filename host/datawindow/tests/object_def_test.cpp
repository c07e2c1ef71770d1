// DataWindow objects as data: the registry, the code-table notation and the
// checks a definition must pass.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/datawindow/datawindow.h"
#include "host/datawindow/object_def.h"

namespace orvex::dw {
namespace {

const Registrar registered{{
    .name = "d_test_registered",
    .sql = "SELECT 1 AS n FROM DUAL",
    .columns = {{.name = "n", .type = Type::Number, .header = "N"}},
}};
const Registrar twice{{.name = "D_TEST_REGISTERED"}};
const Registrar nameless{ObjectDef{}};

TEST(Registry, FindsObjectsByNameInAnyLetterCase) {
  EXPECT_EQ(find_object("d_test_registered").sql, "SELECT 1 AS n FROM DUAL");
  EXPECT_EQ(try_find_object("D_Test_Registered"), &find_object("d_test_registered"));
  EXPECT_EQ(try_find_object("d_test_missing"), nullptr);
  const std::vector<std::string> names = object_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "d_test_registered"), names.end());

  DataWindow dw;
  EXPECT_EQ(dw.set_dataobject("D_TEST_REGISTERED"), 1);
  EXPECT_EQ(dw.dataobject(), "d_test_registered");
}

TEST(Registry, UnknownNameIsAClearError) {
  try {
    find_object("d_test_missing");
    FAIL() << "no error";
  } catch (const UnknownObject& e) {
    EXPECT_NE(std::string(e.what()).find("d_test_missing"), std::string::npos);
  }
}

TEST(Registry, DuplicateAndNamelessRegistrationsAreReported) {
  const std::vector<std::string> problems = registry_problems();
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_NE(std::find(problems.begin(), problems.end(), "DataWindow object D_TEST_REGISTERED is registered twice"),
            problems.end());
  EXPECT_EQ(find_object("d_test_registered").columns.size(), 1u);  // the first one stays
}

TEST(CodeTable, ReadsTheStoredNotation) {
  const std::vector<Code> codes = code_table("Collect\tCollect/Analysis\tA/Hold/");
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[1].display, "Analysis");
  EXPECT_EQ(codes[1].data, "A");
  EXPECT_EQ(codes[2].display, "Hold");  // no tab: the text is its own value
  EXPECT_EQ(codes[2].data, "Hold");
  EXPECT_TRUE(code_table("").empty());
}

ObjectDef valid() {
  return {
      .name = "d_test_check",
      .columns = {{.name = "a", .type = Type::Number, .header = "A"}, {.name = "b", .header = "B"},
                  {.name = "c", .shown = false}},
      .computed = {{.name = "f", .expr = "a * 2"}},
      .buttons = {{.name = "b_go", .visible = "not IsNull(b)"}},
      .layout = {"b", "a", "f", "b_go"},
      .sort = "a A",
      .suppress = {"a", "b"},
      .totals = {{{.under = "a", .expr = "sum(a)"}}},
  };
}

TEST(DefinitionCheck, NamesWhatIsWrong) {
  EXPECT_EQ(DataWindow::check(valid()), std::vector<std::string>{});
  struct Case {
    const char* what;
    void (*spoil)(ObjectDef&);
    const char* problem;
  } cases[] = {
      {"unknown layout name", [](ObjectDef& d) { d.layout.push_back("zz"); }, "the layout names zz"},
      {"hidden column in layout", [](ObjectDef& d) { d.layout.push_back("c"); }, "column c is not shown"},
      {"name twice", [](ObjectDef& d) { d.buttons.push_back({.name = "A"}); }, "the name A is used twice"},
      {"unknown suppression", [](ObjectDef& d) { d.suppress.push_back("zz"); }, "suppression names zz"},
      {"bad expression", [](ObjectDef& d) { d.computed[0].expr = "a *"; }, "d_test_check: f:"},
      {"unknown column in expression", [](ObjectDef& d) { d.buttons[0].visible = "IsNull(zz)"; }, "b_go.visible"},
      {"total under nothing shown", [](ObjectDef& d) { d.totals[0][0].under = "c"; }, "total line 1 under c"},
      {"bad sort", [](ObjectDef& d) { d.sort = "zz A"; }, "sort:"},
      {"text and expression", [](ObjectDef& d) { d.totals[0][0].text = "Sum:"; }, "one of a text, an expression or a button"},
      {"bad filter", [](ObjectDef& d) { d.filter = "a >"; }, "filter:"},
      {"text list column", [](ObjectDef& d) { d.columns[1].type = Type::TextList; }, "cannot be a text list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectDef def = valid();
    c.spoil(def);
    const std::vector<std::string> problems = DataWindow::check(def);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

TEST(DefinitionCheck, ABadExpressionCountsAsNullAndNeverStopsTheGrid) {
  ObjectDef def = valid();
  def.computed[0].expr = "a *";
  DataWindow dw;
  dw.set_dataobject(def);
  dw.append_row({1, "x", "y"});
  EXPECT_EQ(dw.display_text(1, "f"), "");
  EXPECT_EQ(dw.display_text(1, "a"), "1");
}

TEST(DefinitionCheck, DefaultDisplayOrderIsShownColumnsThenFieldsThenButtons) {
  ObjectDef def = valid();
  def.layout.clear();
  DataWindow dw;
  dw.set_dataobject(def);
  EXPECT_EQ(dw.shown_names(), (std::vector<std::string>{"a", "b", "f", "b_go"}));
}

TEST(DefinitionCheck, AFieldThatRefersToItselfIsNull) {
  ObjectDef def = valid();
  def.computed = {{.name = "f", .expr = "g + 1"}, {.name = "g", .expr = "f + 1"}};
  def.layout = {"a", "f", "g"};
  DataWindow dw;
  dw.set_dataobject(def);
  dw.append_row({1, "x", "y"});
  EXPECT_EQ(dw.display_text(1, "f"), "");
  EXPECT_EQ(dw.display_text(1, "g"), "");
}

}  // namespace
}  // namespace orvex::dw
