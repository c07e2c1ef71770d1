#include "tolmar/session_lock/w_mon_block_sess.h"

#include <cstdint>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

namespace {

// A number of the grid as a whole number: null and values outside 64 bits
// read as 0.
std::int64_t as_int64(const Value& v) { return rt::detail::integral_of<std::int64_t>(v.as_number()); }

// The initial value of a date-time variable, which a failed clock query
// leaves in place.
Value initial_datetime() { return Value(DateTime::from_civil(1900, 1, 1)); }

}  // namespace

void w_mon_block_sess::create() {
  w_zr_basesheet::create();
  set_title("Active Session History");
  set_design_size(4800, 2120);

  add(em_sec, {.text = "20", .x = 4315, .y = 16, .width = 219, .height = 80})
      .set_mask(rt::MaskType::Numeric, "###")
      .set_spin(true)
      .set_increment(1)
      .set_minmax("1~999");
  add(cbx_auto, {.text = "Auto Refresh", .x = 3557, .y = 20, .width = 498, .height = 72});
  add(st_12, {.text = "Interval:", .x = 4082, .y = 24, .width = 229, .height = 64});
  add(st_13, {.text = "sec", .x = 4549, .y = 24, .width = 110, .height = 64});

  dw_base.move(18, 112);
  dw_base.resize(4750, 1990);
  dw_base.set_dataobject("d_mon_block_sess");

  bind(cbx_auto, "clicked", &w_mon_block_sess::cbx_auto_clicked);
}

void w_mon_block_sess::destroy() {
  w_zr_basesheet::destroy();
  if (menuid() != nullptr) set_menuid(nullptr);
}

void w_mon_block_sess::ue_select() { dw_base.retrieve(); }

void w_mon_block_sess::timer() {
  w_zr_basesheet::timer();
  if (cbx_auto.checked()) trigger_event("ue_select");
}

void w_mon_block_sess::cbx_auto_clicked() {
  if (cbx_auto.checked())
    set_timer(static_cast<double>(rt::Integer(em_sec.text()).as_number()));
  else
    set_timer(0);
}

void w_mon_block_sess::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row <= 0) return;
  if (dwo_name == "b_sql")
    dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
  else if (dwo_name == "b_ash")
    dw_base.trigger_event("ue_callmenu", {"ASH", row});
}

void w_mon_block_sess::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  // The base sheet's handler opens the active-session-history sheet for
  // "ASH" on its own; this sheet opens it itself, so that one click opens
  // one sheet.
  if (as_calltype != "ASH") w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
  if (al_row < 1) return;

  // The last hour by the database clock; the outcome is not examined.
  Value ldt_start = initial_datetime(), ldt_end = initial_datetime();
  app::sqlnow.select_into("SELECT SYSDATE - 1 / 24 , SYSDATE FROM DUAL", {}, {&ldt_start, &ldt_end});

  const Value ls_sql_id = dw_base.getitemstring(al_row, "sql_id");

  if (as_calltype == "SQLSTAT") {
    if (app::f_com_isnull(ls_sql_id)) return;
    // The hour widened to whole days.
    app::f_com_sql(ls_sql_id, "NOW", rt::Concat(rt::String(ldt_start, "yyyymmdd"), "0000"),
                   rt::Concat(rt::String(ldt_end, "yyyymmdd"), "2359"));
  } else if (as_calltype == "ASH") {
    const Value ll_inst_id = dw_base.getitemnumber(al_row, "inst_id");
    const Value ll_sid = dw_base.getitemnumber(al_row, "sid");
    app::f_com_parm_init();
    app::gst_parm.str.set(1, "NOW");
    app::gst_parm.str.set(2, rt::String(ldt_start, "yyyymmddhhmmss").to_string());
    app::gst_parm.str.set(3, rt::String(ldt_end, "yyyymmddhhmmss").to_string());
    app::gst_parm.num.set(1, as_int64(ll_inst_id));
    app::gst_parm.num.set(2, as_int64(ll_sid));
    app::frame().trigger_event("ue_new", {"w_ana_ash"});
  }
}

ORVEX_WINDOW(w_mon_block_sess)

}  // namespace orvex::tolmar
