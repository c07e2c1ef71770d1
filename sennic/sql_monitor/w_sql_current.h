#pragma once
// w_sql_current: the profile of the SQL that the instances hold in their
// shared pools now. For a period of last activity, the chosen instances and
// a minimum average elapsed time per execution, the profile grid counts the
// statements of each parsing schema, module and command type in eight
// bands of average elapsed seconds; a double-click on a count lists the
// child cursors behind it in the cursor grid, from which the row buttons
// open the SQL text or the SQL analysis sheet. Always current data.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_current : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ----------------------------------------
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_1{"st_1"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::StaticText st_2{"st_2"};
  app::uo_datawindow dw_dtl{"dw_dtl"};
  rt::CheckBox cbx_tool_except{"cbx_tool_except"};
  rt::CheckBox cbx_biz_schema_only{"cbx_biz_schema_only"};
  rt::CheckBox cbx_command_compress{"cbx_command_compress"};
  rt::StaticText st_3{"st_3"};
  rt::EditMask em_sec_limit{"em_sec_limit"};
  rt::GroupBox gb_4{"gb_4"};
  rt::GroupBox gb_node{"gb_node"};
  rt::GroupBox gb_1{"gb_1"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_dtl_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  void dw_dtl_ue_callmenu(std::string as_calltype, long al_row);

  // "SQLSTAT" hands over current data for the period the edits show.
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
};

}  // namespace orvex::sennic
