#include "sennic/tuning/w_sql_plan_check.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/runtime/functions.h"

namespace orvex::sennic {

void w_sql_plan_check::create() {
  w_zr_basesheet::create();
  set_tag("SQL분석");
  set_design_size(4389, 2600);
  is_org_window_title = "SQL분석";
  is_microhelp = "SQL_ID별로 SQL PLAN이 2개 이상인 SQL 목록입니다.";
  ib_start_retrieve = false;
  dw_base.set_dataobject("d_sql_plan_check_now");
  dw_base.move(23, 168);
  dw_base.resize(4334, 1100);
  dw_base.ib_vresize = false;
  add(rb_now, {.text = "현재(GV$)", .x = 1422, .y = 68, .width = 366, .height = 72}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 1797, .y = 68, .width = 347, .height = 72});
  add(em_fr_tm, {.x = 46, .y = 64, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_tm, {.x = 718, .y = 64, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_1, {.text = "~", .x = 645, .y = 72, .width = 73, .height = 64}).set_font(rt::bold_font(10));
  add(st_2, {.text = "SQL Shared Cursor", .x = 23, .y = 1292, .width = 1000, .height = 64}).set_font(rt::bold_font());
  add(st_3, {.text = "SQL Optimizer ENV", .x = 1426, .y = 1292, .width = 600, .height = 64}).set_font(rt::bold_font());
  add(dw_cursor, {.x = 23, .y = 1364, .width = 1380, .height = 1200});
  add(dw_opt_env, {.x = 1426, .y = 1364, .width = 2931, .height = 1200});
  add(cbx_diff, {.text = "Show Different Item", .x = 2043, .y = 1288, .width = 640, .height = 72});
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 2231, .y = 68, .width = 622, .height = 72})
      .set_checked(true);
  add(gb_4, {.text = "기간", .x = 23, .y = 4, .width = 1326, .height = 156}).set_textcolor(rt::rgb(128, 128, 128));
  add(gb_1, {.text = "Data 구분", .x = 1390, .y = 4, .width = 786, .height = 156}).set_textcolor(rt::rgb(128, 128, 128));
  dw_cursor.set_dataobject("d_sql_plan_check_shared_cursor");
  dw_cursor.ib_vresize = true;
  dw_cursor.ib_hresize = false;
  dw_opt_env.set_dataobject("d_sql_plan_check_optimizer_env");
  dw_opt_env.ib_vresize = true;
  dw_opt_env.ib_hresize = true;
  bind(rb_now, "clicked", &w_sql_plan_check::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_plan_check::rb_hist_clicked);
  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_plan_check::cbx_except_nonbiz_sql_clicked);
  bind(cbx_diff, "clicked", &w_sql_plan_check::cbx_diff_clicked);
}

void w_sql_plan_check::open() {
  w_zr_basesheet::open();
  Value fr_time, to_time;
  app::sqlnow.select_into(
      "SELECT TRUNC(SYSDATE) - 7 AS FR_TIME, TRUNC(SYSDATE) + 1 - 1 / 24 / 60 AS TO_TIME FROM DUAL", {},
      {&fr_time, &to_time});
  em_fr_tm.set_text(rt::String(fr_time, "yyyy-mm-dd hh:mm").to_string());
  em_to_tm.set_text(rt::String(to_time, "yyyy-mm-dd hh:mm").to_string());
  if (app::gi_db_version == 10) {
    dw_cursor.set_dataobject("d_sql_plan_check_shared_cursor_10");
    dw_cursor.settransobject(app::sqlnow);
  }
}

void w_sql_plan_check::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  if (cbx_except_nonbiz_sql.checked()) cbx_except_nonbiz_sql.trigger_event("clicked");
}

void w_sql_plan_check::ue_select() {
  const Value fr = rt::DateTimeOf(em_fr_tm.text());
  const Value to = rt::DateTimeOf(em_to_tm.text());
  if (is_data_cls == "HIST") {
    // The connected database's snapshots only: the repository may hold
    // another database's under the same numbers.
    Value fr_snap(0), to_snap(0);
    app::sqlnow.select_into(
        "SELECT MIN(SNAP_ID), MAX(SNAP_ID) FROM DBA_HIST_SNAPSHOT"
        " WHERE BEGIN_INTERVAL_TIME BETWEEN :adt_fr_time AND :adt_to_time"
        " AND DBID = (SELECT DBID FROM V$DATABASE)",
        {app::bind_arg("adt_fr_time", db::ArgType::DateTime, fr), app::bind_arg("adt_to_time", db::ArgType::DateTime, to)},
        {&fr_snap, &to_snap});
    dw_base.retrieve(fr_snap, to_snap);
  } else {
    dw_base.retrieve(fr, to);
  }
}

void w_sql_plan_check::wf_dw_change(const std::string& as_data_cls) {
  const std::string ls_now = "d_sql_plan_check_now";
  const std::string ls_hist = "d_sql_plan_check";
  if (as_data_cls == "NOW") {
    if (dw_base.dataobject() == ls_now) return;
    dw_base.set_dataobject(ls_now);
  } else if (as_data_cls == "HIST") {
    if (dw_base.dataobject() == ls_hist) return;
    dw_base.set_dataobject(ls_hist);
  }
  dw_base.settransobject(app::sqlnow);
  // The non-business filter belongs to the list: with its box ticked it
  // holds for the new object too.
  if (cbx_except_nonbiz_sql.checked())
    app::f_com_except_nonbiz_sql(dw_base, true, "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);
}

void w_sql_plan_check::rb_now_clicked() {
  if (!rb_now.checked()) return;
  is_data_cls = "NOW";
  wf_dw_change(is_data_cls);
}

void w_sql_plan_check::rb_hist_clicked() {
  if (!rb_hist.checked()) return;
  is_data_cls = "HIST";
  wf_dw_change(is_data_cls);
}

void w_sql_plan_check::cbx_except_nonbiz_sql_clicked() {
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);
}

void w_sql_plan_check::cbx_diff_clicked() {
  const bool on = cbx_diff.checked();
  dw_cursor.setfilter(on ? "cursor_value = 'Y'" : "");
  dw_opt_env.setfilter(on ? "diff_yn      = 1" : "");
  dw_cursor.filter();
  dw_opt_env.filter();
  dw_cursor.sort();
  dw_opt_env.sort();
}

void w_sql_plan_check::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  if (currentrow < 1) return;
  const Value ls_sql_id = dw_base.getitemstring(currentrow, "sql_id");
  Value li_inst_id;
  if (dw_base.dataobject() == "d_sql_plan_check_now") {
    li_inst_id = dw_base.getitemnumber(currentrow, "inst_id");
  } else {
    // A repository row names no instance: the sharing reasons are those of
    // the smallest instance that still holds a cursor of the statement.
    app::sqlnow.select_into("SELECT MIN(INST_ID) FROM GV$SQL_SHARED_CURSOR WHERE SQL_ID = :as_sql_id",
                            {app::bind_arg("as_sql_id", db::ArgType::Text, ls_sql_id)}, {&li_inst_id});
  }
  dw_cursor.retrieve(ls_sql_id, li_inst_id);
  dw_opt_env.retrieve(ls_sql_id);
}

void w_sql_plan_check::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name == "b_text") dw_base.trigger_event("ue_callmenu", {Value("SQLTEXT"), Value(row)});
}

// "SQLTEXT" and "SQLSTAT" hand over the sheet's data class and period.
void w_sql_plan_check::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
}

w_sql_plan_check::SqlHandover w_sql_plan_check::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = is_data_cls,
          .fr_tm = rt::String(rt::DateTimeOf(em_fr_tm.text()), "yyyymmddhhmm"),
          .to_tm = rt::String(rt::DateTimeOf(em_to_tm.text()), "yyyymmddhhmm")};
}

ORVEX_WINDOW(w_sql_plan_check)

}  // namespace orvex::sennic
