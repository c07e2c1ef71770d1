#include "host/app/w_zr_basesheet.h"

#include <algorithm>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/functions.h"

namespace orvex::app {

w_zr_basesheet::w_zr_basesheet() {
  dw_base.ib_vresize = true;
  dw_base.ib_hresize = true;
  bind(*this, "ue_postopen", &w_zr_basesheet::run_postopen);
  bind(*this, "ue_select", &w_zr_basesheet::ue_select);
  bind(*this, "ue_filter", &w_zr_basesheet::ue_filter);
  bind(*this, "ue_sort", &w_zr_basesheet::ue_sort);
  bind(*this, "ue_changegraphtype", &w_zr_basesheet::ue_changegraphtype);
  bind(dw_base, "rowfocuschanged", &w_zr_basesheet::dw_base_rowfocuschanged);
  bind(dw_base, "clicked", &w_zr_basesheet::dw_base_clicked);
  bind(dw_base, "doubleclicked", &w_zr_basesheet::dw_base_doubleclicked);
  bind(dw_base, "buttonclicked", &w_zr_basesheet::dw_base_buttonclicked);
  bind(dw_base, "ue_callmenu", &w_zr_basesheet::dw_base_ue_callmenu);
}

w_zr_basesheet::~w_zr_basesheet() = default;

m_zr_frame* w_zr_basesheet::menu() const { return dynamic_cast<m_zr_frame*>(menuid()); }

void w_zr_basesheet::create() {
  set_menuid(std::make_unique<m_zr_frame>());
  if (title().empty()) set_title("Sheet");
  add(dw_base, {.x = 0, .y = 0, .width = 1678, .height = 988});
}

void w_zr_basesheet::destroy() {}

void w_zr_basesheet::open() {
  bind_grids();
  if (is_org_window_title.empty())
    is_org_window_title = title();
  else
    set_title(is_org_window_title);
  // The distance of each grid's right and bottom edges to the sheet's, kept
  // when the sheet is resized.
  anchors_.clear();
  for (uo_datawindow* g : grids())
    anchors_.push_back({g, std::max(0, width() - (g->x() + g->width())), std::max(0, height() - (g->y() + g->height()))});
  post_event("ue_postopen");
}

void w_zr_basesheet::run_postopen() {
  ue_postopen();
  if (started_) return;
  started_ = true;
  // Bound again here, so that a grid whose object open or ue_postopen
  // changed is bound before the first retrieval.
  bind_grids();
  if (ib_start_retrieve) post_event("ue_select");
}

void w_zr_basesheet::resize(unsigned long sizetype, int newwidth, int newheight) {
  rt::Window::resize(sizetype, newwidth, newheight);
  for (const Anchor& a : anchors_) {
    uo_datawindow& g = *a.grid;
    if (g.ib_hresize) g.set_width(std::max(0, newwidth - g.x() - a.right_gap));
    if (g.ib_vresize) g.set_height(std::max(0, newheight - g.y() - a.bottom_gap));
  }
}

void w_zr_basesheet::timer() {}
void w_zr_basesheet::key(long key, unsigned long keyflags) { rt::Window::key(key, keyflags); }
void w_zr_basesheet::ue_postopen() {}
void w_zr_basesheet::ue_select() { dw_base.retrieve(); }
void w_zr_basesheet::ue_filter() {}
void w_zr_basesheet::ue_sort() {}
void w_zr_basesheet::ue_changegraphtype() {}
void w_zr_basesheet::dw_base_rowfocuschanged(long) {}
void w_zr_basesheet::dw_base_clicked(long, std::string) {}
void w_zr_basesheet::dw_base_doubleclicked(long, std::string) {}
void w_zr_basesheet::dw_base_buttonclicked(long, long, std::string) {}
// "ASH" from the popup menu opens the host's active-session-history sheet on
// the row's session for the last hour, when the grid has the session's
// instance and SID; the other call types are the sheet's to handle.
void w_zr_basesheet::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  if (as_calltype != "ASH" || al_row < 1 || al_row > dw_base.rowcount()) return;
  if (dw_base.column_number("inst_id") == 0 || dw_base.column_number("sid") == 0) return;
  const Value inst = dw_base.getitem(al_row, "inst_id");
  const Value sid = dw_base.getitem(al_row, "sid");
  if (inst.is_null() || sid.is_null()) return;
  const Value fr = f_com_sysdate(-1.0 / 24);
  const Value to = f_com_sysdate(0);
  f_com_parm_init();
  gst_parm.str.set(1, "NOW");
  gst_parm.str.set(2, rt::String(fr, "yyyymmddhhmmss").to_string());
  gst_parm.str.set(3, rt::String(to, "yyyymmddhhmmss").to_string());
  gst_parm.num.set(1, static_cast<std::int64_t>(inst.as_number()));
  gst_parm.num.set(2, static_cast<std::int64_t>(sid.as_number()));
  frame().ue_new("w_ana_ash");
}

std::vector<uo_datawindow*> w_zr_basesheet::grids() const {
  std::vector<uo_datawindow*> out;
  for (rt::Control* c : all_controls())
    if (auto* g = dynamic_cast<uo_datawindow*>(c)) out.push_back(g);
  return out;
}

void w_zr_basesheet::bind_grids() {
  for (uo_datawindow* g : grids())
    if (g->ib_settransobject) g->settransobject(sqlnow);
}

}  // namespace orvex::app
