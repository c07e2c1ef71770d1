// d_sql_tuning_list: the SQL tuning worksheet's records, one row each, with
// the number of records before tuning (Collect, Analysis, Hold) and under
// way or done (Tuning, Apply, Finish) below the rows. Never retrieved: the
// store loads the records into rows 1, 2, ...; the statement only declares
// the columns.
#include "host/app/host_object.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/d_sql_tuning_list.sql.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

dw::ObjectDef definition() {
  return {
      .name = "d_sql_tuning_list",
      .sql = d_sql_tuning_list_sql,
      .columns = {{.name = "sql_uid", .header = "SQL UID", .display_only = true},
                  {.name = "sql_name", .header = "SQL Name"},
                  {.name = "sql_id", .header = "SQL_ID", .display_only = true},
                  {.name = "sql_status", .header = "SQL\rStatus", .codes = dw::code_table(kTuningStatusCodes)},
                  {.name = "sort_order", .type = Type::Number, .header = "Sort\rOrder", .format = "#,###",
                   .align = Align::Right},
                  {.name = "collect_type", .header = "Collect\rType", .codes = dw::code_table(kTuningCollectTypes)},
                  {.name = "collect_date", .type = Type::DateTime, .header = "Collect\rDate", .format = "[shortdate]"},
                  {.name = "tun_date", .type = Type::DateTime, .header = "Tuning\rDate"},
                  {.name = "tun_sql_id", .header = "Tuning\rSQL_ID"},
                  {.name = "biz_name", .header = "Biz\rName"},
                  {.name = "biz_worker", .header = "Biz\rWorker"},
                  {.name = "tun_worker", .header = "Tuning\rWorker"},
                  {.name = "avg_time", .type = Type::Number, .header = "Before\rElapsed Time", .format = "#,##0.000 ",
                   .align = Align::Right},
                  {.name = "avg_gets", .type = Type::Number, .header = "Before\rBlock I/O", .format = "#,### ",
                   .align = Align::Right},
                  {.name = "tun_time", .type = Type::Number, .header = "After\rElapsed Time", .align = Align::Right},
                  {.name = "tun_gets", .type = Type::Number, .header = "After\rBlock I/O", .header_name = "t_1",
                   .align = Align::Right},
                  {.name = "anal_memo", .header = "Analysis\rMemo"},
                  {.name = "tun_memo", .header = "Tuning\rMemo"},
                  {.name = "guide_file", .header = "Tuning Guide\rFile Name"}},
      .buttons = {{.name = "b_text", .text = "Text", .header = "SQL\rText", .header_name = "t_2"}},
      .layout = {"biz_name", "sort_order", "sql_name", "sql_uid", "sql_id", "b_text", "sql_status", "collect_type",
                 "collect_date", "tun_date", "tun_sql_id", "biz_worker", "tun_worker", "avg_time", "avg_gets",
                 "tun_time", "tun_gets", "anal_memo", "tun_memo", "guide_file"},
      .sort = "biz_name A, sort_order A, sql_uid A",
      .totals = {{{.under = "sql_uid", .name = "compute_1", .expr = "RowCount()"},
                  {.under = "b_text", .name = "compute_4", .expr = "''"},
                  {.under = "collect_date", .name = "compute_2",
                   .expr = "sum(if(sql_status = 'Collect' or sql_status = 'Analysis' or sql_status = 'Hold', 1, 0) "
                           "for all)"},
                  {.under = "tun_date", .name = "compute_3",
                   .expr = "sum(if(sql_status = 'Tuning' or sql_status = 'Apply' or sql_status = 'Finish', 1, 0) "
                           "for all)"}}},
  };
}

const HostObject d_sql_tuning_list{definition()};

}  // namespace
}  // namespace orvex::app
