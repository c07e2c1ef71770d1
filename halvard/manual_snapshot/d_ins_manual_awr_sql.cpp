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

const dw::Registrar d_ins_manual_awr_sql{dw::place_columns(
    {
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
                     .align = Align::Center,
                     .look = dw::bold_detail_look()}}},
        .bands = {.footer = 68},
    },
    {
        {"begin_time", 9, 603},
        {"end_time", 622, 603},
        {"sql_id", 1234, 384},
        {"sql_text", 1627, 1815},
        {"exec_delta", 3451, 329},
        {"rows_delta", 3790, 329},
        {"lgio_delta", 4128, 329},
        {"psio_delta", 4466, 329},
        {"writ_delta", 4805, 329},
        {"time_delta", 5143, 329},
        {"cpu_delta", 5481, 329},
        {"iowt_delta", 5819, 329},
        {"apwt_delta", 6158, 329},
        {"clwt_delta", 6496, 329},
        {"ccwt_delta", 6834, 329},
        {"first_load_time", 7173, 603},
        {"last_active_time", 7785, 603},
        {"plan_hash_value", 8398, 393},
        {"schema_name", 8800, 603},
        {"module", 9413, 965},
        {"action", 10386, 750},
        {"program_name", 11145, 1056},
        {"exec_total", 12210, 329},
        {"rows_total", 12549, 329},
        {"lgio_total", 12887, 329},
        {"psio_total", 13225, 329},
        {"writ_total", 13563, 329},
        {"time_total", 13902, 329},
        {"cpu_total", 14240, 329},
        {"iowt_total", 14578, 329},
        {"apwt_total", 14917, 329},
        {"clwt_total", 15255, 329},
        {"ccwt_total", 15593, 329}},
    {.y = 4, .height = 60}, {.y = 8, .height = 56})};

}  // namespace
}  // namespace orvex::halvard
