// d_ins_awr_set: the workload repository's settings (one record per DBID it
// holds) beside the SYSAUX tablespace's space: how often snapshots are
// taken (hours, whole days counted in, and minutes), how many days they are
// kept, the Top-N SQL setting and statistics_level; the SYSAUX files'
// allocation against its segments' use; and the data files, all of them
// and the autoextensible ones.
//
// The statement is d_ins_awr_set.sql beside this file.

#include "halvard/awr/d_ins_awr_set.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* format = "", Align align = Align::Left) {
  return {.name = name, .type = Type::Number, .format = format, .align = align};
}

const dw::Registrar d_ins_awr_set{{
    .name = "d_ins_awr_set",
    .style = dw::Style::FreeForm,
    .sql = d_ins_awr_set_sql,
    .columns = {number("snap_hour", "##"),
                number("snap_minute"),
                number("snap_stage"),
                {.name = "topnsql"},
                {.name = "statistics_level"},
                number("file_size", "#,##0 ", Align::Right),
                number("use_size", "#,##0 ", Align::Right),
                number("use_rate", "##0 %", Align::Right),
                number("free_size", "#,##0 ", Align::Right),
                number("free_rate", "##0 %", Align::Right),
                number("all_file_count"),
                number("autoex_file_count"),
                {.name = "autoextensible", .checkbox = dw::CheckBox{.on = "Y", .off = "N"}}},
    .computed = {{.name = "compute_1",
                  .expr = "'All Data Files : ' + String(all_file_count) + ', AutoExtensible Data Files : ' + "
                          "String(autoex_file_count)"}},
    .form = {{{.text = "AWR 설정"}},
             {{.text = "수집주기 :"}, {.name = "snap_hour"}, {.text = "시간"}, {.name = "snap_minute"}, {.text = "분"}},
             {{.text = "보관주기 :"}, {.name = "snap_stage"}, {.text = "일"}},
             {{.text = "Top N SQL :"}, {.name = "topnsql"}},
             {{.text = "수집수준:"}, {.name = "statistics_level"}},
             {{.text = "SYSAUX 사용"}},
             {{.text = "할당량 :"}, {.name = "file_size"}, {.text = "Mb"}},
             {{.text = "사용량 :"}, {.name = "use_size"}, {.text = "Mb"}},
             {{.text = "여유량 :"}, {.name = "free_size"}, {.text = "Mb"}},
             {{.text = "사용율 :"}, {.name = "use_rate"}, {.text = "여유율 :"}, {.name = "free_rate"}},
             {{.text = "SYSAUX Data Files"}},
             {{.name = "compute_1"}},
             {{.text = "AutoExtensible :"}, {.name = "autoextensible"}}},
}};

}  // namespace
}  // namespace orvex::halvard
