#include "halvard/scheduler/w_ins_scheduler_autotask.h"

#include "host/app/library.h"

namespace orvex::halvard {

void w_ins_scheduler_autotask::create() {
  w_zr_basesheet::create();
  set_title("Scheduler Auto Task");
  set_design_size(5513, 2872);

  dw_base.move(41, 112);
  dw_base.resize(3758, 344);
  dw_base.set_dataobject("d_ins_scheduler_autotask_task");
  dw_base.ib_vresize = false;
  dw_base.hsplitscroll = false;
  dw_base.livescroll = false;

  add(st_1, {.text = "<Client && Task>", .x = 41, .y = 40, .width = 841, .height = 64, .bringtotop = true})
      .set_font(rt::bold_font());
  add(dw_window, {.x = 41, .y = 536, .width = 3817, .height = 692, .taborder = 20, .bringtotop = true});
  dw_window.set_dataobject("d_ins_scheduler_autotask_window");
  dw_window.ib_hresize = true;
  add(st_2, {.text = "<Window Group && Window>", .x = 41, .y = 464, .width = 869, .height = 64, .bringtotop = true})
      .set_font(rt::bold_font());
  add(st_3, {.text = "<Client History>", .x = 41, .y = 1240, .width = 841, .height = 64, .bringtotop = true})
      .set_font(rt::bold_font());
  add(dw_hist, {.x = 41, .y = 1312, .width = 3785, .height = 1500, .taborder = 30, .bringtotop = true});
  dw_hist.set_dataobject("d_ins_scheduler_autotask_hist");
  dw_hist.ib_vresize = true;
  dw_hist.ib_hresize = true;
}

void w_ins_scheduler_autotask::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  set_title("Scheduler Auto Task");
}

void w_ins_scheduler_autotask::ue_select() {
  if (dw_base.retrieve() > 0) return;  // row 1's windows and history follow it
  // No task: nothing below may stay from a client no longer listed.
  dw_window.reset();
  dw_hist.reset();
}

void w_ins_scheduler_autotask::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  if (currentrow < 1) return;
  dw_window.retrieve(dw_base.getitem(currentrow, "window_group"));
  dw_hist.retrieve(dw_base.getitem(currentrow, "client_name"));
}

ORVEX_WINDOW(w_ins_scheduler_autotask)

}  // namespace orvex::halvard
