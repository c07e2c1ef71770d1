#include "sennic/plsql/plsql_columns.h"

#include <stdexcept>

namespace orvex::sennic::plsql {

using dw::Align;
using dw::Type;

dw::Column column(const std::string& name) {
  const auto number = [&](const char* header, const char* format) {
    return dw::Column{.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
  };
  const auto text = [&](const char* header, Align align) {
    return dw::Column{.name = name, .header = header, .align = align};
  };
  const auto time = [&](const char* header) {
    return dw::Column{
        .name = name, .type = Type::DateTime, .header = header, .format = "mm-dd hh:mm", .align = Align::Center};
  };
  if (name == "program_line") return number("Line", "#,### ");
  if (name == "sql_id") return text("SQL ID", Align::Center);
  if (name == "sql_text") return text("Sql Text", Align::Left);
  if (name == "command_type") return text("Command", Align::Center);
  if (name == "plan_count")
    return dw::Column{.name = name, .type = Type::Number, .header = "Plan", .align = Align::Center};
  if (name == "fr_time") return time("From Time");
  if (name == "to_time") return time("To Time");
  if (name == "schema_name") return text("Schema", Align::Left);
  if (name == "module") return text("Module", Align::Left);
  if (name == "atime") return number("Avg Time", "#,##0.00 ");
  if (name == "agets") return number("Avg Gets", "#,##0 ");
  if (name == "aread") return number("Avg Read", "#,##0 ");
  if (name == "arows") return number("Avg Rows", "#,##0 ");
  if (name == "sexec") return number("Execs", "#,##0 ");
  if (name == "stime") return number("Sum Time", "#,##0 ");
  if (name == "sgets") return number("Sum Gets", "#,##0 ");
  if (name == "sread") return number("Sum Read", "#,##0 ");
  if (name == "srows") return number("Sum Rows", "#,##0 ");
  throw std::logic_error("no list column " + name);
}

std::vector<dw::Column> columns(const std::vector<std::string>& names) {
  std::vector<dw::Column> out;
  for (const std::string& n : names) out.push_back(column(n));
  return out;
}

dw::TotalLine footer() {
  const auto sum = [](const char* under, const char* name, const char* format) {
    return dw::TotalCell{.under = under,
                         .name = name,
                         .expr = std::string("sum(") + under + " for all)",
                         .format = format,
                         .align = Align::Right};
  };
  return {{.under = "sql_id", .name = "compute_1", .expr = "rowcount()", .format = "#,###", .align = Align::Center},
          sum("atime", "compute_2", "#,##0.00 "),
          sum("agets", "compute_3", "#,##0 "),
          sum("aread", "compute_6", "#,##0 "),
          sum("stime", "compute_4", "#,##0 "),
          sum("sgets", "compute_5", "#,##0 "),
          sum("sread", "compute_7", "#,##0 ")};
}

}  // namespace orvex::sennic::plsql
