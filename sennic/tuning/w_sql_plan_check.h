#pragma once
// w_sql_plan_check: the SQL IDs that ran with two or more plans in a
// period, from the cursor caches ("NOW") or the workload repository of the
// connected database ("HIST"), and for the current row why its cursors were
// not shared and how their optimizer environments differ.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_plan_check : public app::w_zr_basesheet {
 public:
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_cursor{"dw_cursor"};
  app::uo_datawindow dw_opt_env{"dw_opt_env"};
  rt::CheckBox cbx_diff{"cbx_diff"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};
  rt::GroupBox gb_4{"gb_4"};
  rt::GroupBox gb_1{"gb_1"};

  std::string is_data_cls = "NOW";
  std::string is_microhelp;

  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void wf_dw_change(const std::string& as_data_cls);
  void rb_now_clicked();
  void rb_hist_clicked();
  void cbx_except_nonbiz_sql_clicked();
  void cbx_diff_clicked();
  void dw_base_rowfocuschanged(long currentrow) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
};

}  // namespace orvex::sennic
