#pragma once
// w_sql_monitor: the database's real-time SQL monitoring. For a period of
// execution starts and filters (user, SQL ID, session, module, action,
// status, SYS and parallel execution servers left out) the list shows one
// row per monitored execution and process of every instance. The detail tab
// below shows the selected execution's full SQL text, its monitored plan,
// Oracle's text report, or a two-row comparison that the row buttons
// "Original SQL" and "Tuning SQL" fill; only the page in view is loaded.
// "HTML Report" saves Oracle's HTML report of the execution in the report
// folder and opens it in the web browser. Always current data.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_monitor : public app::w_zr_basesheet {
 public:
  // The page of tab_dtl in view: 1 tp_sql, 2 tp_plan, 3 tp_ash, 4 tp_comp.
  int is_active_tab = 1;
  // The SQL ID whose text the SQL text page shows.
  std::string is_prev_sql_id;

  // --- the form, in creation order ----------------------------------------
  rt::GroupBox gb_4{"gb_4"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::GroupBox gb_2{"gb_2"};
  rt::RadioButton rb_status_all{"rb_status_all"};
  rt::RadioButton rb_status_executing{"rb_status_executing"};
  rt::RadioButton rb_status_manual{"rb_status_manual"};
  rt::GroupBox gb_node{"gb_node"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::StaticText st_7{"st_7"};
  rt::SingleLineEdit sle_user_name{"sle_user_name"};
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::StaticText st_3{"st_3"};
  rt::SingleLineEdit sle_module{"sle_module"};
  rt::StaticText st_4{"st_4"};
  rt::SingleLineEdit sle_action{"sle_action"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_session_id{"sle_session_id"};
  rt::CheckBox cbx_except_sys{"cbx_except_sys"};
  rt::CheckBox cbx_except_slave{"cbx_except_slave"};
  rt::Tab tab_dtl{"tab_dtl"};
  rt::TabPage tp_sql{"tp_sql"};
  rt::MultiLineEdit mle_sql{"mle_sql"};
  rt::TabPage tp_plan{"tp_plan"};
  app::uo_datawindow dw_plan{"dw_plan"};
  rt::TabPage tp_ash{"tp_ash"};
  rt::MultiLineEdit mle_rep{"mle_rep"};
  rt::TabPage tp_comp{"tp_comp"};
  app::uo_datawindow dw_comp{"dw_comp"};
  rt::CommandButton cb_copy{"cb_copy"};
  rt::CommandButton cb_html_report{"cb_html_report"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_select() override;
  void dw_base_rowfocuschanged(long currentrow) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void tab_dtl_selectionchanged(int oldindex, int newindex);
  void cb_copy_clicked();
  void cb_html_report_clicked();

  // "SQLSTAT" hands over current data for the period the edits show.
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;

 private:
  // Every column value of a list row into a row of the compare grid.
  void wf_copy_to_compare(long row, long compare_row);
  // A message box of the HTML report that could not be made.
  void wf_report_failed(const std::string& text);

  // How often the list's rowfocuschanged script has run: a query whose
  // retrieval raised it (the grid does when row 1 becomes current) does not
  // trigger it again, so the page in view is loaded once.
  long il_focus_runs_ = 0;
};

}  // namespace orvex::sennic
