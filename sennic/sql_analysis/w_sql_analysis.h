#pragma once
// w_sql_analysis: the detail sheet of one SQL ID. Opened by f_com_sql with
// the SQL ID, the data class ("NOW" or "HIST") and a period
// ("yyyymmddhhmm") in gst_parm.str 1 to 4, or from the menu without them.
// Its cursor list shows the SQL ID's cursors now in the shared pool ("NOW")
// or its statistics per workload-repository snapshot over the period
// ("HIST"); below it five pages show, for the list's selected row, the SQL
// text, the plan, the ASH samples, the captured binds and the SQL tuning
// worksheet record, with the commands that copy them out of the sheet.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_analysis : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ----------------------------------------
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::RadioButton rb_b{"rb_b"};
  rt::RadioButton rb_t{"rb_t"};
  rt::RadioButton rb_a{"rb_a"};
  rt::CommandButton cb_copy{"cb_copy"};
  rt::CommandButton cb_call_sta{"cb_call_sta"};
  rt::CheckBox cbx_dup_except{"cbx_dup_except"};
  rt::SingleLineEdit sle_pgm_name{"sle_pgm_name"};
  rt::StaticText st_3{"st_3"};
  rt::GroupBox gb_1{"gb_1"};
  rt::GroupBox gb_plan_display{"gb_plan_display"};
  rt::Tab tab_dtl{"tab_dtl"};
  rt::TabPage tp_sql{"tp_sql"};
  rt::MultiLineEdit mle_sql{"mle_sql"};
  rt::TabPage tp_plan{"tp_plan"};
  app::uo_datawindow dw_plan_now{"dw_plan_now"};
  app::uo_datawindow dw_plan{"dw_plan"};
  rt::MultiLineEdit mle_plan{"mle_plan"};
  rt::TabPage tp_ash{"tp_ash"};
  app::uo_datawindow dw_ash{"dw_ash"};
  rt::TabPage tp_bind{"tp_bind"};
  app::uo_datawindow dw_bind_data{"dw_bind_data"};
  app::uo_datawindow dw_bind{"dw_bind"};
  rt::TabPage tp_tun{"tp_tun"};
  app::uo_datawindow dw_tun{"dw_tun"};
  rt::StaticText st_find{"st_find"};
  rt::SingleLineEdit sle_text{"sle_text"};
  rt::CommandButton cb_find{"cb_find"};
  rt::StaticText st_1{"st_1"};
  rt::CommandButton cb_copy2{"cb_copy2"};
  rt::StaticText st_plan_display{"st_plan_display"};
  rt::StaticText st_sql_file{"st_sql_file"};
  rt::CheckBox cbx_show_bind{"cbx_show_bind"};
  app::uo_datawindow dw_bind_sum{"dw_bind_sum"};
  rt::GroupBox gb_4{"gb_4"};

  // --- instance variables ---------------------------------------------------
  // The line separator of the copied texts.
  static constexpr const char* enter = "\r\n";
  // The detail page showing: 1 SQL text, 2 plan, 3 ASH, 4 binds, 5 worksheet.
  int is_active_tab = 1;
  // The data class, "NOW" or "HIST"; null when the opening record held only
  // a SQL ID, which counts as any class other than "NOW".
  Value is_data_cls = "HIST";
  // The SQL ID of the sheet: from the record, then from sle_sql_id at every
  // retrieval.
  std::string is_sql_id;
  // The SQL ID whose text and caller the sheet shows.
  std::string is_prev_sql_id;
  // The plan's display format, from the plan display radios.
  std::string is_plan_disp_type = "TYPICAL";
  // The text search: the length of the text last searched for and the
  // character position (from 1) the next search starts at.
  int ii_len = 0;
  int ii_pos = 1;

  // --- scripts ----------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void key(long key, unsigned long keyflags) override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void dw_base_rowfocuschanged(long currentrow) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void rb_now_clicked();
  void rb_hist_clicked();
  void rb_plan_display_clicked(rt::RadioButton& radio);
  void tab_dtl_selectionchanged(long oldindex, long newindex);
  void cb_copy_clicked();
  void cb_copy2_clicked();
  void cb_call_sta_clicked();
  void cb_find_clicked();
  void cbx_show_bind_clicked();
  void st_sql_file_clicked();
  void dw_ash_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  // A new work state keeps the tuning date in step: "Tuning" and "Apply"
  // give an empty one today's date, "Collect", "Analysis" and "Hold" clear
  // it. Never rejects the value.
  void dw_tun_itemchanged(long row, std::string dwo_name, std::string data);
  void dw_bind_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  void dw_bind_data_buttonclicked(long row, long actionreturncode, std::string dwo_name);

  // The sheet's declared outside function: the host's file opener in place
  // of the Windows shell. Above 32 when the file was handed to the user's
  // program; 32 or less when it could not be (the reason is then
  // `is_open_error`).
  unsigned long shellexecutea(unsigned long hwnd, const std::string& lpoperation, const std::string& lpfile,
                              const std::string& lpparameters, const std::string& lpdirectory, int nshowcmd);
  std::string is_open_error;
  // The worksheet store's result at the last "Apply SQL Tuning": 1 stored,
  // -1 failed (the store said why), 0 nothing stored.
  int ii_tun_set = 0;

 private:
  void look();
  bool is_now() const { return is_data_cls == Value("NOW"); }
  // The two page commands can be pressed on the worksheet page only while
  // the cursor list has rows.
  void wf_worksheet_buttons();
  // The bind grid's lines, each `prefix(row)` and the row's value, joined by
  // CR LF; without the duplicate box ticked only the first capture of each
  // bind variable, the grid restored after.
  std::string wf_bind_lines(bool with_names);
  // The worksheet record's SQL text file: the text of mle_sql in UTF-16LE.
  void wf_write_sql_file();
};

}  // namespace orvex::sennic
