#pragma once
// `w_zr_basesheet`: the ancestor of every sheet.
//
// A sheet derives from it, adds its controls in `create` after calling the
// base's, and overrides the scripts it extends, calling the base's first:
//
//   class w_mon_session : public app::w_zr_basesheet {
//     void create() override { w_zr_basesheet::create(); add(...); dw_base.set_dataobject("d_mon_session"); }
//     void open() override { w_zr_basesheet::open(); ... }
//     void ue_select() override { ... }   // replaces the base's
//     void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override {
//       w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name); ...
//     }
//   };
//
// Lifecycle when the runtime opens it: `create` (the base's makes the menu
// `menuid` of class m_zr_frame, the title "Sheet" and adds `dw_base`, with
// ib_vresize and ib_hresize on; then the sheet's controls, in order), `open`
// (the base's binds every grid with ib_settransobject to sqlnow, takes the
// title from is_org_window_title, or is_org_window_title from the title when
// it is empty, and posts ue_postopen), then `ue_postopen`, then, when
// ib_start_retrieve is on, one `ue_select` posted after it. Every grid with
// ib_settransobject is bound to sqlnow again just before that first
// ue_select (a grid whose object a script changed is bound then).
//
// `resize` (the base's) makes every grid with ib_vresize follow the sheet's
// height and every grid with ib_hresize its width: the grid keeps the
// distance of its bottom (right) edge to the sheet's edge that it had at the
// first resize. The frame's query command triggers `ue_select` of the active
// sheet; its graph-type command triggers `ue_changegraphtype` when
// ib_change_graph_type is on.

#include <memory>
#include <string>
#include <vector>

#include "host/app/m_zr_frame.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/window.h"

namespace orvex::app {

class w_zr_basesheet : public rt::Window {
 public:
  w_zr_basesheet();
  ~w_zr_basesheet() override;

  uo_datawindow dw_base{"dw_base"};
  std::string is_org_window_title;
  bool ib_start_retrieve = true;
  bool ib_change_graph_type = false;

  // The sheet's menu as its class (null when destroyed).
  m_zr_frame* menu() const;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void destroy() override;
  void open() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void timer() override;
  void key(long key, unsigned long keyflags) override;
  virtual void ue_postopen();
  // Retrieves dw_base without arguments; a sheet's replaces it.
  virtual void ue_select();
  virtual void ue_filter();
  virtual void ue_sort();
  virtual void ue_changegraphtype();

  // dw_base's scripts.
  virtual void dw_base_rowfocuschanged(long currentrow);
  virtual void dw_base_clicked(long row, std::string dwo_name);
  virtual void dw_base_doubleclicked(long row, std::string dwo_name);
  virtual void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  virtual void dw_base_ue_callmenu(std::string as_calltype, long al_row);

  // Every grid of the sheet (pages included), in creation order.
  std::vector<uo_datawindow*> grids() const;
  // Binds every grid with ib_settransobject to sqlnow.
  void bind_grids();

 private:
  void run_postopen();
  struct Anchor {
    uo_datawindow* grid;
    int right_gap, bottom_gap;
  };
  std::vector<Anchor> anchors_;
  bool anchored_ = false;
  bool started_ = false;
};

}  // namespace orvex::app
