// d_com_search_metricname: the pick list of system metrics, the long-duration
// ones (group 2) that the metric graphs read from the metric history, whose
// name contains a text, ignoring case (all of them for an empty text).
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Type;

const HostObject d_com_search_metricname{{
    .name = "d_com_search_metricname",
    .sql = "SELECT M.METRIC_NAME, M.METRIC_ID, M.METRIC_UNIT\n"
           "  FROM V$METRICNAME M\n"
           " WHERE M.GROUP_ID = 2\n"
           "   AND (:as_text IS NULL OR INSTR(LOWER(M.METRIC_NAME), LOWER(:as_text)) > 0)\n"
           " ORDER BY M.METRIC_NAME",
    .args = {{"as_text", Type::Text}},
    .columns = {{.name = "metric_name", .header = "Metric Name"},
                {.name = "metric_id", .type = Type::Number, .header = "ID"},
                {.name = "metric_unit", .header = "Unit"}},
}};

}  // namespace
}  // namespace orvex::app
