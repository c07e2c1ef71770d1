#include "tolmar/resource/w_mon_res.h"

#include <cstdint>

#include "host/app/f_com_search.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::tolmar {

using app::f_com_isnull;

void w_mon_res::create() {
  w_zr_basesheet::create();
  set_design_size(5701, 3812);
  set_tag("Resouce Monitoring");
  set_minbox(false);
  set_clientedge(true);

  dw_base.move(23, 72);
  dw_base.resize(2112, 448);
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;
  dw_base.ib_rowselect = false;
  dw_base.hscrollbar = dw_base.vscrollbar = false;
  dw_base.set_dataobject("d_mon_res");

  add(dw_cpu_grp, {.x = 27, .y = 600, .width = 1678, .height = 872});
  dw_cpu_grp.ib_hresize = true;
  dw_cpu_grp.set_dataobject("d_mon_res_cpu_grp");
  add(dw_pga_grp, {.x = 27, .y = 1568, .width = 1678, .height = 920});
  dw_pga_grp.ib_hresize = true;
  dw_pga_grp.ib_vresize = true;
  dw_pga_grp.set_dataobject("d_mon_res_metric_grp");
  add(st_2, {.text = "CPU 사용률 추이 (최근 1시간)", .x = 32, .y = 536, .width = 814, .height = 72}).set_font(rt::bold_font());
  add(st_pga_dtl, {.text = "Process별 Memory 사용량", .x = 27, .y = 1496, .width = 818, .height = 72, .visible = false})
      .set_font(rt::bold_font());
  add(dw_mem, {.x = 2149, .y = 68, .width = 1477, .height = 500});
  dw_mem.ib_rowselect = false;
  dw_mem.hscrollbar = dw_mem.vscrollbar = false;
  dw_mem.set_dataobject("d_mon_res_mem");
  add(st_3, {.text = "Resource Usage", .x = 27, .y = 8, .width = 480, .height = 72}).set_font(rt::bold_font());
  add(st_4, {.text = "Memory Usage", .x = 2149, .y = 8, .width = 558, .height = 72}).set_font(rt::bold_font());
  add(dw_pga, {.x = 3634, .y = 68, .width = 1179, .height = 500});
  dw_pga.ib_rowselect = false;
  dw_pga.hscrollbar = dw_pga.vscrollbar = false;
  dw_pga.set_dataobject("d_mon_res_pga");
  add(st_5, {.text = "PGA Compare", .x = 3634, .y = 8, .width = 558, .height = 72}).set_font(rt::bold_font());
  add(cbx_process, {.text = "Process 보기", .x = 2885, .y = 1496, .width = 521, .height = 72}).set_font(rt::bold_font());
  add(cbx_bg, {.text = "Backgroup Process 제외", .x = 3410, .y = 1496, .width = 663, .height = 72, .visible = false})
      .set_checked(true);
  add(em_sec, {.text = "60", .x = 5179, .y = 164, .width = 210, .height = 88})
      .set_alignment(rt::Alignment::Center)
      .set_font(rt::malgun_gothic_font());
  add(cbx_auto, {.text = "Auto Refresh", .x = 4827, .y = 76, .width = 425, .height = 76})
      .set_lefttext(true)
      .set_font(rt::malgun_gothic_font());
  add(st_1, {.text = "Interval:", .x = 4896, .y = 172, .width = 274, .height = 60})
      .set_alignment(rt::Alignment::Right)
      .set_font(rt::malgun_gothic_font());
  add(st_6, {.text = "sec", .x = 5408, .y = 176, .width = 133, .height = 60}).set_font(rt::malgun_gothic_font());
  add(sle_stat_name, {.text = "Database Time Per Sec", .x = 78, .y = 1480, .width = 1175, .height = 84});
  add(cb_stat_name, {.text = "...", .x = 1253, .y = 1476, .width = 91, .height = 88});
  add(st_metric_unit, {.text = "CentiSeconds Per Second", .x = 1353, .y = 1488, .width = 1271, .height = 72});
  add(st_now, {.x = 498, .y = 8, .width = 727, .height = 60}).set_textcolor(rt::rgb(0, 0, 128));

  auto_refresh(cbx_auto, em_sec, "1~999");
  bind(cbx_process, "clicked", &w_mon_res::cbx_process_clicked);
  bind(cbx_bg, "clicked", &w_mon_res::cbx_bg_clicked);
  bind(sle_stat_name, "modified", &w_mon_res::sle_stat_name_modified);
  bind(cb_stat_name, "clicked", &w_mon_res::cb_stat_name_clicked);
  bind(dw_cpu_grp, "ue_callmenu", &w_mon_res::dw_cpu_grp_ue_callmenu);
  bind(dw_mem, "ue_callmenu", &w_mon_res::dw_mem_ue_callmenu);
}

void w_mon_res::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  st_pga_dtl.set_visible(false);
}

void w_mon_res::ue_select() {
  const long ll_count = dw_base.retrieve();
  if (ll_count <= 0) return;
  st_now.set_text(rt::String(dw_base.getitemdatetime(1, "check_time"), "yyyy-mm-dd hh:mm:ss").to_string());
  // The details follow row 1: the retrieval has raised its row change, so
  // they are not loaded a second time.
}

void w_mon_res::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  if (currentrow < 1) return;
  ii_inst_id = integer_of<std::int16_t>(dw_base.getitemnumber(currentrow, "inst_id"));
  dw_mem.retrieve(ii_inst_id);
  dw_pga.retrieve(ii_inst_id);
  dw_cpu_grp.retrieve(ii_inst_id);
  if (cbx_process.checked()) {
    dw_pga_grp.retrieve(ii_inst_id);
    cbx_bg.trigger_event("clicked");
  } else {
    dw_pga_grp.retrieve(ii_inst_id, is_metric_name);
    dw_pga_grp.modify("gr_1.values.label=" + dw::modify_value(st_metric_unit.text()));
  }
}

void w_mon_res::cbx_process_clicked() {
  const bool process = cbx_process.checked();
  dw_pga_grp.change_dataobject(process ? "d_mon_res_pga_process" : "d_mon_res_metric_grp");
  st_pga_dtl.set_visible(process);
  cbx_bg.set_visible(process);
  sle_stat_name.set_visible(!process);
  cb_stat_name.set_visible(!process);
  st_metric_unit.set_visible(!process);
  if (process) {
    dw_pga_grp.retrieve(ii_inst_id);
    cbx_bg.trigger_event("clicked");
  } else {
    // The graph shows the label its definition stores until the next row
    // change or pick sets the unit.
    dw_pga_grp.retrieve(ii_inst_id, is_metric_name);
  }
}

void w_mon_res::cbx_bg_clicked() {
  dw_pga_grp.setfilter(cbx_bg.checked() ? "IsNull(background) or background <> '1'" : "");
  dw_pga_grp.filter();
  dw_pga_grp.sort();
}

// A typed text completes to the one metric of the pick list whose name
// holds it; several open the pick list on the text; none leaves the box.
void w_mon_res::sle_stat_name_modified() {
  std::string ls_name;
  const long ll_count = app::search_matches("METRICNAME", sle_stat_name.text(), &ls_name);
  if (ll_count == 1)
    sle_stat_name.set_text(ls_name);
  else if (ll_count > 1)
    cb_stat_name.trigger_event("clicked");
}

void w_mon_res::cb_stat_name_clicked() {
  app::f_com_search("METRICNAME", sle_stat_name.text(), "");
  if (f_com_isnull(rt::runtime().message().string_parm)) return;
  sle_stat_name.set_text(app::gst_parm.str.value(1).to_string());
  st_metric_unit.set_text(app::gst_parm.str.value(3).to_string());
  is_metric_name = app::gst_parm.str.value(1).to_string();
  app::f_com_parm_init();
  dw_pga_grp.retrieve(ii_inst_id, is_metric_name);
  dw_pga_grp.modify("gr_1.values.label=" + dw::modify_value(st_metric_unit.text()));
}

// The grid type's drill-downs; these rows name no object, so "TABLE" opens
// nothing.
void w_mon_res::dw_cpu_grp_ue_callmenu(std::string as_calltype, long al_row) {
  callmenu(dw_cpu_grp, as_calltype, al_row);
}

void w_mon_res::dw_mem_ue_callmenu(std::string as_calltype, long al_row) { callmenu(dw_mem, as_calltype, al_row); }

ORVEX_WINDOW(w_mon_res)

}  // namespace orvex::tolmar
