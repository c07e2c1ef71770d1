// d_ins_awr_snap: the workload repository's snapshots of a period for up to
// three instances (an_inst_num1..3, 0 for none), every DBID the repository
// holds, by snapshot and instance. Times are shown to the minute; the exact
// interval bounds and the DBID are carried for the report names and range.
// `interval` is the gap since the previous snapshot of the same DBID and
// instance, shown in red only where it is not "00:00". `awr_memo` is the
// user's note, filled from the memo file (never from the database). Totals:
// the row count and the earliest begin and latest end.
//
// The statement is d_ins_awr_snap.sql beside this file.

#include "halvard/awr/d_ins_awr_snap.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column minute(const char* name, const char* header) {
  return {.name = name, .type = Type::DateTime, .header = header, .format = "yyyy-mm-dd hh:mm",
          .align = Align::Center, .display_only = true};
}

const dw::Registrar d_ins_awr_snap{{
    .name = "d_ins_awr_snap",
    .sql = d_ins_awr_snap_sql,
    .args = {{"an_inst_num1", Type::Number},
             {"an_inst_num2", Type::Number},
             {"an_inst_num3", Type::Number},
             {"adt_fr_time", Type::DateTime},
             {"adt_to_time", Type::DateTime}},
    .columns = {{.name = "snap_id", .type = Type::Number, .header = "Snap\rID", .format = "[general]",
                 .align = Align::Center, .display_only = true},
                {.name = "instance_number", .type = Type::Number, .header = "Node\r", .format = "[general]",
                 .align = Align::Center, .display_only = true},
                minute("begin_time", "Begin\rTime"),
                minute("end_time", "End\rTime"),
                minute("startup_time", "Startup\rTime"),
                {.name = "begin_interval_time", .type = Type::DateTime, .shown = false},
                {.name = "end_interval_time", .type = Type::DateTime, .shown = false},
                {.name = "dbid", .type = Type::Number, .shown = false},
                {.name = "snap_term", .type = Type::Number, .header = "Term\r(min)", .format = "[general]",
                 .align = Align::Center, .display_only = true},
                {.name = "interval", .header = "from\rPrev", .format = "[general]", .align = Align::Center,
                 .display_only = true, .visible = "if( interval = '00:00', 0, 1)", .color = "255"},
                {.name = "awr_memo", .header = "Snapshot\rMemo", .format = "[general]"}},
    .layout = {"snap_id", "instance_number", "begin_time", "end_time", "snap_term", "interval", "startup_time",
               "awr_memo"},
    .totals = {{{.under = "snap_id", .name = "compute_1", .expr = "rowcount()", .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "begin_time", .name = "cf_fr_time", .expr = "min( begin_interval_time  )",
                 .format = "yyyy-mm-dd hh:mm", .align = Align::Center},
                {.under = "end_time", .name = "cf_to_time", .expr = "max( end_interval_time  )",
                 .format = "yyyy-mm-dd hh:mm", .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
