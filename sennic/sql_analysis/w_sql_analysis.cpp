#include "sennic/sql_analysis/w_sql_analysis.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"

namespace orvex::sennic {

void w_sql_analysis::create() {
  w_zr_basesheet::create();
  set_tag("SQL Analysis");
  set_design_size(6766, 2896);
  is_org_window_title = "SQL Analysis";

  add(st_2, {.text = "SQL ID :", .x = 46, .y = 64, .width = 238, .height = 64});
  add(sle_sql_id, {.x = 302, .y = 56, .width = 635, .height = 80});
  add(rb_now, {.text = "현재(GV$)", .x = 2336, .y = 60, .width = 366, .height = 72});
  add(rb_hist, {.text = "이력(AWR)", .x = 2711, .y = 60, .width = 347, .height = 72}).set_checked(true);
  add(em_fr_tm, {.x = 1001, .y = 56, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true);
  add(em_to_tm, {.x = 1673, .y = 56, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true);
  add(gb_1, {.text = "Data 구분", .x = 2304, .y = 0, .width = 786, .height = 148});
  add(st_1, {.text = "~", .x = 1595, .y = 68, .width = 82, .height = 64});
  add(gb_4, {.text = "기간", .x = 974, .y = 0, .width = 1317, .height = 148});

  dw_base.move(23, 152);
  dw_base.resize(4379, 1108);
  dw_base.set_dataobject("d_sql_analysis_list");
  dw_base.ib_vresize = false;

  bind(rb_now, "clicked", &w_sql_analysis::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_analysis::rb_hist_clicked);
}

void w_sql_analysis::open() {
  w_zr_basesheet::open();

  if (app::gst_parm.str.upperbound() >= 1) {
    // A slot past the record's end reads as null.
    const Value sql_id = app::gst_parm.str.value(1);
    is_sql_id = sql_id.to_string();
    is_data_cls = app::gst_parm.str.value(2);
    const Value ls_fr_tm = app::gst_parm.str.value(3);
    const Value ls_to_tm = app::gst_parm.str.value(4);

    sle_sql_id.set_text(is_sql_id);
    if (is_now()) {
      dw_base.change_dataobject("d_sql_analysis_list_now");
      rb_now.set_checked(true);
      rb_hist.set_checked(false);
      em_fr_tm.set_enabled(false);
      em_to_tm.set_enabled(false);
    }
    em_fr_tm.set_text(rt::String(ls_fr_tm, "@@@@-@@-@@ @@:@@").to_string());
    em_to_tm.set_text(rt::String(ls_to_tm, "@@@@-@@-@@ @@:@@").to_string());

    app::f_com_parm_init();
  } else {
    // Today by the database's clock, 00:00 to 23:59.
    Value ld_fr_tm, ld_to_tm;
    app::sqlnow.select_into("SELECT TRUNC(SYSDATE), TRUNC(SYSDATE) + 1 - 1 / 24 / 60 FROM DUAL", {},
                            {&ld_fr_tm, &ld_to_tm});
    em_fr_tm.set_text(rt::String(ld_fr_tm, "yyyy-mm-dd hh:mm").to_string());
    em_to_tm.set_text(rt::String(ld_to_tm, "yyyy-mm-dd hh:mm").to_string());
  }
}

void w_sql_analysis::ue_select() {
  is_sql_id = sle_sql_id.text();

  const long ll_rows = is_now() ? dw_base.retrieve(is_sql_id)
                                : dw_base.retrieve(rt::DateTimeOf(em_fr_tm.text()),
                                                   rt::DateTimeOf(em_to_tm.text()), is_sql_id);

  if (menuid() == nullptr) throw rt::RuntimeError(rt::kNullObjectReference, "the sheet has no menu");
  is_org_window_title = menuid()->item("m_sql.m_sql_analysis").text();
  set_keyed_title(ll_rows > 0 ? is_sql_id : "");
}

void w_sql_analysis::rb_now_clicked() {
  is_data_cls = "NOW";
  dw_base.change_dataobject("d_sql_analysis_list_now");
  em_fr_tm.set_enabled(false);
  em_to_tm.set_enabled(false);
}

void w_sql_analysis::rb_hist_clicked() {
  is_data_cls = "HIST";
  dw_base.change_dataobject("d_sql_analysis_list");
  em_fr_tm.set_enabled(true);
  em_to_tm.set_enabled(true);
}

ORVEX_WINDOW_HANDED_OVER(w_sql_analysis, "a SQL ID", "every SQL list (in w_mon_session the row button b_sql)")

}  // namespace orvex::sennic
