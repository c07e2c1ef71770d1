// d_ins_optstat_tab_sum: per owner of the list (an owner without tables
// gives no row, an empty list none at all), how many tables have
// statistics, are partitioned, have partitions with statistics, have a
// column histogram or no rows by their statistics, and how long ago they
// were analysed: under a week, and in disjoint classes by months (a table
// never analysed is in none). The line below sums every count; its ratios
// over no rows are empty.

#include "halvard/instance/d_ins_optstat_tab_sum.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

// Lays out table counts per owner, adds two ratios worked out from them, and closes with a line
// over all owners. The statement delivers the counts, "computed" derives the ratios from the
// counts of the same row, and "layout" puts each ratio beside the counts it explains. The closing
// line takes its ratios from the summed counts and does not average the rows: an owner with
// statistics on 1 of 1 table and another with 0 of 9 show 100 % and 0 %, and the total is 1/10, or
// 10 %, not 50 %.
const dw::Registrar d_ins_optstat_tab_sum{{
    .name = "d_ins_optstat_tab_sum",
    .sql = d_ins_optstat_tab_sum_sql,
    .args = {{"asa_owner", Type::TextList}},
    .columns = {{.name = "owner", .header = "Owner"},
                {.name = "cnt_all", .type = Type::Number, .header = "테이블", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_global_stat", .type = Type::Number, .header = "테이블통계", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_part", .type = Type::Number, .header = "파티션", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_part_stat", .type = Type::Number, .header = "파티션통계", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_col_histo", .type = Type::Number, .header = "컬럼히스토그램", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_zero_row", .type = Type::Number, .header = "0건", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term_1week", .type = Type::Number, .header = "<1W", .format = "#,### ", .align = Align::Right, .color = "8388608"},
                {.name = "cnt_term00", .type = Type::Number, .header = "<1M", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term01", .type = Type::Number, .header = "<2M", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term02", .type = Type::Number, .header = "<3M", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term03", .type = Type::Number, .header = "<6M", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term06", .type = Type::Number, .header = "<1Y", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term12", .type = Type::Number, .header = "<3Y", .format = "#,### ", .align = Align::Right},
                {.name = "cnt_term36", .type = Type::Number, .header = ">3Y", .format = "#,### ", .align = Align::Right}},
    .computed = {{.name = "compute_1", .expr = "cnt_global_stat / cnt_all", .header = "통계%", .format = "### %",
                  .align = Align::Right, .color = "8388608"},
                 {.name = "compute_2", .expr = "cnt_zero_row / cnt_all", .header = "0건%", .format = "### %",
                  .align = Align::Right, .color = "255"}},
    .layout = {"owner", "cnt_all", "cnt_global_stat", "compute_1", "cnt_part", "cnt_part_stat", "cnt_col_histo", "cnt_zero_row", "compute_2", "cnt_term_1week", "cnt_term00", "cnt_term01", "cnt_term02", "cnt_term03", "cnt_term06", "cnt_term12", "cnt_term36"},
    .totals = {{
                {.under = "cnt_all", .expr = "sum(cnt_all for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_global_stat", .expr = "sum(cnt_global_stat for all)", .format = "#,### ", .align = Align::Right},
                {.under = "compute_1", .expr = "sum(cnt_global_stat for all)/sum(cnt_all for all)", .format = "### %",
                 .align = Align::Right},
                {.under = "cnt_part", .expr = "sum(cnt_part for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_part_stat", .expr = "sum(cnt_part_stat for all)", .format = "#,### ", .align = Align::Right, .color = "255"},
                {.under = "cnt_col_histo", .expr = "sum(cnt_col_histo for all)", .format = "#,### ", .align = Align::Right, .color = "255"},
                {.under = "cnt_zero_row", .expr = "sum(cnt_zero_row for all)", .format = "#,### ", .align = Align::Right, .color = "255"},
                {.under = "compute_2", .expr = "sum(cnt_zero_row for all)/sum(cnt_all for all)", .format = "### %",
                 .align = Align::Right, .color = "255"},
                {.under = "cnt_term_1week", .expr = "sum(cnt_term_1week for all)", .format = "[general]", .align = Align::Right},
                {.under = "cnt_term00", .expr = "sum(cnt_term00 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term01", .expr = "sum(cnt_term01 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term02", .expr = "sum(cnt_term02 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term03", .expr = "sum(cnt_term03 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term06", .expr = "sum(cnt_term06 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term12", .expr = "sum(cnt_term12 for all)", .format = "#,### ", .align = Align::Right},
                {.under = "cnt_term36", .expr = "sum(cnt_term36 for all)", .format = "#,### ", .align = Align::Right}}},
}};

}  // namespace
}  // namespace orvex::halvard
