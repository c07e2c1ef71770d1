// d_mon_sql_event: the time one session waited in each non-idle wait event
// (GV$SESSION_EVENT), in seconds. The measurement sheet holds its before and
// after snapshots and, in a third grid, the deltas with their share of DB
// time in `time_rate`.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_sql_event.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_event{{
    .name = "d_mon_sql_event",
    .sql = d_mon_sql_event_sql,
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = {{.name = "event_name", .header = "Event Name", .format = "[general]"},
                {.name = "wait_class", .shown = false},
                {.name = "waited_sec", .type = Type::Number, .header = "Second", .format = "#,##0.000000 ",
                 .align = Align::Right},
                {.name = "total_waits", .type = Type::Number, .shown = false},
                {.name = "time_rate", .type = Type::Number, .header = "time%", .format = "### ",
                 .align = Align::Right, .color = "if( time_rate >= 50, RGB(255, 0, 0), RGB(0, 0, 0))"}},
    .sort = "waited_sec D, total_waits D, event_name A",
    .filter = " waited_sec > 0",
}};

}  // namespace
}  // namespace orvex::tolmar
