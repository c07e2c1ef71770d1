// d_ins_manual_awr_stat: one snapshot of every instance's time model (in
// seconds), system statistics (each named statistic, 0 without a value) and
// non-idle wait events (seconds waited, 0 for one never waited), by class,
// instance and name; names lose their apostrophes. The end time, delta and
// rate are empty in a snapshot: the manual snapshot sheet fills them in its
// result grids.

#include "halvard/manual_snapshot/d_ins_manual_awr_stat.sql.h"
#include "halvard/manual_snapshot/snapshot_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

dw::ObjectDef definition() {
  dw::ObjectDef def{.name = "d_ins_manual_awr_stat",
                    .sql = d_ins_manual_awr_stat_sql,
                    .columns = snapshot_key_columns(),
                    .suppress = {"begin_time", "end_time", "inst_id"}};
  def.columns.push_back(snapshot_value("value_total", "Total Value", "#,### "));
  def.columns.push_back(snapshot_value("value_delta", "Delta Value", "#,### "));
  def.columns.push_back(snapshot_value("value_per_sec", "Value Per Sec", "#,##0.00 "));
  def.columns.push_back({.name = "prim_yn",
                         .type = dw::Type::Number,
                         .header = "Prime",
                         .format = "[general]",
                         .align = dw::Align::Center,
                         .checkbox = dw::CheckBox{"1", "0"}});
  std::vector<dw::Placement> places = snapshot_key_places();
  places.insert(places.end(),
                {{"value_total", 3227, 699, 4}, {"value_delta", 3941, 645, 4}, {"value_per_sec", 4599, 521, 4},
                 {"prim_yn", 5134, 174}});
  return dw::place_columns(def, places, {.y = 4, .height = 60}, {.y = 4, .height = 64});
}

const dw::Registrar d_ins_manual_awr_stat{definition()};

}  // namespace
}  // namespace orvex::halvard
