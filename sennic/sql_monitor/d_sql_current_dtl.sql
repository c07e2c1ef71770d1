SELECT A.SQL_TEXT,
       TO_CHAR(TO_DATE(A.FIRST_LOAD_TIME, 'YYYY-MM-DD/HH24:MI:SS'), 'MM-DD HH24:MI:SS') AS FIRST_LOAD_TIME,
       TO_CHAR(A.LAST_ACTIVE_TIME, 'MM-DD HH24:MI:SS') AS LAST_ACTIVE_TIME,
       A.INST_ID,
       A.SQL_ID,
       A.SEXEC,
       ROUND(A.STIME / 1000000) AS STIME,
       ROUND(A.SCPU / 1000000) AS SCPU,
       ROUND((A.STIME - A.SCPU) / 1000000) AS SWAIT,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.STIME / A.SEXEC / 1000000, 3) END AS ATIME,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SCPU / A.SEXEC / 1000000, 3) END AS ACPU,
       CASE WHEN A.SEXEC > 0 THEN ROUND((A.STIME - A.SCPU) / A.SEXEC / 1000000, 3) END AS AWAIT,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SROWS / A.SEXEC) END AS AROWS,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SGETS / A.SEXEC) END AS AGETS,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SREAD / A.SEXEC) END AS AREAD,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SIOWAIT / A.SEXEC / 1000000, 3) END AS AIOWAIT,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SCCWAIT / A.SEXEC / 1000000, 3) END AS ACCWAIT,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SAPWAIT / A.SEXEC / 1000000, 3) END AS AAPWAIT,
       CASE WHEN A.SEXEC > 0 THEN ROUND(A.SCLWAIT / A.SEXEC / 1000000, 3) END AS ACLWAIT,
       A.SROWS,
       A.SGETS,
       A.SREAD,
       ROUND(A.SIOWAIT / 1000000) AS SIOWAIT,
       ROUND(A.SCCWAIT / 1000000) AS SCCWAIT,
       ROUND(A.SAPWAIT / 1000000) AS SAPWAIT,
       ROUND(A.SCLWAIT / 1000000) AS SCLWAIT,
       A.SPX_EXEC,
       A.SFETCH,
       A.PHV,
       A.MODULE,
       A.SCHEMA_NAME,
       A.CN,
       A.ACTION,
       A.PROGRAM_ID,
       (SELECT S.OWNER || '.' || S.OBJECT_NAME || ' (' || S.OBJECT_TYPE || ')'
          FROM DBA_OBJECTS S
         WHERE S.OBJECT_ID = A.PROGRAM_ID
           AND ROWNUM <= 1) AS PROGRAM_NAME
  FROM (SELECT /*+ NO_MERGE */
               Q.SQL_TEXT,
               Q.FIRST_LOAD_TIME,
               Q.LAST_ACTIVE_TIME,
               Q.INST_ID,
               Q.SQL_ID,
               Q.EXECUTIONS AS SEXEC,
               Q.ELAPSED_TIME AS STIME,
               Q.CPU_TIME AS SCPU,
               Q.ROWS_PROCESSED AS SROWS,
               Q.BUFFER_GETS AS SGETS,
               Q.DISK_READS AS SREAD,
               Q.USER_IO_WAIT_TIME AS SIOWAIT,
               Q.CONCURRENCY_WAIT_TIME AS SCCWAIT,
               Q.APPLICATION_WAIT_TIME AS SAPWAIT,
               Q.CLUSTER_WAIT_TIME AS SCLWAIT,
               Q.PX_SERVERS_EXECUTIONS AS SPX_EXEC,
               Q.FETCHES AS SFETCH,
               Q.PLAN_HASH_VALUE AS PHV,
               Q.MODULE,
               Q.PARSING_SCHEMA_NAME AS SCHEMA_NAME,
               Q.CHILD_NUMBER AS CN,
               Q.ACTION,
               Q.PROGRAM_ID
          FROM GV$SQL Q
         WHERE Q.SERVICE <> 'SYS$BACKGROUND'
           AND Q.PARSING_SCHEMA_NAME NOT IN ('SYS', 'SYSMAN', 'ORACLE_OCM', 'APEX_030200', 'MDSYS', 'EXFSYS', 'DBSNMP')
           AND Q.LAST_ACTIVE_TIME BETWEEN :adt_fr_tm AND :adt_to_tm
           -- the profile row's module and schema, a null one matching null
           AND DECODE(Q.MODULE, :as_module, 1, 0) = 1
           AND DECODE(Q.PARSING_SCHEMA_NAME, :as_schema, 1, 0) = 1
           -- a null command type (the profile's "Command Compress") matches every command
           AND (:an_command_type IS NULL OR Q.COMMAND_TYPE = :an_command_type)
           AND Q.INST_ID IN (:an_inst1, :an_inst2, :an_inst3)
           AND Q.EXECUTIONS >= 1
         ORDER BY Q.SQL_TEXT, Q.INST_ID, Q.CHILD_NUMBER) A
 WHERE ROUND(A.STIME / A.SEXEC / 1000000, 2) >= :ad_fr_sec
   AND ROUND(A.STIME / A.SEXEC / 1000000, 2) < :ad_to_sec
