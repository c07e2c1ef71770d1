#pragma once
// w_ins_mawr_analysis ("DB Time"): the snapshot repository over a range of
// days and a daily window of hours. A retrieval lists the stored snapshots
// of the period with their totals and ranks its top SQL, tables and wait
// events on the tab pages, each SQL with its state on the tuning worksheet;
// a double-click on the list graphs the clicked measure by hour of day with
// the chosen aggregate. The top-SQL button opens the SQL analysis for the
// sheet's period, a double-click on a table its table information.
//
// The sheet binds its grids only when the log-on user reaches the
// repository; nothing is retrieved on opening.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/datawindow_control.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_mawr_analysis : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::RadioButton rb_sum{"rb_sum"};
  rt::RadioButton rb_avg{"rb_avg"};
  rt::RadioButton rb_max{"rb_max"};
  rt::RadioButton rb_min{"rb_min"};
  rt::GroupBox gb_node{"gb_node"};
  rt::EditMask em_topn{"em_topn"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_10{"st_10"};
  rt::StaticText st_11{"st_11"};
  rt::Tab tab_dtl{"tab_dtl"};
  rt::TabPage tp_grp{"tp_grp"};
  rt::TabPage tp_sql{"tp_sql"};
  rt::TabPage tp_tab{"tp_tab"};
  rt::TabPage tp_evt{"tp_evt"};
  dw::DataWindowControl dw_grp{"dw_grp"};
  app::uo_datawindow dw_sql{"dw_sql"};
  app::uo_datawindow dw_tab{"dw_tab"};
  app::uo_datawindow dw_evt{"dw_evt"};

  // The page grids, which open points at the grids of the four pages.
  dw::DataWindowControl* idw_grp = nullptr;
  dw::DataWindowControl* idw_sql = nullptr;
  dw::DataWindowControl* idw_tab = nullptr;
  dw::DataWindowControl* idw_evt = nullptr;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void destroy() override;
  void open() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_select() override;
  void ue_changegraphtype() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_sql_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  void dw_tab_doubleclicked(long row, std::string dwo_name);
  void tab_dtl_selectionchanged(long oldindex, long newindex);

  // A date edit's day as "yyyymmdd"; empty when the edit holds no date.
  static std::string day_of(const rt::EditMask& em);
};

}  // namespace orvex::halvard
