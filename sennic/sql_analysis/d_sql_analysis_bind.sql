SELECT B.SQL_ID,
       B.CHILD_NUMBER,
       B.CAPT_TIME,
       B.POSITION,
       B.VAR_NAME,
       B.DATATYPE,
       B.BIND_VALUE,
       B.RN,
       RPAD(B.VAR_NAME, MAX(LENGTH(B.VAR_NAME)) OVER (), ' ') AS VAR_NAME2,
       CAST(NULL AS NUMBER) AS CNT_ALL,
       CAST(NULL AS NUMBER) AS CNT_NOT_NULL,
       CAST(NULL AS NUMBER) AS RATE_NOT_NULL
  FROM (
        SELECT C.SQL_ID,
               C.CHILD_NUMBER,
               C.LAST_CAPTURED AS CAPT_TIME,
               C.POSITION,
               C.NAME AS VAR_NAME,
               C.DATATYPE_STRING AS DATATYPE,
               C.VALUE_STRING AS BIND_VALUE,
               ROW_NUMBER() OVER (PARTITION BY C.NAME ORDER BY C.POSITION) AS RN
          FROM GV$SQL_BIND_CAPTURE C
         WHERE :as_data_cls = 'NOW'
           AND C.SQL_ID = :as_sql_id
           AND C.CHILD_NUMBER = :an_chlid_number
           AND C.INST_ID = :an_instance_number
        UNION ALL
        -- The repository's bind view written out over its base tables.
        SELECT H.SQL_ID,
               H.PLAN_HASH_VALUE AS CHILD_NUMBER,
               H.CAPT_TIME,
               H.POSITION,
               H.VAR_NAME,
               H.DATATYPE,
               H.BIND_VALUE,
               ROW_NUMBER() OVER (PARTITION BY H.POSITION, H.VAR_NAME
                                  ORDER BY DECODE(H.PLAN_HASH_VALUE, :an_chlid_number, 1, 2), H.PLAN_HASH_VALUE) AS RN
          FROM (SELECT SQL.SQL_ID,
                       SQL.PLAN_HASH_VALUE,
                       SBM.POSITION,
                       SBM.NAME AS VAR_NAME,
                       NVL(DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).DATATYPE_STRING,
                           SBM.DATATYPE_STRING) AS DATATYPE,
                       DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).LAST_CAPTURED AS CAPT_TIME,
                       DBMS_SQLTUNE.EXTRACT_BIND(SQL.BIND_DATA, SBM.POSITION).VALUE_STRING AS BIND_VALUE
                  FROM SYS.WRM$_SNAPSHOT SN
                  JOIN SYS.WRH$_SQLSTAT SQL
                    ON SQL.SNAP_ID = SN.SNAP_ID
                   AND SQL.DBID = SN.DBID
                   AND SQL.INSTANCE_NUMBER = SN.INSTANCE_NUMBER
                  JOIN SYS.WRH$_SQL_BIND_METADATA SBM
                    ON SBM.SQL_ID = SQL.SQL_ID
                   AND SBM.DBID = SQL.DBID
                 WHERE SN.STATUS = 0
                   AND :as_data_cls = 'HIST'
                   AND SQL.SQL_ID = :as_sql_id
                   AND SQL.SNAP_ID = :an_snap_id
                   AND SQL.DBID = :ad_dbid
                   AND SQL.INSTANCE_NUMBER = :an_instance_number
                   AND SQL.PLAN_HASH_VALUE = :an_chlid_number) H
       ) B
 WHERE B.RN <= DECODE(:as_dup_except, 'Y', 1, 100)
 ORDER BY B.CAPT_TIME DESC, B.POSITION
