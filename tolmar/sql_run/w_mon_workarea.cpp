#include "tolmar/sql_run/w_mon_workarea.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

void w_mon_workarea::create() {
  w_zr_basesheet::create();
  set_title("테이블목록");
  set_design_size(4000, 2000);

  add(rb_wa_active, {.text = "SQL Workarea Active", .x = 46, .y = 72, .width = 631, .height = 72}).set_checked(true);
  add(rb_wa, {.text = "SQL Workarea OnePass/MultiPass", .x = 704, .y = 72, .width = 946, .height = 72});
  add(rb_wa_histogram, {.text = "SQL Workarea Histogram", .x = 1678, .y = 72, .width = 741, .height = 72});
  add(cbx_except_nonbiz_sql,
      {.text = "Except Non-Biz SQL", .x = 2505, .y = 72, .width = 581, .height = 72, .visible = false})
      .set_checked(true);
  add(gb_2, {.text = "조회구분", .x = 18, .y = 8, .width = 2450, .height = 164});

  dw_base.move(18, 188);
  dw_base.resize(3950, 1790);
  dw_base.set_dataobject("d_mon_workarea_active");

  bind(cbx_except_nonbiz_sql, "clicked", &w_mon_workarea::cbx_except_nonbiz_sql_clicked);
}

void w_mon_workarea::ue_select() {
  dw_base.setredraw(false);

  std::string ls_dataobject;
  if (rb_wa_active.checked())
    ls_dataobject = "d_mon_workarea_active";
  else if (rb_wa.checked())
    ls_dataobject = "d_mon_workarea";
  else if (rb_wa_histogram.checked())
    ls_dataobject = "d_mon_workarea_histogram";

  if (!ls_dataobject.empty() && dw_base.change_dataobject(ls_dataobject)) {
    if (ls_dataobject == "d_mon_workarea") {
      cbx_except_nonbiz_sql.set_visible(true);
      // The filter in the box's present state, before any row is read.
      cbx_except_nonbiz_sql.trigger_event("clicked");
    } else {
      cbx_except_nonbiz_sql.set_visible(false);
    }
  }

  dw_base.retrieve();
  dw_base.setredraw(true);
}

void w_mon_workarea::cbx_except_nonbiz_sql_clicked() {
  if (dw_base.dataobject() != "d_mon_workarea") return;
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "parsing_schema_name",
                               "MODULE", true);
}

void w_mon_workarea::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row < 1) return;
  if (dwo_name == "b_text")
    dw_base.trigger_event("ue_callmenu", {Value("SQLTEXT"), Value(row)});
  else if (dwo_name == "b_sql")
    dw_base.trigger_event("ue_callmenu", {Value("SQLSTAT"), Value(row)});
}

// The day of the work area's last run in the one-pass/multi-pass view, else
// today by the database's clock; whole days in both cases.
app::w_zr_basesheet::SqlHandover w_mon_workarea::sql_handover(const app::uo_datawindow& grid, long row) {
  const Value ld_day =
      grid.dataobject() == "d_mon_workarea" ? grid.getitemdatetime(row, "last_active_time") : app::f_com_sysdate(0);
  const Value ls_day = rt::String(ld_day, "yyyymmdd");
  return {.data_cls = "NOW", .fr_tm = rt::Concat(ls_day, "0000"), .to_tm = rt::Concat(ls_day, "2359")};
}

ORVEX_WINDOW(w_mon_workarea)

}  // namespace orvex::tolmar
