#pragma once
// w_mon_session: the session monitor. Lists the user sessions of instances
// 1 to 3 that logged on within a period, narrowed on the database side by
// status, user or schema, SID, SQL ID, blocked or waiting state, wait event,
// machine or terminal, program and module; on the client by the owner and
// name of the object a session waits on, and without GoldenGate sessions.
// It refreshes itself on a timer and moves back to the session that was
// current before every retrieval. The rows' buttons jump to the blocker,
// open the SQL text, the SQL analysis sheet, the table information view or
// the measurement sheet, and copy a kill statement to the clipboard.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_session : public app::w_zr_basesheet {
 public:
  rt::GroupBox gb_3{"gb_3"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_fr_time{"em_fr_time"};
  rt::StaticText st_2{"st_2"};
  rt::EditMask em_to_time{"em_to_time"};
  rt::GroupBox gb_2{"gb_2"};
  rt::RadioButton rb_status_all{"rb_status_all"};
  rt::RadioButton rb_status_active{"rb_status_active"};
  rt::GroupBox gb_1{"gb_1"};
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
  rt::CheckBox cbx_blocked{"cbx_blocked"};
  rt::CheckBox cbx_waiting{"cbx_waiting"};
  rt::StaticText st_9{"st_9"};
  rt::SingleLineEdit sle_machine{"sle_machine"};
  rt::StaticText st_10{"st_10"};
  rt::SingleLineEdit sle_program{"sle_program"};
  rt::StaticText st_11{"st_11"};
  rt::SingleLineEdit sle_module{"sle_module"};
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::StaticText st_12{"st_12"};
  rt::EditMask em_sec{"em_sec"};
  rt::StaticText st_13{"st_13"};
  rt::CheckBox cbx_plsql{"cbx_plsql"};
  rt::CheckBox cbx_except_ogg{"cbx_except_ogg"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void ue_filter() override;
  void rb_status_all_clicked();
  void rb_status_active_clicked();
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
};

}  // namespace orvex::tolmar
