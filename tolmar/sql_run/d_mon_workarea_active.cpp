// d_mon_workarea_active: the SQL work areas active now on every instance,
// with the session that holds each (GV$SQL_WORKAREA_ACTIVE, GV$SESSION).
// The system's own sessions and idle job-queue slaves are left out. The
// work areas of one parallel query stand together under its coordinator.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_workarea_active.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const char* const kRed = "RGB(255, 0, 0)";

const dw::Registrar d_mon_workarea_active{{
    .name = "d_mon_workarea_active",
    .sql = d_mon_workarea_active_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "sid", .type = Type::Number, .header = "SID", .format = "### ", .align = Align::Right},
                {.name = "sql_id", .header = "SQL ID", .format = "[general]", .align = Align::Center},
                {.name = "username", .header = "User\rName", .format = "[general]"},
                {.name = "command", .header = "Command", .format = "[general]"},
                {.name = "operation_type", .header = "Operation\rType", .format = "[general]"},
                {.name = "operation_id", .type = Type::Number, .header = "Operation\rId", .format = "[general]",
                 .align = Align::Right},
                {.name = "policy", .header = "Policy", .format = "[general]"},
                {.name = "active_time", .type = Type::Number, .header = "Active\rTime", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "work_area_size", .type = Type::Number, .header = "Work Area\rSize", .format = "#,### ",
                 .align = Align::Right},
                {.name = "expected_size", .type = Type::Number, .header = "Expected\rSize", .format = "#,### ",
                 .align = Align::Right},
                {.name = "actual_mem_used", .type = Type::Number, .header = "Actual\rMem Used", .format = "#,### ",
                 .align = Align::Right},
                {.name = "max_mem_used", .type = Type::Number, .header = "Max\rMem Used", .format = "#,### ",
                 .align = Align::Right},
                {.name = "tempseg_size", .type = Type::Number, .header = "Tempseg\rSize", .format = "#,### ",
                 .align = Align::Right},
                {.name = "number_passes", .type = Type::Number, .header = "Number\rPasses", .format = "###",
                 .align = Align::Right},
                {.name = "row_wait_object_name", .header = "Row Wait\rObject Name", .format = "[general]"},
                {.name = "qcinst_id", .type = Type::Number, .header = "QC\rInst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "qcsid", .type = Type::Number, .header = "QC\rSID", .format = "### ", .align = Align::Right},
                {.name = "machine", .header = "Machine", .format = "[general]"},
                {.name = "terminal", .header = "Terminal", .format = "[general]"},
                {.name = "event", .header = "Event", .format = "[general]"},
                {.name = "program", .header = "Program", .format = "[general]"},
                {.name = "module", .header = " Module", .format = "[general]"},
                {.name = "action", .header = "Action", .format = "[general]"},
                {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time",
                 .format = "[shortdate] [time]", .align = Align::Center}},
    .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"inst_id",        "sid",          "sql_id",          "b_text",
               "b_sql",          "username",     "command",         "operation_type",
               "operation_id",   "policy",       "active_time",     "work_area_size",
               "expected_size",  "actual_mem_used", "max_mem_used", "tempseg_size",
               "number_passes",  "row_wait_object_name", "qcinst_id", "qcsid",
               "machine",        "terminal",     "event",           "program",
               "module",         "action",       "logon_time"},
    .totals = {{
        {.under = "sid", .name = "sid_count", .expr = "RowCount()", .format = "#,##0 ", .align = Align::Right},
        {.under = "policy", .name = "manual_count", .expr = "sum(if(policy = 'MANUAL', 1, 0) for all)",
         .format = "###", .align = Align::Right, .color = kRed},
        {.under = "work_area_size", .name = "work_area_size_sum", .expr = "sum(work_area_size for all)",
         .format = "#,### ", .align = Align::Right},
        {.under = "expected_size", .name = "expected_size_sum", .expr = "sum(expected_size for all)",
         .format = "#,### ", .align = Align::Right},
        {.under = "actual_mem_used", .name = "actual_mem_used_sum", .expr = "sum(actual_mem_used for all)",
         .format = "#,### ", .align = Align::Right},
        {.under = "max_mem_used", .name = "max_mem_used_sum", .expr = "sum(max_mem_used for all)",
         .format = "#,### ", .align = Align::Right},
        {.under = "tempseg_size", .name = "tempseg_size_sum", .expr = "sum(tempseg_size for all)",
         .format = "#,### ", .align = Align::Right, .color = kRed},
        {.under = "number_passes", .name = "number_passes_count",
         .expr = "sum(if(number_passes > 0, 1, 0) for all)", .format = "#,### ", .align = Align::Right,
         .color = kRed},
    }},
}};

}  // namespace
}  // namespace orvex::tolmar
