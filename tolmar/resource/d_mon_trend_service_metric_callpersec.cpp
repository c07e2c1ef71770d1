// d_mon_trend_service_metric_callpersec: the services' calls per second, summed over the services and the
// chosen instances, over the
// last hour, as a column graph: each sample time once, the minute samples
// before the first short one and the short ones from then on (every minute
// sample already past when there is no short one). A label reads hour and
// minute, and the second of a short sample, on lines of their own.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_service_metric.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_trend_service_metric_callpersec{{
    .name = "d_mon_trend_service_metric_callpersec",
    .style = dw::Style::Graph,
    .sql = d_mon_trend_service_metric_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
    .columns = {{.name = "tm"}, {.name = "dbtimepersec", .type = Type::Number}, {.name = "callspersec", .type = Type::Number},
                {.name = "dbtimepercall", .type = Type::Number}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(callspersec for graph)", .values_format = "#,##0.00"}},
}};

}  // namespace
}  // namespace orvex::tolmar
