// d_sql_analysis_list: the statistics of one SQL ID per workload-repository
// snapshot over a period, one row per snapshot interval, instance and plan,
// with the deltas of that interval.
//
// The snapshot set is read by a plain range one hour wider before the period
// and a day and an hour wider after it, and materialised before the join;
// the exact period is its validity flag (the interval's begin cut to the
// minute lies within the period, both ends included). Statistics join their
// own database's snapshot only, so a repository holding another database's
// snapshots under the same ids lists no interval twice.

#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/sql_stat_columns.h"

namespace orvex::sennic {
namespace {

using dw::Type;

constexpr const char* kSql = R"SQL(WITH S AS (
  SELECT /*+ NO_MERGE MATERIALIZE */
         N.SNAP_ID,
         N.DBID,
         N.INSTANCE_NUMBER AS INST_ID,
         TO_CHAR(N.BEGIN_INTERVAL_TIME, 'MM-DD HH24:MI') AS FR_DTS,
         TO_CHAR(N.END_INTERVAL_TIME, 'MM-DD HH24:MI') AS TO_DTS,
         TRUNC(N.BEGIN_INTERVAL_TIME, 'MI') AS FR_DTM,
         TRUNC(N.END_INTERVAL_TIME, 'MI') AS TO_DTM,
         CASE WHEN TRUNC(N.BEGIN_INTERVAL_TIME, 'MI') BETWEEN :adt_fr_tm AND :adt_to_tm THEN 1 ELSE 0 END AS VALID_YN
    FROM DBA_HIST_SNAPSHOT N
   WHERE N.BEGIN_INTERVAL_TIME BETWEEN :adt_fr_tm - 1 / 24 AND :adt_to_tm + 1 + 1 / 24
)
SELECT FR_DTS,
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
       DBID,
       SNAP_ID,
       FR_DTM,
       TO_DTM
  FROM (SELECT /*+ LEADING(S) USE_NL(Q) INDEX(Q (DBID, SNAP_ID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE)) */
               S.FR_DTS,
               S.TO_DTS,
               S.INST_ID,
               Q.SQL_ID,
               Q.EXECUTIONS_DELTA AS EXEC,
               Q.ELAPSED_TIME_DELTA AS ELA,
               Q.CPU_TIME_DELTA AS CPU,
               Q.ROWS_PROCESSED_DELTA AS ROWS_PROCESSED,
               Q.BUFFER_GETS_DELTA AS GETS,
               Q.DISK_READS_DELTA AS READS,
               Q.IOWAIT_DELTA AS IOWAIT,
               Q.CCWAIT_DELTA AS CCWAIT,
               Q.APWAIT_DELTA AS APWAIT,
               Q.CLWAIT_DELTA AS CLWAIT,
               Q.PX_SERVERS_EXECS_DELTA AS PX_EXEC,
               Q.FETCHES_DELTA AS FETCHES,
               Q.PLAN_HASH_VALUE AS PHV,
               Q.MODULE,
               Q.ACTION,
               Q.PARSING_SCHEMA_NAME AS SCHEMA_NAME,
               S.DBID,
               S.SNAP_ID,
               S.FR_DTM,
               S.TO_DTM
          FROM S
          JOIN DBA_HIST_SQLSTAT Q
            ON Q.DBID = (SELECT D.DBID FROM V$DATABASE D)
           AND Q.DBID = S.DBID
           AND Q.INSTANCE_NUMBER = S.INST_ID
           AND Q.SNAP_ID = S.SNAP_ID
           AND Q.SQL_ID = :as_sql_id
         WHERE S.VALID_YN = 1)
 ORDER BY FR_DTS, INST_ID)SQL";

dw::ObjectDef definition() {
  std::vector<dw::Column> columns = sql_stat_columns("시작시간", "종료시간");
  columns.push_back({.name = "dbid", .type = Type::Number, .shown = false});
  columns.push_back({.name = "snap_id", .type = Type::Number, .shown = false});
  columns.push_back({.name = "fr_dtm", .type = Type::DateTime, .shown = false});
  columns.push_back({.name = "to_dtm", .type = Type::DateTime, .shown = false});

  std::vector<std::string> layout = {"row_no", "fr_dts", "to_dts", "inst_id", "schema_name", "module", "phv"};
  for (const std::string& c : sql_stat_layout()) layout.push_back(c);
  layout.emplace_back("action");

  dw::TotalLine totals = sql_stat_totals();
  totals.insert(totals.begin(), {.under = "row_no", .name = "total_rows", .expr = "RowCount()", .format = "#,##0"});

  return {
      .name = "d_sql_analysis_list",
      .sql = kSql,
      .args = {{"adt_fr_tm", Type::DateTime}, {"adt_to_tm", Type::DateTime}, {"as_sql_id", Type::Text}},
      .columns = std::move(columns),
      .computed = {{.name = "row_no", .expr = "GetRow()", .header = "No"}},
      .layout = std::move(layout),
      .totals = {std::move(totals)},
  };
}

const dw::Registrar d_sql_analysis_list{definition()};

}  // namespace
}  // namespace orvex::sennic
