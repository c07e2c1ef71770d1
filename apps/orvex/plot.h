#pragma once
// `plot GRID FILE`: the grid's graph as the user sees it, as a picture.

#include <filesystem>
#include <ostream>
#include <string>

#include "host/app/uo_datawindow.h"
#include "host/datawindow/datawindow_control.h"

namespace orvex::cli {

// Writes the graph gr_1 of the grid to FILE, PNG or SVG by its extension,
// at the grid's size (a layout unit is a third of a pixel), and prints
// "plot: FILE<tab>FORMAT<tab>W x H". A relative FILE lies under the
// application folder `root`, as the sheets' own files do.
// Throws ScriptError for another extension, a grid without a graph, or a
// file that cannot be written.
void plot_grid(const dw::DataWindowControl& grid, const std::string& file, const std::filesystem::path& root,
               std::ostream& out);

}  // namespace orvex::cli
