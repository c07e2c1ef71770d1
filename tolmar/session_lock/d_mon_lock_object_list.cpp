// d_mon_lock_object_list: one row per object that a user session of any
// instance holds locked, and session and mode, from GV$LOCKED_OBJECT; the
// partitions of one table that one session holds in one mode are one row.
// The system's own sessions (the same six session values as the querying
// session) and background sessions are left out.
//
// The statement is d_mon_lock_object_list.sql beside this file.

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/d_mon_lock_object_list.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_lock_object_list{{
    .name = "d_mon_lock_object_list",
    .sql = d_mon_lock_object_list_sql,
    .columns = {{.name = "object_owner", .header = "Object\rOwner"},
                {.name = "object_name", .header = "Object\rName"},
                {.name = "object_type", .header = "Object\rType"},
                {.name = "locked_mode", .header = "Locked\rMode"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst\rId", .align = Align::Center},
                {.name = "session_id", .type = Type::Number, .header = "Session\rId", .format = "### ",
                 .align = Align::Right},
                {.name = "serial", .type = Type::Number, .header = "Serial", .format = "### ", .align = Align::Right},
                {.name = "status", .header = "Status"},
                {.name = "state", .header = "State"},
                {.name = "event", .header = "Event"},
                {.name = "username", .header = "Username"},
                {.name = "sql_id", .header = "SQL ID"},
                {.name = "child_number", .type = Type::Number, .header = "C/N", .align = Align::Center},
                {.name = "blocking_inst_id", .type = Type::Number, .header = "Blocking\rInst Id",
                 .align = Align::Center},
                {.name = "blocking_session", .type = Type::Number, .header = "Blocking\rSession", .format = "### ",
                 .align = Align::Right},
                {.name = "blocking_session_status", .header = "Blocking\rSession Status"},
                {.name = "process", .header = "Process"},
                {.name = "command", .header = "Command"},
                {.name = "machine", .header = "Machine"},
                {.name = "program", .header = "Program"},
                {.name = "module", .header = "Module"},
                {.name = "xidusn", .type = Type::Number, .header = "Xidusn", .format = "### ", .align = Align::Right},
                {.name = "xidslot", .type = Type::Number, .header = "Xidslot", .format = "### ", .align = Align::Right},
                {.name = "xidsqn", .type = Type::Number, .header = "Xidsqn", .format = "### ", .align = Align::Right}},
    .suppress = {"object_owner", "object_name", "object_type", "inst_id", "session_id", "state", "status"},
    .totals = {{{.under = "object_owner", .name = "compute_1", .expr = "RowCount()", .format = "#,##0"}}},
}};

}  // namespace
}  // namespace orvex::tolmar
