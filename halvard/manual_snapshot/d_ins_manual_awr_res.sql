SELECT SYSDATE AS BEGIN_TIME,
       CAST(NULL AS DATE) AS END_TIME,
       CLS,
       INST_ID,
       NAME,
       VALUE AS BEGIN_VALUE,
       CAST(NULL AS NUMBER) AS END_VALUE
  FROM (SELECT 'SYSMETRIC' AS CLS, INST_ID, METRIC_NAME AS NAME, VALUE
          FROM GV$SYSMETRIC
         WHERE GROUP_ID = 3
           AND METRIC_NAME IN ('Host CPU Utilization (%)', 'Buffer Cache Hit Ratio', 'Library Cache Hit Ratio',
                               'Memory Sorts Ratio', 'Soft Parse Ratio', 'Database Time Per Sec',
                               'Logical Reads Per Sec', 'Physical Reads Per Sec', 'DB Block Changes Per Sec',
                               'Executions Per Sec', 'User Transaction Per Sec')
        UNION ALL
        SELECT 'OSSTAT', INST_ID, STAT_NAME, VALUE
          FROM GV$OSSTAT
         WHERE STAT_NAME = 'PHYSICAL_MEMORY_BYTES'
        UNION ALL
        SELECT 'SGA', INST_ID, NAME, VALUE
          FROM GV$SGA
        UNION ALL
        SELECT 'PGASTAT', INST_ID, NAME, VALUE
          FROM GV$PGASTAT
         WHERE NAME IN ('total PGA allocated', 'total PGA inuse', 'cache hit percentage'))
 ORDER BY CLS, INST_ID, NAME
