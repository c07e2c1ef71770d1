#include "tolmar/session_lock/w_mon_lock.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "tolmar/session_lock/object_table.h"

namespace orvex::tolmar {

void w_mon_lock::create() {
  w_zr_basesheet::create();
  set_design_size(4800, 2120);

  add(rb_lock, {.text = "Lock", .x = 50, .y = 64, .width = 233, .height = 72}).set_checked(true);
  add(rb_object, {.text = "Lock Object", .x = 302, .y = 64, .width = 375, .height = 72});
  add(gb_2, {.text = "조회구분", .x = 18, .y = 0, .width = 690, .height = 160});

  dw_base.move(18, 172);
  dw_base.resize(4750, 1930);
  dw_base.set_dataobject("d_mon_lock_list");
}

void w_mon_lock::destroy() {
  w_zr_basesheet::destroy();
  if (menuid() != nullptr) set_menuid(nullptr);
}

void w_mon_lock::ue_select() {
  dw_base.setredraw(false);
  // The object changes only when the choice differs from what the grid holds.
  const char* ls_dataobject = rb_lock.checked() ? "d_mon_lock_list" : "d_mon_lock_object_list";
  if (dw_base.dataobject() != ls_dataobject) {
    dw_base.set_dataobject(ls_dataobject);
    dw_base.settransobject(app::sqlnow);
  }
  dw_base.retrieve();
  dw_base.setredraw(true);
}

void w_mon_lock::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
  if (al_row < 1) return;

  const Value ls_sql_id = dw_base.getitemstring(al_row, "sql_id");

  if (as_calltype == "SQLTEXT") {
    if (app::f_com_isnull(ls_sql_id)) return;
    app::f_com_parm_init();
    app::gst_parm.str.set(1, ls_sql_id.as_text());
    rt::runtime().open_with_parm("w_com_showtext", "GV$SQL");
  } else if (as_calltype == "SQLSTAT") {
    if (app::f_com_isnull(ls_sql_id)) return;
    // Today by the database clock, read once for each bound.
    const Value ls_fr = rt::Concat(rt::String(app::f_com_sysdate(0), "yyyymmdd"), "0000");
    const Value ls_to = rt::Concat(rt::String(app::f_com_sysdate(0), "yyyymmdd"), "2359");
    app::f_com_sql(ls_sql_id, "NOW", ls_fr, ls_to);
  } else if (as_calltype == "TABLE") {
    open_table_of_object(dw_base.getitemstring(al_row, "object_owner"), dw_base.getitemstring(al_row, "object_name"),
                         dw_base.getitemstring(al_row, "object_type"));
  }
}

ORVEX_WINDOW(w_mon_lock)

}  // namespace orvex::tolmar
