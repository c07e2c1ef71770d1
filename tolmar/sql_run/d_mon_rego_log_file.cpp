// d_mon_rego_log_file: the online redo log files of every instance, one row
// per member file of each group (GV$LOGFILE), with the group's size, state,
// sequence, block size and times (GV$LOG).

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_rego_log_file.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_rego_log_file{{
    .name = "d_mon_rego_log_file",
    .sql = d_mon_rego_log_file_sql,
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
                {.name = "blocksize", .type = Type::Number, .header = "Block Size", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "first_time", .type = Type::DateTime, .header = "First Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "next_time", .type = Type::DateTime, .header = "Next Time", .format = "[shortdate] [time]",
                 .align = Align::Center}},
    .suppress = {"inst_id", "log_group"},
}};

}  // namespace
}  // namespace orvex::tolmar
