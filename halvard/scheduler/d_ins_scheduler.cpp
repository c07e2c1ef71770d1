// d_ins_scheduler: every scheduler job of the database, of every owner,
// with its schedule, state, flags, last and next run and run count. The
// last run's duration is its whole length in seconds (the grid takes the
// interval as its seconds). Footer: the rows, the scheduled jobs and the
// enabled jobs among the rows shown. The two flags are shown as boxes the
// user cannot tick: this sheet reads jobs, it changes none.
//
// The statement is d_ins_scheduler.sql beside this file.

#include "halvard/scheduler/d_ins_scheduler.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::CheckBox kTrueFalse{.on = "TRUE", .off = "FALSE"};

const dw::Registrar d_ins_scheduler{{
    .name = "d_ins_scheduler",
    .sql = d_ins_scheduler_sql,
    .columns = {{.name = "owner", .header = "Owner"},
                {.name = "job_name", .header = "Job Name"},
                {.name = "comments", .header = "Comments"},
                {.name = "job_action", .header = "Job Action"},
                {.name = "repeat_interval", .header = "Repeat Interval"},
                {.name = "job_type", .header = "Job Type", .align = Align::Center},
                {.name = "schedule_type", .header = "Schedule Type", .align = Align::Center},
                {.name = "state", .header = "State", .align = Align::Center},
                {.name = "enabled", .header = "Enabled", .align = Align::Center, .checkbox = kTrueFalse,
                 .display_only = true},
                {.name = "auto_drop", .header = "Auto Drop", .align = Align::Center, .checkbox = kTrueFalse,
                 .display_only = true},
                {.name = "job_creator", .header = "Job Creator"},
                {.name = "start_date", .type = Type::DateTime, .header = "Start Date", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "last_start_date", .type = Type::DateTime, .header = "Last Start Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "next_run_date", .type = Type::DateTime, .header = "Next Run Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_run_duration", .type = Type::Number, .header = "Last Run Duration",
                 .format = "#,##0.000 ", .align = Align::Right},
                {.name = "run_count", .type = Type::Number, .header = "Run Count", .format = "#,##0 ",
                 .align = Align::Right}},
    .computed = {{.name = "row_no", .expr = "GetRow()", .header = "No", .format = "[GENERAL]",
                  .align = Align::Center}},
    .layout = {"row_no", "owner", "job_name", "comments", "job_action", "repeat_interval", "state", "enabled",
               "job_type", "schedule_type", "auto_drop", "job_creator", "start_date", "last_start_date",
               "next_run_date", "last_run_duration", "run_count"},
    .sort = "state D, owner A, job_name A",
    .suppress = {"owner"},
    .totals = {{{.under = "row_no", .name = "compute_rows", .expr = "RowCount()", .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "state", .name = "compute_scheduled",
                 .expr = "String(sum(if(   state = 'SCHEDULED', 1, 0))) + '/' + String(RowCount())",
                 .format = "[GENERAL]", .align = Align::Center},
                {.under = "enabled", .name = "compute_enabled",
                 .expr = "String(sum(if( enabled = 'TRUE', 1, 0))) + '/' + String(RowCount())",
                 .format = "[GENERAL]", .align = Align::Center}}},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
