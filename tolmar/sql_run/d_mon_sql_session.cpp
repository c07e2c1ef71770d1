// d_mon_sql_session: the one session the measurement sheet watches, by
// instance and SID, from GV$SESSION with its server process (GV$PROCESS;
// the process row may be missing).

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/session_columns.h"
#include "tolmar/sql_run/d_mon_sql_session.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

// The session columns of the session list, but for the instance's header
// and the serial, the blocker's SID and the process number, shown without a
// format.
std::vector<dw::Column> columns() {
  std::vector<dw::Column> c = session_columns();
  for (dw::Column& col : c) {
    if (col.name == "inst_id") col.header = "Inst Id";
    if (col.name == "serial" || col.name == "blocking_session" || col.name == "gv$process_pid") col.format.clear();
  }
  return c;
}

const dw::Registrar d_mon_sql_session{{
    .name = "d_mon_sql_session",
    .sql = d_mon_sql_session_sql,
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = columns(),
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
