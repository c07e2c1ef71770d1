// d_sql_analysis_list_now: the cursors of one SQL ID now in the shared pool,
// one row per child cursor and instance, with the statistics accumulated
// since each cursor was loaded.

#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_list_now.sql.h"
#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;


dw::ObjectDef definition() {
  std::vector<dw::Column> columns = sql_stat_columns("First Load Time", "Last Active Time");
  columns.push_back({.name = "cn", .type = Type::Number, .header = "C/N"});
  columns.push_back({.name = "fr_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "to_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "address", .header = "Address"});
  columns.push_back({.name = "hash_value", .type = Type::Number, .header = "Hash Value"});

  std::vector<std::string> layout = {"row_no", "fr_dts", "to_dts", "inst_id", "schema_name", "module", "phv", "cn"};
  for (const std::string& c : sql_stat_layout()) layout.push_back(c);
  for (const char* c : {"action", "address", "hash_value", "b_copy"}) layout.emplace_back(c);

  return {
      .name = "d_sql_analysis_list_now",
      .sql = d_sql_analysis_list_now_sql,
      .args = {{"as_sql_id", Type::Text}},
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "GetRow()"}},
      .buttons = {{.name = "b_copy", .header = "Copy Purge Script"}},
      .layout = std::move(layout),
      .totals = {sql_stat_totals()},
  };
}

const dw::Registrar d_sql_analysis_list_now{definition()};

}  // namespace
}  // namespace orvex::sennic
