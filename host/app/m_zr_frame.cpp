#include "host/app/m_zr_frame.h"

#include "host/app/w_zr_frame.h"

namespace orvex::app {

namespace {

struct Area {
  std::string item, text;
};

const std::vector<Area>& areas() {
  static const std::vector<Area> a{{"m_mon", "Monitoring"}, {"m_sql", "SQL"}, {"m_ins", "Instance"}};
  return a;
}

}  // namespace

const std::vector<MenuSheet>& menu_sheets() {
  static const std::vector<MenuSheet> sheets{
      {"m_mon.m_mon_session", "w_mon_session", "Session Monitor"},
      {"m_mon.m_mon_block_sess", "w_mon_block_sess", "Blocking Sessions"},
      {"m_mon.m_mon_lock", "w_mon_lock", "Lock Monitor"},
      {"m_mon.m_mon_transaction", "w_mon_transaction", "Active Transactions"},
      {"m_mon.m_mon_ash", "w_mon_ash", "Active Session History"},
      {"m_mon.m_mon_sql", "w_mon_sql", "SQL Run Measurement"},
      {"m_mon.m_mon_workarea", "w_mon_workarea", "SQL Work Areas"},
      {"m_mon.m_mon_redo_log", "w_mon_redo_log", "Redo Log"},
      {"m_mon.m_mon_res", "w_mon_res", "Resource Usage"},
      {"m_mon.m_mon_trend", "w_mon_trend", "Resource Trend"},
      {"m_sql.m_sql_analysis", "w_sql_analysis", "SQL Analysis"},
      {"m_sql.m_sql_topsql", "w_sql_topsql", "Top SQL"},
      {"m_sql.m_sql_search", "w_sql_search", "SQL Search"},
      {"m_sql.m_sql_compare", "w_sql_compare", "SQL Compare"},
      {"m_sql.m_sql_current", "w_sql_current", "Current SQL"},
      {"m_sql.m_sql_monitor", "w_sql_monitor", "SQL Monitor"},
      {"m_sql.m_sql_tuning", "w_sql_tuning", "SQL Tuning Worksheet"},
      {"m_sql.m_sql_advisor", "w_sql_advisor", "SQL Tuning Advisor"},
      {"m_sql.m_sql_plan_check", "w_sql_plan_check", "SQL Plan Check"},
      {"m_sql.m_sql_accesspattern", "w_sql_accesspattern", "Table Access Pattern"},
      {"m_sql.m_sql_fullscan", "w_sql_fullscan", "Full Scan SQL"},
      {"m_sql.m_sql_literal", "w_sql_literal", "Literal SQL"},
      {"m_sql.m_sql_plsql_program", "w_sql_plsql_program", "PL/SQL Program Analysis"},
      {"m_ins.m_ins_db", "w_ins_db", "Database Information"},
      {"m_ins.m_ins_alert_log", "w_ins_alert_log", "Alert Log"},
      {"m_ins.m_ins_db_feature_usage", "w_ins_db_feature_usage", "Feature Usage"},
      {"m_ins.m_ins_param", "w_ins_param", "Parameters"},
      {"m_ins.m_ins_priv", "w_ins_priv", "Privileges"},
      {"m_ins.m_ins_tbs", "w_ins_tbs", "Tablespaces"},
      {"m_ins.m_ins_optstat", "w_ins_optstat", "Optimizer Statistics"},
      {"m_ins.m_ins_optstat_operation", "w_ins_optstat_operation", "Optimizer Statistics Operations"},
      {"m_ins.m_ins_awr", "w_ins_awr", "AWR Report"},
      {"m_ins.m_ins_db_summary_report", "w_ins_db_summary_report", "Database Summary Report"},
      {"m_ins.m_ins_manual_awr", "w_ins_manual_awr", "Manual Snapshot"},
      {"m_ins.m_ins_mawr_analysis", "w_ins_mawr_analysis", "Snapshot Repository Analysis"},
      {"m_ins.m_ins_mawr_setting", "w_ins_mawr_setting", "Snapshot Repository Settings"},
      {"m_ins.m_ins_scheduler", "w_ins_scheduler", "Scheduler Jobs"},
      {"m_ins.m_ins_scheduler_autotask", "w_ins_scheduler_autotask", "Automatic Maintenance Tasks"},
      {"m_ins.m_ins_scheduler_script", "w_ins_scheduler_script", "Job Scripts"},
  };
  return sheets;
}

std::string menu_text_of(std::string_view window_class) {
  for (const MenuSheet& s : menu_sheets())
    if (s.window == window_class) return s.text;
  return {};
}

m_zr_frame::m_zr_frame() : rt::Menu("m_zr_frame") {
  for (const Area& a : areas()) add(a.item, a.text);
  for (const MenuSheet& s : menu_sheets()) {
    const std::size_t dot = s.item.find('.');
    rt::MenuItem& area = item(s.item.substr(0, dot));
    rt::MenuItem& entry = area.add(s.item.substr(dot + 1), s.text);
    const std::string window = s.window;
    entry.on("clicked", [window](const rt::Args&) -> long {
      frame().open_from_menu(window);
      return 0;
    });
  }
}

}  // namespace orvex::app
