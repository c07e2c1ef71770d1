#include "sennic/top_sql/w_sql_compare.h"

#include <map>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/w_com_graph_type.h"
#include "host/datawindow/datawindow.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::sennic {

namespace {

std::string text_of(const Value& v) { return rt::String(v).to_string(); }

const std::map<std::string, std::string>& full_names() {
  static const std::map<std::string, std::string> names = {
      {"TIME", "Elapsed Time"},          {"EXEC", "Executions"},
      {"GETS", "Buffer Gets"},           {"READ", "Physical Read"},
      {"CPUT", "CPU Time"},              {"WAIT", "Wait Time"},
      {"IOWT", "USER I/O Wait Time"},    {"CCWT", "Concurrency Wait Time"},
      {"APWT", "Application Wait Time"}, {"CLWT", "Cluster Wait Time"}};
  return names;
}

}  // namespace

void w_sql_compare::create() {
  w_zr_basesheet::create();
  set_tag("SQL Compare");
  is_org_window_title = "SQL Compare";
  ib_start_retrieve = false;
  ib_change_graph_type = true;

  add(rb_avg, {.text = "Avg", .x = 2330, .y = 50, .width = 200, .height = 64});
  add(rb_sum, {.text = "Sum", .x = 2330, .y = 120, .width = 200, .height = 64}).set_checked(true);
  add(st_1, {.text = "Date :", .x = 1100, .y = 30, .width = 160, .height = 64});
  add(st_4, {.text = "Time :", .x = 1100, .y = 110, .width = 160, .height = 64});
  add(em_fr_dt, {.text = "0000-00-00", .x = 1270, .y = 26, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_dt, {.text = "0000-00-00", .x = 1680, .y = 26, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true);
  add(em_fr_tm, {.text = "00:00", .x = 1270, .y = 106, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_11, {.text = "~", .x = 1640, .y = 110, .width = 30, .height = 64});
  add(em_to_tm, {.text = "23:59", .x = 1680, .y = 106, .width = 360, .height = 76})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_sql_id1, {.text = "SQL ID1:", .x = 20, .y = 30, .width = 220, .height = 64});
  add(st_sql_id2, {.text = "SQL ID2:", .x = 20, .y = 110, .width = 220, .height = 64});
  add(gb_2, {.text = "Value", .x = 2310, .y = 0, .width = 240, .height = 200});
  add(sle_sql_id2, {.x = 250, .y = 106, .width = 600, .height = 76});
  add(sle_sql_id1, {.x = 250, .y = 26, .width = 600, .height = 76});
  const struct {
    rt::RadioButton* radio;
    const char* text;
    int x, y;
  } items[] = {{&rb_time, "Elap Time", 2590, 50},     {&rb_exec, "Execution", 2590, 120},
               {&rb_gets, "Buffer Gets", 3190, 50},   {&rb_read, "Physical Read", 3190, 120},
               {&rb_cput, "CPU Time", 2890, 50},      {&rb_wait, "Wait Time", 2890, 120},
               {&rb_iowt, "I/O Wait", 3490, 50},      {&rb_ccwt, "CC Wait", 3490, 120},
               {&rb_apwt, "AP Wait", 3790, 120},      {&rb_clwt, "CL Wait", 3790, 50}};
  for (const auto& it : items) add(*it.radio, {.text = it.text, .x = it.x, .y = it.y, .width = 290, .height = 64});
  rb_time.set_checked(true);
  add(rb_all, {.text = "ALL", .x = 2080, .y = 50, .width = 100, .height = 64}).set_checked(true);
  add(rb_node2, {.text = "Node 2", .x = 2080, .y = 120, .width = 100, .height = 64});
  add(rb_node3, {.text = "Node 3", .x = 2190, .y = 120, .width = 100, .height = 64});
  add(rb_node1, {.text = "Node 1", .x = 2190, .y = 50, .width = 100, .height = 64});
  add(gb_3, {.text = "Compare Item", .x = 2570, .y = 0, .width = 1540, .height = 200});
  add(gb_1, {.text = "Node", .x = 2060, .y = 0, .width = 240, .height = 200});
  add(st_5, {.text = "SQL1:", .x = 4140, .y = 20, .width = 160, .height = 56});
  add(st_6, {.text = "SQL2:", .x = 4140, .y = 80, .width = 160, .height = 56});
  add(st_7, {.text = "차이(SQL2-SQL1)", .x = 4140, .y = 140, .width = 400, .height = 56});
  add(cb_1, {.text = "SQL", .x = 860, .y = 26, .width = 160, .height = 76});
  add(cb_2, {.text = "SQL", .x = 860, .y = 106, .width = 160, .height = 76});
  add(sle_val1, {.text = "0", .x = 4560, .y = 16, .width = 500, .height = 60}).set_display_only(true);
  add(sle_val2, {.text = "0", .x = 4560, .y = 76, .width = 500, .height = 60}).set_display_only(true);
  add(sle_diff, {.text = "0", .x = 4560, .y = 136, .width = 500, .height = 60}).set_display_only(true);
  add(gb_4, {.x = 4120, .y = 0, .width = 960, .height = 200});
  add(st_10, {.text = "~", .x = 1640, .y = 30, .width = 30, .height = 64});

  dw_base.move(20, 220);
  dw_base.resize(5060, 1700);
  dw_base.set_dataobject("d_sql_compare_grp");

  for (const auto& it : items) {
    rt::RadioButton* r = it.radio;
    r->on("clicked", [this, r](const rt::Args&) -> long {
      wf_set_item(*r);
      return 0;
    });
  }
  bind(cb_1, "clicked", &w_sql_compare::cb_1_clicked);
  bind(cb_2, "clicked", &w_sql_compare::cb_2_clicked);
}

void w_sql_compare::open() {
  w_zr_basesheet::open();
  em_fr_dt.set_text(text_of(rt::String(app::f_com_sysdate(-7), "yyyy-mm-dd")));
  em_to_dt.set_text(text_of(rt::String(app::f_com_sysdate(0), "yyyy-mm-dd")));
  sle_sql_id1.setfocus();
}

void w_sql_compare::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  const Value nodes = rt::Integer(Value(app::gs_node_count));
  if (nodes.is_number() && nodes.as_number() < 2) {
    rb_node2.set_checked(false);
    rb_node2.set_enabled(false);
  }
  if (nodes.is_number() && nodes.as_number() < 3) {
    rb_node3.set_checked(false);
    rb_node3.set_enabled(false);
  }
  rb_time.post_event("clicked");
}

void w_sql_compare::wf_set_item(const rt::RadioButton& arb_item) {
  is_item_name = text_of(rt::Upper(rt::Mid(Value(arb_item.name()), 4)));
  const auto it = full_names().find(is_item_name);
  if (it != full_names().end()) is_item_fullname = it->second;
}

std::string w_sql_compare::wf_period_bound(const rt::EditMask& dt, const rt::EditMask& tm) const {
  return text_of(rt::String(dt.value(), "yyyymmdd")) + text_of(rt::String(tm.value(), "hhmm"));
}

void w_sql_compare::ue_select() {
  if (app::f_com_isnull(Value(sle_sql_id1.text()))) {
    rt::runtime().messagebox("확인", "SQL ID 1을 입력해주십시오!!!");
    sle_sql_id1.setfocus();
    return;
  }
  if (app::f_com_isnull(Value(sle_sql_id2.text()))) {
    rt::runtime().messagebox("확인", "SQL ID 2를 입력해주십시오!!!");
    sle_sql_id2.setfocus();
    return;
  }
  const std::string ls_fr_dt = text_of(rt::String(em_fr_dt.value(), "yyyymmdd"));
  const std::string ls_to_dt = text_of(rt::String(em_to_dt.value(), "yyyymmdd"));
  const std::string ls_fr_tm = text_of(rt::String(em_fr_tm.value(), "hhmm"));
  const std::string ls_to_tm = text_of(rt::String(em_to_tm.value(), "hhmm"));
  long inst1 = 1, inst2 = 2, inst3 = 3;
  if (!rb_all.checked()) {
    inst1 = rb_node1.checked() ? 1 : 0;
    inst2 = rb_node2.checked() ? 2 : 0;
    inst3 = rb_node3.checked() ? 3 : 0;
  }
  const std::string ls_value_type = rb_avg.checked() ? "AVG" : "SUM";
  const long ll_rows = dw_base.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, inst1, inst2, inst3,
                                        sle_sql_id1.text(), sle_sql_id2.text(), is_item_name, ls_value_type);

  dw_base.modify("gr_1.title=" + dw::modify_value("SQL 비교 : " + is_item_fullname + " (" + ls_value_type + ")"));
  std::string ls_label = "(Second)";
  if (is_item_name == "EXEC") ls_label = "(Count)";
  else if (is_item_name == "GETS" || is_item_name == "READ") ls_label = "(Blocks)";
  dw_base.modify("gr_1.values.label=" + dw::modify_value(ls_label));
  const std::string ls_format = ls_label == "(Second)" && ls_value_type == "AVG" ? "#,##0.000" : "#,##0";
  dw_base.modify("gr_1.values.dispattr.format=" + dw::modify_value(ls_format));

  sle_val1.set_text("");
  sle_val2.set_text("");
  sle_diff.set_text("");
  if (ll_rows < 1) return;

  Value ld_val1, ld_val2;
  for (long r = 1; r <= ll_rows; ++r) {
    const std::string series = text_of(dw_base.getitemstring(r, "sql_id"));
    if (series.rfind("①", 0) == 0 && ld_val1.is_null()) ld_val1 = dw_base.getitemnumber(r, "sum_val");
    if (series.rfind("②", 0) == 0 && ld_val2.is_null()) ld_val2 = dw_base.getitemnumber(r, "sum_val");
  }
  if (!ld_val1.is_null()) sle_val1.set_text(text_of(rt::String(ld_val1, ls_format)));
  if (!ld_val2.is_null()) sle_val2.set_text(text_of(rt::String(ld_val2, ls_format)));
  if (!ld_val1.is_null() && !ld_val2.is_null())
    sle_diff.set_text(text_of(rt::String(Value(ld_val2.as_number() - ld_val1.as_number()), ls_format)));
}

void w_sql_compare::ue_changegraphtype() {
  w_zr_basesheet::ue_changegraphtype();
  app::open_graph_type(dw_base);
}

void w_sql_compare::wf_open_sql(const rt::SingleLineEdit& sql_id) {
  if (app::f_com_isnull(Value(sql_id.text()))) return;
  app::f_com_sql(sql_id.text(), "HIST", wf_period_bound(em_fr_dt, em_fr_tm), wf_period_bound(em_to_dt, em_to_tm));
}

void w_sql_compare::cb_1_clicked() { wf_open_sql(sle_sql_id1); }

void w_sql_compare::cb_2_clicked() { wf_open_sql(sle_sql_id2); }

ORVEX_WINDOW(w_sql_compare)

}  // namespace orvex::sennic
