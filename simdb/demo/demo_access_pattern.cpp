// The demo's segments and what the access-pattern sheet reads besides the
// shared pool and the repository the other areas write: sizes, primary
// keys and partitioned indexes of the dictionary (partitions and
// subpartitions in place of their object), the repository's statistics of
// the busiest segments on every snapshot from their live counters, and the
// full plan hash values of the cursors and their plans.

#include <sqlite3.h>

#include <string>
#include <utility>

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

// The repository keeps, per instance, the busiest segments by each of its
// counters: enough that they hold most of the instance's reads and changes.
constexpr int kKeptPerStatistic = 30;

// The segments it keeps: per instance the busiest by each counter, and the
// tables' LOB segments and the indexes other users hold on them, which the
// summary's history lists under their tables; each named once in
// DBA_HIST_SEG_STAT_OBJ. Then every snapshot with the times its counters
// are read at: its end, and the previous snapshot's end in the same life of
// the instance (or the life's start-up, for its first), each as shaped
// seconds from the counters' base time.
constexpr const char* kKeptSegments = R"sql(
CREATE TEMP TABLE DEMO_SEG_KEPT AS
SELECT INST_ID, "OBJ#" FROM (
  SELECT INST_ID, "OBJ#", RATE_PER_SEC,
         ROW_NUMBER() OVER (PARTITION BY INST_ID, STATISTIC_NAME ORDER BY RATE_PER_SEC DESC, "OBJ#") AS R
    FROM SIM$SEGMENT_STATISTICS)
 WHERE R <= @KEPT@ AND RATE_PER_SEC > 0
UNION
SELECT G.INST_ID, G."OBJ#" FROM SIM$SEGMENT_STATISTICS G
 WHERE G.OBJECT_TYPE LIKE 'LOB%'
    OR EXISTS (SELECT 1 FROM DBA_INDEXES X WHERE X.OWNER = G.OWNER AND X.INDEX_NAME = G.OBJECT_NAME
                                             AND X.TABLE_OWNER <> X.OWNER);

INSERT INTO DBA_HIST_SEG_STAT_OBJ (DBID, "TS#", "OBJ#", "DATAOBJ#", OWNER, OBJECT_NAME, SUBOBJECT_NAME,
                                   OBJECT_TYPE, TABLESPACE_NAME, CON_DBID)
SELECT (SELECT DBID FROM "V$DATABASE"), G."TS#", G."OBJ#", G."DATAOBJ#", G.OWNER, G.OBJECT_NAME, G.SUBOBJECT_NAME,
       G.OBJECT_TYPE, G.TABLESPACE_NAME, (SELECT DBID FROM "V$DATABASE")
  FROM (SELECT DISTINCT "TS#", "OBJ#", "DATAOBJ#", OWNER, OBJECT_NAME, SUBOBJECT_NAME, OBJECT_TYPE, TABLESPACE_NAME
          FROM SIM$SEGMENT_STATISTICS WHERE "OBJ#" IN (SELECT "OBJ#" FROM DEMO_SEG_KEPT)) G
 ORDER BY G."OBJ#";

CREATE TEMP TABLE DEMO_SEG_AT AS
SELECT N.SNAP_ID, N.DBID, N.INSTANCE_NUMBER, N.PRESENT, B.BASE_TIME,
       SIM$SHAPED(B.BASE_TIME, N.END_INTERVAL_TIME) AS TO_END, SIM$SHAPED(B.BASE_TIME, N.FROM_TIME) AS TO_FROM,
       SIM$SHAPED(B.BASE_TIME, N.STARTUP_TIME) AS TO_STARTUP
  FROM (SELECT S.SNAP_ID, S.DBID, S.INSTANCE_NUMBER, S.STARTUP_TIME, S.END_INTERVAL_TIME,
               CASE WHEN S.STARTUP_TIME = I.STARTUP_TIME THEN 1 ELSE 0 END AS PRESENT,
               COALESCE(LAG(S.END_INTERVAL_TIME) OVER (PARTITION BY S.INSTANCE_NUMBER, S.STARTUP_TIME
                                                       ORDER BY S.SNAP_ID),
                        MAX(S.BEGIN_INTERVAL_TIME, S.STARTUP_TIME)) AS FROM_TIME
          FROM DBA_HIST_SNAPSHOT S JOIN "GV$INSTANCE" I ON I.INST_ID = S.INSTANCE_NUMBER) N
  JOIN (SELECT DISTINCT INST_ID, BASE_TIME FROM SIM$SEGMENT_STATISTICS) B ON B.INST_ID = N.INSTANCE_NUMBER;
)sql";

// The kept segments' counters: a segment's five, written together, share
// their base time. Then each kept segment's counters at every snapshot: the
// total at its end as the live view computes it, and the growth since the
// time its interval counts from (never below 0: the rounding of a base may
// leave a counter a block short of 0 at its start-up).
const std::pair<const char*, const char*> kSegmentCounters[] = {{"logical reads", "LOGICAL_READS"},
                                                                {"physical reads", "PHYSICAL_READS"},
                                                                {"physical writes", "PHYSICAL_WRITES"},
                                                                {"db block changes", "DB_BLOCK_CHANGES"},
                                                                {"row lock waits", "ROW_LOCK_WAITS"}};

std::string kept_counters() {
  std::string pivot;
  for (const auto& [name, column] : kSegmentCounters) {
    const std::string stat = std::string("C.STATISTIC_NAME = '") + name + "'";
    pivot += std::string(", MAX(CASE WHEN ") + stat + " THEN C.BASE_VALUE END) AS B_" + column + ", MAX(CASE WHEN " +
             stat + " THEN C.RATE_PER_SEC END) AS R_" + column;
  }
  return "CREATE TEMP TABLE DEMO_SEG_COUNTER AS SELECT C.INST_ID, C.\"TS#\", C.\"OBJ#\", C.\"DATAOBJ#\", C.BASE_TIME" +
         pivot +
         " FROM SIM$SEGMENT_STATISTICS C JOIN DEMO_SEG_KEPT K ON K.INST_ID = C.INST_ID AND K.\"OBJ#\" = C.\"OBJ#\""
         " GROUP BY C.INST_ID, C.\"TS#\", C.\"OBJ#\", C.\"DATAOBJ#\", C.BASE_TIME";
}

std::string segment_history() {
  const auto total = [](const std::string& column, const char* at) {
    return "MAX(0, " + counter_in_life("C.B_" + column, "C.R_" + column, "A.PRESENT = 1", at, "A.TO_STARTUP") + ")";
  };
  std::string columns, values;
  for (const auto& [name, column] : kSegmentCounters) {
    columns += std::string(", ") + column + "_TOTAL, " + column + "_DELTA";
    values += ", " + total(column, "A.TO_END") + ", " + total(column, "A.TO_END") + " - " + total(column, "A.TO_FROM");
  }
  return "INSERT INTO DBA_HIST_SEG_STAT (SNAP_ID, DBID, INSTANCE_NUMBER, \"TS#\", \"OBJ#\", \"DATAOBJ#\"" + columns +
         ", CON_DBID, CON_ID) SELECT A.SNAP_ID, A.DBID, A.INSTANCE_NUMBER, C.\"TS#\", C.\"OBJ#\", C.\"DATAOBJ#\"" + values +
         ", A.DBID, 0 FROM DEMO_SEG_AT A JOIN DEMO_SEG_COUNTER C ON C.INST_ID = A.INSTANCE_NUMBER "
         "AND C.BASE_TIME = A.BASE_TIME ORDER BY A.SNAP_ID, A.INSTANCE_NUMBER, C.\"OBJ#\"";
}

std::string with_kept(std::string sql) {
  for (std::size_t at = sql.find("@KEPT@"); at != std::string::npos; at = sql.find("@KEPT@"))
    sql.replace(at, 6, std::to_string(kKeptPerStatistic));
  return sql;
}

}  // namespace

void write_access_patterns(sqlite3* db) {
  run_sql(db, kSegments);
}

void write_segment_history(sqlite3* db) {
  run_sql(db, with_kept(kKeptSegments));
  run_sql(db, kept_counters());
  run_sql(db, segment_history());
  run_sql(db, "DROP TABLE DEMO_SEG_AT; DROP TABLE DEMO_SEG_KEPT; DROP TABLE DEMO_SEG_COUNTER");
}

}  // namespace orvex::simdb::demo
