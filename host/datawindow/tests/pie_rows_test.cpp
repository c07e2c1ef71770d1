// Rows stored in an object's definition, shown until a script resets the
// grid, and a pie's slice labels: in the graph's data and in its picture,
// where a slice below zero keeps its label and fills nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/datawindow/datawindow.h"
#include "host/datawindow/graph_picture.h"

namespace orvex::dw {
namespace {

ObjectDef memory_pie() {
  return {
      .name = "d_test_memory_pie",
      .style = Style::Graph,
      .columns = {{.name = "data_type", .type = Type::Text}, {.name = "memory_size", .type = Type::Number}},
      .graphs = {{.name = "gr_1", .type = 13, .category = "data_type", .values = "sum(memory_size for graph)",
                  .title = "Memory Allocation", .slice_value_format = "#,##0", .slice_value_unit = "Mb"}},
      .data = {{"PGA", "1600.00"}, {"SGA", "6400.00"}, {"O/S", "2000.00"}},
  };
}

TEST(StoredRows, ShowUntilAResetAndComeBackWithTheObject) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(memory_pie()), 1);
  ASSERT_TRUE(dw.problems().empty());
  ASSERT_EQ(dw.rowcount(), 3);
  EXPECT_EQ(dw.getitem(2, "memory_size").as_number(), 6400);
  const GraphData g = dw.graph_data();
  EXPECT_EQ(g.categories, (std::vector<std::string>{"PGA", "SGA", "O/S"}));
  EXPECT_EQ(g.slice_labels,
            (std::vector<std::string>{"PGA : 1,600Mb (16.0%)", "SGA : 6,400Mb (64.0%)", "O/S : 2,000Mb (20.0%)"}));
  dw.reset();
  EXPECT_EQ(dw.rowcount(), 0);
  EXPECT_TRUE(dw.graph_data().slice_labels.empty());
  ASSERT_EQ(dw.set_dataobject(memory_pie()), 1);
  EXPECT_EQ(dw.rowcount(), 3);

  ObjectDef bad = memory_pie();
  bad.data.push_back({"only one"});
  EXPECT_EQ(DataWindow::check(bad).size(), 1u);
}

TEST(StoredRows, ASliceBelowZeroIsLabelledAndDrawnEmpty) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(memory_pie()), 1);
  dw.reset();
  for (const auto& [type, size] : std::vector<std::pair<std::string, Value>>{
           {"1.O/S", Value(-4096)}, {"2.SGA", Value(49152)}, {"3.PGA", Value(20480)}, {"4.None", Value()}}) {
    const long r = dw.insertrow(0);
    dw.setitem(r, "data_type", Value(type));
    dw.setitem(r, "memory_size", size);
  }
  const GraphData g = dw.graph_data();
  // Shares of the whole: what the three add up to, the physical memory.
  EXPECT_EQ(g.slice_labels[0], "1.O/S : -4,096Mb (-6.3%)");
  EXPECT_EQ(g.slice_labels[1], "2.SGA : 49,152Mb (75.0%)");
  // A slice of no figure sums to 0: labelled, nothing filled.
  EXPECT_EQ(g.slice_labels[3], "4.None : 0Mb (0.0%)");
  const PictureLayout l = layout_graph(g, 600, 400);
  for (const std::string& label : {g.slice_labels[0], g.slice_labels[1], g.slice_labels[2]}) {
    const auto t = std::find_if(l.texts.begin(), l.texts.end(), [&](const PictureText& x) { return x.text == label; });
    ASSERT_NE(t, l.texts.end()) << label;
    EXPECT_TRUE(t->x >= 0 && t->y >= 0 && t->x + t->width <= l.width + 0.5 && t->y + t->height <= l.height + 0.5)
        << label;
  }
  // The negative and empty slices have no area; the other two share the circle.
  ASSERT_EQ(l.marks.size(), 4u);
  EXPECT_EQ(l.marks[0].width, 0);
  EXPECT_GT(l.marks[1].width, 0);
  EXPECT_EQ(l.marks[3].width, 0);
}

}  // namespace
}  // namespace orvex::dw
