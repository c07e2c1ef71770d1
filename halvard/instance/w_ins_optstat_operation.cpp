/*
 * Builds a search sheet for statistics operations, with a period, a text to include and a text to
 * exclude. create() places the fields, open() writes the default period from the database clock,
 * and ue_select() converts the two dates through period_bound and retrieves the grid with all four
 * conditions. The include text is passed ahead of the exclude text, although the fields are added
 * in the opposite order.
 */
#include "halvard/instance/w_ins_optstat_operation.h"

#include "halvard/instance/period_bound.h"
#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {

void w_ins_optstat_operation::create() {
  w_zr_basesheet::create();
  // The form's title "테이블목록" names no sheet: the host titles it by its
  // menu item.
  set_title(app::menu_text_of("w_ins_optstat_operation"));
  set_design_size(4663, 2564);

  dw_base.move(9, 252);
  dw_base.resize(4626, 2300);
  dw_base.set_dataobject("d_ins_optstat_operation");
  dw_base.livescroll = false;
  dw_base.hsplitscroll = false;

  add(st_3, {.text = "제외 Operation:", .x = 1307, .y = 148, .width = 402, .height = 64});
  // The exclusion starts out as "table", so that text goes into each retrieve until the user
  // changes it. The tab key follows the taborder numbers, not the order of the calls: from 20, to
  // 30, exclusion 40, inclusion 50.
  add(sle_exc_oper, {.text = "table", .x = 1714, .y = 136, .width = 850, .height = 84, .taborder = 40});
  add(em_fr_tm, {.x = 393, .y = 48, .width = 640, .height = 80, .taborder = 20})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true)
      .set_autoskip(true);
  add(st_1, {.text = "~", .x = 338, .y = 148, .width = 46, .height = 64});
  add(em_to_tm, {.x = 393, .y = 136, .width = 640, .height = 80, .taborder = 30})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true)
      .set_autoskip(true);
  add(st_2, {.text = "Start Time:", .x = 41, .y = 60, .width = 343, .height = 64});
  add(sle_inc_oper, {.x = 1714, .y = 48, .width = 850, .height = 84, .taborder = 50});
  add(st_4, {.text = "포함 Operation:", .x = 1307, .y = 60, .width = 402, .height = 64});
  add(gb_1, {.text = "검색조건", .x = 18, .y = 0, .width = 2597, .height = 240, .taborder = 10}).set_textcolor(8421504);

  // Of the search fields, only the exclusion text gets a handler here; edits to the others are
  // picked up when ue_select next runs.
  bind(sle_exc_oper, "modified", &w_ins_optstat_operation::sle_exc_oper_modified);
}

void w_ins_optstat_operation::open() {
  w_zr_basesheet::open();
  // The offset is applied to the clock first and the time of day is cut off afterwards, so the
  // period starts at a midnight: 2024-03-08 10:20:30 becomes 2024-03-08 00:00:00. The upper bound
  // below keeps its time, so it ends at the moment of opening.
  em_fr_tm.set_text(rt::String(app::f_com_sysdate(-7), "yyyy-mm-dd").to_string() + " 00:00:00");
  em_to_tm.set_text(rt::String(app::f_com_sysdate(0), "yyyy-mm-dd hh:mm:ss").to_string());
}

void w_ins_optstat_operation::ue_select() {
  // Both bounds are read from the fields at each call, so a period the user has edited replaces
  // the default from open().
  const Value adt_fr_tm = period_bound(em_fr_tm);
  const Value adt_to_tm = period_bound(em_to_tm);
  // As typed: the query upper-cases them, and an empty one is null.
  dw_base.retrieve(adt_fr_tm, adt_to_tm, Value(sle_inc_oper.text()), Value(sle_exc_oper.text()));
}

ORVEX_WINDOW(w_ins_optstat_operation)

}  // namespace orvex::halvard
