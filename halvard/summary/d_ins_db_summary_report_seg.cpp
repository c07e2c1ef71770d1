// d_ins_db_summary_report_seg: the tables that did the most logical reads
// over the summary period, from the repository's segment statistics, at most
// the top-N limit of them; the statistics of a table's indexes and LOBs count
// for the table. Its reads are also shown as shares of the totals the sheet
// passes (the performance page's logical and physical reads).

#include "halvard/summary/d_ins_db_summary_report_seg.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_seg{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_seg",
        .sql = d_ins_db_summary_report_seg_sql,
        .args = {{"as_fr_dt", Type::Text}, {"as_to_dt", Type::Text}, {"as_fr_tm", Type::Text}, {"as_to_tm", Type::Text},
                 {"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number},
                 {"an_limit_rows", Type::Number}, {"ad_total_memory_io", Type::Number},
                 {"ad_total_disk_io", Type::Number}},
        .columns = segment_columns(),
        .sort = "logical_reads D",
    },
    segment_places(), {}, {})};

}  // namespace
}  // namespace orvex::halvard
