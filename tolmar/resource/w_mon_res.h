#pragma once
// w_mon_res: the resource monitor. One summary row per instance (host CPU,
// the database's share of memory, active sessions, locks); for the
// instance of the current summary row its memory components, five PGA
// measures, the host CPU of the last hour as a graph and, below it, either
// a chosen system metric as a graph or the memory of each process (without
// background processes unless asked). It refreshes itself on a timer; the
// metric is chosen from the host's pick list.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_res : public app::w_zr_basesheet {
 public:
  app::uo_datawindow dw_cpu_grp{"dw_cpu_grp"};
  app::uo_datawindow dw_pga_grp{"dw_pga_grp"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_pga_dtl{"st_pga_dtl"};
  app::uo_datawindow dw_mem{"dw_mem"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  app::uo_datawindow dw_pga{"dw_pga"};
  rt::StaticText st_5{"st_5"};
  rt::CheckBox cbx_process{"cbx_process"};
  rt::CheckBox cbx_bg{"cbx_bg"};
  rt::EditMask em_sec{"em_sec"};
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_stat_name{"sle_stat_name"};
  rt::CommandButton cb_stat_name{"cb_stat_name"};
  rt::StaticText st_metric_unit{"st_metric_unit"};
  rt::StaticText st_now{"st_now"};

  // The instance of the summary's current row, and the metric of the lower graph.
  int ii_inst_id = 1;
  std::string is_metric_name = "Database Time Per Sec";

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_postopen() override;
  void ue_select() override;
  void dw_base_rowfocuschanged(long currentrow) override;
  void cbx_process_clicked();
  void cbx_bg_clicked();
  void sle_stat_name_modified();
  void cb_stat_name_clicked();
  void dw_cpu_grp_ue_callmenu(std::string as_calltype, long al_row);
  void dw_mem_ue_callmenu(std::string as_calltype, long al_row);
};

}  // namespace orvex::tolmar
