// d_sql_analysis_list: the statistics of one SQL ID per workload-repository
// snapshot over a period, one row per snapshot interval, instance and plan,
// with the deltas of that interval.
//
// The snapshot set is read by a plain range one hour wider before the period
// and a day and an hour wider after it, and materialised before the join;
// the exact period is its validity flag (the interval's begin cut to the
// minute lies within the period, both ends included). Statistics join their
// own database's snapshot only, so a repository holding another database's
// snapshots under the same ids lists no interval twice. Rows follow the
// interval's begin (a date, so a period across a year end lists December
// first), then the instance.

#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_list.sql.h"
#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;


dw::ObjectDef definition() {
  std::vector<dw::Column> columns = sql_stat_columns("시작시간", "종료시간");
  columns.push_back({.name = "dbid", .type = Type::Number, .shown = false});
  columns.push_back({.name = "snap_id", .type = Type::Number, .shown = false});
  columns.push_back({.name = "fr_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "to_dtm", .type = Type::DateTime, .shown = false});

  std::vector<std::string> layout = {"row_no", "fr_dts", "to_dts", "inst_id", "schema_name", "module", "phv"};
  for (const std::string& c : sql_stat_layout()) layout.push_back(c);
  layout.emplace_back("action");

  dw::TotalLine totals = sql_stat_totals();
  totals.insert(totals.begin(), {.under = "row_no", .name = "total_rows", .expr = "RowCount()", .format = "#,##0"});

  return {
      .name = "d_sql_analysis_list",
      .sql = d_sql_analysis_list_sql,
      .args = {{"adt_fr_tm", Type::DateTime}, {"adt_to_tm", Type::DateTime}, {"as_sql_id", Type::Text}},
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "GetRow()", .header = "No"}},
      .layout = std::move(layout),
      .totals = {std::move(totals)},
  };
}

const dw::Registrar d_sql_analysis_list{definition()};

}  // namespace
}  // namespace orvex::sennic
