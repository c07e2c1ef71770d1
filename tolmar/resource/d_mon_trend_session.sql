SELECT N.NO, S.INST_ID, S.SESSION_ALL, S.SESSION_ACTIVE, S.SESSION_BLOCKED
  FROM (SELECT LEVEL AS NO FROM DUAL CONNECT BY LEVEL <= 3) N
  LEFT OUTER JOIN (SELECT INST_ID,
                          COUNT(*) AS SESSION_ALL,
                          SUM(DECODE(STATUS, 'ACTIVE', 1, 0)) AS SESSION_ACTIVE,
                          COUNT(BLOCKING_SESSION) AS SESSION_BLOCKED
                     FROM GV$SESSION
                    WHERE TYPE <> 'BACKGROUND'
                      AND NOT (SCHEMANAME = 'SYS' AND EVENT = 'jobq slave wait')
                      AND NOT (INST_ID = TO_NUMBER(SYS_CONTEXT('USERENV', 'INSTANCE'))
                               AND SID = TO_NUMBER(SYS_CONTEXT('USERENV', 'SID')))
                      AND INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
                    GROUP BY INST_ID) S
    ON S.INST_ID = N.NO
 ORDER BY N.NO
