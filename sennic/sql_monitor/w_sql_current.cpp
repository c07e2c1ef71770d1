#include "sennic/sql_monitor/w_sql_current.h"

#include <vector>

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"

namespace orvex::sennic {

namespace {

// The seconds range [from, to) of average elapsed time a double-click on a
// profile column lists; a click beside the columns lists nothing.
struct Range {
  double from, to;
};

Range range_of(const std::string& column) {
  struct Entry {
    const char* column;
    Range range;
  };
  static const Entry kRanges[] = {
      {"schema_name", {0, 100000}},  {"module", {0, 100000}},      {"command_name", {0, 100000}},
      {"cnt_all", {0, 100000}},      {"cnt_sec000_01", {0, 0.01}}, {"cnt_sec000_1", {0.01, 0.1}},
      {"cnt_sec001", {0.1, 1}},      {"cnt_sec003", {1, 3}},       {"cnt_sec010", {3, 10}},
      {"cnt_sec030", {10, 30}},      {"cnt_sec100", {30, 100}},    {"cnt_sec100_over", {100, 100000}}};
  for (const Entry& e : kRanges)
    if (column == e.column) return e.range;
  return {0, 0};
}

}  // namespace

void w_sql_current::create() {
  w_zr_basesheet::create();
  set_tag("SQL Analysis");
  set_design_size(4425, 2520);
  // Its base title is its menu item's, as the window list shows it.
  is_org_window_title = app::menu_text_of("w_sql_current");

  add(em_fr_tm, {.x = 46, .y = 68, .width = 526, .height = 84})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_tm, {.x = 654, .y = 68, .width = 526, .height = 84})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_1, {.text = "~", .x = 581, .y = 80, .width = 64, .height = 64}).set_font(rt::bold_font());
  add(cbx_node1, {.text = "1", .x = 1262, .y = 76, .width = 110, .height = 72});
  add(cbx_node2, {.text = "2", .x = 1381, .y = 76, .width = 110, .height = 72, .enabled = false});
  add(cbx_node3, {.text = "3", .x = 1499, .y = 76, .width = 110, .height = 72, .enabled = false});
  add(st_2, {.text = "SQL", .x = 23, .y = 1216, .width = 238, .height = 64}).set_font(rt::bold_font());
  add(dw_dtl, {.x = 23, .y = 1284, .width = 4361, .height = 1204});
  add(cbx_tool_except, {.text = "Orange, Toad, SQL*Plus Except ", .x = 1678, .y = 88, .width = 869, .height = 64})
      .set_checked(true);
  add(cbx_biz_schema_only, {.text = "Biz Schema Only", .x = 1678, .y = 20, .width = 869, .height = 64})
      .set_checked(true);
  add(cbx_command_compress, {.text = "Command Compress", .x = 1678, .y = 156, .width = 869, .height = 64});
  add(st_3, {.text = "초 이상", .x = 2926, .y = 80, .width = 219, .height = 64});
  add(em_sec_limit, {.text = "0.100", .x = 2610, .y = 68, .width = 306, .height = 84})
      .set_mask(rt::MaskType::Numeric, "##0.000");
  add(gb_4, {.text = "최종수행시간(Last Active Time)", .x = 23, .y = 0, .width = 1184, .height = 180});
  add(gb_node, {.text = "node", .x = 1230, .y = 0, .width = 416, .height = 180});
  add(gb_1, {.text = "Time Limit", .x = 2578, .y = 0, .width = 599, .height = 180});

  dw_base.move(23, 236);
  dw_base.resize(4361, 960);
  dw_base.set_dataobject("d_sql_current_list");
  dw_base.ib_vresize = false;
  dw_dtl.set_dataobject("d_sql_current_dtl");
  dw_dtl.ib_vresize = true;
  dw_dtl.ib_hresize = true;

  bind(dw_dtl, "buttonclicked", &w_sql_current::dw_dtl_buttonclicked);
  bind(dw_dtl, "ue_callmenu", &w_sql_current::dw_dtl_ue_callmenu);
}

void w_sql_current::open() {
  w_zr_basesheet::open();
  const Value today = rt::String(app::f_com_sysdate(0), "yyyy-mm-dd");
  em_fr_tm.set_text(today.to_string());
  em_to_tm.set_text(rt::Concat(today, " 23:59:59").to_string());
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
}

void w_sql_current::ue_select() {
  // What the edits show, to the minute.
  const Value adt_fr_tm = rt::DateTimeOf(em_fr_tm.text());
  const Value adt_to_tm = rt::DateTimeOf(em_to_tm.text());
  const long an_inst1 = app::f_com_getnode(cbx_node1);
  const long an_inst2 = app::f_com_getnode(cbx_node2);
  const long an_inst3 = app::f_com_getnode(cbx_node3);

  std::string as_biz_schema_only;
  if (cbx_biz_schema_only.checked()) {
    as_biz_schema_only = "Y";
    app::f_com_get_include_owner();
  } else {
    // The list argument is never empty; the query ignores it then.
    as_biz_schema_only = "N";
    app::gst_parm.str.set(1, "all");
  }
  std::vector<Value> asa_biz_owner;
  for (long i = 1; i <= app::gst_parm.str.upperbound(); ++i) asa_biz_owner.push_back(app::gst_parm.str.value(i));

  const std::string as_tool_except = cbx_tool_except.checked() ? "Y" : "N";
  const std::string as_command_aggregate = cbx_command_compress.checked() ? "Y" : "N";
  const Value ad_sec_limit = rt::Dec(em_sec_limit.text());

  dw_base.retrieve(adt_fr_tm, adt_to_tm, an_inst1, an_inst2, an_inst3, as_biz_schema_only, asa_biz_owner,
                   as_tool_except, as_command_aggregate, ad_sec_limit);
}

void w_sql_current::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  if (row < 1) return;

  const Value ls_schema = dw_base.getitemstring(row, "schema_name");
  const Value ls_module = dw_base.getitemstring(row, "module");
  // A null command type (under "Command Compress") stays null: it lists
  // every command of the row's schema and module.
  Value an_command_type = dw_base.getitemnumber(row, "command_type");
  if (!an_command_type.is_null()) an_command_type = rt::Integer(an_command_type);

  const Value adt_fr_tm = rt::DateTimeOf(em_fr_tm.text());
  const Value adt_to_tm = rt::DateTimeOf(em_to_tm.text());
  // Box N stands for instance N, as the boxes are now.
  const long an_inst1 = cbx_node1.checked() ? 1 : 0;
  const long an_inst2 = cbx_node2.checked() ? 2 : 0;
  const long an_inst3 = cbx_node3.checked() ? 3 : 0;

  const Range r = range_of(dwo_name);
  dw_dtl.retrieve(adt_fr_tm, adt_to_tm, ls_module, ls_schema, an_command_type, an_inst1, an_inst2, an_inst3, r.from,
                  r.to);
}

void w_sql_current::dw_dtl_buttonclicked(long row, long, std::string dwo_name) {
  if (dwo_name == "b_text")
    dw_dtl.trigger_event("ue_callmenu", {"SQLTEXT", row});
  else if (dwo_name == "b_sql")
    dw_dtl.trigger_event("ue_callmenu", {"SQLSTAT", row});
}

void w_sql_current::dw_dtl_ue_callmenu(std::string as_calltype, long al_row) {
  // The text viewer on GV$SQL and the SQL analysis of current data, for a
  // row of the grid.
  callmenu(dw_dtl, as_calltype, al_row);
}

w_sql_current::SqlHandover w_sql_current::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = "NOW",
          .fr_tm = rt::String(rt::DateTimeOf(em_fr_tm.text()), "yyyymmddhhmm"),
          .to_tm = rt::String(rt::DateTimeOf(em_to_tm.text()), "yyyymmddhhmm")};
}

ORVEX_WINDOW(w_sql_current)

}  // namespace orvex::sennic
