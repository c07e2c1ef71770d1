SELECT H.INST_ID,
       H.OCCUR_DTM,
       H.THREAD#,
       COUNT(*) AS OCCUR_CNT,
       ROUND(H.TERM / COUNT(*), 1) AS TERM_MIN -- 발생주기(분), 목표: 15분 이상
  FROM (SELECT L.INST_ID,
               L.THREAD#,
               -- 어제, 오늘은 시간 단위, 그 이전은 일 단위
               CASE WHEN TRUNC(L.FIRST_TIME) >= TRUNC(SYSDATE - 1)
                    THEN TRUNC(L.FIRST_TIME, 'HH24')
                    ELSE TRUNC(L.FIRST_TIME)
               END AS OCCUR_DTM,
               CASE WHEN TRUNC(L.FIRST_TIME) >= TRUNC(SYSDATE - 1)
                    THEN 60
                    ELSE 60 * 24
               END AS TERM
          FROM GV$LOG_HISTORY L
         WHERE L.FIRST_TIME >= TRUNC(SYSDATE, 'MM')) H
 GROUP BY H.INST_ID, H.OCCUR_DTM, H.THREAD#, H.TERM
 ORDER BY H.INST_ID, H.OCCUR_DTM DESC, H.THREAD#
