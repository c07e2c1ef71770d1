// d_mon_session: the session list of the session monitor. One row per user
// session of the chosen instances, read live from GV$SESSION and GV$PROCESS
// through sixteen retrieval arguments that carry the sheet's filters; six
// row buttons and three lines of totals, one per node.
//
// The statement is d_mon_session.sql beside this file, compiled in as it
// stands.

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/d_mon_session.sql.h"
#include "tolmar/session_lock/session_columns.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

// Rows of one node: the count under "Status" and the PGA sums.
std::string node_count(int node) { return "sum(if(inst_id = " + std::to_string(node) + ", 1, 0) for all)"; }
std::string node_sum(int node, const std::string& column) {
  return "sum(if(inst_id = " + std::to_string(node) + ", " + column + ", 0) for all)";
}
// Rows of every node in one wait class.
std::string class_count(const std::string& wait_class) {
  return "sum(if(wait_class = '" + wait_class + "', 1, 0) for all)";
}

dw::TotalLine node_line(int node, const std::string& label, const std::string& wait_class) {
  const std::string n = std::to_string(node);
  return {
      {.under = "inst_id", .text = "Node" + n + ":"},
      {.under = "status", .name = "node" + n + "_count", .expr = node_count(node), .format = "#,###  ",
       .align = Align::Right},
      {.under = "event", .name = "node" + n + "_wait_class",
       .expr = "'" + label + "' + String(" + class_count(wait_class) + ", '#,###')",
       .visible = class_count(wait_class) + " > 0", .color = "RGB(255, 0, 0)"},
      {.under = "pga_alloc_mem", .name = "node" + n + "_pga_alloc", .expr = node_sum(node, "pga_alloc_mem"),
       .format = "#,##0 ", .align = Align::Right},
      {.under = "pga_used_mem", .name = "node" + n + "_pga_used", .expr = node_sum(node, "pga_used_mem"),
       .format = "#,##0 ", .align = Align::Right},
      {.under = "pga_max_mem", .name = "node" + n + "_pga_max", .expr = node_sum(node, "pga_max_mem"),
       .format = "#,##0 ", .align = Align::Right},
  };
}

// The session columns, then the names of the PL/SQL objects the session
// runs.
std::vector<dw::Column> columns() {
  std::vector<dw::Column> c = session_columns();
  c.push_back({.name = "plsql_entry_object_name", .header = "PL/SQL Entry Object Name"});
  c.push_back({.name = "plsql_object_name", .header = "PL/SQL Object Name"});
  return c;
}

const dw::Registrar d_mon_session{{
    .name = "d_mon_session",
    .sql = d_mon_session_sql,
    .args = {{"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime},
             {"an_inst_id1", Type::Number},
             {"an_inst_id2", Type::Number},
             {"an_inst_id3", Type::Number},
             {"as_status", Type::Text},
             {"as_username", Type::Text},
             {"an_session_id", Type::Number},
             {"as_sql_id", Type::Text},
             {"as_blocked", Type::Text},
             {"as_waiting", Type::Text},
             {"as_event_name", Type::Text},
             {"as_machine", Type::Text},
             {"as_program", Type::Text},
             {"as_module", Type::Text},
             {"an_plsql", Type::Number}},
    .columns = columns(),
    .buttons = {{.name = "b_table", .header = "Table", .visible = "not IsNull(row_wait_obj)"},
                {.name = "b_text", .header = "Text", .visible = "not IsNull(sql_id)"},
                {.name = "b_sql", .header = "SQL", .visible = "not IsNull(sql_id)"},
                {.name = "b_sql_mon", .header = "SQL Mon"},
                {.name = "b_session", .header = "Session", .visible = "not IsNull(blocking_session)"},
                {.name = "b_copy", .header = "Copy Kill Script"}},
    .layout = {"inst_id",
               "status",
               "event",
               "username",
               "row_wait_obj",
               "b_table",
               "command",
               "sql_id",
               "b_text",
               "b_sql",
               "b_sql_mon",
               "child_number",
               "sid",
               "serial",
               "gv$process_spid",
               "blocking_instance",
               "blocking_session",
               "b_session",
               "wait_time",
               "machine",
               "osuser",
               "terminal",
               "program",
               "module",
               "state",
               "action",
               "schemaname",
               "logon_time",
               "pdml_enabled",
               "wait_class",
               "blocking_session_status",
               "gv$process_pid",
               "pga_alloc_mem",
               "pga_used_mem",
               "pga_freeable_mem",
               "pga_max_mem",
               "plsql_entry_object_name",
               "plsql_object_name",
               "b_copy"},
    .sort = "inst_id A, status A, event A, username A, row_wait_obj A, command A, sql_id A, child_number A, "
            "sid A, serial A",
    .suppress = {"inst_id", "status", "event", "username", "row_wait_obj", "command", "sql_id", "child_number",
                 "sid"},
    .totals = {node_line(1, "Application : ", "Application"), node_line(2, "Cluster     : ", "Cluster"),
               node_line(3, "Concurrency : ", "Concurrency")},
}};

}  // namespace
}  // namespace orvex::tolmar
