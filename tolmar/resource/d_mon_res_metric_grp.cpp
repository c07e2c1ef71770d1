// d_mon_res_metric_grp: the chosen system metric of one instance over the last
// hour, as a column graph: the minute samples before the first 15-second
// sample, the 15-second samples from then on (every minute sample when the
// metric has no 15-second ones). Each label reads hour, minute and second
// on three lines.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res_metric_grp.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_res_metric_grp{{
    .name = "d_mon_res_metric_grp",
    .style = dw::Style::Graph,
    .sql = d_mon_res_metric_grp_sql,
    .args = {{"an_inst_id", Type::Number}, {"as_metric_name", Type::Text}},
    .columns = {{.name = "tm"}, {.name = "usage", .type = Type::Number}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(usage for graph)",
                .values_label = "Value"}},
}};

}  // namespace
}  // namespace orvex::tolmar
