/*
 * Lists feature usage and narrows the rows already loaded, without a new query. Each of the four
 * filter controls posts ue_filter(), which builds one expression from the current state of them
 * all, applies it to the grid, sorts again and highlights the first row. Nothing is remembered
 * between runs: the expression is rebuilt from the start each time, so clearing a control drops
 * its condition.
 */
#include "halvard/instance/w_ins_db_feature_usage.h"

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/datawindow/expression.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {

void w_ins_db_feature_usage::create() {
  w_zr_basesheet::create();
  set_tag("Object 검색");
  set_minbox(false);
  set_clientedge(true);
  set_design_size(4663, 2564);

  dw_base.move(9, 136);
  dw_base.resize(4626, 2400);
  dw_base.set_dataobject("d_ins_db_feature_usage");

  add(st_2, {.text = "Feature Name :", .x = 27, .y = 40, .width = 384, .height = 64});
  add(sle_feature_name, {.x = 416, .y = 28, .width = 850, .height = 84});
  add(st_6, {.text = "Currently Used :", .x = 1317, .y = 40, .width = 416, .height = 64});
  // One of the two radio buttons starts checked; this one adds no condition, so ue_filter() tests
  // only the other.
  add(rb_used_all, {.text = "ALL", .x = 1760, .y = 36, .width = 210, .height = 72}).set_checked(true);
  add(rb_used_true, {.text = "TRUE", .x = 1984, .y = 36, .width = 229, .height = 72});
  add(cbx_detected_usages, {.text = "Detected Usages > 0", .x = 2281, .y = 36, .width = 581, .height = 72});
  add(gb_4, {.x = 1742, .y = 0, .width = 494, .height = 124});

  bind(sle_feature_name, "modified", &w_ins_db_feature_usage::filter_control_changed);
  bind(rb_used_all, "clicked", &w_ins_db_feature_usage::filter_control_changed);
  bind(rb_used_true, "clicked", &w_ins_db_feature_usage::filter_control_changed);
  bind(cbx_detected_usages, "clicked", &w_ins_db_feature_usage::filter_control_changed);
}

void w_ins_db_feature_usage::open() {
  w_zr_basesheet::open();
  sle_feature_name.setfocus();
}

void w_ins_db_feature_usage::ue_filter() {
  w_zr_basesheet::ue_filter();
  // Both the typed text and the name column are upper-cased, so the match ignores case.
  const Value ls_value = rt::Upper(sle_feature_name.text());
  // A condition that is always true comes first so that each later one can simply begin with AND.
  // With TRUE chosen, the detected box ticked and no name term, the result is (1 = 1) AND
  // currently_used = 'TRUE' AND Detected_Usages > 0.
  std::string ls_filter = "(1 = 1)";
  // The typed text enters as a literal of the expression, its quotes
  // doubled: it is matched as it stands and cannot add a term.
  if (!app::f_com_isnull(ls_value))
    ls_filter += " AND Pos(Upper(name), " + dw::quote_text(ls_value.to_string()) + ") > 0";
  if (rb_used_true.checked()) ls_filter += " AND currently_used = 'TRUE'";
  if (cbx_detected_usages.checked()) ls_filter += " AND Detected_Usages > 0";
  dw_base.setfilter(ls_filter);
  // setfilter() only stores the expression; filter() applies it. The sort comes last because
  // filtering does not keep the rows in sorted order.
  dw_base.filter();
  dw_base.sort();
  if (dw_base.rowcount() >= 0) {
    // Row 0 stands for all rows, so the old highlight is cleared before the first row gets its
    // own.
    dw_base.selectrow(0, false);
    dw_base.selectrow(1, true);
  }
}

ORVEX_WINDOW(w_ins_db_feature_usage)

}  // namespace orvex::halvard
