// d_ins_awr_sysaux_save: the SYSAUX size samples the user has taken, one
// line a sample in the order they were taken. Never retrieved (its query
// reads nothing): the rows come from the size history file and from each
// new sample. The increase columns compare a sample with the one above it
// (nothing on the first row); the use rate is the segments' share of the
// files (nothing when the files hold 0). Totals: the number of samples.
//
// The statement is d_ins_awr_sysaux_save.sql beside this file.

#include "halvard/awr/d_ins_awr_sysaux_save.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column megabytes(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,##0 ", .align = Align::Right};
}

const dw::Registrar d_ins_awr_sysaux_save{{
    .name = "d_ins_awr_sysaux_save",
    .sql = d_ins_awr_sysaux_save_sql,
    .columns = {{.name = "check_date", .type = Type::DateTime, .header = "Check Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "autoext_yn", .header = "Autoextend", .align = Align::Center,
                 .checkbox = dw::CheckBox{.on = "Y", .off = "N"}},
                megabytes("file_size", "File Size"),
                megabytes("seg_size", "Segment Size"),
                megabytes("occ_size", "Occupant Size"),
                megabytes("awr_size", "AWR Size")},
    .computed = {{.name = "compute_3", .expr = "seg_size - seg_size[-1]", .header = "Increase Size1",
                  .format = "#,### ", .align = Align::Right},
                 {.name = "compute_2", .expr = "if(file_size = 0, 0, seg_size / file_size)", .header = "Use Rate",
                  .format = "### % ", .align = Align::Right, .visible = "if(file_size = 0, 0, 1)"},
                 {.name = "compute_4", .expr = "awr_size - awr_size[-1]", .header = "Increase Size2",
                  .format = "#,### ", .align = Align::Right}},
    .layout = {"check_date", "autoext_yn", "file_size", "seg_size", "compute_3", "compute_2", "occ_size", "awr_size",
               "compute_4"},
    .totals = {{{.under = "check_date", .name = "compute_1", .expr = "RowCount()", .format = "[GENERAL]"}}},
}};

}  // namespace
}  // namespace orvex::halvard
