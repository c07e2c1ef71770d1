// d_ins_db_summary_report_stat: per database user outside the system
// tablespaces, its tables counted by the state of their optimizer
// statistics (partitioned, analysed, locked, set by a user, sampled in
// full, empty, with histograms) and by the age of their statistics in five
// bands; a totals line adds up every count. A zero count shows empty.

#include "halvard/summary/d_ins_db_summary_report_stat.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

constexpr const char* kCount = "#,### ";

dw::Column count(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = kCount, .align = Align::Right};
}

dw::TotalCell total(const char* under, const char* name) {
  return {.under = under,
          .name = name,
          .expr = std::string("sum(") + under + " for all)",
          .format = kCount,
          .align = Align::Right,
          .color = "134217856"};
}

const dw::Registrar d_ins_db_summary_report_stat{dw::place_columns(
    {
        .name = "d_ins_db_summary_report_stat",
        .sql = d_ins_db_summary_report_stat_sql,
        .columns = {{.name = "owner", .header = "Owner", .format = "[general]"},
                    count("tab_cnt", "테이블수"),
                    count("part_cnt", "파티션"),
                    count("stat_exist", "통계존재"),
                    count("stat_locked", "통계Locked"),
                    count("user_stat", "사용자통계"),
                    count("sample_100", "100%샘플링"),
                    count("zero_row", "0건인테이블"),
                    count("bucket_created", "컬럼히스토그램"),
                    count("term_1m", "1개월이내"),
                    count("term_3m", "3개월이내"),
                    count("term_6m", "6개월이내"),
                    count("term_1y", "1년이내"),
                    count("term_1y_over", "1년이상")},
        .sort = "owner A",
        .totals = {{total("tab_cnt", "compute_1"), total("part_cnt", "compute_2"), total("stat_exist", "compute_4"),
                    total("stat_locked", "compute_5"), total("user_stat", "compute_6"), total("sample_100", "compute_7"),
                    total("zero_row", "compute_8"), total("bucket_created", "compute_9"), total("term_1m", "compute_10"),
                    total("term_3m", "compute_11"), total("term_6m", "compute_12"), total("term_1y", "compute_13"),
                    total("term_1y_over", "compute_14")}},
    },
    {
        {"owner", 0, 471},
        {"tab_cnt", 0, 329},
        {"part_cnt", 0, 329},
        {"stat_exist", 0, 329},
        {"stat_locked", 0, 329},
        {"user_stat", 0, 329},
        {"sample_100", 0, 329},
        {"zero_row", 0, 329},
        {"bucket_created", 0, 389},
        {"term_1m", 0, 329},
        {"term_3m", 0, 325},
        {"term_6m", 0, 329},
        {"term_1y", 0, 329},
        {"term_1y_over", 0, 347}}, {}, {})};

}  // namespace
}  // namespace orvex::halvard
