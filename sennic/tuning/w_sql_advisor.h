#pragma once
// w_sql_advisor: runs Oracle's SQL Tuning Advisor for one SQL ID. The top
// row takes the SQL ID, the data class (current data or the workload
// repository's, over the snapshot interval that ends at the handed-over
// snapshot), the time limit and Auto Drop; the task list shows the tasks
// named after the SQL ID and class; a run drops this user's task of that
// name, creates and executes it anew and shows its report, the statistics
// of the plans it test-executed and, when it built a SQL profile, the
// profile's outline as one hint comment.

#include <cstdint>
#include <string>

#include "host/app/uo_datawindow.h"
#include "host/db/transaction.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_advisor : public app::w_zr_basesheet {
 public:
  rt::Tab tab_dtl{"tab_dtl"};
  rt::TabPage tp_rep{"tp_rep"};
  rt::MultiLineEdit mle_sql{"mle_sql"};
  rt::TabPage tp_plan{"tp_plan"};
  app::uo_datawindow dw_plan_now{"dw_plan_now"};
  app::uo_datawindow dw_plan{"dw_plan"};
  rt::MultiLineEdit mle_plan{"mle_plan"};
  rt::TabPage tp_sqlstat{"tp_sqlstat"};
  app::uo_datawindow dw_ash{"dw_ash"};
  rt::TabPage tp_bind{"tp_bind"};
  app::uo_datawindow dw_bind{"dw_bind"};
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::CommandButton cb_copy{"cb_copy"};
  rt::CommandButton cb_run_sta{"cb_run_sta"};
  rt::EditMask em_limit{"em_limit"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_3{"st_3"};
  rt::CheckBox cbx_auto_drop{"cbx_auto_drop"};
  rt::GroupBox gb_1{"gb_1"};

  std::string is_sql_id;
  // "NOW" or "HIST"; null when the record held a SQL ID alone.
  Value is_data_cls = "NOW";
  // The snapshot of "HIST" data, whole (a snapshot id past 32767 included).
  std::int64_t il_snap_id = 0;
  int is_active_tab = 1;

  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;

  void tab_dtl_selectionchanged(long oldindex, long newindex);
  void rb_now_clicked();
  void rb_hist_clicked();
  void cb_copy_clicked();
  void cb_run_sta_clicked();

  // The run's task name and description for a SQL ID, by the data class.
  std::string task_name(const std::string& sql_id) const;
  std::string task_description(const std::string& sql_id) const;

 private:
  bool hist() const { return is_data_cls == Value("HIST"); }
  // Runs one advisor step; on an error empties the pages and says why.
  bool step(const std::string& block, std::vector<db::Var> vars);
  void clear_pages();
};

}  // namespace orvex::sennic
