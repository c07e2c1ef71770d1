// What `print` writes of a grid and a control, and how `sql` writes a
// query's values.

#include <gtest/gtest.h>

#include <sstream>

#include "apps/orvex/print.h"
#include "host/datawindow/datawindow_control.h"
#include "host/runtime/controls.h"

namespace orvex::cli {
namespace {

using dw::Type;

// A small session list: a header with a line break, a number format with a
// trailing blank, suppressed repeats, a button shown by expression, a
// column retrieved but not shown, and a total line.
dw::ObjectDef sessions() {
  return {
      .name = "d_orvex_print_test",
      .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst"},
                  {.name = "sid", .type = Type::Number, .header = "SID", .format = "### "},
                  {.name = "event", .type = Type::Text, .header = "Wait\r\nEvent"},
                  {.name = "process", .type = Type::Text, .header = "Process", .shown = false},
                  {.name = "blk", .type = Type::Number, .header = "Blk SID"}},
      .buttons = {{.name = "b_session", .header = "Session", .visible = "not IsNull(blk)"}},
      .layout = {"inst_id", "event", "sid", "b_session", "blk"},
      .suppress = {"inst_id"},
      .totals = {{{.under = "inst_id", .text = "Node1:"}, {.under = "sid", .expr = "sum(sid)", .format = "#,##0"}}},
  };
}

TEST(PrintGrid, HeadersRowsButtonsAndTotalsAsShown) {
  dw::DataWindow grid;
  ASSERT_EQ(grid.set_dataobject(sessions()), 1);
  ASSERT_TRUE(grid.problems().empty()) << grid.problems()[0];
  grid.append_row({1, 12, "enq: TX - row lock contention", "4242", 7});
  grid.append_row({1, 1200, "", "", Value()});
  grid.append_row({2, 7, "SQL*Net message from client", "", Value()});
  std::ostringstream out;
  print_grid(grid, out);
  EXPECT_EQ(out.str(),
            "Inst\tWait Event\tSID\tSession\tBlk SID\n"
            "1\tenq: TX - row lock contention\t12 \t[b_session]\t7\n"
            "\t\t1200 \t\t\n"
            "2\tSQL*Net message from client\t7 \t\t\n"
            "total:\tNode1:\t\t1,219\t\t\n");
}

TEST(PrintGrid, EmptyGridShowsItsHeadersAndTotals) {
  dw::DataWindow grid;
  ASSERT_EQ(grid.set_dataobject(sessions()), 1);
  std::ostringstream out;
  print_grid(grid, out);
  EXPECT_EQ(out.str(),
            "Inst\tWait Event\tSID\tSession\tBlk SID\n"
            "total:\tNode1:\t\t0\t\t\n");
}

TEST(PrintFields, TabsAndLineBreaksInsideAFieldBecomeBlanks) {
  std::ostringstream out;
  print_fields({"a\tb", "c\r\nd", ""}, out);
  EXPECT_EQ(out.str(), "a b\tc  d\t\n");
}

// A multi-line edit's text a line at a time, each after the name, whatever
// its line ends; a one-line edit keeps its text on one line.
TEST(PrintControl, AMultiLineEditsTextALineAtATime) {
  rt::MultiLineEdit plan("mle_plan");
  plan.set_text("Plan hash value: 1\r\n\r\n| 0 | SELECT |\n| 1 |  SCAN  |\r");
  std::ostringstream out;
  print_control(plan, out);
  EXPECT_NE(out.str().find("text\tPlan hash value: 1\ntext\t\ntext\t| 0 | SELECT |\ntext\t| 1 |  SCAN  |\n"),
            std::string::npos)
      << out.str();
  rt::SingleLineEdit one("sle_name");
  one.set_text("a\r\nb");
  std::ostringstream single;
  print_control(one, single);
  EXPECT_NE(single.str().find("text\ta  b\n"), std::string::npos) << single.str();
}

TEST(PrintControl, PropertiesWithoutTheLayoutAndLook) {
  rt::CheckBox box("cbx_auto");
  box.apply({.text = "Auto Refresh", .x = 10, .y = 20, .width = 300, .height = 70, .taborder = 30});
  box.set_checked(true);
  box.set_font({.facename = "Fixedsys", .charset = 129});
  std::ostringstream out;
  print_control(box, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("name\tcbx_auto\n"), std::string::npos) << text;
  EXPECT_NE(text.find("text\tAuto Refresh\n"), std::string::npos) << text;
  EXPECT_NE(text.find("checked\ttrue\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("width"), std::string::npos) << text;
  EXPECT_EQ(text.find("\t300"), std::string::npos) << text;
  EXPECT_EQ(text.find("taborder"), std::string::npos) << text;
  EXPECT_EQ(text.find("Fixedsys"), std::string::npos) << text;
}

TEST(PrintControl, LookGivesPlaceSizeTabOrderAndLookOneALine) {
  rt::CheckBox box("cbx_auto");
  box.apply({.text = "Auto Refresh", .x = 10, .y = 20, .width = 300, .height = 70, .taborder = 30});
  box.set_lefttext(true).set_font(rt::malgun_gothic_font()).set_textcolor(rt::rgb(0, 0, 128));
  std::ostringstream out;
  print_look(box, out);
  const std::string text = out.str();
  for (const char* line : {"x\t10\n", "y\t20\n", "width\t300\n", "height\t70\n", "taborder\t30\n",
                           "facename\t맑은 고딕\n", "fontcharset\t129\n", "fontfamily\tmodern\n",
                           "textcolor\t8388608\n", "backcolor\t67108864\n", "lefttext\ttrue\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("checked"), std::string::npos) << text;
}

TEST(PrintControl, AGridsLookGivesItsBandsColumnsButtonsAndTotals) {
  dw::DataWindowControl grid("dw_list");
  dw::ObjectDef def = dw::place_columns(sessions(), {{"sid", 400, 200}}, {.y = 4, .height = 60}, {.y = 4, .height = 64});
  def.bands.footer = 68;
  def.columns[1].header_align = dw::Align::Right;
  def.columns[1].look = dw::Look{.font = rt::bold_font(), .color = 255};
  def.buttons[0].text = "Blocker";
  def.buttons[0].geometry = {620, 4, 150, 60};
  def.totals[0][1].look = dw::Look{.font = rt::bold_font()};
  grid.set_dataobject(def);
  std::ostringstream out;
  print_look(grid, out);
  const std::string text = out.str();
  for (const char* line : {"border\ttrue\n", "header.height\t68\n", "footer.height\t68\n",
                           "sid\theader\tright\tTahoma\t9\t400\t0\t33554432\t12639424\t400\t4\t200\t64\n",
                           "sid\tcell\tleft\tTahoma\t9\t700\t0\t255\t536870912\t400\t4\t200\t60\n",
                           "event\tcell\tleft\t굴림체\t9\t400\t129\t33554432\t536870912\t0\t0\t0\t0\n",
                           "b_session\tbutton\tBlocker\t620\t4\t150\t60\n",
                           "inst_id\ttotal\tleft\t굴림체\t9\t400\t129\t33554432\t536870912\n",
                           "sid\ttotal\tleft\tTahoma\t9\t700\t0\t33554432\t536870912\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("process\t"), std::string::npos) << text;
}

TEST(QueryPrint, HeaderThenRowsInPlainForms) {
  std::ostringstream out;
  QueryPrinter p(out);
  p.columns({{"SID", ValueType::Number}, {"LOGON_TIME", ValueType::DateTime}, {"MODULE", ValueType::Text}});
  p.row({Value(1), Value(DateTime::from_civil(2026, 12, 27, 9, 5, 3)), Value("SQL*Plus")});
  p.row({Value(0.25), Value::date(DateTime::from_civil(2026, 1, 2)), Value()});
  p.row({Value(-1), Value(), Value("a\tb")});
  EXPECT_EQ(out.str(),
            "SID\tLOGON_TIME\tMODULE\n"
            "1\t2026-12-27 09:05:03\tSQL*Plus\n"
            "0.25\t2026-01-02 00:00:00\t\n"
            "-1\t\ta b\n");
}

}  // namespace
}  // namespace orvex::cli
