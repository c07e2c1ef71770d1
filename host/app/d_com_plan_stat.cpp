// d_com_plan_stat: the row-source statistics of the last execution of one
// cursor (SQL ID, child number, instance), each line's elapsed time and
// logical reads also as a share of the session's DB time and logical reads
// over the measurement (null when that total is not above 0).
#include "host/app/d_com_plan_stat.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_plan_stat{{
    .name = "d_com_plan_stat",
    .sql = d_com_plan_stat_sql,
    .args = {{"as_sql_id", Type::Text},
             {"an_child_number", Type::Number},
             {"an_inst_id", Type::Number},
             {"as_schema", Type::Text},
             {"ad_db_time", Type::Number},
             {"ad_logical_reads", Type::Number}},
    .columns = {{.name = "id", .type = Type::Number, .header = "Id", .format = "#0", .align = Align::Right},
                {.name = "operation", .type = Type::Text, .header = "Operation"},
                {.name = "object_name", .type = Type::Text, .header = "Name"},
                {.name = "schema_name", .type = Type::Text, .header = "Schema", .shown = false},
                {.name = "starts", .type = Type::Number, .header = "Starts", .format = "#,##0", .align = Align::Right},
                {.name = "e_rows", .type = Type::Number, .header = "E-Rows", .format = "#,##0", .align = Align::Right},
                {.name = "a_rows", .type = Type::Number, .header = "A-Rows", .format = "#,##0", .align = Align::Right},
                {.name = "elapsed", .type = Type::Number, .header = "A-Time\r(sec)", .format = "#,##0.000",
                 .align = Align::Right},
                {.name = "time_pct", .type = Type::Number, .header = "DB Time\r(%)", .format = "#,##0.0",
                 .align = Align::Right},
                {.name = "buffers", .type = Type::Number, .header = "Buffers", .format = "#,##0", .align = Align::Right},
                {.name = "gets_pct", .type = Type::Number, .header = "Logical\rReads(%)", .format = "#,##0.0",
                 .align = Align::Right},
                {.name = "reads", .type = Type::Number, .header = "Reads", .format = "#,##0", .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::app
