#include "apps/orvex/plot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "apps/orvex/print.h"
#include "apps/orvex/script.h"
#include "host/datawindow/graph_picture.h"

namespace orvex::cli {

void plot_grid(const dw::DataWindowControl& grid, const std::string& file, const std::filesystem::path& root,
               std::ostream& out) {
  const std::optional<dw::PictureFormat> format = dw::picture_format_of(file);
  if (!format) throw ScriptError("FILE must end in .png or .svg, not '" + file + "'");
  if (grid.describe("gr_1.graphtype") == "!") throw ScriptError(grid.path() + " shows no graph");
  const int width = std::max(200, static_cast<int>(std::lround(grid.width() / 3.0)));
  const int height = std::max(150, static_cast<int>(std::lround(grid.height() / 3.0)));
  std::filesystem::path path(file);
  if (path.is_relative()) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    path = root / path;
  }
  try {
    dw::write_graph_picture(grid.graph_data("gr_1"), path.string(), *format, width, height);
  } catch (const std::runtime_error& e) {
    throw ScriptError(e.what());
  }
  print_fields({"plot: " + file, *format == dw::PictureFormat::Png ? "PNG" : "SVG",
                std::to_string(width) + " x " + std::to_string(height)},
               out);
}

}  // namespace orvex::cli
