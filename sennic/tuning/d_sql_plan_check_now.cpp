// d_sql_plan_check_now: the SQL IDs of the cursor caches of every instance
// active in a period that ran with two or more plans under one parsing
// schema other than SYS, with their executions and averages per execution.
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_plan_check_now.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

// Registers the grid definition when the program's static objects are built, with its query and
// the period's two bounds as arguments, the start first. The layout sets the display order apart
// from the column list and mixes in the computed row number and the text button, so an entry there
// has to match the name of a column, computed field or button. The instance is hidden and left out
// of the layout, but stays in the row's data. The number comes from the row's position and so does
// not travel with a statement. The total counts rows, so a SQL ID listed twice counts twice.
const dw::Registrar d_sql_plan_check_now{{
    .name = "d_sql_plan_check_now",
    .sql = d_sql_plan_check_now_sql,
    .args = {{"adt_fr_time", Type::DateTime}, {"adt_to_time", Type::DateTime}},
    .columns = {{.name = "sql_id", .header = "SQL ID"},
                {.name = "plan_count", .type = Type::Number, .header = "Plan수", .format = "[general]",
                 .align = Align::Right},
                {.name = "schema_name", .header = "Schema Name"},
                {.name = "module", .header = "Module"},
                {.name = "fr_snap_time", .type = Type::DateTime, .header = "From Snap Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "to_snap_time", .type = Type::DateTime, .header = "To Snap Time", .align = Align::Center},
                {.name = "sum_exec", .type = Type::Number, .header = "Sum Exec", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "sum_time", .type = Type::Number, .header = "Sum Time", .align = Align::Right},
                {.name = "avg_time", .type = Type::Number, .header = "Avg Time", .format = "#,##0.000 ",
                 .align = Align::Right},
                {.name = "avg_gets", .type = Type::Number, .header = "Avg Gets", .align = Align::Right},
                {.name = "avg_rows", .type = Type::Number, .header = "Avg Rows", .format = "#,##0.0 ",
                 .align = Align::Right},
                {.name = "sql_text", .header = "SQL Text"},
                {.name = "inst_id", .type = Type::Number, .shown = false}},
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .align = Align::Right}},
    .buttons = {{.name = "b_text", .header = "Text"}},
    .layout = {"compute_1", "sql_id", "plan_count", "schema_name", "module", "fr_snap_time", "to_snap_time",
               "sum_exec", "sum_time", "avg_time", "avg_gets", "avg_rows", "b_text", "sql_text"},
    .totals = {{{.under = "sql_id", .name = "compute_2", .expr = "RowCount()", .format = "#,##0"}}},
}};

}  // namespace
}  // namespace orvex::sennic
