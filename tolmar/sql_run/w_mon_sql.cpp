#include "tolmar/sql_run/w_mon_sql.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/datawindow/expression.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

namespace {

// Time figures come in seconds that the views count in microseconds. Their
// deltas and shares are taken on whole microseconds, so that they are exact
// as decimal arithmetic gives them (a share of exactly 50 is 50, not a hair
// below it).
double micros(double seconds) { return std::round(seconds * 1e6); }

}  // namespace

void w_mon_sql::create() {
  w_zr_basesheet::create();
  set_tag("SQL Monitoring");
  set_design_size(4210, 2290);
  set_minbox(false);
  // The base sheet runs no ue_select after opening: open does it when it
  // is handed a session.
  ib_start_retrieve = false;

  add(st_2, {.text = "Session ID :", .x = 430, .y = 36, .width = 311, .height = 64});
  add(st_1, {.text = "Node :", .x = 18, .y = 36, .width = 178, .height = 64});
  add(em_node, {.text = "1", .x = 201, .y = 24, .width = 201, .height = 88})
      .set_mask(rt::MaskType::Numeric, "#")
      .set_spin(true)
      .set_minmax("1~9")
      .set_autoskip(true);
  add(em_sid, {.x = 745, .y = 24, .width = 274, .height = 88})
      .set_mask(rt::MaskType::Numeric, "####")
      .set_spin(true)
      .set_minmax("1~1000")
      .set_autoskip(true);
  add(st_3, {.text = "<Session>", .x = 18, .y = 136, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(st_4, {.text = "<Time Model>", .x = 18, .y = 468, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(st_5, {.text = "<Statistics>", .x = 18, .y = 1576, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(st_6, {.text = "<Event>", .x = 18, .y = 1052, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(dw_time, {.x = 18, .y = 532, .width = 1481, .height = 500});
  add(dw_stat, {.x = 18, .y = 1640, .width = 1481, .height = 620});
  add(dw_evnt, {.x = 18, .y = 1116, .width = 1481, .height = 440});
  add(cb_begin, {.text = "1. Begin Snap (Before SQL Run)", .x = 1061, .y = 20, .width = 933, .height = 96});
  add(cb_end, {.text = "3. End Snap (After SQL Run)", .x = 2432, .y = 20, .width = 933, .height = 96});
  // The snapshots: the before grids in one column, the after grids in the
  // next, each at the height of its result grid, under the tab control.
  add(dw_time_fr, {.x = 1600, .y = 532, .width = 700, .height = 500});
  add(dw_time_to, {.x = 2350, .y = 532, .width = 700, .height = 500});
  add(dw_evnt_fr, {.x = 1600, .y = 1116, .width = 700, .height = 440});
  add(dw_stat_fr, {.x = 1600, .y = 1640, .width = 700, .height = 560});
  add(dw_evnt_to, {.x = 2350, .y = 1116, .width = 700, .height = 440});
  add(dw_stat_to, {.x = 2350, .y = 1640, .width = 700, .height = 560});
  add(tab_sql, {.x = 1522, .y = 532, .width = 2638, .height = 1708});
  tab_sql.add_page(tp_text, {.text = " Text"});
  tp_text.add(mle_text, {.x = 0, .y = 0, .width = 2588, .height = 1658});
  tab_sql.add_page(tp_plan, {.text = "Plan"});
  tp_plan.add(mle_plan, {.x = 0, .y = 0, .width = 2538, .height = 1558});
  tp_plan.add(dw_plan, {.x = 0, .y = 0, .width = 2538, .height = 1558});
  tab_sql.add_page(tp_xplan, {.text = "Stat(Text)"});
  tp_xplan.add(mle_xplan, {.x = 0, .y = 0, .width = 2538, .height = 1558});
  tab_sql.add_page(tp_stat, {.text = "Stat(Grid)"});
  tp_stat.add(dw_plan_stat, {.x = 0, .y = 0, .width = 2538, .height = 1558});
  add(st_7, {.text = "<SQL, Plan, Statistics>", .x = 1522, .y = 468, .width = 805, .height = 64})
      .set_font(rt::bold_font());
  for (rt::MultiLineEdit* e : {&mle_text, &mle_plan, &mle_xplan})
    e->set_hscrollbar(true).set_vscrollbar(true).set_font(rt::fixedsys_font());
  add(cb_1, {.text = "2. SQL Run", .x = 2021, .y = 20, .width = 384, .height = 96, .enabled = false});

  dw_base.move(18, 200);
  dw_base.resize(4142, 248);
  dw_base.ib_vresize = false;
  dw_base.set_dataobject("d_mon_sql_session");
  dw_time.set_dataobject("d_mon_sql_time");
  dw_stat.set_dataobject("d_mon_sql_stat");
  dw_stat.ib_vresize = true;
  dw_evnt.set_dataobject("d_mon_sql_event");
  dw_time_fr.set_dataobject("d_mon_sql_time");
  dw_time_to.set_dataobject("d_mon_sql_time");
  dw_evnt_fr.set_dataobject("d_mon_sql_event");
  dw_stat_fr.set_dataobject("d_mon_sql_stat");
  dw_evnt_to.set_dataobject("d_mon_sql_event");
  dw_stat_to.set_dataobject("d_mon_sql_stat");
  dw_plan.set_dataobject("d_com_plan_now");
  dw_plan_stat.set_dataobject("d_com_plan_stat");

  bind(cb_begin, "clicked", &w_mon_sql::cb_begin_clicked);
  bind(cb_end, "clicked", &w_mon_sql::cb_end_clicked);
}

void w_mon_sql::open() {
  w_zr_basesheet::open();

  app::struct_parameter& parm = app::gst_parm;
  if (parm.num.upperbound() >= 1) {
    il_node = parm.num.value(1);
    il_sid = parm.num.value(2);  // null when the record holds the node only
    app::f_com_parm_init();
    em_node.set_text(rt::String(il_node, "#").to_string());
    em_sid.set_text(rt::String(il_sid, "####").to_string());
    trigger_event("ue_select");
  } else {
    em_sid.set_text("");
    em_sid.setfocus();
  }
}

void w_mon_sql::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // ue_postopen runs after the ue_select that open triggers: it keeps the
  // SID in the title when that query found the session.
  wf_set_title();
}

void w_mon_sql::ue_select() {
  il_node = rt::Long(em_node.text());
  il_sid = rt::Long(em_sid.text());
  dw_base.retrieve(il_node, il_sid);
  wf_set_title();
}

void w_mon_sql::wf_set_title() {
  rt::Menu& menu = rt::deref(menuid(), "the sheet's menu");
  is_org_window_title = menu.item("m_mon.m_mon_sql").text();
  set_keyed_title(dw_base.rowcount() >= 1 ? "sid : " + rt::String(il_sid).to_string() : "");
}

void w_mon_sql::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // A window too small for the tab control leaves the controls at no size
  // rather than a negative one.
  const auto size = [](int v) { return std::max(v, 0); };
  tab_sql.set_width(size(newwidth - tab_sql.x() - 50));
  tab_sql.set_height(size(newheight - tab_sql.y() - 50));
  const int tab_width = tab_sql.width();
  const int tab_height = tab_sql.height();
  mle_text.resize(size(tab_width - 50), size(tab_height - 50));
  dw_plan.resize(size(tab_width - 100), size(tab_height - 150));
  mle_plan.resize(size(tab_width - 100), size(tab_height - 150));
  mle_xplan.resize(size(tab_width - 100), size(tab_height - 150));
  dw_plan_stat.resize(size(tab_width - 100), size(tab_height - 150));
}

void w_mon_sql::cb_begin_clicked() {
  if (dw_base.rowcount() == 0) return;
  dw_time.reset();
  dw_evnt.reset();
  dw_stat.reset();
  dw_time_fr.retrieve(il_node, il_sid);
  dw_evnt_fr.retrieve(il_node, il_sid);
  dw_stat_fr.retrieve(il_node, il_sid);
}

void w_mon_sql::cb_end_clicked() {
  double ld_elap_sec = 0;
  double ld_buffer = 0;

  if (dw_base.retrieve(il_node, il_sid) != 1) return;
  const Value ls_sql_id = dw_base.getitemstring(1, "sql_id");
  const Value ll_child_number = dw_base.getitemnumber(1, "child_number");
  const Value ls_schema_name = dw_base.getitemstring(1, "schemaname");

  app::f_com_sqltext(ls_sql_id, mle_text);
  app::f_com_sqlplan("NOW", ls_sql_id, ll_child_number, "TYPICAL", il_node, mle_plan, dw_plan);
  app::f_com_sqlplan("NOW", ls_sql_id, ll_child_number, "ALLSTATS LAST -ROWS", il_node, mle_xplan, dw_plan);

  dw_time.reset();
  dw_evnt.reset();
  dw_stat.reset();
  wf_match({Kind::Time, dw_time_fr, dw_time_to, dw_time, "stat_name", "time_sec"}, ld_elap_sec, ld_buffer);
  wf_match({Kind::Event, dw_evnt_fr, dw_evnt_to, dw_evnt, "event_name", "waited_sec"}, ld_elap_sec, ld_buffer);
  wf_match({Kind::Stat, dw_stat_fr, dw_stat_to, dw_stat, "stat_name", "stat_value"}, ld_elap_sec, ld_buffer);

  dw_plan_stat.retrieve(ls_sql_id, ll_child_number, il_node, ls_schema_name, ld_elap_sec, ld_buffer);
  tab_sql.selecttab(4);
}

Value w_mon_sql::wf_delta(const Block& block, long row, long before_rows) const {
  const Value ls_name = block.after.getitemstring(row, block.name_column);
  const Value ld_after = block.after.getitemnumber(row, block.value_column);
  // The name is the database's: quoted, it matches itself whatever it holds.
  const long ll_found =
      before_rows > 0 ? block.before.find(std::string(block.name_column) + " = " +
                                              dw::quote_text(ls_name.to_string()),
                                          1, before_rows)
                      : 0;
  // Not in the before snapshot: the figure counts from zero.
  if (ll_found <= 0) return ld_after;
  const Value ld_before = block.before.getitemnumber(ll_found, block.value_column);
  if (ld_after.is_null() || ld_before.is_null()) return Value();
  if (block.kind == Kind::Stat) return ld_after.as_number() - ld_before.as_number();
  return (micros(ld_after.as_number()) - micros(ld_before.as_number())) / 1e6;
}

void w_mon_sql::wf_match(const Block& block, double& ld_elap_sec, double& ld_buffer) {
  const long ll_after_rows = block.after.retrieve(il_node, il_sid);
  const long ll_before_rows = block.before.rowcount();

  // The delta a later step needs, taken before the rows are visited.
  const auto carried = [&](const char* name) {
    const long row = ll_after_rows > 0 ? block.after.find(std::string(block.name_column) + " = " +
                                                              dw::quote_text(name),
                                                          1, ll_after_rows)
                                       : 0;
    const Value delta = row > 0 ? wf_delta(block, row, ll_before_rows) : Value();
    return delta.is_number() ? delta.as_number() : 0.0;
  };
  if (block.kind == Kind::Time) ld_elap_sec = carried("DB time");
  if (block.kind == Kind::Stat) ld_buffer = carried("session logical reads");

  for (long r = 1; r <= ll_after_rows; ++r) {
    const Value ld_delta = wf_delta(block, r, ll_before_rows);
    const long ll_new = block.result.insertrow(0);
    block.result.setitem(ll_new, block.name_column, block.after.getitemstring(r, block.name_column));
    block.result.setitem(ll_new, block.value_column, ld_delta);
    if (block.kind != Kind::Stat && ld_elap_sec > 0) {
      const Value ld_rate = ld_delta.is_number() ? Value(micros(ld_delta.as_number()) * 100 / micros(ld_elap_sec))
                                                 : Value();
      block.result.setitem(ll_new, "time_rate", ld_rate);
    }
  }
  block.result.filter();
  block.result.sort();
}

ORVEX_WINDOW_HANDED_OVER(w_mon_sql, "a session (its instance and SID)", "w_mon_session (the row button b_sql_mon)")

}  // namespace orvex::tolmar
