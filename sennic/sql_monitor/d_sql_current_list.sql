SELECT B.SCHEMA_NAME,
       B.MODULE,
       (SELECT C.NAME FROM AUDIT_ACTIONS C WHERE C.ACTION = B.COMMAND_TYPE) AS COMMAND_NAME,
       B.COMMAND_TYPE,
       COUNT(*) AS CNT_ALL,
       SUM(CASE WHEN B.AVG_TIME < 0.01 THEN 1 ELSE 0 END) AS CNT_SEC000_01,
       SUM(CASE WHEN B.AVG_TIME >= 0.01 AND B.AVG_TIME < 0.1 THEN 1 ELSE 0 END) AS CNT_SEC000_1,
       SUM(CASE WHEN B.AVG_TIME >= 0.1 AND B.AVG_TIME < 1 THEN 1 ELSE 0 END) AS CNT_SEC001,
       SUM(CASE WHEN B.AVG_TIME >= 1 AND B.AVG_TIME < 3 THEN 1 ELSE 0 END) AS CNT_SEC003,
       SUM(CASE WHEN B.AVG_TIME >= 3 AND B.AVG_TIME < 10 THEN 1 ELSE 0 END) AS CNT_SEC010,
       SUM(CASE WHEN B.AVG_TIME >= 10 AND B.AVG_TIME < 30 THEN 1 ELSE 0 END) AS CNT_SEC030,
       SUM(CASE WHEN B.AVG_TIME >= 30 AND B.AVG_TIME < 100 THEN 1 ELSE 0 END) AS CNT_SEC100,
       SUM(CASE WHEN B.AVG_TIME >= 100 THEN 1 ELSE 0 END) AS CNT_SEC100_OVER
  FROM (SELECT A.PARSING_SCHEMA_NAME AS SCHEMA_NAME,
               A.MODULE,
               CASE WHEN :as_command_aggregate = 'Y' THEN NULL ELSE A.COMMAND_TYPE END AS COMMAND_TYPE,
               A.SQL_ID,
               ROUND(A.ELAPSED_TIME / A.EXECUTIONS / 1000000, 2) AS AVG_TIME
          FROM GV$SQLAREA A
         WHERE A.EXECUTIONS >= 1
           AND A.LAST_ACTIVE_TIME BETWEEN :adt_fr_tm AND :adt_to_tm
           AND A.INST_ID IN (:an_inst1, :an_inst2, :an_inst3)
           AND ((:as_biz_schema_only = 'Y' AND A.PARSING_SCHEMA_NAME IN (:asa_biz_owner))
                OR :as_biz_schema_only = 'N')
           -- the exact average, not the rounded one of the bands
           AND A.ELAPSED_TIME / A.EXECUTIONS / 1000000 >= :ad_sec_limit
           -- the tools' SQL, and this program's own
           AND ((:as_tool_except = 'Y'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'ORANGE%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'TOAD%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'SQL*PLUS%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'SQLPLUS%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'SQL DEVELOPER%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'DBMS_SCHEDULER%'
                 AND UPPER(NVL(A.MODULE, '*')) NOT LIKE 'DBEAVER%'
                 AND NVL(A.MODULE, '*') NOT LIKE 'Orvex.exe'
                 AND NVL(A.MODULE, '*') NOT LIKE 'Orvex - %')
                OR :as_tool_except = 'N')) B
 GROUP BY B.SCHEMA_NAME, B.MODULE, B.COMMAND_TYPE
 ORDER BY B.SCHEMA_NAME, B.MODULE, B.COMMAND_TYPE
