// d_mon_res: the resource summary, one row per instance: the newest host CPU
// sample, the database's share of physical memory (SGA and PGA), the user
// sessions and the active ones (the querying session left out) and the
// distinct locked (session, object) pairs. An instance that GV$SGA does not
// hold drops out; one without user sessions or locks keeps its row with
// empty counts. Each percentage carries a bar as wide as its share of the
// column. Sorted by instance, so the first row is the lowest instance.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_res{{
    .name = "d_mon_res",
    .sql = d_mon_res_sql,
    .columns = {{.name = "check_time", .type = Type::DateTime, .shown = false},
                {.name = "inst_id", .type = Type::Number, .header = "#", .align = Align::Center},
                {.name = "fr_time", .type = Type::DateTime, .shown = false},
                {.name = "to_time", .type = Type::DateTime, .shown = false},
                {.name = "cpu_usage", .type = Type::Number, .header = "CPU Usage(%)", .format = "#,##0.0 %",
                 .align = Align::Right},
                {.name = "memory_usage", .type = Type::Number, .header = "DB Memory Usage(%)",
                 .format = "#,##0.0 %", .align = Align::Right},
                {.name = "session_all", .type = Type::Number, .shown = false},
                {.name = "session_active", .type = Type::Number, .header = "Active", .format = "#,### ",
                 .align = Align::Right},
                {.name = "lock_count", .type = Type::Number, .header = "Lock", .format = "### ",
                 .align = Align::Right}},
    .sort = "inst_id A",
    .bars = {{.name = "r_cpu_usage", .width = "805 * cpu_usage", .frame = 805, .color = 8388608,
              .under = "cpu_usage"},
             {.name = "r_memory_usage", .width = "800 * memory_usage", .frame = 800, .color = 8421376,
              .under = "memory_usage"}},
}};

}  // namespace
}  // namespace orvex::tolmar
