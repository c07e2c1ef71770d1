SELECT T.STAT_NAME,
       T.STAT_ID,
       T.VALUE / 1000000 AS TIME_SEC, -- 마이크로초 -> 초
       0 AS TIME_RATE
  FROM GV$SESS_TIME_MODEL T
 WHERE T.INST_ID = :an_inst_id
   AND T.SID = :an_sid
