#include "tolmar/session_lock/w_mon_block_sess.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

namespace {

// The initial value of a date-time variable, which a failed clock query
// leaves in place.
Value initial_datetime() { return Value(DateTime::from_civil(1900, 1, 1)); }

}  // namespace

void w_mon_block_sess::create() {
  w_zr_basesheet::create();
  set_title("Active Session History");
  set_design_size(4800, 2120);

  add(em_sec, {.text = "20", .x = 4315, .y = 16, .width = 219, .height = 80});
  add(cbx_auto, {.text = "Auto Refresh", .x = 3557, .y = 20, .width = 498, .height = 72});
  add(st_12, {.text = "Interval:", .x = 4082, .y = 24, .width = 229, .height = 64});
  add(st_13, {.text = "sec", .x = 4549, .y = 24, .width = 110, .height = 64});

  dw_base.move(18, 112);
  dw_base.resize(4750, 1990);
  dw_base.set_dataobject("d_mon_block_sess");

  auto_refresh(cbx_auto, em_sec, "1~999");
}

void w_mon_block_sess::ue_select() { dw_base.retrieve(); }

void w_mon_block_sess::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row <= 0) return;
  if (dwo_name == "b_sql")
    dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
  else if (dwo_name == "b_ash")
    dw_base.trigger_event("ue_callmenu", {"ASH", row});
}

// The tree hands its rows over to the SQL analysis sheet and to the
// active-session-history sheet only: its SQL text stays where it is.
void w_mon_block_sess::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  if (as_calltype == "SQLTEXT") return;
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
}

// The last hour by the database clock, read once and widened to whole days:
// normally today 00:00 to 23:59, from yesterday in the first hour after
// midnight. The outcome of the clock query is not examined.
app::w_zr_basesheet::SqlHandover w_mon_block_sess::sql_handover(const app::uo_datawindow&, long) {
  Value ldt_start = initial_datetime(), ldt_end = initial_datetime();
  app::sqlnow.select_into("SELECT SYSDATE - 1 / 24 , SYSDATE FROM DUAL", {}, {&ldt_start, &ldt_end});
  return {.data_cls = "NOW",
          .fr_tm = rt::Concat(rt::String(ldt_start, "yyyymmdd"), "0000"),
          .to_tm = rt::Concat(rt::String(ldt_end, "yyyymmdd"), "2359")};
}

ORVEX_WINDOW(w_mon_block_sess)

}  // namespace orvex::tolmar
