// d_sql_advisor_sqlstat: the statistics of the plans one advisor task
// test-executed, in plan order (times in seconds), and below them the first
// plan's figures less the second's: what the second plan saves.
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_advisor_sqlstat.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

// Registers the grid definition under its name when the program's static objects are built,
// binding the query to one text argument, the task name. The totals pick rows by position, not by
// plan_id: row 1's value less row 2's, so another row order changes or reverses the figures. With
// 2 s and 0.5 s elapsed the line reads 1.5000, and a negative figure means that the second plan
// cost more. Rows past the second count for nothing, and with one row the difference is that row's
// own value. A zero difference shows as 0.0000 under the times but as blank under the "#,### "
// counts.
const dw::Registrar d_sql_advisor_sqlstat{{
    .name = "d_sql_advisor_sqlstat",
    .sql = d_sql_advisor_sqlstat_sql,
    .args = {{"as_task_name", Type::Text}},
    .columns = {{.name = "task_name", .shown = false},
                {.name = "plan_id", .type = Type::Number, .header = "Plan Id", .format = "[general]"},
                {.name = "sql_id", .shown = false},
                {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value", .format = "[general]"},
                {.name = "attr1", .type = Type::Number, .header = "Attr1", .format = "[general]"},
                {.name = "testexec_total_execs", .type = Type::Number, .header = "Total Execs", .format = "#,##0 ", .align = Align::Right},
                {.name = "elapsed_time", .type = Type::Number, .header = "Elapsed Time", .format = "#,##0.0000 ", .align = Align::Right},
                {.name = "cpu_time", .type = Type::Number, .header = "Cpu Time", .format = "#,##0.0000 ", .align = Align::Right},
                {.name = "user_io_time", .type = Type::Number, .header = "User Io Time", .format = "#,##0.0000 ", .align = Align::Right},
                {.name = "executions", .type = Type::Number, .header = "Executions", .format = "#,##0 ", .align = Align::Right},
                {.name = "rows_processed", .type = Type::Number, .header = "Rows Processed", .format = "#,##0 ", .align = Align::Right},
                {.name = "buffer_gets", .type = Type::Number, .header = "Buffer Gets", .format = "#,##0 ", .align = Align::Right},
                {.name = "disk_reads", .type = Type::Number, .header = "Disk Reads", .format = "#,##0 ", .align = Align::Right},
                {.name = "direct_writes", .type = Type::Number, .header = "Direct Writes", .format = "#,##0 ", .align = Align::Right},},
    .totals = {{{.under = "elapsed_time", .name = "compute_1", .expr = "sum( if(getrow()=1, elapsed_time, 0)) -  sum( if(getrow()=2, elapsed_time, 0))", .format = "#,##0.0000 ", .align = Align::Right},
                {.under = "cpu_time", .name = "compute_5", .expr = "sum( if(getrow()=1, cpu_time, 0)) -  sum( if(getrow()=2, cpu_time, 0))", .format = "#,##0.0000 ", .align = Align::Right},
                {.under = "user_io_time", .name = "compute_6", .expr = "sum( if(getrow()=1, user_io_time, 0)) -  sum( if(getrow()=2, user_io_time, 0))", .format = "#,##0.0000 ", .align = Align::Right},
                {.under = "buffer_gets", .name = "compute_2", .expr = "sum( if(getrow()=1, buffer_gets, 0)) -  sum( if(getrow()=2, buffer_gets, 0))", .format = "#,### ", .align = Align::Right},
                {.under = "disk_reads", .name = "compute_3", .expr = "sum( if(getrow()=1, disk_reads, 0)) -  sum( if(getrow()=2, disk_reads, 0))", .format = "#,### ", .align = Align::Right},
                {.under = "direct_writes", .name = "compute_4", .expr = "sum( if(getrow()=1, direct_writes, 0)) -  sum( if(getrow()=2, direct_writes, 0))", .format = "#,### ", .align = Align::Right},}},
}};

}  // namespace
}  // namespace orvex::sennic
