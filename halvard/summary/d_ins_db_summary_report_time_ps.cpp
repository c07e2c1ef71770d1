// d_ins_db_summary_report_time_ps: for the summary period, one row per hour
// of the day: DB time split into CPU and the rest, the five heaviest
// non-idle wait events and the five heaviest statements of the whole
// period, each in seconds per second: the hour's sums over the chosen
// instances and all days, divided by the seconds that one instance's
// counted snapshots of that hour span. A totals line adds up each column.

#include "halvard/summary/d_ins_db_summary_report_time_ps.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::ObjectDef definition() {
  dw::ObjectDef def{
      .name = "d_ins_db_summary_report_time_ps",
      .sql = d_ins_db_summary_report_time_ps_sql,
      .args = {{"as_fr_dt", Type::Text}, {"as_to_dt", Type::Text}, {"as_fr_hr", Type::Text}, {"as_to_hr", Type::Text},
               {"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
      .columns = {{.name = "hrs", .header = "시간", .format = "[general]"}},
  };
  const struct {
    const char* name;
    const char* header;
    const char* total;
  } figures[] = {{"wait_time", "Wait Time", "compute_1"}, {"cpu_time", "CPU Time", "compute_5"},
                 {"wait1", "Wait1", "compute_6"},         {"wait2", "Wait2", "compute_7"},
                 {"wait3", "Wait3", "compute_8"},         {"wait4", "Wait4", "compute_9"},
                 {"wait5", "Wait5", "compute_10"},        {"sql1", "SQL1", "compute_11"},
                 {"sql2", "SQL2", "compute_12"},          {"sql3", "SQL3", "compute_2"},
                 {"sql4", "SQL4", "compute_3"},           {"sql5", "SQL5", "compute_4"}};
  dw::TotalLine totals;
  for (const auto& f : figures) {
    def.columns.push_back(
        {.name = f.name, .type = Type::Number, .header = f.header, .format = "#,##0.000 ", .align = Align::Right});
    totals.push_back({.under = f.name,
                      .name = f.total,
                      .expr = std::string("sum(") + f.name + " for all)",
                      .format = "#,##0.000 ",
                      .align = Align::Right});
  }
  def.totals = {totals};
  return def;
}

const dw::Registrar d_ins_db_summary_report_time_ps{definition()};

}  // namespace
}  // namespace orvex::halvard
