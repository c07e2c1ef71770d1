SELECT /* 알림 로그: 기간 안의 데이터베이스 메시지, 줄바꿈은 CR LF로 통일 */
       CAST(A.ORIGINATING_TIMESTAMP AS DATE) AS LOG_TIME,
       A.INDX,
       REPLACE(REPLACE(A.MESSAGE_TEXT, CHR(13) || CHR(10), CHR(10)), CHR(10), CHR(13) || CHR(10)) AS MESSAGE_TEXT,
       A.CLIENT_ID,
       A.MODULE_ID,
       A.PROCESS_ID,
       A.USER_ID,
       A.INST_ID
  FROM V$DIAG_ALERT_EXT A
 WHERE A.ORIGINATING_TIMESTAMP BETWEEN :adt_fr_tm AND :adt_to_tm
   AND A.COMPONENT_ID = 'rdbms'
   AND (:an_err_yn = 0 OR (:an_err_yn = 1 AND A.MESSAGE_TEXT LIKE '%ORA-%'))
   AND (:as_msg IS NULL OR A.MESSAGE_TEXT LIKE '%' || :as_msg || '%')
 ORDER BY A.ORIGINATING_TIMESTAMP
