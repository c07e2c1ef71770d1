// d_sql_topsql_list: the first N SQL of a period in the workload repository,
// ranked by one measure, each summed over the period's snapshots on the
// chosen instances (all instances, plans and snapshots of a SQL in one row),
// with its share of the period's DB time.
//
// The snapshots of the days widened by an hour on each side are read once
// and materialised; a snapshot counts when its minute lies on one of the
// days and within the daily window [from, to). A snapshot's DB time is its
// counter less the counter of the instance's snapshot before it in the same
// database (from the margin, else read from the repository by key): the
// counter itself only when it fell (the instance restarted) or when there is
// none before it. A period without DB time gives no shares. The text is read
// only when asked for.
//
// The grid sorts by the rank, so rows a client filter brings back return to
// their place.

#include "host/datawindow/object_def.h"
#include "sennic/top_sql/d_sql_topsql_list.sql.h"
#include "sennic/top_sql/topsql_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = topsql_columns(true);
  columns.push_back({.name = "command_type", .header = "Command"});
  columns.push_back({.name = "sql_text", .header = "SQL Text"});
  return {
      .name = "d_sql_topsql_list",
      .sql = d_sql_topsql_list_sql,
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
      .layout = {"no",      "sql_id",  "command_type", "schema_name", "sexec",    "time_rt", "stime",
                 "scpu",    "swait",   "atime",        "acpu",        "await",    "arows",   "agets",
                 "aread",   "aiowait", "accwait",      "aapwait",     "aclwait",  "srows",   "sgets",
                 "sread",   "siowait", "sccwait",      "sapwait",     "sclwait",  "spx_exec", "sfetch",
                 "phv",     "module",  "action",       "b_text",      "sql_text"},
      .sort = "no A",
      .totals = {{{.under = "sql_id", .name = "total_rows", .expr = "RowCount()"},
                  {.under = "time_rt",
                   .name = "total_time_rt",
                   .expr = "sum(time_rt for all)",
                   .format = "###.0%",
                   .align = dw::Align::Right}}},
  };
}

const dw::Registrar d_sql_topsql_list{definition()};

}  // namespace
}  // namespace orvex::sennic
