// d_ins_scheduler_autotask_task: every automatic maintenance task with its
// client's status and window group (a client without a task, and a task
// without its client, are not listed), its last try and last good run. The
// two durations are whole lengths in seconds (the grid takes an interval as
// its seconds). Sorted by client, then task.
//
// The statement is d_ins_scheduler_autotask_task.sql beside this file.

#include "halvard/scheduler/d_ins_scheduler_autotask_task.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_scheduler_autotask_task{dw::place_columns(
    {
        .name = "d_ins_scheduler_autotask_task",
        .sql = d_ins_scheduler_autotask_task_sql,
        .columns = {{.name = "client_name", .header = "Client Name"},
                    {.name = "client_status", .header = "Client\nStatus", .align = Align::Center},
                    {.name = "window_group",
                     .header = "Window Group",
                     .header_look = dw::Look{.font = rt::gulimche_font(), .background = dw::kHeaderGreen}},
                    {.name = "task_name", .header = "Task Name"},
                    {.name = "task_status", .header = "Task\nStatus", .align = Align::Center},
                    {.name = "last_try_date", .type = Type::DateTime, .header = "Last Try Date",
                     .format = "YYYY-MM-DD HH:MM:SS"},
                    {.name = "last_try_result", .header = "Last Try Result"},
                    {.name = "last_try_duration", .type = Type::Number, .header = "Last Try\nDuration", .format = "#,##0 ",
                     .align = Align::Right},
                    {.name = "last_good_date", .type = Type::DateTime, .header = "Last Good Date",
                     .format = "YYYY-MM-DD HH:MM:SS"},
                    {.name = "last_good_duration", .type = Type::Number, .header = "Last Good\nDuration",
                     .format = "#,##0 ", .align = Align::Right}},
        .layout = {"client_name", "window_group", "client_status", "task_name", "task_status", "last_try_date",
                   "last_try_result", "last_try_duration", "last_good_date", "last_good_duration"},
        .sort = "client_name A, task_name A",
    },
    {
        {"client_name", 9, 933},
        {"window_group", 951, 430},
        {"client_status", 1390, 242},
        {"task_name", 1641, 800},
        {"task_status", 2450, 229},
        {"last_try_date", 2688, 553},
        {"last_try_result", 3250, 293},
        {"last_try_duration", 3552, 256},
        {"last_good_date", 3817, 544},
        {"last_good_duration", 4370, 325}},
    {.y = 4, .height = 60}, {.y = 4, .height = 112})};

}  // namespace
}  // namespace orvex::halvard
