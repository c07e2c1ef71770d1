#pragma once
// A graph as the user sees it, as a picture: its type, title, value axis
// with its label and display format, categories (a label on several lines
// where its text breaks them), series and legend. Drawn with cairo and
// pango in a font that holds Hangul (NanumGothic), as PNG or SVG.
//
// Choices where the grid leaves room:
// - Three-dimensional types are drawn as their flat forms.
// - The value axis runs from 0 (or the lowest value, when below 0) to the
//   highest value, widened to round steps (1, 2, 2.5 or 5 times a power of
//   ten) that the axis format shows apart and exactly: under "#,###" whole
//   numbers only, so no two ticks read alike; an empty graph shows 0 to 1.
// - Category labels that would overlap are thinned to every n-th one.
// - A legend stands at the right when the graph has named series, and for
//   a pie, whose slices are its categories.
// - A null value draws nothing: no column, a gap in a line.

#include <optional>
#include <string>
#include <vector>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {

enum class PictureFormat { Png, Svg };

// The format a file name asks for by its extension (".png", ".svg", in any
// letter case); none for another.
std::optional<PictureFormat> picture_format_of(const std::string& path);

// What the picture shows, laid out in pixels: its texts with their boxes,
// and the marks that stand for values (a column, a bar, a slice, a point).
struct PictureText {
  std::string text;
  double x, y, width, height;
  bool vertical = false;  // turned to read upwards (the value axis label)
};
struct PictureMark {
  std::size_t series, category;
  double x, y, width, height;  // the mark's bounding box
};
struct PictureLayout {
  int width = 0, height = 0;
  double plot_x = 0, plot_y = 0, plot_width = 0, plot_height = 0;
  std::vector<PictureText> texts;
  std::vector<PictureMark> marks;
  std::vector<std::string> value_ticks;  // the value axis labels, lowest first
  std::vector<std::string> legend;       // the legend's entries, top first
};

// Lays the graph out on a picture of that size (at least 200 x 150).
PictureLayout layout_graph(const GraphData& graph, int width, int height);

// Draws the graph into the file; throws std::runtime_error when the file
// cannot be written.
void write_graph_picture(const GraphData& graph, const std::string& path, PictureFormat format, int width,
                         int height);

}  // namespace orvex::dw
