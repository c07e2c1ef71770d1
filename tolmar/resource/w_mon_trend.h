#pragma once
// w_mon_trend: the trend dashboard. For the ticked instances among 1 to 3:
// the newest host CPU as bars and the session counts at the top, and the
// last hour's trends below: host CPU, user transactions per second and an
// extra system metric chosen by six radios (left), the services' DB time
// per second, calls per second and DB time per call, which share one set of
// rows (right). It refreshes itself on a timer; the graph-type command
// gives all six graphs the type chosen for the CPU graph.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_trend : public app::w_zr_basesheet {
 public:
  rt::GroupBox gb_2{"gb_2"};
  app::uo_datawindow dw_cpu_trend{"dw_cpu_trend"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_sec{"em_sec"};
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_6{"st_6"};
  rt::StaticText st_time{"st_time"};
  app::uo_datawindow dw_tps_trend{"dw_tps_trend"};
  app::uo_datawindow dw_metric_trend{"dw_metric_trend"};
  app::uo_datawindow dw_dbtime_ps{"dw_dbtime_ps"};
  app::uo_datawindow dw_call_ps{"dw_call_ps"};
  app::uo_datawindow dw_dbtime_pc{"dw_dbtime_pc"};
  rt::GroupBox gb_node{"gb_node"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  app::uo_datawindow dw_sess{"dw_sess"};
  rt::RadioButton rb_wait_ratio{"rb_wait_ratio"};
  rt::RadioButton rb_gets{"rb_gets"};
  rt::RadioButton rb_exec{"rb_exec"};
  rt::RadioButton rb_chng{"rb_chng"};
  rt::RadioButton rb_sess{"rb_sess"};
  rt::RadioButton rb_time{"rb_time"};
  rt::CheckBox cbx_metric_trend{"cbx_metric_trend"};
  rt::StaticText st_5{"st_5"};
  rt::StaticText st_7{"st_7"};
  rt::StaticText st_8{"st_8"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void ue_changegraphtype() override;
  void rb_clicked();
  void cbx_metric_trend_clicked();
  void dw_cpu_trend_ue_callmenu(std::string as_calltype, long al_row);

 private:
  void look();
};

}  // namespace orvex::tolmar
