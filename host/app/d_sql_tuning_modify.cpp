// d_sql_tuning_modify: one SQL tuning worksheet record as a form of labelled
// fields, on the SQL analysis sheet's worksheet page. Never retrieved: the
// store puts the record into row 1; the statement only declares the
// columns, with the sort order a new record gets. Every field but the SQL
// UID, which the store gives, is edited in place.
#include "host/app/host_object.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/d_sql_tuning_modify.sql.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

dw::ObjectDef definition() {
  return {
      .name = "d_sql_tuning_modify",
      .sql = d_sql_tuning_modify_sql,
      .columns = {{.name = "sql_uid", .header = "SQL UID:", .display_only = true},
                  {.name = "sql_name", .header = "*SQL Name :"},
                  {.name = "sql_id", .header = "SQL_ID :"},
                  {.name = "sql_status", .header = "SQL Status :", .codes = dw::code_table(kTuningStatusCodes)},
                  {.name = "sort_order", .type = Type::Number, .header = "Sort Order:", .align = Align::Right},
                  {.name = "collect_type", .header = "Collect Type :", .codes = dw::code_table(kTuningCollectTypes)},
                  {.name = "collect_date", .type = Type::DateTime, .header = "Collect Date :"},
                  {.name = "tun_date", .type = Type::DateTime, .header = "Tuning Date :",
                   .format = "[shortdate] [time]"},
                  {.name = "tun_sql_id", .header = "Tuning SQL_ID :"},
                  {.name = "biz_name", .header = "Biz Name :"},
                  {.name = "biz_worker", .header = "Biz Worker :"},
                  {.name = "tun_worker", .header = "Tuning Worker :"},
                  {.name = "avg_time", .type = Type::Number, .header = "Before Elap Time :", .format = "#,##0.000 ",
                   .align = Align::Right},
                  {.name = "avg_gets", .type = Type::Number, .header = "Before Block I/O :", .format = "#,##0 ",
                   .align = Align::Right},
                  {.name = "tun_time", .type = Type::Number, .header = "After Elap Time :", .align = Align::Right},
                  {.name = "tun_gets", .type = Type::Number, .header = "After Block I/O :", .format = "#,### ",
                   .align = Align::Right},
                  {.name = "anal_memo", .header = "Analysis  \rMemo :"},
                  {.name = "tun_memo", .header = "Tuning  \rMemo :"},
                  {.name = "guide_file", .header = "Tuning Guide  \rFile Name :"}},
  };
}

const HostObject d_sql_tuning_modify{definition()};

}  // namespace
}  // namespace orvex::app
