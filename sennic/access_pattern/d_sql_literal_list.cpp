// d_sql_literal_list: the shared pool's statements (every instance) grouped
// by the first characters of their text, the groups of at least a number of
// distinct SQL IDs, the largest first.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_literal_list.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_literal_list{{
    .name = "d_sql_literal_list",
    .sql = d_sql_literal_list_sql,
    .args = {{"an_prefix_len", Type::Number}, {"an_sql_limit", Type::Number}},
    .columns = {{.name = "prefix", .header = "SQL Prefix"},
                {.name = "fr_tm", .type = Type::DateTime, .header = "From Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "to_tm", .type = Type::DateTime, .header = "To Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "sql_cnt", .type = Type::Number, .header = "SQL Count", .format = "#,### ",
                 .align = Align::Right},
                {.name = "plan_cnt", .type = Type::Number, .header = "Plan Count", .format = "#,### ",
                 .align = Align::Right},
                {.name = "sexec", .type = Type::Number, .header = "Sum Exec", .format = "#,### ", .align = Align::Right},
                {.name = "schema_name", .header = "Schema Name"},
                {.name = "module", .header = "Module"},
                {.name = "sql_text", .header = "Sampling SQL Text"}},
    .totals = {{{.under = "prefix", .name = "compute_1", .expr = "rowcount()", .format = "[GENERAL]",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::sennic
