// d_sql_current_list: the profile of the SQL in the shared pools (GV$SQLAREA)
// by parsing schema, module and command type: how many statements fall into
// each of eight bands of average elapsed seconds per execution, with a
// line of totals. The time limit compares the exact average, the bands the
// average at two decimals.

#include "host/datawindow/object_def.h"
#include "sennic/sql_monitor/d_sql_current_list.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

// The band counts, by column and header, in display order.
struct Band {
  const char* column;
  const char* header;
};
constexpr Band kBands[] = {{"cnt_sec000_01", "0.01초미만"}, {"cnt_sec000_1", "0.1초미만"},
                           {"cnt_sec001", "1초미만"},       {"cnt_sec003", "3초미만"},
                           {"cnt_sec010", "10초미만"},      {"cnt_sec030", "30초미만"},
                           {"cnt_sec100", "100초미만"},     {"cnt_sec100_over", "100초이상"}};

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = {
      {.name = "schema_name", .header = "Schema"},
      {.name = "module", .header = "Module"},
      {.name = "command_name", .header = "Command"},
      {.name = "command_type", .type = Type::Number, .shown = false},
      {.name = "cnt_all", .type = Type::Number, .header = "합계", .align = Align::Right},
  };
  dw::TotalLine totals = {
      {.under = "cnt_all", .name = "sum_cnt_all", .expr = "sum(cnt_all for all)", .format = "#,### ",
       .align = Align::Right}};
  for (const Band& b : kBands) {
    columns.push_back({.name = b.column, .type = Type::Number, .header = b.header, .align = Align::Right});
    totals.push_back({.under = b.column,
                      .name = std::string("sum_") + b.column,
                      .expr = std::string("sum(") + b.column + " for all)",
                      .format = "#,### ",
                      .align = Align::Right});
  }
  return {
      .name = "d_sql_current_list",
      .sql = d_sql_current_list_sql,
      .args = {{"adt_fr_tm", Type::DateTime},
               {"adt_to_tm", Type::DateTime},
               {"an_inst1", Type::Number},
               {"an_inst2", Type::Number},
               {"an_inst3", Type::Number},
               {"as_biz_schema_only", Type::Text},
               {"asa_biz_owner", Type::TextList},
               {"as_tool_except", Type::Text},
               {"as_command_aggregate", Type::Text},
               {"ad_sec_limit", Type::Number}},
      .columns = std::move(columns),
      .sort = "schema_name A, module A, command_name A",
      .suppress = {"schema_name", "module", "command_name"},
      .totals = {std::move(totals)},
  };
}

const dw::Registrar d_sql_current_list{definition()};

}  // namespace
}  // namespace orvex::sennic
