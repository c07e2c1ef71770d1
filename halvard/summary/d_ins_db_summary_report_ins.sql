WITH QTT_INST AS (
  SELECT /*+ NO_MERGE */
         D.NAME AS DB_NAME,
         TO_CHAR(D.CREATED, 'YYYY-MM-DD') AS DB_CREATED,
         D.LOG_MODE,
         D.PLATFORM_NAME,
         I.INST_ID,
         I.HOST_NAME,
         I.VERSION,
         TO_NUMBER(SUBSTR(I.VERSION, 1, INSTR(I.VERSION, '.') - 1)) AS MAJOR_VERSION,
         TO_CHAR(I.STARTUP_TIME, 'YYYY-MM-DD') AS STARTUP_DATE
    FROM GV$DATABASE D
    JOIN GV$INSTANCE I
      ON I.INST_ID = D.INST_ID
   WHERE D.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
),
-- 통계정보 수집 작업의 마지막 시작 (두 작업이면 나중 것)
QTT_JOB AS (
  SELECT TO_CHAR(CAST(MAX(J.LAST_START_DATE) AS DATE), 'YYYY-MM-DD HH24:MI:SS') AS LAST_AUTOSTAT
    FROM DBA_SCHEDULER_JOBS J
   WHERE J.OWNER = 'SYS'
     AND J.JOB_NAME IN ('GATHER_STATS_JOB', 'BSLN_MAINTAIN_STATS_JOB')
     AND J.ENABLED = 'TRUE'
     AND J.STATE = 'SCHEDULED'
),
QTT_VER AS (
  SELECT V.INST_ID,
         MAX(CASE WHEN V.BANNER LIKE 'Oracle Database%Enterprise Edition%' THEN ' (EE)'
                  WHEN V.BANNER LIKE 'Oracle Database%Standard Edition%' THEN ' (SE)' END) AS EDITION
    FROM GV$VERSION V
   GROUP BY V.INST_ID
),
QTT_NLS AS (
  SELECT N.INST_ID,
         MAX(CASE WHEN N.PARAMETER = 'NLS_LANGUAGE' THEN N.VALUE END) AS NLS_LANGUAGE,
         MAX(CASE WHEN N.PARAMETER = 'NLS_CHARACTERSET' THEN N.VALUE END) AS NLS_CHARACTERSET
    FROM GV$NLS_PARAMETERS N
   WHERE N.PARAMETER IN ('NLS_LANGUAGE', 'NLS_CHARACTERSET')
   GROUP BY N.INST_ID
),
QTT_PARM AS (
  SELECT P.INST_ID,
         MAX(CASE WHEN P.NAME = 'optimizer_mode' THEN P.VALUE END) AS OPTIMIZER_MODE,
         MAX(CASE WHEN P.NAME = '_optim_peek_user_binds' AND P.VALUE = 'FALSE' THEN 1 ELSE 0 END) AS PEEK_OFF,
         MAX(CASE WHEN P.NAME = '_optimizer_use_feedback' AND P.VALUE = 'FALSE' THEN 1 ELSE 0 END) AS FEEDBACK_OFF,
         MAX(CASE WHEN P.NAME = '_optimizer_adaptive_cursor_sharing' AND P.VALUE = 'FALSE' THEN 1 ELSE 0 END)
           AS ACS_OFF,
         MAX(CASE WHEN P.NAME = 'db_block_size' THEN TO_NUMBER(P.VALUE) / 1024 END) AS BLOCK_KB,
         MAX(CASE WHEN P.NAME = 'statistics_level' THEN P.VALUE END) AS STATISTICS_LEVEL,
         MAX(CASE WHEN P.NAME = 'optimizer_features_enable' THEN P.VALUE END) AS OPTIMIZER_FEATURES,
         MAX(CASE WHEN P.NAME = 'optimizer_dynamic_sampling' THEN P.VALUE END) AS DYNAMIC_SAMPLING,
         MAX(CASE WHEN P.NAME = 'memory_target' THEN ROUND(TO_NUMBER(P.VALUE) / 1048576) END) AS MEMORY_TARGET_MB,
         MAX(CASE WHEN P.NAME = 'sga_target' THEN ROUND(TO_NUMBER(P.VALUE) / 1048576) END) AS SGA_TARGET_MB,
         MAX(CASE WHEN P.NAME = 'pga_aggregate_target' THEN ROUND(TO_NUMBER(P.VALUE) / 1048576) END) AS PGA_TARGET_MB
    FROM GV$SYSTEM_PARAMETER P
   WHERE P.NAME IN ('optimizer_mode', '_optim_peek_user_binds', '_optimizer_use_feedback',
                    '_optimizer_adaptive_cursor_sharing', 'db_block_size', 'statistics_level',
                    'optimizer_features_enable', 'optimizer_dynamic_sampling', 'memory_target', 'sga_target',
                    'pga_aggregate_target')
   GROUP BY P.INST_ID
),
QTT_SGA AS (
  SELECT S.INST_ID,
         ROUND(SUM(S.VALUE) / 1048576) AS SGA_MB,
         ROUND(SUM(CASE WHEN S.NAME = 'Database Buffers' THEN S.VALUE END) / 1048576) AS BUFFER_MB
    FROM GV$SGA S
   GROUP BY S.INST_ID
),
QTT_PGA AS (
  SELECT P.INST_ID,
         ROUND(SUM(P.VALUE) / 1048576) AS PGA_MB
    FROM GV$PGASTAT P
   WHERE P.NAME = 'aggregate PGA target parameter'
   GROUP BY P.INST_ID
),
QTT_OS AS (
  SELECT O.INST_ID,
         MAX(CASE WHEN O.STAT_NAME = 'NUM_CPUS' THEN O.VALUE END) AS NUM_CPUS,
         MAX(CASE WHEN O.STAT_NAME = 'NUM_CPU_CORES' THEN O.VALUE END) AS NUM_CPU_CORES,
         ROUND(MAX(CASE WHEN O.STAT_NAME = 'PHYSICAL_MEMORY_BYTES' THEN O.VALUE END) / 1048576) AS PHYS_MB
    FROM GV$OSSTAT O
   WHERE O.STAT_NAME IN ('NUM_CPUS', 'NUM_CPU_CORES', 'PHYSICAL_MEMORY_BYTES')
   GROUP BY O.INST_ID
),
-- 설정: 수집주기(분, 일 포함), 보관주기(일)
QTT_AWR_SET AS (
  SELECT MAX(EXTRACT(DAY FROM C.SNAP_INTERVAL) * 1440 + EXTRACT(HOUR FROM C.SNAP_INTERVAL) * 60
             + EXTRACT(MINUTE FROM C.SNAP_INTERVAL)) AS SNAP_MIN,
         MAX(EXTRACT(DAY FROM C.RETENTION)) AS RETENTION_DAYS
    FROM DBA_HIST_WR_CONTROL C
),
-- 실제: DBID, 인스턴스별 스냅샷 간격 (분)
QTT_AWR_SNAP AS (
  SELECT S.INSTANCE_NUMBER,
         CAST(S.BEGIN_INTERVAL_TIME AS DATE) AS SNAP_TIME,
         (CAST(S.BEGIN_INTERVAL_TIME AS DATE)
          - LAG(CAST(S.BEGIN_INTERVAL_TIME AS DATE))
              OVER (PARTITION BY S.DBID, S.INSTANCE_NUMBER ORDER BY S.SNAP_ID)) * 1440 AS GAP_MIN
    FROM DBA_HIST_SNAPSHOT S
   WHERE S.INSTANCE_NUMBER IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
),
QTT_AWR AS (
  SELECT A.INSTANCE_NUMBER AS INST_ID,
         W.SNAP_MIN,
         W.RETENTION_DAYS,
         A.SNAP_CNT,
         A.GAP_MIN,
         A.KEPT_DAYS
    FROM (SELECT S.INSTANCE_NUMBER,
                 COUNT(*) AS SNAP_CNT,
                 ROUND(AVG(S.GAP_MIN)) AS GAP_MIN,
                 TRUNC(MAX(S.SNAP_TIME)) - TRUNC(MIN(S.SNAP_TIME)) AS KEPT_DAYS
            FROM QTT_AWR_SNAP S
           GROUP BY S.INSTANCE_NUMBER) A
    CROSS JOIN QTT_AWR_SET W
),
QTT_SIZE AS (
  SELECT F.DF_MB,
         G.SEG_MB,
         CASE WHEN F.DF_MB > 0 THEN ROUND(G.SEG_MB / F.DF_MB * 100) END AS USE_PCT
    FROM (SELECT ROUND(SUM(BYTES) / 1048576) AS DF_MB FROM DBA_DATA_FILES) F
    CROSS JOIN (SELECT ROUND(SUM(BYTES) / 1048576) AS SEG_MB FROM DBA_SEGMENTS) G
),
QTT_ALL AS (
  SELECT I.*,
         J.LAST_AUTOSTAT,
         V.EDITION,
         CASE WHEN N.NLS_LANGUAGE IS NOT NULL OR N.NLS_CHARACTERSET IS NOT NULL
              THEN N.NLS_LANGUAGE || '/' || N.NLS_CHARACTERSET END AS CHARACTER_SET,
         P.OPTIMIZER_MODE,
         CASE WHEN P.PEEK_OFF = 1 THEN 'FALSE' ELSE 'TRUE' END AS BIND_PEEKING,
         CASE WHEN I.MAJOR_VERSION = 10 THEN NULL WHEN P.FEEDBACK_OFF = 1 THEN 'FALSE' ELSE 'TRUE' END
           AS CARDINALITY_FEEDBACK,
         CASE WHEN I.MAJOR_VERSION = 10 THEN NULL WHEN P.ACS_OFF = 1 THEN 'FALSE' ELSE 'TRUE' END
           AS ADAPTIVE_CURSOR_SHARING,
         P.BLOCK_KB,
         P.STATISTICS_LEVEL,
         P.OPTIMIZER_FEATURES,
         P.DYNAMIC_SAMPLING,
         P.MEMORY_TARGET_MB,
         P.SGA_TARGET_MB,
         P.PGA_TARGET_MB,
         O.PHYS_MB,
         S.SGA_MB,
         S.BUFFER_MB,
         G.PGA_MB,
         CASE WHEN O.PHYS_MB > 0 THEN ROUND((S.SGA_MB + G.PGA_MB) / O.PHYS_MB * 100) END AS MEMORY_PCT,
         CASE WHEN S.SGA_MB > 0 THEN ROUND(S.BUFFER_MB / S.SGA_MB * 100) END AS BUFFER_PCT,
         O.NUM_CPUS,
         O.NUM_CPU_CORES,
         A.SNAP_MIN,
         A.RETENTION_DAYS,
         A.SNAP_CNT,
         A.GAP_MIN,
         A.KEPT_DAYS,
         Z.DF_MB,
         Z.SEG_MB,
         Z.USE_PCT
    FROM QTT_INST I
    CROSS JOIN QTT_JOB J
    CROSS JOIN QTT_SIZE Z
    LEFT JOIN QTT_VER V ON V.INST_ID = I.INST_ID
    LEFT JOIN QTT_NLS N ON N.INST_ID = I.INST_ID
    LEFT JOIN QTT_PARM P ON P.INST_ID = I.INST_ID
    LEFT JOIN QTT_SGA S ON S.INST_ID = I.INST_ID
    LEFT JOIN QTT_PGA G ON G.INST_ID = I.INST_ID
    LEFT JOIN QTT_OS O ON O.INST_ID = I.INST_ID
    LEFT JOIN QTT_AWR A ON A.INST_ID = I.INST_ID
   WHERE I.INST_ID IN (1, 2, 3)
),
-- 항목 목록: 10개 단위의 구분
QTT_ITEM AS (
  SELECT L.NO,
         CASE WHEN L.NO <= 10 THEN 'Instance'
              WHEN L.NO <= 20 THEN 'Parameter'
              WHEN L.NO <= 30 THEN 'Memory'
              WHEN L.NO <= 40 THEN 'CPU'
              WHEN L.NO <= 50 THEN 'AWR'
              ELSE 'Data Size' END AS ITEM_TYPE,
         DECODE(L.NO, 1, 'DB Name', 2, 'DB Create Date', 3, 'DB Version', 4, 'OS Platform', 5, 'Character Set',
                6, 'Archive Mode', 7, 'Last AutoStat Time', 8, 'Host Name', 9, 'Startup Date',
                11, 'Optimizer Mode', 12, 'Bind Peeking', 13, 'Cardinality Feedback',
                14, 'Adaptive Cursor Sharing', 15, 'DB Block Size(Kb)', 16, 'Statistics Level',
                17, 'Optimizer Features', 18, 'Dynamic Sampling',
                21, 'Physical Memory(Mb)', 22, 'Parameter-Memory Target(Mb)', 23, 'Parameter-SGA Target(Mb)',
                24, 'Parameter-PGA Target(Mb)', 25, 'Real-SGA Size(Mb)', 26, 'Real-Buffer Cache Size(Mb)',
                27, 'Real-PGA Size(Mb)', 28, 'DB Memory Rate(%)', 29, 'Buffer Cache(%)',
                31, 'CPU Count', 32, 'CPU CORE Count',
                41, '설정-수집주기(분)', 42, '설정-보관주기(일)', 43, '실제-스냅샷수', 44, '실제-수집주기(분)',
                45, '실제-보관주기(일)',
                51, '할당량(Mb:Data File)', 52, '사용량(Mb:Segment)', 53, '사용률(%)') AS ITEM_NAME
    FROM (SELECT LEVEL AS NO FROM DUAL CONNECT BY LEVEL <= 60) L
),
QTT_RES AS (
  SELECT T.NO,
         T.ITEM_TYPE,
         T.ITEM_NAME,
         A.INST_ID,
         CASE T.NO
           WHEN 1 THEN A.DB_NAME
           WHEN 2 THEN A.DB_CREATED
           WHEN 3 THEN A.VERSION || A.EDITION
           WHEN 4 THEN A.PLATFORM_NAME
           WHEN 5 THEN A.CHARACTER_SET
           WHEN 6 THEN A.LOG_MODE
           WHEN 7 THEN A.LAST_AUTOSTAT
           WHEN 8 THEN A.HOST_NAME
           WHEN 9 THEN A.STARTUP_DATE
           WHEN 11 THEN A.OPTIMIZER_MODE
           WHEN 12 THEN A.BIND_PEEKING
           WHEN 13 THEN A.CARDINALITY_FEEDBACK
           WHEN 14 THEN A.ADAPTIVE_CURSOR_SHARING
           WHEN 15 THEN TO_CHAR(A.BLOCK_KB)
           WHEN 16 THEN A.STATISTICS_LEVEL
           WHEN 17 THEN A.OPTIMIZER_FEATURES
           WHEN 18 THEN A.DYNAMIC_SAMPLING
           WHEN 21 THEN TO_CHAR(A.PHYS_MB)
           WHEN 22 THEN TO_CHAR(A.MEMORY_TARGET_MB)
           WHEN 23 THEN TO_CHAR(A.SGA_TARGET_MB)
           WHEN 24 THEN TO_CHAR(A.PGA_TARGET_MB)
           WHEN 25 THEN TO_CHAR(A.SGA_MB)
           WHEN 26 THEN TO_CHAR(A.BUFFER_MB)
           WHEN 27 THEN TO_CHAR(A.PGA_MB)
           WHEN 28 THEN TO_CHAR(A.MEMORY_PCT)
           WHEN 29 THEN TO_CHAR(A.BUFFER_PCT)
           WHEN 31 THEN TO_CHAR(A.NUM_CPUS)
           WHEN 32 THEN TO_CHAR(A.NUM_CPU_CORES)
           WHEN 41 THEN TO_CHAR(A.SNAP_MIN)
           WHEN 42 THEN TO_CHAR(A.RETENTION_DAYS)
           WHEN 43 THEN TO_CHAR(A.SNAP_CNT)
           WHEN 44 THEN TO_CHAR(A.GAP_MIN)
           WHEN 45 THEN TO_CHAR(A.KEPT_DAYS)
           WHEN 51 THEN TO_CHAR(A.DF_MB)
           WHEN 52 THEN TO_CHAR(A.SEG_MB)
           WHEN 53 THEN TO_CHAR(A.USE_PCT)
         END AS VAL
    FROM QTT_ITEM T
    CROSS JOIN QTT_ALL A
   WHERE T.ITEM_NAME IS NOT NULL
)
SELECT R.ITEM_TYPE,
       R.ITEM_NAME,
       MAX(CASE WHEN R.INST_ID = 1 THEN R.VAL END) AS INST1,
       MAX(CASE WHEN R.INST_ID = 2 THEN R.VAL END) AS INST2,
       MAX(CASE WHEN R.INST_ID = 3 THEN R.VAL END) AS INST3
  FROM QTT_RES R
 GROUP BY R.NO, R.ITEM_TYPE, R.ITEM_NAME
 ORDER BY R.NO
