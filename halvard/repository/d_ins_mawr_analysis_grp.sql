SELECT H.HR
     , S.DB_TIME
  FROM (SELECT /* 0시 ~ 23시 */
               TO_CHAR(LEVEL - 1, 'FM00') AS HR
          FROM DUAL
       CONNECT BY LEVEL <= 24) H
  LEFT OUTER JOIN (SELECT /* 시간대별 집계 */
                          M.SNAP_HOUR
                        , DECODE(:as_sum_type, 'SUM', SUM(M.VAL), 'AVG', AVG(M.VAL),
                                               'MIN', MIN(M.VAL), 'MAX', MAX(M.VAL)) AS DB_TIME
                     FROM (SELECT SNAP_HOUR
                                , DECODE(:as_stat_name,
                                         'ELAP_TIME', ELAP_TIME,
                                         'DB_TIME', DB_TIME,
                                         'CPU_TIME', CPU_TIME,
                                         'WAIT_TIME', WAIT_TIME,
                                         'EXECUTE_COUNT', EXECUTE_COUNT,
                                         'LOGICAL_READS', LOGICAL_READS,
                                         'TRANSACTIONS', TRANSACTIONS,
                                         'CPU_USAGE', CPU_USAGE,
                                         'MEMORY_USAGE', MEMORY_USAGE,
                                         'DB_TIME_PS', DB_TIME_PS,
                                         'CPU_TIME_PS', CPU_TIME_PS,
                                         'EXECUTE_COUNT_PS', EXECUTE_COUNT_PS,
                                         'LOGICAL_READS_PS', LOGICAL_READS_PS,
                                         'TRANSACTIONS_PS', TRANSACTIONS_PS) AS VAL
                             FROM AWR_STAT
                            WHERE SNAP_DATE BETWEEN :as_fr_dt AND :as_to_dt
                              AND SNAP_HOUR BETWEEN :as_fr_tm AND :as_to_tm) M
                    GROUP BY M.SNAP_HOUR) S
    ON S.SNAP_HOUR = H.HR
 ORDER BY H.HR
