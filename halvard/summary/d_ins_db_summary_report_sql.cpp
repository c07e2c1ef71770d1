// d_ins_db_summary_report_sql: the statements with the largest total
// elapsed time over the summary period, from the repository, at most the
// top-N limit of them: their share of DB time, sums and per-execution
// averages, first and last snapshot, executions per day and text.

#include "halvard/summary/d_ins_db_summary_report_sql.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_sql{{
    .name = "d_ins_db_summary_report_sql",
    .sql = d_ins_db_summary_report_sql_sql,
    .args = {{"as_fr_dt", Type::Text}, {"as_to_dt", Type::Text}, {"as_fr_tm", Type::Text}, {"as_to_tm", Type::Text},
             {"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number},
             {"an_limit_rows", Type::Number}},
    .columns = top_sql_columns(),
    .totals = {top_sql_totals()},
}};

}  // namespace
}  // namespace orvex::halvard
