// d_ins_mawr_analysis_sql: the period's SQL ranked by elapsed time (ties by
// SQL ID), the first an_topn of them, with the repository's sums as stored,
// per-execution averages (empty without executions) and each statement's
// share of the period's DB time. Only snapshots holding their "DB time"
// count. sql_status comes back empty; the sheet fills it from the tuning
// worksheet. The row button b_sql shows on every row.
//
// The statement is d_ins_mawr_analysis_sql.sql beside this file.

#include "halvard/repository/d_ins_mawr_analysis_sql.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

dw::Column text(const char* name, const char* header) {
  return {.name = name, .header = header, .format = "[general]"};
}

const dw::Registrar d_ins_mawr_analysis_sql{{
    .name = "d_ins_mawr_analysis_sql",
    .sql = d_ins_mawr_analysis_sql_sql,
    .args = {{"as_fr_dt"}, {"as_to_dt"}, {"as_fr_hr"}, {"as_to_hr"}, {"an_topn", Type::Number}},
    .columns = {number("no", "No", "#,### "),
                {.name = "sql_id", .header = "SQL ID", .format = "[general]", .align = Align::Center},
                number("sexec", "Sum Exec", "#,### "),
                number("stime", "Sum Time", "#,### "),
                number("db_time_rt", "DB Time(%)", "#,##0.00 % "),
                number("atime", "Avg Time", "#,##0.000 "),
                number("await", "Avg Wait", "#,##0.000 "),
                number("arows", "Avg Rows", "#,### "),
                number("agets", "Avg Gets", "#,### "),
                number("aread", "Avg Read", "#,### "),
                number("sgets", "Sum Gets", "#,### "),
                number("sread", "Sum Read", "#,### "),
                number("srows", "Sum Rows", "#,### "),
                number("siowt", "Sum IOWait", "#,### "),
                number("sapwt", "Sum APWait", "#,### "),
                text("command_type", "Command Type"),
                text("schema_name", "Schema Name"),
                text("module", "Module"),
                text("action", "Action"),
                text("sql_text", "SQL Text"),
                {.name = "sql_status", .header = "SQL상태", .format = "[general]", .align = Align::Center,
                 .color = "8388608"}},  // navy, RGB(0, 0, 128)
    .buttons = {{.name = "b_sql", .text = "SQL"}},
    .layout = {"no", "sql_id", "b_sql", "sql_status", "sexec", "stime", "db_time_rt", "atime", "await", "arows",
               "agets", "aread", "sgets", "sread", "srows", "siowt", "sapwt", "command_type", "schema_name",
               "module", "action", "sql_text"},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
