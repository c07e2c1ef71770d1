// d_sql_topsql_dtl: one SQL's statistics per workload-repository snapshot
// over the top-SQL sheet's period, one row per snapshot, instance and plan,
// with that interval's deltas and the totals of the sums below.
//
// The snapshots are chosen as the ranking chooses them (the days widened by
// an hour, materialised; valid within the daily window [from, to)). Rows
// follow the snapshot's minute itself, so a period across a year end lists
// December before January, though the label shows month and day only.

#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/sql_stat_columns.h"
#include "sennic/top_sql/d_sql_topsql_dtl.sql.h"

namespace orvex::sennic {
namespace {

using dw::Type;

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = {{.name = "snap_dts", .header = "시간대"},
                                     {.name = "inst_id", .type = Type::Number, .header = "Inst Id"},
                                     {.name = "sql_id", .shown = false}};
  for (dw::Column& c : sql_stat_figures()) columns.push_back(std::move(c));
  for (const char* c : {"phv", "module", "schema_name"}) columns.push_back(sql_stat_column(c));

  std::vector<std::string> layout = {"snap_dts", "inst_id"};
  for (const std::string& c : sql_stat_layout()) layout.push_back(c);
  for (const char* c : {"phv", "schema_name", "module"}) layout.emplace_back(c);

  return {
      .name = "d_sql_topsql_dtl",
      .sql = d_sql_topsql_dtl_sql,
      .args = {{"as_fr_dt", Type::Text},
               {"as_to_dt", Type::Text},
               {"as_fr_tm", Type::Text},
               {"as_to_tm", Type::Text},
               {"an_inst_id1", Type::Number},
               {"an_inst_id2", Type::Number},
               {"an_inst_id3", Type::Number},
               {"as_sql_id", Type::Text}},
      .columns = std::move(columns),
      .layout = std::move(layout),
      .totals = {sql_stat_totals()},
  };
}

const dw::Registrar d_sql_topsql_dtl{definition()};

}  // namespace
}  // namespace orvex::sennic
