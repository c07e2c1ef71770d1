// d_ins_mawr_analysis_grp: one measure of the stored snapshots of a period
// by hour of day, aggregated by as_sum_type ("SUM", "AVG", "MIN", "MAX"),
// as an area graph of the 24 hours 00 to 23; an hour without a snapshot, an
// unknown measure or aggregate has no value. The value column is db_time
// whichever measure is asked; the one series is the fixed text
// "stat_name". The sheet sets the title.
//
// The statement is d_ins_mawr_analysis_grp.sql beside this file.

#include "halvard/repository/d_ins_mawr_analysis_grp.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_mawr_analysis_grp{{
    .name = "d_ins_mawr_analysis_grp",
    .style = dw::Style::Graph,
    .sql = d_ins_mawr_analysis_grp_sql,
    .args = {{"as_fr_dt"}, {"as_to_dt"}, {"as_fr_tm"}, {"as_to_tm"}, {"as_stat_name"}, {"as_sum_type"}},
    .columns = {{.name = "hr"}, {.name = "db_time", .type = Type::Number}},
    .graphs = {{.name = "gr_1",
                .type = 1,
                .category = "hr",
                .series = "'stat_name'",
                .values = "sum(db_time for graph)",
                .category_label = "시간대",
                .series_label = "(None)",
                .values_label = "Value",
                .values_format = "#,###"}},
}};

}  // namespace
}  // namespace orvex::halvard
