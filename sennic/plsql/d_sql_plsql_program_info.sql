SELECT O.OWNER,
       O.OBJECT_NAME,
       O.SUBOBJECT_NAME,
       O.OBJECT_TYPE,
       O.CREATED,
       O.LAST_DDL_TIME,
       O.STATUS,
       O.OBJECT_ID,
       NVL(S.SQL_CNT, 0) AS SQL_CNT,
       S.SUM_EXEC,
       S.SUM_TIME,
       S.SCHEMA_NAME,
       S.MODULE,
       S.FR_TIME,
       S.TO_TIME,
       ROUND(S.TO_TIME - S.FR_TIME) AS DAYS
  FROM DBA_OBJECTS O
  LEFT OUTER JOIN (SELECT /*+ MATERIALIZE */
                          A.PROGRAM_ID,
                          COUNT(DISTINCT A.SQL_ID) AS SQL_CNT,
                          SUM(A.EXECUTIONS) AS SUM_EXEC,
                          ROUND(SUM(A.ELAPSED_TIME) / 1000000) AS SUM_TIME,
                          MAX(A.PARSING_SCHEMA_NAME) AS SCHEMA_NAME,
                          MAX(A.MODULE) AS MODULE,
                          MIN(TO_DATE(A.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS')) AS FR_TIME,
                          MAX(A.LAST_ACTIVE_TIME) AS TO_TIME
                     FROM "GV$SQLAREA" A
                    WHERE A.PROGRAM_ID = :an_program_id
                    GROUP BY A.PROGRAM_ID) S
    ON S.PROGRAM_ID = O.OBJECT_ID
 WHERE O.OBJECT_ID = :an_program_id
