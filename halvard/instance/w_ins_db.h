#pragma once
// w_ins_db: the connected database on one page: its identity form
// (d_ins_db_database, with the data and segment sizes on request), every
// instance's CPUs and memory (d_ins_db_instance), and for the instance in
// focus its recorded start-ups (d_ins_db_instance_hist) and the pie of its
// physical memory (d_ins_db_mem_grp), rebuilt at every move of the focus.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_db : public app::w_zr_basesheet {
 public:
  app::uo_datawindow dw_inst{"dw_inst"};
  rt::CheckBox cbx_show_data_size{"cbx_show_data_size"};
  app::uo_datawindow dw_inst_hist{"dw_inst_hist"};
  app::uo_datawindow dw_mem{"dw_mem"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void dw_inst_rowfocuschanged(long currentrow);
};

}  // namespace orvex::halvard
