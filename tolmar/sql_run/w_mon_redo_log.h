#pragma once
// w_mon_redo_log: the redo activity of every instance in three stacked
// grids: the redo log buffer (the parameter against what the SGA holds), the
// online redo log files with their groups and states, and the log switches
// of the current month, by hour for yesterday and today and by day before
// that. One query fills all three.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_redo_log : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  app::uo_datawindow dw_file{"dw_file"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_hist{"dw_hist"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
};

}  // namespace orvex::tolmar
