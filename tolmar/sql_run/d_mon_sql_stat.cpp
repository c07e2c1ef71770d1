// d_mon_sql_stat: 26 statistics of one session (GV$SESSTAT, named by the
// connected instance's V$STATNAME). The measurement sheet holds its before
// and after snapshots and, in a third grid, the deltas.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_sql_stat.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_stat{{
    .name = "d_mon_sql_stat",
    .sql = d_mon_sql_stat_sql,
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = {{.name = "stat_name", .header = "Stat Name", .format = "[general]"},
                {.name = "stat_id", .type = Type::Number, .shown = false},
                {.name = "stat_value", .type = Type::Number, .header = "Value", .format = "#,##0 ",
                 .align = Align::Right}},
    .sort = "stat_id A, stat_value A",
    .filter = " stat_value > 0",
}};

}  // namespace
}  // namespace orvex::tolmar
