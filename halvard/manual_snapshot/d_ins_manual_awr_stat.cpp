// d_ins_manual_awr_stat: one snapshot of every instance's time model (in
// seconds), system statistics (each named statistic, 0 without a value) and
// non-idle wait events (seconds waited, 0 for one never waited), by class,
// instance and name; names lose their apostrophes. The end time, delta and
// rate are empty in a snapshot: the manual snapshot sheet fills them in its
// result grids.

#include "halvard/manual_snapshot/d_ins_manual_awr_stat.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_manual_awr_stat{dw::place_columns(
    {
        .name = "d_ins_manual_awr_stat",
        .sql = d_ins_manual_awr_stat_sql,
        .columns = {{.name = "begin_time", .type = Type::DateTime, .header = "Begin Time",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
                     .align = Align::Center},
                    {.name = "cls", .shown = false},
                    {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                     .align = Align::Center},
                    {.name = "name", .header = "Name", .format = "[general]"},
                    {.name = "value_total", .type = Type::Number, .header = "Total Value", .format = "#,### ",
                     .align = Align::Right},
                    {.name = "value_delta", .type = Type::Number, .header = "Delta Value", .format = "#,### ",
                     .align = Align::Right},
                    {.name = "value_per_sec", .type = Type::Number, .header = "Value Per Sec", .format = "#,##0.00 ",
                     .align = Align::Right},
                    {.name = "prim_yn", .type = Type::Number, .header = "Prime", .format = "[general]",
                     .align = Align::Center, .checkbox = dw::CheckBox{"1", "0"}}},
        .suppress = {"begin_time", "end_time", "inst_id"},
    },
    {
        {"begin_time", 9, 576},
        {"end_time", 594, 603},
        {"inst_id", 1211, 210},
        {"name", 1431, 1783},
        {"value_total", 3227, 699, 4},
        {"value_delta", 3941, 645, 4},
        {"value_per_sec", 4599, 521, 4},
        {"prim_yn", 5134, 174}},
    {.y = 4, .height = 60}, {.y = 4, .height = 64})};

}  // namespace
}  // namespace orvex::halvard
