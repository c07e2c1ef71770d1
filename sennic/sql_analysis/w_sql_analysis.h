#pragma once
// w_sql_analysis: the detail sheet of one SQL ID. Opened by f_com_sql with
// the SQL ID, the data class ("NOW" or "HIST") and a period
// ("yyyymmddhhmm") in gst_parm.str 1 to 4, or from the menu without them.
// Its cursor list shows the SQL ID's cursors now in the shared pool ("NOW")
// or its statistics per workload-repository snapshot over the period
// ("HIST").

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_analysis : public app::w_zr_basesheet {
 public:
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_1{"st_1"};
  rt::GroupBox gb_4{"gb_4"};

  // The data class, "NOW" or "HIST"; null when the opening record held only
  // a SQL ID, which counts as any class other than "NOW".
  Value is_data_cls = "HIST";
  // The SQL ID of the sheet: from the record, then from sle_sql_id at every
  // retrieval.
  std::string is_sql_id;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void rb_now_clicked();
  void rb_hist_clicked();

 private:
  bool is_now() const { return is_data_cls == Value("NOW"); }
};

}  // namespace orvex::sennic
