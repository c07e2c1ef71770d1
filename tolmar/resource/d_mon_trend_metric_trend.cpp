// d_mon_trend_metric_trend: a chosen system metric over the chosen instances (ratios averaged, the
// response time per transaction in seconds, the others summed), over the
// last hour, as a column graph: each sample time once, the minute samples
// before the first short one and the short ones from then on (every minute
// sample already past when there is no short one). A label reads hour and
// minute, and the second of a short sample, on lines of their own.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_metric_trend.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

const dw::Registrar d_mon_trend_metric_trend{{
    .name = "d_mon_trend_metric_trend",
    .style = dw::Style::Graph,
    .sql = d_mon_trend_metric_trend_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}, {"as_metric_name", Type::Text}},
    .columns = {{.name = "tm"}, {.name = "usage", .type = Type::Number}, {.name = "metric_unit", .shown = false}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "tm", .values = "sum(usage for graph)", .values_format = "#,##0.00"}},
}};

}  // namespace
}  // namespace orvex::tolmar
