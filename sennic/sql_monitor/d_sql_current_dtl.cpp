// d_sql_current_dtl: the child cursors (GV$SQL) behind a count of the
// current-SQL profile: those of one schema, module and command type, last
// active in the period on the chosen instances, whose own average elapsed
// seconds per execution (at two decimals) lies in [from, to), with their
// execution statistics and the PL/SQL program that issues them.

#include "host/datawindow/object_def.h"
#include "sennic/sql_monitor/d_sql_current_dtl.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format = "") {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

dw::ObjectDef definition() {
  const char* kAvg = "#,##0.000 ";
  return {
      .name = "d_sql_current_dtl",
      .sql = d_sql_current_dtl_sql,
      .args = {{"adt_fr_tm", Type::DateTime},
               {"adt_to_tm", Type::DateTime},
               {"as_module", Type::Text},
               {"as_schema", Type::Text},
               {"an_command_type", Type::Number},
               {"an_inst1", Type::Number},
               {"an_inst2", Type::Number},
               {"an_inst3", Type::Number},
               {"ad_fr_sec", Type::Number},
               {"ad_to_sec", Type::Number}},
      .columns = {{.name = "sql_text", .header = "SQL Text"},
                  {.name = "first_load_time", .header = "First Load Time"},
                  {.name = "last_active_time", .header = "Last Active Time"},
                  number("inst_id", "Inst Id"),
                  {.name = "sql_id", .header = "SQL ID"},
                  number("sexec", "Sum Exec"),
                  number("stime", "Sum Time"),
                  number("scpu", "Sum CPU"),
                  number("swait", "Sum Wait"),
                  number("atime", "Avg Time", kAvg),
                  number("acpu", "Avg CPU"),
                  // Three decimals like the other averages: a wait under a
                  // second would show as 0 without them.
                  number("await", "Avg Wait", kAvg),
                  number("arows", "Avg Rows"),
                  number("agets", "Avg Gets"),
                  number("aread", "Avg Read"),
                  number("aiowait", "Avg IOWait"),
                  number("accwait", "Avg CCWait"),
                  number("aapwait", "Avg APWait"),
                  number("aclwait", "Avg CLWait"),
                  number("srows", "Sum Rows"),
                  number("sgets", "Sum Gets"),
                  number("sread", "Sum Read"),
                  number("siowait", "Sum IOWait"),
                  number("sccwait", "Sum CCWait"),
                  number("sapwait", "Sum APWait"),
                  number("sclwait", "Sum CLWait"),
                  number("spx_exec", "Sum PX Exec"),
                  number("sfetch", "Sum Fetch"),
                  number("phv", "Plan Hash Value", "##0 "),
                  {.name = "module", .header = "Module"},
                  {.name = "schema_name", .header = "Schema"},
                  number("cn", "C/N"),
                  {.name = "action", .header = "Action"},
                  number("program_id", "Program Id"),
                  {.name = "program_name", .header = "Program Name"}},
      .computed = {{.name = "row_no", .expr = "getrow()", .header = "No", .align = Align::Right}},
      .buttons = {{.name = "b_text", .text = "Text", .header = "Text"}, {.name = "b_sql", .text = "SQL", .header = "SQL"}},
      .layout = {"row_no",   "sql_text", "b_text",   "sql_id",   "b_sql",    "cn",       "phv",
                 "schema_name", "module", "action",  "first_load_time", "last_active_time", "inst_id",
                 "sexec",    "stime",    "scpu",     "swait",    "atime",    "acpu",     "await",
                 "arows",    "agets",    "aread",    "aiowait",  "accwait",  "aapwait",  "aclwait",
                 "srows",    "sgets",    "sread",    "siowait",  "sccwait",  "sapwait",  "sclwait",
                 "spx_exec", "sfetch",   "program_id", "program_name"},
      .sort = "sql_text A, sql_id A, cn A, inst_id A",
      .totals = {{{.under = "row_no", .name = "row_count", .expr = "rowcount()", .align = Align::Right}}},
  };
}

const dw::Registrar d_sql_current_dtl{definition()};

}  // namespace
}  // namespace orvex::sennic
