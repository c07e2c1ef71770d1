// d_sql_literal_dtl: the statements of the shared pool (every instance)
// whose text begins with a prefix, as written ("%" and "_" are characters),
// at most a number of them; every row carries the distinct SQL IDs, plans,
// schemas and modules among the rows returned.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_literal_dtl.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column count(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}

dw::TotalCell total(const char* under, const char* name, std::string expr, Align align) {
  return {.under = under, .name = name, .expr = std::move(expr), .format = "#,##0 ", .align = align};
}

const dw::Registrar d_sql_literal_dtl{{
    .name = "d_sql_literal_dtl",
    .sql = d_sql_literal_dtl_sql,
    .args = {{"as_sql_prefix", Type::Text}, {"an_sql_limit", Type::Number}},
    .columns = {{.name = "sql_text", .header = "SQL Text"},
                {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
                {.name = "plan_hash_value", .type = Type::Number, .header = "Plan Hash Value",
                 .align = Align::Center},
                {.name = "first_load_time", .type = Type::DateTime, .header = "First Load Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_active_time", .type = Type::DateTime, .header = "Last Active Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "schema_name", .header = "Schema Name"},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                count("executions", "Executions"),
                {.name = "elapsed_time", .type = Type::Number, .header = "Elapsed Time", .format = "#,##0.000 ",
                 .align = Align::Right},
                count("buffer_gets", "Buffer Gets"),
                count("disk_reads", "Disk Reads"),
                count("version_count", "Version Count"),
                count("loads", "Loads"),
                count("invalidations", "Invalidations"),
                count("parse_calls", "Parse Calls"),
                {.name = "sql_cnt", .type = Type::Number, .shown = false},
                {.name = "plan_cnt", .type = Type::Number, .shown = false},
                {.name = "schema_cnt", .type = Type::Number, .shown = false},
                {.name = "module_cnt", .type = Type::Number, .shown = false}},
    .layout = {"sql_text", "sql_id", "plan_hash_value", "executions", "version_count", "loads", "invalidations",
               "parse_calls", "schema_name", "module", "first_load_time", "last_active_time", "action",
               "elapsed_time", "buffer_gets", "disk_reads"},
    .totals = {{total("sql_text", "compute_1", "rowcount()", Align::Center),
                total("sql_id", "compute_2", "max(sql_cnt for all)", Align::Center),
                total("plan_hash_value", "compute_3", "max(plan_cnt for all)", Align::Center),
                total("executions", "compute_6", "sum(executions for all)", Align::Right),
                total("version_count", "compute_7", "sum(version_count for all)", Align::Right),
                total("loads", "compute_8", "sum(loads for all)", Align::Right),
                total("invalidations", "compute_9", "sum(invalidations for all)", Align::Right),
                total("parse_calls", "compute_10", "sum(parse_calls for all)", Align::Right),
                total("schema_name", "compute_4", "max(schema_cnt for all)", Align::Center),
                total("module", "compute_5", "max(module_cnt for all)", Align::Center)}},
}};

}  // namespace
}  // namespace orvex::sennic
