// d_sql_monitor_list: the real-time SQL monitoring entries (GV$SQL_MONITOR)
// of every instance, one row per monitored execution and process, filtered
// by user, period of execution start, session, SQL ID, module and action
// prefixes, status and the exclusion of SYS and of parallel execution
// servers; times in seconds. Three row buttons: the SQL analysis, and the
// two rows of the stat-compare grid, which shows the same object.

#include "host/datawindow/object_def.h"
#include "sennic/sql_monitor/d_sql_monitor_list.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column seconds(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,##0.000 ", .align = Align::Right};
}

dw::Column count(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,##0 ", .align = Align::Right};
}

dw::Column centred(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .align = Align::Center};
}

dw::ObjectDef definition() {
  return {
      .name = "d_sql_monitor_list",
      .sql = d_sql_monitor_list_sql,
      .args = {{"as_sys_except", Type::Text},
               {"as_user_name", Type::Text},
               {"adt_fr_time", Type::DateTime},
               {"adt_to_time", Type::DateTime},
               {"an_sid", Type::Number},
               {"as_sql_id", Type::Text},
               {"as_module", Type::Text},
               {"as_action", Type::Text},
               {"as_status", Type::Text},
               {"as_slave_exc_yn", Type::Text}},
      .columns = {centred("inst_id", "Inst"),
                  {.name = "username", .header = "User Name"},
                  {.name = "module", .header = "Module"},
                  {.name = "action", .header = "Action"},
                  {.name = "service_name", .header = "Service Name"},
                  {.name = "program", .shown = false},
                  {.name = "process_name", .header = "Process Name"},
                  centred("sid", "SID"),
                  centred("sess_serial", "Serial"),
                  {.name = "status", .header = "Status"},
                  {.name = "error_message", .header = "Error Message"},
                  {.name = "sql_start_time",
                   .type = Type::DateTime,
                   .header = "SQL Start Time",
                   .format = "[shortdate] [time]",
                   .align = Align::Center},
                  {.name = "sql_id", .header = "SQL ID"},
                  seconds("elapsed_time", "Elapsed Time"),
                  seconds("cpu_time", "CPU Time"),
                  count("buffer_gets", "Buffer Gets"),
                  count("disk_reads", "Disk Reads"),
                  count("direct_writes", "Direct Writes"),
                  seconds("iowait_time", "IOWait Time"),
                  seconds("apwait_time", "APWait Time"),
                  seconds("ccwait_time", "CCWait Time"),
                  seconds("clwait_time", "CLWait Time"),
                  {.name = "is_full_sqltext", .shown = false},
                  {.name = "sql_text", .header = "SQL Text"},
                  {.name = "monitor_key", .type = Type::Number, .shown = false},
                  {.name = "sql_exec_id", .type = Type::Number, .shown = false}},
      // The empty fields the buttons stand on, and the row count below the rows.
      .computed = {{.name = "compute_4", .expr = "''"},
                   {.name = "compute_2", .expr = "''"},
                   {.name = "compute_3", .expr = "''"}},
      .buttons = {{.name = "b_sql", .text = "SQL"}, {.name = "b_org", .text = "Original SQL"}, {.name = "b_tun", .text = "Tuning SQL"}},
      .layout = {"inst_id",     "username",    "module",      "action",       "service_name", "process_name",
                 "sid",         "sess_serial", "status",      "sql_id",       "b_sql",        "sql_start_time",
                 "elapsed_time", "cpu_time",   "iowait_time", "apwait_time",  "ccwait_time",  "clwait_time",
                 "buffer_gets", "disk_reads",  "direct_writes", "sql_text",   "error_message", "b_org",
                 "b_tun"},
      .sort = "inst_id A, username A, module A, action A, service_name A, process_name A, sid A",
      .suppress = {"inst_id", "username", "module", "action", "service_name", "sid", "sess_serial", "status"},
      .totals = {{{.under = "username", .name = "compute_1", .expr = "rowcount()"}}},
  };
}

const dw::Registrar d_sql_monitor_list{definition()};

}  // namespace
}  // namespace orvex::sennic
