// d_mon_workarea: the cached work areas of every instance that ran in one
// pass or in several (spilled to temporary space), with the cursor that owns
// each (GV$SQL_WORKAREA, GV$SQL). A work area whose cursor has left the
// shared pool is listed with empty cursor columns.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_workarea{{
    .name = "d_mon_workarea",
    .sql = R"SQL(SELECT A.INST_ID,
       A.SQL_ID,
       A.CHILD_NUMBER,
       A.OPERATION_TYPE,
       A.OPERATION_ID,
       A.POLICY,
       A.ESTIMATED_OPTIMAL_SIZE / 1024 / 1024 AS ESTIMATED_OPTIMAL_SIZE,
       A.ESTIMATED_ONEPASS_SIZE / 1024 / 1024 AS ESTIMATED_ONEPASS_SIZE,
       A.LAST_MEMORY_USED / 1024 / 1024 AS LAST_MEMORY_USED,
       A.LAST_EXECUTION,
       A.LAST_DEGREE,
       A.TOTAL_EXECUTIONS,
       A.OPTIMAL_EXECUTIONS,
       A.ONEPASS_EXECUTIONS,
       A.MULTIPASSES_EXECUTIONS,
       A.ACTIVE_TIME / 1000000 AS ACTIVE_TIME,
       A.MAX_TEMPSEG_SIZE / 1024 / 1024 AS MAX_TEMPSEG_SIZE,
       A.LAST_TEMPSEG_SIZE / 1024 / 1024 AS LAST_TEMPSEG_SIZE,
       B.EXECUTIONS,
       B.ELAPSED_TIME / 1000000 AS ELAPSED_TIME,
       TO_DATE(B.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS') AS FIRST_LOAD_TIME,
       B.LAST_ACTIVE_TIME,
       B.PARSING_SCHEMA_NAME,
       B.MODULE,
       B.ACTION,
       B.SQL_TEXT
  FROM (-- One-Pass / Multi-Pass 로 수행된 Workarea 만 먼저 추린다
        SELECT /*+ NO_MERGE */
               W.INST_ID,
               W.SQL_ID,
               W.CHILD_NUMBER,
               W.OPERATION_TYPE,
               W.OPERATION_ID,
               W.POLICY,
               W.ESTIMATED_OPTIMAL_SIZE,
               W.ESTIMATED_ONEPASS_SIZE,
               W.LAST_MEMORY_USED,
               W.LAST_EXECUTION,
               W.LAST_DEGREE,
               W.TOTAL_EXECUTIONS,
               W.OPTIMAL_EXECUTIONS,
               W.ONEPASS_EXECUTIONS,
               W.MULTIPASSES_EXECUTIONS,
               W.ACTIVE_TIME,
               W.MAX_TEMPSEG_SIZE,
               W.LAST_TEMPSEG_SIZE
          FROM GV$SQL_WORKAREA W
         WHERE W.ONEPASS_EXECUTIONS > 0
            OR W.MULTIPASSES_EXECUTIONS > 0) A
  LEFT OUTER JOIN GV$SQL B
    ON B.INST_ID = A.INST_ID
   AND B.SQL_ID = A.SQL_ID
   AND B.CHILD_NUMBER = A.CHILD_NUMBER
 ORDER BY A.INST_ID, A.SQL_ID, A.CHILD_NUMBER, A.OPERATION_TYPE, A.OPERATION_ID)SQL",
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
    .buttons = {{.name = "b_text", .header = "Text"}, {.name = "b_sql", .header = "SQL"}},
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
