#include "host/app/w_com_graph_type.h"

#include "host/app/library.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

namespace {

// The grid the next dialog opens on (the runtime's parameter is a value).
dw::DataWindowControl*& pending_grid() {
  static dw::DataWindowControl* g = nullptr;
  return g;
}

}  // namespace

const std::vector<GraphTypeName>& graph_type_names() {
  static const std::vector<GraphTypeName> names{
      {1, "Area"},          {2, "Bar"},        {3, "Bar 3D"},     {5, "Bar Stacked"}, {7, "Column"},
      {8, "Column 3D"},     {10, "Column Stacked"}, {12, "Line"}, {13, "Pie"},        {14, "Scatter"},
      {15, "Area 3D"},      {16, "Line 3D"},   {17, "Pie 3D"}};
  return names;
}

void w_com_graph_type::create() {
  set_window_type(rt::WindowType::Response);
  set_title("Graph Type");
  add(st_type, {.text = "Graph Type :", .x = 40, .y = 48, .width = 360, .height = 64});
  add(ddlb_type, {.x = 400, .y = 40, .width = 700, .height = 600});
  std::vector<std::string> items;
  for (const GraphTypeName& g : graph_type_names()) items.push_back(g.name);
  ddlb_type.set_items(items);
  add(cb_ok, {.text = "OK", .x = 400, .y = 200, .width = 320, .height = 92}).set_default(true);
  add(cb_cancel, {.text = "Cancel", .x = 780, .y = 200, .width = 320, .height = 92}).set_cancel(true);
  bind(cb_ok, "clicked", &w_com_graph_type::cb_ok_clicked);
  bind(cb_cancel, "clicked", &w_com_graph_type::cb_cancel_clicked);
}

void w_com_graph_type::open() {
  grid_ = pending_grid();
  pending_grid() = nullptr;
  if (!grid_) return;
  const std::string current = grid_->describe("gr_1.graphtype");
  for (const GraphTypeName& g : graph_type_names())
    if (std::to_string(g.type) == current) ddlb_type.select_item(g.name);
}

void w_com_graph_type::cb_ok_clicked() {
  for (const GraphTypeName& g : graph_type_names())
    if (grid_ && g.name == ddlb_type.text()) {
      grid_->modify("gr_1.graphtype=" + std::to_string(g.type));
      close_with_return(Value(1));
      return;
    }
  close_with_return(Value(0));
}

void w_com_graph_type::cb_cancel_clicked() { close_with_return(Value(0)); }

std::vector<std::string> w_com_graph_type::entries() const {
  std::vector<std::string> out;
  for (const GraphTypeName& g : graph_type_names()) out.push_back(g.name);
  return out;
}

bool w_com_graph_type::choose(const std::string& text) {
  for (const GraphTypeName& g : graph_type_names())
    if (g.name == text) {
      ddlb_type.user_pick(text);
      cb_ok.user_click();
      return true;
    }
  return false;
}

int open_graph_type(dw::DataWindowControl& grid) {
  if (grid.describe("gr_1.graphtype") == "!") return -1;
  pending_grid() = &grid;
  rt::runtime().open_window("w_com_graph_type");
  pending_grid() = nullptr;
  return rt::runtime().message().double_parm == 1 ? 1 : 0;
}

ORVEX_WINDOW_HANDED_OVER(w_com_graph_type, "a grid with a graph", "the graph-type command of a sheet that shows one")

}  // namespace orvex::app
