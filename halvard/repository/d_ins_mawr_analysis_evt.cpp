// d_ins_mawr_analysis_evt: the period's wait events ranked by wait time
// (ties by event id, then name), the first an_topn - 1 of them, and one
// "DB CPU" row with the period's CPU time, all ordered by time, then name.
// Only snapshots holding both "DB time" and "DB CPU" count; without one the
// page is empty, the CPU row included.
//
// The statement is d_ins_mawr_analysis_evt.sql beside this file.

#include "halvard/repository/d_ins_mawr_analysis_evt.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_mawr_analysis_evt{{
    .name = "d_ins_mawr_analysis_evt",
    .sql = d_ins_mawr_analysis_evt_sql,
    .args = {{"as_fr_dt"}, {"as_to_dt"}, {"as_fr_hr"}, {"as_to_hr"}, {"an_topn", Type::Number}},
    .columns = {{.name = "event_name", .header = "Event Name", .format = "[general]"},
                {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,### ",
                 .align = Align::Right},
                {.name = "wait_time_rt", .type = Type::Number, .header = "Wait Time(%)", .format = "##0.0 % ",
                 .align = Align::Right},
                {.name = "wait_class", .header = "Wait Class", .format = "[general]"},
                {.name = "event_id", .type = Type::Number, .header = "Event Id", .format = "### ",
                 .align = Align::Right}},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
