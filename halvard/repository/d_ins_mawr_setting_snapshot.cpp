// d_ins_mawr_setting_snapshot: the repository's stored snapshots as the
// database returns them, with the level each was taken at and whether it
// is valid. The snapshot's date and hour are retrieved and not shown.
// Footer: the number of snapshots, the earliest start, the latest end and
// the latest instance start-up.
//
// The statement is d_ins_mawr_setting_snapshot.sql beside this file.

#include "halvard/repository/d_ins_mawr_setting_snapshot.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column stamp(const char* name, const char* header) {
  return {.name = name, .type = Type::DateTime, .header = header, .format = "[shortdate] [time]",
          .align = Align::Center};
}

dw::TotalCell stamp_total(const char* under, const char* name, const char* expr) {
  return {.under = under, .name = name, .expr = expr, .format = "[SHORTDATE] [TIME]", .align = Align::Center};
}

const dw::Registrar d_ins_mawr_setting_snapshot{{
    .name = "d_ins_mawr_setting_snapshot",
    .sql = d_ins_mawr_setting_snapshot_sql,
    .columns = {{.name = "snap_id", .type = Type::Number, .header = "Snap Id", .format = "#,### ", .align = Align::Right},
                stamp("fr_time", "From Time"),
                stamp("to_time", "To Time"),
                {.name = "snap_date", .shown = false},
                {.name = "snap_hour", .shown = false},
                {.name = "snap_day", .header = "요일", .format = "[general]", .align = Align::Center},
                {.name = "elap_time", .type = Type::Number, .header = "Elap Time(초)", .format = "#,##0 ",
                 .align = Align::Right},
                stamp("startup_time", "Startup Time"),
                {.name = "snap_level",
                 .type = Type::Number,
                 .header = "수집수준",
                 .align = Align::Center,
                 .codes = dw::code_table("1)SYSTEM\t1/2)+TABLE\t2/3)+SQL\t3/"),
                 .display_only = true},
                {.name = "snap_topn", .type = Type::Number, .header = "SQL TOP N", .format = "[general]",
                 .align = Align::Center},
                {.name = "valid_yn",
                 .type = Type::Number,
                 .header = "유효여부",
                 .align = Align::Center,
                 .checkbox = dw::CheckBox{.on = "1", .off = "0"},
                 .display_only = true}},
    .totals = {{{.under = "snap_id", .name = "compute_1", .expr = "RowCount()", .format = "#,##0 ",
                 .align = Align::Right},
                stamp_total("fr_time", "compute_2", "min( fr_time )"),
                stamp_total("to_time", "compute_3", "max( to_time )"),
                stamp_total("startup_time", "compute_4", "max( startup_time )")}},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
