// d_ins_scheduler_autotask_window: the member windows of one window group
// (as_window_group_name) with the group's flag, comment and next start
// (retrieved, not shown), each window's flags, interval, its last start's
// weekday and its last and next start. "Duration (Hour)" is the window's
// whole duration in hours (days and minutes counted, seconds not), as the
// history's. Sorted by group, then last start, the latest first.
//
// The statement is d_ins_scheduler_autotask_window.sql beside this file.

#include "halvard/scheduler/d_ins_scheduler_autotask_window.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_scheduler_autotask_window{dw::place_columns(
    {
        .name = "d_ins_scheduler_autotask_window",
        .sql = d_ins_scheduler_autotask_window_sql,
        .args = {{"as_window_group_name", Type::Text}},
        .columns = {{.name = "window_group_name", .header = "Window Group\nName"},
                    {.name = "window_group_enabled", .header = "Window Group\nEnabled", .align = Align::Center},
                    {.name = "window_group_next_start_date", .shown = false},
                    {.name = "window_group_cmnt", .header = "Window Group Comment"},
                    {.name = "window_name", .header = "Window Name"},
                    {.name = "enabled", .header = "Enabled", .align = Align::Center},
                    {.name = "active", .header = "Active", .align = Align::Center},
                    {.name = "repeat_interval", .header = "Repeat Interval"},
                    {.name = "duration_hour", .type = Type::Number, .header = "Duration\n(Hour)", .format = "#,##0 ",
                     .align = Align::Right},
                    {.name = "last_start_date", .type = Type::DateTime, .header = "Last Start Date",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "next_start_date", .type = Type::DateTime, .header = "Next Start Date",
                     .format = "[shortdate] [time]", .align = Align::Center},
                    {.name = "window_cmnt", .header = "Window Comment"},
                    {.name = "start_day", .header = "Start\nDay", .align = Align::Center}},
        .layout = {"window_group_name", "window_group_enabled", "window_group_cmnt", "window_name", "start_day",
                   "last_start_date", "next_start_date", "duration_hour", "enabled", "active", "repeat_interval",
                   "window_cmnt"},
        .sort = "window_group_name A, last_start_date D",
        .suppress = {"window_group_name", "window_group_enabled", "window_group_cmnt"},
    },
    {
        {"window_group_name", 9, 421},
        {"window_group_enabled", 439, 398},
        {"window_group_cmnt", 846, 544},
        {"window_name", 1399, 503},
        {"start_day", 1911, 133},
        {"last_start_date", 2053, 603},
        {"next_start_date", 2665, 603},
        {"duration_hour", 3278, 242},
        {"enabled", 3529, 224},
        {"active", 3762, 197},
        {"repeat_interval", 3968, 1504},
        {"window_cmnt", 5481, 1184}},
    {.y = 0, .height = 60}, {.y = 4, .height = 116})};

}  // namespace
}  // namespace orvex::halvard
