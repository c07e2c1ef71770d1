#include "sennic/top_sql/topsql_columns.h"

#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {

std::vector<dw::Column> topsql_columns(bool with_db_time) {
  std::vector<dw::Column> columns = {{.name = "no", .type = dw::Type::Number, .header = "No"},
                                     {.name = "sql_id", .header = "SQL ID"}};
  for (dw::Column& c : sql_stat_figures()) {
    if (c.name == "sfetch") c.header = "SUM Fetch";
    const bool after_time = c.name == "stime";
    columns.push_back(std::move(c));
    if (after_time && with_db_time)
      columns.push_back({.name = "time_rt",
                         .type = dw::Type::Number,
                         .header = "DB Time%",
                         .format = "##0.0% ",
                         .align = dw::Align::Right});
  }
  for (const char* c : {"phv", "module", "action", "schema_name"}) columns.push_back(sql_stat_column(c));
  return columns;
}

}  // namespace orvex::sennic
