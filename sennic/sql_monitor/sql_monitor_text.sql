SELECT REPLACE(REPLACE(NVL((SELECT T.SQL_TEXT
                              FROM DBA_HIST_SQLTEXT T
                             WHERE T.DBID = (SELECT D.DBID FROM V$DATABASE D)
                               AND T.SQL_ID = :as_sql_id
                               AND ROWNUM <= 1),
                           (SELECT S.SQL_FULLTEXT
                              FROM GV$SQL S
                             WHERE S.SQL_ID = :as_sql_id
                               AND ROWNUM <= 1)),
                       CHR(13) || CHR(10), CHR(10)),
               CHR(10), CHR(13) || CHR(10)) AS SQL_TEXT
  FROM DUAL
