// d_sql_accesspattern_list: the access-pattern matrix of one table, one row
// per plan (SQL ID, plan hash value, cached or kept in the repository) and
// one cell per object of the table, naming the object's slot and how the
// plan reads it ("X03 RS"). A statement found in the cache is shown from
// the cache alone.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_accesspattern_list.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = {
      {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value", .format = "### ",
       .align = Align::Right},
      {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
      {.name = "data_cls", .shown = false},
      {.name = "t01", .header = "Table"},
  };
  std::vector<std::string> layout = {"row_no", "plan_hash_value", "sql_seq", "sql_id", "b_text", "b_plan", "b_sql",
                                     "t01"};
  dw::TotalLine totals = {{.under = "row_no", .expr = "rowcount()", .format = "#,##0", .align = Align::Center},
                          {.under = "t01", .expr = "count(t01 for all)", .format = "#,###"}};
  for (int i = 0; i <= 10; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    columns.push_back({.name = "x" + n, .header = "Index" + n});
    layout.push_back("x" + n);
    totals.push_back({.under = "x" + n, .expr = "count(x" + n + " for all)", .format = "#,###"});
  }
  columns.push_back({.name = "x99", .header = "Index Etc"});
  layout.push_back("x99");
  totals.push_back({.under = "x99", .expr = "count(x99 for all)", .format = "#,###"});
  columns.push_back({.name = "sql_count", .type = Type::Number, .shown = false});
  columns.push_back({.name = "sql_seq", .type = Type::Number, .header = "seq", .align = Align::Center});
  columns.push_back({.name = "plan_count", .type = Type::Number, .header = "Plan Count", .format = "#,##0 ",
                     .align = Align::Right});
  columns.push_back({.name = "plan_seq", .type = Type::Number, .shown = false});
  layout.push_back("plan_count");

  return {
      .name = "d_sql_accesspattern_list",
      .sql = d_sql_accesspattern_list_sql,
      .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "getrow()", .header = "No", .align = Align::Center}},
      .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_plan", .text = "Plan", .header = "Plan"},
                  {.name = "b_sql", .text = "SQL", .header = "SQL"}},
      .layout = std::move(layout),
      .suppress = {"plan_hash_value"},
      .totals = {std::move(totals)},
  };
}

const dw::Registrar d_sql_accesspattern_list{definition()};

}  // namespace
}  // namespace orvex::sennic
