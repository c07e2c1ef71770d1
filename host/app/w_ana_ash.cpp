#include "host/app/w_ana_ash.h"

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"

namespace orvex::app {

w_ana_ash::w_ana_ash() {
  bind(rb_now, "clicked", &w_ana_ash::rb_now_clicked);
  bind(rb_hist, "clicked", &w_ana_ash::rb_hist_clicked);
}

void w_ana_ash::create() {
  set_title("Active Session History");
  set_design_size(4800, 2600);
  w_zr_basesheet::create();
  add(gb_3, {.text = "Sample Time", .x = 20, .y = 8, .width = 1100, .height = 240});
  add(st_1, {.text = "From :", .x = 40, .y = 72, .width = 180, .height = 64});
  add(em_fr_time, {.text = "0000-00-00", .x = 230, .y = 64, .width = 860, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  add(st_2, {.text = "To :", .x = 40, .y = 156, .width = 180, .height = 64});
  add(em_to_time, {.text = "0000-00-00", .x = 230, .y = 148, .width = 860, .height = 80})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  add(gb_2, {.text = "Data 구분", .x = 1140, .y = 8, .width = 500, .height = 240});
  add(rb_now, {.text = "현재(GV$)", .x = 1160, .y = 72, .width = 440, .height = 64}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 1160, .y = 156, .width = 440, .height = 64});
  add(gb_node, {.text = "node", .x = 1660, .y = 8, .width = 420, .height = 240});
  add(cbx_node1, {.text = "1", .x = 1680, .y = 100, .width = 120, .height = 64});
  add(cbx_node2, {.text = "2", .x = 1810, .y = 100, .width = 120, .height = 64});
  add(cbx_node3, {.text = "3", .x = 1940, .y = 100, .width = 120, .height = 64});
  add(st_7, {.text = "User Name : ", .x = 2100, .y = 24, .width = 380, .height = 64});
  add(sle_user_name, {.x = 2480, .y = 16, .width = 500, .height = 80});
  add(st_6, {.text = "Session ID : ", .x = 2100, .y = 104, .width = 380, .height = 64});
  add(sle_session_id, {.x = 2480, .y = 96, .width = 500, .height = 80});
  add(st_8, {.text = "SQL ID : ", .x = 2100, .y = 184, .width = 380, .height = 64});
  add(sle_sql_id, {.x = 2480, .y = 176, .width = 500, .height = 80});
  add(st_3, {.text = "Object Owner : ", .x = 3000, .y = 24, .width = 420, .height = 64});
  add(sle_object_owner, {.x = 3420, .y = 16, .width = 500, .height = 80});
  add(st_4, {.text = "Object Name : ", .x = 3000, .y = 104, .width = 420, .height = 64});
  add(sle_object_name, {.x = 3420, .y = 96, .width = 500, .height = 80});
  add(st_5, {.text = "Event Name : ", .x = 3000, .y = 184, .width = 420, .height = 64});
  add(sle_event_name, {.x = 3420, .y = 176, .width = 1000, .height = 80});
  add(cbx_waiting, {.text = "Session Waiting", .x = 3960, .y = 24, .width = 500, .height = 64});
  add(cbx_blocked, {.text = "Blocked", .x = 3960, .y = 104, .width = 500, .height = 64});
  dw_base.move(20, 280);
  dw_base.resize(4760, 2300);
  dw_base.set_dataobject("d_ana_ash_list");
}

// With a record: data class, period, instance and SID from it, then the
// record cleared. Without: current data of the last hour by the database
// clock on every instance present.
void w_ana_ash::open() {
  w_zr_basesheet::open();
  f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
  if (!gst_parm.str.empty() || !gst_parm.num.empty()) {
    const std::string cls = gst_parm.str.value(1).to_string();
    is_data_cls = cls == "HIST" ? "HIST" : "NOW";
    em_fr_time.set_value(rt::DateTimeOf(gst_parm.str.value(2)));
    em_to_time.set_value(rt::DateTimeOf(gst_parm.str.value(3)));
    const Value inst = gst_parm.num.value(1);
    if (!inst.is_null()) {
      const long n = static_cast<long>(inst.as_number());
      for (rt::CheckBox* box : {&cbx_node1, &cbx_node2, &cbx_node3})
        box->set_checked(f_com_getnode(*box) == n);
    }
    const Value sid = gst_parm.num.value(2);
    sle_session_id.set_text(sid.is_null() ? std::string() : sid.to_string());
    f_com_parm_init();
  } else {
    is_data_cls = "NOW";
    em_fr_time.set_value(f_com_sysdate(-1.0 / 24));
    em_to_time.set_value(f_com_sysdate(0));
  }
  rb_now.set_checked(is_data_cls == "NOW");
  rb_hist.set_checked(is_data_cls == "HIST");
}

void w_ana_ash::ue_select() {
  const auto pattern = [](const std::string& typed) { return typed.empty() ? std::string("%") : typed; };
  const std::string sid_text = sle_session_id.text();
  const Value sid = f_com_isnull(sid_text) ? Value() : rt::Long(Value(sid_text));
  const std::string event = rt::lower(sle_event_name.text());
  dw_base.setredraw(false);
  dw_base.retrieve(is_data_cls, em_fr_time.value(), em_to_time.value(), f_com_getnode(cbx_node1),
                   f_com_getnode(cbx_node2), f_com_getnode(cbx_node3), sid, pattern(rt::upper(sle_user_name.text())),
                   pattern(sle_sql_id.text()), pattern(rt::upper(sle_object_owner.text())),
                   pattern(rt::upper(sle_object_name.text())), event.empty() ? std::string("%") : "%" + event + "%",
                   std::string(cbx_waiting.checked() ? "Y" : "%"), std::string(cbx_blocked.checked() ? "Y" : "%"));
  trigger_event("ue_filter");
  dw_base.setredraw(true);
}

void w_ana_ash::ue_filter() { w_zr_basesheet::ue_filter(); }

w_zr_basesheet::SqlHandover w_ana_ash::sql_handover(const uo_datawindow&, long) {
  return {.data_cls = is_data_cls,
          .fr_tm = rt::String(em_fr_time.value(), "yyyymmddhhmm"),
          .to_tm = rt::String(em_to_time.value(), "yyyymmddhhmm")};
}

void w_ana_ash::rb_now_clicked() { is_data_cls = "NOW"; }
void w_ana_ash::rb_hist_clicked() { is_data_cls = "HIST"; }

ORVEX_WINDOW(w_ana_ash)

}  // namespace orvex::app
