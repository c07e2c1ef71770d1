// Graph pictures: what a person reads in them (title, value axis in its
// format, the axis label in Hangul, categories on their lines, legend),
// where the values stand, every graph type, and the PNG and SVG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/datawindow/graph_picture.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::dw {
namespace {

namespace fs = std::filesystem;

// The host CPU of the last minutes: minute samples, then 15-second ones.
GraphData cpu_graph() {
  GraphData g;
  g.type = 7;
  g.title = "Host CPU";
  g.values_label = "(사용률%)";
  g.values_format = "#0.0";
  g.categories = {"10\r\n40\r\n00", "10\r\n41\r\n00", "10\r\n41\r\n15", "10\r\n41\r\n30", "10\r\n41\r\n45"};
  g.series = {""};
  g.values = {{Value(35.5), Value(62.25), Value(), Value(48), Value(12.125)}};
  return g;
}

GraphData two_series() {
  GraphData g = cpu_graph();
  g.series = {"노드 1", "노드 2"};
  g.values.push_back({Value(20), Value(10), Value(5), Value(), Value(30)});
  return g;
}

bool has_text(const PictureLayout& l, const std::string& text) {
  return std::any_of(l.texts.begin(), l.texts.end(), [&](const PictureText& t) { return t.text == text; });
}

const PictureText* text_of(const PictureLayout& l, const std::string& text) {
  for (const PictureText& t : l.texts)
    if (t.text == text) return &t;
  return nullptr;
}

bool inside(const PictureLayout& l, double x, double y, double w, double h) {
  return x >= -0.5 && y >= -0.5 && x + w <= l.width + 0.5 && y + h <= l.height + 0.5;
}

TEST(GraphPicture, AColumnGraphShowsItsTitleAxisCategoriesAndValues) {
  const PictureLayout l = layout_graph(cpu_graph(), 640, 360);
  EXPECT_TRUE(has_text(l, "Host CPU"));
  // The value axis in the graph's format, from 0 past the highest value.
  EXPECT_EQ(l.value_ticks, (std::vector<std::string>{"0.0", "20.0", "40.0", "60.0", "80.0"}));
  const PictureText* label = text_of(l, "(사용률%)");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->vertical);
  EXPECT_LT(label->x, l.plot_x);
  // Each category label on its three lines, below the plot.
  const PictureText* cat = text_of(l, "10\n41\n15");
  ASSERT_NE(cat, nullptr);
  EXPECT_GE(cat->y, l.plot_y + l.plot_height);
  EXPECT_GT(cat->height, 2.5 * text_of(l, "0.0")->height);
  // One column a value, none for the null, the taller for the greater value.
  ASSERT_EQ(l.marks.size(), 4u);
  EXPECT_EQ(l.marks[1].category, 1u);
  EXPECT_EQ(l.marks[2].category, 3u);
  EXPECT_NEAR(l.marks[1].height / l.marks[0].height, 62.25 / 35.5, 0.02);
  for (const PictureMark& m : l.marks) EXPECT_NEAR(m.y + m.height, l.plot_y + l.plot_height, 0.5);
  EXPECT_TRUE(l.legend.empty());  // no series, no legend
  for (const PictureText& t : l.texts) EXPECT_TRUE(inside(l, t.x, t.y, t.width, t.height)) << t.text;
}

TEST(GraphPicture, EveryOfferedTypeDrawsWithinThePicture) {
  for (const int type : {1, 2, 3, 5, 7, 8, 10, 12, 13, 14, 15, 16, 17}) {
    GraphData g = two_series();
    g.type = type;
    const PictureLayout l = layout_graph(g, 500, 300);
    EXPECT_FALSE(l.marks.empty()) << type;
    for (const PictureMark& m : l.marks) EXPECT_TRUE(inside(l, m.x, m.y, m.width, m.height)) << type;
    for (const PictureText& t : l.texts) EXPECT_TRUE(inside(l, t.x, t.y, t.width, t.height)) << type << t.text;
    // The legend names the series, or a pie's slices, its categories.
    if (type == 13 || type == 17)
      EXPECT_EQ(l.legend.size(), 5u) << type;
    else
      EXPECT_EQ(l.legend, (std::vector<std::string>{"노드 1", "노드 2"})) << type;
  }
}

TEST(GraphPicture, StackedAndHorizontalTypesPlaceTheirMarks) {
  GraphData g = two_series();
  g.type = 10;  // column stacked: the second series stands on the first
  PictureLayout l = layout_graph(g, 500, 300);
  const auto mark = [&](std::size_t s, std::size_t c) {
    for (const PictureMark& m : l.marks)
      if (m.series == s && m.category == c) return m;
    ADD_FAILURE() << s << "/" << c;
    return PictureMark{};
  };
  EXPECT_NEAR(mark(1, 0).y + mark(1, 0).height, mark(0, 0).y, 0.5);
  EXPECT_EQ(l.value_ticks.back(), "80.0");  // 62.25 + 10 stacked
  g.type = 2;  // bar: values along the width, categories down the side
  l = layout_graph(g, 500, 300);
  EXPECT_GT(mark(0, 1).width, mark(0, 0).width);
  EXPECT_NEAR(mark(0, 0).height, mark(0, 1).height, 0.01);
  EXPECT_LT(mark(0, 0).y, mark(0, 1).y);
}

TEST(GraphPicture, TheValueAxisStepsByWhatItsFormatShows) {
  const struct {
    const char* format;
    double peak;
    std::vector<std::string> ticks;
  } cases[] = {
      {"#,###", 2.45, {"", "1", "2", "3"}},  // not 0.5 steps shown as "1 1 2 2 3"
      {"#,##0", 0.3, {"0", "1"}},
      {"#,##0", 12, {"0", "5", "10", "15"}},  // 2.5 would read "3", "8"
      {"#,##0.00", 2.45, {"0.00", "0.50", "1.00", "1.50", "2.00", "2.50"}},
      {"#0.0", 0.12, {"0.0", "0.1", "0.2"}},
      {"0.0%", 0.0123, {"0.0%", "0.5%", "1.0%", "1.5%"}},
      {"[general]", 2.45, {"0", "0.5", "1", "1.5", "2", "2.5"}},
      {"", 0.03, {"0", "0.01", "0.02", "0.03"}},
  };
  for (const auto& c : cases) {
    GraphData g = cpu_graph();
    g.values_format = c.format;
    g.values = {{Value(c.peak / 4), Value(c.peak), Value(), Value(0), Value(c.peak / 2)}};
    EXPECT_EQ(layout_graph(g, 640, 360).value_ticks, c.ticks) << c.format << " up to " << c.peak;
  }
}

TEST(GraphPicture, AnEmptyGraphStillShowsItsAxis) {
  GraphData g = cpu_graph();
  g.categories.clear();
  g.values = {{}};
  const PictureLayout l = layout_graph(g, 400, 240);
  EXPECT_TRUE(l.marks.empty());
  EXPECT_EQ(l.value_ticks.front(), "0.0");
  EXPECT_EQ(l.value_ticks.back(), "1.0");
}

std::string file_head(const fs::path& p, std::size_t n) {
  std::ifstream in(p, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

TEST(GraphPicture, WritesPngAndSvgFilesOrSaysWhyNot) {
  const fs::path dir = orvex::unique_temp_folder("orvex_graph");
  write_graph_picture(two_series(), (dir / "cpu.png").string(), PictureFormat::Png, 640, 360);
  write_graph_picture(two_series(), (dir / "cpu.svg").string(), PictureFormat::Svg, 640, 360);
  const std::string png = file_head(dir / "cpu.png", 24);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  // The PNG's header holds its width and height.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 360);
  const std::string svg = file_head(dir / "cpu.svg", 400);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"640"), std::string::npos);
  EXPECT_THROW(write_graph_picture(two_series(), (dir / "no" / "such" / "x.png").string(), PictureFormat::Png, 640,
                                   360),
               std::runtime_error);
  fs::remove_all(dir);
}

TEST(GraphPicture, TheFormatComesFromTheExtension) {
  EXPECT_EQ(picture_format_of("a/b/cpu.PNG"), PictureFormat::Png);
  EXPECT_EQ(picture_format_of("cpu.svg"), PictureFormat::Svg);
  EXPECT_EQ(picture_format_of("cpu.jpg"), std::nullopt);
  EXPECT_EQ(picture_format_of("a.png/cpu"), std::nullopt);
  EXPECT_EQ(picture_format_of("cpu"), std::nullopt);
}

}  // namespace
}  // namespace orvex::dw
