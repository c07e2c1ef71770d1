/*
 * Fills two grids, parameters above and resource limits below, and narrows their rows without
 * going back to the database. Edits and ticks all lead through filter_control_changed to
 * ue_filter, which builds one expression per grid from the controls' current state and applies it.
 * ue_select only retrieves, and ue_postopen first takes away the ticks of instances the database
 * does not have.
 */
#include "halvard/instance/w_ins_param.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/datawindow/expression.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {

namespace {

// The node part of both filters: the rows of the ticked instances 1 to 3.
std::string node_terms(const rt::CheckBox& n1, const rt::CheckBox& n2, const rt::CheckBox& n3) {
  // The false term opens the list so that each tick can add its OR. Ticks on 1 and 3 give " AND (1
  // = 2 OR inst_id = 1 OR inst_id = 3)"; with no tick no row passes. The leading AND needs a term
  // in front of it.
  std::string s = " AND (1 = 2";
  if (n1.checked()) s += " OR inst_id = 1";
  if (n2.checked()) s += " OR inst_id = 2";
  if (n3.checked()) s += " OR inst_id = 3";
  return s + ")";
}

// Row 0 stands for all rows, so the old selection is cleared before row 1 is selected.
void select_first(app::uo_datawindow& dw) {
  dw.selectrow(0, false);
  dw.selectrow(1, true);
}

}  // namespace

void w_ins_param::create() {
  w_zr_basesheet::create();
  set_tag("데이터베이스-기본정보");
  set_design_size(4663, 2564);

  dw_base.move(9, 192);
  dw_base.resize(4626, 1464);
  dw_base.set_title("Parameter");
  dw_base.set_dataobject("d_ins_db_param");
  // The upper grid keeps its height: it ends at 192 + 1464 = 1656, just above the heading at 1668,
  // and would cover the lower grid if it grew.
  dw_base.ib_vresize = false;
  dw_base.controlmenu = false;

  add(sle_name, {.x = 439, .y = 48, .width = 846, .height = 80, .taborder = 10});
  add(st_1, {.text = "Parameter Name :", .x = 18, .y = 60, .width = 411, .height = 64});
  add(cbx_def, {.text = "IsDefault=FALSE", .x = 1317, .y = 24, .width = 480, .height = 64});
  add(cbx_mod, {.text = "IsModified", .x = 1317, .y = 100, .width = 480, .height = 64});
  add(cbx_node1, {.text = "1", .x = 1861, .y = 76, .width = 128, .height = 64}).set_checked(true);
  add(cbx_node2, {.text = "2", .x = 2002, .y = 76, .width = 128, .height = 64}).set_checked(true);
  add(cbx_node3, {.text = "3", .x = 2144, .y = 76, .width = 128, .height = 64}).set_checked(true);
  add(dw_limit, {.x = 9, .y = 1736, .width = 4626, .height = 800, .taborder = 20});
  dw_limit.set_title("Resource Limit");
  dw_limit.set_dataobject("d_ins_db_param_resource_limit");
  dw_limit.ib_vresize = true;
  dw_limit.ib_hresize = true;
  dw_limit.controlmenu = false;
  rt::Font heading;
  heading.weight = 700;
  heading.textsize = 10;
  add(st_2, {.text = "Resource Limit", .x = 18, .y = 1668, .width = 562, .height = 64}).set_font(heading);
  add(cbx_memory, {.text = "Memory 관련", .x = 2345, .y = 24, .width = 480, .height = 64});
  add(cbx_opt, {.text = "Optimizer 관련", .x = 2345, .y = 100, .width = 480, .height = 64});
  add(gb_node, {.text = "node", .x = 1824, .y = 8, .width = 475, .height = 164}).set_textcolor(8421504);

  bind(sle_name, "modified", &w_ins_param::filter_control_changed);
  for (rt::CheckBox* box : {&cbx_def, &cbx_mod, &cbx_node1, &cbx_node2, &cbx_node3, &cbx_memory, &cbx_opt})
    bind(*box, "clicked", &w_ins_param::filter_control_changed);
}

void w_ins_param::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // With a count of 2, box 2 stays as it is and box 3 is unticked and disabled. A null count
  // leaves all three boxes usable.
  const Value nodes = app::node_count();
  if (!nodes.is_null()) {
    for (auto [box, needs] : {std::pair{&cbx_node2, 2}, std::pair{&cbx_node3, 3}}) {
      if (nodes.as_number() >= needs) continue;
      box->set_checked(false);
      box->set_enabled(false);
    }
  }
  sle_name.setfocus();
}

void w_ins_param::ue_select() {
  // The grids apply the filter they hold to the new rows, so a refresh keeps
  // the user's narrowing.
  if (dw_base.retrieve() >= 0) select_first(dw_base);
  // Each grid is judged by its own result, so a failed parameter read does not hold back the
  // limits. Zero rows count as success.
  if (dw_limit.retrieve() >= 0) select_first(dw_limit);
}

void w_ins_param::ue_filter() {
  w_zr_basesheet::ue_filter();
  // Case does not matter: the text ends up in capitals and is looked for anywhere in Upper(name).
  const Value ls_value = rt::Lower(sle_name.text());
  // A term that is true for each row, so that every later one can start with AND.
  std::string ls_filter = "(1 = 1)";
  // The typed text is a literal of the expression: a quote in it matches a
  // quote and cannot end the text or add a term.
  if (!app::f_com_isnull(ls_value))
    ls_filter += " AND Pos(Upper(name), " + dw::quote_text(rt::Upper(ls_value).to_string()) + ") > 0";
  if (cbx_def.checked()) ls_filter += " AND isdefault = 'FALSE'";
  if (cbx_mod.checked()) ls_filter += " AND ismodified <> 'FALSE'";
  ls_filter += node_terms(cbx_node1, cbx_node2, cbx_node3);
  if (cbx_memory.checked()) ls_filter += " AND PARM_TYPE = 'MEMORY'";
  if (cbx_opt.checked()) ls_filter += " AND PARM_TYPE = 'OPTIMIZER'";
  dw_base.setfilter(ls_filter);
  dw_base.filter();
  dw_base.sort();

  // node_terms begins with AND, so the true term is needed here too.
  dw_limit.setfilter("(1 = 1)" + node_terms(cbx_node1, cbx_node2, cbx_node3));
  dw_limit.filter();
  dw_limit.sort();

  // The filter may have hidden the selected row, so the selection goes back to the first row left.
  if (dw_base.rowcount() >= 0) select_first(dw_base);
  if (dw_limit.rowcount() >= 0) select_first(dw_limit);
}

ORVEX_WINDOW(w_ins_param)

}  // namespace orvex::halvard
