#pragma once
// w_mon_block_sess: the blocking chains of every instance as a tree, each
// session under the head of its chain with its level and details. A row
// hands its SQL to the SQL analysis sheet or opens the host's
// active-session-history sheet on its session for the last hour; the list
// refreshes itself on a timer.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_block_sess : public app::w_zr_basesheet {
 public:
  rt::EditMask em_sec{"em_sec"};
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::StaticText st_12{"st_12"};
  rt::StaticText st_13{"st_13"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_select() override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
};

}  // namespace orvex::tolmar
