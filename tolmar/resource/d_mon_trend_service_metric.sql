SELECT DECODE(MAX(A.TERM_TYPE), 'S',
              TO_CHAR(A.SNAP_TIME, 'HH24') || CHR(13) || CHR(10) || TO_CHAR(A.SNAP_TIME, 'MI') || CHR(13) || CHR(10)
              || TO_CHAR(A.SNAP_TIME, 'SS'),
              TO_CHAR(A.SNAP_TIME, 'HH24') || CHR(13) || CHR(10) || TO_CHAR(A.SNAP_TIME, 'MI')) AS TM,
       ROUND(SUM(A.DBTIMEPERSEC) / 100, 4) AS DBTIMEPERSEC,
       ROUND(SUM(A.CALLSPERSEC), 2) AS CALLSPERSEC,
       ROUND(SUM(A.DBTIMEPERCALL * A.CALLSPERSEC) / DECODE(SUM(A.CALLSPERSEC), 0, NULL, SUM(A.CALLSPERSEC))
             / 1000000, 4) AS DBTIMEPERCALL
  FROM (SELECT B.*, MIN(DECODE(B.TERM_TYPE, 'S', B.SNAP_TIME)) OVER () AS MIN_SNAP_TIME
          FROM (SELECT DECODE(C.GROUP_ID, 10, 'S', 'L') AS TERM_TYPE,
                       C.DBTIMEPERSEC, C.CALLSPERSEC, C.DBTIMEPERCALL,
                       DECODE(C.GROUP_ID,
                              10, TRUNC(C.BEGIN_TIME, 'MI')
                                  + NUMTODSINTERVAL(DECODE(ROUND(TO_NUMBER(TO_CHAR(C.BEGIN_TIME, 'SS')) / 5) * 5, 60, 0,
                                                           ROUND(TO_NUMBER(TO_CHAR(C.BEGIN_TIME, 'SS')) / 5) * 5),
                                                    'SECOND'),
                              ROUND(C.BEGIN_TIME, 'MI')) AS SNAP_TIME
                  FROM GV$SERVICEMETRIC_HISTORY C
                 WHERE C.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
                   AND C.SERVICE_NAME NOT IN ('SYS$BACKGROUND')
                   AND C.BEGIN_TIME >= TRUNC(SYSDATE, 'MI') - 1 / 24) B) A
 WHERE A.TERM_TYPE = 'S'
    OR A.SNAP_TIME < NVL(A.MIN_SNAP_TIME, SYSDATE)
 GROUP BY A.SNAP_TIME
 ORDER BY A.SNAP_TIME
