// Presentation styles: bars whose width follows a row's value and never
// leaves their frame, free-form lines, and what describe says of both.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {
namespace {

ObjectDef usage_grid() {
  return {
      .name = "d_test_usage",
      .columns = {{.name = "inst_id", .type = Type::Number, .header = "#"},
                  {.name = "cpu_usage", .type = Type::Number, .header = "CPU", .format = "#,##0.0 %"}},
      .bars = {{.name = "r_cpu", .width = "805 * cpu_usage", .frame = 805, .color = 8388608, .under = "cpu_usage"}},
  };
}

ObjectDef usage_form() {
  return {
      .name = "d_test_usage_form",
      .style = Style::FreeForm,
      .columns = {{.name = "cpu_usage1", .type = Type::Number, .format = "0.0%"},
                  {.name = "cpu_usage2", .type = Type::Number, .format = "0.0%"}},
      .bars = {{.name = "r_1", .width = "1001 * cpu_usage1", .frame = 1001, .outlined = true},
               {.name = "r_2", .width = "1001 * cpu_usage2", .frame = 1001, .outlined = true}},
      .form = {{{.text = "1"}, {.name = "cpu_usage1"}, {.name = "r_1"}},
               {{.text = "2"}, {.name = "cpu_usage2"}, {.name = "r_2"}}},
  };
}

TEST(Bars, AWidthIsTheFramesShareAndStaysWithinTheFrame) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(usage_grid()), 1);
  ASSERT_TRUE(dw.problems().empty());
  struct Case {
    Value usage;
    double width;
  };
  const std::vector<Case> cases{{0.6234, 805 * 0.6234}, {0, 0}, {1, 805}, {1.4, 805}, {-0.2, 0}, {Value(), 0}};
  for (const Case& c : cases) dw.append_row({1, c.usage});
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_DOUBLE_EQ(dw.bar_width(static_cast<long>(i + 1), "r_cpu"), cases[i].width) << i;
  EXPECT_EQ(dw.bar_width(99, "r_cpu"), 0);
  EXPECT_THROW(dw.bar_width(1, "r_none"), std::out_of_range);
  EXPECT_EQ(dw.describe("r_cpu.width r_cpu.type r_cpu.brush.color datawindow.processing"),
            "805 * cpu_usage\nrectangle\n8388608\n1");
  // A bar draws behind its cell: the cell still shows the value.
  EXPECT_EQ(dw.rows_as_displayed()[0], (std::vector<std::string>{"1", "62.3 %"}));
}

// Gauges inside grid cells: a bar over a computed field's cell whose width
// reads another computed field, and bars of the total line, one width over
// all rows.
ObjectDef gauge_grid() {
  return {
      .name = "d_test_gauge",
      .columns = {{.name = "used", .type = Type::Number, .header = "Used"},
                  {.name = "total", .type = Type::Number, .header = "Total"}},
      .computed = {{.name = "cf_share", .expr = " used /  total ", .header = "Share", .format = "##0.0 % "},
                   {.name = "compute_4", .expr = " (total - used) /  total", .header = "Free", .format = "##.0 % "},
                   {.name = "cf_bar", .expr = "''", .header = ""}},
      .totals = {{{.under = "used", .expr = "sum(used for all)"}, {.under = "cf_bar", .text = ""}}},
      .bars = {{.name = "r_1", .width = "599*( cf_share )", .frame = 599, .color = 1073741824, .under = "compute_4"},
               {.name = "r_2", .width = "507*  IF(ISNULL(used), 0,  used / total)", .frame = 507, .color = 8421376,
                .under = "cf_bar", .outlined = true, .outline_color = 8388608},
               {.name = "r_3", .width = "507*(sum(used for all)/sum(total for all))", .frame = 507,
                .color = 8388608, .under = "cf_bar", .outlined = true, .outline_color = 8421376,
                .band = Band::Summary}},
  };
}

TEST(Bars, GaugesInGridCellsAndInTheTotalLine) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(gauge_grid()), 1);
  ASSERT_TRUE(dw.problems().empty()) << dw.problems()[0];
  // The total bar over no rows draws nothing.
  EXPECT_EQ(dw.bar_width(0, "r_3"), 0);
  dw.append_row({300, 1200});
  dw.append_row({1500, 1000});   // more than all of it: the bar stops at its frame
  dw.append_row({Value(), 800}); // no figure: no bar
  EXPECT_DOUBLE_EQ(dw.bar_width(1, "r_1"), 599 * 0.25);
  EXPECT_DOUBLE_EQ(dw.bar_width(2, "r_1"), 599);
  EXPECT_DOUBLE_EQ(dw.bar_width(3, "r_1"), 0);
  EXPECT_DOUBLE_EQ(dw.bar_width(1, "r_2"), 507 * 0.25);
  EXPECT_DOUBLE_EQ(dw.bar_width(3, "r_2"), 0);
  // One width for the total line, whichever row is asked.
  EXPECT_DOUBLE_EQ(dw.bar_width(0, "r_3"), 507 * (1800.0 / 3000));
  EXPECT_DOUBLE_EQ(dw.bar_width(2, "r_3"), 507 * (1800.0 / 3000));
  // The cells keep their text over the bars; a share below zero shows.
  EXPECT_EQ(dw.rows_as_displayed()[1], (std::vector<std::string>{"1500", "1000", "150.0 % ", "-50.0 % ", ""}));
  EXPECT_EQ(dw.describe("r_2.brush.color r_2.pen.color r_3.band r_1.band"), "8421376\n8388608\nsummary\ndetail");
}

TEST(Bars, ProblemsNameABarWithoutACell) {
  ObjectDef def = gauge_grid();
  def.bars[0].under = "nothing";
  def.bars[2].under = "compute_9";
  const std::vector<std::string> p = DataWindow::check(def);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(p[0].find("nothing"), std::string::npos);
  EXPECT_NE(p[1].find("total line"), std::string::npos);
}

TEST(Bars, AFreeFormShowsItsLinesWithoutTheBarsText) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(usage_form()), 1);
  ASSERT_TRUE(dw.problems().empty());
  dw.append_row({0.253, 0.62});
  EXPECT_EQ(dw.form_lines(1), (std::vector<std::vector<std::string>>{{"1", "25.3%"}, {"2", "62.0%"}}));
  // 62 % of the frame, not twice that past its end.
  EXPECT_NEAR(dw.bar_width(1, "r_2"), 620.62, 1e-9);
  EXPECT_EQ(dw.describe("datawindow.processing"), "0");
}

TEST(Bars, AnyTextIsAModifyValue) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(ObjectDef{.name = "d_test_graph_label", .graphs = {{.name = "gr_1"}}}), 1);
  for (const std::string text : {"Per Second", "50 \"%\" ~ of it", "a=b c", ""}) {
    EXPECT_EQ(dw.modify("gr_1.values.label=" + modify_value(text)), "") << text;
    EXPECT_EQ(dw.describe("gr_1.values.label"), text);
  }
}

TEST(Bars, ProblemsNameAMisplacedBarOrFormItem) {
  ObjectDef def = usage_grid();
  def.bars[0].under = "mem_usage";
  def.form = {{{.name = "nothing"}}};
  const std::vector<std::string> p = DataWindow::check(def);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(p[0].find("mem_usage"), std::string::npos);
  EXPECT_NE(p[1].find("nothing"), std::string::npos);
}

}  // namespace
}  // namespace orvex::dw
