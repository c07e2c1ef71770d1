#include "sennic/access_pattern/fullscan_columns.h"

namespace orvex::sennic {

namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

}  // namespace

dw::ObjectDef fullscan_list(std::string name, std::string sql) {
  return {
      .name = std::move(name),
      .sql = std::move(sql),
      .args = {{"asa_owner", Type::TextList},
               {"asa_schema", Type::TextList},
               {"adt_fr_tm", Type::DateTime},
               {"adt_to_tm", Type::DateTime},
               {"an_show_sql", Type::Number},
               {"as_scan_type", Type::Text}},
      .columns = {{.name = "owner", .header = "Owner"},
                  {.name = "table_name", .header = "Table Name"},
                  {.name = "operation", .header = "Operation"},
                  {.name = "filter_pred", .header = "Filter Pred"},
                  {.name = "schema_name", .header = "Schema"},
                  {.name = "module", .header = "Module"},
                  {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
                  {.name = "phv", .type = Type::Number, .header = "Plan Hash Value", .align = Align::Center},
                  {.name = "full_phv", .type = Type::Number, .header = "Full Plan Hash Value", .align = Align::Center},
                  {.name = "stat_time", .type = Type::DateTime, .header = "Stat Time", .format = "[shortdate] [time]",
                   .align = Align::Center},
                  number("tab_row", "Table Rows", "#,##0 "),
                  number("tab_blk", "Table Blocks", "#,### "),
                  number("agets", "AGets", "#,### "),
                  number("gets_rt", "Gets(%)", "#,#0.0 %"),
                  number("sexec", "SExecs", "#,### "),
                  number("atime", "ATime", "#,##0.0000 "),
                  number("stime", "STime", "#,##0 "),
                  number("arows", "ARows", "#,##0 "),
                  {.name = "scpu", .type = Type::Number, .shown = false},
                  number("sgets", "SGets", "#,##0 "),
                  number("sread", "SRead", "#,##0 "),
                  {.name = "first_load_time", .type = Type::DateTime, .header = "First Load Time",
                   .format = "[shortdate] [time]", .align = Align::Center},
                  {.name = "last_active_time", .type = Type::DateTime, .header = "Last Active Time",
                   .format = "[shortdate] [time]", .align = Align::Center},
                  {.name = "action", .header = "Action"},
                  {.name = "sql_text", .header = "SQL Text"},
                  // the line's alias prefix ("T."), which the sheet takes out of filter_pred
                  {.name = "alias_prefix", .shown = false}},
      .computed = {{.name = "row_no", .expr = "getrow()", .header = "No", .format = "#,### ", .align = Align::Right}},
      .layout = {"row_no", "owner", "table_name", "filter_pred", "tab_row", "tab_blk", "agets", "gets_rt", "arows",
                 "sexec", "atime", "stime", "sgets", "sread", "sql_id", "phv", "full_phv", "schema_name", "module",
                 "operation", "stat_time", "first_load_time", "last_active_time", "action", "sql_text"},
      .sort = "owner A, table_name A, filter_pred A, sql_id A",
      .suppress = {"owner", "table_name", "filter_pred"},
      .totals = {{{.under = "row_no", .expr = "rowcount()", .format = "#,### ", .align = Align::Right}}},
  };
}

}  // namespace orvex::sennic
