// d_ins_awr_report: one instance's report (an_inst_id)
// between two snapshots of the database, as the workload repository's
// package writes it: one line of the report a row. The item ("AWR" or
// "ASH") and form ("HTML" or "TEXT") choose the one table function that
// answers; any other pair gives no rows. The AWR functions read the
// snapshot range, the ASH ones the period. Never shown: the lines are saved
// as the report file.
//
// The statement is d_ins_awr_report.sql beside this file.

#include "halvard/awr/d_ins_awr_report.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_awr_report{{
    .name = "d_ins_awr_report",
    .sql = d_ins_awr_report_sql,
    .args = {{"ad_dbid", Type::Number},
             {"an_inst_id", Type::Number},
             {"an_fr_snap", Type::Number},
             {"an_to_snap", Type::Number},
             {"adt_fr_snap", Type::DateTime},
             {"adt_to_snap", Type::DateTime},
             {"as_report_item", Type::Text},
             {"as_report_file", Type::Text}},
    .columns = {{.name = "output", .header = "Output"}},
}};

}  // namespace
}  // namespace orvex::halvard
