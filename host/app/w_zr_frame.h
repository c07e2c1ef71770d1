#pragma once
// `w_zr_frame`: the host's one frame. It opens sheets by class name
// (`ue_new`), knows the open sheets and the active one, and gives the
// commands of its tool bar: the query command (`select`, which triggers the
// active sheet's ue_select) and the graph-type command.
//
// The frame is an object of the runtime (its events are triggered like any
// other: frame().trigger_event("ue_new", {"w_mon_sql"})), but not a window
// the runtime owns, so it outlives a runtime reset.

#include <string_view>
#include <vector>

#include "host/app/m_zr_frame.h"
#include "host/runtime/object.h"
#include "host/runtime/window.h"

namespace orvex::app {

class w_zr_basesheet;

class w_zr_frame : public rt::Object {
 public:
  w_zr_frame();

  // Opens the window of that class through the runtime (the class is looked
  // up in the loaded libraries when the runtime does not know it yet). An
  // unknown class opens nothing: a message box titled "Orvex" says so and
  // the result is null.
  rt::Window* ue_new(std::string_view class_name);
  // Opens a sheet as its menu item does: on an empty parameter record, so
  // that what an earlier script left in gst_parm is no opening parameter.
  rt::Window* open_from_menu(std::string_view class_name);

  // The open sheets in the order they opened; the active one (the
  // runtime's active window when it is a sheet, else the sheet opened last).
  std::vector<w_zr_basesheet*> sheets() const;
  w_zr_basesheet* active_sheet() const;

  // The query command: triggers the active sheet's ue_select. False when no
  // sheet is open or the active one has ib_sel off.
  bool select();
  // The graph-type command: triggers the active sheet's ue_changegraphtype
  // when its ib_change_graph_type is on. False otherwise.
  bool changegraphtype();

  m_zr_frame& menu() { return menu_; }

 private:
  m_zr_frame menu_;
};

// The frame of the process.
w_zr_frame& frame();

}  // namespace orvex::app
