// d_sql_analysis_plan_now: the execution plan of one child cursor of one
// instance from the cursor cache, a step a row, indented by depth, with "a"
// (access) or "f" (filter) where the step has predicates.
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_analysis_plan_now.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

// Registers the grid definition when the program's static objects are built, with its query and
// three arguments that must be passed in order: SQL ID, child number, instance. The three together
// name the cursor, since child numbers repeat from one instance to the next. The definition sets
// no sort of its own, so the steps stand as the query returns them; sorting them otherwise would
// part the indented operations from their parents and make the tree unreadable. The cursor's keys
// and its plan hash value stay in each row as hidden columns, readable by name though not
// displayed.
const dw::Registrar d_sql_analysis_plan_now{{
    .name = "d_sql_analysis_plan_now",
    .sql = d_sql_analysis_plan_now_sql,
    .args = {{"as_sql_id", Type::Text}, {"an_child_number", Type::Number}, {"an_inst_id", Type::Number}},
    .columns = {{.name = "id", .type = Type::Number, .header = "Id", .format = "[general]"},
                {.name = "pred_flag", .header = "*", .format = "[general]", .align = Align::Center},
                {.name = "operation", .header = "Operation", .format = "[general]"},
                {.name = "object_name", .header = "Object Name", .format = "[general]"},
                {.name = "plan_rows", .type = Type::Number, .header = "Rows", .format = "#,##0 ", .align = Align::Right},
                {.name = "plan_bytes", .type = Type::Number, .header = "Bytes", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "plan_cost", .type = Type::Number, .header = "Cost", .format = "#,##0 ", .align = Align::Right},
                {.name = "plan_time", .type = Type::Number, .header = "Time", .format = "#,##0 ", .align = Align::Right},
                {.name = "access_predicates", .header = "Access Predicates", .format = "[general]"},
                {.name = "filter_predicates", .header = "Filter Predicates", .format = "[general]"},
                {.name = "partition_start", .header = "Partition Start", .format = "[general]",
                 .align = Align::Center},
                {.name = "partition_stop", .header = "Partition Stop", .format = "[general]", .align = Align::Center},
                {.name = "sql_id", .shown = false},
                {.name = "plan_hash_value", .type = Type::Number, .shown = false},
                {.name = "child_number", .type = Type::Number, .shown = false},
                {.name = "inst_id", .type = Type::Number, .shown = false}},
}};

}  // namespace
}  // namespace orvex::sennic
