// d_ins_manual_awr_res: one snapshot of every instance's readings: eleven
// system metrics of the last minute, the host's physical memory, the SGA's
// components and three PGA figures, by class, instance and name. The end
// time and end value are empty in a snapshot: the manual snapshot sheet
// fills them in its result grids.

#include "halvard/manual_snapshot/d_ins_manual_awr_res.sql.h"
#include "halvard/manual_snapshot/snapshot_columns.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

dw::ObjectDef definition() {
  dw::ObjectDef def{.name = "d_ins_manual_awr_res",
                    .sql = d_ins_manual_awr_res_sql,
                    .columns = snapshot_key_columns(),
                    .suppress = {"begin_time", "end_time", "inst_id"}};
  def.columns.push_back(snapshot_value("begin_value", "Begin Value", "#,##0.00 "));
  def.columns.push_back(snapshot_value("end_value", "End Value", "#,##0.00 "));
  std::vector<dw::Placement> places = snapshot_key_places();
  places.push_back({"begin_value", 3227, 613, 4});
  places.push_back({"end_value", 3854, 713, 4});
  return dw::place_columns(def, places, {.y = 4, .height = 60}, {.y = 4, .height = 64});
}

const dw::Registrar d_ins_manual_awr_res{definition()};

}  // namespace
}  // namespace orvex::halvard
