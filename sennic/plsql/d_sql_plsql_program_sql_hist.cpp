// d_sql_plsql_program_sql_hist: the workload repository's figures over a
// period for a list of SQL IDs, one row per SQL ID that has rows in a
// snapshot lying wholly inside the period: the deltas of every snapshot,
// instance and database id taken, summed. Never shown; the PL/SQL program
// sheet merges its rows into its lists by SQL ID.

#include "host/datawindow/object_def.h"
#include "sennic/plsql/d_sql_plsql_program_sql_hist.sql.h"
#include "sennic/plsql/plsql_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

std::vector<dw::Column> hist_columns() {
  std::vector<dw::Column> out =
      plsql::columns({"sql_id", "plan_count", "fr_time", "to_time", "schema_name", "module", "atime", "agets",
                      "aread", "arows", "sexec", "stime", "sgets", "sread", "srows"});
  for (dw::Column& c : out) {
    if (c.name == "atime") c.header = "Atime";
    if (c.name == "agets") c.header = "Agets";
    if (c.name == "aread") c.header = "Aread";
    if (c.name == "arows") c.header = "Arows";
    if (c.name == "sexec") c.header = "Sexec";
    if (c.name == "stime") c.header = "Stime";
    if (c.name == "sgets") c.header = "Sgets";
    if (c.name == "sread") c.header = "Sread";
    if (c.name == "srows") c.header = "Srows";
  }
  return out;
}

const dw::Registrar d_sql_plsql_program_sql_hist{{
    .name = "d_sql_plsql_program_sql_hist",
    .sql = d_sql_plsql_program_sql_hist_sql,
    .args = {{"asa_sql_id", Type::TextList}, {"adt_fr_tm", Type::DateTime}, {"adt_to_tm", Type::DateTime}},
    .columns = hist_columns(),
    .layout = {"sql_id", "plan_count", "fr_time", "to_time", "atime", "agets", "aread", "arows", "sexec", "stime",
               "sgets", "sread", "srows", "schema_name", "module"},
    .totals = {plsql::footer()},
}};

}  // namespace
}  // namespace orvex::sennic
