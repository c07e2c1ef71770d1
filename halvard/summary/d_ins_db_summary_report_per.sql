WITH QTT_COND AS (
  SELECT TO_DATE(:as_fr_dt || :as_fr_hr, 'YYYYMMDDHH24MI') AS FR_DTM,
         TO_DATE(:as_to_dt || :as_to_hr, 'YYYYMMDDHH24MI') AS TO_DTM
    FROM DUAL
),
-- 스냅샷 풀: 기간 앞뒤 1시간, 선택한 인스턴스 (모든 DBID)
QTT_POOL AS (
  SELECT /*+ MATERIALIZE */
         S.SNAP_ID,
         S.DBID,
         S.INSTANCE_NUMBER,
         CAST(S.BEGIN_INTERVAL_TIME AS DATE) AS BEGIN_TIME,
         CAST(S.END_INTERVAL_TIME AS DATE) AS END_TIME,
         CASE WHEN TRUNC(S.BEGIN_INTERVAL_TIME, 'MI') >= C.FR_DTM
               AND TRUNC(S.END_INTERVAL_TIME, 'MI') <= C.TO_DTM + 1 / 1440
               AND TO_CHAR(TRUNC(S.BEGIN_INTERVAL_TIME, 'MI'), 'HH24MI') >= :as_fr_hr
               AND TO_CHAR(TRUNC(S.BEGIN_INTERVAL_TIME, 'MI'), 'HH24MI') < :as_to_hr
               AND TO_CHAR(TRUNC(S.END_INTERVAL_TIME, 'MI'), 'HH24MI') >= :as_fr_hr
               AND TO_CHAR(TRUNC(S.END_INTERVAL_TIME, 'MI'), 'HH24MI') <= :as_to_hr
              THEN 1 ELSE 0 END AS VALID_YN
    FROM DBA_HIST_SNAPSHOT S
    CROSS JOIN QTT_COND C
   WHERE S.INSTANCE_NUMBER IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND S.BEGIN_INTERVAL_TIME >= C.FR_DTM - 1 / 24
     AND S.END_INTERVAL_TIME <= C.TO_DTM + 1 / 24
),
-- 측정시간: 유효 스냅샷이 있는 가장 낮은 번호의 인스턴스 하나로 기간을 한 번만 센다
QTT_PERIOD AS (
  SELECT (SELECT COUNT(*) FROM QTT_POOL) AS POOL_CNT,
         (SELECT SUM((P.END_TIME - P.BEGIN_TIME) * 86400)
            FROM QTT_POOL P
           WHERE P.VALID_YN = 1
             AND P.INSTANCE_NUMBER = (SELECT MIN(Q.INSTANCE_NUMBER) FROM QTT_POOL Q WHERE Q.VALID_YN = 1))
           AS MEASURED_SEC,
         TO_CHAR(TO_DATE(:as_fr_dt, 'YYYYMMDD'), 'YYYY.MM.DD') || '(' || TO_CHAR(TO_DATE(:as_fr_dt, 'YYYYMMDD'), 'DY')
           || ')' || ' - ' || TO_CHAR(TO_DATE(:as_to_dt, 'YYYYMMDD'), 'YYYY.MM.DD') || '('
           || TO_CHAR(TO_DATE(:as_to_dt, 'YYYYMMDD'), 'DY') || ')' AS DATE_MEMO,
         SUBSTR(:as_fr_hr, 1, 2) || '시' || SUBSTR(:as_fr_hr, 3, 2) || '분' || ' - ' || SUBSTR(:as_to_hr, 1, 2) || '시'
           || SUBSTR(:as_to_hr, 3, 2) || '분' AS TIME_MEMO
    FROM DUAL
),
-- 누적 카운터: 같은 DBID, 인스턴스, 항목 안에서 이전 스냅샷과의 차이 (줄었거나 이전이 없으면 값 자체)
QTT_RAW AS (
  SELECT 'T' AS SRC, M.STAT_NAME AS NAME, '-' AS WAIT_CLASS, P.DBID, P.INSTANCE_NUMBER, P.SNAP_ID, P.VALID_YN,
         M.VALUE
    FROM QTT_POOL P
    CROSS JOIN DBA_HIST_SYS_TIME_MODEL M
   WHERE M.SNAP_ID = P.SNAP_ID
     AND M.DBID = P.DBID
     AND M.INSTANCE_NUMBER = P.INSTANCE_NUMBER
     AND M.STAT_NAME IN ('DB time', 'DB CPU', 'sql execute elapsed time', 'hard parse elapsed time')
  UNION ALL
  SELECT 'S', M.STAT_NAME, '-', P.DBID, P.INSTANCE_NUMBER, P.SNAP_ID, P.VALID_YN, M.VALUE
    FROM QTT_POOL P
    CROSS JOIN DBA_HIST_SYSSTAT M
   WHERE M.SNAP_ID = P.SNAP_ID
     AND M.DBID = P.DBID
     AND M.INSTANCE_NUMBER = P.INSTANCE_NUMBER
     AND M.STAT_NAME IN ('session logical reads', 'physical reads', 'db block changes', 'user commits', 'user rollbacks',
                         'logons cumulative', 'user calls', 'execute count', 'parse count (hard)',
                         'workarea executions - multipass')
  UNION ALL
  SELECT 'E', E.EVENT_NAME, E.WAIT_CLASS, P.DBID, P.INSTANCE_NUMBER, P.SNAP_ID, P.VALID_YN, E.TIME_WAITED_MICRO
    FROM QTT_POOL P
    CROSS JOIN DBA_HIST_SYSTEM_EVENT E
   WHERE E.SNAP_ID = P.SNAP_ID
     AND E.DBID = P.DBID
     AND E.INSTANCE_NUMBER = P.INSTANCE_NUMBER
     AND E.WAIT_CLASS <> 'Idle'
),
QTT_INC AS (
  SELECT R.SRC,
         R.NAME,
         R.WAIT_CLASS,
         R.VALID_YN,
         CASE WHEN R.VALUE >= LAG(R.VALUE) OVER (PARTITION BY R.SRC, R.NAME, R.WAIT_CLASS, R.DBID, R.INSTANCE_NUMBER
                                                 ORDER BY R.SNAP_ID)
              THEN R.VALUE - LAG(R.VALUE) OVER (PARTITION BY R.SRC, R.NAME, R.WAIT_CLASS, R.DBID, R.INSTANCE_NUMBER
                                                ORDER BY R.SNAP_ID)
              ELSE R.VALUE END AS DELTA
    FROM QTT_RAW R
),
QTT_STAT AS (
  SELECT I.SRC, I.NAME, I.WAIT_CLASS, SUM(I.DELTA) AS VAL
    FROM QTT_INC I
   WHERE I.VALID_YN = 1
   GROUP BY I.SRC, I.NAME, I.WAIT_CLASS
  UNION ALL
  SELECT 'M', M.METRIC_NAME, '-', AVG(M.AVERAGE)
    FROM QTT_POOL P
    CROSS JOIN DBA_HIST_SYSMETRIC_SUMMARY M
   WHERE M.SNAP_ID = P.SNAP_ID
     AND M.DBID = P.DBID
     AND M.INSTANCE_NUMBER = P.INSTANCE_NUMBER
     AND P.VALID_YN = 1
     AND M.GROUP_ID = 2
     AND M.METRIC_NAME IN ('Buffer Cache Hit Ratio', 'Library Cache Hit Ratio', 'PGA Cache Hit %', 'Host CPU Utilization (%)')
   GROUP BY M.METRIC_NAME
  UNION ALL
  SELECT 'G', O.OWNER || '.' || O.OBJECT_NAME || '(' || O.OBJECT_TYPE || ')', '-', SUM(G.LOGICAL_READS)
    FROM (SELECT G.DBID, G."TS#" AS TS_NO, G."OBJ#" AS OBJ_NO, G."DATAOBJ#" AS DATAOBJ_NO,
                 SUM(G.LOGICAL_READS_DELTA) AS LOGICAL_READS
            FROM QTT_POOL P
            CROSS JOIN DBA_HIST_SEG_STAT G
           WHERE G.SNAP_ID = P.SNAP_ID
             AND G.DBID = P.DBID
             AND G.INSTANCE_NUMBER = P.INSTANCE_NUMBER
             AND P.VALID_YN = 1
           GROUP BY G.DBID, G."TS#", G."OBJ#", G."DATAOBJ#") G
    JOIN DBA_HIST_SEG_STAT_OBJ O
      ON O.DBID = G.DBID
     AND O."TS#" = G.TS_NO
     AND O."OBJ#" = G.OBJ_NO
     AND O."DATAOBJ#" = G.DATAOBJ_NO
   GROUP BY O.OWNER, O.OBJECT_NAME, O.OBJECT_TYPE
),
QTT_MEM AS (
  SELECT (SELECT CASE WHEN SUM(G.VALUE) > 0
                      THEN ROUND(SUM(CASE WHEN G.NAME = 'Database Buffers' THEN G.VALUE END) / SUM(G.VALUE) * 100) END
            FROM QTT_POOL P
            CROSS JOIN DBA_HIST_SGA G
           WHERE G.SNAP_ID = P.SNAP_ID
             AND G.DBID = P.DBID
             AND G.INSTANCE_NUMBER = P.INSTANCE_NUMBER
             AND P.VALID_YN = 1) AS SGA_PCT,
         (SELECT CASE WHEN SUM(CASE WHEN G.NAME = 'total PGA allocated' THEN G.VALUE END) > 0
                      THEN ROUND(SUM(CASE WHEN G.NAME = 'total PGA inuse' THEN G.VALUE END)
                                 / SUM(CASE WHEN G.NAME = 'total PGA allocated' THEN G.VALUE END) * 100) END
            FROM QTT_POOL P
            CROSS JOIN DBA_HIST_PGASTAT G
           WHERE G.SNAP_ID = P.SNAP_ID
             AND G.DBID = P.DBID
             AND G.INSTANCE_NUMBER = P.INSTANCE_NUMBER
             AND P.VALID_YN = 1) AS PGA_PCT
    FROM DUAL
),
QTT_DBT AS (
  SELECT ROUND(MAX(CASE WHEN S.SRC = 'T' AND S.NAME = 'DB time' THEN S.VAL END) / 1000000) AS DB_TIME,
         ROUND(MAX(CASE WHEN S.SRC = 'T' AND S.NAME = 'DB CPU' THEN S.VAL END) / 1000000) AS DB_CPU,
         MAX(CASE WHEN S.SRC = 'S' AND S.NAME = 'session logical reads' THEN S.VAL END) AS LOGICAL_READS
    FROM QTT_STAT S
),
-- 대기 이벤트 상위 5
QTT_EVENT AS (
  SELECT R.RN, R.NAME, R.WAIT_CLASS, R.VAL
    FROM (SELECT S.NAME, S.WAIT_CLASS, S.VAL, ROW_NUMBER() OVER (ORDER BY S.VAL DESC) AS RN
            FROM QTT_STAT S
           WHERE S.SRC = 'E') R
   WHERE R.RN <= 5
),
-- 세그먼트 상위 5 (Logical Reads)
QTT_SEGMENT AS (
  SELECT R.RN, R.NAME, R.VAL
    FROM (SELECT S.NAME, S.VAL, ROW_NUMBER() OVER (ORDER BY S.VAL DESC) AS RN
            FROM QTT_STAT S
           WHERE S.SRC = 'G') R
   WHERE R.RN <= 5
),
QTT_FIVE AS (
  SELECT LEVEL AS RN FROM DUAL CONNECT BY LEVEL <= 5
),
-- 항목 (KIND: T 시간모델, S 통계, E 이벤트, G 세그먼트, N 비율 없음)
QTT_LINE AS (
  SELECT 1 AS STAT_NO, '측정기간' AS STAT_TYPE, '일자 (From ~ To)' AS STAT_DISP_NAME, NULL AS STAT_UNIT,
         NULL AS VAL_TOT, 'N' AS KIND, P.DATE_MEMO AS VAL_MEMO
    FROM QTT_PERIOD P
  UNION ALL
  SELECT 2, '측정기간', '시간 (From ~ To)', NULL, NULL, 'N', P.TIME_MEMO FROM QTT_PERIOD P
  UNION ALL
  SELECT 3, '측정기간', '측정시간', 'Second', P.MEASURED_SEC, 'N', NULL FROM QTT_PERIOD P
  UNION ALL
  SELECT DECODE(S.NAME, 'DB time', 11, 'DB CPU', 12, 'sql execute elapsed time', 14, 15), 'Time Model',
         DECODE(S.NAME, 'DB time', 'DB time', 'DB CPU', 'DB CPU', 'sql execute elapsed time', 'SQL Execute Time',
                'Hard Paring Time'),
         'Second', ROUND(S.VAL / 1000000), 'T', NULL
    FROM QTT_STAT S
   WHERE S.SRC = 'T'
     AND S.VAL IS NOT NULL
  UNION ALL
  SELECT 13, 'Time Model', 'Wait Time', 'Second', D.DB_TIME - D.DB_CPU, 'T', NULL FROM QTT_DBT D
  UNION ALL
  SELECT DECODE(S.NAME, 'Buffer Cache Hit Ratio', 21, 'Library Cache Hit Ratio', 22, 'PGA Cache Hit %', 23, 41),
         DECODE(S.NAME, 'Host CPU Utilization (%)', 'Resource Usage', 'Hit Ratio'),
         DECODE(S.NAME, 'Buffer Cache Hit Ratio', 'Buffer Hit %', 'Library Cache Hit Ratio', 'Library Hit %',
                'PGA Cache Hit %', 'PGA Cache Hit %', 'CPU Usage'),
         '%', ROUND(S.VAL, 1), 'N', NULL
    FROM QTT_STAT S
   WHERE S.SRC = 'M'
     AND S.VAL IS NOT NULL
     AND S.NAME <> 'Host CPU Utilization (%)'
  UNION ALL
  SELECT 41, 'Resource Usage', 'CPU Usage', '%',
         (SELECT ROUND(MAX(S.VAL), 1) FROM QTT_STAT S WHERE S.SRC = 'M' AND S.NAME = 'Host CPU Utilization (%)'),
         'N', NULL
    FROM DUAL
  UNION ALL
  SELECT 42, 'Resource Usage', 'SGA Usage', '%', M.SGA_PCT, 'N', 'DB Buffer Cache/Total SGA' FROM QTT_MEM M
  UNION ALL
  SELECT 43, 'Resource Usage', 'PGA Usage', '%', M.PGA_PCT, 'N', NULL FROM QTT_MEM M
  UNION ALL
  SELECT DECODE(S.NAME, 'session logical reads', 31, 'physical reads', 32, 'db block changes', 33,
                'logons cumulative', 35, 'user calls', 36, 'execute count', 37, 'parse count (hard)', 38, 39),
         'System Statistics',
         DECODE(S.NAME, 'session logical reads', 'Logical Reads', 'physical reads', 'Physical Reads',
                'db block changes', 'Block Changes', 'logons cumulative', 'Logons', 'user calls', 'User Calls',
                'execute count', 'Executes', 'parse count (hard)', 'Hard Parses', 'Multi-Pass'),
         DECODE(S.NAME, 'session logical reads', 'Blocks', 'physical reads', 'Blocks', 'db block changes', 'Blocks',
                'Count'),
         S.VAL, 'S', NULL
    FROM QTT_STAT S
   WHERE S.SRC = 'S'
     AND S.VAL IS NOT NULL
     AND S.NAME NOT IN ('user commits', 'user rollbacks')
  UNION ALL
  SELECT 34, 'System Statistics', 'Transactions', 'Count', X.VAL, 'S', NULL
    FROM (SELECT SUM(S.VAL) AS VAL
            FROM QTT_STAT S
           WHERE S.SRC = 'S'
             AND S.NAME IN ('user commits', 'user rollbacks')) X
   WHERE X.VAL IS NOT NULL
  UNION ALL
  SELECT 50 + F.RN, 'TOP 5 Event', E.NAME, 'Second', ROUND(E.VAL / 1000000), 'E',
         'Event ' || F.RN || CASE WHEN E.NAME IS NOT NULL THEN ' (' || E.WAIT_CLASS || ')' END
    FROM QTT_FIVE F
    LEFT JOIN QTT_EVENT E
      ON E.RN = F.RN
  UNION ALL
  SELECT 60 + F.RN, 'TOP 5 Segment', G.NAME, 'Blocks', G.VAL, 'G', 'Segment ' || F.RN
    FROM QTT_FIVE F
    LEFT JOIN QTT_SEGMENT G
      ON G.RN = F.RN
   WHERE (SELECT D.LOGICAL_READS FROM QTT_DBT D) IS NOT NULL
)
SELECT L.STAT_NO,
       L.STAT_TYPE,
       L.STAT_DISP_NAME,
       L.STAT_UNIT,
       L.VAL_TOT,
       CASE WHEN L.KIND IN ('T', 'E') AND D.DB_TIME > 0 THEN ROUND(L.VAL_TOT / D.DB_TIME * 100, 1)
            WHEN L.KIND = 'G' AND D.LOGICAL_READS > 0 THEN ROUND(L.VAL_TOT / D.LOGICAL_READS * 100, 1) END
         AS VAL_PRCNT,
       CASE WHEN L.KIND IN ('T', 'S', 'E', 'G') AND P.MEASURED_SEC > 0 THEN ROUND(L.VAL_TOT / P.MEASURED_SEC, 2) END
         AS VAL_PS,
       L.VAL_MEMO
  FROM QTT_LINE L
  CROSS JOIN QTT_PERIOD P
  CROSS JOIN QTT_DBT D
 WHERE P.POOL_CNT > 0
 ORDER BY L.STAT_NO
