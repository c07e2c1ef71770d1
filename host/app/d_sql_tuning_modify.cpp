// d_sql_tuning_modify: one SQL tuning worksheet record as a form of labelled
// fields, on the SQL analysis sheet's worksheet page. Never retrieved: the
// store puts the record into row 1; the statement only declares the
// columns, with the sort order a new record gets.
#include "host/app/host_object.h"
#include "host/app/sql_tuning_store.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

dw::ObjectDef definition() {
  return {
      .name = "d_sql_tuning_modify",
      .sql = "SELECT CAST(NULL AS VARCHAR2(20)) AS SQL_UID,\n"
             "       CAST(NULL AS VARCHAR2(200)) AS SQL_NAME,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS SQL_ID,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS SQL_STATUS,\n"
             "       CAST(90000 AS NUMBER) AS SORT_ORDER,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS COLLECT_TYPE,\n"
             "       CAST(NULL AS DATE) AS COLLECT_DATE,\n"
             "       CAST(NULL AS DATE) AS TUN_DATE,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS TUN_SQL_ID,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS BIZ_NAME,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS BIZ_WORKER,\n"
             "       CAST(NULL AS VARCHAR2(20)) AS TUN_WORKER,\n"
             "       CAST(NULL AS NUMBER) AS AVG_TIME,\n"
             "       CAST(NULL AS NUMBER) AS AVG_GETS,\n"
             "       CAST(NULL AS NUMBER) AS TUN_TIME,\n"
             "       CAST(NULL AS NUMBER) AS TUN_GETS,\n"
             "       CAST(NULL AS VARCHAR2(200)) AS ANAL_MEMO,\n"
             "       CAST(NULL AS VARCHAR2(200)) AS TUN_MEMO,\n"
             "       CAST(NULL AS VARCHAR2(200)) AS GUIDE_FILE\n"
             "  FROM DUAL",
      .columns = {{.name = "sql_uid", .header = "SQL UID:"},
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
