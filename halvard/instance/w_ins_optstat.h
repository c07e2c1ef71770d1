#pragma once
// w_ins_optstat: how the database gathers optimizer statistics: the
// preferences beside their defaults (d_ins_optstat_pref, or
// d_ins_optstat_pref_10 on version 10 and earlier), the table statistics of
// the business schemas by owner (d_ins_optstat_tab_sum) and the operations
// without a single target (d_ins_optstat_oper_list). Read when asked.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_optstat : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  app::uo_datawindow dw_tab{"dw_tab"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_oper{"dw_oper"};

  w_ins_optstat() { ib_start_retrieve = false; }

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_postopen() override;
  void ue_select() override;
};

}  // namespace orvex::halvard
