// d_sql_plsql_program_info: one stored program (owner, name, type, dates,
// status, object id) with a summary of all its SQL in the shared pools of
// every instance. The row shows on two lines: the first is the detail
// band, the second the summary band, whose fields show the row's status,
// type, last DDL time, last active time and module under the first line's
// values, beside the buttons "Get DDL" and "Source". The program's row
// shows even when none of its SQL is in the shared pool: SQL Count 0, the
// other figures empty.

#include "host/datawindow/object_def.h"
#include "sennic/plsql/d_sql_plsql_program_info.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_plsql_program_info{{
    .name = "d_sql_plsql_program_info",
    .sql = d_sql_plsql_program_info_sql,
    .args = {{"an_program_id", Type::Number}},
    .columns = {{.name = "owner", .header = "Owner"},
                {.name = "object_name", .header = "Program Name/Type"},
                {.name = "subobject_name", .shown = false},
                {.name = "object_type", .shown = false},
                {.name = "created", .type = Type::DateTime, .header = "Created/Last DDL",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_ddl_time", .type = Type::DateTime, .shown = false},
                {.name = "status", .shown = false},
                {.name = "object_id", .type = Type::Number, .header = "Object Id", .align = Align::Center},
                {.name = "sql_cnt", .type = Type::Number, .header = "SQL Count", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "sum_exec", .type = Type::Number, .header = "Sum Exec", .format = "#,### ",
                 .align = Align::Right},
                {.name = "sum_time", .type = Type::Number, .header = "Sum Time", .format = "#,### ",
                 .align = Align::Right},
                {.name = "schema_name", .header = "Schema/Module"},
                {.name = "module", .shown = false},
                {.name = "fr_time", .type = Type::DateTime, .header = "From ~ To Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "to_time", .type = Type::DateTime, .shown = false},
                {.name = "days", .type = Type::Number, .header = "Days", .format = "#,### ", .align = Align::Right}},
    .layout = {"owner", "object_name", "created", "sql_cnt", "sum_exec", "sum_time", "fr_time", "days",
               "schema_name", "object_id"},
    // The summary band, drawn right after the one row.
    .totals = {{{.under = "owner", .name = "compute_2", .expr = "status", .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "object_name", .name = "compute_1", .expr = "object_type", .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "created", .name = "compute_3", .expr = "last_ddl_time", .format = "[SHORTDATE] [TIME]",
                 .align = Align::Center},
                {.under = "sql_cnt", .text = "Get DDL", .button = "b_get_ddl"},
                {.under = "sum_exec", .text = "Source", .button = "b_source"},
                {.under = "fr_time", .name = "compute_5", .expr = "to_time", .format = "[SHORTDATE] [TIME]",
                 .align = Align::Center},
                {.under = "schema_name", .name = "compute_4", .expr = "module", .format = "[GENERAL]"}}},
}};

}  // namespace
}  // namespace orvex::sennic
