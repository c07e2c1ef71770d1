#pragma once
// `w_ana_ash`: the host's active-session-history analysis sheet, ancestor of
// w_mon_ash. It lists the samples of d_ana_ash_list for a period and the
// chosen instances, narrowed by user, session, SQL ID, object, event and the
// waiting and blocked states.
//
// Opening: with gst_parm filled (str holds at least one element) it reads
// str 1 the data class ("NOW": GV$ACTIVE_SESSION_HISTORY, "HIST":
// DBA_HIST_ACTIVE_SESS_HISTORY), str 2 and 3 the period "yyyymmddhhmmss",
// num 1 the instance (its box alone is ticked) and num 2 the SID, then
// clears the record. Without it: "NOW", the last hour by the database clock,
// the boxes of the instances present ticked.
//
// Its rows hand their SQL over with the sheet's data class and period.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::app {

class w_ana_ash : public w_zr_basesheet {
 public:
  w_ana_ash();

  // The data class, "NOW" or "HIST".
  std::string is_data_cls = "NOW";

  rt::GroupBox gb_3{"gb_3"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_fr_time{"em_fr_time"};
  rt::StaticText st_2{"st_2"};
  rt::EditMask em_to_time{"em_to_time"};
  rt::GroupBox gb_2{"gb_2"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::GroupBox gb_node{"gb_node"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::StaticText st_7{"st_7"};
  rt::SingleLineEdit sle_user_name{"sle_user_name"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_session_id{"sle_session_id"};
  rt::StaticText st_8{"st_8"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::StaticText st_3{"st_3"};
  rt::SingleLineEdit sle_object_owner{"sle_object_owner"};
  rt::StaticText st_4{"st_4"};
  rt::SingleLineEdit sle_object_name{"sle_object_name"};
  rt::StaticText st_5{"st_5"};
  rt::SingleLineEdit sle_event_name{"sle_event_name"};
  rt::CheckBox cbx_waiting{"cbx_waiting"};
  rt::CheckBox cbx_blocked{"cbx_blocked"};

  void create() override;
  void open() override;
  void ue_select() override;
  void ue_filter() override;
  SqlHandover sql_handover(const uo_datawindow& grid, long row) override;
  virtual void rb_now_clicked();
  virtual void rb_hist_clicked();
};

}  // namespace orvex::app
