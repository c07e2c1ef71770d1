#include "tolmar/session_lock/w_mon_lock.h"

#include "host/app/library.h"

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

void w_mon_lock::ue_select() {
  dw_base.setredraw(false);
  // The object changes only when the choice differs from what the grid holds.
  dw_base.change_dataobject(rb_lock.checked() ? "d_mon_lock_list" : "d_mon_lock_object_list");
  dw_base.retrieve();
  dw_base.setredraw(true);
}

ORVEX_WINDOW(w_mon_lock)

}  // namespace orvex::tolmar
