// d_ins_tbs_list: one row per tablespace: its state and kind, the size and
// use by the usage metrics (megabytes, and the used fraction with a bar),
// the size of its data or temp files, the space of its segments (or, for a
// temporary tablespace, of the temporary segments in use now) over the file
// size with a bar, the counts of its files by availability, online state
// and autoextension, its storage properties and number. Red marks what is
// not online, a rate from 90 %, and file counts that fall short of all
// files. The totals line sums the sizes and counts over all rows, its rates
// taken from the rounded megabytes.
//
// The statement is d_ins_tbs_list.sql beside this file.

#include "halvard/instance/d_ins_tbs_list.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Band;
using dw::Type;

constexpr long kNavy = 128L * 65536;            // RGB(0,0,128)
constexpr long kTeal = 128L * 256 + 128L * 65536;  // RGB(0,128,128)

dw::Column text(const char* name, const char* header) {
  return {.name = name, .header = header, .format = "[general]"};
}
dw::Column number(const char* name, const char* header, const char* format = "#,##0 ", const char* color = "") {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right,
          .color = color};
}
dw::TotalCell total(const char* under, const char* expr, const char* format = "#,##0 ") {
  return {.under = under, .expr = expr, .format = format, .align = Align::Right};
}

const dw::Registrar d_ins_tbs_list{{
    .name = "d_ins_tbs_list",
    .sql = d_ins_tbs_list_sql,
    .columns = {text("tablespace_name", "Tablespace Name"),
                {.name = "status", .header = "Status", .format = "[general]",
                 .color = "if(   status = 'ONLINE', RGB(0,0,0), RGB(255,0,0))"},
                text("contents", "Contents"),
                number("block_size", "Block\rSize"),
                text("logging", "Logging"),
                text("extent_management", "Extent\rManagement"),
                text("allocation_type", "Allocation\rType"),
                text("segment_space_management", "Segment Space\rManagement"),
                number("file_size", "File Size\r(Mb)"),
                number("file_count_all", "File Count\rAll"),
                number("file_count_avail", "File Count\rAvailable", "#,##0 ",
                       "if( file_count_all =    file_count_avail , RGB(0,0,0), RGB(255,0,0))"),
                number("file_count_online", "File Count\rOnline", "#,##0 ",
                       "if( file_count_all =   file_count_online, RGB(0,0,0), RGB(255,0,0))"),
                number("file_count_autoex", "File Count\rAutoextensible", "#,##0 ",
                       "if( file_count_all =  file_count_autoex, RGB(0,0,0), RGB(255,0,0))"),
                {.name = "fiie_invalid_yn", .type = Type::Number, .header = "Fiie\rInvalid", .align = Align::Center,
                 .checkbox = dw::CheckBox{"1", "0"}},
                number("tbs_size", "Tbs Size\r(Mb)"),
                number("use_size", "Use Size\r(Mb)"),
                number("use_rate", "Use Rate", "#,##0.0 %", "if(  use_rate >=  0.9, RGB(255,0,0), RGB(0,0,0))"),
                {.name = "tbs_id", .type = Type::Number, .header = "Tablespace ID", .format = "[general]",
                 .align = Align::Center},
                number("use_size_seg", "Seg Size\r(Mb)"),
                number("use_rate_seg", "Seg \rUse Rate", "#,##0.0 %",
                       "if(  use_rate_seg >=  0.9, RGB(255,0,0), RGB(0,0,0))"),
                {.name = "tablespace_sort1", .type = Type::Number, .shown = false},
                {.name = "tablespace_sort2", .type = Type::Number, .shown = false}},
    .computed = {{.name = "cf_use_rate", .expr = "''", .header = ""},
                 {.name = "cf_use_rate2", .expr = "''", .header = ""}},
    .layout = {"contents", "tablespace_name", "status", "tbs_size", "use_size", "use_rate", "cf_use_rate",
               "file_size", "use_size_seg", "use_rate_seg", "cf_use_rate2", "file_count_all", "fiie_invalid_yn",
               "file_count_avail", "file_count_online", "file_count_autoex", "block_size", "logging",
               "extent_management", "allocation_type", "segment_space_management", "tbs_id"},
    .sort = "tablespace_sort1 A, tablespace_sort2 A, tablespace_name A",
    .totals = {{{.under = "tablespace_name", .expr = "ROWCOUNT()", .format = "[GENERAL]", .align = Align::Center},
                {.under = "status", .expr = "SUM(if(   status = 'ONLINE', 0, 1))", .format = "[GENERAL]",
                 .align = Align::Center},
                total("tbs_size", "sum(tbs_size for all)"),
                total("use_size", "sum(use_size for all)"),
                total("use_rate", "sum(use_size for all)/sum(tbs_size for all)", "#,##0.0 %"),
                {.under = "cf_use_rate", .text = ""},
                total("file_size", "sum(file_size for all)"),
                total("use_size_seg", "sum( use_size_seg )"),
                total("use_rate_seg", "sum( use_size_seg )/sum(  file_size  )", "#,##0.0 %"),
                {.under = "cf_use_rate2", .text = ""},
                total("file_count_all", "sum(file_count_all for all)"),
                total("file_count_avail", "sum(file_count_avail for all)"),
                total("file_count_online", "sum(file_count_online for all)"),
                total("file_count_autoex", "sum(file_count_autoex for all)")}},
    .bars = {{.name = "r_1", .width = "507*  IF(ISNULL(use_rate), 0,  use_rate)", .frame = 507, .color = kNavy,
              .under = "cf_use_rate", .outlined = true, .outline_color = kNavy},
             {.name = "r_2", .width = "507*  IF(ISNULL(use_rate_seg), 0,  use_rate_seg)", .frame = 498,
              .color = kTeal, .under = "cf_use_rate2", .outlined = true, .outline_color = kNavy},
             {.name = "r_3", .width = "507*(sum(use_size for all)/sum(tbs_size for all))", .frame = 507,
              .color = kNavy, .under = "cf_use_rate", .outlined = true, .outline_color = kTeal,
              .band = Band::Summary},
             {.name = "r_4", .width = "507*(sum( use_size_seg )/sum(  file_size  ))", .frame = 498, .color = kTeal,
              .under = "cf_use_rate2", .outlined = true, .outline_color = kNavy, .band = Band::Summary}},
}};

}  // namespace
}  // namespace orvex::halvard
