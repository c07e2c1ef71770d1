/*
 * Builds a search sheet over one grid, with a period, an ORA- only box and a message text as its
 * conditions. create() lays out the controls and ties the message field to a reload, open() writes
 * the default period into the two date fields, and ue_select() reads all four conditions and hands
 * them to the grid in one retrieve. The controls themselves hold the state, so a retrieve uses
 * whatever they show at that moment.
 */
#include "halvard/instance/w_ins_alert_log.h"

#include "halvard/instance/period_bound.h"
#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {


void w_ins_alert_log::create() {
  w_zr_basesheet::create();
  // The form's title "테이블목록" names no sheet: the host titles it by its
  // menu item.
  set_title(app::menu_text_of("w_ins_alert_log"));
  set_design_size(4663, 2564);

  dw_base.move(9, 244);
  dw_base.resize(4626, 2300);
  dw_base.set_dataobject("d_ins_alert_log");
  dw_base.hsplitscroll = false;
  dw_base.livescroll = false;

  add(st_3, {.text = "Message Text:", .x = 50, .y = 148, .width = 357, .height = 64});
  add(sle_msg, {.x = 416, .y = 136, .width = 1980, .height = 84});
  add(em_fr_tm, {.text = "none", .x = 416, .y = 48, .width = 640, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  rt::Font tilde;
  tilde.weight = 700;
  tilde.textsize = 10;
  add(st_1, {.text = "~", .x = 1074, .y = 56, .width = 46, .height = 64}).set_font(tilde);
  add(em_to_tm, {.text = "none", .x = 1134, .y = 48, .width = 640, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  add(st_2, {.text = "Log Time:", .x = 50, .y = 60, .width = 357, .height = 64});
  add(cbx_err_yn, {.text = "ORA- Error Only", .x = 1815, .y = 52, .width = 530, .height = 72})
      .set_checked(true);
  add(gb_1, {.text = "검색조건", .x = 18, .y = 0, .width = 2418, .height = 236}).set_textcolor(8421504);

  // Committing the text reloads the grid at once. The dates and the box have no handler here, so a
  // change to them waits for the next ue_select.
  bind(sle_msg, "modified", &w_ins_alert_log::sle_msg_modified);
}

void w_ins_alert_log::open() {
  w_zr_basesheet::open();
  // Each bound asks the database's clock itself: from that day's midnight
  // to the moment of the second call.
  Value ldt_sysdate = app::f_com_sysdate(0);
  // Only the date is kept and midnight is written after it: a clock of 2024-03-05 14:20:31 becomes
  // 2024-03-05 00:00:00, in the layout of the field's mask.
  em_fr_tm.set_text(rt::String(ldt_sysdate, "yyyy-mm-dd").to_string() + " 00:00:00");
  ldt_sysdate = app::f_com_sysdate(0);
  em_to_tm.set_text(rt::String(ldt_sysdate, "yyyy-mm-dd hh:mm:ss").to_string());
}

void w_ins_alert_log::ue_select() {
  const Value ldt_fr_tm = period_bound(em_fr_tm);
  const Value ldt_to_tm = period_bound(em_to_tm);
  // The box travels as the number 1 or 0, third in the argument list; retrieve arguments go by
  // position, so their order must not change.
  const long li_err_yn = cbx_err_yn.checked() ? 1 : 0;
  const Value ls_msg = sle_msg.text();
  dw_base.retrieve(ldt_fr_tm, ldt_to_tm, li_err_yn, ls_msg);
}

ORVEX_WINDOW(w_ins_alert_log)

}  // namespace orvex::halvard
