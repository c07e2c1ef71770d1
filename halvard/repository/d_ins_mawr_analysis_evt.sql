WITH QTT_SNAP AS (
  /* 기간 내 스냅샷과 기간 전체 DB time, DB CPU */
  SELECT A.SNAP_ID
       , SUM(T.VALUE) OVER () AS DB_TIME
       , SUM(C.VALUE) OVER () AS DB_CPU
    FROM AWR_SNAP A
    JOIN MAWR_SYSSTAT T
      ON T.SNAP_ID = A.SNAP_ID
     AND T.STAT_TYPE = 'TIME'
     AND T.STAT_NAME = 'DB time'
    JOIN MAWR_SYSSTAT C
      ON C.SNAP_ID = A.SNAP_ID
     AND C.STAT_TYPE = 'TIME'
     AND C.STAT_NAME = 'DB CPU'
   WHERE A.SNAP_DATE BETWEEN :as_fr_dt AND :as_to_dt
     AND A.SNAP_HOUR BETWEEN :as_fr_hr AND :as_to_hr
), QTT_EVT AS (
  /* 대기시간 순위를 먼저 매기고 자른다 (DB CPU 한 줄 자리를 남김) */
  SELECT ROWNUM AS RNK
       , G.*
    FROM (SELECT E.STAT_ID AS EVENT_ID
               , E.STAT_NAME AS EVENT_NAME
               , SUM(E.VALUE) AS WAIT_TIME
               , MAX(Q.DB_TIME) AS DB_TIME
            FROM QTT_SNAP Q
            JOIN MAWR_SYSSTAT E
              ON E.SNAP_ID = Q.SNAP_ID
             AND E.STAT_TYPE = 'EVENT'
           GROUP BY E.STAT_ID, E.STAT_NAME
           ORDER BY SUM(E.VALUE) DESC, E.STAT_ID ASC, E.STAT_NAME ASC) G
   WHERE ROWNUM <= :an_topn - 1
)
SELECT R.EVENT_NAME
     , R.WAIT_TIME
     , R.WAIT_TIME_RT
     , R.WAIT_CLASS
     , R.EVENT_ID
  FROM (SELECT V.EVENT_NAME
             , V.WAIT_TIME
             , CASE WHEN V.DB_TIME > 0 THEN ROUND(V.WAIT_TIME / V.DB_TIME, 4) END AS WAIT_TIME_RT
             , N.WAIT_CLASS
             , V.EVENT_ID
          FROM QTT_EVT V
          LEFT OUTER JOIN V$EVENT_NAME N
            ON N.EVENT_ID = V.EVENT_ID
           AND N.NAME = V.EVENT_NAME
        UNION ALL
        SELECT 'DB CPU' AS EVENT_NAME
             , Q.DB_CPU AS WAIT_TIME
             , CASE WHEN Q.DB_TIME > 0 THEN ROUND(Q.DB_CPU / Q.DB_TIME, 4) END AS WAIT_TIME_RT
             , CAST(NULL AS VARCHAR2(64)) AS WAIT_CLASS
             , CAST(NULL AS NUMBER) AS EVENT_ID
          FROM QTT_SNAP Q
         WHERE ROWNUM = 1) R
 ORDER BY R.WAIT_TIME DESC, R.EVENT_NAME ASC
