// d_mon_rego_log_file_10g: the redo log files as d_mon_rego_log_file shows
// them, for a 10g database: without the block size and the next time, which
// its GV$LOG does not have.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_rego_log_file_10g.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_rego_log_file_10g{{
    .name = "d_mon_rego_log_file_10g",
    .sql = d_mon_rego_log_file_10g_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "log_group", .type = Type::Number, .header = "Log Group", .format = "[general]",
                 .align = Align::Center},
                {.name = "log_file", .header = "Log File", .format = "[general]"},
                {.name = "file_size", .type = Type::Number, .header = "File Size", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "status", .header = "Status", .format = "[general]"},
                {.name = "seq", .type = Type::Number, .header = "Seq", .format = "#,##0 ", .align = Align::Right},
                {.name = "archived", .header = "Archived", .format = "[general]", .align = Align::Center},
                {.name = "first_time", .type = Type::DateTime, .header = "First Time", .format = "[shortdate] [time]",
                 .align = Align::Center}},
    .suppress = {"inst_id", "log_group"},
}};

}  // namespace
}  // namespace orvex::tolmar
