#pragma once
// w_ins_manual_awr: snapshots of every instance's counters taken on demand,
// without the workload repository. Each press of "Create Snapshot" reads the
// time model, statistics and wait events, the system metrics with the
// memory figures, the segment statistics and the shared SQL area into
// snapshot grids the user does not see; from the second press on it compares
// the new snapshot with the one before and fills seven result pages with
// each counter's change (for statistics also per second; for metrics and
// memory the two readings side by side). Nothing is written to the database.

#include <string>
#include <vector>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_manual_awr : public app::w_zr_basesheet {
 public:
  app::uo_datawindow dw_sta_fr{"dw_sta_fr"};
  app::uo_datawindow dw_sta_to{"dw_sta_to"};
  rt::CommandButton cb_snap{"cb_snap"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_file_path{"sle_file_path"};
  rt::CommandButton cb_save1{"cb_save1"};
  rt::Tab tb_rs{"tb_rs"};
  rt::TabPage tp_tim{"tp_tim"};
  rt::TabPage tp_sta{"tp_sta"};
  rt::TabPage tp_evn{"tp_evn"};
  rt::TabPage tp_mtr{"tp_mtr"};
  rt::TabPage tp_res{"tp_res"};
  rt::TabPage tp_seg{"tp_seg"};
  rt::TabPage tp_sql{"tp_sql"};
  app::uo_datawindow tp_tim_dw{"dw_tim_rs"};
  app::uo_datawindow tp_sta_dw{"dw_sta_rs"};
  app::uo_datawindow tp_evn_dw{"dw_evn_rs"};
  app::uo_datawindow tp_mtr_dw{"dw_mtr_rs"};
  app::uo_datawindow tp_res_dw{"dw_res_rs"};
  app::uo_datawindow tp_seg_dw{"dw_seg_rs"};
  app::uo_datawindow tp_sql_dw{"dw_sql_rs"};
  rt::CheckBox cbx_value_check{"cbx_value_check"};
  app::uo_datawindow dw_res_fr{"dw_res_fr"};
  app::uo_datawindow dw_res_to{"dw_res_to"};
  app::uo_datawindow dw_seg_fr{"dw_seg_fr"};
  app::uo_datawindow dw_seg_to{"dw_seg_to"};
  app::uo_datawindow dw_sql_fr{"dw_sql_fr"};
  app::uo_datawindow dw_sql_to{"dw_sql_to"};
  rt::EditMask em_limit{"em_limit"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::CommandButton cb_save2{"cb_save2"};
  rt::CheckBox cbx_exc_mtr{"cbx_exc_mtr"};
  rt::CheckBox cbx_exc_seg{"cbx_exc_seg"};
  rt::CheckBox cbx_exc_sql{"cbx_exc_sql"};
  rt::CheckBox cbx_stat_prime{"cbx_stat_prime"};
  rt::GroupBox gb_1{"gb_1"};

  // The result grids, which `open` points at the pages' grids.
  app::uo_datawindow* dw_tim_rs = nullptr;
  app::uo_datawindow* dw_sta_rs = nullptr;
  app::uo_datawindow* dw_evn_rs = nullptr;
  app::uo_datawindow* dw_mtr_rs = nullptr;
  app::uo_datawindow* dw_res_rs = nullptr;
  app::uo_datawindow* dw_seg_rs = nullptr;
  app::uo_datawindow* dw_sql_rs = nullptr;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void destroy() override;
  void open() override;
  void ue_postopen() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_filter() override;
  void cb_snap_clicked();
  void cbx_exc_mtr_clicked();
  void cbx_exc_seg_clicked();
  void cbx_exc_sql_clicked();
  void cbx_value_check_clicked();
  void cbx_stat_prime_clicked();
  void em_limit_modified();
  void cb_save1_clicked();
  void cb_save2_clicked();

  // The tab's scripts, which build the seven pages with their grids and
  // release them again.
  long tb_rs_create();
  long tb_rs_destroy();

 private:
  struct ResultPage {
    rt::TabPage& page;
    app::uo_datawindow& grid;
    const char* caption;
    const char* object;
    int width, height;
  };
  std::vector<ResultPage> result_pages();
  // A page both exports write: its grid, its name piece and the box that
  // leaves it out when ticked (none for the statistics pages).
  struct ExportPage {
    app::uo_datawindow* grid;
    const char* piece;
    const rt::CheckBox* exclusion;
  };
  std::vector<ExportPage> export_pages();
  // The name stem of both exports, from row 1 of the "DB Time" page.
  Value wf_file_stem() const;
  // One message box naming each file (or worksheet) not written and why.
  void wf_report_unsaved(const std::vector<std::string>& failures);
  std::vector<app::uo_datawindow*> result_grids() const;
  // One press's turn of a page's begin, end and result grids, all sorted by
  // `sort`: on the first press the begin grid is retrieved and the result
  // shows it; on a later one the end grid's rows become the begin rows, the
  // end grid is retrieved and the result starts as the begin rows. The end
  // rows to compare, or -1 when there is nothing to compare.
  static long turn_snapshot(app::uo_datawindow& fr, app::uo_datawindow& to, app::uo_datawindow& rs,
                            const std::string& sort);
  void snap_statistics();
  void snap_resource();
  // The segment and SQL kinds: the same cycle on their own grids and key;
  // an end row without a begin row is added with its totals as deltas.
  void snap_added(app::uo_datawindow& fr, app::uo_datawindow& to, app::uo_datawindow& rs,
                  const std::string& sort, const std::vector<std::string>& key,
                  const std::vector<std::string>& counters);
};

}  // namespace orvex::halvard
