// d_mon_sql_session: the one session the measurement sheet watches, by
// instance and SID, from GV$SESSION with its server process (GV$PROCESS;
// the process row may be missing).

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_session{{
    .name = "d_mon_sql_session",
    .sql = R"SQL(SELECT S.INST_ID,
       S.SID,
       S.SERIAL# AS SERIAL,
       S.STATUS,
       S.USERNAME,
       S.SCHEMANAME,
       (SELECT A.NAME FROM AUDIT_ACTIONS A WHERE A.ACTION = S.COMMAND) AS COMMAND,
       S.OSUSER,
       S.PROCESS,
       S.MACHINE,
       S.TERMINAL,
       S.PROGRAM,
       S.MODULE,
       S.ACTION,
       NVL(S.SQL_ID, S.PREV_SQL_ID) AS SQL_ID,
       NVL(S.SQL_CHILD_NUMBER, S.PREV_CHILD_NUMBER) AS CHILD_NUMBER,
       (SELECT O.OWNER || '.' || O.OBJECT_NAME
          FROM DBA_OBJECTS O
         WHERE O.OBJECT_ID = S.ROW_WAIT_OBJ#) AS ROW_WAIT_OBJ,
       S.ROW_WAIT_OBJ# AS ROW_WAIT_OBJ_ID,
       S.LOGON_TIME,
       S.LAST_CALL_ET,
       S.PDML_ENABLED,
       S.WAIT_CLASS,
       S.EVENT,
       S.STATE,
       GREATEST(S.WAIT_TIME / 100, S.SECONDS_IN_WAIT) AS WAIT_TIME,
       S.BLOCKING_INSTANCE,
       S.BLOCKING_SESSION,
       S.BLOCKING_SESSION_STATUS,
       P.PID AS GV$PROCESS_PID,
       P.SPID AS GV$PROCESS_SPID,
       P.PGA_ALLOC_MEM / 1024 / 1024 AS PGA_ALLOC_MEM,
       P.PGA_USED_MEM / 1024 / 1024 AS PGA_USED_MEM,
       P.PGA_FREEABLE_MEM / 1024 / 1024 AS PGA_FREEABLE_MEM,
       P.PGA_MAX_MEM / 1024 / 1024 AS PGA_MAX_MEM
  FROM GV$SESSION S
  LEFT OUTER JOIN GV$PROCESS P
    ON P.INST_ID = S.INST_ID
   AND P.ADDR = S.PADDR
 WHERE S.INST_ID = :an_inst_id
   AND S.SID = :an_sid
 ORDER BY S.INST_ID, S.SID, S.SERIAL#)SQL",
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "sid", .type = Type::Number, .header = "SID", .format = "### ", .align = Align::Right},
                {.name = "serial", .type = Type::Number, .header = "Serial", .align = Align::Right},
                {.name = "status", .header = "Status", .align = Align::Center},
                {.name = "username", .header = "User Name"},
                {.name = "schemaname", .header = "Schema Name"},
                {.name = "command", .header = "Command"},
                {.name = "osuser", .header = "OS User"},
                {.name = "process", .shown = false},
                {.name = "machine", .header = "Machine"},
                {.name = "terminal", .header = "Terminal"},
                {.name = "program", .header = "Program"},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
                {.name = "child_number", .type = Type::Number, .header = "C/N", .align = Align::Center},
                {.name = "row_wait_obj", .header = "Row Wait Object"},
                {.name = "row_wait_obj_id", .type = Type::Number, .shown = false},
                {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "last_call_et", .type = Type::Number, .shown = false},
                {.name = "pdml_enabled", .header = "PDML", .align = Align::Center},
                {.name = "wait_class", .header = "Wait Class"},
                {.name = "event", .header = "Event"},
                {.name = "state", .header = "State"},
                {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "blocking_instance", .type = Type::Number, .header = "Blk Inst", .align = Align::Center},
                {.name = "blocking_session", .type = Type::Number, .header = "Blk SID", .align = Align::Right},
                {.name = "blocking_session_status", .header = "Blocking Session Status"},
                {.name = "gv$process_pid", .type = Type::Number, .header = "PID", .align = Align::Right},
                {.name = "gv$process_spid", .header = "SPID", .align = Align::Center},
                {.name = "pga_alloc_mem", .type = Type::Number, .header = "PGA Alloc", .format = "#,##0.00 ",
                 .align = Align::Right},
                {.name = "pga_used_mem", .type = Type::Number, .header = "PGA Used", .format = "#,##0.00 ",
                 .align = Align::Right},
                {.name = "pga_freeable_mem", .type = Type::Number, .header = "PGA Freeable", .format = "#,##0.00 ",
                 .align = Align::Right},
                {.name = "pga_max_mem", .type = Type::Number, .header = "PGA Max", .format = "#,##0.00 ",
                 .align = Align::Right}},
    .layout = {"inst_id",          "sid",          "serial",
               "username",         "schemaname",   "status",
               "command",          "sql_id",       "child_number",
               "machine",          "terminal",     "program",
               "module",           "logon_time",   "blocking_instance",
               "blocking_session", "wait_time",    "row_wait_obj",
               "action",           "event",        "state",
               "osuser",           "pdml_enabled", "wait_class",
               "blocking_session_status", "gv$process_pid", "gv$process_spid",
               "pga_alloc_mem",    "pga_used_mem", "pga_freeable_mem",
               "pga_max_mem"},
}};

}  // namespace
}  // namespace orvex::tolmar
