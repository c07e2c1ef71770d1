// d_sql_topsql_list_now: the first N cursors of the shared pool (GV$SQLAREA,
// one row per SQL and instance) ranked by one measure of their counters
// since loading, kept when last active on the period's days within the
// daily window, both ends included.
//
// The grid sorts by the rank, so rows a client filter brings back return to
// their place.

#include "host/datawindow/object_def.h"
#include "sennic/top_sql/d_sql_topsql_list_now.sql.h"
#include "sennic/top_sql/topsql_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = topsql_columns(false);
  columns.push_back({.name = "sql_text", .header = "SQL Text"});
  columns.push_back({.name = "inst_id", .type = Type::Number, .header = "Inst Id"});
  columns.push_back({.name = "fr_time", .type = Type::DateTime, .header = "From Time", .format = "[shortdate] [time]"});
  columns.push_back({.name = "to_time", .type = Type::DateTime, .header = "To Time", .format = "[shortdate] [time]"});
  return {
      .name = "d_sql_topsql_list_now",
      .sql = d_sql_topsql_list_now_sql,
      .args = {{"as_fr_dt", Type::Text},
               {"as_to_dt", Type::Text},
               {"as_fr_tm", Type::Text},
               {"as_to_tm", Type::Text},
               {"an_inst_id1", Type::Number},
               {"an_inst_id2", Type::Number},
               {"an_inst_id3", Type::Number},
               {"as_sort_type", Type::Text},
               {"an_limit_rows", Type::Number},
               {"an_inc_text", Type::Number}},
      .columns = std::move(columns),
      .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}},
      .layout = {"no",      "sql_id",  "sexec",   "stime",   "scpu",     "swait",   "atime",       "acpu",
                 "await",   "arows",   "agets",   "aread",   "aiowait",  "accwait", "aapwait",     "aclwait",
                 "srows",   "sgets",   "sread",   "siowait", "sccwait",  "sapwait", "sclwait",     "spx_exec",
                 "sfetch",  "phv",     "schema_name", "module", "action", "inst_id", "fr_time",    "to_time",
                 "b_text",  "sql_text"},
      .sort = "no A",
      .totals = {{{.under = "sql_id", .name = "total_rows", .expr = "RowCount()"}}},
  };
}

const dw::Registrar d_sql_topsql_list_now{definition()};

}  // namespace
}  // namespace orvex::sennic
