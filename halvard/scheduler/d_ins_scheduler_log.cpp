// d_ins_scheduler_log: the run log of one job (as_owner, as_job_name), the
// newest run first and runs logged at the same moment by log id. Run time
// and CPU time are whole lengths in seconds. Footer: the successful runs
// among the runs listed.
//
// The statement is d_ins_scheduler_log.sql beside this file.

#include "halvard/scheduler/d_ins_scheduler_log.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column stamp(const char* name, const char* header) {
  return {.name = name, .type = Type::DateTime, .header = header, .format = "[shortdate] [time]"};
}
dw::Column seconds(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,##0.000 ", .align = Align::Right};
}

const dw::Registrar d_ins_scheduler_log{{
    .name = "d_ins_scheduler_log",
    .sql = d_ins_scheduler_log_sql,
    .args = {{"as_owner", Type::Text}, {"as_job_name", Type::Text}},
    .columns = {{.name = "owner", .header = "Owner"},
                {.name = "job_name", .header = "Job Name"},
                {.name = "status", .header = "Status", .align = Align::Center},
                stamp("log_date", "Log Date"),
                stamp("req_start_date", "Req Start Date"),
                stamp("actual_start_date", "Actual Start Date"),
                seconds("run_duration", "Run Duration"),
                seconds("cpu_used", "Cpu Used"),
                {.name = "instance_id", .type = Type::Number, .header = "Instance Id", .align = Align::Center},
                {.name = "session_id", .header = "Session Id", .align = Align::Center},
                {.name = "slave_pid", .header = "Slave Pid", .align = Align::Center},
                {.name = "error_", .type = Type::Number, .header = "Error#", .align = Align::Right},
                {.name = "additional_info", .header = "Additional Info"},
                {.name = "log_id", .type = Type::Number, .shown = false}},
    .suppress = {"owner", "job_name", "status", "log_date"},
    .totals = {{{.under = "status", .name = "compute_succeeded",
                 .expr = "String(sum(if(   status = 'SUCCEEDED', 1, 0))) + '/' + String(RowCount())",
                 .format = "[GENERAL]", .align = Align::Center}}},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
