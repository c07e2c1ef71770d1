#pragma once
// w_ins_awr: the workload repository's snapshots of a period for up to
// three instances, the AWR report files written from them (per instance or
// global, HTML or text) into the report folder and opened, the repository's
// settings with the SYSAUX space, and on the right one of three views: the
// snapshots with a memo per snapshot id, the SYSAUX occupants, or the
// history of SYSAUX size samples. Memos and samples are kept in the tuning
// folder of the connection ("AWR-MEMO.sql", "AWR.sql"), profile files in
// the ANSI code page with CR LF line ends.
//
// Where the sheet is stricter than a plain reading of its design:
// - the report right follows roles granted to roles and names the user as
//   the database does;
// - the report range and the names' span come from the rows of the
//   connected database (other DBIDs stay listed);
// - a report that fails or has no lines writes no file and opens nothing,
//   a file that cannot be written is named with the reason, an empty list
//   writes nothing and says so;
// - the rows of one snapshot share one memo, and an edited row wins over
//   rows still showing the stored text; a line break in a memo is stored as
//   a blank;
// - a sample within the second of the last one, a failed sample query or a
//   history file that cannot be written adds nothing and says why.

#include <map>
#include <optional>
#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_awr : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ------------------------------------------
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::CommandButton cb_sel{"cb_sel"};
  rt::RadioButton rb_awr{"rb_awr"};
  rt::RadioButton rb_ash{"rb_ash"};
  rt::RadioButton rb_local{"rb_local"};
  rt::RadioButton rb_global{"rb_global"};
  rt::RadioButton rb_html{"rb_html"};
  rt::RadioButton rb_text{"rb_text"};
  rt::SingleLineEdit sle_file_path{"sle_file_path"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_file_name1{"sle_file_name1"};
  rt::StaticText st_1{"st_1"};
  rt::CommandButton cb_rep{"cb_rep"};
  rt::SingleLineEdit sle_file_name2{"sle_file_name2"};
  rt::SingleLineEdit sle_file_name3{"sle_file_name3"};
  rt::GroupBox gb_2{"gb_2"};
  rt::GroupBox gb_3{"gb_3"};
  rt::GroupBox gb_4{"gb_4"};
  rt::GroupBox gb_5{"gb_5"};
  rt::Line ln_1{"ln_1"};
  rt::Line ln_2{"ln_2"};
  app::uo_datawindow dw_set{"dw_set"};
  app::uo_datawindow dw_rep{"dw_rep"};
  rt::CheckBox cbx_set{"cbx_set"};
  rt::StaticText st_4{"st_4"};
  rt::StaticText st_5{"st_5"};
  app::uo_datawindow dw_save{"dw_save"};
  rt::CommandButton cb_save{"cb_save"};
  rt::RadioButton rb_snapshot{"rb_snapshot"};
  rt::RadioButton rb_occupant{"rb_occupant"};
  rt::RadioButton rb_size_trend{"rb_size_trend"};
  app::uo_datawindow dw_occupant{"dw_occupant"};
  rt::GroupBox gb_1{"gb_1"};
  rt::GroupBox gb_6{"gb_6"};

  // --- instance variables ---------------------------------------------------
  std::string is_db_name;
  double id_dbid = 0;

  // --- scripts --------------------------------------------------------------
  void create() override;
  void destroy() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  // F5, as the query button's caption says, queries.
  void key(long key, unsigned long keyflags) override;
  int wf_file_name();
  int wf_data_reset();
  void cb_sel_clicked() { trigger_event("ue_select"); }
  void cbx_node1_clicked() { wf_file_name(); }
  void cbx_node2_clicked() { wf_file_name(); }
  void cbx_node3_clicked() { wf_file_name(); }
  void rb_awr_clicked() { wf_file_name(); }
  void rb_ash_clicked() { wf_file_name(); }
  void rb_local_clicked() { wf_file_name(); }
  void rb_global_clicked() { wf_file_name(); }
  void rb_html_clicked() { wf_file_name(); }
  void rb_text_clicked() { wf_file_name(); }
  void cb_rep_clicked();
  void cb_save_clicked();
  void rb_snapshot_clicked() { wf_data_reset(); }
  void rb_occupant_clicked() { wf_data_reset(); }
  void rb_size_trend_clicked() { wf_data_reset(); }

 private:
  // The snapshots of the connected database among the listed rows.
  struct Span {
    double fr_snap_id = 0, to_snap_id = 0;
    DateTime fr_time, to_time;
  };
  std::optional<Span> listed_span() const;
  // The tuning folder as the sheets build paths ("...\tuning\SECTION"),
  // made when missing; nullopt, with the reason, when the section cannot
  // name a folder there.
  std::optional<std::string> tuning_folder(std::string* why = nullptr) const;
  void save_memos(const std::string& folder);
  void save_sample(const std::string& folder);
  void say(const std::string& text) const;
  // A message that something asked for could not be done (a file, a folder,
  // a measurement): shown with the stop sign.
  void say_failed(const std::string& text) const;

  // The memo each snapshot id showed when the memo file was last read into
  // the list: a row whose memo differs from it has been edited.
  std::map<double, Value> loaded_memo_;
};

}  // namespace orvex::halvard
