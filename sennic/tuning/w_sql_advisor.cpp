#include "sennic/tuning/w_sql_advisor.h"

#include "host/app/library.h"
#include "host/app/parameter.h"

namespace orvex::sennic {

void w_sql_advisor::create() {
  w_zr_basesheet::create();
  is_org_window_title = "SQL Tuning Advisor";
  add(st_1, {.text = "SQL ID :", .x = 46, .y = 64, .width = 238, .height = 64});
  add(sle_sql_id, {.x = 302, .y = 56, .width = 635, .height = 80});
  add(rb_now, {.text = "현재(GV$)", .x = 1033, .y = 60, .width = 366, .height = 72}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 1408, .y = 60, .width = 347, .height = 72});
  add(gb_1, {.text = "Data 구분", .x = 1001, .y = 0, .width = 786, .height = 148});
  dw_base.move(23, 152);
}

void w_sql_advisor::open() {
  w_zr_basesheet::open();
  // The record stays filled: its next user clears it.
  const app::struct_parameter& parm = app::gst_parm;
  if (parm.str.upperbound() < 1) return;
  is_sql_id = parm.str.value(1).to_string();
  sle_sql_id.set_text(is_sql_id);
  is_data_cls = parm.str.value(2);
  const bool hist = is_data_cls == Value("HIST");
  rb_hist.set_checked(hist);
  rb_now.set_checked(!hist);
  if (hist) il_snap_id = integer_of<std::int64_t>(parm.num.value(1));
}

ORVEX_WINDOW(w_sql_advisor)

}  // namespace orvex::sennic
