SELECT REPLACE(REPLACE(R.REPORT_TEXT, CHR(13) || CHR(10), CHR(10)), CHR(10), CHR(13) || CHR(10)) AS REPORT_TEXT
  FROM (SELECT DBMS_SQLTUNE.REPORT_SQL_MONITOR(SQL_ID => :as_sql_id,
                                               SESSION_ID => :an_sid,
                                               SESSION_SERIAL => :an_sess_serial,
                                               SQL_EXEC_ID => :ad_sql_exec_id,
                                               INST_ID => :an_inst_id,
                                               REPORT_LEVEL => 'ALL',
                                               TYPE => :as_type) AS REPORT_TEXT
          FROM DUAL) R
