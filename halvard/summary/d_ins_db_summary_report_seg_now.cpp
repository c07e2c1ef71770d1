// d_ins_db_summary_report_seg_now: the segment page in current data: the
// tables that did the most logical reads since each chosen instance's
// start-up, with their indexes and LOBs folded in, at most the top-N limit
// of them, and their shares of the totals the sheet passes.

#include "halvard/summary/d_ins_db_summary_report_seg_now.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_seg_now{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_seg_now",
        .sql = d_ins_db_summary_report_seg_now_sql,
        .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number},
                 {"an_limit_rows", Type::Number}, {"ad_total_memory_io", Type::Number},
                 {"ad_total_disk_io", Type::Number}},
        .columns = segment_columns(),
        .sort = "logical_reads D",
    },
    segment_places(), {}, {})};

}  // namespace
}  // namespace orvex::halvard
