#include "halvard/scheduler/w_ins_scheduler_script.h"

#include <array>
#include <vector>

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

using rt::Alignment;

const rt::Font kBold9{.weight = 700};
const rt::Font kBold12{.textsize = 12, .weight = 700};
const rt::Font kScriptFont = rt::fixedsys_font();
// The colour that sets Sunday apart from the other days.
constexpr long kSundayColor = 134217857;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Each item is a Korean word, a run of blanks and the frequency keyword.
std::vector<std::string> frequency_items() {
  return {"매년" + blanks(22) + "YEARLY",   "매월" + blanks(22) + "MONTHLY",  "매주" + blanks(21) + "WEEKLY",
          "매일" + blanks(21) + "DAILY",    "매시간" + blanks(17) + "HOURLY", "매분" + blanks(21) + "MINUTELY",
          "매초" + blanks(21) + "SECONDLY"};
}

std::vector<std::string> month_items() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::vector<std::string> out;
  for (int m = 1; m <= 12; ++m) out.push_back((m < 10 ? "0" : "") + std::to_string(m) + blanks(16) + kMonths[m - 1]);
  return out;
}

std::vector<std::string> day_items() {
  std::vector<std::string> out;
  for (int d = 1; d <= 31; ++d) out.push_back((d < 10 ? "0" : "") + std::to_string(d));
  return out;
}

// The keyword of a frequency item: its last ten characters without the
// blanks around them ("" while no item is chosen).
std::string frequency_keyword(const std::string& item) {
  return rt::Trim(rt::Right(Value(item), Value(10))).to_string();
}

// A field's text as a whole number in plain digits ("09" gives 9); a text
// that holds no number, an emptied field, gives 0.
std::string whole_number(const std::string& text) { return rt::Integer(Value(text)).to_string(); }

// A value written between single quotes in the block: each quote doubled,
// so the block stays valid and creates what the user typed.
std::string literal(const std::string& value) {
  std::string out;
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

void refuse(const std::string& title, const std::string& text) {
  rt::runtime().messagebox(title, text, rt::Icon::Exclamation);
}

}  // namespace

w_ins_scheduler_script::w_ins_scheduler_script() {
  set_tag("Scheduler Script");
  set_design_size(5431, 2752);
  set_minbox(false);
  set_clientedge(true);
  is_org_window_title = "Schedulr Script";
  is_menu_window_title = "Schedulr Script";
  ib_start_retrieve = false;
}

void w_ins_scheduler_script::create() {
  w_zr_basesheet::create();

  add(st_2, {.text = "Job Name :", .x = 32, .y = 304, .width = 338, .height = 72}).set_alignment(Alignment::Right);
  add(sle_job_name, {.x = 398, .y = 300, .width = 1097, .height = 84, .taborder = 20}).set_limit(30);
  add(rb_type_plsql, {.text = "Anonymous PL/SQL Block", .x = 1093, .y = 80, .width = 759, .height = 72})
      .set_checked(true);
  add(rb_type_sp, {.text = "Stored Procedure", .x = 1093, .y = 160, .width = 530, .height = 72, .enabled = false});
  add(cbx_auto_drop, {.text = "Job 수행 즉시 삭제 여부", .x = 1527, .y = 496, .width = 667, .height = 72})
      .set_checked(true);
  add(rb_style_temp, {.text = "임시 (일시적인 작업 스케줄링)", .x = 110, .y = 80, .width = 846, .height = 72})
      .set_checked(true);
  add(rb_style_sched, {.text = "정기 (지속적인 작업 스케줄링)", .x = 110, .y = 160, .width = 846, .height = 72});
  add(mle_text, {.x = 3013, .y = 284, .width = 2034, .height = 1876, .taborder = 40})
      .set_hscrollbar(true)
      .set_vscrollbar(true)
      .set_font(kScriptFont);
  add(cbx_enabled, {.text = "Job 활성화 여부 ", .x = 398, .y = 496, .width = 562, .height = 72}).set_checked(true);
  add(sle_memo, {.x = 398, .y = 396, .width = 1701, .height = 84, .taborder = 30});
  add(st_1, {.text = "Job Memo :", .x = 32, .y = 400, .width = 338, .height = 72}).set_alignment(Alignment::Right);
  add(rb_start_immed, {.text = "즉시", .x = 1961, .y = 80, .width = 233, .height = 72}).set_checked(true);
  add(rb_start_sched, {.text = "예약", .x = 1961, .y = 160, .width = 233, .height = 72});
  add(em_start_time, {.x = 2176, .y = 152, .width = 686, .height = 92, .enabled = false, .taborder = 70})
      .set_mask(rt::MaskType::DateTime, "YYYY-MM-DD HH:MM:SS")
      .set_spin(true);
  add(ddlb_freq, {.x = 59, .y = 648, .width = 320, .height = 496, .taborder = 40}).set_items(frequency_items());
  add(st_3, {.text = "부터", .x = 2866, .y = 168, .width = 123, .height = 56});
  add(st_5, {.text = "<Job Action>", .x = 27, .y = 892, .width = 539, .height = 56}).set_font(kBold9);
  add(cb_1, {.text = "Insert", .x = 2359, .y = 936, .width = 233, .height = 88, .taborder = 50});
  add(cb_2, {.text = "Delete", .x = 2615, .y = 936, .width = 233, .height = 88, .taborder = 60});
  add(cb_script, {.text = "Script Generate", .x = 3049, .y = 32, .width = 1376, .height = 200, .taborder = 70})
      .set_font(kBold12);
  add(cb_3, {.text = "Script Copy", .x = 4457, .y = 32, .width = 576, .height = 200, .taborder = 80})
      .set_font(kBold12);
  add(cbx_day_mon, {.text = "월", .x = 439, .y = 760, .width = 142, .height = 72});
  add(cbx_day_tue, {.text = "화", .x = 622, .y = 760, .width = 142, .height = 72});
  add(cbx_day_wed, {.text = "수", .x = 805, .y = 760, .width = 142, .height = 72});
  add(cbx_day_thu, {.text = "목", .x = 987, .y = 760, .width = 142, .height = 72});
  add(cbx_day_fri, {.text = "금", .x = 1170, .y = 760, .width = 142, .height = 72});
  add(cbx_day_sat, {.text = "토", .x = 1353, .y = 760, .width = 142, .height = 72});
  add(cbx_day_sun, {.text = "일", .x = 1536, .y = 760, .width = 142, .height = 72}).set_textcolor(kSundayColor);
  add(ddlb_date, {.x = 805, .y = 648, .width = 210, .height = 496, .taborder = 50})
      .set_items(day_items())
      .set_vscrollbar(true);
  add(em_hour, {.text = "00", .x = 1819, .y = 680, .width = 197, .height = 104, .taborder = 50})
      .set_mask(rt::MaskType::Numeric, "00")
      .set_spin(true)
      .set_minmax("0~23")
      .set_increment(1)
      .set_alignment(Alignment::Center);
  add(st_7, {.text = "시", .x = 2021, .y = 704, .width = 91, .height = 56});
  add(em_minute, {.text = "00", .x = 2162, .y = 680, .width = 197, .height = 104, .taborder = 60})
      .set_mask(rt::MaskType::Numeric, "00")
      .set_spin(true)
      .set_minmax("0~59")
      .set_increment(1)
      .set_alignment(Alignment::Center);
  add(st_8, {.text = "분", .x = 2395, .y = 704, .width = 91, .height = 56});
  add(em_second, {.text = "00", .x = 2523, .y = 680, .width = 197, .height = 104, .taborder = 70})
      .set_mask(rt::MaskType::Numeric, "00")
      .set_spin(true)
      .set_minmax("0~59")
      .set_increment(1)
      .set_alignment(Alignment::Center);
  add(st_9, {.text = "초", .x = 2725, .y = 696, .width = 91, .height = 56});
  add(st_10, {.text = "일", .x = 1024, .y = 660, .width = 123, .height = 72});
  add(st_11, {.text = "월", .x = 658, .y = 660, .width = 123, .height = 72});
  add(ddlb_month, {.x = 439, .y = 648, .width = 210, .height = 496, .taborder = 60})
      .set_items(month_items())
      .set_vscrollbar(true);
  add(st_12, {.text = "Enabled :", .x = 32, .y = 496, .width = 338, .height = 72}).set_alignment(Alignment::Right);
  add(st_13, {.text = "Auto Drop :", .x = 1161, .y = 496, .width = 338, .height = 72})
      .set_alignment(Alignment::Right);
  add(gb_4, {.text = "Job Type", .x = 1056, .y = 0, .width = 855, .height = 264, .taborder = 50});
  add(gb_1, {.text = "Job Style", .x = 23, .y = 0, .width = 1006, .height = 264, .taborder = 30});
  add(gb_2, {.text = "Start Time", .x = 1938, .y = 0, .width = 1070, .height = 264, .taborder = 60});
  add(gb_3, {.text = "작업주기", .x = 23, .y = 572, .width = 1714, .height = 284, .taborder = 40});
  add(gb_5, {.text = "작업시간", .x = 1774, .y = 572, .width = 1079, .height = 284, .taborder = 50});

  dw_base.move(23, 976);
  dw_base.resize(2949, 804);
  dw_base.set_dataobject("d_com_str_list");
  dw_base.border = false;
  dw_base.hsplitscroll = false;
  dw_base.ib_hresize = false;
  dw_base.ib_rowselect = false;

  bind(rb_style_temp, "clicked", &w_ins_scheduler_script::rb_style_temp_clicked);
  bind(rb_style_sched, "clicked", &w_ins_scheduler_script::rb_style_sched_clicked);
  bind(rb_start_immed, "clicked", &w_ins_scheduler_script::rb_start_immed_clicked);
  bind(rb_start_sched, "clicked", &w_ins_scheduler_script::rb_start_sched_clicked);
  bind(ddlb_freq, "selectionchanged", &w_ins_scheduler_script::ddlb_freq_selectionchanged);
  bind(cb_1, "clicked", &w_ins_scheduler_script::cb_1_clicked);
  bind(cb_2, "clicked", &w_ins_scheduler_script::cb_2_clicked);
  bind(sle_job_name, "modified", &w_ins_scheduler_script::sle_job_name_modified);
  bind(rb_type_plsql, "clicked", &w_ins_scheduler_script::rb_type_plsql_clicked);
  bind(rb_type_sp, "clicked", &w_ins_scheduler_script::rb_type_sp_clicked);
  bind(cbx_auto_drop, "clicked", &w_ins_scheduler_script::cbx_auto_drop_clicked);
  bind(cb_script, "clicked", &w_ins_scheduler_script::cb_script_clicked);
  bind(cb_3, "clicked", &w_ins_scheduler_script::cb_3_clicked);
}

void w_ins_scheduler_script::open() {
  w_zr_basesheet::open();
  sle_job_name.setfocus();
}

// The script text fills the sheet to 50 units inside its right and bottom
// edges, however small that leaves it.
void w_ins_scheduler_script::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  mle_text.set_width(newwidth - mle_text.x() - 50);
  mle_text.set_height(newheight - mle_text.y() - 50);
}

void w_ins_scheduler_script::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  const Value ldt_sysdate = app::f_com_sysdate(0);
  const Value ls_sysdate = rt::String(ldt_sysdate, Value("yyyy-mm-dd hh:mm:ss"));
  em_start_time.set_text(ls_sysdate.to_string());
  dw_base.insertrow(0);
  rb_style_temp.trigger_event("clicked");
  set_title("Scheduler Script");
}

int w_ins_scheduler_script::wf_enable() {
  bool lb_enable = false;
  const std::vector<rt::Control*> schedule_fields{&ddlb_freq,   &ddlb_month,  &ddlb_date,   &cbx_day_mon, &cbx_day_tue,
                                                  &cbx_day_wed, &cbx_day_thu, &cbx_day_fri, &cbx_day_sat, &cbx_day_sun,
                                                  &em_hour,     &em_minute,   &em_second};
  for (rt::Control* c : schedule_fields) c->set_enabled(lb_enable);

  if (is_job_style == "TEMP") {
    lb_enable = true;
    cbx_auto_drop.set_checked(true);
    cbx_auto_drop.set_enabled(lb_enable);
  } else if (is_job_style == "SCHED") {
    lb_enable = false;
    cbx_auto_drop.set_checked(false);
    cbx_auto_drop.set_enabled(lb_enable);
    ddlb_freq.set_enabled(true);
    const std::string ls_freq = frequency_keyword(ddlb_freq.text());
    if (app::f_com_isnull(Value(ls_freq))) return 1;
    lb_enable = true;
    std::vector<rt::Control*> fields;
    if (ls_freq == "YEARLY") {
      fields = {&ddlb_month, &ddlb_date, &em_hour, &em_minute, &em_second};
    } else if (ls_freq == "MONTHLY") {
      fields = {&ddlb_date, &em_hour, &em_minute, &em_second};
    } else if (ls_freq == "WEEKLY") {
      fields = {&cbx_day_mon, &cbx_day_tue, &cbx_day_wed, &cbx_day_thu, &cbx_day_fri,
                &cbx_day_sat, &cbx_day_sun, &em_hour,     &em_minute,   &em_second};
    } else if (ls_freq == "DAILY") {
      fields = {&em_hour, &em_minute, &em_second};
    } else if (ls_freq == "HOURLY") {
      fields = {&em_minute, &em_second};
    } else if (ls_freq == "MINUTELY") {
      fields = {&em_second};
    }
    for (rt::Control* c : fields) c->set_enabled(lb_enable);
  }
  return 1;
}

// --- style, start and frequency -------------------------------------------------

void w_ins_scheduler_script::rb_style_temp_clicked() {
  if (!rb_style_temp.checked()) return;
  is_job_style = "TEMP";
  wf_enable();
}

void w_ins_scheduler_script::rb_style_sched_clicked() {
  if (!rb_style_sched.checked()) return;
  is_job_style = "SCHED";
  wf_enable();
}

void w_ins_scheduler_script::rb_start_immed_clicked() {
  if (rb_start_immed.checked()) em_start_time.set_enabled(false);
}

void w_ins_scheduler_script::rb_start_sched_clicked() {
  if (rb_start_sched.checked()) em_start_time.set_enabled(true);
}

void w_ins_scheduler_script::ddlb_freq_selectionchanged(long) { wf_enable(); }

// --- action lines -----------------------------------------------------------------

// A new empty line below the current one, ready for typing.
void w_ins_scheduler_script::cb_1_clicked() {
  long ll_row = dw_base.getrow();
  ll_row = ll_row + 1;
  dw_base.insertrow(ll_row);
  dw_base.setrow(ll_row);
  dw_base.scrolltorow(ll_row);
  dw_base.setcolumn("str");
  dw_base.setfocus();
}

// Removes the current line, never the last one left.
void w_ins_scheduler_script::cb_2_clicked() {
  long ll_row = dw_base.getrow();
  long ll_cnt = dw_base.rowcount();
  if (ll_cnt <= 1) return;
  dw_base.deleterow(ll_row);
  ll_cnt = dw_base.rowcount();
  if (ll_row > ll_cnt) ll_row = ll_cnt;
  dw_base.setrow(ll_row);
  dw_base.scrolltorow(ll_row);
  dw_base.setcolumn("str");
  dw_base.setfocus();
}

// --- the job's definition: each change only asks the sheet to filter ------------

void w_ins_scheduler_script::sle_job_name_modified() { sle_job_name.parent_window().post_event("ue_filter"); }
void w_ins_scheduler_script::rb_type_plsql_clicked() { rb_type_plsql.parent_window().post_event("ue_filter"); }
void w_ins_scheduler_script::rb_type_sp_clicked() { rb_type_sp.parent_window().post_event("ue_filter"); }
void w_ins_scheduler_script::cbx_auto_drop_clicked() { cbx_auto_drop.parent_window().post_event("ue_filter"); }

// --- Script Generate, Script Copy --------------------------------------------------

void w_ins_scheduler_script::cb_script_clicked() {
  const std::string enter_str = "\r\n";
  const std::string margin_str = "    ";

  // The job name, upper-cased and otherwise as typed.
  Value ls_val = rt::Upper(Value(sle_job_name.text()));
  if (app::f_com_isnull(ls_val)) {
    refuse("Job Name", "Job Name은 반드시 입력해야 합니다.");
    return;
  }
  const std::string ls_job_name = ls_val.to_string();

  const std::string ls_job_type = rb_type_sp.checked() ? "STORED_PROCEDURE" : "PLSQL_BLOCK";

  // The action: "BEGIN", each line with ";" where it lacks one, " END;".
  // Every line must hold text, and a job needs at least one.
  dw_base.accepttext();
  if (dw_base.rowcount() < 1) {
    refuse("Job Action", "Job Action은 반드시 입력해야 합니다.");
    return;
  }
  std::string ls_job_action = "BEGIN";
  for (long li_row = 1; li_row <= dw_base.rowcount(); ++li_row) {
    ls_val = dw_base.getitemstring(li_row, "str");
    if (app::f_com_isnull(ls_val)) {
      refuse("Job Action", "Job Action은 반드시 입력해야 합니다.");
      return;
    }
    std::string line = ls_val.to_string();
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos || line[last] != ';') line += ";";
    ls_job_action += " " + line;
  }
  ls_job_action += " END;";

  const std::string ls_enabled = cbx_enabled.checked() ? "TRUE" : "FALSE";
  const std::string ls_auto_drop = cbx_auto_drop.checked() ? "TRUE" : "FALSE";

  std::string ls_start_date;
  if (rb_start_immed.checked())
    ls_start_date = "SYSTIMESTAMP";
  else
    ls_start_date = "CAST(TO_DATE('" + literal(em_start_time.text()) + "', 'YYYY-MM-DD HH24:MI:SS')" + " AS TIMESTAMP)";

  ls_val = Value(sle_memo.text());
  const std::string ls_memo = app::f_com_isnull(ls_val) ? std::string() : ls_val.to_string();

  std::string ls_repeat;
  if (is_job_style == "SCHED") {
    const std::optional<std::string> interval = repeat_interval();
    if (!interval) return;
    ls_repeat = *interval;
  }

  std::string ls_text = "BEGIN";
  ls_text += enter_str + margin_str + "DBMS_SCHEDULER.CREATE_JOB";
  ls_text += enter_str + margin_str + "     (JOB_NAME        => '" + literal(ls_job_name) + "'";
  ls_text += enter_str + margin_str + "     ,JOB_TYPE        => '" + literal(ls_job_type) + "'";
  ls_text += enter_str + margin_str + "     ,JOB_ACTION      => '" + literal(ls_job_action) + "'";
  if (!app::f_com_isnull(Value(ls_repeat)))
    ls_text += enter_str + margin_str + "     ,REPEAT_INTERVAL => '" + literal(ls_repeat) + "'";
  ls_text += enter_str + margin_str + "     ,START_DATE      => " + ls_start_date;
  ls_text += enter_str + margin_str + "     ,ENABLED         => " + ls_enabled;
  ls_text += enter_str + margin_str + "     ,AUTO_DROP       => " + ls_auto_drop;
  if (!app::f_com_isnull(Value(ls_memo)))
    ls_text += enter_str + margin_str + "     ,COMMENTS        => '" + literal(ls_memo) + "'";
  ls_text += enter_str + margin_str + "     );";
  ls_text += enter_str + "END;";
  ls_text += enter_str + "/";
  ls_text += enter_str;

  mle_text.set_text(ls_text);
}

// "FREQ=" and the keyword, then the BY clauses of the frequency's fields; a
// list's value is required, a time field's never (its text as a whole
// number). A field the frequency does not use is not read.
std::optional<std::string> w_ins_scheduler_script::repeat_interval() {
  const std::string ls_freq = frequency_keyword(ddlb_freq.text());
  std::string ls_interval;
  std::string ls_week;
  if (app::f_com_isnull(Value(ls_freq))) {
    refuse("작업주기", "작업주기는 반드시 입력해야 합니다.");
    return std::nullopt;
  }

  const auto month = [&]() -> bool {
    const Value ls_val = rt::Right(Value(ddlb_month.text()), Value(3));
    if (app::f_com_isnull(ls_val)) {
      refuse("작업주기", "월은 반드시 입력해야 합니다.");
      return false;
    }
    ls_interval += ";BYMONTH=" + ls_val.to_string();
    return true;
  };
  const auto day = [&]() -> bool {
    const Value ls_val = Value(ddlb_date.text());
    if (app::f_com_isnull(ls_val)) {
      refuse("작업주기", "일은 반드시 입력해야 합니다.");
      return false;
    }
    ls_interval += ";BYMONTHDAY=" + whole_number(ls_val.to_string());
    return true;
  };
  // The weekday's code is the last three letters of its box's name.
  const auto weekdays = [&]() -> bool {
    const std::array<const rt::CheckBox*, 7> boxes{&cbx_day_mon, &cbx_day_tue, &cbx_day_wed, &cbx_day_thu,
                                                   &cbx_day_fri, &cbx_day_sat, &cbx_day_sun};
    for (const rt::CheckBox* box : boxes) {
      if (!box->checked()) continue;
      const std::string code = rt::Right(Value(box->name()), Value(3)).to_string();
      ls_week = app::f_com_isnull(Value(ls_week)) ? code : ls_week + "," + code;
    }
    if (app::f_com_isnull(Value(ls_week))) {
      refuse("작업주기", "요일은 반드시 입력해야 합니다.");
      return false;
    }
    ls_interval += ";BYDAY=" + rt::upper(ls_week);
    return true;
  };
  const auto hour = [&] { ls_interval += ";BYHOUR=" + whole_number(em_hour.text()); };
  const auto minute = [&] { ls_interval += ";BYMINUTE=" + whole_number(em_minute.text()); };
  const auto second = [&] { ls_interval += ";BYSECOND=" + whole_number(em_second.text()); };

  const auto time_of_day = [&] {
    hour();
    minute();
    second();
  };
  if (ls_freq == "YEARLY") {
    if (!month() || !day()) return std::nullopt;
    time_of_day();
  } else if (ls_freq == "MONTHLY") {
    if (!day()) return std::nullopt;
    time_of_day();
  } else if (ls_freq == "WEEKLY") {
    if (!weekdays()) return std::nullopt;
    time_of_day();
  } else if (ls_freq == "DAILY") {
    time_of_day();
  } else if (ls_freq == "HOURLY") {
    minute();
    second();
  } else if (ls_freq == "MINUTELY") {
    second();
  }
  return "FREQ=" + ls_freq + ls_interval;
}

// The whole script onto the clipboard, as the edit holds it now.
void w_ins_scheduler_script::cb_3_clicked() {
  mle_text.selecttext(1, static_cast<long>(rt::char_count(mle_text.text())));
  mle_text.copy();
}

ORVEX_WINDOW(w_ins_scheduler_script)

}  // namespace orvex::halvard
