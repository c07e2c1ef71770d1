#include "tolmar/resource/w_mon_trend.h"

#include <initializer_list>

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/w_com_graph_type.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

void w_mon_trend::create() {
  w_zr_basesheet::create();
  set_design_size(5952, 3164);
  ib_change_graph_type = true;

  dw_base.move(1376, 12);
  dw_base.resize(1303, 200);
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;
  dw_base.ib_rowselect = false;
  dw_base.ib_column_click_sort = false;
  dw_base.hscrollbar = dw_base.vscrollbar = dw_base.border = dw_base.hsplitscroll = dw_base.livescroll = false;
  dw_base.set_dataobject("d_mon_trend_cpu");

  add(gb_2, {.x = 78, .y = 1884, .width = 3058, .height = 124});
  add(dw_cpu_trend, {.x = 23, .y = 224, .width = 3118, .height = 828});
  dw_cpu_trend.set_dataobject("d_mon_trend_cpu_trend");
  add(cbx_node1, {.text = "1", .x = 78, .y = 72, .width = 110, .height = 52});
  add(cbx_node2, {.text = "2", .x = 206, .y = 72, .width = 110, .height = 52});
  add(cbx_node3, {.text = "3", .x = 334, .y = 72, .width = 110, .height = 52});
  add(st_1, {.text = "Last Refresh Time : ", .x = 3584, .y = 8, .width = 581, .height = 68});
  add(em_sec, {.text = "60", .x = 1024, .y = 48, .width = 210, .height = 84});
  add(cbx_auto, {.text = "Enable", .x = 526, .y = 60, .width = 251, .height = 76});
  add(st_2, {.text = "Interval:", .x = 782, .y = 68, .width = 219, .height = 60});
  add(st_6, {.text = "sec", .x = 1257, .y = 72, .width = 91, .height = 60});
  add(st_time, {.x = 4123, .y = 8, .width = 768, .height = 68});
  add(dw_tps_trend, {.x = 27, .y = 1060, .width = 3118, .height = 828});
  dw_tps_trend.set_dataobject("d_mon_trend_tps");
  add(dw_metric_trend, {.x = 27, .y = 1896, .width = 3118, .height = 960});
  dw_metric_trend.ib_vresize = true;
  dw_metric_trend.set_dataobject("d_mon_trend_metric_trend");
  add(dw_dbtime_ps, {.x = 3154, .y = 224, .width = 2350, .height = 828});
  dw_dbtime_ps.ib_hresize = true;
  dw_dbtime_ps.ib_rowselect = false;
  dw_dbtime_ps.set_dataobject("d_mon_trend_service_metric_dbtimepersec");
  add(dw_call_ps, {.x = 3154, .y = 1060, .width = 2350, .height = 828});
  dw_call_ps.ib_hresize = true;
  dw_call_ps.ib_rowselect = false;
  dw_call_ps.set_dataobject("d_mon_trend_service_metric_callpersec");
  add(dw_dbtime_pc, {.x = 3154, .y = 1896, .width = 2350, .height = 960});
  dw_dbtime_pc.ib_hresize = true;
  dw_dbtime_pc.ib_vresize = true;
  dw_dbtime_pc.ib_rowselect = false;
  dw_dbtime_pc.set_dataobject("d_mon_trend_service_metric_dbtimepercall");
  add(gb_node, {.text = "Node", .x = 27, .y = 0, .width = 457, .height = 152});
  add(gb_1, {.text = "Auto Refresh", .x = 494, .y = 0, .width = 864, .height = 148});
  add(st_3, {.text = "Call per second (count)", .x = 3643, .y = 1088, .width = 663, .height = 56});
  add(st_4, {.text = "DB Time per Call (second)", .x = 3643, .y = 1924, .width = 1015, .height = 56});
  add(dw_sess, {.x = 2679, .y = 12, .width = 841, .height = 208});
  dw_sess.ib_rowselect = false;
  dw_sess.ib_pointer_change = false;
  dw_sess.ib_column_click_sort = false;
  dw_sess.hscrollbar = dw_sess.vscrollbar = dw_sess.border = dw_sess.hsplitscroll = dw_sess.livescroll = false;
  dw_sess.set_dataobject("d_mon_trend_session");
  add(rb_wait_ratio, {.text = "Wait Time Ratio", .x = 101, .y = 1912, .width = 498, .height = 72});
  add(rb_gets, {.text = "Logical Reads", .x = 599, .y = 1912, .width = 439, .height = 72}).set_checked(true);
  add(rb_exec, {.text = "Executions", .x = 1586, .y = 1912, .width = 370, .height = 72});
  add(rb_chng, {.text = "DB Block Changes", .x = 1038, .y = 1912, .width = 539, .height = 72});
  add(rb_sess, {.text = "Active Sessions", .x = 1952, .y = 1912, .width = 462, .height = 72});
  add(rb_time, {.text = "Response Time Per Txn", .x = 2427, .y = 1912, .width = 663, .height = 72});
  add(cbx_metric_trend, {.text = "Extra  Trend", .x = 59, .y = 2096, .width = 489, .height = 72}).set_checked(true);
  add(st_5, {.text = "DB Time per second (second)", .x = 3643, .y = 244, .width = 823, .height = 56});
  add(st_7, {.text = "Host CPU Utilization (%)", .x = 311, .y = 244, .width = 823, .height = 56});
  add(st_8, {.text = "User Transactions per second (count)", .x = 311, .y = 1088, .width = 1056, .height = 56});

  look();
  auto_refresh(cbx_auto, em_sec, "5~999", 5);
  for (rt::RadioButton* rb : {&rb_wait_ratio, &rb_gets, &rb_exec, &rb_chng, &rb_sess, &rb_time})
    bind(*rb, "clicked", &w_mon_trend::rb_clicked);
  bind(cbx_metric_trend, "clicked", &w_mon_trend::cbx_metric_trend_clicked);
  bind(dw_cpu_trend, "ue_callmenu", &w_mon_trend::dw_cpu_trend_ue_callmenu);
}

// Fonts and colours of the form: bold titles, the auto-refresh group in
// the Hangul face, dark blue for the time and the graph titles, which lie
// over the graphs on the highlight-text colour with the metric radios.
void w_mon_trend::look() {
  const long dark_blue = rt::rgb(0, 0, 128);
  const long over_graph = rt::kSystemColorBase + 14;
  em_sec.set_alignment(rt::Alignment::Center);
  st_2.set_alignment(rt::Alignment::Right);
  for (rt::Control* c : std::initializer_list<rt::Control*>{&cbx_auto, &st_2, &em_sec, &st_6})
    c->set_font(rt::malgun_gothic_font());
  for (rt::Control* c : std::initializer_list<rt::Control*>{&st_1, &st_time, &cbx_metric_trend, &gb_2})
    c->set_font(rt::bold_font());
  st_time.set_textcolor(dark_blue);
  for (rt::Control* c : std::initializer_list<rt::Control*>{&st_7, &st_8, &st_5, &st_3, &st_4})
    c->set_font(rt::bold_font()).set_textcolor(dark_blue).set_backcolor(over_graph);
  for (rt::Control* c :
       std::initializer_list<rt::Control*>{&rb_wait_ratio, &rb_gets, &rb_exec, &rb_chng, &rb_sess, &rb_time})
    c->set_backcolor(over_graph);
  rb_time.set_textcolor(dark_blue);
  gb_node.set_textcolor(rt::rgb(128, 128, 128));
  gb_1.set_textcolor(rt::rgb(128, 128, 128));
}

void w_mon_trend::open() {
  w_zr_basesheet::open();
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
}

// The three service graphs show one set of rows, each its own column.
void w_mon_trend::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  dw_dbtime_ps.sharedata(dw_call_ps);
  dw_dbtime_ps.sharedata(dw_dbtime_pc);
}

void w_mon_trend::ue_select() {
  const long an_inst_id1 = app::f_com_getnode(cbx_node1);
  const long an_inst_id2 = app::f_com_getnode(cbx_node2);
  const long an_inst_id3 = app::f_com_getnode(cbx_node3);

  const long ll_count = dw_base.retrieve(an_inst_id1, an_inst_id2, an_inst_id3);
  st_time.set_text(ll_count > 0
                       ? rt::String(dw_base.getitemdatetime(1, "end_time"), "yyyy-mm-dd hh:mm:ss").to_string()
                       : "");
  dw_sess.retrieve(an_inst_id1, an_inst_id2, an_inst_id3);
  dw_cpu_trend.retrieve(an_inst_id1, an_inst_id2, an_inst_id3);
  dw_tps_trend.retrieve(an_inst_id1, an_inst_id2, an_inst_id3);
  cbx_metric_trend.trigger_event("clicked");
  dw_dbtime_ps.retrieve(an_inst_id1, an_inst_id2, an_inst_id3);
}

void w_mon_trend::rb_clicked() { cbx_metric_trend.trigger_event("clicked"); }

void w_mon_trend::cbx_metric_trend_clicked() {
  if (!cbx_metric_trend.checked()) {
    dw_metric_trend.reset();
    return;
  }
  const long an_inst_id1 = app::f_com_getnode(cbx_node1);
  const long an_inst_id2 = app::f_com_getnode(cbx_node2);
  const long an_inst_id3 = app::f_com_getnode(cbx_node3);

  // The metric of the first selected radio, and its value-axis format.
  struct Choice {
    const rt::RadioButton& radio;
    const char* metric;
    const char* format;
  };
  const Choice choices[] = {{rb_wait_ratio, "Database Wait Time Ratio", "#,##0"},
                            {rb_gets, "Logical Reads Per Sec", "#,##0"},
                            {rb_chng, "DB Block Changes Per Sec", "#,##0"},
                            {rb_exec, "Executions Per Sec", "#,##0"},
                            {rb_sess, "Average Active Sessions", "#,##0.00"},
                            {rb_time, "Response Time Per Txn", "#,##0.000000"}};
  std::string ls_metric_name, ls_format = "#,##0";
  for (const Choice& c : choices)
    if (c.radio.checked()) {
      ls_metric_name = c.metric;
      ls_format = c.format;
      break;
    }
  dw_metric_trend.modify("gr_1.values.dispattr.format=" + dw::modify_value(ls_format));
  dw_metric_trend.retrieve(an_inst_id1, an_inst_id2, an_inst_id3, ls_metric_name);
}

void w_mon_trend::ue_changegraphtype() {
  w_zr_basesheet::ue_changegraphtype();
  app::open_graph_type(dw_cpu_trend);
  for (app::uo_datawindow* g : {&dw_tps_trend, &dw_metric_trend, &dw_dbtime_ps, &dw_call_ps, &dw_dbtime_pc})
    g->modify("gr_1.graphtype=" + dw_cpu_trend.describe("gr_1.graphtype"));
}

// The grid type's drill-downs; these rows name no object, so "TABLE" opens
// nothing.
void w_mon_trend::dw_cpu_trend_ue_callmenu(std::string as_calltype, long al_row) {
  callmenu(dw_cpu_trend, as_calltype, al_row);
}

ORVEX_WINDOW(w_mon_trend)

}  // namespace orvex::tolmar
