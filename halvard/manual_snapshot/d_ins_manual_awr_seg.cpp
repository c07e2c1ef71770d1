// d_ins_manual_awr_seg: one snapshot of the segments' logical and physical
// reads, block changes and row lock waits, summed per owner, object name and
// object type over the instances and the segments of one object (its
// partitions); objects whose counters are all 0 are left out. The deltas
// are empty in a snapshot: the manual snapshot sheet fills them in its
// result grid. The line below counts the rows shown.

#include "halvard/manual_snapshot/d_ins_manual_awr_seg.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column counter(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}

const dw::Registrar d_ins_manual_awr_seg{dw::place_columns(
    {
        .name = "d_ins_manual_awr_seg",
        .sql = d_ins_manual_awr_seg_sql,
        .columns = {{.name = "begin_time", .type = Type::DateTime, .header = "Begin Time",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
                     .align = Align::Center},
                    {.name = "owner", .header = "Owner", .format = "[general]"},
                    {.name = "object_name", .header = "Object Name", .format = "[general]"},
                    {.name = "object_type", .header = "Object Type", .format = "[general]"},
                    counter("lgio_total", "Logical Reads\nTotal"),
                    counter("psio_total", "Physical Reads\nTotal"),
                    counter("chng_total", "Block Changes\nTotal"),
                    counter("lock_total", "Row Lock\nWaits Total"),
                    counter("lgio_delta", "Logical Reads\nDelta"),
                    counter("psio_delta", "Physical Reads\nDelta"),
                    counter("chng_delta", "Block Changes\nDelta"),
                    counter("lock_delta", "Row Lock\nWaits Delta")},
        .layout = {"begin_time", "end_time", "owner", "object_name", "object_type", "lgio_delta", "psio_delta",
                   "chng_delta", "lock_delta", "lgio_total", "psio_total", "chng_total", "lock_total"},
        .suppress = {"begin_time", "end_time", "owner", "object_name", "object_type"},
        .totals = {{{.under = "object_name", .name = "compute_1", .expr = "RowCount()", .format = "#,##0",
                     .align = Align::Center,
                     .look = dw::bold_detail_look()}}},
        .bands = {.header = 124, .footer = 68},
    },
    {
        {"begin_time", 9, 576},
        {"end_time", 594, 576},
        {"owner", 1179, 530},
        {"object_name", 1719, 1047},
        {"object_type", 2775, 576},
        {"lgio_delta", 3360, 571},
        {"psio_delta", 3941, 544},
        {"chng_delta", 4494, 494},
        {"lock_delta", 4997, 421},
        {"lgio_total", 5426, 581},
        {"psio_total", 6016, 530},
        {"chng_total", 6555, 530},
        {"lock_total", 7095, 462}},
    {.y = 4, .height = 60}, {.y = 4, .height = 116})};

}  // namespace
}  // namespace orvex::halvard
