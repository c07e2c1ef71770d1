// d_sql_plsql_program_sql_now: the SQL a program issues (the cursors of
// every instance whose PROGRAM_ID is the program's), one row per SQL ID
// with its shared-pool figures. "NOW" takes the cursors last active within
// the period, both ends included; "HIST" every cursor of the program. Each
// row's button "SQL" hands its SQL ID to the SQL analysis sheet.

#include "host/datawindow/object_def.h"
#include "sennic/plsql/d_sql_plsql_program_sql_now.sql.h"
#include "sennic/plsql/plsql_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

const dw::Registrar d_sql_plsql_program_sql_now{{
    .name = "d_sql_plsql_program_sql_now",
    .sql = d_sql_plsql_program_sql_now_sql,
    .args = {{"an_program_id", Type::Number},
             {"as_data_cls", Type::Text},
             {"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime}},
    .columns = plsql::columns({"program_line", "sql_id", "sql_text", "command_type", "plan_count", "fr_time",
                               "to_time", "schema_name", "module", "atime", "agets", "aread", "arows", "sexec",
                               "stime", "sgets", "sread", "srows"}),
    // The cell under "SQL" shows nothing but the button.
    .computed = {{.name = "compute_8", .expr = "''"}},
    .buttons = {{.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"program_line", "sql_id", "b_sql", "command_type", "plan_count", "fr_time", "to_time", "sexec",
               "atime", "agets", "aread", "arows", "stime", "sgets", "sread", "srows", "schema_name", "module",
               "sql_text"},
    .totals = {plsql::footer()},
}};

}  // namespace
}  // namespace orvex::sennic
