#include "halvard/scheduler/w_ins_scheduler.h"

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/sys_privilege.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/expression.h"

namespace orvex::halvard {

void w_ins_scheduler::create() {
  w_zr_basesheet::create();
  set_tag("Scheduler");
  set_minbox(false);
  set_clientedge(true);
  set_design_size(4860, 2160);

  dw_base.move(23, 224);
  dw_base.resize(4800, 1000);
  dw_base.set_dataobject("d_ins_scheduler");
  dw_base.ib_vresize = false;

  add(sle_owner, {.x = 242, .y = 36, .width = 379, .height = 80, .taborder = 10});
  add(rb_state_all, {.text = "ALL", .x = 1742, .y = 52, .width = 210, .height = 64, .taborder = 0}).set_checked(true);
  add(rb_state_scheduled, {.text = "Scheduled", .x = 1966, .y = 52, .width = 320, .height = 64, .taborder = 0});
  add(dw_dtl, {.x = 23, .y = 1324, .width = 4800, .height = 800, .taborder = 20});
  dw_dtl.set_dataobject("d_ins_scheduler_log");
  dw_dtl.ib_vresize = true;
  dw_dtl.ib_hresize = true;
  add(st_2, {.text = "Job Run Details", .x = 23, .y = 1252, .width = 640, .height = 64}).set_font(rt::bold_font(10));
  add(st_3, {.text = "Scheduler Jobs", .x = 23, .y = 152, .width = 640, .height = 64}).set_font(rt::bold_font(10));
  add(gb_1, {.text = "State", .x = 1714, .y = 4, .width = 599, .height = 128, .taborder = 20});
  add(st_1, {.text = "Owner :", .x = 23, .y = 48, .width = 210, .height = 64}).set_alignment(rt::Alignment::Right);
  add(sle_job_name, {.x = 914, .y = 36, .width = 768, .height = 80, .taborder = 20});
  add(st_4, {.text = "Job Name :", .x = 640, .y = 48, .width = 265, .height = 64})
      .set_alignment(rt::Alignment::Right);
  add(rb_enabled_all, {.text = "ALL", .x = 2368, .y = 52, .width = 210, .height = 64, .taborder = 0}).set_checked(true);
  add(rb_enabled_true, {.text = "TRUE", .x = 2592, .y = 52, .width = 229, .height = 64, .taborder = 0});
  add(cb_job, {.text = "Scheduler Job 스크립트 생성", .x = 2889, .y = 32, .width = 914, .height = 92,
               .enabled = false, .taborder = 40})
      .set_font(rt::bold_font(9));
  add(cb_at, {.text = "Auto Task 조회", .x = 3822, .y = 32, .width = 553, .height = 92, .taborder = 50})
      .set_font(rt::bold_font(9));
  add(gb_2, {.text = "Enabled", .x = 2341, .y = 4, .width = 507, .height = 128, .taborder = 30});

  bind(sle_owner, "modified", &w_ins_scheduler::sle_owner_modified);
  bind(sle_job_name, "modified", &w_ins_scheduler::sle_job_name_modified);
  bind(rb_state_all, "clicked", &w_ins_scheduler::rb_state_all_clicked);
  bind(rb_state_scheduled, "clicked", &w_ins_scheduler::rb_state_scheduled_clicked);
  bind(rb_enabled_all, "clicked", &w_ins_scheduler::rb_enabled_all_clicked);
  bind(rb_enabled_true, "clicked", &w_ins_scheduler::rb_enabled_true_clicked);
  bind(cb_job, "clicked", &w_ins_scheduler::cb_job_clicked);
  bind(cb_at, "clicked", &w_ins_scheduler::cb_at_clicked);
}

void w_ins_scheduler::open() {
  w_zr_basesheet::open();
  sle_owner.setfocus();
}

void w_ins_scheduler::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  cb_job.set_enabled(app::f_com_has_sys_privilege("CREATE%JOB"));
}

std::string w_ins_scheduler::filter_text() const {
  std::string ls_filter = " 1 = 1 ";
  if (!app::f_com_isnull(sle_owner.text()))
    ls_filter += " AND Pos(Upper(owner), Upper(" + dw::quote_text(sle_owner.text()) + ")) > 0";
  if (!app::f_com_isnull(sle_job_name.text()))
    ls_filter += " AND Pos(Upper(job_name), Upper(" + dw::quote_text(sle_job_name.text()) + ")) > 0";
  if (rb_state_scheduled.checked()) ls_filter += " AND state = 'SCHEDULED'";
  if (rb_enabled_true.checked()) ls_filter += " AND enabled = 'TRUE'";
  return ls_filter;
}

void w_ins_scheduler::ue_filter() {
  w_zr_basesheet::ue_filter();
  dw_base.setfilter(filter_text());
  dw_base.filter();
  dw_base.sort();
  if (dw_base.rowcount() == 0) {
    // No job is listed: no run log belongs to the list.
    dw_dtl.reset();
    return;
  }
  // Row 1 becomes the current row too, so the run log shown is the job the
  // grid marks. Moving there raises rowfocuschanged, which reads it.
  if (dw_base.getrow() != 1)
    dw_base.setrow(1);
  else
    dw_base_rowfocuschanged(1);
}

void w_ins_scheduler::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  if (currentrow < 1 || currentrow > dw_base.rowcount()) return;
  const Value owner = dw_base.getitem(currentrow, "owner");
  const Value job_name = dw_base.getitem(currentrow, "job_name");
  dw_dtl.retrieve(owner, job_name);
}

void w_ins_scheduler::cb_job_clicked() { app::frame().trigger_event("ue_new", {Value("w_ins_scheduler_script")}); }

void w_ins_scheduler::cb_at_clicked() { app::frame().trigger_event("ue_new", {Value("w_ins_scheduler_autotask")}); }

ORVEX_WINDOW(w_ins_scheduler)

}  // namespace orvex::halvard
