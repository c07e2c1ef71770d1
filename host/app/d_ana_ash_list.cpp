// d_ana_ash_list: active-session-history samples of a period, current
// ("NOW": GV$ACTIVE_SESSION_HISTORY) or from the workload repository
// ("HIST": DBA_HIST_ACTIVE_SESS_HISTORY), newest first.
#include "host/app/d_ana_ash_list.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_ana_ash_list{{
    .name = "d_ana_ash_list",
    .sql = d_ana_ash_list_sql,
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
