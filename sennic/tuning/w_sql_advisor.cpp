/*
 * Runs Oracle's SQL tuning advisor for one SQL ID and shows the task's report, hints and
 * statistics. The SQL ID and the data class come from the parameter record of the opener or from
 * the edit and the two radio buttons; the class decides the task's name, the create block and
 * whether a snapshot range goes with it. A run drops the user's earlier task of that name, creates
 * and executes a new one, then reads the pages by task name, so an optional drop has to come last.
 * A failed create or execute empties the pages and ends the run. The task list is refreshed
 * through posted events along the way.
 */
#include "sennic/tuning/w_sql_advisor.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/m_zr_frame.h"
#include "host/app/parameter.h"
#include "host/app/query.h"
#include "host/app/sys_privilege.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "sennic/tuning/w_sql_advisor_hints.sql.h"
#include "sennic/tuning/w_sql_advisor_report.sql.h"

namespace orvex::sennic {

namespace {

constexpr const char* kDrop = "BEGIN DBMS_SQLTUNE.DROP_TUNING_TASK(TASK_NAME => :task_name); END;";
// CREATE_TUNING_TASK is a function, so PL/SQL needs a variable for its result. The returned name
// is not used, as the caller has set the name itself.
constexpr const char* kCreateNow =
    "DECLARE ls_task VARCHAR2(100); BEGIN ls_task := DBMS_SQLTUNE.CREATE_TUNING_TASK(SQL_ID => :sql_id, "
    "TASK_NAME => :task_name, SCOPE => DBMS_SQLTUNE.SCOPE_COMPREHENSIVE, TIME_LIMIT => :time_limit, "
    "DESCRIPTION => :description); END;";
// The variant for a statement in the workload repository, which also needs the snapshot range to
// look in.
constexpr const char* kCreateHist =
    "DECLARE ls_task VARCHAR2(100); BEGIN ls_task := DBMS_SQLTUNE.CREATE_TUNING_TASK(SQL_ID => :sql_id, "
    "TASK_NAME => :task_name, SCOPE => DBMS_SQLTUNE.SCOPE_COMPREHENSIVE, TIME_LIMIT => :time_limit, "
    "DESCRIPTION => :description, BEGIN_SNAP => :begin_snap, END_SNAP => :end_snap); END;";
constexpr const char* kExecute = "BEGIN DBMS_SQLTUNE.EXECUTE_TUNING_TASK(TASK_NAME => :task_name); END;";

// The digits of the time-limit text as a whole number; null without one.
Value whole_seconds(const std::string& text) {
  // Other characters are skipped and do not end the number: "1 20" gives 120. Text without a digit
  // gives null, which is then bound as the time limit.
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return Value();
  return Value(std::stod(digits));
}

}  // namespace

void w_sql_advisor::create() {
  w_zr_basesheet::create();
  set_tag("SQL Tuning Advisor");
  set_design_size(4389, 2200);
  is_org_window_title = "SQL Analysis";
  add(tab_dtl, {.x = 27, .y = 508, .width = 4334, .height = 1640}).set_font(rt::bold_font());
  tab_dtl.set_raggedright(true).set_focusonbuttondown(true);
  const rt::Design page{.x = 18, .y = 104, .width = 4298, .height = 1520};
  // The pages share one position and size; only the caption and the visibility differ.
  auto page_with = [&](const char* caption, bool visible = true) {
    rt::Design d = page;
    d.text = caption;
    d.visible = visible;
    return d;
  };
  const rt::Font text_font = rt::fixedsys_font();
  tab_dtl.add_page(tp_rep, page_with("Report"));
  tp_rep.add(mle_sql, {.x = 0, .y = 8, .width = 4284, .height = 1590}).set_font(text_font);
  tab_dtl.add_page(tp_plan, page_with("SQL Hints"));
  tp_plan.add(dw_plan_now, {.x = 0, .y = 0, .width = 4234, .height = 1490, .visible = false});
  tp_plan.add(dw_plan, {.x = 1106, .y = 616, .width = 1097, .height = 132});
  tp_plan.add(mle_plan, {.x = 0, .y = 8, .width = 4284, .height = 1590}).set_font(text_font);
  for (rt::MultiLineEdit* e : {&mle_sql, &mle_plan})
    e->set_hscrollbar(true).set_vscrollbar(true).set_autohscroll(true).set_autovscroll(true);
  tab_dtl.add_page(tp_sqlstat, page_with("SQL Stat"));
  tp_sqlstat.add(dw_ash, {.x = 0, .y = 0, .width = 4234, .height = 1490});
  // This page is created hidden, but still takes the fourth place in the tab's numbering.
  tab_dtl.add_page(tp_bind, page_with("Bind Variable", false));
  tp_bind.add(dw_bind, {.x = 0, .y = 0, .width = 4234, .height = 1490});
  add(st_2, {.text = "SQL ID :", .x = 46, .y = 64, .width = 238, .height = 64});
  add(sle_sql_id, {.x = 302, .y = 56, .width = 635, .height = 80});
  add(rb_now, {.text = "현재(GV$)", .x = 1033, .y = 60, .width = 366, .height = 72}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 1408, .y = 60, .width = 347, .height = 72});
  add(cb_copy, {.text = "Copy Report", .x = 1824, .y = 496, .width = 471, .height = 92}).set_font(rt::bold_font());
  // Starts disabled; ue_postopen enables it once the privilege has been checked.
  add(cb_run_sta,
      {.text = "Run SQL Tuning Advisor", .x = 3186, .y = 40, .width = 782, .height = 100, .enabled = false})
      .set_font(rt::bold_font());
  add(em_limit, {.text = "60", .x = 2112, .y = 56, .width = 247, .height = 80})
      .set_mask(rt::MaskType::Numeric, "###")
      .set_spin(true)
      .set_minmax("1~600")
      .set_font(rt::bold_font());
  add(st_1, {.text = "Time Limit :", .x = 1806, .y = 68, .width = 302, .height = 64});
  add(st_3, {.text = "초", .x = 2368, .y = 68, .width = 82, .height = 64}).set_font(rt::bold_font());
  add(cbx_auto_drop, {.text = "Auto Drop", .x = 2505, .y = 60, .width = 343, .height = 72}).set_lefttext(true);
  add(gb_1, {.text = "Data 구분", .x = 1001, .y = 0, .width = 786, .height = 148}).set_textcolor(rt::rgb(128, 128, 128));
  dw_base.move(23, 152);
  dw_base.resize(4334, 320);
  dw_base.set_dataobject("d_sql_advisor_task_list");
  // The list ends at 152 + 320 = 472 and the tab control starts at 508, so growing in height would
  // cover the tabs.
  dw_base.ib_vresize = false;
  dw_plan_now.set_dataobject("d_sql_analysis_plan_now");
  dw_plan_now.ib_settransobject = false;
  dw_plan.set_dataobject("d_sql_analysis_plan");
  dw_ash.set_dataobject("d_sql_advisor_sqlstat");
  dw_bind.set_dataobject("d_sql_analysis_bind");
  dw_bind.ib_settransobject = false;
  bind(tab_dtl, "selectionchanged", &w_sql_advisor::tab_dtl_selectionchanged);
  bind(rb_now, "clicked", &w_sql_advisor::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_advisor::rb_hist_clicked);
  bind(cb_copy, "clicked", &w_sql_advisor::cb_copy_clicked);
  bind(cb_run_sta, "clicked", &w_sql_advisor::cb_run_sta_clicked);
}

// Takes over the opener's SQL ID, class and, for history, the snapshot number. Opened with an
// empty record, the sheet keeps the state that create gave it.
void w_sql_advisor::open() {
  w_zr_basesheet::open();
  // The record stays filled: its next user clears it.
  const app::struct_parameter& parm = app::gst_parm;
  if (parm.str.upperbound() < 1) return;
  is_sql_id = parm.str.value(1).to_string();
  is_data_cls = parm.str.value(2);
  sle_sql_id.set_text(is_sql_id);
  if (hist()) {
    // Both buttons are set explicitly, so that the pair agrees with the class handed over whatever
    // create had ticked.
    rb_hist.set_checked(true);
    rb_now.set_checked(false);
    const Value snap = parm.num.value(1);
    il_snap_id = snap.is_null() ? 0 : integer_of<std::int64_t>(snap);
  } else {
    rb_now.set_checked(true);
    rb_hist.set_checked(false);
  }
}

// The run button follows the ADVISOR privilege, which is asked for here, once the window is open.
void w_sql_advisor::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  dw_plan.settransobject(app::sqlnow);
  dw_plan.set_visible(false);
  dw_ash.settransobject(app::sqlnow);
  // The ADVISOR privilege of the session's user, however it is granted.
  cb_run_sta.set_enabled(app::f_com_has_sys_privilege("ADVISOR"));
}

// Reads the SQL ID from the edit again, so a refresh follows what is typed now and not what open
// received. The window title gets the ID only when tasks were found.
void w_sql_advisor::ue_select() {
  is_sql_id = sle_sql_id.text();
  const long ll_cnt = dw_base.retrieve(Value(is_sql_id), is_data_cls);
  is_org_window_title = app::menu_text_of("w_sql_advisor");
  set_keyed_title(ll_cnt > 0 ? is_sql_id : std::string());
}

// The tab control is sized first because its pages' contents are measured from it. At 4389 by 2200
// it becomes 4312 by 1642, the text boxes 4262 by 1592 and the grids 4212 by 1492.
void w_sql_advisor::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  tab_dtl.set_width(newwidth - tab_dtl.x() - 50);
  tab_dtl.set_height(newheight - tab_dtl.y() - 50);
  for (rt::MultiLineEdit* e : {&mle_sql, &mle_plan}) {
    e->set_width(tab_dtl.width() - 50);
    e->set_height(tab_dtl.height() - 50);
  }
  for (app::uo_datawindow* g : {&dw_plan_now, &dw_ash, &dw_bind}) {
    g->set_width(tab_dtl.width() - 100);
    g->set_height(tab_dtl.height() - 150);
  }
}

// Pages are numbered from 1. The first two hold text to copy, so the button is relabelled for them
// and hidden elsewhere; the number kept here also tells cb_copy_clicked which box to take.
void w_sql_advisor::tab_dtl_selectionchanged(long, long newindex) {
  is_active_tab = static_cast<int>(newindex);
  if (is_active_tab == 1) {
    cb_copy.set_visible(true);
    cb_copy.set_text("Copy Report");
  } else if (is_active_tab == 2) {
    cb_copy.set_visible(true);
    cb_copy.set_text("Copy Hints");
  } else {
    cb_copy.set_visible(false);
  }
}

// Changes the class only. The list still shows the rows of the previous class until the next
// ue_select, which is why a run compares names before dropping.
void w_sql_advisor::rb_now_clicked() {
  if (rb_now.checked()) is_data_cls = "NOW";
}

void w_sql_advisor::rb_hist_clicked() {
  if (rb_hist.checked()) is_data_cls = "HIST";
}

void w_sql_advisor::cb_copy_clicked() {
  rt::MultiLineEdit* edit = is_active_tab == 1 ? &mle_sql : is_active_tab == 2 ? &mle_plan : nullptr;
  if (!edit) return;
  // The selection is counted in characters and not in bytes, since Korean text takes more than one
  // byte per character.
  edit->selecttext(1, static_cast<long>(rt::char_count(edit->text())));
  edit->copy();
}

// The name is fixed by SQL ID and class, so running again produces the same name and the old task
// must go first. The suffix lets a cursor task and a repository task for one statement exist side
// by side. A 13-character ID gives 8 + 13 + 4 = 25 characters.
std::string w_sql_advisor::task_name(const std::string& sql_id) const {
  return "TUNTASK_" + sql_id + "_" + (hist() ? "AWR" : "SQL");
}

std::string w_sql_advisor::task_description(const std::string& sql_id) const {
  return "Tuning Task for SQL_ID " + sql_id + (hist() ? " in AWR" : " in V$SQL");
}

void w_sql_advisor::clear_pages() {
  mle_sql.set_text("");
  mle_plan.set_text("");
  dw_ash.reset();
}

// Runs one block of the run and reports whether it succeeded. On failure the user sees the
// database's message here, so the caller just stops.
bool w_sql_advisor::step(const std::string& block, std::vector<db::Var> vars) {
  if (app::sqlnow.execute(block, vars)) return true;
  // The pages must not show an earlier task's results as this run's.
  clear_pages();
  rt::runtime().messagebox("SQL Tuning Advisor", app::sqlnow.last_error().text, rt::Icon::StopSign);
  return false;
}

// The SQL ID, limit and names are read into locals at the start, so the whole run works on one
// statement even though the refreshes it posts set is_sql_id again.
void w_sql_advisor::cb_run_sta_clicked() {
  const std::string ls_sql_id = sle_sql_id.text();
  const std::string ls_time_limit = em_limit.text();
  if (app::f_com_isnull(Value(ls_sql_id))) return;
  const std::string ls_task_name = task_name(ls_sql_id);
  const std::string ls_desc = task_description(ls_sql_id);
  post_event("ue_select");

  // Only this run's own task, and only the user's: the list also shows
  // other users' tasks, and rows of an earlier SQL ID or data class when
  // the edit or the class changed since it was read.
  Value ls_user;
  // The list is matched against the database's own name for the session user, as the owner column
  // holds that name.
  app::sqlnow.select_into("SELECT USER FROM DUAL", {}, {&ls_user});
  const long ll_cnt = dw_base.rowcount();
  for (long ll_row = 1; ll_row <= ll_cnt; ++ll_row) {
    const std::string ls_task_name_drop = dw_base.getitemstring(ll_row, "task_name").to_string();
    if (ls_task_name_drop != ls_task_name || dw_base.getitemstring(ll_row, "owner") != ls_user) continue;
    std::vector<db::Var> vars = {{"task_name", Value(ls_task_name_drop)}};
    // The result is not checked: if the old task is still there, the create below fails on the
    // duplicate name and reports it.
    app::sqlnow.execute(kDrop, vars);
  }

  // These four values serve both create blocks; the history block gets its two snapshot numbers
  // added.
  std::vector<db::Var> create = {{"sql_id", Value(ls_sql_id)},
                                 {"task_name", Value(ls_task_name)},
                                 {"time_limit", whole_seconds(ls_time_limit)},
                                 {"description", Value(ls_desc)}};
  if (hist()) {
    // A snapshot closes the interval that began at the one before it, so number 102 is analysed as
    // the range 101 to 102.
    create.push_back({"begin_snap", Value(static_cast<double>(il_snap_id - 1))});
    create.push_back({"end_snap", Value(static_cast<double>(il_snap_id))});
  }
  const bool created = step(hist() ? kCreateHist : kCreateNow, create);
  post_event("ue_select");
  // The execute is skipped when the create failed, so one failure brings one message.
  // EXECUTE_TUNING_TASK returns when the analysis has ended, so the results can be read straight
  // afterwards.
  if (!created || !step(kExecute, {{"task_name", Value(ls_task_name)}})) {
    // The refreshes of the steps left out are still posted: the list shows
    // what the failed run left.
    post_event("ue_select");
    post_event("ue_select");
    return;
  }
  post_event("ue_select");

  const std::vector<db::Arg> by_task = {app::bind_arg("as_task_name", db::ArgType::Text, Value(ls_task_name))};
  Value lb_text;
  // A failed read puts null in place of whatever the variable may hold, so the report box does not
  // show a partial result.
  if (!app::sqlnow.select_into(w_sql_advisor_report_sql, by_task, {&lb_text})) lb_text = Value();
  mle_sql.set_text(lb_text.to_string());
  dw_ash.retrieve(Value(ls_task_name));

  // The hints come as rows and are joined here, so no database text limit
  // cuts a long outline.
  std::string ls_hints;
  app::QueryRows hints;
  if (app::query_rows(w_sql_advisor_hints_sql, by_task, hints)) {
    std::string joined;
    for (const auto& row : hints.rows) {
      if (row.empty() || row[0].is_null()) continue;
      joined += (joined.empty() ? "" : " ") + row[0].to_string();
    }
    if (!joined.empty()) ls_hints = "/*+ " + joined + " */";
  }
  // Set even when the query failed or found nothing, so that the hints of an earlier run do not
  // remain beside the new report.
  mle_plan.set_text(ls_hints);

  // The report, the statistics and the hints are all read by task name, so the drop has to wait
  // until the three are loaded. The pages keep their contents afterwards.
  if (cbx_auto_drop.checked()) {
    std::vector<db::Var> vars = {{"task_name", Value(ls_task_name)}};
    app::sqlnow.execute(kDrop, vars);
  }
  post_event("ue_select");
}

ORVEX_WINDOW(w_sql_advisor)

}  // namespace orvex::sennic
