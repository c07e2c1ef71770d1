#include "sennic/top_sql/w_sql_search.h"

#include "host/app/f_com_search.h"
#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::sennic {

namespace {

std::string text_of(const Value& v) { return rt::String(v).to_string(); }

}  // namespace

void w_sql_search::create() {
  w_zr_basesheet::create();
  ib_start_retrieve = false;

  const char* labels[] = {"Text1 :", "Text2 :", "Text3 :", "Text4 :"};
  rt::SingleLineEdit* incl[] = {&sle_incl_text1, &sle_incl_text2, &sle_incl_text3, &sle_incl_text4};
  rt::StaticText* incl_labels[] = {&st_4, &st_5, &st_6, &st_7};
  rt::SingleLineEdit* expt[] = {&sle_expt_text1, &sle_expt_text2, &sle_expt_text3, &sle_expt_text4};
  rt::StaticText* expt_labels[] = {&st_9, &st_10, &st_11, &st_12};
  for (int i = 0; i < 4; ++i) add(*incl[i], {.x = 260, .y = 64 + 84 * i, .width = 1000, .height = 76});
  for (int i = 0; i < 4; ++i)
    add(*incl_labels[i], {.text = labels[i], .x = 40, .y = 68 + 84 * i, .width = 210, .height = 64});
  add(gb_2, {.text = "Included Text", .x = 18, .y = 4, .width = 1270, .height = 420});
  for (int i = 0; i < 4; ++i) add(*expt[i], {.x = 1560, .y = 64 + 84 * i, .width = 1000, .height = 76});
  for (int i = 0; i < 4; ++i)
    add(*expt_labels[i], {.text = labels[i], .x = 1340, .y = 68 + 84 * i, .width = 210, .height = 64});
  add(gb_3, {.text = "Excluded Text", .x = 1318, .y = 4, .width = 1270, .height = 420});
  add(sle_sql_id, {.x = 2830, .y = 64, .width = 500, .height = 76});
  add(st_1, {.text = "SQL ID :", .x = 2630, .y = 68, .width = 190, .height = 64});
  add(sle_object_name, {.x = 3580, .y = 64, .width = 800, .height = 76});
  add(st_object_id, {.text = "Program :", .x = 3350, .y = 68, .width = 220, .height = 64});
  add(cb_object_name, {.text = "...", .x = 4390, .y = 64, .width = 90, .height = 76});
  add(sle_module, {.x = 2830, .y = 148, .width = 1650, .height = 76});
  add(st_2, {.text = "Module :", .x = 2630, .y = 152, .width = 190, .height = 64});
  add(sle_schema_name, {.x = 2830, .y = 232, .width = 500, .height = 76});
  add(st_15, {.text = "Schema :", .x = 2630, .y = 236, .width = 190, .height = 64});
  add(sle_action, {.x = 3580, .y = 232, .width = 900, .height = 76});
  add(st_3, {.text = "Action :", .x = 3350, .y = 236, .width = 220, .height = 64});
  add(em_fr_dt, {.x = 2830, .y = 316, .width = 560, .height = 76})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_dt, {.x = 3440, .y = 316, .width = 560, .height = 76})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(st_8, {.text = "Period :", .x = 2630, .y = 320, .width = 190, .height = 64});
  add(st_14, {.text = "~", .x = 3400, .y = 320, .width = 30, .height = 64});
  add(cbx_pgm, {.text = "Program Name", .x = 4030, .y = 316, .width = 450, .height = 72});
  add(gb_1, {.text = "일반조건", .x = 2610, .y = 4, .width = 1890, .height = 420});
  add(rb_now, {.text = "현재(GV$)", .x = 4560, .y = 64, .width = 366, .height = 72}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 4560, .y = 148, .width = 347, .height = 72});
  add(gb_4, {.text = "Data 구분", .x = 4530, .y = 4, .width = 420, .height = 240});
  add(cb_scan, {.text = "Search", .x = 4560, .y = 300, .width = 360, .height = 112}).set_default(true);
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 4980, .y = 4, .width = 600, .height = 72})
      .set_checked(true);

  dw_base.move(18, 440);
  dw_base.resize(5560, 1500);
  dw_base.set_dataobject("d_sql_search_list_now");

  bind(rb_now, "clicked", &w_sql_search::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_search::rb_hist_clicked);
  bind(cb_scan, "clicked", &w_sql_search::cb_scan_clicked);
  bind(cb_object_name, "clicked", &w_sql_search::cb_object_name_clicked);
  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_search::cbx_except_nonbiz_sql_clicked);
}

void w_sql_search::open() {
  w_zr_basesheet::open();
  em_fr_dt.set_text(text_of(rt::String(app::f_com_sysdate(-7), "yyyy-mm-dd")));
  em_to_dt.set_text(text_of(rt::String(app::f_com_sysdate(1.0 / 24), "yyyy-mm-dd hh:mm")));
  sle_incl_text1.setfocus();
}

void w_sql_search::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  if (cbx_except_nonbiz_sql.checked()) cbx_except_nonbiz_sql.trigger_event("clicked");
}

void w_sql_search::wf_data_cls(const char* data_cls, bool program) {
  is_data_cls = data_cls;
  sle_object_name.set_text("");
  sle_object_name.set_enabled(program);
  cb_object_name.set_enabled(program);
  cbx_except_nonbiz_sql.trigger_event("clicked");
}

void w_sql_search::rb_now_clicked() {
  if (rb_now.checked()) wf_data_cls("NOW", true);
}

void w_sql_search::rb_hist_clicked() {
  if (rb_hist.checked()) wf_data_cls("HIST", false);
}

void w_sql_search::cb_scan_clicked() { trigger_event("ue_select"); }

// A pick that gives no object id counts as no pick.
void w_sql_search::cb_object_name_clicked() {
  app::f_com_search("PROGRAMNAME", sle_object_name.text(), "");
  const Value ls_parm(rt::runtime().message().string_parm);
  if (app::f_com_isnull(ls_parm)) return;
  const Value id = rt::Dec(app::gst_parm.str.value(2));
  if (id.is_number()) {
    is_object_name = text_of(app::gst_parm.str.value(1));
    sle_object_name.set_text(is_object_name);
    id_object_id = id.as_number();
  }
  app::f_com_parm_init();
}

void w_sql_search::cbx_except_nonbiz_sql_clicked() {
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);
}

void w_sql_search::ue_select() {
  const Value ls_sql_id(sle_sql_id.text());
  const Value ls_text1(sle_incl_text1.text());
  const Value ls_object_name(sle_object_name.text());
  if (app::f_com_isnull(ls_sql_id) && app::f_com_isnull(ls_text1) && app::f_com_isnull(ls_object_name)) {
    rt::runtime().messagebox("확인", "포함 Text나 SQL_ID, Program ID 중 적어도 하나는 입력해야합니다!!!");
    return;
  }
  // The program filters by the id of the program picked for the name the
  // field shows; a name typed or changed by hand names no program.
  if (!app::f_com_isnull(ls_object_name) && sle_object_name.text() != is_object_name) {
    rt::runtime().messagebox("확인", "Program은 \"...\" 버튼으로 선택해주십시오!!!");
    return;
  }

  const bool swapped = dw_base.change_dataobject(is_data_cls == "NOW" ? "d_sql_search_list_now" : "d_sql_search_list");
  // A new object comes without the non-business term.
  if (swapped && cbx_except_nonbiz_sql.checked())
    app::f_com_except_nonbiz_sql(dw_base, true, "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);

  const Value ldt_fr_tm = em_fr_dt.value();
  const Value ldt_to_tm = em_to_dt.value();
  const double ld_object_id = app::f_com_isnull(ls_object_name) ? 0 : id_object_id;
  const long ll_program_name = cbx_pgm.checked() ? 1 : 0;
  dw_base.retrieve(ls_text1, sle_incl_text2.text(), sle_incl_text3.text(), sle_incl_text4.text(),
                   sle_expt_text1.text(), sle_expt_text2.text(), sle_expt_text3.text(), sle_expt_text4.text(),
                   ldt_fr_tm, ldt_to_tm, ls_sql_id, sle_module.text(), sle_action.text(), sle_schema_name.text(),
                   ld_object_id, ll_program_name);
}

void w_sql_search::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name == "b_text")
    dw_base.trigger_event("ue_callmenu", {"SQLTEXT", row});
  else if (dwo_name == "b_sql")
    dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
}

void w_sql_search::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  dw_base.trigger_event("ue_callmenu", {"SQLSTAT", row});
}

// The data class of the rows shown (the list's object says it, whatever a
// radio chose since the search) and the period as the edits hold it, to
// the minute.
app::w_zr_basesheet::SqlHandover w_sql_search::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = dw_base.dataobject() == "d_sql_search_list_now" ? "NOW" : "HIST",
          .fr_tm = rt::String(em_fr_dt.value(), "yyyymmddhhmm"),
          .to_tm = rt::String(em_to_dt.value(), "yyyymmddhhmm")};
}

ORVEX_WINDOW(w_sql_search)

}  // namespace orvex::sennic
