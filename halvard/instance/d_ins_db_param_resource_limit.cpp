// d_ins_db_param_resource_limit: every instance's resource limits with the
// current and highest use as shares of the limit, shown only where the
// limit is a number and, compared as text, above "0" (an UNLIMITED or 0
// limit has no share).

#include "halvard/instance/d_ins_db_param_resource_limit.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

// Sets each resource's use against its limit, in a list where one test decides both whether a
// share is calculated and whether it is seen. This expression is the visibility half, used by both
// computed columns: "150" gives 1, while "UNLIMITED" fails IsNumber and "0" is not above '0', so
// both give 0.
const char* const kLimited = "if(IsNumber( limit_value ),  if( limit_value > '0', 1, 0), 0)";

// Each share repeats the kLimited test inside its own expression, so Dec and the division run only
// on a numeric limit that passed it; otherwise the value is 0 and stays hidden. Change the three
// copies together, or a real share disappears or a meaningless 0 appears. With a limit of "150", a
// current use of 45 gives 0.3, shown as 30.00 %, and a maximum of 120 shows 80.00 %. Suppressing
// repeated resource names relies on the sort keeping one resource's instances next to each other.
const dw::Registrar d_ins_db_param_resource_limit{{
    .name = "d_ins_db_param_resource_limit",
    .sql = d_ins_db_param_resource_limit_sql,
    .columns = {{.name = "resource_name", .header = "Resource Name"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "current_utilization", .type = Type::Number, .header = "Current Utilization",
                 .align = Align::Right},
                {.name = "max_utilization", .type = Type::Number, .header = "Max Utilization", .align = Align::Right},
                {.name = "initial_allocation", .header = "Initial Allocation", .align = Align::Right},
                {.name = "limit_value", .header = "Limit Value", .align = Align::Right}},
    .computed = {{.name = "compute_1",
                  .expr = "if(IsNumber( limit_value ),  if( limit_value > '0', current_utilization/Dec( limit_value), "
                          "0), 0)",
                  .header = "Current/Limt",
                  .header_name = "t_1",
                  .format = "#,##0.00 % ",
                  .align = Align::Right,
                  .visible = kLimited,
                  .color = "8388608"},
                 {.name = "compute_2",
                  .expr = "if(IsNumber( limit_value ),  if( limit_value > '0',  max_utilization /Dec( limit_value), "
                          "0), 0)",
                  .header = "Max/Limt",
                  .header_name = "t_2",
                  .format = "#,##0.00 % ",
                  .align = Align::Right,
                  .visible = kLimited,
                  .color = "8388608"}},
    .layout = {"resource_name", "inst_id", "current_utilization", "compute_1", "max_utilization", "compute_2",
               "initial_allocation", "limit_value"},
    .sort = "resource_name A, inst_id A",
    .suppress = {"resource_name"},
}};

}  // namespace
}  // namespace orvex::halvard
