// d_ins_manual_awr_sql: one snapshot of the shared SQL area, one row per
// statement and instance: executions, rows, buffer gets, disk reads, direct
// writes and six times in seconds, with the plan, load times, schema,
// module, action and the PL/SQL program that issued it. The instance is kept
// last and not shown; the deltas are empty in a snapshot: the manual
// snapshot sheet fills them in its result grid. The line below counts the
// rows shown.

#include "halvard/manual_snapshot/d_ins_manual_awr_sql.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column counter(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}

dw::Column stamp(const char* name, const char* header) {
  return {.name = name, .type = Type::DateTime, .header = header, .format = "[shortdate] [time]"};
}

const dw::Registrar d_ins_manual_awr_sql{{
    .name = "d_ins_manual_awr_sql",
    .sql = d_ins_manual_awr_sql_sql,
    .columns = {stamp("begin_time", "Begin Time"),
                stamp("end_time", "End Time"),
                {.name = "sql_id", .header = "SQL ID", .format = "[general]"},
                {.name = "sql_text", .header = "Sql Text", .format = "[general]"},
                counter("exec_delta", "Exec Delta"),
                counter("rows_delta", "Rows Delta"),
                counter("lgio_delta", "Lgio Delta"),
                counter("psio_delta", "Psio Delta"),
                counter("writ_delta", "Writ Delta"),
                counter("time_delta", "Time Delta"),
                counter("cpu_delta", "Cpu Delta"),
                counter("iowt_delta", "Iowt Delta"),
                counter("apwt_delta", "Apwt Delta"),
                counter("clwt_delta", "Clwt Delta"),
                counter("ccwt_delta", "Ccwt Delta"),
                counter("exec_total", "Exec Total"),
                counter("rows_total", "Rows Total"),
                counter("lgio_total", "Lgio Total"),
                counter("psio_total", "Psio Total"),
                counter("writ_total", "Writ Total"),
                counter("time_total", "Time Total"),
                counter("cpu_total", "Cpu Total"),
                counter("iowt_total", "Iowt Total"),
                counter("apwt_total", "Apwt Total"),
                counter("clwt_total", "Clwt Total"),
                counter("ccwt_total", "Ccwt Total"),
                {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value", .format = "[general]",
                 .align = Align::Right},
                stamp("first_load_time", "First Load Time"),
                stamp("last_active_time", "Last Active Time"),
                {.name = "schema_name", .header = "Schema Name", .format = "[general]"},
                {.name = "module", .header = "Module", .format = "[general]"},
                {.name = "action", .header = "Action", .format = "[general]"},
                {.name = "program_id", .type = Type::Number, .shown = false},
                {.name = "program_name", .header = "Program Name", .format = "[general]"},
                {.name = "inst_id", .type = Type::Number, .shown = false}},
    .layout = {"begin_time", "end_time", "sql_id", "sql_text", "exec_delta", "rows_delta", "lgio_delta",
               "psio_delta", "writ_delta", "time_delta", "cpu_delta", "iowt_delta", "apwt_delta", "clwt_delta",
               "ccwt_delta", "first_load_time", "last_active_time", "plan_hash_value", "schema_name", "module",
               "action", "program_name", "exec_total", "rows_total", "lgio_total", "psio_total", "writ_total",
               "time_total", "cpu_total", "iowt_total", "apwt_total", "clwt_total", "ccwt_total"},
    .suppress = {"begin_time", "end_time", "sql_id", "sql_text"},
    .totals = {{{.under = "sql_id", .name = "compute_1", .expr = "RowCount()", .format = "#,##0 ",
                 .align = Align::Center}}},
    .bands = {.footer = 68},
}};

}  // namespace
}  // namespace orvex::halvard
