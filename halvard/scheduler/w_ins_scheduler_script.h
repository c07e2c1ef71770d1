#pragma once
// w_ins_scheduler_script: a form describing one scheduler job (name, type,
// action lines, style, start, frequency and time of day, enabled and
// auto-drop flags, memo) that generates the PL/SQL block creating it with
// DBMS_SCHEDULER.CREATE_JOB into mle_text, and copies that text to the
// clipboard. Nothing reaches the database: the user runs the block
// elsewhere.
//
// The sheet keeps its state in its controls and in is_job_style ("TEMP" for
// a one-off job, "SCHED" for a repeating one). wf_enable enables the
// schedule fields the style and the chosen frequency call for; the action
// is the rows of dw_base (the host's d_com_str_list), one line each.

#include <optional>
#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_scheduler_script : public app::w_zr_basesheet {
 public:
  w_ins_scheduler_script();

  std::string is_job_style = "TEMP";

  // The form, in create order.
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_job_name{"sle_job_name"};
  rt::RadioButton rb_type_plsql{"rb_type_plsql"};
  rt::RadioButton rb_type_sp{"rb_type_sp"};
  rt::CheckBox cbx_auto_drop{"cbx_auto_drop"};
  rt::RadioButton rb_style_temp{"rb_style_temp"};
  rt::RadioButton rb_style_sched{"rb_style_sched"};
  rt::MultiLineEdit mle_text{"mle_text"};
  rt::CheckBox cbx_enabled{"cbx_enabled"};
  rt::SingleLineEdit sle_memo{"sle_memo"};
  rt::StaticText st_1{"st_1"};
  rt::RadioButton rb_start_immed{"rb_start_immed"};
  rt::RadioButton rb_start_sched{"rb_start_sched"};
  rt::EditMask em_start_time{"em_start_time"};
  rt::DropDownListBox ddlb_freq{"ddlb_freq"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_5{"st_5"};
  rt::CommandButton cb_1{"cb_1"};
  rt::CommandButton cb_2{"cb_2"};
  rt::CommandButton cb_script{"cb_script"};
  rt::CommandButton cb_3{"cb_3"};
  rt::CheckBox cbx_day_mon{"cbx_day_mon"};
  rt::CheckBox cbx_day_tue{"cbx_day_tue"};
  rt::CheckBox cbx_day_wed{"cbx_day_wed"};
  rt::CheckBox cbx_day_thu{"cbx_day_thu"};
  rt::CheckBox cbx_day_fri{"cbx_day_fri"};
  rt::CheckBox cbx_day_sat{"cbx_day_sat"};
  rt::CheckBox cbx_day_sun{"cbx_day_sun"};
  rt::DropDownListBox ddlb_date{"ddlb_date"};
  rt::EditMask em_hour{"em_hour"};
  rt::StaticText st_7{"st_7"};
  rt::EditMask em_minute{"em_minute"};
  rt::StaticText st_8{"st_8"};
  rt::EditMask em_second{"em_second"};
  rt::StaticText st_9{"st_9"};
  rt::StaticText st_10{"st_10"};
  rt::StaticText st_11{"st_11"};
  rt::DropDownListBox ddlb_month{"ddlb_month"};
  rt::StaticText st_12{"st_12"};
  rt::StaticText st_13{"st_13"};
  rt::GroupBox gb_4{"gb_4"};
  rt::GroupBox gb_1{"gb_1"};
  rt::GroupBox gb_2{"gb_2"};
  rt::GroupBox gb_3{"gb_3"};
  rt::GroupBox gb_5{"gb_5"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_postopen() override;
  // Enables the frequency, month, day, weekday and time fields that the job
  // style and the chosen frequency call for; ticks and enables the auto-drop
  // box for "TEMP", unticks and disables it for "SCHED". Returns 1.
  int wf_enable();

  void rb_style_temp_clicked();
  void rb_style_sched_clicked();
  void rb_start_immed_clicked();
  void rb_start_sched_clicked();
  void ddlb_freq_selectionchanged(long index);
  void cb_1_clicked();
  void cb_2_clicked();
  void sle_job_name_modified();
  void rb_type_plsql_clicked();
  void rb_type_sp_clicked();
  void cbx_auto_drop_clicked();
  void cb_script_clicked();
  void cb_3_clicked();

 private:
  // The repeat interval of a regular job from the chosen frequency and its
  // fields; none when a required field is empty (its message shown).
  std::optional<std::string> repeat_interval();
};

}  // namespace orvex::halvard
