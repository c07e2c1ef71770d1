SELECT OUTPUT
  FROM TABLE(DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_HTML(:ad_dbid, :an_inst_id, :an_fr_snap, :an_to_snap))
 WHERE :as_report_item = 'AWR'
   AND :as_report_file = 'HTML'
UNION ALL
SELECT OUTPUT
  FROM TABLE(DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_TEXT(:ad_dbid, :an_inst_id, :an_fr_snap, :an_to_snap))
 WHERE :as_report_item = 'AWR'
   AND :as_report_file = 'TEXT'
UNION ALL
SELECT OUTPUT
  FROM TABLE(DBMS_WORKLOAD_REPOSITORY.ASH_REPORT_HTML(:ad_dbid, :an_inst_id, :adt_fr_snap, :adt_to_snap))
 WHERE :as_report_item = 'ASH'
   AND :as_report_file = 'HTML'
UNION ALL
SELECT OUTPUT
  FROM TABLE(DBMS_WORKLOAD_REPOSITORY.ASH_REPORT_TEXT(:ad_dbid, :an_inst_id, :adt_fr_snap, :adt_to_snap))
 WHERE :as_report_item = 'ASH'
   AND :as_report_file = 'TEXT'
