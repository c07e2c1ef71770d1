#include "sennic/sql_analysis/sql_analysis_ash.h"

namespace orvex::sennic {

using dw::Align;
using dw::Type;

dw::ObjectDef sql_analysis_ash(std::string name, std::string sql) {
  const char* kStamp = "[shortdate] [time]";
  return {
      .name = std::move(name),
      .sql = std::move(sql),
      .args = {{"as_data_cls", Type::Text},
               {"as_sql_id", Type::Text},
               {"an_chlid_number", Type::Number},
               {"an_snap_id", Type::Number},
               {"ad_dbid", Type::Number},
               {"an_instance_number", Type::Number}},
      .columns = {
      {.name = "sample_time", .type = Type::DateTime, .header = "Sample Time", .format = kStamp},
      {.name = "sample_dtm", .type = Type::DateTime, .header = "Sample Dtm", .format = kStamp},
      {.name = "session_id", .type = Type::Number, .header = "Session Id"},
      {.name = "session_state", .header = "Session State"},
      {.name = "blocking_session", .type = Type::Number, .header = "Blocking Session"},
      {.name = "blocking_session_status", .header = "Blocking Session Status"},
      {.name = "wait_class", .header = "Wait Class"},
      {.name = "event", .header = "Event"},
      {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,##0 ", .align = Align::Right},
      {.name = "time_waited", .type = Type::Number, .header = "Time Waited", .format = "#,##0 ",
       .align = Align::Right},
      {.name = "current_obj", .header = "Current Obj"},
      {.name = "current_file", .header = "Current File"},
      {.name = "current_block", .type = Type::Number, .header = "Current Block"},
      {.name = "p1", .type = Type::Number, .header = "P1"},
      {.name = "p1text", .header = "P1text"},
      {.name = "p2", .type = Type::Number, .header = "P2"},
      {.name = "p2text", .header = "P2text"},
      {.name = "p3", .type = Type::Number, .header = "P3"},
      {.name = "p3text", .header = "P3text"},
      {.name = "program", .header = "Program"},
      {.name = "module", .header = "Module"},
      {.name = "action", .header = "Action"},
      {.name = "blocking_inst_id", .type = Type::Number, .header = "Blocking Inst Id"},
      },
      .buttons = {{.name = "b_session", .header = "Session"},
                  {.name = "b_blocking", .header = "Blocking", .visible = "if( blocking_session > 0, 1, 0)"}},
      .layout = {"sample_time", "session_id", "session_state", "b_session", "blocking_session",
                 "blocking_session_status", "b_blocking", "wait_class", "event", "wait_time", "time_waited",
                 "current_obj", "current_file", "current_block", "program", "module", "action", "p1", "p1text",
                 "p2", "p2text", "p3", "p3text", "blocking_inst_id", "sample_dtm"},
      .totals = {{{.under = "sample_time", .name = "row_count", .expr = "RowCount()", .format = "#,##0"}}},
  };
}

}  // namespace orvex::sennic
