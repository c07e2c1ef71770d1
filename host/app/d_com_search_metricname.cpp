// d_com_search_metricname: the pick list of system metrics, the long-duration
// ones (group 2) that the metric graphs read from the metric history, whose
// name contains a text, ignoring case (all of them for an empty text).
#include "host/app/d_com_search_metricname.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Type;

const HostObject d_com_search_metricname{{
    .name = "d_com_search_metricname",
    .sql = d_com_search_metricname_sql,
    .args = {{"as_text", Type::Text}},
    .columns = {{.name = "metric_name", .header = "Metric Name"},
                {.name = "metric_id", .type = Type::Number, .header = "ID"},
                {.name = "metric_unit", .header = "Unit"}},
}};

}  // namespace
}  // namespace orvex::app
