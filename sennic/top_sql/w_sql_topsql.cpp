#include "sennic/top_sql/w_sql_topsql.h"

#include <algorithm>
#include <string>

#include "host/app/f_com_replace.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/sql_tuning_store.h"
#include "host/runtime/functions.h"

namespace orvex::sennic {

namespace {

std::string text_of(const Value& v) { return rt::String(v).to_string(); }

// A threshold of the filter as a number in plain decimal digits, read from
// the edit's value (its text may carry thousands separators); an empty edit
// counts as 0.
std::string threshold(const rt::EditMask& em) {
  const Value v = em.value();
  return v.is_number() ? text_of(v) : std::string("0");
}

// "HH:MM" without the colon.
std::string window_bound(const rt::EditMask& em) {
  const Value t(em.text());
  return text_of(rt::Concat(rt::Mid(t, 1, 2), rt::Mid(t, 4, 2)));
}

}  // namespace

void w_sql_topsql::create() {
  w_zr_basesheet::create();
  set_tag("TOP SQL");
  is_org_window_title = "TOP SQL";
  ib_start_retrieve = false;

  add(dw_sql, {.x = 23, .y = 1380, .width = 5330, .height = 1100});
  add(em_limit_rows, {.text = "100", .x = 3890, .y = 60, .width = 210, .height = 76})
      .set_mask(rt::MaskType::Numeric, "##0")
      .set_spin(true)
      .set_minmax("1~1000");
  add(sle_sql_id, {.x = 270, .y = 1292, .width = 600, .height = 72})
      .set_font(rt::bold_font())
      .set_textcolor(rt::rgb(0, 0, 128))
      .set_borderstyle(rt::BorderStyle::None);
  add(st_8, {.text = "SQL ID  :", .x = 23, .y = 1296, .width = 240, .height = 64});
  add(cbx_show_dtl, {.text = "Show  Details", .x = 900, .y = 1292, .width = 420, .height = 72});
  add(st_1, {.text = "Date :", .x = 23, .y = 24, .width = 160, .height = 64});
  add(st_2, {.text = "Time :", .x = 23, .y = 100, .width = 160, .height = 64});
  add(em_fr_dt, {.text = "0000-00-00", .x = 190, .y = 20, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_dt, {.text = "0000-00-00", .x = 600, .y = 20, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(em_fr_tm, {.text = "00:00", .x = 190, .y = 100, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_11, {.text = "~", .x = 560, .y = 104, .width = 30, .height = 64});
  add(em_to_tm, {.text = "23:59", .x = 600, .y = 100, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(cbx_node1, {.text = "1", .x = 1020, .y = 60, .width = 110, .height = 72});
  add(cbx_node2, {.text = "2", .x = 1140, .y = 60, .width = 110, .height = 72});
  add(cbx_node3, {.text = "3", .x = 1260, .y = 60, .width = 110, .height = 72});
  add(gb_node, {.text = "node", .x = 1000, .y = 0, .width = 390, .height = 160});
  add(cbx_inc_text, {.text = "Show SQL Text", .x = 4800, .y = 100, .width = 460, .height = 72}).set_checked(true);
  add(dw_dtl, {.x = 23, .y = 1380, .width = 5330, .height = 1100});
  add(st_10, {.text = "~", .x = 560, .y = 24, .width = 30, .height = 64});
  add(ddlb_sort, {.x = 2700, .y = 60, .width = 480, .height = 400})
      .set_items({"Exec", "Time", "Gets", "Read", "CPU", "Wait", "I/O Wait", "CC Wait", "AP Wait", "CL Wait",
                  "Average Time"});
  add(st_3, {.text = "Extracted by :", .x = 2300, .y = 64, .width = 390, .height = 64});
  add(rb_now, {.text = "현재(GV$)", .x = 1430, .y = 60, .width = 366, .height = 72});
  add(rb_hist, {.text = "이력(AWR)", .x = 1810, .y = 60, .width = 347, .height = 72}).set_checked(true);
  add(gb_1, {.text = "Data 구분", .x = 1410, .y = 0, .width = 786, .height = 160});
  add(st_12, {.text = "개", .x = 4110, .y = 64, .width = 60, .height = 64});
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 4800, .y = 20, .width = 560, .height = 72});
  add(cbx_avg_time, {.text = "Avg Time >=", .x = 1400, .y = 1292, .width = 380, .height = 72});
  add(em_avg_time, {.text = "0.100", .x = 1790, .y = 1288, .width = 260, .height = 76})
      .set_mask(rt::MaskType::Numeric, "#0.000");
  add(cbx_avg_gets, {.text = "Avg Gets >=", .x = 2100, .y = 1292, .width = 380, .height = 72});
  add(em_avg_gets, {.text = "10000", .x = 2490, .y = 1288, .width = 300, .height = 76})
      .set_mask(rt::MaskType::Numeric, "#,##0");
  add(gb_4, {.text = "TOP N", .x = 3860, .y = 0, .width = 340, .height = 160});

  dw_base.move(23, 180);
  dw_base.resize(5330, 1090);
  dw_base.set_dataobject("d_sql_topsql_list");
  dw_base.ib_vresize = false;
  dw_sql.set_dataobject("d_sql_topsql_dtl");
  dw_sql.ib_vresize = true;
  dw_sql.ib_hresize = true;
  dw_dtl.set_dataobject("d_sql_topsql_list_dtl");
  dw_dtl.ib_vresize = true;
  dw_dtl.ib_hresize = true;
  dw_dtl.ib_rowselect = false;
  dw_dtl.ib_settransobject = false;

  bind(rb_now, "clicked", &w_sql_topsql::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_topsql::rb_hist_clicked);
  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_topsql::cbx_filter_clicked);
  bind(cbx_avg_time, "clicked", &w_sql_topsql::cbx_filter_clicked);
  bind(cbx_avg_gets, "clicked", &w_sql_topsql::cbx_filter_clicked);
  bind(cbx_inc_text, "clicked", &w_sql_topsql::cbx_inc_text_clicked);
  bind(cbx_show_dtl, "clicked", &w_sql_topsql::cbx_show_dtl_clicked);
}

void w_sql_topsql::open() {
  w_zr_basesheet::open();
  const Value today = app::f_com_sysdate(0);
  em_fr_dt.set_text(text_of(rt::String(today, "yyyy-mm-dd")));
  em_to_dt.set_text(text_of(rt::String(today, "yyyy-mm-dd")));
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
  if (!app::gb_sql_tuning) dw_dtl.modify("sql_name.visible='0' sql_status.visible='0' sql_name_t.visible='0' sql_status_t.visible='0'");
  dw_dtl.insertrow(0);
}

void w_sql_topsql::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  ddlb_sort.set_text("Time");
}

// The panel's SQL text box fills the panel right of the labelled fields.
void w_sql_topsql::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  dw_dtl.modify("sql_text.height=" + std::to_string(std::max(0, dw_dtl.height() - 50)) +
                " sql_text.width=" + std::to_string(std::max(0, dw_dtl.width() - 1300)));
}

w_sql_topsql::Period w_sql_topsql::wf_period() const {
  return {.fr_dt = text_of(rt::String(em_fr_dt.value(), "yyyymmdd")),
          .to_dt = text_of(rt::String(em_to_dt.value(), "yyyymmdd")),
          .fr_tm = window_bound(em_fr_tm),
          .to_tm = window_bound(em_to_tm)};
}

void w_sql_topsql::ue_select() {
  const Period p = wf_period();
  const long an_inst_id1 = app::f_com_getnode(cbx_node1);
  const long an_inst_id2 = app::f_com_getnode(cbx_node2);
  const long an_inst_id3 = app::f_com_getnode(cbx_node3);
  const Value limit = rt::Integer(Value(em_limit_rows.text()));
  const Value an_limit_rows = limit.is_null() ? Value(0) : limit;
  Value ls_sort_type = rt::Upper(Value(ddlb_sort.text()));
  ls_sort_type = app::f_com_replace(ls_sort_type, "/", "");
  ls_sort_type = app::f_com_replace(ls_sort_type, " ", "");
  const long an_inc_text = cbx_inc_text.checked() ? 1 : 0;
  dw_base.retrieve(p.fr_dt, p.to_dt, p.fr_tm, p.to_tm, an_inst_id1, an_inst_id2, an_inst_id3, ls_sort_type,
                   an_limit_rows, an_inc_text);
  // A list left without rows has no current row: the views below follow.
  if (dw_base.rowcount() < 1) dw_base.trigger_event("rowfocuschanged", {0});
}

// The host keeps the non-business term apart from the sheet's filter and
// joins the two itself, so the sheet's part starts from "1 = 1" whether the
// box is ticked or not, and the term is taken off when it is not.
void w_sql_topsql::ue_filter() {
  w_zr_basesheet::ue_filter();
  dw_base.setredraw(false);
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE",
                               cbx_inc_text.checked());
  std::string ls_filter = "1 = 1";
  if (cbx_avg_time.checked()) ls_filter += " and atime >= " + threshold(em_avg_time);
  if (cbx_avg_gets.checked()) ls_filter += " and agets >= " + threshold(em_avg_gets);
  dw_base.setfilter(ls_filter);
  dw_base.filter();
  dw_base.sort();
  dw_base.setredraw(true);
}

void w_sql_topsql::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  if (!cbx_show_dtl.checked()) {
    sle_sql_id.set_text("");
    if (currentrow < 1) return;
    sle_sql_id.set_text(text_of(dw_base.getitemstring(currentrow, "sql_id")));
    for (const char* c : {"schema_name", "module", "action", "sql_text"})
      dw_dtl.setitem(1, c, dw_base.getitemstring(currentrow, c));
    const Value sql_id(sle_sql_id.text());
    dw_dtl.setitem(1, "sql_name", app::f_com_tun_sql_get_value(sql_id, "SQL_NAME"));
    dw_dtl.setitem(1, "sql_status", app::f_com_tun_sql_get_value(sql_id, "SQL_STATUS"));
    dw_dtl.setitem(1, "anal_memo", rt::Left(app::f_com_tun_sql_get_value(sql_id, "ANAL_MEMO"), 100));
    dw_dtl.setitem(1, "tun_memo", rt::Left(app::f_com_tun_sql_get_value(sql_id, "TUN_MEMO"), 100));
    return;
  }
  sle_sql_id.set_text("");
  dw_sql.setredraw(false);
  dw_sql.reset();
  if (currentrow < 1) {
    dw_sql.setredraw(true);
    return;
  }
  const Value sql_id = dw_base.getitemstring(currentrow, "sql_id");
  sle_sql_id.set_text(text_of(sql_id));
  const Period p = wf_period();
  dw_sql.retrieve(p.fr_dt, p.to_dt, p.fr_tm, p.to_tm, app::f_com_getnode(cbx_node1), app::f_com_getnode(cbx_node2),
                  app::f_com_getnode(cbx_node3), sql_id);
  dw_sql.setredraw(true);
}

void w_sql_topsql::cbx_show_dtl_clicked() {
  dw_sql.set_visible(cbx_show_dtl.checked());
  dw_dtl.set_visible(!cbx_show_dtl.checked());
}

void w_sql_topsql::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name == "b_text") dw_base.trigger_event("ue_callmenu", {"SQLTEXT", row});
}

void w_sql_topsql::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
}

// The sheet's data class and its period as the edits hold it: the first
// day at the window's start to the last day at the window's end.
app::w_zr_basesheet::SqlHandover w_sql_topsql::sql_handover(const app::uo_datawindow&, long) {
  const Period p = wf_period();
  return {.data_cls = is_data_cls, .fr_tm = Value(p.fr_dt + p.fr_tm), .to_tm = Value(p.to_dt + p.to_tm)};
}

void w_sql_topsql::wf_swap(const char* data_cls, const char* dataobject) {
  is_data_cls = data_cls;
  if (dw_base.change_dataobject(dataobject) &&
      (cbx_except_nonbiz_sql.checked() || cbx_avg_time.checked() || cbx_avg_gets.checked()))
    trigger_event("ue_filter");
}

void w_sql_topsql::rb_now_clicked() {
  if (rb_now.checked()) wf_swap("NOW", "d_sql_topsql_list_now");
}

void w_sql_topsql::rb_hist_clicked() {
  if (rb_hist.checked()) wf_swap("HIST", "d_sql_topsql_list");
}

void w_sql_topsql::cbx_filter_clicked() { trigger_event("ue_filter"); }

void w_sql_topsql::cbx_inc_text_clicked() { cbx_except_nonbiz_sql.trigger_event("clicked"); }

ORVEX_WINDOW(w_sql_topsql)

}  // namespace orvex::sennic
