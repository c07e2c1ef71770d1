// d_mon_workarea_active: the SQL work areas active now on every instance,
// with the session that holds each (GV$SQL_WORKAREA_ACTIVE, GV$SESSION).
// The system's own sessions and idle job-queue slaves are left out. The
// work areas of one parallel query stand together under its coordinator.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const char* const kRed = "RGB(255, 0, 0)";

const dw::Registrar d_mon_workarea_active{{
    .name = "d_mon_workarea_active",
    .sql = R"SQL(SELECT A.INST_ID,
       A.SID,
       A.SQL_ID,
       B.USERNAME,
       (SELECT C.NAME FROM AUDIT_ACTIONS C WHERE C.ACTION = B.COMMAND) AS COMMAND,
       A.OPERATION_TYPE,
       A.OPERATION_ID,
       A.POLICY,
       A.ACTIVE_TIME / 1000000 AS ACTIVE_TIME,
       A.WORK_AREA_SIZE / 1024 / 1024 AS WORK_AREA_SIZE,
       A.EXPECTED_SIZE / 1024 / 1024 AS EXPECTED_SIZE,
       A.ACTUAL_MEM_USED / 1024 / 1024 AS ACTUAL_MEM_USED,
       A.MAX_MEM_USED / 1024 / 1024 AS MAX_MEM_USED,
       A.TEMPSEG_SIZE / 1024 / 1024 AS TEMPSEG_SIZE,
       A.NUMBER_PASSES,
       (SELECT O.OWNER || '.' || O.OBJECT_NAME
          FROM DBA_OBJECTS O
         WHERE O.OBJECT_ID = B.ROW_WAIT_OBJ#) AS ROW_WAIT_OBJECT_NAME,
       A.QCINST_ID,
       A.QCSID,
       B.MACHINE,
       B.TERMINAL,
       B.EVENT,
       B.PROGRAM,
       B.MODULE,
       B.ACTION,
       B.LOGON_TIME
  FROM GV$SQL_WORKAREA_ACTIVE A
  JOIN GV$SESSION B
    ON B.INST_ID = A.INST_ID
   AND B.SID = A.SID
 -- 자기 세션(툴 접속)과 유휴 Job Queue 세션 제외
 WHERE (B.USERNAME, B.SCHEMANAME, B.TERMINAL, B.MACHINE, B.MODULE, B.OSUSER) NOT IN
       ((SYS_CONTEXT('USERENV', 'CURRENT_USER'),
         SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA'),
         SYS_CONTEXT('USERENV', 'TERMINAL'),
         SYS_CONTEXT('USERENV', 'HOST'),
         SYS_CONTEXT('USERENV', 'MODULE'),
         SYS_CONTEXT('USERENV', 'OS_USER')))
   AND (B.SCHEMANAME, B.EVENT) NOT IN (('SYS', 'jobq slave wait'))
 ORDER BY A.QCINST_ID, A.QCSID, A.INST_ID, A.SID, A.SQL_ID, A.OPERATION_TYPE, A.OPERATION_ID)SQL",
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
    .buttons = {{.name = "b_text", .header = "Text"}, {.name = "b_sql", .header = "SQL"}},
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
