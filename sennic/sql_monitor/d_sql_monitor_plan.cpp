// d_sql_monitor_plan: the monitored plan of one monitoring entry
// (GV$SQL_PLAN_MONITOR by instance, entry key and SQL ID), a row per plan
// line, the operation indented by its depth.

#include "host/datawindow/object_def.h"
#include "sennic/sql_monitor/d_sql_monitor_plan.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format = "") {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

const dw::Registrar d_sql_monitor_plan{{
    .name = "d_sql_monitor_plan",
    .sql = d_sql_monitor_plan_sql,
    .args = {{"an_inst_id", Type::Number}, {"ad_monitor_key", Type::Number}, {"as_sql_id", Type::Text}},
    .columns = {number("id", "Id", "[general]"),
                {.name = "operation", .header = "Operation", .format = "[general]"},
                {.name = "object_owner", .header = "Object Owner"},
                {.name = "object_name", .header = "Object Name"},
                number("plan_rows", "Rows", "#,##0 "),
                number("plan_bytes", "Bytes"),
                number("plan_cost", "Cost"),
                number("plan_time", "Time"),
                {.name = "partition_start", .header = "Partition Start"},
                {.name = "partition_stop", .header = "Partition Stop"},
                {.name = "sql_id", .shown = false},
                {.name = "plan_hash_value", .type = Type::Number, .shown = false},
                {.name = "inst_id", .type = Type::Number, .shown = false}},
}};

}  // namespace
}  // namespace orvex::sennic
