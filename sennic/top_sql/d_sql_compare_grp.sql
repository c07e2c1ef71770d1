WITH QTT_COND AS (
  SELECT TO_DATE(:as_fr_dt || :as_fr_tm, 'YYYYMMDDHH24MI') AS FR_DTM,
         TO_DATE(:as_to_dt || :as_to_tm, 'YYYYMMDDHH24MI') AS TO_DTM,
         :as_fr_tm AS FR_TM,
         :as_to_tm AS TO_TM
    FROM DUAL
),
QTT_SNAP AS (
  SELECT /*+ NO_MERGE MATERIALIZE */
         N.DBID,
         N.SNAP_ID,
         N.INSTANCE_NUMBER,
         TRUNC(N.BEGIN_INTERVAL_TIME, 'MI') AS SNAP_DTM,
         CASE WHEN TRUNC(N.BEGIN_INTERVAL_TIME, 'MI') BETWEEN C.FR_DTM AND C.TO_DTM
               AND TO_CHAR(TRUNC(N.BEGIN_INTERVAL_TIME, 'MI'), 'HH24MI') >= C.FR_TM
               AND TO_CHAR(TRUNC(N.BEGIN_INTERVAL_TIME, 'MI'), 'HH24MI') < C.TO_TM
              THEN 1 ELSE 0 END AS VALID_YN
    FROM QTT_COND C
    JOIN DBA_HIST_SNAPSHOT N
      ON N.INSTANCE_NUMBER IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND N.BEGIN_INTERVAL_TIME BETWEEN C.FR_DTM - 1 / 24 AND C.TO_DTM + 1 / 24
),
QTT_DAY AS (
  SELECT /*+ LEADING(S) USE_NL(A) INDEX(A (DBID, SNAP_ID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE)) */
         TRUNC(S.SNAP_DTM) AS SNAP_DAY,
         A.SQL_ID,
         SUM(A.EXECUTIONS_DELTA) AS EXEC,
         SUM(A.ELAPSED_TIME_DELTA) AS ELA,
         SUM(A.CPU_TIME_DELTA) AS CPU,
         SUM(A.BUFFER_GETS_DELTA) AS GETS,
         SUM(A.DISK_READS_DELTA) AS READS,
         SUM(A.IOWAIT_DELTA) AS IOWT,
         SUM(A.CCWAIT_DELTA) AS CCWT,
         SUM(A.APWAIT_DELTA) AS APWT,
         SUM(A.CLWAIT_DELTA) AS CLWT,
         SUM(A.ELAPSED_TIME_DELTA) - SUM(A.CPU_TIME_DELTA) AS WAIT
    FROM QTT_SNAP S
    JOIN DBA_HIST_SQLSTAT A
      ON A.DBID = S.DBID
     AND A.SNAP_ID = S.SNAP_ID
     AND A.INSTANCE_NUMBER = S.INSTANCE_NUMBER
     AND A.SQL_ID IN (:as_sql_id1, :as_sql_id2)
   WHERE S.VALID_YN = 1
   GROUP BY TRUNC(S.SNAP_DTM), A.SQL_ID
),
QTT_RAW AS (
  SELECT D.SNAP_DAY,
         CASE WHEN D.SQL_ID = :as_sql_id1 THEN '①' || D.SQL_ID ELSE '②' || D.SQL_ID END AS SERIES,
         CASE WHEN :as_item_name = 'EXEC' THEN D.EXEC
              WHEN :as_value_type = 'AVG' THEN
                CASE WHEN D.EXEC > 0 THEN
                  CASE :as_item_name
                    WHEN 'TIME' THEN D.ELA / D.EXEC / 1000000
                    WHEN 'GETS' THEN D.GETS / D.EXEC
                    WHEN 'READ' THEN D.READS / D.EXEC
                    WHEN 'CPUT' THEN D.CPU / D.EXEC / 1000000
                    WHEN 'WAIT' THEN D.WAIT / D.EXEC / 1000000
                    WHEN 'IOWT' THEN D.IOWT / D.EXEC / 1000000
                    WHEN 'CCWT' THEN D.CCWT / D.EXEC / 1000000
                    WHEN 'APWT' THEN D.APWT / D.EXEC / 1000000
                    WHEN 'CLWT' THEN D.CLWT / D.EXEC / 1000000
                  END
                END
              ELSE
                CASE :as_item_name
                  WHEN 'TIME' THEN D.ELA / 1000000
                  WHEN 'GETS' THEN D.GETS
                  WHEN 'READ' THEN D.READS
                  WHEN 'CPUT' THEN D.CPU / 1000000
                  WHEN 'WAIT' THEN D.WAIT / 1000000
                  WHEN 'IOWT' THEN D.IOWT / 1000000
                  WHEN 'CCWT' THEN D.CCWT / 1000000
                  WHEN 'APWT' THEN D.APWT / 1000000
                  WHEN 'CLWT' THEN D.CLWT / 1000000
                END
         END AS RAW_VAL
    FROM QTT_DAY D
)
SELECT CASE WHEN C.TO_DTM - C.FR_DTM >= 365 THEN TO_CHAR(R.SNAP_DAY, 'YYYY-MM-DD')
            ELSE TO_CHAR(R.SNAP_DAY, 'MM-DD') END AS DTS,
       R.SERIES AS SQL_ID,
       CASE WHEN :as_item_name IN ('EXEC', 'GETS', 'READ') THEN ROUND(R.RAW_VAL)
            WHEN :as_value_type = 'AVG' THEN ROUND(R.RAW_VAL, 3)
            ELSE ROUND(R.RAW_VAL) END AS VAL,
       CASE :as_value_type
         WHEN 'AVG' THEN AVG(R.RAW_VAL) OVER (PARTITION BY R.SERIES)
         WHEN 'SUM' THEN SUM(R.RAW_VAL) OVER (PARTITION BY R.SERIES)
       END AS SUM_VAL
  FROM QTT_RAW R
 CROSS JOIN QTT_COND C
 ORDER BY R.SNAP_DAY, R.SERIES
