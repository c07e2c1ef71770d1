-- The simulator's own settings and Oracle's always-present objects.
-- Types: NUMBER as REAL; VARCHAR2, CHAR, RAW and CLOB as TEXT; DATE and
-- TIMESTAMP as REAL days since 1970-01-01 with midnight at whole numbers,
-- declared DATE/TIMESTAMP so fetched values are typed by the declaration.

CREATE TABLE SIM$SETTING (
  NAME  TEXT PRIMARY KEY,
  VALUE TEXT
);

-- Owners whose objects live in an attached database, attached again when
-- a database file is reopened.
CREATE TABLE SIM$OWNER (
  NAME TEXT PRIMARY KEY,
  PATH TEXT
);

CREATE TABLE DUAL (DUMMY TEXT);

CREATE TABLE "V$DATABASE" (
  DBID REAL,
  NAME TEXT,
  DB_UNIQUE_NAME TEXT,
  CREATED DATE,
  RESETLOGS_TIME DATE,
  LOG_MODE TEXT,
  OPEN_MODE TEXT,
  DATABASE_ROLE TEXT,
  PLATFORM_NAME TEXT,
  FORCE_LOGGING TEXT,
  FLASHBACK_ON TEXT,
  CDB TEXT,
  CON_ID REAL
);

CREATE TABLE "GV$INSTANCE" (
  INST_ID REAL,
  INSTANCE_NUMBER REAL,
  INSTANCE_NAME TEXT,
  HOST_NAME TEXT,
  VERSION TEXT,
  STARTUP_TIME DATE,
  STATUS TEXT,
  PARALLEL TEXT,
  "THREAD#" REAL,
  ARCHIVER TEXT,
  LOGINS TEXT,
  DATABASE_STATUS TEXT,
  INSTANCE_ROLE TEXT,
  ACTIVE_STATE TEXT,
  CON_ID REAL
);

-- The single-instance V$ views are the current instance's rows of their GV$ view.
CREATE VIEW "V$INSTANCE" AS
  SELECT * FROM "GV$INSTANCE"
   WHERE INST_ID = (SELECT CAST(VALUE AS REAL) FROM SIM$SETTING WHERE NAME = 'inst_id');
