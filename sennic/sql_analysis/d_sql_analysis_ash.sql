SELECT A.SAMPLE_TIME,
       CAST(A.SAMPLE_TIME AS DATE) AS SAMPLE_DTM,
       A.SESSION_ID,
       A.SESSION_STATE,
       A.BLOCKING_SESSION,
       A.BLOCKING_SESSION_STATUS,
       A.WAIT_CLASS,
       A.EVENT,
       A.WAIT_TIME,
       A.TIME_WAITED,
       (SELECT O.OWNER || '.' || O.OBJECT_NAME || ' (' || O.OBJECT_TYPE || ')'
          FROM DBA_OBJECTS O
         WHERE O.OBJECT_ID = A.CURRENT_OBJ) AS CURRENT_OBJ,
       (SELECT F.TABLESPACE_NAME || ' (' || F.FILE_NAME || ')'
          FROM DBA_DATA_FILES F
         WHERE F.FILE_ID = A.CURRENT_FILE) AS CURRENT_FILE,
       A.CURRENT_BLOCK,
       A.P1,
       A.P1TEXT,
       A.P2,
       A.P2TEXT,
       A.P3,
       A.P3TEXT,
       A.PROGRAM,
       A.MODULE,
       A.ACTION,
       A.BLOCKING_INST_ID
  FROM (
        SELECT SAMPLE_TIME,
               SESSION_ID,
               SESSION_STATE,
               BLOCKING_SESSION,
               BLOCKING_SESSION_STATUS,
               WAIT_CLASS,
               EVENT,
               WAIT_TIME,
               TIME_WAITED,
               CURRENT_OBJ# AS CURRENT_OBJ,
               CURRENT_FILE# AS CURRENT_FILE,
               CURRENT_BLOCK# AS CURRENT_BLOCK,
               P1,
               P1TEXT,
               P2,
               P2TEXT,
               P3,
               P3TEXT,
               PROGRAM,
               MODULE,
               ACTION,
               BLOCKING_INST_ID
          FROM GV$ACTIVE_SESSION_HISTORY
         WHERE :as_data_cls = 'NOW'
           AND SQL_ID = :as_sql_id
           AND SQL_CHILD_NUMBER = :an_chlid_number
           AND INST_ID = :an_instance_number
        UNION ALL
        SELECT SAMPLE_TIME,
               SESSION_ID,
               SESSION_STATE,
               BLOCKING_SESSION,
               BLOCKING_SESSION_STATUS,
               WAIT_CLASS,
               EVENT,
               WAIT_TIME,
               TIME_WAITED,
               CURRENT_OBJ# AS CURRENT_OBJ,
               CURRENT_FILE# AS CURRENT_FILE,
               CURRENT_BLOCK# AS CURRENT_BLOCK,
               P1,
               P1TEXT,
               P2,
               P2TEXT,
               P3,
               P3TEXT,
               PROGRAM,
               MODULE,
               ACTION,
               BLOCKING_INST_ID
          FROM DBA_HIST_ACTIVE_SESS_HISTORY
         WHERE :as_data_cls = 'HIST'
           AND SQL_ID = :as_sql_id
           AND SNAP_ID = :an_snap_id
           AND DBID = :ad_dbid
           AND INSTANCE_NUMBER = :an_instance_number
       ) A
 ORDER BY A.SAMPLE_TIME, A.SESSION_ID
