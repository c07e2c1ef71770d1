// d_ins_scheduler_autotask_hist: one maintenance client's history
// (as_client_name), a line per window it ran in: the window, its start's
// weekday, start and end, its duration in hours (days and minutes counted,
// seconds not; shown rounded) and the jobs created, started and completed.
// Sorted by client, then start and end, the latest first.
//
// The statement is d_ins_scheduler_autotask_hist.sql beside this file.

#include "halvard/scheduler/d_ins_scheduler_autotask_hist.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column jobs(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .align = Align::Center};
}

const dw::Registrar d_ins_scheduler_autotask_hist{dw::place_columns(
    {
        .name = "d_ins_scheduler_autotask_hist",
        .sql = d_ins_scheduler_autotask_hist_sql,
        .args = {{"as_client_name", Type::Text}},
        .columns = {{.name = "client_name", .header = "Client Name"},
                    {.name = "window_name", .header = "Window Name"},
                    jobs("jobs_created", "Jobs\nCreated"),
                    jobs("jobs_started", "Jobs\nStarted"),
                    jobs("jobs_completed", "Jobs\nCompleted"),
                    {.name = "window_start_time", .type = Type::DateTime, .header = "Window Start Time",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "window_end_time", .type = Type::DateTime, .header = "Window End Time",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "duration_hour", .type = Type::Number, .header = "Duration\n(Hour)", .format = "#,##0 ",
                     .align = Align::Right},
                    {.name = "start_day", .header = "Start\nDay", .align = Align::Center}},
        .layout = {"client_name", "window_name", "start_day", "window_start_time", "window_end_time", "duration_hour",
                   "jobs_created", "jobs_started", "jobs_completed"},
        .sort = "client_name A, window_start_time D, window_end_time D",
        .suppress = {"client_name", "window_name"},
    },
    {
        {"client_name", 9, 1381},
        {"window_name", 1399, 503},
        {"start_day", 1911, 133},
        {"window_start_time", 2053, 603},
        {"window_end_time", 2665, 603},
        {"duration_hour", 3278, 242},
        {"jobs_created", 3529, 247},
        {"jobs_started", 3785, 256},
        {"jobs_completed", 4050, 315}},
    {.y = 0, .height = 60}, {.y = 4, .height = 116})};

}  // namespace
}  // namespace orvex::halvard
