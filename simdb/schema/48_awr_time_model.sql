-- The workload repository's time model: per snapshot and instance the
-- instance's cumulative time statistics since it started ("DB time" among
-- them, in microseconds), read by snapshot key.

CREATE TABLE DBA_HIST_SYS_TIME_MODEL (
  SNAP_ID REAL,
  DBID REAL,
  INSTANCE_NUMBER REAL,
  STAT_ID REAL,
  STAT_NAME TEXT,
  VALUE REAL,
  CON_DBID REAL,
  CON_ID REAL
);

CREATE INDEX DBA_HIST_SYS_TIME_MODEL_PK ON DBA_HIST_SYS_TIME_MODEL (DBID, SNAP_ID, INSTANCE_NUMBER, STAT_ID);
CREATE INDEX DBA_HIST_SYS_TIME_MODEL_NAME ON DBA_HIST_SYS_TIME_MODEL (DBID, SNAP_ID, INSTANCE_NUMBER, STAT_NAME);
