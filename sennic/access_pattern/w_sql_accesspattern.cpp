#include "sennic/access_pattern/w_sql_accesspattern.h"

#include <initializer_list>

#include "host/app/f_com_search.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/query.h"
#include "host/datawindow/datawindow.h"
#include "host/runtime/functions.h"
#include "host/runtime/keys.h"
#include "host/runtime/runtime.h"

namespace orvex::sennic {

void w_sql_accesspattern::create() {
  w_zr_basesheet::create();
  set_title("Access Pattern");
  set_design_size(5993, 3448);
  is_org_window_title = "Table Access Pattern";
  ib_start_retrieve = false;

  dw_base.move(dw_base.x(), 892);
  dw_base.resize(3758, 700);
  dw_base.set_dataobject("d_sql_accesspattern_list_by_ap");

  add(st_1, {.text = "Owner", .x = 55, .y = 28, .width = 229, .height = 56});
  add(st_2, {.text = "Table Name", .x = 951, .y = 24, .width = 338, .height = 64});
  add(sle_table_name, {.x = 1307, .y = 12, .width = 1426, .height = 88});
  add(ddlb_owner, {.x = 306, .y = 20, .width = 626, .height = 524}).set_allow_edit(true).set_vscrollbar(true);
  add(cb_table_name, {.text = "...", .x = 2734, .y = 12, .width = 105, .height = 92});
  add(st_3, {.text = "Object List", .x = 32, .y = 108, .width = 343, .height = 68}).set_font(rt::bold_font(10));
  add(st_4, {.text = "Access Pattern", .x = 32, .y = 808, .width = 471, .height = 56}).set_font(rt::bold_font(10));
  add(dw_ind, {.x = 27, .y = 180, .width = 3758, .height = 604});
  dw_ind.ib_hresize = true;
  dw_ind.set_dataobject("d_sql_accesspattern_index");
  struct Legend {
    rt::StaticText& text;
    const char* caption;
    int column, row;
  };
  const int xs[] = {3163, 4215, 5211}, widths[] = {974, 946, 681}, ys[] = {8, 60, 116};
  for (const Legend& l : {Legend{st_6, "RS      : Index Range Scan", 0, 0},
                          Legend{st_7, "RS MX : Index Range Scan (Min/Max)", 0, 1},
                          Legend{st_8, "RS DS : Index Range Scan Descending", 0, 2},
                          Legend{st_9, "FS      : Index Full Scan", 1, 0},
                          Legend{st_10, "FS MX : Index Full Scan (Min/Max)", 1, 1},
                          Legend{st_11, "FS DS : Index Full Scan Descending", 1, 2},
                          Legend{st_5, "FFS   : Index Fast Full Scan", 2, 0},
                          Legend{st_12, "SS    : Index Skip Scan", 2, 1},
                          Legend{st_13, "FULL : Table Full Scan", 2, 2}})
    add(l.text, {.text = l.caption, .x = xs[l.column], .y = ys[l.row], .width = widths[l.column], .height = 68})
        .set_font(rt::Font{.textsize = 8});
  // The legend marks the full scans: the index full scan in red, the fast
  // full and table full scans in the runtime's second link colour.
  st_9.set_textcolor(rt::rgb(255, 0, 0));
  st_5.set_textcolor(rt::kLinkColor + 1);
  st_13.set_textcolor(rt::kLinkColor + 1);
  add(dw_plan, {.x = 27, .y = 896, .width = 1934, .height = 700, .visible = false});
  dw_plan.set_title("SQL Plan");
  dw_plan.ib_vresize = true;
  dw_plan.ib_hresize = true;
  dw_plan.set_dataobject("d_sql_accesspattern_plan");
  add(st_click_msg, {.text = "(오브젝트를 더블클릭하면 오브젝트별 엑세스 패턴을 볼 수 있습니다)", .x = 393, .y = 124,
                     .width = 1605, .height = 60, .visible = false})
      .set_font(rt::malgun_gothic_font(8))
      .set_textcolor(rt::kLinkColor);
  add(rb_all, {.text = "All", .x = 576, .y = 804, .width = 165, .height = 72});
  add(rb_obj, {.text = "Object별", .x = 754, .y = 804, .width = 320, .height = 72}).set_checked(true);
  add(rb_full, {.text = "Table Full Scan", .x = 1088, .y = 804, .width = 439, .height = 72});
  add(cbx_except_unique_scan, {.text = "Index Unique Scan 제외", .x = 2807, .y = 804, .width = 672, .height = 76})
      .set_checked(true);
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 3506, .y = 804, .width = 576, .height = 72})
      .set_checked(true);
  add(cb_table, {.text = "Table", .x = 2866, .y = 12, .width = 261, .height = 92, .enabled = false});
  add(st_14, {.text = "Date :", .x = 1659, .y = 812, .width = 174, .height = 56});
  add(em_fr_dt, {.text = "0000-00-00", .x = 1842, .y = 800, .width = 411, .height = 84})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_dt, {.text = "0000-00-00", .x = 2341, .y = 800, .width = 411, .height = 84})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(st_15, {.text = "~", .x = 2254, .y = 812, .width = 82, .height = 56}).set_font(rt::bold_font(12));
  for (rt::Control* c : std::initializer_list<rt::Control*>{&rb_all, &rb_obj, &rb_full, &cbx_except_unique_scan})
    c->set_font(rt::malgun_gothic_font());
  add(gb_3, {.x = 549, .y = 768, .width = 1038, .height = 116});

  bind(sle_table_name, "modified", &w_sql_accesspattern::sle_table_name_modified);
  bind(cb_table_name, "clicked", &w_sql_accesspattern::cb_table_name_clicked);
  bind(ddlb_owner, "selectionchanged", &w_sql_accesspattern::ddlb_owner_selectionchanged);
  bind(rb_all, "clicked", &w_sql_accesspattern::rb_clicked);
  bind(rb_obj, "clicked", &w_sql_accesspattern::rb_clicked);
  bind(rb_full, "clicked", &w_sql_accesspattern::rb_clicked);
  bind(dw_ind, "doubleclicked", &w_sql_accesspattern::dw_ind_doubleclicked);
  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_accesspattern::cbx_except_nonbiz_sql_clicked);
  bind(cb_table, "clicked", &w_sql_accesspattern::cb_table_clicked);
}

void w_sql_accesspattern::open() {
  w_zr_basesheet::open();

  dw::DataWindow owners;
  if (owners.set_dataobject("d_com_dddw_owner") == 1) {
    owners.settransobject(app::sqlnow);
    const long n = owners.retrieve();
    for (long i = 1; i <= n; ++i) ddlb_owner.add_item(owners.getitem(i, "owner").to_string());
  }

  if (app::gst_parm.str.upperbound() >= 1) {
    is_owner = app::gst_parm.str.value(1).to_string();
    is_table_name = app::gst_parm.str.value(2).to_string();
    ddlb_owner.set_text(is_owner);
    sle_table_name.set_text(is_table_name);
  } else {
    ddlb_owner.set_text(app::gs_default_owner);
    is_owner = app::gs_default_owner;
  }
  app::f_com_parm_init();

  em_fr_dt.set_text(rt::String(app::f_com_sysdate(-30), "yyyy-mm-dd").to_string());
  em_to_dt.set_text(rt::String(app::f_com_sysdate(0), "yyyy-mm-dd").to_string());
  sle_table_name.setfocus();
}

void w_sql_accesspattern::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  cbx_except_nonbiz_sql.trigger_event("clicked");
  if (!app::f_com_isnull(is_table_name)) trigger_event("ue_select");
}

void w_sql_accesspattern::ue_select() {
  if (app::f_com_isnull(is_table_name)) return;

  dw_ind.setredraw(false);
  const long n = dw_ind.retrieve(is_owner, is_table_name);
  if (n > 0) {
    dw_ind.selectrow(0, false);
    dw_ind.selectrow(1, true);
    app::f_com_reset_fbi(dw_ind, "column_list", is_owner, is_table_name, "", "");
    set_title("Table Access Pattern - " + is_owner + "." + is_table_name);
    cb_table.set_enabled(true);
  } else {
    set_title("Table Access Pattern");
    cb_table.set_enabled(false);
  }
  dw_ind.setredraw(true);

  dw_base.setredraw(false);
  if (is_dw_type == "ALL" || is_dw_type == "FULLSCAN") {
    dw_base.retrieve(is_owner, is_table_name);
  } else if (n > 0) {
    wf_object_retrieve(1);
  } else {
    // No object to read: the per-object view shows none, rather than the
    // previous table's rows under this table's name.
    dw_base.reset();
  }
  dw_base.setredraw(true);
}

int w_sql_accesspattern::wf_set_dw_object() {
  std::string object;
  if (rb_all.checked()) {
    is_dw_type = "ALL";
    object = "d_sql_accesspattern_list";
  } else if (rb_full.checked()) {
    is_dw_type = "FULLSCAN";
    object = "d_sql_accesspattern_full";
  } else {
    is_dw_type = "OBJECT";
    object = "d_sql_accesspattern_list_by_ap";
  }
  const bool by_object = is_dw_type == "OBJECT";
  st_click_msg.set_visible(by_object);
  em_fr_dt.set_enabled(by_object);
  em_to_dt.set_enabled(by_object);
  dw_base.set_dataobject(object);
  dw_base.settransobject(app::sqlnow);
  cbx_except_nonbiz_sql.trigger_event("clicked");

  if (by_object) {
    if (dw_ind.rowcount() > 0) {
      const long selected = dw_ind.getselectedrow(0);
      wf_object_retrieve(selected > 0 ? selected : 1);
    }
  } else {
    dw_base.retrieve(is_owner, is_table_name);
  }
  return 1;
}

long w_sql_accesspattern::wf_object_retrieve(long row) {
  if (is_dw_type != "OBJECT") return 0;
  const Value owner = dw_ind.getitem(row, "owner");
  const Value name = dw_ind.getitem(row, "object_name");
  const Value fr = rt::String(rt::Date(Value(em_fr_dt.text())), "yyyymmdd");
  const Value to = rt::String(rt::Date(Value(em_to_dt.text())), "yyyymmdd");
  const double unique = cbx_except_unique_scan.checked() ? 1 : 0;
  return dw_base.retrieve(owner, name, unique, fr, to);
}

void w_sql_accesspattern::key(long key, unsigned long keyflags) {
  w_zr_basesheet::key(key, keyflags);
  if (key == static_cast<long>(rt::KeyCode::Escape)) dw_plan.set_visible(false);
}

void w_sql_accesspattern::sle_table_name_modified() {
  const std::string name = rt::upper(sle_table_name.text());
  Value count, exact;
  app::sqlnow.select_into(
      "SELECT COUNT(*), MAX(CASE WHEN TABLE_NAME = :name THEN TABLE_NAME END) FROM DBA_TABLES "
      "WHERE OWNER = :owner AND TABLE_NAME LIKE '%' || :name || '%'",
      {app::bind_arg("name", db::ArgType::Text, Value(name)),
       app::bind_arg("owner", db::ArgType::Text, Value(is_owner))},
      {&count, &exact});
  if (!app::f_com_isnull(exact)) {
    sle_table_name.set_text(name);
    is_table_name = name;
    trigger_event("ue_select");
  } else if (!count.is_null() && count.as_number() > 1) {
    cb_table_name.trigger_event("clicked");
  }
}

void w_sql_accesspattern::cb_table_name_clicked() {
  const std::string owner = ddlb_owner.text();
  app::f_com_search("TABLENAME", Value(sle_table_name.text()), Value(owner));
  const std::string picked = rt::runtime().message().string_parm;
  app::f_com_parm_init();
  if (app::f_com_isnull(Value(picked))) return;
  sle_table_name.set_text(picked);
  is_table_name = sle_table_name.text();
  // The list offered the tables of the owner shown: the pick is that
  // owner's table.
  is_owner = owner;
  trigger_event("ue_select");
}

void w_sql_accesspattern::ddlb_owner_selectionchanged(long) { is_owner = ddlb_owner.text(); }

void w_sql_accesspattern::rb_clicked() { wf_set_dw_object(); }

void w_sql_accesspattern::dw_ind_doubleclicked(long row, std::string) {
  if (row >= 1) wf_object_retrieve(row);
}

void w_sql_accesspattern::cbx_except_nonbiz_sql_clicked() {
  const std::string object = dw_base.dataobject();
  if (object == "d_sql_accesspattern_list_by_ap")
    app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);
  else if (object == "d_sql_accesspattern_full")
    app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "PARSING_SCHEMA_NAME",
                                 "MODULE", true);
}

void w_sql_accesspattern::cb_table_clicked() { app::f_com_table(is_owner, is_table_name); }

std::string w_sql_accesspattern::data_class(long row) const {
  return dw_base.getitem(row, "data_cls") == Value("C") ? "NOW" : "HIST";
}

void w_sql_accesspattern::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (row < 1) return;
  if (dwo_name == "b_text")
    dw_base.trigger_event("ue_callmenu", {Value("SQLTEXT"), Value(row)});
  else if (dwo_name == "b_plan")
    show_plan(row);
  else if (dwo_name == "b_sql")
    dw_base.trigger_event("ue_callmenu", {Value("SQLSTAT"), Value(row)});
}

void w_sql_accesspattern::show_plan(long row) {
  const Value sql_id = dw_base.getitem(row, "sql_id");
  const Value phv = dw_base.getitem(row, "plan_hash_value");
  const std::string cls = data_class(row);
  Value child = 0, inst = 0, dbid = 0;
  if (cls == "NOW") {
    Value c, i;
    if (app::sqlnow.select_into(
            "SELECT CHILD_NUMBER, INST_ID FROM (SELECT S.CHILD_NUMBER, S.INST_ID FROM \"GV$SQL\" S "
            "WHERE S.SQL_ID = :sql_id AND S.PLAN_HASH_VALUE = :phv "
            "ORDER BY CASE WHEN S.INST_ID = TO_NUMBER(SYS_CONTEXT('USERENV', 'INSTANCE')) THEN 0 ELSE 1 END, "
            "S.INST_ID DESC, S.CHILD_NUMBER DESC) WHERE ROWNUM <= 1",
            {app::bind_arg("sql_id", db::ArgType::Text, sql_id), app::bind_arg("phv", db::ArgType::Number, phv)},
            {&c, &i}) &&
        !c.is_null()) {
      child = c;
      inst = i;
    }
  } else {
    Value d;
    if (app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&d}) && !d.is_null()) dbid = d;
  }
  const long n = dw_plan.retrieve(sql_id, phv, Value(cls), child, inst, dbid);
  if (n < 1) {
    // No plan to show: the popup goes, rather than staying empty under the
    // title of the plan it showed before.
    dw_plan.set_visible(false);
    return;
  }
  std::string title = "SQL Plan - " + sql_id.to_string() + " (Plan Hash Value:" + phv.to_string();
  if (cls == "NOW") title += ", Child Number:" + child.to_string() + ", Instance:" + inst.to_string();
  title += ")";
  dw_plan.set_visible(true);
  dw_plan.set_title(title);
}

void w_sql_accesspattern::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  if (as_calltype != "SQLTEXT" && as_calltype != "SQLSTAT" && as_calltype != "TABLE") {
    w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
    return;
  }
  if (al_row < 1) return;
  const Value sql_id = dw_base.getitem(al_row, "sql_id");
  const std::string cls = data_class(al_row);
  if (as_calltype == "SQLTEXT") {
    if (app::f_com_isnull(sql_id)) return;
    app::open_sql_text(sql_id, cls == "NOW" ? "GV$SQL" : "DBA_HIST_SQLTEXT", Value(is_table_name));
  } else if (as_calltype == "SQLSTAT") {
    if (app::f_com_isnull(sql_id)) return;
    const Value fr = rt::Concat(rt::String(app::f_com_sysdate(-30), "yyyymmdd"), Value("0000"));
    const Value to = rt::Concat(rt::String(app::f_com_sysdate(0), "yyyymmdd"), Value("2359"));
    app::f_com_sql(sql_id, Value(cls), fr, to);
  } else {
    app::f_com_table(Value(ddlb_owner.text()), Value(sle_table_name.text()));
  }
}

ORVEX_WINDOW(w_sql_accesspattern)

}  // namespace orvex::sennic
