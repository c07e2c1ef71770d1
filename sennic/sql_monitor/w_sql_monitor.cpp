#include "sennic/sql_monitor/w_sql_monitor.h"

#include <algorithm>
#include <cctype>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/app/query.h"
#include "host/app/shell_open.h"
#include "host/runtime/code_page.h"
#include "host/runtime/errors.h"
#include "host/runtime/folders.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "sennic/sql_monitor/sql_monitor_report.sql.h"
#include "sennic/sql_monitor/sql_monitor_text.sql.h"

namespace orvex::sennic {

using app::f_com_isnull;

namespace {

// The monitor report of one execution ("TEXT" or "HTML"), its lines ending
// in CR LF; null when the database has none. `error` gets Oracle's text
// when the statement fails.
Value monitor_report(const std::string& type, const Value& sql_id, const Value& sid, const Value& sess_serial,
                     const Value& sql_exec_id, const Value& inst_id, std::string* error = nullptr) {
  Value report;
  const bool ok = app::sqlnow.select_into(
      sql_monitor_report_sql,
      {app::bind_arg("as_sql_id", db::ArgType::Text, sql_id), app::bind_arg("an_sid", db::ArgType::Number, sid),
       app::bind_arg("an_sess_serial", db::ArgType::Number, sess_serial),
       app::bind_arg("ad_sql_exec_id", db::ArgType::Number, sql_exec_id),
       app::bind_arg("an_inst_id", db::ArgType::Number, inst_id),
       app::bind_arg("as_type", db::ArgType::Text, Value(type))},
      {&report});
  if (!ok) {
    if (error) *error = app::sqlnow.last_error().text;
    return Value();
  }
  return report;
}

// The page with the charset of the code page it is written in declared at
// the top of its head, where a browser looks for it before it reads the
// rest, so its Hangul shows as written; a page that declares one already
// is left as it is.
std::string declaring_charset(const std::string& html) {
  std::string lower = html;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("charset=") != std::string::npos) return html;
  const std::string meta = "<meta charset=\"" + rt::html_charset_of(rt::ansi_code_page()) + "\">";
  const std::size_t head = lower.find("<head>");
  if (head == std::string::npos) return meta + html;
  return html.substr(0, head + 6) + meta + html.substr(head + 6);
}

}  // namespace

void w_sql_monitor::create() {
  w_zr_basesheet::create();
  set_tag("SQL Analysis");
  set_design_size(5760, 2540);
  // Its base title is its menu item's, as the window list shows it.
  is_org_window_title = app::menu_text_of("w_sql_monitor");

  add(gb_4, {.text = "수행기간", .x = 18, .y = 0, .width = 1280, .height = 200}).set_textcolor(rt::rgb(128, 128, 128));
  add(em_fr_tm, {.x = 46, .y = 80, .width = 571, .height = 84})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_1, {.text = "~", .x = 626, .y = 92, .width = 64, .height = 64}).set_font(rt::bold_font(10));
  add(em_to_tm, {.x = 699, .y = 80, .width = 571, .height = 84})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(gb_2, {.text = "Status", .x = 1317, .y = 0, .width = 1038, .height = 200});
  add(rb_status_all, {.text = "All", .x = 1344, .y = 88, .width = 215, .height = 72}).set_checked(true);
  add(rb_status_executing, {.text = "Executing", .x = 1568, .y = 88, .width = 375, .height = 72});
  add(rb_status_manual, {.text = "Manual", .x = 1952, .y = 88, .width = 375, .height = 72});
  add(gb_node, {.text = "node", .x = 2373, .y = 0, .width = 411, .height = 200}).set_textcolor(rt::rgb(128, 128, 128));
  add(cbx_node1, {.text = "1", .x = 2400, .y = 88, .width = 110, .height = 72});
  add(cbx_node2, {.text = "2", .x = 2519, .y = 88, .width = 110, .height = 72, .enabled = false});
  add(cbx_node3, {.text = "3", .x = 2638, .y = 88, .width = 110, .height = 72, .enabled = false});
  add(st_7, {.text = "User Name : ", .x = 2811, .y = 24, .width = 329, .height = 64});
  add(sle_user_name, {.x = 3145, .y = 16, .width = 466, .height = 80});
  add(st_2, {.text = "SQL ID : ", .x = 2811, .y = 112, .width = 329, .height = 64});
  add(sle_sql_id, {.x = 3145, .y = 104, .width = 466, .height = 80});
  add(st_3, {.text = "Module : ", .x = 3634, .y = 24, .width = 256, .height = 64});
  add(sle_module, {.x = 3895, .y = 16, .width = 562, .height = 80});
  add(st_4, {.text = "Action : ", .x = 3634, .y = 112, .width = 256, .height = 64});
  add(sle_action, {.x = 3895, .y = 104, .width = 562, .height = 80});
  add(st_6, {.text = "Session ID : ", .x = 4480, .y = 24, .width = 334, .height = 64});
  add(sle_session_id, {.x = 4818, .y = 16, .width = 306, .height = 80});
  add(cbx_except_sys, {.text = "Except SYS", .x = 4480, .y = 112, .width = 389, .height = 72}).set_checked(true);
  add(cbx_except_slave, {.text = "Except Slave Process", .x = 4878, .y = 112, .width = 635, .height = 72})
      .set_checked(true);
  add(tab_dtl, {.x = 18, .y = 1168, .width = 5705, .height = 1340}).set_font(rt::bold_font());
  tab_dtl.set_raggedright(true).set_focusonbuttondown(true);
  tab_dtl.add_page(tp_sql, {.text = "SQL Text"});
  tp_sql.add(mle_sql, {.x = 0, .y = 0, .width = 5655, .height = 1290});
  tab_dtl.add_page(tp_plan, {.text = "SQL PLAN"});
  tp_plan.add(dw_plan, {.x = 0, .y = 0, .width = 5605, .height = 1190});
  tab_dtl.add_page(tp_ash, {.text = "Report"});
  tp_ash.add(mle_rep, {.x = 0, .y = 0, .width = 5655, .height = 1290});
  for (rt::MultiLineEdit* e : {&mle_sql, &mle_rep})
    e->set_hscrollbar(true).set_vscrollbar(true).set_autohscroll(true).set_autovscroll(true).set_font(rt::fixedsys_font());
  tab_dtl.add_page(tp_comp, {.text = "Stat Compare"});
  tp_comp.add(dw_comp, {.x = 0, .y = 0, .width = 5605, .height = 1190});
  add(cb_copy, {.text = "SQL Text Copy", .x = 2290, .y = 1164, .width = 603, .height = 88}).set_font(rt::bold_font());
  add(cb_html_report, {.text = "HTML Report", .x = 2907, .y = 1164, .width = 494, .height = 88})
      .set_font(rt::bold_font());

  dw_base.move(18, 220);
  dw_base.resize(5705, 928);
  dw_base.set_dataobject("d_sql_monitor_list");
  dw_base.ib_vresize = false;
  // The plan grid is bound in ue_postopen; the compare grid holds copied
  // rows and is never retrieved.
  dw_plan.set_dataobject("d_sql_monitor_plan");
  dw_plan.ib_settransobject = false;
  dw_comp.set_dataobject("d_sql_monitor_list");
  dw_comp.ib_settransobject = false;

  bind(tab_dtl, "selectionchanged", &w_sql_monitor::tab_dtl_selectionchanged);
  bind(cb_copy, "clicked", &w_sql_monitor::cb_copy_clicked);
  bind(cb_html_report, "clicked", &w_sql_monitor::cb_html_report_clicked);
}

void w_sql_monitor::open() {
  w_zr_basesheet::open();
  const Value today = rt::String(app::f_com_sysdate(0), "yyyy-mm-dd");
  em_fr_tm.set_text(today.to_string());
  em_to_tm.set_text(rt::Concat(today, " 23:59:59").to_string());
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
}

void w_sql_monitor::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  dw_plan.settransobject(app::sqlnow);
}

void w_sql_monitor::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // A sheet too small for the tab leaves the controls at no size rather
  // than a negative one.
  const auto size = [](int v) { return std::max(v, 0); };
  tab_dtl.set_width(size(newwidth - tab_dtl.x() - 50));
  tab_dtl.set_height(size(newheight - tab_dtl.y() - 50));
  const int w = tab_dtl.width();
  const int h = tab_dtl.height();
  mle_sql.resize(size(w - 50), size(h - 50));
  dw_plan.resize(size(w - 100), size(h - 150));
  mle_rep.resize(size(w - 50), size(h - 50));
  dw_comp.resize(size(w - 100), size(h - 150));
}

void w_sql_monitor::ue_select() {
  // Every text exactly as typed; an empty one is a wildcard.
  const auto pattern = [](const rt::SingleLineEdit& sle) {
    return f_com_isnull(sle.text()) ? Value("%") : Value(sle.text());
  };
  const std::string as_sys_except = cbx_except_sys.checked() ? "Y" : "N";
  const std::string as_slave_exc_yn = cbx_except_slave.checked() ? "Y" : "N";
  const Value as_user_name = pattern(sle_user_name);
  // What the edits show, to the minute.
  const Value adt_fr_time = rt::DateTimeOf(em_fr_tm.text());
  const Value adt_to_time = rt::DateTimeOf(em_to_tm.text());
  const Value as_sql_id = pattern(sle_sql_id);
  // A session id that is no number is 0, which matches only session 0.
  Value an_sid;
  if (!f_com_isnull(sle_session_id.text())) an_sid = rt::Long(sle_session_id.text());
  const Value as_module = pattern(sle_module);
  const Value as_action = pattern(sle_action);
  std::string as_status = "%";
  if (rb_status_manual.checked())
    as_status = "DONE (%)";
  else if (rb_status_executing.checked())
    as_status = "EXECUTING";

  const long runs_before = il_focus_runs_;
  const long ll_rows = dw_base.retrieve(as_sys_except, as_user_name, adt_fr_time, adt_to_time, an_sid, as_sql_id,
                                        as_module, as_action, as_status, as_slave_exc_yn);
  // The details of row 1, unless the retrieval's own row change loaded them.
  if (ll_rows >= 1 && il_focus_runs_ == runs_before) dw_base.trigger_event("rowfocuschanged", {1});
}

void w_sql_monitor::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  ++il_focus_runs_;
  const long ll_row = dw_base.getselectedrow(0);
  if (ll_row <= 0) return;

  switch (is_active_tab) {
    case 1: {
      const Value ls_sql_id = dw_base.getitemstring(ll_row, "sql_id");
      // The page already shows this SQL's text.
      if (!ls_sql_id.is_null() && ls_sql_id.to_string() == is_prev_sql_id) return;
      // The workload repository's text, else the shared pool's full text,
      // else the list's (at most 2000 characters).
      Value ls_text;
      app::sqlnow.select_into(sql_monitor_text_sql, {app::bind_arg("as_sql_id", db::ArgType::Text, ls_sql_id)},
                              {&ls_text});
      if (f_com_isnull(ls_text)) ls_text = rt::Left(dw_base.getitemstring(ll_row, "sql_text"), 2000);
      mle_sql.set_text("-- SQL_ID : " + ls_sql_id.to_string() + "\r\n" + ls_text.to_string());
      is_prev_sql_id = ls_sql_id.to_string();
      break;
    }
    case 2: {
      const Value ls_sql_id = dw_base.getitemstring(ll_row, "sql_id");
      const Value li_inst_id = rt::Integer(dw_base.getitemnumber(ll_row, "inst_id"));
      const Value ld_monitor_key = dw_base.getitemnumber(ll_row, "monitor_key");
      dw_plan.setredraw(false);
      dw_plan.retrieve(li_inst_id, ld_monitor_key, ls_sql_id);
      dw_plan.setredraw(true);
      break;
    }
    case 3: {
      const Value report = monitor_report(
          "TEXT", dw_base.getitemstring(ll_row, "sql_id"), rt::Long(dw_base.getitemnumber(ll_row, "sid")),
          rt::Long(dw_base.getitemnumber(ll_row, "sess_serial")), dw_base.getitemnumber(ll_row, "sql_exec_id"),
          rt::Integer(dw_base.getitemnumber(ll_row, "inst_id")));
      mle_rep.set_text(report.is_null() ? std::string() : report.to_string());
      break;
    }
    default:
      break;
  }
}

void w_sql_monitor::wf_copy_to_compare(long row, long compare_row) {
  const long columns = static_cast<long>(dw_base.definition().columns.size());
  for (long c = 1; c <= columns; ++c) dw_comp.setitem(compare_row, c, dw_base.getitem(row, c));
}

void w_sql_monitor::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row < 1) return;
  const long ll_cnt = dw_comp.rowcount();
  if (dwo_name == "b_org") {
    if (ll_cnt == 0) dw_comp.insertrow(1);
    wf_copy_to_compare(row, 1);
    dw_comp.selectrow(0, false);
    dw_comp.selectrow(1, true);
  } else if (dwo_name == "b_tun") {
    for (long n = ll_cnt; n < 2; ++n) dw_comp.insertrow(0);
    wf_copy_to_compare(row, 2);
    dw_comp.selectrow(0, false);
    dw_comp.selectrow(2, true);
  } else if (dwo_name == "b_sql") {
    dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
  }
}

void w_sql_monitor::tab_dtl_selectionchanged(int, int newindex) {
  is_active_tab = newindex;
  if (is_active_tab == 1) {
    cb_copy.set_visible(true);
    cb_copy.set_text("Copy SQL Text");
    cb_html_report.set_visible(false);
  } else if (is_active_tab == 3) {
    cb_copy.set_visible(true);
    cb_copy.set_text("Copy Report");
    cb_html_report.set_visible(true);
  } else if (is_active_tab == 4) {
    cb_copy.set_visible(true);
    cb_copy.set_text("ReSet Stat Compare");
    cb_html_report.set_visible(false);
  } else {
    cb_copy.set_visible(false);
    cb_html_report.set_visible(false);
  }
  // The page now in view is loaded once the switch is complete.
  dw_base.post_event("rowfocuschanged", {dw_base.getselectedrow(0)});
}

void w_sql_monitor::cb_copy_clicked() {
  switch (is_active_tab) {
    case 1:
      mle_sql.selecttext(1, static_cast<long>(rt::char_count(mle_sql.text())));
      mle_sql.copy();
      break;
    case 3:
      mle_rep.selecttext(1, static_cast<long>(rt::char_count(mle_rep.text())));
      mle_rep.copy();
      break;
    case 4:
      dw_comp.reset();
      break;
    default:
      break;
  }
}

void w_sql_monitor::wf_report_failed(const std::string& text) {
  rt::runtime().messagebox("SQL Analysis", text, rt::Icon::StopSign);
}

void w_sql_monitor::cb_html_report_clicked() {
  const long ll_row = dw_base.getselectedrow(0);
  if (ll_row <= 0) return;
  const Value ls_sql_id = dw_base.getitemstring(ll_row, "sql_id");
  const Value li_inst_id = rt::Integer(dw_base.getitemnumber(ll_row, "inst_id"));
  const Value ll_sid = rt::Long(dw_base.getitemnumber(ll_row, "sid"));
  const Value ll_sess_serial = rt::Long(dw_base.getitemnumber(ll_row, "sess_serial"));
  const Value ld_sql_exec_id = dw_base.getitemnumber(ll_row, "sql_exec_id");

  const std::string ls_folder = app::root_file_path + "report";
  const std::string ls_start = rt::String(dw_base.getitemdatetime(ll_row, "sql_start_time"), "yyyymmddhhmmss")
                                   .to_string();
  const std::string ls_name = "SQL_Monitor_" + ls_sql_id.to_string() + "_" + ls_start + ".html";

  // Nothing is written, and no browser opens, unless the report and its
  // file are there: a failure says why.
  std::string why;
  const Value report =
      monitor_report("HTML", ls_sql_id, ll_sid, ll_sess_serial, ld_sql_exec_id, li_inst_id, &why);
  if (!why.empty()) return wf_report_failed("SQL Monitor 보고서를 읽을 수 없습니다.\n" + why);
  if (f_com_isnull(report))
    return wf_report_failed("데이터베이스에 이 실행의 SQL Monitor 보고서가 없습니다.\nSQL ID: " +
                            ls_sql_id.to_string());

  std::filesystem::path folder, file;
  try {
    folder = app::app_path(ls_folder);
    file = app::app_file(ls_folder, ls_name);
  } catch (const rt::RuntimeError& e) {
    return wf_report_failed("보고서 파일을 저장할 수 없습니다.\n" + ls_name + ": " + e.what());
  }
  if (!rt::folder_exists(folder) && !rt::create_folder(folder, &why))
    return wf_report_failed("보고서 폴더를 만들 수 없습니다.\n" + folder.string() + ": " + why);
  // The page in the code page, characters it cannot hold as references.
  if (!rt::write_ansi_text_file(file, rt::with_character_references(declaring_charset(report.to_string())), &why))
    return wf_report_failed("보고서 파일을 저장할 수 없습니다.\n" + file.string() + ": " + why);

  app::f_com_openweb("file://" + ls_folder + "\\" + ls_name);
}

w_sql_monitor::SqlHandover w_sql_monitor::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = "NOW",
          .fr_tm = rt::String(rt::DateTimeOf(em_fr_tm.text()), "yyyymmddhhmm"),
          .to_tm = rt::String(rt::DateTimeOf(em_to_tm.text()), "yyyymmddhhmm")};
}

ORVEX_WINDOW(w_sql_monitor)

}  // namespace orvex::sennic
