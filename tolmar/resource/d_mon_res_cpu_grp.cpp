// d_mon_res_cpu_grp: the host CPU utilisation (%) of one instance over the last
// hour, as a column graph: the minute samples before the first 15-second
// sample, the 15-second samples from then on (every minute sample when the
// metric has no 15-second ones). Each label reads hour, minute and second
// on three lines.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res_cpu_grp.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_res_cpu_grp{{
    .name = "d_mon_res_cpu_grp",
    .style = dw::Style::Graph,
    .sql = d_mon_res_cpu_grp_sql,
    .args = {{"an_inst_id", Type::Number}},
    .columns = {{.name = "tm"}, {.name = "usage", .type = Type::Number}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(usage for graph)",
                .values_label = "(사용률%)"}},
}};

}  // namespace
}  // namespace orvex::tolmar
