// d_ana_ash_list: active-session-history samples of a period, current
// ("NOW": GV$ACTIVE_SESSION_HISTORY) or from the workload repository
// ("HIST": DBA_HIST_ACTIVE_SESS_HISTORY), newest first.
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_ana_ash_list{{
    .name = "d_ana_ash_list",
    .sql = "SELECT A.SAMPLE_TIME, A.INST_ID, A.SESSION_ID AS SID, A.SESSION_SERIAL# AS SERIAL,\n"
           "       U.USERNAME, A.SESSION_STATE, A.EVENT, A.WAIT_CLASS, A.SQL_ID, A.SQL_CHILD_NUMBER,\n"
           "       A.SQL_PLAN_HASH_VALUE, A.BLOCKING_INST_ID, A.BLOCKING_SESSION,\n"
           "       O.OWNER AS OBJECT_OWNER, O.OBJECT_NAME, A.PROGRAM, A.MODULE, A.MACHINE\n"
           "  FROM (SELECT H.INST_ID, H.SAMPLE_TIME, H.SESSION_ID, H.SESSION_SERIAL#, H.USER_ID,\n"
           "               H.SESSION_STATE, H.EVENT, H.WAIT_CLASS, H.SQL_ID, H.SQL_CHILD_NUMBER,\n"
           "               H.SQL_PLAN_HASH_VALUE, H.BLOCKING_INST_ID, H.BLOCKING_SESSION, H.CURRENT_OBJ#,\n"
           "               H.PROGRAM, H.MODULE, H.MACHINE\n"
           "          FROM GV$ACTIVE_SESSION_HISTORY H\n"
           "         WHERE :as_data_cls = 'NOW'\n"
           "        UNION ALL\n"
           "        SELECT H.INSTANCE_NUMBER, H.SAMPLE_TIME, H.SESSION_ID, H.SESSION_SERIAL#, H.USER_ID,\n"
           "               H.SESSION_STATE, H.EVENT, H.WAIT_CLASS, H.SQL_ID, H.SQL_CHILD_NUMBER,\n"
           "               H.SQL_PLAN_HASH_VALUE, H.BLOCKING_INST_ID, H.BLOCKING_SESSION, H.CURRENT_OBJ#,\n"
           "               H.PROGRAM, H.MODULE, H.MACHINE\n"
           "          FROM DBA_HIST_ACTIVE_SESS_HISTORY H\n"
           "         WHERE :as_data_cls = 'HIST') A\n"
           "  LEFT OUTER JOIN DBA_USERS U ON U.USER_ID = A.USER_ID\n"
           "  LEFT OUTER JOIN DBA_OBJECTS O ON O.OBJECT_ID = A.CURRENT_OBJ#\n"
           " WHERE A.SAMPLE_TIME BETWEEN :adt_fr_tm AND :adt_to_tm\n"
           "   AND A.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)\n"
           "   AND (:an_session_id IS NULL OR A.SESSION_ID = :an_session_id)\n"
           "   AND NVL(U.USERNAME, ' ') LIKE :as_username\n"
           "   AND NVL(A.SQL_ID, ' ') LIKE :as_sql_id\n"
           "   AND NVL(O.OWNER, ' ') LIKE :as_object_owner\n"
           "   AND NVL(O.OBJECT_NAME, ' ') LIKE :as_object_name\n"
           "   AND NVL(LOWER(A.EVENT), ' ') LIKE :as_event_name\n"
           "   AND (:as_waiting = '%' OR A.SESSION_STATE = 'WAITING')\n"
           "   AND (:as_blocked = '%' OR A.BLOCKING_SESSION IS NOT NULL)\n"
           " ORDER BY A.SAMPLE_TIME DESC, A.INST_ID, A.SESSION_ID",
    .args = {{"as_data_cls", Type::Text},
             {"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime},
             {"an_inst_id1", Type::Number},
             {"an_inst_id2", Type::Number},
             {"an_inst_id3", Type::Number},
             {"an_session_id", Type::Number},
             {"as_username", Type::Text},
             {"as_sql_id", Type::Text},
             {"as_object_owner", Type::Text},
             {"as_object_name", Type::Text},
             {"as_event_name", Type::Text},
             {"as_waiting", Type::Text},
             {"as_blocked", Type::Text}},
    .columns = {{.name = "sample_time", .type = Type::DateTime, .header = "Sample Time",
                 .format = "yyyy-mm-dd hh:mm:ss"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst", .format = "#0", .align = Align::Right},
                {.name = "sid", .type = Type::Number, .header = "SID", .format = "#0", .align = Align::Right},
                {.name = "serial", .type = Type::Number, .header = "Serial#", .format = "#0", .align = Align::Right},
                {.name = "username", .type = Type::Text, .header = "User Name"},
                {.name = "session_state", .type = Type::Text, .header = "State"},
                {.name = "event", .type = Type::Text, .header = "Event"},
                {.name = "wait_class", .type = Type::Text, .header = "Wait Class"},
                {.name = "sql_id", .type = Type::Text, .header = "SQL ID"},
                {.name = "sql_child_number", .type = Type::Number, .header = "Child", .format = "#0",
                 .align = Align::Right},
                {.name = "sql_plan_hash_value", .type = Type::Number, .header = "Plan Hash Value", .format = "#0",
                 .align = Align::Right},
                {.name = "blocking_inst_id", .type = Type::Number, .header = "Blocking\rInst", .format = "#0",
                 .align = Align::Right},
                {.name = "blocking_session", .type = Type::Number, .header = "Blocking\rSession", .format = "#0",
                 .align = Align::Right},
                {.name = "object_owner", .type = Type::Text, .header = "Object Owner"},
                {.name = "object_name", .type = Type::Text, .header = "Object Name"},
                {.name = "program", .type = Type::Text, .header = "Program"},
                {.name = "module", .type = Type::Text, .header = "Module"},
                {.name = "machine", .type = Type::Text, .header = "Machine"}},
}};

}  // namespace
}  // namespace orvex::app
