#include "sennic/top_sql/search_columns.h"

#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {

std::vector<dw::Column> search_columns(const char* fr_name, const char* fr_header, const char* to_name,
                                       const char* to_header) {
  std::vector<dw::Column> columns = {{.name = "sql_text", .header = "SQL Text"},
                                     {.name = fr_name, .header = fr_header},
                                     {.name = to_name, .header = to_header},
                                     {.name = "inst_id", .type = dw::Type::Number, .header = "Inst Id"},
                                     {.name = "sql_id", .header = "SQL ID"}};
  for (dw::Column& c : sql_stat_figures()) columns.push_back(std::move(c));
  columns.push_back(sql_stat_column("phv"));
  columns.push_back(sql_stat_column("module"));
  dw::Column schema = sql_stat_column("schema_name");
  schema.header = "Schema";
  columns.push_back(std::move(schema));
  return columns;
}

std::vector<dw::Arg> search_args() {
  using dw::Type;
  return {{"as_text1", Type::Text},     {"as_text2", Type::Text},       {"as_text3", Type::Text},
          {"as_text4", Type::Text},     {"as_exc_text1", Type::Text},   {"as_exc_text2", Type::Text},
          {"as_exc_text3", Type::Text}, {"as_exc_text4", Type::Text},   {"adt_fr_tm", Type::DateTime},
          {"adt_to_tm", Type::DateTime}, {"as_sql_id", Type::Text},     {"as_module", Type::Text},
          {"as_action", Type::Text},    {"as_schema", Type::Text},      {"an_object_id", Type::Number},
          {"an_program_name", Type::Number}};
}

}  // namespace orvex::sennic
