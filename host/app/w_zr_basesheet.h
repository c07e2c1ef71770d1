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
// `menuid` of class m_zr_frame, the title of the menu item that opens the
// sheet ("Sheet" for a class no item opens) and adds `dw_base`, with
// ib_vresize and ib_hresize on; then the sheet's controls, in order), `open`
// (the base's binds every grid with ib_settransobject to sqlnow, takes the
// title from is_org_window_title, or is_org_window_title from the title when
// it is empty, and posts ue_postopen), then `ue_postopen`, then, when
// ib_start_retrieve is on, one `ue_select` posted after it. Every grid with
// ib_settransobject is bound to sqlnow again just before that first
// ue_select (a grid whose object a script changed is bound then). `destroy`
// (the base's) releases the sheet's menu.
//
// `resize` (the base's) makes every grid with ib_vresize follow the sheet's
// height and every grid with ib_hresize its width: the grid keeps the
// distance of its bottom (right) edge to the sheet's edge that it had at the
// first resize. The frame's query command triggers `ue_select` of the active
// sheet; the base's retrieves dw_base, unless dw_base's object has no
// statement (a list the sheet fills, such as d_com_str_list, which a
// retrieval would only empty); its graph-type command triggers `ue_changegraphtype` when
// ib_change_graph_type is on.
//
// Drill-down: dw_base's `ue_callmenu` (the base's) gives every call type of
// the grid's popup menu its default hand-over, keyed on the grid's own
// columns, and does nothing on a row the grid does not hold or without the
// row's key:
//   "SQLTEXT"  `sql_id`: the text viewer, source "GV$SQL" ("DBA_HIST_SQLTEXT"
//              when the sheet hands over another data class than "NOW");
//   "SQLSTAT"  `sql_id`: f_com_sql with the sheet's data class and period
//              (`sql_handover`: "NOW" and today by the database clock,
//              00:00 to 23:59, unless the sheet says otherwise);
//   "TABLE"    `object_owner`, `object_name`, `object_type`: the table
//              information view of that table, or of the index's table;
//   "ASH"      `inst_id`, `sid`: w_ana_ash on that session for the last
//              hour by the database clock.
// A sheet that does more extends the script; one whose grid must not answer
// a call type returns before calling the base's.

#include <memory>
#include <string>
#include <vector>

#include "host/app/m_zr_frame.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/controls.h"
#include "host/runtime/window.h"

namespace orvex::app {

class w_zr_basesheet : public rt::Window {
 public:
  w_zr_basesheet();
  ~w_zr_basesheet() override;

  uo_datawindow dw_base{"dw_base"};
  std::string is_org_window_title;
  // The title of the sheet's menu item, for a sheet that sets one; the host
  // keeps it and does nothing else with it.
  std::string is_menu_window_title;
  bool ib_start_retrieve = true;
  // Off: the frame's query command does nothing on this sheet (a sheet
  // turns it off where a query could only fail, beside ib_start_retrieve).
  bool ib_sel = true;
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
  // The user brought the sheet to the front: its dw_base becomes gdw_active,
  // unless the active grid is one of the sheet's already.
  virtual void activate();
  virtual void ue_postopen();
  // Retrieves dw_base without arguments when its object has a statement; a
  // sheet's replaces it.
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

  // What "SQLSTAT" (and "SQLTEXT", for its source) hands over for a row of
  // a grid: the data class and the period as "yyyymmddhhmm" texts.
  struct SqlHandover {
    std::string data_cls = "NOW";
    Value fr_tm, to_tm;
  };
  virtual SqlHandover sql_handover(const uo_datawindow& grid, long row);
  // The defaults of dw_base's ue_callmenu, for any grid of the sheet.
  void callmenu(const uo_datawindow& grid, const std::string& as_calltype, long al_row);

  // The title keyed on what the sheet shows: is_org_window_title, then
  // " - " and the key ("SQL Analysis - a1b2c3d4e5f6g"); the base title alone
  // for an empty key.
  void set_keyed_title(const std::string& key);

  // Auto refresh: a click that ticks `box` starts the window timer with the
  // whole seconds that `interval` reads then (none for 0 or an empty text),
  // one that unticks it stops the timer; each tick triggers ue_select while
  // the box is ticked. `interval` becomes the seconds field: mask "###",
  // spin by `step` within `range` ("1~999").
  void auto_refresh(rt::CheckBox& box, rt::EditMask& interval, const std::string& range, double step = 1);

  // Every grid of the sheet (pages included), in creation order.
  std::vector<uo_datawindow*> grids() const;
  // Binds every grid with ib_settransobject to sqlnow.
  void bind_grids();

 private:
  void run_postopen();
  void auto_refresh_clicked();
  rt::CheckBox* auto_box_ = nullptr;
  rt::EditMask* auto_interval_ = nullptr;
  struct Anchor {
    uo_datawindow* grid;
    int right_gap, bottom_gap;
  };
  std::vector<Anchor> anchors_;
  bool started_ = false;
};

}  // namespace orvex::app
