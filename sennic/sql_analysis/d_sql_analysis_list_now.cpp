// d_sql_analysis_list_now: the cursors of one SQL ID now in the shared pool,
// one row per child cursor and instance, with the statistics accumulated
// since each cursor was loaded.

#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

constexpr const char* kSql = R"SQL(SELECT FR_DTS,
       TO_DTS,
       INST_ID,
       SQL_ID,
       EXEC AS SEXEC,
       ROUND(ELA / 1000000) AS STIME,
       ROUND(CPU / 1000000) AS SCPU,
       ROUND((ELA - CPU) / 1000000) AS SWAIT,
       CASE WHEN EXEC > 0 THEN ROUND(ELA / EXEC / 1000000, 3) END AS ATIME,
       CASE WHEN EXEC > 0 THEN ROUND(CPU / EXEC / 1000000, 3) END AS ACPU,
       CASE WHEN EXEC > 0 THEN ROUND((ELA - CPU) / EXEC / 1000000, 3) END AS AWAIT,
       CASE WHEN EXEC > 0 THEN ROUND(ROWS_PROCESSED / EXEC) END AS AROWS,
       CASE WHEN EXEC > 0 THEN ROUND(GETS / EXEC) END AS AGETS,
       CASE WHEN EXEC > 0 THEN ROUND(READS / EXEC) END AS AREAD,
       CASE WHEN EXEC > 0 THEN ROUND(IOWAIT / EXEC / 1000000, 3) END AS AIOWAIT,
       CASE WHEN EXEC > 0 THEN ROUND(CCWAIT / EXEC / 1000000, 3) END AS ACCWAIT,
       CASE WHEN EXEC > 0 THEN ROUND(APWAIT / EXEC / 1000000, 3) END AS AAPWAIT,
       CASE WHEN EXEC > 0 THEN ROUND(CLWAIT / EXEC / 1000000, 3) END AS ACLWAIT,
       ROWS_PROCESSED AS SROWS,
       GETS AS SGETS,
       READS AS SREAD,
       ROUND(IOWAIT / 1000000) AS SIOWAIT,
       ROUND(CCWAIT / 1000000) AS SCCWAIT,
       ROUND(APWAIT / 1000000) AS SAPWAIT,
       ROUND(CLWAIT / 1000000) AS SCLWAIT,
       PX_EXEC AS SPX_EXEC,
       FETCHES AS SFETCH,
       PHV,
       MODULE,
       ACTION,
       SCHEMA_NAME,
       CN,
       FR_DTM,
       TO_DTM,
       ADDRESS,
       HASH_VALUE
  FROM (SELECT TO_CHAR(TO_DATE(Q.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS'), 'MM-DD HH24:MI:SS') AS FR_DTS,
               TO_CHAR(Q.LAST_ACTIVE_TIME, 'MM-DD HH24:MI:SS') AS TO_DTS,
               Q.INST_ID,
               Q.SQL_ID,
               Q.EXECUTIONS AS EXEC,
               Q.ELAPSED_TIME AS ELA,
               Q.CPU_TIME AS CPU,
               Q.ROWS_PROCESSED,
               Q.BUFFER_GETS AS GETS,
               Q.DISK_READS AS READS,
               Q.USER_IO_WAIT_TIME AS IOWAIT,
               Q.CONCURRENCY_WAIT_TIME AS CCWAIT,
               Q.APPLICATION_WAIT_TIME AS APWAIT,
               Q.CLUSTER_WAIT_TIME AS CLWAIT,
               Q.PX_SERVERS_EXECUTIONS AS PX_EXEC,
               Q.FETCHES,
               Q.PLAN_HASH_VALUE AS PHV,
               Q.MODULE,
               Q.ACTION,
               Q.PARSING_SCHEMA_NAME AS SCHEMA_NAME,
               Q.CHILD_NUMBER AS CN,
               TO_DATE(Q.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS') AS FR_DTM,
               Q.LAST_ACTIVE_TIME AS TO_DTM,
               CAST(Q.ADDRESS AS VARCHAR2(20)) AS ADDRESS,
               Q.HASH_VALUE
          FROM GV$SQL Q
         WHERE Q.SQL_ID = :as_sql_id)
 ORDER BY TO_DTM, INST_ID, CN)SQL";

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = sql_stat_columns("First Load Time", "Last Active Time");
  columns.push_back({.name = "cn", .type = Type::Number, .header = "C/N"});
  columns.push_back({.name = "fr_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "to_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "address", .header = "Address"});
  columns.push_back({.name = "hash_value", .type = Type::Number, .header = "Hash Value"});

  std::vector<std::string> layout = {"row_no", "fr_dts", "to_dts", "inst_id", "schema_name", "module", "phv", "cn"};
  for (const std::string& c : sql_stat_layout()) layout.push_back(c);
  for (const char* c : {"action", "address", "hash_value", "b_copy"}) layout.emplace_back(c);

  return {
      .name = "d_sql_analysis_list_now",
      .sql = kSql,
      .args = {{"as_sql_id", Type::Text}},
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "GetRow()"}},
      .buttons = {{.name = "b_copy", .header = "Copy Purge Script"}},
      .layout = std::move(layout),
      .totals = {sql_stat_totals()},
  };
}

const dw::Registrar d_sql_analysis_list_now{definition()};

}  // namespace
}  // namespace orvex::sennic
