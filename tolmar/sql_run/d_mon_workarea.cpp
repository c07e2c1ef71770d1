// d_mon_workarea: the cached work areas of every instance that ran in one
// pass or in several (spilled to temporary space), with the cursor that owns
// each (GV$SQL_WORKAREA, GV$SQL). A work area whose cursor has left the
// shared pool is listed with empty cursor columns.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_workarea.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_workarea{{
    .name = "d_mon_workarea",
    .sql = d_mon_workarea_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "sql_id", .header = "SQL ID", .format = "[general]", .align = Align::Center},
                {.name = "child_number", .type = Type::Number, .shown = false},
                {.name = "operation_type", .header = "Operation\rType", .format = "[general]"},
                {.name = "operation_id", .type = Type::Number, .header = "Operation\rId", .format = "[general]",
                 .align = Align::Right},
                {.name = "policy", .header = "Policy", .format = "[general]"},
                {.name = "estimated_optimal_size", .type = Type::Number, .header = "Estimated\rOptimal Size",
                 .format = "#,### ", .align = Align::Right},
                {.name = "estimated_onepass_size", .type = Type::Number, .header = "Estimated\rOnepass Size",
                 .format = "#,### ", .align = Align::Right},
                {.name = "last_memory_used", .type = Type::Number, .header = "Last\rMemory Used", .format = "#,### ",
                 .align = Align::Right},
                {.name = "last_execution", .header = "Last\rExecution", .format = "[general]"},
                {.name = "last_degree", .type = Type::Number, .header = "Last\rDegree", .format = "[general]",
                 .align = Align::Right},
                {.name = "total_executions", .type = Type::Number, .header = "Total\rExecutions", .format = "#,### ",
                 .align = Align::Right},
                {.name = "optimal_executions", .type = Type::Number, .header = "Optimal\rExecutions",
                 .format = "#,### ", .align = Align::Right},
                {.name = "onepass_executions", .type = Type::Number, .header = "Onepass\rExecutions",
                 .format = "#,### ", .align = Align::Right, .color = "RGB(255, 0, 255)"},
                {.name = "multipasses_executions", .type = Type::Number, .header = "Multipasses\rExecutions",
                 .format = "#,### ", .align = Align::Right, .color = "RGB(255, 0, 0)"},
                {.name = "active_time", .type = Type::Number, .header = "Active\rTime", .format = "#,##0.0 ",
                 .align = Align::Right},
                {.name = "max_tempseg_size", .type = Type::Number, .header = "Max\rTempseg Size", .format = "#,### ",
                 .align = Align::Right},
                {.name = "last_tempseg_size", .type = Type::Number, .header = "Last\rTempseg Size",
                 .format = "#,### ", .align = Align::Right},
                {.name = "executions", .type = Type::Number, .header = "SQL\rExecutions", .format = "#,### ",
                 .align = Align::Right},
                {.name = "elapsed_time", .type = Type::Number, .header = "SQL\rElapsed Time", .format = "#,##0.0 ",
                 .align = Align::Right},
                {.name = "first_load_time", .type = Type::DateTime, .header = "First\rLoad Time",
                 .format = "YYYY-MM-DD HH:MM:SS", .align = Align::Center},
                {.name = "last_active_time", .type = Type::DateTime, .header = "Last\rActive Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "parsing_schema_name", .header = "Parsing\rSchema Name", .format = "[general]"},
                {.name = "module", .header = "Module", .format = "[general]"},
                {.name = "action", .header = "Action", .format = "[general]"},
                {.name = "sql_text", .header = "SQL Text", .format = "[general]"}},
    .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_sql", .text = "SQL", .header = "SQL"}},
    .layout = {"inst_id",          "sql_id",           "b_text",
               "b_sql",            "operation_type",   "operation_id",
               "policy",           "estimated_optimal_size", "estimated_onepass_size",
               "last_memory_used", "last_execution",   "last_degree",
               "total_executions", "optimal_executions", "onepass_executions",
               "multipasses_executions", "active_time", "max_tempseg_size",
               "last_tempseg_size", "executions",      "elapsed_time",
               "first_load_time",  "last_active_time", "parsing_schema_name",
               "module",           "action",           "sql_text"},
    .suppress = {"inst_id", "sql_id", "operation_type", "operation_id"},
}};

}  // namespace
}  // namespace orvex::tolmar
