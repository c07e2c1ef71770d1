#include "tolmar/session_lock/session_columns.h"

namespace orvex::tolmar {

using dw::Align;
using dw::Type;

std::vector<dw::Column> session_columns() {
  return {{.name = "inst_id", .type = Type::Number, .header = "Inst", .align = Align::Center},
          {.name = "sid", .type = Type::Number, .header = "SID", .format = "### ", .align = Align::Right},
          {.name = "serial", .type = Type::Number, .header = "Serial", .format = "### ", .align = Align::Right},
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
          {.name = "blocking_session", .type = Type::Number, .header = "Blk SID", .format = "### ",
           .align = Align::Right},
          {.name = "blocking_session_status", .header = "Blocking Session Status"},
          {.name = "gv$process_pid", .type = Type::Number, .header = "PID", .format = "### ",
           .align = Align::Right},
          {.name = "gv$process_spid", .header = "SPID", .align = Align::Center},
          {.name = "pga_alloc_mem", .type = Type::Number, .header = "PGA Alloc", .format = "#,##0.00 ",
           .align = Align::Right},
          {.name = "pga_used_mem", .type = Type::Number, .header = "PGA Used", .format = "#,##0.00 ",
           .align = Align::Right},
          {.name = "pga_freeable_mem", .type = Type::Number, .header = "PGA Freeable", .format = "#,##0.00 ",
           .align = Align::Right},
          {.name = "pga_max_mem", .type = Type::Number, .header = "PGA Max", .format = "#,##0.00 ",
           .align = Align::Right}};
}

}  // namespace orvex::tolmar
