SELECT /*+ USE_HASH(S C) */
       S.TABLE_OWNER,
       S.TABLE_NAME,
       C.COMMENTS AS ENTITY_NAME,
       S.TOTAL_SIZE,
       S.TABLE_SIZE,
       S.INDEX_SIZE,
       S.LOB_SIZE,
       S.INDEX_COUNT,
       CASE WHEN :ad_tbs_size > 0 THEN S.TOTAL_SIZE / :ad_tbs_size END AS TOTAL_RATE
  FROM (-- 테이블별 합계
        SELECT G.TABLE_OWNER,
               G.TABLE_NAME,
               SUM(G.BYTES) / 1024 / 1024 AS TOTAL_SIZE,
               SUM(CASE WHEN G.SEG_CLASS = 'TABLE' THEN G.BYTES END) / 1024 / 1024 AS TABLE_SIZE,
               SUM(CASE WHEN G.SEG_CLASS = 'INDEX' THEN G.BYTES END) / 1024 / 1024 AS INDEX_SIZE,
               SUM(CASE WHEN G.SEG_CLASS IN ('LOBIN', 'LOBSE', 'LOB P', 'LOB S') THEN G.BYTES END) / 1024 / 1024
                 AS LOB_SIZE,
               COUNT(DISTINCT CASE WHEN G.SEG_CLASS = 'INDEX' THEN G.INDEX_OWNER || '.' || G.INDEX_NAME END)
                 AS INDEX_COUNT
          FROM (SELECT /*+ USE_HASH(X I) */
                       X.SEG_CLASS,
                       X.BYTES,
                       CASE WHEN X.SEG_CLASS = 'TABLE' THEN X.OWNER
                            WHEN X.SEG_CLASS IN ('INDEX', 'LOBIN') THEN I.TABLE_OWNER
                            ELSE L.OWNER END AS TABLE_OWNER,
                       CASE WHEN X.SEG_CLASS = 'TABLE' THEN X.SEGMENT_NAME
                            WHEN X.SEG_CLASS IN ('INDEX', 'LOBIN') THEN I.TABLE_NAME
                            ELSE L.TABLE_NAME END AS TABLE_NAME,
                       CASE WHEN X.SEG_CLASS IN ('INDEX', 'LOBIN') THEN X.OWNER END AS INDEX_OWNER,
                       CASE WHEN X.SEG_CLASS IN ('INDEX', 'LOBIN') THEN X.SEGMENT_NAME END AS INDEX_NAME
                  FROM (-- 세그먼트별, 파티션은 하나로: 소유자, 이름, 종류(세그먼트 유형의 앞 5자)
                        SELECT /*+ NO_MERGE */
                               S.OWNER,
                               S.SEGMENT_NAME,
                               SUBSTR(S.SEGMENT_TYPE, 1, 5) AS SEG_CLASS,
                               SUM(S.BYTES) AS BYTES
                          FROM DBA_SEGMENTS S
                         WHERE S.TABLESPACE_NAME = :as_tbs_name
                           AND (S.SEGMENT_TYPE LIKE 'TABLE%' OR S.SEGMENT_TYPE LIKE 'INDEX%'
                                OR S.SEGMENT_TYPE LIKE 'LOB%')
                         GROUP BY S.OWNER, S.SEGMENT_NAME, SUBSTR(S.SEGMENT_TYPE, 1, 5)) X
                  LEFT JOIN DBA_INDEXES I
                    ON X.SEG_CLASS IN ('INDEX', 'LOBIN')
                   AND I.OWNER = X.OWNER
                   AND I.INDEX_NAME = X.SEGMENT_NAME
                  LEFT JOIN DBA_LOBS L
                    ON X.SEG_CLASS LIKE 'LOB%'
                   AND X.SEG_CLASS <> 'LOBIN'
                   AND L.OWNER = X.OWNER
                   AND L.SEGMENT_NAME = X.SEGMENT_NAME) G
         GROUP BY G.TABLE_OWNER, G.TABLE_NAME) S
  JOIN DBA_TAB_COMMENTS C
    ON C.OWNER = S.TABLE_OWNER
   AND C.TABLE_NAME = S.TABLE_NAME
  JOIN DBA_TABLES T
    ON T.OWNER = S.TABLE_OWNER
   AND T.TABLE_NAME = S.TABLE_NAME
 ORDER BY S.TOTAL_SIZE DESC
