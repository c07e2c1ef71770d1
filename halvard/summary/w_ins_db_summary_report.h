#pragma once
// w_ins_db_summary_report: the database summary report. Seven pages of the
// database and up to three of its instances: instance facts, performance
// indicators, DB time per second by hour of the day, objects per user, the
// busiest segments, the top SQL and the state of optimizer statistics. The
// performance, segment and top SQL pages follow the data class: current
// data since instance start-up, or history over a period of days with a
// daily time window; the DB time per second page exists for history only;
// the other three always show the current state. Nothing is retrieved until
// the user asks; the radio buttons only switch objects and the period.

#include <string>
#include <vector>

#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/datawindow_control.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_db_summary_report : public app::w_zr_basesheet {
 public:
  // --- the pages and their grids (plain DataWindow controls) --------------
  rt::Tab tab_dtl{"tab_dtl"};
  rt::TabPage tp_ins{"tp_ins"};
  rt::TabPage tp_per{"tp_per"};
  rt::TabPage tp_tps{"tp_tps"};
  rt::TabPage tp_obj{"tp_obj"};
  rt::TabPage tp_seg{"tp_seg"};
  rt::TabPage tp_sql{"tp_sql"};
  rt::TabPage tp_sta{"tp_sta"};
  dw::DataWindowControl dw_ins{"dw_ins"};
  dw::DataWindowControl dw_per{"dw_per"};
  dw::DataWindowControl dw_tps{"dw_tps"};
  dw::DataWindowControl dw_obj{"dw_obj"};
  dw::DataWindowControl dw_seg{"dw_seg"};
  dw::DataWindowControl dw_sql{"dw_sql"};
  dw::DataWindowControl dw_sta{"dw_sta"};

  // --- the strip of choices --------------------------------------------------
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::DatePicker dp_fr_dt{"dp_fr_dt"};
  rt::DatePicker dp_to_dt{"dp_to_dt"};
  rt::CheckBox cbx_show_data_size{"cbx_show_data_size"};
  rt::EditMask em_limit_rows{"em_limit_rows"};
  rt::StaticText st_12{"st_12"};
  rt::CommandButton cb_report{"cb_report"};
  rt::ProgressBar hpb_stat{"hpb_stat"};
  rt::GroupBox gb_node{"gb_node"};
  rt::GroupBox gb_2{"gb_2"};
  rt::GroupBox gb_4{"gb_4"};
  rt::StaticText st_10{"st_10"};
  rt::StaticText st_11{"st_11"};

  // --- instance variables ----------------------------------------------------
  // The page grids; `open` sets them, every later script reaches the grids
  // through them.
  dw::DataWindowControl* idw_ins = nullptr;
  dw::DataWindowControl* idw_per = nullptr;
  dw::DataWindowControl* idw_obj = nullptr;
  dw::DataWindowControl* idw_sql = nullptr;
  dw::DataWindowControl* idw_tps = nullptr;
  dw::DataWindowControl* idw_sta = nullptr;
  dw::DataWindowControl* idw_seg = nullptr;
  // "HIST" or "NOW"; only the two radio buttons change it.
  std::string is_data_cls = "HIST";

  // --- scripts -------------------------------------------------------------
  void create() override;
  void destroy() override;
  void open() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_select() override;
  void rb_now_clicked();
  void rb_hist_clicked();
  void cb_report_clicked();

  // The seven page grids in page order.
  std::vector<dw::DataWindowControl*> page_grids();
};

}  // namespace orvex::halvard
