// d_mon_sql_time: one session's time model (GV$SESS_TIME_MODEL) in seconds.
// The measurement sheet holds its before and after snapshots and, in a third
// grid, the deltas with their share of DB time in `time_rate`.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_time{{
    .name = "d_mon_sql_time",
    .sql = R"SQL(SELECT T.STAT_NAME,
       T.STAT_ID,
       T.VALUE / 1000000 AS TIME_SEC, -- 마이크로초 -> 초
       0 AS TIME_RATE
  FROM GV$SESS_TIME_MODEL T
 WHERE T.INST_ID = :an_inst_id
   AND T.SID = :an_sid)SQL",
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
