// d_ins_db_summary_report_per_now: the performance catalogue in current
// data: the chosen instances' counters since their start-up, their metrics
// and memory as they stand, with per-second values over the summed up-times.

#include "halvard/summary/d_ins_db_summary_report_per_now.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_per_now{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_per_now",
        .sql = d_ins_db_summary_report_per_now_sql,
        .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
        .columns = performance_columns(),
        .suppress = {"stat_type"},
    },
    performance_places(), {}, {})};

}  // namespace
}  // namespace orvex::halvard
