SELECT DECODE(MAX(A.GROUP_ID), 3,
              TO_CHAR(A.SNAP_TIME, 'HH24') || CHR(13) || CHR(10) || TO_CHAR(A.SNAP_TIME, 'MI') || CHR(13) || CHR(10)
              || TO_CHAR(A.SNAP_TIME, 'SS'),
              TO_CHAR(A.SNAP_TIME, 'HH24') || CHR(13) || CHR(10) || TO_CHAR(A.SNAP_TIME, 'MI')) AS TM,
       SUM(A.VALUE) AS USAGE
  FROM (SELECT B.*, MIN(DECODE(B.GROUP_ID, 3, B.SNAP_TIME)) OVER () AS MIN_SNAP_TIME
          FROM (SELECT C.GROUP_ID, C.METRIC_NAME, C.METRIC_UNIT, C.VALUE,
                       DECODE(C.GROUP_ID,
                              2, ROUND(C.BEGIN_TIME, 'MI'),
                              3, TRUNC(C.BEGIN_TIME, 'MI')
                                 + NUMTODSINTERVAL(DECODE(ROUND(TO_NUMBER(TO_CHAR(C.BEGIN_TIME, 'SS')) / 15) * 15, 60, 0,
                                                          ROUND(TO_NUMBER(TO_CHAR(C.BEGIN_TIME, 'SS')) / 15) * 15),
                                                   'SECOND')) AS SNAP_TIME
                  FROM GV$SYSMETRIC_HISTORY C
                 WHERE C.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
                   AND C.METRIC_NAME = 'User Transaction Per Sec'
                   AND C.BEGIN_TIME >= TRUNC(SYSDATE, 'MI') - 1 / 24) B
         WHERE B.SNAP_TIME IS NOT NULL) A
 WHERE A.GROUP_ID = 3
    OR A.SNAP_TIME < NVL(A.MIN_SNAP_TIME, SYSDATE)
 GROUP BY A.SNAP_TIME
 ORDER BY A.SNAP_TIME
