SELECT /* 기간 내 스냅샷 목록 */
       SNAP_ID
     , FR_TIME
     , TO_TIME
     , SNAP_DATE
     , SNAP_HOUR
     , SNAP_DAY
     , ELAP_TIME
     , DB_TIME
     , CPU_TIME
     , WAIT_TIME
     , EXECUTE_COUNT
     , LOGICAL_READS
     , TRANSACTIONS
     , CPU_USAGE
     , MEMORY_USAGE
     , DB_TIME_PS
     , CPU_TIME_PS
     , EXECUTE_COUNT_PS
     , LOGICAL_READS_PS
     , TRANSACTIONS_PS
  FROM AWR_STAT
 WHERE SNAP_DATE BETWEEN :as_fr_dt AND :as_to_dt
   AND SNAP_HOUR BETWEEN :as_fr_hr AND :as_to_hr
