SELECT /*+ ORDERED */
       S.INST_ID,
       S.SID,
       S.SERIAL# AS SERIAL,
       S.STATUS,
       S.USERNAME,
       S.SCHEMANAME,
       (SELECT A.NAME FROM AUDIT_ACTIONS A WHERE A.ACTION = S.COMMAND) AS COMMAND,
       S.OSUSER,
       S.PROCESS,
       S.MACHINE,
       S.TERMINAL,
       S.PROGRAM,
       S.MODULE,
       S.ACTION,
       NVL(S.SQL_ID, S.PREV_SQL_ID) AS SQL_ID,
       NVL(S.SQL_CHILD_NUMBER, S.PREV_CHILD_NUMBER) AS CHILD_NUMBER,
       (SELECT O.OWNER || '.' || O.OBJECT_NAME
          FROM DBA_OBJECTS O
         WHERE O.OBJECT_ID = S.ROW_WAIT_OBJ#) AS ROW_WAIT_OBJ,
       S.ROW_WAIT_OBJ# AS ROW_WAIT_OBJ_ID,
       S.LOGON_TIME,
       S.LAST_CALL_ET,
       S.PDML_ENABLED,
       S.WAIT_CLASS,
       S.EVENT,
       S.STATE,
       GREATEST(S.WAIT_TIME / 100, S.SECONDS_IN_WAIT) AS WAIT_TIME,
       S.BLOCKING_INSTANCE,
       S.BLOCKING_SESSION,
       S.BLOCKING_SESSION_STATUS,
       P.PID AS GV$PROCESS_PID,
       P.SPID AS GV$PROCESS_SPID,
       P.PGA_ALLOC_MEM / 1024 / 1024 AS PGA_ALLOC_MEM,
       P.PGA_USED_MEM / 1024 / 1024 AS PGA_USED_MEM,
       P.PGA_FREEABLE_MEM / 1024 / 1024 AS PGA_FREEABLE_MEM,
       P.PGA_MAX_MEM / 1024 / 1024 AS PGA_MAX_MEM,
       PE.NAME AS PLSQL_ENTRY_OBJECT_NAME,
       PO.NAME AS PLSQL_OBJECT_NAME
  FROM GV$SESSION S
  LEFT OUTER JOIN GV$PROCESS P
    ON P.INST_ID = S.INST_ID
   AND P.ADDR = S.PADDR
  -- PL/SQL 객체 이름: an_plsql = 1 일 때만 DBA_PROCEDURES 를 읽는다
  LEFT OUTER JOIN (SELECT D.OBJECT_ID,
                          D.SUBPROGRAM_ID,
                          D.OWNER || '.' || D.OBJECT_NAME
                          || DECODE(D.PROCEDURE_NAME, NULL, NULL, '.' || D.PROCEDURE_NAME)
                          || '(' || D.OBJECT_TYPE || ')' AS NAME
                     FROM DBA_PROCEDURES D
                    WHERE :an_plsql = 1
                      AND D.OWNER NOT IN ('SYS', 'SYSTEM', 'DBSNMP', 'MDSYS', 'WMSYS', 'ORDSYS', 'XDB', 'ORACLE_OCM')) PE
    ON PE.OBJECT_ID = S.PLSQL_ENTRY_OBJECT_ID
   AND PE.SUBPROGRAM_ID = S.PLSQL_ENTRY_SUBPROGRAM_ID
  LEFT OUTER JOIN (SELECT D.OBJECT_ID,
                          D.SUBPROGRAM_ID,
                          D.OWNER || '.' || D.OBJECT_NAME
                          || DECODE(D.PROCEDURE_NAME, NULL, NULL, '.' || D.PROCEDURE_NAME)
                          || '(' || D.OBJECT_TYPE || ')' AS NAME
                     FROM DBA_PROCEDURES D
                    WHERE :an_plsql = 1
                      AND D.OWNER NOT IN ('SYS', 'SYSTEM', 'DBSNMP', 'MDSYS', 'WMSYS', 'ORDSYS', 'XDB', 'ORACLE_OCM')) PO
    ON PO.OBJECT_ID = S.PLSQL_OBJECT_ID
   AND PO.SUBPROGRAM_ID = S.PLSQL_SUBPROGRAM_ID
 WHERE S.TYPE <> 'BACKGROUND'
   AND S.LOGON_TIME BETWEEN :adt_fr_tm AND :adt_to_tm
   AND S.INST_ID IN (:an_inst_id1, :an_inst_id2, :an_inst_id3)
   AND S.STATUS LIKE :as_status
   AND (:as_username = '%' OR S.USERNAME LIKE :as_username OR S.SCHEMANAME LIKE :as_username)
   AND (:an_session_id IS NULL OR S.SID = :an_session_id)
   AND (:as_blocked = '%' OR (:as_blocked = 'Y' AND S.BLOCKING_SESSION IS NOT NULL))
   AND (:as_waiting = '%' OR (:as_waiting = 'Y' AND S.STATE = 'WAITING'))
   AND (:as_machine = '%'
        OR S.MACHINE LIKE '%' || :as_machine || '%'
        OR S.TERMINAL LIKE '%' || :as_machine || '%')
   AND (:as_program = '%' OR S.PROGRAM LIKE '%' || :as_program || '%')
   AND (:as_module = '%' OR S.MODULE LIKE '%' || :as_module || '%')
   AND NVL(NVL(S.SQL_ID, S.PREV_SQL_ID), '*') LIKE :as_sql_id
   AND NVL(LOWER(S.EVENT), '*') LIKE :as_event_name
   -- 시스템 자신의 세션, 조회하는 세션, 유휴 Job Queue Slave 는 제외
   AND NVL(S.MODULE, '*') <> 'Orvex - Tarsel'
   AND (S.INST_ID, S.SID) NOT IN ((TO_NUMBER(SYS_CONTEXT('USERENV', 'INSTANCE')),
                                   TO_NUMBER(SYS_CONTEXT('USERENV', 'SID'))))
   AND (S.SCHEMANAME, S.EVENT) NOT IN (('SYS', 'jobq slave wait'))
 ORDER BY S.INST_ID, S.SID, S.SERIAL#
