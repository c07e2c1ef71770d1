// d_mon_trend_service_metric_dbtimepercall: the services' DB time per call (seconds), the calls-weighted mean over
// the services and the chosen instances (empty without calls), over the
// last hour, as a column graph: each sample time once, the minute samples
// before the first short one and the short ones from then on (every minute
// sample already past when there is no short one). A label reads hour and
// minute, and the second of a short sample, on lines of their own.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_service_metric.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_trend_service_metric_dbtimepercall{{
    .name = "d_mon_trend_service_metric_dbtimepercall",
    .style = dw::Style::Graph,
    .sql = d_mon_trend_service_metric_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
    .columns = {{.name = "tm"}, {.name = "dbtimepersec", .type = Type::Number}, {.name = "callspersec", .type = Type::Number},
                {.name = "dbtimepercall", .type = Type::Number}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(dbtimepercall for graph)", .values_format = "#,##0.0000"}},
}};

}  // namespace
}  // namespace orvex::tolmar
