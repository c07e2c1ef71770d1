// d_ins_manual_awr_res: one snapshot of every instance's readings: eleven
// system metrics of the last minute, the host's physical memory, the SGA's
// components and three PGA figures, by class, instance and name. The end
// time and end value are empty in a snapshot: the manual snapshot sheet
// fills them in its result grids.

#include "halvard/manual_snapshot/d_ins_manual_awr_res.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_manual_awr_res{dw::place_columns(
    {
        .name = "d_ins_manual_awr_res",
        .sql = d_ins_manual_awr_res_sql,
        .columns = {{.name = "begin_time", .type = Type::DateTime, .header = "Begin Time",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
                     .align = Align::Center},
                    {.name = "cls", .shown = false},
                    {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                     .align = Align::Center},
                    {.name = "name", .header = "Name", .format = "[general]"},
                    {.name = "begin_value", .type = Type::Number, .header = "Begin Value", .format = "#,##0.00 ",
                     .align = Align::Right},
                    {.name = "end_value", .type = Type::Number, .header = "End Value", .format = "#,##0.00 ",
                     .align = Align::Right}},
        .suppress = {"begin_time", "end_time", "inst_id"},
    },
    {
        {"begin_time", 9, 576},
        {"end_time", 594, 603},
        {"inst_id", 1211, 210},
        {"name", 1431, 1783},
        {"begin_value", 3227, 613, 4},
        {"end_value", 3854, 713, 4}},
    {.y = 4, .height = 60}, {.y = 4, .height = 64})};

}  // namespace
}  // namespace orvex::halvard
