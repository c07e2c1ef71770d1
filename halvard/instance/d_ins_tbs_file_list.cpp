// d_ins_tbs_file_list: the data files of a tablespace, or its temp files
// when as_contents is "TEMPORARY" (their online status empty), sizes in
// whole megabytes, by file name; the totals count the files and sum their
// sizes.
//
// The statement is d_ins_tbs_file_list.sql beside this file.

#include "halvard/instance/d_ins_tbs_file_list.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

// Shows the files of one tablespace as a grid with a closing line. The small builders fix
// alignment and format by kind of cell, so the definition at the end states only what differs. The
// statement yields fourteen columns and the layout places eleven; the three block counts stay
// hidden.
dw::Column number(const char* name, const char* header, const char* format = "#,##0 ", bool shown = true) {
  // File numbers pass "###0 " in place of the default format, so that 1024 reads as an identifier
  // and not as 1,024.
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right,
          .shown = shown};
}
dw::Column centred(const char* name, const char* header) {
  return {.name = name, .header = header, .format = "[general]", .align = Align::Center};
}
// Adds figures already in whole megabytes, so a total can differ slightly from the exact size.
dw::TotalCell sum(const char* under, const char* expr) {
  return {.under = under, .expr = expr, .format = "#,##0 ", .align = Align::Right};
}

// The byte columns hold megabytes despite their names, as their headers say. Sorting by file_id
// after file_name settles the order of equal names, such as empty ones.
const dw::Registrar d_ins_tbs_file_list{{
    .name = "d_ins_tbs_file_list",
    .sql = d_ins_tbs_file_list_sql,
    .args = {{"as_tbs_name", Type::Text}, {"as_contents", Type::Text}},
    .columns = {{.name = "tablespace_name", .header = "Tablespace Name", .format = "[general]"},
                number("file_id", "File Id", "###0 "),
                {.name = "file_name", .header = "File Name", .format = "[general]"},
                number("bytes", "Mbytes"),
                number("blocks", "Blocks", "#,##0 ", false),
                centred("status", "Status"),
                number("relative_fno", "Relative Fno", "###0 "),
                centred("autoextensible", "Autoextensible"),
                number("maxbytes", "Max Mbytes"),
                number("maxblocks", "Max Blocks", "#,##0 ", false),
                number("increment_by", "Increment By"),
                number("user_bytes", "User Mbytes"),
                number("user_blocks", "User Blocks", "#,##0 ", false),
                centred("online_status", "Online Status")},
    .layout = {"tablespace_name", "file_id", "file_name", "bytes", "maxbytes", "user_bytes", "autoextensible",
               "increment_by", "status", "relative_fno", "online_status"},
    .sort = "file_name A, file_id A",
    .suppress = {"tablespace_name"},
    .totals = {{{.under = "file_name", .expr = "RowCount()", .format = "[GENERAL]", .align = Align::Center},
                sum("bytes", "sum(bytes for all)"), sum("maxbytes", "sum(maxbytes for all)"),
                sum("user_bytes", "sum(user_bytes for all)")}},
}};

}  // namespace
}  // namespace orvex::halvard
