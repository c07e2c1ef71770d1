// d_sql_accesspattern_full: the statements in the connected instance's
// shared pool whose plans read one table in full with a filter predicate,
// one row per SQL ID, with the predicate (quotes removed) and the cursors'
// statistics.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_accesspattern_full.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

const dw::Registrar d_sql_accesspattern_full{{
    .name = "d_sql_accesspattern_full",
    .sql = d_sql_accesspattern_full_sql,
    .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
    .columns = {{.name = "sql_id", .header = "SQL ID"},
                {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value",
                 .align = Align::Center},
                {.name = "filter_pred", .header = "Filter Predicates"},
                {.name = "parsing_schema_name", .header = "Schema Name"},
                number("executions", "Executions", "#,##0 "),
                number("rows_processed", "Rows", "#,##0 "),
                number("elapsed_time", "Elapsed Time", "#,##0 "),
                number("cpu_time", "CPU Time", "#,##0 "),
                number("buffer_gets", "Buffer Gets", "#,##0 "),
                number("disk_reads", "Disk Reads", "#,##0 "),
                {.name = "sql_text", .header = "SQL Text"},
                {.name = "first_load_time", .type = Type::DateTime, .header = "First Load Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_active_time", .type = Type::DateTime, .header = "Last Active Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "module", .header = "Module"},
                {.name = "v$sqlarea_action", .shown = false},
                number("atime", "Atime", "#,##0.000 "),
                number("agets", "Agets", "#,##0 "),
                number("aread", "Aread", "#,##0 "),
                number("arows", "Arows", "#,##0 "),
                {.name = "data_cls", .shown = false}},
    .computed = {{.name = "row_no", .expr = "getrow()", .header = "No", .align = Align::Center}},
    .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_plan", .text = "Plan", .header = "Plan"},
                {.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"row_no", "filter_pred", "plan_hash_value", "sql_id", "b_text", "b_plan", "b_sql",
               "parsing_schema_name", "module", "executions", "atime", "agets", "aread", "arows", "sql_text",
               "elapsed_time", "cpu_time", "buffer_gets", "disk_reads", "rows_processed", "first_load_time",
               "last_active_time"},
    .suppress = {"filter_pred"},
    .totals = {{{.under = "row_no", .expr = "rowcount()", .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::sennic
