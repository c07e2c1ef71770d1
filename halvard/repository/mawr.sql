-- Manual AWR: the snapshot repository of the Orvex sheets.
--
-- Run in SQL*Plus as the user that is to own the repository (Oracle 10g to
-- 23ai):  SQL> @mawr.sql
-- It creates in that user's schema the settings table, the snapshot and
-- statistics tables, the views the sheets read, the package PKG_MAWR and
-- the scheduler job JOB_MAWR_CREATE_SNAPSHOT, which takes a snapshot at
-- the collection interval.
--
-- The owner needs, granted directly (not through a role, so that the
-- package may use them): CREATE TABLE, CREATE VIEW, CREATE PROCEDURE,
-- CREATE JOB, a quota on its default tablespace, and SELECT on
-- V_$INSTANCE, V_$SYS_TIME_MODEL, V_$SYSSTAT, V_$SYSTEM_EVENT,
-- V_$SEGMENT_STATISTICS, V_$SQLSTATS, V_$SQLAREA, V_$OSSTAT and
-- AUDIT_ACTIONS. For example, as a DBA:
--   GRANT SELECT ON SYS.V_$SYSSTAT TO <owner>;
--
-- Values of the period of each snapshot are changes since the previous
-- snapshot of the same instance start-up. Times ("TIME" and "EVENT" rows of
-- MAWR_SYSSTAT, the times of MAWR_SQLSTAT) are in microseconds; AWR_STAT
-- shows times in seconds. The first snapshot after an instance start-up
-- (or after installation) has no earlier values to subtract: it covers the
-- time since start-up and is marked invalid (VALID_YN 0).

SET DEFINE OFF
SET SERVEROUTPUT ON
WHENEVER SQLERROR EXIT FAILURE ROLLBACK

-- Settings: collection interval (hours), retention (days), level
-- (1 system, 2 + tables, 3 + SQL) and the number of top SQL kept.
CREATE TABLE MAWR_CONTROL (
  SNAP_INTERVAL NUMBER(3)  NOT NULL,
  SNAP_STORE    NUMBER(3)  NOT NULL,
  SNAP_LEVEL    NUMBER(1)  NOT NULL,
  SNAP_TOPN     NUMBER(3)  NOT NULL
);
INSERT INTO MAWR_CONTROL (SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN) VALUES (1, 7, 3, 30);
COMMIT;

CREATE TABLE MAWR_SNAPSHOT (
  SNAP_ID       NUMBER       NOT NULL,
  FR_TIME       DATE         NOT NULL,
  TO_TIME       DATE         NOT NULL,
  STARTUP_TIME  DATE         NOT NULL,
  SNAP_LEVEL    NUMBER(1)    NOT NULL,
  SNAP_TOPN     NUMBER(3)    NOT NULL,
  VALID_YN      NUMBER(1)    NOT NULL,
  CPU_USAGE     NUMBER,
  MEMORY_USAGE  NUMBER,
  CONSTRAINT MAWR_SNAPSHOT_PK PRIMARY KEY (SNAP_ID)
);

CREATE TABLE MAWR_SYSSTAT (
  SNAP_ID    NUMBER        NOT NULL,
  STAT_TYPE  VARCHAR2(5)   NOT NULL,
  STAT_ID    NUMBER,
  STAT_NAME  VARCHAR2(64)  NOT NULL,
  VALUE      NUMBER,
  CONSTRAINT MAWR_SYSSTAT_PK PRIMARY KEY (SNAP_ID, STAT_TYPE, STAT_NAME)
);

CREATE TABLE MAWR_SEGSTAT (
  SNAP_ID           NUMBER        NOT NULL,
  TABLE_OWNER       VARCHAR2(30)  NOT NULL,
  TABLE_NAME        VARCHAR2(30)  NOT NULL,
  LOGICAL_READS     NUMBER,
  PHYSICAL_READS    NUMBER,
  DB_BLOCK_CHANGES  NUMBER,
  ROW_LOCK_WAITS    NUMBER,
  CONSTRAINT MAWR_SEGSTAT_PK PRIMARY KEY (SNAP_ID, TABLE_OWNER, TABLE_NAME)
);

CREATE TABLE MAWR_SQLSTAT (
  SNAP_ID              NUMBER          NOT NULL,
  SQL_ID               VARCHAR2(13)    NOT NULL,
  EXECUTIONS           NUMBER,
  ROWS_PROCESSED       NUMBER,
  ELAPSED_TIME         NUMBER,
  CPU_TIME             NUMBER,
  BUFFER_GETS          NUMBER,
  DISK_READS           NUMBER,
  IOWAIT_TIME          NUMBER,
  APWAIT_TIME          NUMBER,
  COMMAND_TYPE         VARCHAR2(28),
  PARSING_SCHEMA_NAME  VARCHAR2(30),
  MODULE               VARCHAR2(64),
  ACTION               VARCHAR2(64),
  SQL_TEXT             VARCHAR2(1000),
  CONSTRAINT MAWR_SQLSTAT_PK PRIMARY KEY (SNAP_ID, SQL_ID)
);

-- The counters as the previous snapshot read them, to subtract from the
-- next one: KIND 'SYS' (KEY1 type, KEY2 name), 'OS', 'SEG' (owner, table),
-- 'SQL' (SQL ID).
CREATE TABLE MAWR_COLLECT_BASE (
  KIND          VARCHAR2(3)    NOT NULL,
  KEY1          VARCHAR2(64)   NOT NULL,
  KEY2          VARCHAR2(64),
  STARTUP_TIME  DATE           NOT NULL,
  V1            NUMBER,
  V2            NUMBER,
  V3            NUMBER,
  V4            NUMBER,
  V5            NUMBER,
  V6            NUMBER,
  V7            NUMBER,
  V8            NUMBER
);

CREATE OR REPLACE VIEW AWR_SNAP AS
SELECT SNAP_ID
     , FR_TIME
     , TO_TIME
     , TO_CHAR(FR_TIME, 'YYYYMMDD') AS SNAP_DATE
     , TO_CHAR(FR_TIME, 'HH24') AS SNAP_HOUR
     , TO_CHAR(FR_TIME, 'DY', 'NLS_DATE_LANGUAGE=AMERICAN') AS SNAP_DAY
     , ROUND((TO_TIME - FR_TIME) * 86400) AS ELAP_TIME
     , STARTUP_TIME
     , SNAP_LEVEL
     , SNAP_TOPN
     , VALID_YN
  FROM MAWR_SNAPSHOT;

CREATE OR REPLACE VIEW AWR_STAT AS
SELECT S.SNAP_ID
     , S.FR_TIME
     , S.TO_TIME
     , S.SNAP_DATE
     , S.SNAP_HOUR
     , S.SNAP_DAY
     , S.ELAP_TIME
     , ROUND(V.DB_TIME / 1000000, 2) AS DB_TIME
     , ROUND(V.CPU_TIME / 1000000, 2) AS CPU_TIME
     , ROUND((V.DB_TIME - V.CPU_TIME) / 1000000, 2) AS WAIT_TIME
     , V.EXECUTE_COUNT
     , V.LOGICAL_READS
     , V.TRANSACTIONS
     , M.CPU_USAGE
     , M.MEMORY_USAGE
     , ROUND(V.DB_TIME / 1000000 / NULLIF(S.ELAP_TIME, 0), 2) AS DB_TIME_PS
     , ROUND(V.CPU_TIME / 1000000 / NULLIF(S.ELAP_TIME, 0), 2) AS CPU_TIME_PS
     , ROUND(V.EXECUTE_COUNT / NULLIF(S.ELAP_TIME, 0), 2) AS EXECUTE_COUNT_PS
     , ROUND(V.LOGICAL_READS / NULLIF(S.ELAP_TIME, 0), 2) AS LOGICAL_READS_PS
     , ROUND(V.TRANSACTIONS / NULLIF(S.ELAP_TIME, 0), 2) AS TRANSACTIONS_PS
  FROM AWR_SNAP S
  JOIN MAWR_SNAPSHOT M
    ON M.SNAP_ID = S.SNAP_ID
  LEFT OUTER JOIN (SELECT SNAP_ID
                        , SUM(CASE WHEN STAT_TYPE = 'TIME' AND STAT_NAME = 'DB time' THEN VALUE END) AS DB_TIME
                        , SUM(CASE WHEN STAT_TYPE = 'TIME' AND STAT_NAME = 'DB CPU' THEN VALUE END) AS CPU_TIME
                        , SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME = 'execute count' THEN VALUE END)
                            AS EXECUTE_COUNT
                        , SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME = 'session logical reads' THEN VALUE END)
                            AS LOGICAL_READS
                        , SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME IN ('user commits', 'user rollbacks')
                                   THEN VALUE END) AS TRANSACTIONS
                     FROM MAWR_SYSSTAT
                    GROUP BY SNAP_ID) V
    ON V.SNAP_ID = S.SNAP_ID;

CREATE OR REPLACE PACKAGE PKG_MAWR AS
  -- Stores the four settings and sets the job's interval. Each value must
  -- be a whole number in its range (interval and retention 1 to 999, level
  -- 1 to 3, top N 10 to 999); a null or other value raises ORA-20001
  -- naming it, and nothing changes.
  PROCEDURE MAWR_SETTING(P_SNAP_INTERVAL IN NUMBER, P_SNAP_STORE IN NUMBER,
                         P_SNAP_LEVEL IN NUMBER, P_SNAP_TOPN IN NUMBER);
  -- Takes one snapshot at the level of MAWR_CONTROL and purges the
  -- snapshots past the retention. The job runs it.
  PROCEDURE CREATE_SNAPSHOT;
END PKG_MAWR;
/

CREATE OR REPLACE PACKAGE BODY PKG_MAWR AS

  PROCEDURE CHECK_VALUE(P_NAME IN VARCHAR2, P_VALUE IN NUMBER, P_LOW IN NUMBER, P_HIGH IN NUMBER) IS
  BEGIN
    IF P_VALUE IS NULL THEN
      RAISE_APPLICATION_ERROR(-20001, P_NAME || ' must be a whole number from ' || P_LOW || ' to ' || P_HIGH
                                      || ' (null given)');
    END IF;
    IF P_VALUE <> TRUNC(P_VALUE) OR P_VALUE < P_LOW OR P_VALUE > P_HIGH THEN
      RAISE_APPLICATION_ERROR(-20001, P_NAME || ' must be a whole number from ' || P_LOW || ' to ' || P_HIGH
                                      || ' (' || TO_CHAR(P_VALUE) || ' given)');
    END IF;
  END CHECK_VALUE;

  PROCEDURE MAWR_SETTING(P_SNAP_INTERVAL IN NUMBER, P_SNAP_STORE IN NUMBER,
                         P_SNAP_LEVEL IN NUMBER, P_SNAP_TOPN IN NUMBER) IS
  BEGIN
    CHECK_VALUE('SNAP_INTERVAL', P_SNAP_INTERVAL, 1, 999);
    CHECK_VALUE('SNAP_STORE', P_SNAP_STORE, 1, 999);
    CHECK_VALUE('SNAP_LEVEL', P_SNAP_LEVEL, 1, 3);
    CHECK_VALUE('SNAP_TOPN', P_SNAP_TOPN, 10, 999);
    -- The job first: it commits what is pending, and a missing job leaves
    -- the settings as they were.
    DBMS_SCHEDULER.SET_ATTRIBUTE(NAME      => 'JOB_MAWR_CREATE_SNAPSHOT',
                                 ATTRIBUTE => 'REPEAT_INTERVAL',
                                 VALUE     => 'FREQ=HOURLY;INTERVAL=' || P_SNAP_INTERVAL || ';BYMINUTE=0;BYSECOND=0');
    UPDATE MAWR_CONTROL
       SET SNAP_INTERVAL = P_SNAP_INTERVAL
         , SNAP_STORE = P_SNAP_STORE
         , SNAP_LEVEL = P_SNAP_LEVEL
         , SNAP_TOPN = P_SNAP_TOPN;
    IF SQL%ROWCOUNT = 0 THEN
      INSERT INTO MAWR_CONTROL (SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN)
      VALUES (P_SNAP_INTERVAL, P_SNAP_STORE, P_SNAP_LEVEL, P_SNAP_TOPN);
    END IF;
    COMMIT;
  END MAWR_SETTING;

  PROCEDURE CREATE_SNAPSHOT IS
    L_CTL      MAWR_CONTROL%ROWTYPE;
    L_SNAP_ID  NUMBER;
    L_STARTUP  DATE;
    L_NOW      DATE := SYSDATE;
    L_FR_TIME  DATE;
    L_VALID    NUMBER := 1;
    L_BUSY     NUMBER;
    L_IDLE     NUMBER;
    L_PHYS     NUMBER;
    L_FREE     NUMBER;
    L_CPU      NUMBER;
    L_MEM      NUMBER;
    L_BASE     NUMBER;
  BEGIN
    SELECT * INTO L_CTL FROM MAWR_CONTROL WHERE ROWNUM = 1;
    SELECT STARTUP_TIME INTO L_STARTUP FROM V$INSTANCE;
    SELECT NVL(MAX(SNAP_ID), 0) + 1 INTO L_SNAP_ID FROM MAWR_SNAPSHOT;

    -- Counters of an earlier instance start-up cannot be subtracted.
    DELETE FROM MAWR_COLLECT_BASE WHERE STARTUP_TIME <> L_STARTUP;
    SELECT COUNT(*) INTO L_BASE FROM MAWR_COLLECT_BASE WHERE KIND = 'SYS';
    IF L_BASE = 0 THEN
      L_VALID := 0;
      L_FR_TIME := L_STARTUP;
    ELSE
      SELECT NVL(MAX(TO_TIME), L_STARTUP) INTO L_FR_TIME
        FROM MAWR_SNAPSHOT
       WHERE STARTUP_TIME = L_STARTUP;
    END IF;

    -- Time model, statistics and non-idle waits.
    INSERT INTO MAWR_SYSSTAT (SNAP_ID, STAT_TYPE, STAT_ID, STAT_NAME, VALUE)
    SELECT L_SNAP_ID, C.STAT_TYPE, C.STAT_ID, C.STAT_NAME, C.VALUE - NVL(B.V1, 0)
      FROM (SELECT 'TIME' AS STAT_TYPE, STAT_ID, STAT_NAME, VALUE FROM V$SYS_TIME_MODEL
            UNION ALL
            SELECT 'STAT', STATISTIC#, NAME, VALUE FROM V$SYSSTAT
            UNION ALL
            SELECT 'EVENT', EVENT_ID, EVENT, TIME_WAITED_MICRO FROM V$SYSTEM_EVENT WHERE WAIT_CLASS <> 'Idle') C
      LEFT OUTER JOIN MAWR_COLLECT_BASE B
        ON B.KIND = 'SYS' AND B.KEY1 = C.STAT_TYPE AND B.KEY2 = C.STAT_NAME;
    DELETE FROM MAWR_COLLECT_BASE WHERE KIND = 'SYS';
    INSERT INTO MAWR_COLLECT_BASE (KIND, KEY1, KEY2, STARTUP_TIME, V1)
    SELECT 'SYS', 'TIME', STAT_NAME, L_STARTUP, VALUE FROM V$SYS_TIME_MODEL
    UNION ALL
    SELECT 'SYS', 'STAT', NAME, L_STARTUP, VALUE FROM V$SYSSTAT
    UNION ALL
    SELECT 'SYS', 'EVENT', EVENT, L_STARTUP, TIME_WAITED_MICRO FROM V$SYSTEM_EVENT WHERE WAIT_CLASS <> 'Idle';

    -- CPU and memory use of the host in the period, in percent.
    SELECT MAX(CASE WHEN STAT_NAME = 'BUSY_TIME' THEN VALUE END)
         , MAX(CASE WHEN STAT_NAME = 'IDLE_TIME' THEN VALUE END)
         , MAX(CASE WHEN STAT_NAME = 'PHYSICAL_MEMORY_BYTES' THEN VALUE END)
         , MAX(CASE WHEN STAT_NAME = 'FREE_MEMORY_BYTES' THEN VALUE END)
      INTO L_BUSY, L_IDLE, L_PHYS, L_FREE
      FROM V$OSSTAT;
    SELECT ROUND(100 * (L_BUSY - NVL(MAX(V1), 0))
                 / NULLIF((L_BUSY - NVL(MAX(V1), 0)) + (L_IDLE - NVL(MAX(V2), 0)), 0), 2)
      INTO L_CPU
      FROM MAWR_COLLECT_BASE
     WHERE KIND = 'OS';
    L_MEM := ROUND(100 * (1 - L_FREE / NULLIF(L_PHYS, 0)), 2);
    DELETE FROM MAWR_COLLECT_BASE WHERE KIND = 'OS';
    INSERT INTO MAWR_COLLECT_BASE (KIND, KEY1, STARTUP_TIME, V1, V2) VALUES ('OS', 'OS', L_STARTUP, L_BUSY, L_IDLE);

    INSERT INTO MAWR_SNAPSHOT (SNAP_ID, FR_TIME, TO_TIME, STARTUP_TIME, SNAP_LEVEL, SNAP_TOPN, VALID_YN,
                               CPU_USAGE, MEMORY_USAGE)
    VALUES (L_SNAP_ID, L_FR_TIME, L_NOW, L_STARTUP, L_CTL.SNAP_LEVEL, L_CTL.SNAP_TOPN, L_VALID, L_CPU, L_MEM);

    -- Level 2: the top tables by logical reads.
    IF L_CTL.SNAP_LEVEL >= 2 THEN
      INSERT INTO MAWR_SEGSTAT (SNAP_ID, TABLE_OWNER, TABLE_NAME, LOGICAL_READS, PHYSICAL_READS,
                                DB_BLOCK_CHANGES, ROW_LOCK_WAITS)
      SELECT L_SNAP_ID, OWNER, OBJECT_NAME, LR, PR, BC, RW
        FROM (SELECT C.OWNER, C.OBJECT_NAME
                   , C.LR - NVL(B.V1, 0) AS LR, C.PR - NVL(B.V2, 0) AS PR
                   , C.BC - NVL(B.V3, 0) AS BC, C.RW - NVL(B.V4, 0) AS RW
                FROM (SELECT OWNER, OBJECT_NAME
                           , SUM(CASE WHEN STATISTIC_NAME = 'logical reads' THEN VALUE END) AS LR
                           , SUM(CASE WHEN STATISTIC_NAME = 'physical reads' THEN VALUE END) AS PR
                           , SUM(CASE WHEN STATISTIC_NAME = 'db block changes' THEN VALUE END) AS BC
                           , SUM(CASE WHEN STATISTIC_NAME = 'row lock waits' THEN VALUE END) AS RW
                        FROM V$SEGMENT_STATISTICS
                       WHERE OBJECT_TYPE LIKE 'TABLE%'
                       GROUP BY OWNER, OBJECT_NAME) C
                LEFT OUTER JOIN MAWR_COLLECT_BASE B
                  ON B.KIND = 'SEG' AND B.KEY1 = C.OWNER AND B.KEY2 = C.OBJECT_NAME
               ORDER BY 3 DESC)
       WHERE ROWNUM <= L_CTL.SNAP_TOPN
         AND LR > 0;
    END IF;
    DELETE FROM MAWR_COLLECT_BASE WHERE KIND = 'SEG';
    IF L_CTL.SNAP_LEVEL >= 2 THEN
      INSERT INTO MAWR_COLLECT_BASE (KIND, KEY1, KEY2, STARTUP_TIME, V1, V2, V3, V4)
      SELECT 'SEG', OWNER, OBJECT_NAME, L_STARTUP
           , SUM(CASE WHEN STATISTIC_NAME = 'logical reads' THEN VALUE END)
           , SUM(CASE WHEN STATISTIC_NAME = 'physical reads' THEN VALUE END)
           , SUM(CASE WHEN STATISTIC_NAME = 'db block changes' THEN VALUE END)
           , SUM(CASE WHEN STATISTIC_NAME = 'row lock waits' THEN VALUE END)
        FROM V$SEGMENT_STATISTICS
       WHERE OBJECT_TYPE LIKE 'TABLE%'
       GROUP BY OWNER, OBJECT_NAME;
    END IF;

    -- Level 3: the top N SQL by elapsed time.
    IF L_CTL.SNAP_LEVEL >= 3 THEN
      INSERT INTO MAWR_SQLSTAT (SNAP_ID, SQL_ID, EXECUTIONS, ROWS_PROCESSED, ELAPSED_TIME, CPU_TIME, BUFFER_GETS,
                                DISK_READS, IOWAIT_TIME, APWAIT_TIME, COMMAND_TYPE, PARSING_SCHEMA_NAME, MODULE,
                                ACTION, SQL_TEXT)
      SELECT L_SNAP_ID, D.SQL_ID, D.EXECUTIONS, D.ROWS_PROCESSED, D.ELAPSED_TIME, D.CPU_TIME, D.BUFFER_GETS,
             D.DISK_READS, D.IOWAIT_TIME, D.APWAIT_TIME,
             (SELECT SUBSTR(MAX(AA.NAME), 1, 28) FROM AUDIT_ACTIONS AA WHERE AA.ACTION = A.COMMAND_TYPE),
             SUBSTR(A.PARSING_SCHEMA_NAME, 1, 30), SUBSTR(A.MODULE, 1, 64), SUBSTR(A.ACTION, 1, 64),
             SUBSTR(A.SQL_TEXT, 1, 1000)
        FROM (SELECT *
                FROM (SELECT C.SQL_ID
                           , C.EXECUTIONS - NVL(B.V1, 0) AS EXECUTIONS
                           , C.ROWS_PROCESSED - NVL(B.V2, 0) AS ROWS_PROCESSED
                           , C.ELAPSED_TIME - NVL(B.V3, 0) AS ELAPSED_TIME
                           , C.CPU_TIME - NVL(B.V4, 0) AS CPU_TIME
                           , C.BUFFER_GETS - NVL(B.V5, 0) AS BUFFER_GETS
                           , C.DISK_READS - NVL(B.V6, 0) AS DISK_READS
                           , C.IOWAIT_TIME - NVL(B.V7, 0) AS IOWAIT_TIME
                           , C.APWAIT_TIME - NVL(B.V8, 0) AS APWAIT_TIME
                        FROM (SELECT SQL_ID, SUM(EXECUTIONS) AS EXECUTIONS, SUM(ROWS_PROCESSED) AS ROWS_PROCESSED
                                   , SUM(ELAPSED_TIME) AS ELAPSED_TIME, SUM(CPU_TIME) AS CPU_TIME
                                   , SUM(BUFFER_GETS) AS BUFFER_GETS, SUM(DISK_READS) AS DISK_READS
                                   , SUM(USER_IO_WAIT_TIME) AS IOWAIT_TIME
                                   , SUM(APPLICATION_WAIT_TIME) AS APWAIT_TIME
                                FROM V$SQLSTATS
                               GROUP BY SQL_ID) C
                        LEFT OUTER JOIN MAWR_COLLECT_BASE B
                          ON B.KIND = 'SQL' AND B.KEY1 = C.SQL_ID
                       ORDER BY 4 DESC)
               WHERE ROWNUM <= L_CTL.SNAP_TOPN
                 AND ELAPSED_TIME > 0) D
        LEFT OUTER JOIN (SELECT SQL_ID, MAX(COMMAND_TYPE) AS COMMAND_TYPE
                              , MAX(PARSING_SCHEMA_NAME) AS PARSING_SCHEMA_NAME, MAX(MODULE) AS MODULE
                              , MAX(ACTION) AS ACTION, MAX(SQL_TEXT) AS SQL_TEXT
                           FROM V$SQLAREA
                          GROUP BY SQL_ID) A
          ON A.SQL_ID = D.SQL_ID;
    END IF;
    DELETE FROM MAWR_COLLECT_BASE WHERE KIND = 'SQL';
    IF L_CTL.SNAP_LEVEL >= 3 THEN
      INSERT INTO MAWR_COLLECT_BASE (KIND, KEY1, STARTUP_TIME, V1, V2, V3, V4, V5, V6, V7, V8)
      SELECT 'SQL', SQL_ID, L_STARTUP, SUM(EXECUTIONS), SUM(ROWS_PROCESSED), SUM(ELAPSED_TIME), SUM(CPU_TIME),
             SUM(BUFFER_GETS), SUM(DISK_READS), SUM(USER_IO_WAIT_TIME), SUM(APPLICATION_WAIT_TIME)
        FROM V$SQLSTATS
       GROUP BY SQL_ID;
    END IF;

    -- Snapshots past the retention.
    DELETE FROM MAWR_SQLSTAT
     WHERE SNAP_ID IN (SELECT SNAP_ID FROM MAWR_SNAPSHOT WHERE TO_TIME < L_NOW - L_CTL.SNAP_STORE);
    DELETE FROM MAWR_SEGSTAT
     WHERE SNAP_ID IN (SELECT SNAP_ID FROM MAWR_SNAPSHOT WHERE TO_TIME < L_NOW - L_CTL.SNAP_STORE);
    DELETE FROM MAWR_SYSSTAT
     WHERE SNAP_ID IN (SELECT SNAP_ID FROM MAWR_SNAPSHOT WHERE TO_TIME < L_NOW - L_CTL.SNAP_STORE);
    DELETE FROM MAWR_SNAPSHOT WHERE TO_TIME < L_NOW - L_CTL.SNAP_STORE;
    COMMIT;
  EXCEPTION
    WHEN OTHERS THEN
      ROLLBACK;
      RAISE;
  END CREATE_SNAPSHOT;

END PKG_MAWR;
/

SHOW ERRORS PACKAGE BODY PKG_MAWR

BEGIN
  DBMS_SCHEDULER.CREATE_JOB(JOB_NAME        => 'JOB_MAWR_CREATE_SNAPSHOT',
                            JOB_TYPE        => 'PLSQL_BLOCK',
                            JOB_ACTION      => 'BEGIN PKG_MAWR.CREATE_SNAPSHOT; END;',
                            START_DATE      => SYSTIMESTAMP,
                            REPEAT_INTERVAL => 'FREQ=HOURLY;INTERVAL=1;BYMINUTE=0;BYSECOND=0',
                            ENABLED         => TRUE,
                            COMMENTS        => 'Manual AWR: one snapshot at the collection interval');
END;
/

PROMPT Manual AWR installed.
