#pragma once
// The runtime's windows as the page draws them: JSON objects of the frame,
// each window, each control and each grid, in the page's pixels. The session
// (session_protocol.h) sends them whole once and then only what changed.
//
// One place per kind of look: the units (`x_pixels`, `y_pixels`), colours
// (the runtime's `rt::colour_to_css`), fonts (`font_model`), a grid
// column's place and width (the object's geometry, else as wide as its
// content) and looks.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "host/datawindow/datawindow_control.h"
#include "host/runtime/controls.h"
#include "host/runtime/window.h"

namespace orvex::web {

using Json = nlohmann::json;

// The runtime's units and the page's pixels, one rule for every window and
// control: a horizontal unit is 7/32 of a pixel, a vertical one 1/4 (the
// system font's character cell is 32 by 32 units, 7 by 8 pixels).
int x_pixels(double units);
int y_pixels(double units);
int x_units(double pixels);
int y_units(double pixels);

Json font_model(const rt::Font& font);

// A control's path below its window ("tab_dtl.tp_plan.dw_plan").
std::string control_path(const rt::Control& c);

// Every property the page draws of one control; a grid's rows are not in it
// (they are sent by range: `grid_rows`), only their count, the current row
// and `version`, which changes whenever the rows or their values change.
Json control_model(rt::Control& c);

// A grid's rows first..first+count-1 (from 1, kept within the rows it
// holds), as {"from", "version", "rows": [{"cells", "colors", "selected",
// "bars"}]}; in a free form each row's "form" lines instead of cells.
Json grid_rows(const dw::DataWindowControl& g, long first, long count);

// A window: its title, place and size, state, whether it is modal, and its
// controls in creation order (each with the path of the control list it
// lies in, "" for the window's own). `id` is the session's number for it.
Json window_model(rt::Window& w, int id);

}  // namespace orvex::web
