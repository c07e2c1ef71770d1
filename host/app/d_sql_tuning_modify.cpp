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
      .columns = {{.name = "sql_uid", .header = "SQL UID:"},
                  {.name = "sql_name", .header = "*SQL Name :", .editable = true},
                  {.name = "sql_id", .header = "SQL_ID :", .editable = true},
                  {.name = "sql_status", .header = "SQL Status :", .codes = dw::code_table(kTuningStatusCodes), .editable = true},
                  {.name = "sort_order", .type = Type::Number, .header = "Sort Order:", .align = Align::Right, .editable = true},
                  {.name = "collect_type", .header = "Collect Type :", .codes = dw::code_table(kTuningCollectTypes), .editable = true},
                  {.name = "collect_date", .type = Type::DateTime, .header = "Collect Date :", .editable = true},
                  {.name = "tun_date", .type = Type::DateTime, .header = "Tuning Date :",
                   .format = "[shortdate] [time]", .editable = true},
                  {.name = "tun_sql_id", .header = "Tuning SQL_ID :", .editable = true},
                  {.name = "biz_name", .header = "Biz Name :", .editable = true},
                  {.name = "biz_worker", .header = "Biz Worker :", .editable = true},
                  {.name = "tun_worker", .header = "Tuning Worker :", .editable = true},
                  {.name = "avg_time", .type = Type::Number, .header = "Before Elap Time :", .format = "#,##0.000 ",
                   .align = Align::Right, .editable = true},
                  {.name = "avg_gets", .type = Type::Number, .header = "Before Block I/O :", .format = "#,##0 ",
                   .align = Align::Right, .editable = true},
                  {.name = "tun_time", .type = Type::Number, .header = "After Elap Time :", .align = Align::Right, .editable = true},
                  {.name = "tun_gets", .type = Type::Number, .header = "After Block I/O :", .format = "#,### ",
                   .align = Align::Right, .editable = true},
                  {.name = "anal_memo", .header = "Analysis  \rMemo :", .editable = true},
                  {.name = "tun_memo", .header = "Tuning  \rMemo :", .editable = true},
                  {.name = "guide_file", .header = "Tuning Guide  \rFile Name :", .editable = true}},
  };
}

const HostObject d_sql_tuning_modify{definition()};

}  // namespace
}  // namespace orvex::app
