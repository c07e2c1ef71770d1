// d_sql_search_list_now: the shared pool's cursors (GV$SQL, one row per
// child and instance, counters since loading) whose full text holds the
// included fragments and none of the excluded ones, whose SQL ID, module,
// action and schema begin with the given texts (a missing module or action
// read as "*"), last active within the period (both ends included), and,
// for an object id above 0, issued by that PL/SQL program. Dictionary
// queries and a few internal statements are never listed. The issuing
// program's name is looked up only when asked for.

#include "host/datawindow/object_def.h"
#include "sennic/top_sql/d_sql_search_list_now.sql.h"
#include "sennic/top_sql/search_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

dw::ObjectDef definition() {
  std::vector<dw::Column> columns =
      search_columns("first_load_time", "First Load Time", "last_active_time", "Last Active Time");
  columns.push_back({.name = "cn", .type = Type::Number, .header = "C/N"});
  columns.push_back({.name = "action", .header = "Action"});
  columns.push_back({.name = "program_id", .type = Type::Number, .header = "Program Id"});
  columns.push_back({.name = "program_name", .header = "Program Name"});
  return {
      .name = "d_sql_search_list_now",
      .sql = d_sql_search_list_now_sql,
      .args = search_args(),
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "GetRow()", .header = "No"}},
      .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_sql", .text = "SQL", .header = "SQL"}},
      .layout = {"row_no",  "sql_text", "b_text",  "sql_id",   "b_sql",       "cn",          "phv",
                 "schema_name", "first_load_time", "last_active_time", "inst_id", "sexec", "stime",
                 "atime",   "acpu",     "await",   "arows",    "agets",       "aread",       "aiowait",
                 "accwait", "aapwait",  "aclwait", "module",   "action",      "scpu",        "swait",
                 "srows",   "sgets",    "sread",   "siowait",  "sccwait",     "sapwait",     "sclwait",
                 "spx_exec", "sfetch",  "program_id", "program_name"},
      .sort = "sql_text A, sql_id A, cn A, inst_id A",
      .totals = {{{.under = "sql_text", .name = "total_rows", .expr = "RowCount()"}}},
  };
}

const dw::Registrar d_sql_search_list_now{definition()};

}  // namespace
}  // namespace orvex::sennic
