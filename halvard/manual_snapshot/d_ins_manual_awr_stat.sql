SELECT SYSDATE AS BEGIN_TIME,
       CAST(NULL AS DATE) AS END_TIME,
       CLS,
       INST_ID,
       REPLACE(STAT_NAME, CHR(39), '') AS NAME,
       CAST(VALUE_TOTAL AS NUMBER(22)) AS VALUE_TOTAL,
       CAST(NULL AS NUMBER(22)) AS VALUE_DELTA,
       CAST(NULL AS NUMBER(22)) AS VALUE_PER_SEC,
       PRIM_YN
  FROM (SELECT 'SYS_TIME_MODEL' AS CLS,
               INST_ID,
               STAT_NAME,
               ROUND(VALUE / 1000000) AS VALUE_TOTAL,
               CASE WHEN STAT_NAME IN ('DB time', 'sql execute elapsed time', 'DB CPU', 'hard parse elapsed time',
                                       'background elapsed time', 'PL/SQL execution elapsed time')
                    THEN 1 ELSE 0 END AS PRIM_YN
          FROM GV$SYS_TIME_MODEL
        UNION ALL
        SELECT 'SYSSTAT',
               N.INST_ID,
               N.NAME,
               NVL(S.VALUE, 0),
               CASE WHEN N.NAME IN ('logons cumulative', 'execute count', 'user calls', 'recursive calls',
                                    'user commits', 'user rollbacks', 'session logical reads', 'physical reads',
                                    'db block changes', 'physical writes', 'redo size', 'parse count (total)',
                                    'parse count (hard)', 'sorts (memory)', 'sorts (disk)',
                                    'workarea executions - optimal', 'workarea executions - onepass',
                                    'workarea executions - multipass')
                    THEN 1 ELSE 0 END
          FROM GV$STATNAME N
          LEFT OUTER JOIN GV$SYSSTAT S
            ON S.INST_ID = N.INST_ID
           AND S.STATISTIC# = N.STATISTIC#
        UNION ALL
        SELECT 'SYSTEM_EVENT',
               N.INST_ID,
               N.NAME,
               ROUND(NVL(E.TIME_WAITED_MICRO, 0) / 1000000),
               1
          FROM GV$EVENT_NAME N
          LEFT OUTER JOIN GV$SYSTEM_EVENT E
            ON E.INST_ID = N.INST_ID
           AND E.EVENT_ID = N.EVENT_ID
         WHERE N.WAIT_CLASS <> 'Idle')
 ORDER BY CLS, INST_ID, STAT_NAME
