#pragma once
// w_sql_advisor: the SQL Tuning Advisor sheet of one SQL ID, as far as its
// opening: the SQL ID, the data class and, for the workload repository's
// data, the snapshot that a hand-over (open_sql_advisor, from the SQL
// analysis sheet) puts into gst_parm. Its task list and runs come with the
// tuning sheets.

#include <cstdint>
#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_advisor : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::GroupBox gb_1{"gb_1"};

  std::string is_sql_id;
  // "NOW" or "HIST"; null when the record held a SQL ID alone.
  Value is_data_cls = "NOW";
  // The snapshot of "HIST" data, whole (a snapshot id past 32767 included).
  std::int64_t il_snap_id = 0;

  void create() override;
  void open() override;
  // Nothing to list before the advisor's tasks arrive.
  void ue_select() override {}
};

}  // namespace orvex::sennic
