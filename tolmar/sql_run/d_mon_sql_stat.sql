SELECT N.NAME AS STAT_NAME,
       S.STATISTIC# AS STAT_ID,
       S.VALUE AS STAT_VALUE
  FROM GV$SESSTAT S
  JOIN V$STATNAME N
    ON N.STATISTIC# = S.STATISTIC#
 WHERE S.INST_ID = :an_inst_id
   AND S.SID = :an_sid
   AND N.NAME IN ('user calls',
                  'recursive calls',
                  'consistent gets',
                  'session logical reads',
                  'physical reads',
                  'physical writes',
                  'physical writes direct',
                  'db block changes',
                  'db block gets',
                  'db block gets direct',
                  'redo size',
                  'execute count',
                  'CPU used by this session',
                  'parse count (hard)',
                  'parse count (total)',
                  'sorts (disk)',
                  'sorts (memory)',
                  'sorts (rows)',
                  'session pga memory',
                  'session uga memory',
                  'workarea executions - multipass',
                  'workarea executions - onepass',
                  'workarea executions - optimal',
                  'bytes sent via SQL*Net to client',
                  'bytes received via SQL*Net from client',
                  'SQL*Net roundtrips to/from client')
