SELECT PLAN_TABLE_OUTPUT AS PLAN_STR
  FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(:as_sql_id, :an_child_number, :as_disp_type))
 WHERE :as_data_cls = 'NOW'
UNION ALL
SELECT PLAN_TABLE_OUTPUT AS PLAN_STR
  FROM TABLE(DBMS_XPLAN.DISPLAY_AWR(:as_sql_id, :ad_plan_hash_value, :ad_dbid, :as_disp_type))
 WHERE :as_data_cls = 'HIST'
