SELECT M.INST_ID,
       M.USERNAME,
       M.MODULE,
       M.ACTION,
       M.SERVICE_NAME,
       M.PROGRAM,
       M.PROCESS_NAME,
       M.SID,
       M.SESSION_SERIAL# AS SESS_SERIAL,
       M.STATUS,
       M.ERROR_MESSAGE,
       M.SQL_EXEC_START AS SQL_START_TIME,
       M.SQL_ID,
       ROUND(M.ELAPSED_TIME / 1000000, 4) AS ELAPSED_TIME,
       ROUND(M.CPU_TIME / 1000000, 4) AS CPU_TIME,
       M.BUFFER_GETS,
       M.DISK_READS,
       M.DIRECT_WRITES,
       ROUND(M.USER_IO_WAIT_TIME / 1000000, 4) AS IOWAIT_TIME,
       ROUND(M.APPLICATION_WAIT_TIME / 1000000, 4) AS APWAIT_TIME,
       ROUND(M.CONCURRENCY_WAIT_TIME / 1000000, 4) AS CCWAIT_TIME,
       ROUND(M.CLUSTER_WAIT_TIME / 1000000, 4) AS CLWAIT_TIME,
       M.IS_FULL_SQLTEXT,
       M.SQL_TEXT,
       M.KEY AS MONITOR_KEY,
       M.SQL_EXEC_ID
  FROM GV$SQL_MONITOR M
       -- SYS left out on request; executions without a user name are kept either way
 WHERE (NVL(:as_sys_except, 'N') <> 'Y' OR NVL(M.USERNAME, '*') <> 'SYS')
   AND NVL(M.USERNAME, '*') LIKE :as_user_name
   AND M.SQL_EXEC_START BETWEEN :adt_fr_time AND :adt_to_time
   AND (M.SID = :an_sid OR :an_sid IS NULL)
   AND M.SQL_ID LIKE :as_sql_id
   AND NVL(M.MODULE, '*') LIKE :as_module || '%'
   AND NVL(M.ACTION, '*') LIKE :as_action || '%'
   AND M.STATUS LIKE :as_status
   AND (:as_slave_exc_yn = 'N' OR (:as_slave_exc_yn = 'Y' AND M.PX_SERVER# IS NULL))
 ORDER BY M.INST_ID, M.SID, M.SQL_EXEC_START, M.SESSION_SERIAL#
