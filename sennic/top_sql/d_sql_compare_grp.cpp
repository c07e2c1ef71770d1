// d_sql_compare_grp: one measure of two SQL IDs per day from the workload
// repository, as a graph of one series per SQL ID ("①" and "②" before
// it), with each SQL ID's total on its rows.
//
// The snapshots of the period widened by an hour are read once on the
// chosen instances; one counts when its minute lies within the period and
// the daily window [from, to). A day adds up every instance, plan and
// snapshot of that day. The value is the day's sum (times in whole
// seconds) or per-execution average (times to three decimals, gets and
// reads whole), executions always the count. The total sums or averages
// the days' unrounded values, so it does not add the roundings up. Days are
// grouped and ordered by the date itself; a period of a year or more
// labels them with the year, so no two days share a point.

#include "host/datawindow/object_def.h"
#include "sennic/top_sql/d_sql_compare_grp.sql.h"

namespace orvex::sennic {
namespace {

using dw::Type;

const dw::Registrar d_sql_compare_grp{{
    .name = "d_sql_compare_grp",
    .style = dw::Style::Graph,
    .sql = d_sql_compare_grp_sql,
    .args = {{"as_fr_dt", Type::Text},
             {"as_to_dt", Type::Text},
             {"as_fr_tm", Type::Text},
             {"as_to_tm", Type::Text},
             {"an_inst_id1", Type::Number},
             {"an_inst_id2", Type::Number},
             {"an_inst_id3", Type::Number},
             {"as_sql_id1", Type::Text},
             {"as_sql_id2", Type::Text},
             {"as_item_name", Type::Text},
             {"as_value_type", Type::Text}},
    .columns = {{.name = "dts"},
                {.name = "sql_id"},
                {.name = "val", .type = Type::Number},
                {.name = "sum_val", .type = Type::Number}},
    .graphs = {{.name = "gr_1",
                .type = 7,
                .category = "dts",
                .series = "sql_id",
                .values = "sum(val for graph)",
                .title = "SQL 비교",
                .category_label = "(일자)",
                .series_label = "(None)",
                .values_label = "(Second)",
                .values_format = "#,##0.000"}},
}};

}  // namespace
}  // namespace orvex::sennic
