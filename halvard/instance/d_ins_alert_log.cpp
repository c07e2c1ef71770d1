// d_ins_alert_log: the database's alert-log entries of a period (both
// bounds included, to the fraction of a second), all or only those holding
// "ORA-", and only those holding a text when one is given (a pattern, case
// counting), with their line ends made CR LF. Entries of one second stand
// in the order of their index; the count stands under the times.

#include "halvard/instance/d_ins_alert_log.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_alert_log{{
    .name = "d_ins_alert_log",
    .sql = d_ins_alert_log_sql,
    .args = {{"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime},
             {"an_err_yn", Type::Number},
             {"as_msg", Type::Text}},
    .columns = {{.name = "log_time", .type = Type::DateTime, .header = "Log Time", .format = "[shortdate] [time]"},
                {.name = "indx", .type = Type::Number, .header = "Index", .format = "#,### ", .align = Align::Right},
                {.name = "message_text", .header = "Message Text"},
                {.name = "client_id", .header = "Client Id"},
                {.name = "module_id", .header = "Module Id"},
                {.name = "process_id", .header = "Process Id", .align = Align::Center},
                {.name = "user_id", .header = "User Id"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center}},
    .layout = {"log_time", "indx", "message_text", "inst_id", "process_id", "user_id", "module_id", "client_id"},
    .sort = "log_time A, indx A",
    .totals = {{{.under = "log_time",
                 .name = "compute_1",
                 .expr = "RowCount()",
                 .format = "[GENERAL]",
                 .align = Align::Center,
                 .look = dw::Look{}}}},  // "Tahoma" 9 points, unlike the rows
}};

}  // namespace
}  // namespace orvex::halvard
