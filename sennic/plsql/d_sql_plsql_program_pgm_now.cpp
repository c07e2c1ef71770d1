// d_sql_plsql_program_pgm_now: the anonymous PL/SQL blocks of every
// instance's shared pool that call a program by its name, one row per SQL
// ID with its shared-pool figures, the period applying as in
// d_sql_plsql_program_sql_now. The name is matched in upper case as a whole
// name: P1 does not find a block that calls P10, and "%" or "_" in it stand
// for themselves. Its footer holds the row count and sums but has no
// height, so no total line shows.

#include "host/datawindow/object_def.h"
#include "sennic/plsql/d_sql_plsql_program_pgm_now.sql.h"
#include "sennic/plsql/plsql_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

const dw::Registrar d_sql_plsql_program_pgm_now{{
    .name = "d_sql_plsql_program_pgm_now",
    .sql = d_sql_plsql_program_pgm_now_sql,
    .args = {{"as_program_name", Type::Text},
             {"as_data_cls", Type::Text},
             {"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime}},
    .columns = plsql::columns({"sql_id", "sql_text", "fr_time", "to_time", "schema_name", "module", "atime",
                               "agets", "aread", "arows", "sexec", "stime", "sgets", "sread", "srows"}),
    .computed = {{.name = "compute_8", .expr = "''"}},
    .buttons = {{.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"sql_id", "b_sql", "fr_time", "to_time", "sexec", "atime", "agets", "aread", "stime", "sgets",
               "sread", "schema_name", "module", "sql_text"},
    .undrawn_totals = {plsql::footer()},
}};

}  // namespace
}  // namespace orvex::sennic
