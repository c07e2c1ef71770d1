// d_mon_sql_time: one session's time model (GV$SESS_TIME_MODEL) in seconds.
// The measurement sheet holds its before and after snapshots and, in a third
// grid, the deltas with their share of DB time in `time_rate`.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_sql_time.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_time{{
    .name = "d_mon_sql_time",
    .sql = d_mon_sql_time_sql,
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = {{.name = "stat_name", .header = "Stat Name", .format = "[general]"},
                {.name = "stat_id", .type = Type::Number, .shown = false},
                {.name = "time_sec", .type = Type::Number, .header = "Second", .format = "#,##0.000000 ",
                 .align = Align::Right},
                {.name = "time_rate", .type = Type::Number, .header = "time%", .format = "### ",
                 .align = Align::Right, .color = "if( time_rate >= 50, RGB(255, 0, 0), RGB(0, 0, 0))"}},
    .sort = "time_sec D, stat_name A",
    .filter = " time_sec > 0",
}};

}  // namespace
}  // namespace orvex::tolmar
