WITH QTT_INST AS (
  SELECT I.INST_ID, I.STARTUP_TIME
    FROM GV$INSTANCE I
   WHERE I.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
),
-- 측정시간: 선택한 인스턴스들의 기동 후 경과 시간의 합
QTT_PERIOD AS (
  SELECT 1 AS POOL_CNT,
         (SELECT ROUND(SUM((SYSDATE - I.STARTUP_TIME) * 86400)) FROM QTT_INST I) AS MEASURED_SEC,
         (SELECT TO_CHAR(MIN(I.STARTUP_TIME), 'YYYY.MM.DD HH24:MI') FROM QTT_INST I) || ' - '
           || TO_CHAR(SYSDATE, 'YYYY.MM.DD HH24:MI') AS DATE_MEMO,
         '00시00분 - 23시59분' AS TIME_MEMO
    FROM DUAL
),
QTT_STAT AS (
  SELECT 'T' AS SRC, T.STAT_NAME AS NAME, '-' AS WAIT_CLASS, SUM(T.VALUE) AS VAL
    FROM GV$SYS_TIME_MODEL T
   WHERE T.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND T.STAT_NAME IN ('DB time', 'DB CPU', 'sql execute elapsed time', 'hard parse elapsed time')
   GROUP BY T.STAT_NAME
  UNION ALL
  SELECT 'S', S.NAME, '-', SUM(S.VALUE)
    FROM GV$SYSSTAT S
   WHERE S.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND S.NAME IN ('session logical reads', 'physical reads', 'db block changes', 'user commits', 'user rollbacks',
                         'logons cumulative', 'user calls', 'execute count', 'parse count (hard)',
                         'workarea executions - multipass')
   GROUP BY S.NAME
  UNION ALL
  SELECT 'E', E.EVENT, E.WAIT_CLASS, SUM(E.TIME_WAITED_MICRO)
    FROM GV$SYSTEM_EVENT E
   WHERE E.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND E.WAIT_CLASS <> 'Idle'
   GROUP BY E.WAIT_CLASS, E.EVENT
  UNION ALL
  SELECT 'M', M.METRIC_NAME, '-', AVG(M.AVERAGE)
    FROM GV$SYSMETRIC_SUMMARY M
   WHERE M.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND M.GROUP_ID = 2
     AND M.METRIC_NAME IN ('Buffer Cache Hit Ratio', 'Library Cache Hit Ratio', 'PGA Cache Hit %', 'Host CPU Utilization (%)')
   GROUP BY M.METRIC_NAME
  UNION ALL
  SELECT 'G', G.OWNER || '.' || G.OBJECT_NAME || '(' || G.OBJECT_TYPE || ')', '-', SUM(G.VALUE)
    FROM GV$SEGMENT_STATISTICS G
   WHERE G.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
     AND G.STATISTIC_NAME = 'logical reads'
   GROUP BY G.OWNER, G.OBJECT_NAME, G.OBJECT_TYPE
),
QTT_MEM AS (
  SELECT (SELECT CASE WHEN SUM(G.VALUE) > 0
                      THEN ROUND(SUM(CASE WHEN G.NAME = 'Database Buffers' THEN G.VALUE END) / SUM(G.VALUE) * 100) END
            FROM GV$SGA G
           WHERE G.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)) AS SGA_PCT,
         (SELECT CASE WHEN SUM(CASE WHEN G.NAME = 'total PGA allocated' THEN G.VALUE END) > 0
                      THEN ROUND(SUM(CASE WHEN G.NAME = 'total PGA inuse' THEN G.VALUE END)
                                 / SUM(CASE WHEN G.NAME = 'total PGA allocated' THEN G.VALUE END) * 100) END
            FROM GV$PGASTAT G
           WHERE G.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)) AS PGA_PCT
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
