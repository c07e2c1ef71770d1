/*
 * Stacks three grids on one sheet: the statistics preferences, a table summary by owner and the
 * operation log. create() sets up the layout, ue_postopen() may swap the preference grid's
 * definition to suit the database version, and ue_select() fills the grids from top to bottom. The
 * owner list reaches the summary through the shared app::gst_parm, which is filled before the
 * summary is read and given up at the end.
 */
#include "halvard/instance/w_ins_optstat.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/app/parameter.h"

namespace orvex::halvard {

void w_ins_optstat::create() {
  w_zr_basesheet::create();
  // The form's title "테이블목록" names no sheet: the host titles it by its
  // menu item.
  set_title(app::menu_text_of("w_ins_optstat"));
  set_design_size(4663, 2564);

  dw_base.move(9, 84);
  dw_base.resize(4626, 380);
  dw_base.set_dataobject("d_ins_optstat_pref");
  dw_base.ib_vresize = false;
  dw_base.ib_rowselect = false;
  dw_base.livescroll = false;
  dw_base.hsplitscroll = false;

  rt::Font label;
  label.weight = 700;
  add(st_1, {.text = "<Gather Statistics Parameter>", .x = 18, .y = 12, .width = 992, .height = 64}).set_font(label);
  add(st_2, {.text = "<Table Statistics Summary>", .x = 18, .y = 484, .width = 992, .height = 64}).set_font(label);
  add(dw_tab, {.x = 9, .y = 556, .width = 4626, .height = 700, .taborder = 20});
  dw_tab.set_dataobject("d_ins_optstat_tab_sum");
  dw_tab.ib_hresize = true;
  add(st_3, {.text = "<Statistics Operation Log>", .x = 18, .y = 1276, .width = 992, .height = 64}).set_font(label);
  add(dw_oper, {.x = 9, .y = 1348, .width = 4626, .height = 1200, .taborder = 30});
  dw_oper.set_dataobject("d_ins_optstat_oper_list");
  dw_oper.ib_hresize = true;
  dw_oper.ib_vresize = true;
}

void w_ins_optstat::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // A version of 0 is no version: the current definition stays.
  if (app::gi_db_version > 0 && app::gi_db_version <= 10) {
    dw_base.set_dataobject("d_ins_optstat_pref_10");
    // A new dataobject loses its transaction, so the connection must be set again before the grid
    // can retrieve.
    dw_base.settransobject(app::sqlnow);
  }
}

void w_ins_optstat::ue_select() {
  // Must run before the loop below, which reads the owners from app::gst_parm.str.
  app::f_com_get_include_owner();
  dw_base.retrieve();
  dw_base.trigger_event("rowfocuschanged", {Value(2)});
  std::vector<Value> asa_owner;
  // The shared list counts from 1 up to and including its upper bound: a bound of 3 copies items
  // 1, 2 and 3, and a bound of 0 leaves the vector empty.
  for (long i = 1; i <= app::gst_parm.str.upperbound(); ++i) asa_owner.push_back(app::gst_parm.str.value(i));
  dw_tab.retrieve(asa_owner);
  dw_oper.retrieve();
  // Comes last because the owners are already copied into asa_owner; moved above the loop, it
  // would touch the shared parameter before it is read.
  app::f_com_parm_init();
}

ORVEX_WINDOW(w_ins_optstat)

}  // namespace orvex::halvard
