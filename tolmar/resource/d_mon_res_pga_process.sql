SELECT ROUND(P.PGA_ALLOC_MEM / 1024 / 1024, 3) AS ALLOC_MEM,
       ROUND(P.PGA_USED_MEM / 1024 / 1024, 3) AS USED_MEM,
       ROUND(P.PGA_FREEABLE_MEM / 1024 / 1024, 3) AS FREEABLE_MEM,
       ROUND(P.PGA_MAX_MEM / 1024 / 1024, 3) AS MAX_MEM,
       P.PID,
       P.SPID,
       P.PROGRAM,
       P.USERNAME,
       P.BACKGROUND,
       S.SID,
       S.SERIAL# AS SERIAL,
       S.STATUS,
       S.SCHEMANAME,
       S.TYPE,
       S.SQL_ID,
       S.SQL_CHILD_NUMBER AS SQL_CN,
       S.MODULE,
       S.ACTION,
       S.LOGON_TIME,
       S.EVENT,
       S.STATE,
       ROUND(T.SESS_PGA_MEM / 1024 / 1024, 3) AS SESS_PGA_MEM,
       ROUND(T.SESS_UGA_MEM / 1024 / 1024, 3) AS SESS_UGA_MEM
  FROM GV$PROCESS P
  LEFT OUTER JOIN GV$SESSION S
    ON S.INST_ID = P.INST_ID
   AND S.PADDR = P.ADDR
  LEFT OUTER JOIN (SELECT A.SID,
                          SUM(DECODE(B.NAME, 'session pga memory', A.VALUE)) AS SESS_PGA_MEM,
                          SUM(DECODE(B.NAME, 'session uga memory', A.VALUE)) AS SESS_UGA_MEM
                     FROM GV$SESSTAT A
                     JOIN GV$STATNAME B
                       ON B.STATISTIC# = A.STATISTIC#
                      AND B.INST_ID = A.INST_ID
                    WHERE B.INST_ID = :an_inst_id
                      AND B.NAME IN ('session pga memory', 'session uga memory')
                    GROUP BY A.SID) T
    ON T.SID = S.SID
 WHERE P.INST_ID = :an_inst_id
   AND P.PGA_ALLOC_MEM > 0
