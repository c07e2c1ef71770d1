// d_mon_lock_list: one row per TX or TM lock that a user session of any
// instance holds or requests, from GV$LOCK, with the locked object of a TM
// lock, the lock modes by name and the transaction id of a TX lock. The
// system's own sessions (the same six session values as the querying
// session) and background sessions are left out.
//
// The statement is d_mon_lock_list.sql beside this file.

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/d_mon_lock_list.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_lock_list{{
    .name = "d_mon_lock_list",
    .sql = d_mon_lock_list_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst\rId", .align = Align::Center},
                {.name = "session_id", .type = Type::Number, .header = "Session\rId", .format = "### ",
                 .align = Align::Right},
                {.name = "status", .header = "Status"},
                {.name = "state", .header = "State"},
                {.name = "lock_type", .header = "Lock\rType", .align = Align::Center},
                {.name = "mode_held", .header = "Mode\rHeld"},
                {.name = "mode_requested", .header = "Mode\rRequested"},
                {.name = "object_owner", .header = "Object\rOwner"},
                {.name = "object_name", .header = "Object\rName"},
                {.name = "object_type", .header = "Object\rType"},
                {.name = "username", .header = "Username"},
                {.name = "event", .header = "Event"},
                {.name = "blocking_others", .header = "Blocking\rOthers"},
                {.name = "blocking_instance", .type = Type::Number, .header = "Blocking\rInst ID",
                 .align = Align::Center},
                {.name = "blocking_session", .type = Type::Number, .header = "Blocking\rSession", .format = "### ",
                 .align = Align::Right},
                {.name = "sql_id", .header = "SQL ID"},
                {.name = "child_number", .type = Type::Number, .header = "C/N", .align = Align::Center},
                {.name = "schemaname", .header = "Schemaname"},
                {.name = "machine", .header = "Machine"},
                {.name = "program", .header = "Program"},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                {.name = "xidusn", .type = Type::Number, .header = "Xidusn", .format = "### ", .align = Align::Right},
                {.name = "xidslot", .type = Type::Number, .header = "Xidslot", .format = "### ", .align = Align::Right},
                {.name = "xidsqn", .type = Type::Number, .header = "Xidsqn", .format = "### ", .align = Align::Right},
                {.name = "osuser", .header = "Osuser"},
                {.name = "terminal", .header = "Terminal"},
                {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]"},
                // Seconds since the current mode was granted.
                {.name = "last_convert", .type = Type::Number, .shown = false}},
    .suppress = {"inst_id", "session_id", "state", "status", "lock_type", "mode_held", "mode_requested",
                 "object_owner", "object_name", "object_type"},
    .totals = {{{.under = "session_id", .name = "compute_1", .expr = "RowCount()", .format = "#,##0"}}},
}};

}  // namespace
}  // namespace orvex::tolmar
