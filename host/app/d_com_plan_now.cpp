// d_com_plan_now: the plan lines of one cursor (SQL ID, child number) on one
// instance, from the shared pool, indented by depth.
#include "host/app/d_com_plan_now.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_plan_now{{
    .name = "d_com_plan_now",
    .sql = d_com_plan_now_sql,
    .args = {{"as_sql_id", Type::Text}, {"an_child_number", Type::Number}, {"an_inst_id", Type::Number}},
    .columns = {{.name = "id", .type = Type::Number, .header = "Id", .format = "#0", .align = Align::Right},
                {.name = "parent_id", .type = Type::Number, .header = "Parent", .format = "#0", .align = Align::Right,
                 .shown = false},
                {.name = "depth", .type = Type::Number, .header = "Depth", .shown = false},
                {.name = "operation", .type = Type::Text, .header = "Operation"},
                {.name = "object_owner", .type = Type::Text, .header = "Owner"},
                {.name = "object_name", .type = Type::Text, .header = "Name"},
                {.name = "cost", .type = Type::Number, .header = "Cost", .format = "#,##0", .align = Align::Right},
                {.name = "cardinality", .type = Type::Number, .header = "Rows", .format = "#,##0", .align = Align::Right},
                {.name = "bytes", .type = Type::Number, .header = "Bytes", .format = "#,##0", .align = Align::Right},
                {.name = "partition_start", .type = Type::Text, .header = "Pstart"},
                {.name = "partition_stop", .type = Type::Text, .header = "Pstop"},
                {.name = "access_predicates", .type = Type::Text, .header = "Access\rPredicates"},
                {.name = "filter_predicates", .type = Type::Text, .header = "Filter\rPredicates"}},
}};

}  // namespace
}  // namespace orvex::app
