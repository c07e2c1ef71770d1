// d_ins_db_summary_report_sql_now: the top SQL page in current data: the
// cached statements of the chosen instances with the largest elapsed time
// since they were loaded, executed at least once, at most the top-N limit of
// them, with their share of the instances' DB time since start-up.

#include "halvard/summary/d_ins_db_summary_report_sql_now.sql.h"
#include "halvard/summary/summary_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_summary_report_sql_now{{
    .name = "d_ins_db_summary_report_sql_now",
    .sql = d_ins_db_summary_report_sql_now_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number},
             {"an_limit_rows", Type::Number}},
    .columns = top_sql_columns(),
    .totals = {top_sql_totals()},
}};

}  // namespace
}  // namespace orvex::halvard
