// d_ins_db_summary_report_per: the performance catalogue over the summary
// period from the repository: the measured period, the time model, hit
// ratios, system statistics, resource usage and the five busiest non-idle
// events and segments. Counters are summed from the increments between
// consecutive snapshots of one database and instance.

#include "halvard/summary/d_ins_db_summary_report_per.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_per{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_per",
        .sql = d_ins_db_summary_report_per_sql,
        .args = {{"as_fr_dt", Type::Text}, {"as_to_dt", Type::Text}, {"as_fr_hr", Type::Text}, {"as_to_hr", Type::Text},
                 {"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
        .columns = performance_columns(),
        .suppress = {"stat_type"},
    },
    performance_places(), {}, {})};

}  // namespace
}  // namespace orvex::halvard
