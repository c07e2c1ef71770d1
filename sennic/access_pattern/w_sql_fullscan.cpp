#include "sennic/access_pattern/w_sql_fullscan.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"
#include "sennic/access_pattern/filter_cleaning.h"

namespace orvex::sennic {

void w_sql_fullscan::create() {
  w_zr_basesheet::create();
  set_title("Full Scan SQL");
  set_design_size(5998, 2180);
  ib_start_retrieve = false;

  add(st_1, {.text = "Owner :", .x = 55, .y = 72, .width = 229, .height = 56});
  add(ddlb_owner, {.x = 306, .y = 64, .width = 626, .height = 524}).set_allow_edit(true).set_vscrollbar(true);
  add(ddlb_schema, {.x = 1403, .y = 64, .width = 626, .height = 524}).set_allow_edit(true).set_vscrollbar(true);
  add(st_2, {.text = "Parsing Schema :", .x = 965, .y = 72, .width = 434, .height = 56});
  add(st_3, {.text = "Last Active Time  :", .x = 2080, .y = 76, .width = 480, .height = 56});
  add(em_fr_tm, {.x = 2574, .y = 64, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_tm, {.x = 3246, .y = 64, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_4, {.text = "~", .x = 3168, .y = 76, .width = 82, .height = 64}).set_font(rt::bold_font());
  add(cbx_show_sql, {.text = "Show SQL Text", .x = 3977, .y = 104, .width = 585, .height = 76}).set_checked(true);
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 3977, .y = 20, .width = 576, .height = 72})
      .set_checked(true);
  add(st_5, {.text = "Scan Type:", .x = 4585, .y = 20, .width = 343, .height = 72});
  add(ddlb_scan_type, {.x = 4960, .y = 4, .width = 613, .height = 436})
      .set_items({"Table Full Scan", "Index Fast Full Scan", "Index Skip Scan", "Index Full Scan"});
  add(gb_1, {.text = "검색조건", .x = 32, .y = 0, .width = 3918, .height = 176});

  dw_base.move(dw_base.x(), 188);
  dw_base.set_dataobject("d_sql_fullscan_list");

  bind(ddlb_owner, "modified", &w_sql_fullscan::ddlb_changed);
  bind(ddlb_owner, "selectionchanged", &w_sql_fullscan::ddlb_changed);
  bind(ddlb_schema, "modified", &w_sql_fullscan::ddlb_changed);
  bind(ddlb_schema, "selectionchanged", &w_sql_fullscan::ddlb_changed);
  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_fullscan::cbx_except_nonbiz_sql_clicked);
  bind(cbx_show_sql, "clicked", &w_sql_fullscan::cbx_show_sql_clicked);
}

void w_sql_fullscan::open() {
  w_zr_basesheet::open();
  app::f_com_set_ddlb_owner(ddlb_owner);
  app::f_com_set_ddlb_owner(ddlb_schema);
  em_fr_tm.set_text(rt::String(app::f_com_sysdate(-7), "yyyy-mm-dd hh:mm").to_string());
  em_to_tm.set_text(rt::String(app::f_com_sysdate(1.0 / 24), "yyyy-mm-dd hh:mm").to_string());
  ddlb_scan_type.select_item("Table Full Scan");
}

void w_sql_fullscan::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  if (app::gi_db_version >= 12) dw_base.change_dataobject("d_sql_fullscan_list_12c");
  if (cbx_except_nonbiz_sql.checked()) cbx_except_nonbiz_sql.trigger_event("clicked");
}

std::vector<std::string> w_sql_fullscan::owners_of(rt::DropDownListBox& list) {
  const std::string value = rt::upper(list.text());
  list.set_text(value);
  app::f_com_parm_init();
  if (value == "전체")
    app::f_com_get_ddlb_owner(list);
  else
    app::gst_parm.str.set(1, value);
  std::vector<std::string> out;
  for (long i = 1; i <= app::gst_parm.str.upperbound(); ++i) out.push_back(app::gst_parm.str.value(i).to_string());
  return out;
}

void w_sql_fullscan::ue_select() {
  dw_base.setredraw(false);
  const std::vector<std::string> lsa_owner = owners_of(ddlb_owner);
  const std::vector<std::string> lsa_schema = owners_of(ddlb_schema);
  app::f_com_parm_init();
  const double li_show_sql = cbx_show_sql.checked() ? 1 : 0;
  const std::string ls_scan_type = rt::upper(ddlb_scan_type.text());
  dw_base.retrieve(lsa_owner, lsa_schema, rt::DateTimeOf(Value(em_fr_tm.text())),
                   rt::DateTimeOf(Value(em_to_tm.text())), li_show_sql, ls_scan_type);
  // The alias prefix comes out of each predicate where it qualifies a name.
  for (long r = 1; r <= dw_base.rowcount(); ++r) {
    const Value pred = dw_base.getitem(r, "filter_pred");
    const Value prefix = dw_base.getitem(r, "alias_prefix");
    if (pred.is_null() || prefix.is_null()) continue;
    dw_base.setitem(r, "filter_pred", Value(strip_alias_prefix(pred.to_string(), prefix.to_string())));
  }
  dw_base.sort();
  dw_base.setredraw(true);
}

void w_sql_fullscan::ddlb_changed() { trigger_event("ue_filter"); }

void w_sql_fullscan::cbx_except_nonbiz_sql_clicked() {
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE",
                               cbx_show_sql.checked());
}

void w_sql_fullscan::cbx_show_sql_clicked() { cbx_except_nonbiz_sql.trigger_event("clicked"); }

void w_sql_fullscan::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  if (as_calltype != "TABLE" && as_calltype != "SQLTEXT" && as_calltype != "SQLSTAT" &&
      as_calltype != "TABLEACCESS") {
    w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
    return;
  }
  if (al_row < 1 || al_row > dw_base.rowcount()) return;
  const Value owner = dw_base.getitem(al_row, "owner");
  const Value table = dw_base.getitem(al_row, "table_name");
  const Value sql_id = dw_base.getitem(al_row, "sql_id");
  if (as_calltype == "TABLE") {
    app::f_com_table(owner, table);
  } else if (as_calltype == "SQLTEXT") {
    app::open_sql_text(sql_id, "GV$SQL");
  } else if (as_calltype == "SQLSTAT") {
    app::f_com_sql(sql_id, Value("NOW"), rt::String(rt::DateTimeOf(Value(em_fr_tm.text())), "yyyymmddhhmm"),
                   rt::String(rt::DateTimeOf(Value(em_to_tm.text())), "yyyymmddhhmm"));
  } else {
    app::open_table_access(owner, table);
  }
}

void w_sql_fullscan::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  dw_base.trigger_event("ue_callmenu", {Value("TABLEACCESS"), Value(row)});
}

ORVEX_WINDOW(w_sql_fullscan)

}  // namespace orvex::sennic
