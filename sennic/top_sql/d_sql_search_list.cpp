// d_sql_search_list: the workload repository's statements (DBA_HIST_SQLTEXT,
// read whole and on its own first) whose full text holds the included
// fragments and none of the excluded ones, with a row for each statistics
// row (snapshot interval, instance and plan) whose interval began within
// the period and whose module, action and schema begin with the given
// texts. Dictionary queries, internal statements and the command types that
// are no query of the application (index and table DDL, LOCK TABLE, PL/SQL
// blocks, EXPLAIN) are never listed. Rows follow the text, the SQL ID, the
// instance and the interval's begin (the time itself, so a period across a
// year end keeps its order). The program arguments are not used.

#include "host/datawindow/object_def.h"
#include "sennic/top_sql/d_sql_search_list.sql.h"
#include "sennic/top_sql/search_columns.h"

namespace orvex::sennic {
namespace {

dw::ObjectDef definition() {
  return {
      .name = "d_sql_search_list",
      .sql = d_sql_search_list_sql,
      .args = search_args(),
      .columns = search_columns("fr_dts", "From Time", "to_dts", "To Time"),
      .computed = {{.name = "row_no", .expr = "GetRow()", .header = "No"}},
      .buttons = {{.name = "b_sql", .text = "SQL", .header = "SQL"}},
      .layout = {"row_no",  "sql_text", "b_sql",   "sql_id",  "phv",      "schema_name", "module",  "inst_id",
                 "fr_dts",  "to_dts",   "sexec",   "stime",   "scpu",     "swait",       "atime",   "acpu",
                 "await",   "arows",    "agets",   "aread",   "aiowait",  "accwait",     "aapwait", "aclwait",
                 "srows",   "sgets",    "sread",   "siowait", "sccwait",  "sapwait",     "sclwait", "spx_exec",
                 "sfetch"},
      .totals = {{{.under = "sql_text", .name = "total_rows", .expr = "RowCount()"}}},
  };
}

const dw::Registrar d_sql_search_list{definition()};

}  // namespace
}  // namespace orvex::sennic
