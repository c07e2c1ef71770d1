#pragma once
// w_ins_scheduler_autotask: the automatic maintenance tasks with their
// clients (d_ins_scheduler_autotask_task), and for the current task the
// windows of its client's window group (d_ins_scheduler_autotask_window)
// and the client's history (d_ins_scheduler_autotask_hist). Every move to a
// row reloads both lower grids; a retrieval that finds no task empties them.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_scheduler_autotask : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  app::uo_datawindow dw_window{"dw_window"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_hist{"dw_hist"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_postopen() override;
  void ue_select() override;
  void dw_base_rowfocuschanged(long currentrow) override;
};

}  // namespace orvex::halvard
