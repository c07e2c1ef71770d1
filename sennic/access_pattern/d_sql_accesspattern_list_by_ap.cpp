// d_sql_accesspattern_list_by_ap: the plans that read one object (the table
// or one of its indexes), one row per plan and access code, with the
// statement's statistics over a date range. A plan kept in the repository
// is shown from the repository; one only cached, from the cache. A plan
// that reads the object two ways gives two rows with the same statistics;
// the totals count such a plan once (`pair_seq` 1 marks its first row).

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_accesspattern_list_by_ap.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

dw::TotalCell once_per_plan(const char* column) {
  return {.under = column,
          .expr = std::string("sum(if(pair_seq = 1, ") + column + ", 0) for all)",
          .format = "#,##0 ",
          .align = Align::Right};
}

const dw::Registrar d_sql_accesspattern_list_by_ap{{
    .name = "d_sql_accesspattern_list_by_ap",
    .sql = d_sql_accesspattern_list_by_ap_sql,
    .args = {{"as_object_owner", Type::Text},
             {"as_object_name", Type::Text},
             {"an_except_unique_scan", Type::Number},
             {"as_fr_dt", Type::Text},
             {"as_to_dt", Type::Text}},
    .columns = {{.name = "object_owner", .shown = false},
                {.name = "object_name", .shown = false},
                {.name = "ap", .header = "Pattern"},
                {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
                {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value",
                 .align = Align::Center},
                {.name = "data_cls", .header = "구분", .align = Align::Center,
                 .codes = dw::code_table("현재\tC/이력\tH/")},
                {.name = "fr_tm", .type = Type::DateTime, .header = "From Time", .align = Align::Center},
                {.name = "to_tm", .type = Type::DateTime, .header = "To Time", .align = Align::Center},
                number("sexec", "Sum Exec", "#,### "),
                number("stime", "Sum Time", "#,### "),
                number("srows", "Sum Rows", "#,##0 "),
                number("sgets", "Sum Gets", "#,### "),
                number("sread", "Sum Read", "#,### "),
                {.name = "schema_name", .header = "Schema"},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                {.name = "sql_text", .header = "SQL Text(일부)"},
                {.name = "command_type", .type = Type::Number, .shown = false},
                {.name = "command_name", .header = "Command"},
                {.name = "sql_count", .type = Type::Number, .shown = false},
                {.name = "plan_count", .type = Type::Number, .shown = false},
                number("atime", "Avg Time", "#,##0.00 "),
                number("arows", "Avg Rows", "#,##0 "),
                number("agets", "Avg Gets", "#,### "),
                number("aread", "Avg Read", "#,### "),
                number("days", "Days", "#,##0.0 "),
                {.name = "pair_seq", .type = Type::Number, .shown = false}},
    .computed = {{.name = "row_no", .expr = "getrow()", .header = "No", .align = Align::Center}},
    .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_plan", .text = "Plan", .header = "Plan"},
                {.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"row_no", "ap", "sql_text", "plan_hash_value", "sql_id", "b_text", "b_plan", "b_sql", "data_cls",
               "fr_tm", "to_tm", "days", "sexec", "atime", "arows", "agets", "aread", "stime", "sgets", "sread",
               "srows", "schema_name", "module", "action", "command_name"},
    .suppress = {"ap", "sql_text", "plan_hash_value", "sql_id"},
    .totals = {{{.under = "row_no", .expr = "rowcount()", .align = Align::Center},
                {.under = "sql_text", .expr = "max(sql_count for all)", .align = Align::Left},
                {.under = "plan_hash_value", .expr = "max(plan_count for all)", .align = Align::Center},
                once_per_plan("sexec"), once_per_plan("stime"), once_per_plan("sgets"), once_per_plan("sread")}},
}};

}  // namespace
}  // namespace orvex::sennic
