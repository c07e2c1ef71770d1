-- The blocks that call the program: anonymous PL/SQL whose text, in upper
-- case, holds BEGIN, then the program's name as a whole name (not part of
-- a longer identifier), then ";", END and ";". The name's "%" and "_" are
-- characters, not wildcards. T blanks every character of the text that
-- cannot stand in a name, but for ";", and puts blanks around each ";", so
-- that the name is found between blanks.
WITH N AS (
  SELECT UPPER(:as_program_name) AS NAME,
         REPLACE(REPLACE(REPLACE(UPPER(:as_program_name), '\', '\\'), '%', '\%'), '_', '\_') AS PATTERN
    FROM DUAL
),
P AS (
  SELECT A.SQL_ID, A.SQL_TEXT, A.FIRST_LOAD_TIME, A.LAST_ACTIVE_TIME, A.PARSING_SCHEMA_NAME, A.MODULE,
         A.EXECUTIONS, A.ELAPSED_TIME, A.BUFFER_GETS, A.DISK_READS, A.ROWS_PROCESSED,
         UPPER(A.SQL_TEXT) AS UTEXT,
         ' ' || TRANSLATE(UPPER(A.SQL_TEXT), '*;ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$#', '*') AS OTHERS,
         N.PATTERN
    FROM "GV$SQLAREA" A
   CROSS JOIN N
   WHERE A.COMMAND_TYPE = 47
     AND UPPER(A.SQL_TEXT) LIKE '%BEGIN%' || N.PATTERN || '%;%END%;%' ESCAPE '\'
     AND (:as_data_cls = 'HIST'
          OR (:as_data_cls = 'NOW' AND A.LAST_ACTIVE_TIME BETWEEN :adt_fr_tm AND :adt_to_tm))
),
Q AS (
  SELECT /*+ MATERIALIZE */
         P.SQL_ID,
         MIN(P.SQL_TEXT) AS SQL_TEXT,
         MIN(TO_DATE(P.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS')) AS FR_TIME,
         MAX(P.LAST_ACTIVE_TIME) AS TO_TIME,
         MIN(P.PARSING_SCHEMA_NAME) AS SCHEMA_NAME,
         MIN(P.MODULE) AS MODULE,
         SUM(P.EXECUTIONS) AS SEXEC,
         SUM(P.ELAPSED_TIME) / 1000000 AS STIME,
         SUM(P.BUFFER_GETS) AS SGETS,
         SUM(P.DISK_READS) AS SREAD,
         SUM(P.ROWS_PROCESSED) AS SROWS
    FROM P
   WHERE ' ' || REPLACE(TRANSLATE(P.UTEXT, P.OTHERS, RPAD(' ', LENGTH(P.OTHERS))), ';', ' ; ') || ' '
         LIKE '%BEGIN% ' || P.PATTERN || ' %;%END%;%' ESCAPE '\'
   GROUP BY P.SQL_ID
)
SELECT Q.SQL_ID,
       Q.SQL_TEXT,
       Q.FR_TIME,
       Q.TO_TIME,
       Q.SCHEMA_NAME,
       Q.MODULE,
       CASE WHEN Q.SEXEC > 0 THEN Q.STIME / Q.SEXEC END AS ATIME,
       CASE WHEN Q.SEXEC > 0 THEN ROUND(Q.SGETS / Q.SEXEC) END AS AGETS,
       CASE WHEN Q.SEXEC > 0 THEN ROUND(Q.SREAD / Q.SEXEC) END AS AREAD,
       CASE WHEN Q.SEXEC > 0 THEN ROUND(Q.SROWS / Q.SEXEC) END AS AROWS,
       Q.SEXEC,
       Q.STIME,
       Q.SGETS,
       Q.SREAD,
       Q.SROWS
  FROM Q
