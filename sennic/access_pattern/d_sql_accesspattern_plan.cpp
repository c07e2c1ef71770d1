// d_sql_accesspattern_plan: one plan's lines in order, for the plan popup:
// a cached cursor's (instance and child number) or the repository's (DBID
// and plan hash value), as the data class argument chooses.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_accesspattern_plan.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,##0 ", .align = Align::Right};
}

const dw::Registrar d_sql_accesspattern_plan{{
    .name = "d_sql_accesspattern_plan",
    .sql = d_sql_accesspattern_plan_sql,
    .args = {{"as_sql_id", Type::Text},
             {"ad_plan_hash_value", Type::Number},
             {"as_data_cls", Type::Text},
             {"an_child_number", Type::Number},
             {"an_inst_id", Type::Number},
             {"ad_dbid", Type::Number}},
    .columns = {{.name = "id", .type = Type::Number, .header = "Id", .align = Align::Center},
                {.name = "pred_flag", .header = "*", .align = Align::Center},
                {.name = "operation", .header = "Operation"},
                {.name = "object_name", .header = "Object Name"},
                number("plan_rows", "Rows"),
                number("plan_bytes", "Bytes"),
                number("plan_cost", "Cost"),
                number("plan_time", "Time"),
                {.name = "access_predicates", .header = "Access Predicates"},
                {.name = "filter_predicates", .header = "Filter Predicates"},
                {.name = "partition_start", .header = "Partition Start", .align = Align::Center},
                {.name = "partition_stop", .header = "Partition Stop", .align = Align::Center},
                {.name = "sql_id", .shown = false},
                {.name = "plan_hash_value", .type = Type::Number, .shown = false},
                {.name = "child_number", .type = Type::Number, .shown = false},
                {.name = "inst_id", .type = Type::Number, .shown = false}},
}};

}  // namespace
}  // namespace orvex::sennic
