#include "host/app/w_zr_basesheet.h"

#include <algorithm>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/m_zr_frame.h"
#include "host/runtime/functions.h"

namespace orvex::app {

w_zr_basesheet::w_zr_basesheet() {
  dw_base.ib_vresize = true;
  dw_base.ib_hresize = true;
  bind(*this, "ue_postopen", &w_zr_basesheet::run_postopen);
  bind(*this, "activate", &w_zr_basesheet::activate);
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
  // A form that names no title is titled by the menu item that opens the
  // sheet, so the window list tells the sheets apart.
  if (title().empty()) {
    const std::string menu_text = menu_text_of(class_name());
    set_title(menu_text.empty() ? "Sheet" : menu_text);
  }
  add(dw_base, {.x = 0, .y = 0, .width = 1678, .height = 988});
}

void w_zr_basesheet::destroy() {
  if (menuid() != nullptr) set_menuid(nullptr);
}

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

void w_zr_basesheet::timer() {
  if (auto_box_ != nullptr && auto_box_->checked()) trigger_event("ue_select");
}
void w_zr_basesheet::key(long key, unsigned long keyflags) { rt::Window::key(key, keyflags); }
void w_zr_basesheet::activate() {
  for (const uo_datawindow* g : grids())
    if (g == gdw_active) return;
  gdw_active = &dw_base;
}
void w_zr_basesheet::ue_postopen() {}
// A grid whose object has no statement holds only what the sheet and the
// user put there: a retrieval would empty it.
void w_zr_basesheet::ue_select() {
  if (!dw_base.definition().sql.empty()) dw_base.retrieve();
}
void w_zr_basesheet::ue_filter() {}
void w_zr_basesheet::ue_sort() {}
void w_zr_basesheet::ue_changegraphtype() {}
void w_zr_basesheet::dw_base_rowfocuschanged(long) {}
void w_zr_basesheet::dw_base_clicked(long, std::string) {}
void w_zr_basesheet::dw_base_doubleclicked(long, std::string) {}
void w_zr_basesheet::dw_base_buttonclicked(long, long, std::string) {}
void w_zr_basesheet::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  callmenu(dw_base, as_calltype, al_row);
}

void w_zr_basesheet::callmenu(const uo_datawindow& grid, const std::string& as_calltype, long al_row) {
  if (al_row < 1 || al_row > grid.rowcount()) return;
  const auto has = [&](const char* column) { return grid.column_number(column) > 0; };
  if (as_calltype == "SQLTEXT" || as_calltype == "SQLSTAT") {
    const Value sql_id = grid.getitemstring(al_row, "sql_id");
    if (f_com_isnull(sql_id)) return;
    const SqlHandover h = sql_handover(grid, al_row);
    if (as_calltype == "SQLTEXT")
      open_sql_text(sql_id, h.data_cls == "NOW" ? "GV$SQL" : "DBA_HIST_SQLTEXT");
    else
      f_com_sql(sql_id, h.data_cls, h.fr_tm, h.to_tm);
  } else if (as_calltype == "TABLE") {
    if (!has("object_owner") || !has("object_name") || !has("object_type")) return;
    open_table_of_object(grid.getitemstring(al_row, "object_owner"), grid.getitemstring(al_row, "object_name"),
                         grid.getitemstring(al_row, "object_type"));
  } else if (as_calltype == "ASH") {
    if (!has("inst_id") || !has("sid")) return;
    const Value inst = grid.getitemnumber(al_row, "inst_id");
    const Value sid = grid.getitemnumber(al_row, "sid");
    if (inst.is_null() || sid.is_null()) return;
    open_ana_ash("NOW", f_com_sysdate(-1.0 / 24), f_com_sysdate(0), inst, sid);
  }
}

// Today by the database clock, read once for each bound.
w_zr_basesheet::SqlHandover w_zr_basesheet::sql_handover(const uo_datawindow&, long) {
  return {.data_cls = "NOW",
          .fr_tm = rt::Concat(rt::String(f_com_sysdate(0), "yyyymmdd"), "0000"),
          .to_tm = rt::Concat(rt::String(f_com_sysdate(0), "yyyymmdd"), "2359")};
}

void w_zr_basesheet::set_keyed_title(const std::string& key) {
  set_title(key.empty() ? is_org_window_title : is_org_window_title + " - " + key);
}

void w_zr_basesheet::auto_refresh(rt::CheckBox& box, rt::EditMask& interval, const std::string& range, double step) {
  auto_box_ = &box;
  auto_interval_ = &interval;
  interval.set_mask(rt::MaskType::Numeric, "###").set_spin(true).set_increment(step).set_minmax(range);
  bind(box, "clicked", &w_zr_basesheet::auto_refresh_clicked);
}

// The interval is read at the click: a later change of the field takes
// effect when the box is ticked again.
void w_zr_basesheet::auto_refresh_clicked() {
  if (auto_box_->checked())
    set_timer(static_cast<double>(rt::Integer(auto_interval_->text()).as_number()));
  else
    set_timer(0);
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
