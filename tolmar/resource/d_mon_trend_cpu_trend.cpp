// d_mon_trend_cpu_trend: the host CPU utilisation (%) averaged over the chosen instances, over the
// last hour, as a column graph: each sample time once, the minute samples
// before the first short one and the short ones from then on (no minute
// sample when there is no short one). A label reads hour and
// minute, and the second of a short sample, on lines of their own.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_cpu_trend.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_trend_cpu_trend{{
    .name = "d_mon_trend_cpu_trend",
    .style = dw::Style::Graph,
    .sql = d_mon_trend_cpu_trend_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
    .columns = {{.name = "tm"}, {.name = "usage", .type = Type::Number}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(usage for graph)", .values_format = "#0.0"}},
}};

}  // namespace
}  // namespace orvex::tolmar
