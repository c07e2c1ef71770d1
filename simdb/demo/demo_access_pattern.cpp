// The demo's segments and what the access-pattern sheet reads besides the
// shared pool and the repository the other areas write: sizes, primary
// keys and partitioned indexes of the dictionary, the repository's segment
// statistics for every table and index segment (partitions and
// subpartitions in place of their object) on every snapshot, and the full
// plan hash values of the cursors and their plans.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

namespace {

// Segments: an object with partitions is stored in them, not in itself.
// The snapshot repository's tables (SYSTEM's MAWR_*) are its own: it writes
// their segments from the rows it holds.
constexpr const char* kSegments = R"sql(
CREATE TEMP TABLE DEMO_SEGMENT AS
SELECT O.OWNER, O.OBJECT_NAME, O.SUBOBJECT_NAME, O.OBJECT_TYPE, O.OBJECT_ID,
       COALESCE(O.DATA_OBJECT_ID, O.OBJECT_ID) AS DATA_OBJECT_ID
  FROM DBA_OBJECTS O
 WHERE NOT (O.OWNER = 'SYSTEM' AND O.OBJECT_NAME LIKE 'MAWR\_%' ESCAPE '\') AND (
       (O.OBJECT_TYPE IN ('TABLE', 'INDEX') AND NOT EXISTS (
          SELECT 1 FROM DBA_OBJECTS P
           WHERE P.OWNER = O.OWNER AND P.OBJECT_NAME = O.OBJECT_NAME AND P.OBJECT_TYPE = O.OBJECT_TYPE || ' PARTITION'))
    OR (O.OBJECT_TYPE IN ('TABLE PARTITION', 'INDEX PARTITION') AND NOT EXISTS (
          SELECT 1 FROM DBA_OBJECTS S
           WHERE S.OWNER = O.OWNER AND S.OBJECT_NAME = O.OBJECT_NAME
             AND S.OBJECT_TYPE = REPLACE(O.OBJECT_TYPE, 'PARTITION', 'SUBPARTITION')))
    OR O.OBJECT_TYPE IN ('TABLE SUBPARTITION', 'INDEX SUBPARTITION'));

INSERT INTO DBA_HIST_SEG_STAT_OBJ (DBID, "TS#", "OBJ#", "DATAOBJ#", OWNER, OBJECT_NAME, SUBOBJECT_NAME,
                                   OBJECT_TYPE, TABLESPACE_NAME)
SELECT (SELECT DBID FROM "V$DATABASE"), 4, S.OBJECT_ID, S.DATA_OBJECT_ID, S.OWNER, S.OBJECT_NAME,
       S.SUBOBJECT_NAME, S.OBJECT_TYPE, 'USERS'
  FROM DEMO_SEGMENT S;

INSERT INTO DBA_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES, BLOCKS)
SELECT S.OWNER, S.OBJECT_NAME, S.SUBOBJECT_NAME, S.OBJECT_TYPE, 'USERS',
       (S.OBJECT_ID % 40 + 1) * 1048576, (S.OBJECT_ID % 40 + 1) * 128
  FROM DEMO_SEGMENT S;

DROP TABLE DEMO_SEGMENT;

INSERT INTO DBA_CONSTRAINTS (OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, STATUS, INDEX_OWNER, INDEX_NAME)
SELECT I.TABLE_OWNER, I.INDEX_NAME, 'P', I.TABLE_NAME, 'ENABLED', I.OWNER, I.INDEX_NAME
  FROM DBA_INDEXES I
 WHERE I.UNIQUENESS = 'UNIQUE' AND (I.INDEX_NAME LIKE '%\_PK' ESCAPE '\' OR I.INDEX_NAME LIKE 'SYS\_C%' ESCAPE '\');

INSERT INTO DBA_PART_INDEXES (OWNER, INDEX_NAME, TABLE_NAME, PARTITIONING_TYPE, PARTITION_COUNT, LOCALITY, ALIGNMENT)
SELECT I.OWNER, I.INDEX_NAME, I.TABLE_NAME, 'RANGE',
       (SELECT COUNT(*) FROM DBA_OBJECTS O
         WHERE O.OWNER = I.OWNER AND O.OBJECT_NAME = I.INDEX_NAME AND O.OBJECT_TYPE = 'INDEX PARTITION'),
       'LOCAL', 'NON_PREFIXED'
  FROM DBA_INDEXES I
 WHERE I.PARTITIONED = 'YES';

UPDATE DBA_INDEXES SET LOGGING = 'YES' WHERE LOGGING IS NULL;

UPDATE SIM$SQL SET FULL_PLAN_HASH_VALUE = (PLAN_HASH_VALUE * 7 + 13) % 4294967296
 WHERE FULL_PLAN_HASH_VALUE IS NULL AND PLAN_HASH_VALUE IS NOT NULL;
UPDATE "GV$SQL_PLAN" SET FULL_PLAN_HASH_VALUE = (PLAN_HASH_VALUE * 7 + 13) % 4294967296
 WHERE FULL_PLAN_HASH_VALUE IS NULL AND PLAN_HASH_VALUE IS NOT NULL;
)sql";

// The repository's statistics of those segments on every snapshot: the
// largest table of the demo, written apart (see write_segment_history).
constexpr const char* kSegmentHistory = R"sql(
INSERT INTO DBA_HIST_SEG_STAT (SNAP_ID, DBID, INSTANCE_NUMBER, "TS#", "OBJ#", "DATAOBJ#",
                               LOGICAL_READS_DELTA, PHYSICAL_READS_DELTA)
SELECT N.SNAP_ID, N.DBID, N.INSTANCE_NUMBER, 4, S."OBJ#", S."DATAOBJ#",
       (S."OBJ#" * 37 + N.SNAP_ID * 11 + N.INSTANCE_NUMBER * 101) % 4000 + 120,
       (S."OBJ#" * 13 + N.SNAP_ID * 7) % 90
  FROM DBA_HIST_SNAPSHOT N CROSS JOIN DBA_HIST_SEG_STAT_OBJ S
 WHERE S.OWNER NOT IN ('SYS', 'SYSTEM');
)sql";
}  // namespace

void write_access_patterns(sqlite3* db) {
  run_sql(db, kSegments);
}

void write_segment_history(sqlite3* db) {
  run_sql(db, kSegmentHistory);
}

}  // namespace orvex::simdb::demo
