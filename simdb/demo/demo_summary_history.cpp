// What the database summary reads of the repository besides the statements,
// and the dictionary facts it counts, coherent with the areas before it:
//
// - per snapshot and instance, the metric summaries of group 2 and the SGA
//   and PGA figures (the cumulative counters are the live ones', written
//   with the snapshots); the current metric summaries;
// - the current segment statistics by name, from each instance's counters
//   (GV$SEGSTAT) and the dictionary's names;
// - the journals' LOB, a LOB partition of the ledger and an index of another
//   owner among the segment statistics by name;
// - lock and expiry dates of the locked and expired
//   accounts, two accounts older than the database, public synonyms and a
//   public database link, and table statistics rows (some locked, some
//   stale).

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

namespace {

// A value that is not a number gives `otherwise`, 0 unless the caller passes something else. Such
// an instance id would file its figures under instance 0 below instead of stopping the build.
double number(const Value& v, double otherwise = 0) { return v.is_number() ? v.as_number() : otherwise; }

// A percentage metric to invent summaries for. `id`, `name` and `unit` go into the rows as they
// stand.
struct Metric {
  const char* name;
  double id;
  const char* unit;
  // Bounds for the drawn average, not for the extremes written beside it: MINVAL is 0.9 of the
  // average, so an average of 96.5 gives 86.85, below `lo`.
  double lo, hi;
};
// One generator runs through this table in order for each snapshot, so adding or moving an entry
// changes the figures of those after it. The history loop finds the CPU entry by its exact name,
// so a renamed entry loses its day and night shape.
const Metric kMetrics[] = {{"Buffer Cache Hit Ratio", 2000, "% (LogRead - PhyRead)/LogRead", 96.5, 99.5},
                           {"Library Cache Hit Ratio", 2112, "% Hits/Pins", 99.0, 99.9},
                           {"PGA Cache Hit %", 2115, "% Bytes/TotalBytes", 94.0, 99.0},
                           {"Host CPU Utilization (%)", 2057, "% Busy/(Idle+Busy)", 18.0, 62.0}};

}  // namespace

// Public synonyms and a public database link, written with the dictionary.
void write_public_synonyms(Writer& out) {
  // The cross join writes the five objects once per row of V$DATABASE and takes their dates from
  // there; without a row nothing is written. The ids are fixed and must stay apart from those of
  // segments, because the segment statistics join DBA_OBJECTS on OBJECT_ID and a shared id would
  // count a segment twice.
  run_sql(out.db(), R"sql(
INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS, TEMPORARY,
                         GENERATED, SECONDARY, ORACLE_MAINTAINED)
SELECT 'PUBLIC', X.NAME, X.ID, X.TYPE, D.CREATED, D.CREATED, 'VALID', 'N', 'N', 'N', X.ORACLE
  FROM "V$DATABASE" D
  CROSS JOIN (SELECT 'DUAL' AS NAME, 96001 AS ID, 'SYNONYM' AS TYPE, 'Y' AS ORACLE
              UNION ALL SELECT 'DBMS_OUTPUT', 96002, 'SYNONYM', 'Y'
              UNION ALL SELECT 'DBA_USERS', 96003, 'SYNONYM', 'Y'
              UNION ALL SELECT 'ORDERS', 96004, 'SYNONYM', 'N'
              UNION ALL SELECT 'DWH_LINK', 96005, 'DATABASE LINK', 'N') X;
)sql");
}

// Needs the dictionary, the snapshots, the SGA and PGA figures and SIM$SEGSTAT (filled by
// write_system_counters) to be there already: what is absent gives no rows, not an error. Run it
// once per database, since its inserts do not look for rows of an earlier run.
void write_summary_history(Writer& out, const Cluster& cluster) {
  sqlite3* db = out.db();
  // The three extra segments get counters made from their object number. For 91001, 91001 % 97 + 3
  // is 18, so its logical reads (scale 10) start at 180000 on instance 1 and 360000 on instance 2;
  // 91001 % 7 + 1 is 2, so they grow by 20 a second on either. An account that is 'EXPIRED &
  // LOCKED' matches both date updates. The IS NULL tests keep dates already set, and
  // ARCHIVE_OWNER, inserted after the updates, keeps its empty expiry date.
  std::string facts = R"sql(
-- The current segment statistics by name: each instance's counters and the
-- dictionary's names of their objects.
INSERT INTO SIM$SEGMENT_STATISTICS (INST_ID, OWNER, OBJECT_NAME, SUBOBJECT_NAME, TABLESPACE_NAME, "TS#", "OBJ#",
                                    "DATAOBJ#", OBJECT_TYPE, STATISTIC_NAME, "STATISTIC#", BASE_VALUE, RATE_PER_SEC,
                                    BASE_TIME, CON_ID)
SELECT S.INST_ID, O.OWNER, O.OBJECT_NAME, O.SUBOBJECT_NAME, 'USERS', S."TS#", S."OBJ#", S."DATAOBJ#", O.OBJECT_TYPE,
       S.STATISTIC_NAME, S."STATISTIC#", S.BASE_VALUE, S.RATE_PER_SEC, S.BASE_TIME, S.CON_ID
  FROM SIM$SEGSTAT S
  JOIN DBA_OBJECTS O ON O.OBJECT_ID = S."OBJ#";

-- A LOB partition of the ledger and a reporting user's index on the
-- employees in the dictionary; with the journals' LOB, among the segments
-- counted by name (and so kept by the repository).
INSERT INTO DBA_LOBS (OWNER, TABLE_NAME, COLUMN_NAME, SEGMENT_NAME, TABLESPACE_NAME, INDEX_NAME, CHUNK, CACHE,
                      LOGGING, IN_ROW, PARTITIONED, SECUREFILE, SEGMENT_CREATED)
VALUES ('FIN_CORE', 'LEDGER_ENTRIES', 'MEMO', 'SYS_LOB0000091002C00009$$', 'FIN_DATA', 'SYS_IL0000091002C00009$$',
        8192, 'NO', 'YES', 'YES', 'YES', 'YES', 'YES');
INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, UNIQUENESS,
                         TABLESPACE_NAME, STATUS, PARTITIONED, VISIBILITY, LOGGING)
VALUES ('RPT_USER', 'EMP_RPT_IX', 'NORMAL', 'HR_BATCH', 'EMPLOYEES', 'TABLE', 'NONUNIQUE', 'USERS', 'VALID', 'NO',
        'VISIBLE', 'YES');
INSERT INTO DBA_IND_COLUMNS (INDEX_OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION,
                             COLUMN_LENGTH, CHAR_LENGTH, DESCEND)
SELECT 'RPT_USER', 'EMP_RPT_IX', C.OWNER, C.TABLE_NAME, C.COLUMN_NAME, 1, C.DATA_LENGTH, C.CHAR_LENGTH, 'ASC'
  FROM DBA_TAB_COLUMNS C
 WHERE C.OWNER = 'HR_BATCH' AND C.TABLE_NAME = 'EMPLOYEES' AND C.COLUMN_ID = 2;
INSERT INTO SIM$SEGMENT_STATISTICS (INST_ID, OWNER, OBJECT_NAME, SUBOBJECT_NAME, TABLESPACE_NAME, "TS#", "OBJ#",
                                    "DATAOBJ#", OBJECT_TYPE, STATISTIC_NAME, "STATISTIC#", BASE_VALUE, RATE_PER_SEC,
                                    BASE_TIME, CON_ID)
SELECT I.INST_ID, O.OWNER, O.OBJECT_NAME, O.SUBOBJECT_NAME, 'USERS', 4, O."OBJ#", O."OBJ#", O.OBJECT_TYPE,
       N.NAME, N.NO, (O."OBJ#" % 97 + 3) * 1000 * N.SCALE * I.INST_ID, (O."OBJ#" % 7 + 1) * N.SCALE,
       @NOW@, 0
  FROM (SELECT 91001 AS "OBJ#", L.OWNER, L.SEGMENT_NAME AS OBJECT_NAME, NULL AS SUBOBJECT_NAME, 'LOB' AS OBJECT_TYPE
          FROM DBA_LOBS L
         WHERE L.OWNER = 'FIN_CORE' AND L.TABLE_NAME = 'JOURNALS'
        UNION ALL SELECT 91003, 'FIN_CORE', 'SYS_LOB0000091002C00009$$', 'SYS_LOB_P1', 'LOB PARTITION'
        UNION ALL SELECT 91004, 'RPT_USER', 'EMP_RPT_IX', NULL, 'INDEX') O
  CROSS JOIN (SELECT INST_ID FROM "GV$INSTANCE") I
  CROSS JOIN (SELECT 'logical reads' AS NAME, 0 AS NO, 10 AS SCALE
              UNION ALL SELECT 'physical reads', 1, 1
              UNION ALL SELECT 'db block changes', 2, 2
              UNION ALL SELECT 'row lock waits', 3, 0.01) N;

-- Lock and expiry dates of the accounts that are locked or expired, and two
-- accounts older than the database.
UPDATE DBA_USERS SET LOCK_DATE = CREATED + 30 WHERE ACCOUNT_STATUS LIKE '%LOCKED%' AND LOCK_DATE IS NULL;
UPDATE DBA_USERS SET EXPIRY_DATE = CREATED + 30 WHERE ACCOUNT_STATUS LIKE 'EXPIRED%' AND EXPIRY_DATE IS NULL;
INSERT INTO DBA_USERS (USERNAME, USER_ID, ACCOUNT_STATUS, LOCK_DATE, EXPIRY_DATE, DEFAULT_TABLESPACE,
                       TEMPORARY_TABLESPACE, CREATED, PROFILE, ORACLE_MAINTAINED)
SELECT 'LEGACY_ETL', 140, 'EXPIRED & LOCKED', D.CREATED - 200, D.CREATED - 200, 'USERS', 'TEMP', D.CREATED - 400,
       'APP_PROFILE', 'N'
  FROM "V$DATABASE" D
UNION ALL
SELECT 'ARCHIVE_OWNER', 141, 'LOCKED', D.CREATED - 20, NULL, 'APP_DATA', 'TEMP', D.CREATED - 90, 'APP_PROFILE', 'N'
  FROM "V$DATABASE" D;

-- The optimizer statistics of each application table: some locked, some
-- stale.
INSERT INTO DBA_TAB_STATISTICS (OWNER, TABLE_NAME, OBJECT_TYPE, NUM_ROWS, BLOCKS, SAMPLE_SIZE, LAST_ANALYZED,
                                GLOBAL_STATS, USER_STATS, STATTYPE_LOCKED, STALE_STATS, SCOPE)
SELECT T.OWNER, T.TABLE_NAME, 'TABLE', T.NUM_ROWS, T.BLOCKS, T.SAMPLE_SIZE, T.LAST_ANALYZED, T.GLOBAL_STATS,
       T.USER_STATS,
       CASE WHEN T.TABLE_NAME IN ('PAYROLL_STAGE', 'STOCK_FEED') THEN 'ALL' END,
       CASE WHEN T.TABLE_NAME IN ('ORDERS', 'JOB_RUNS') THEN 'YES' ELSE 'NO' END, 'SHARED'
  FROM DBA_TABLES T
 WHERE T.OWNER NOT IN ('SYS', 'SYSTEM');

)sql";
  char now_days[32];
  // Ten decimals of a day resolve about 9 microseconds; the six that std::to_string gives would
  // round the time to nearly a tenth of a second.
  std::snprintf(now_days, sizeof now_days, "%.10f", cluster.now.days());
  // Replaces the first @NOW@ alone, which is enough while the text holds one; a second would reach
  // SQLite as it stands. The 5 is the marker's length, and if the marker is gone replace throws
  // std::out_of_range.
  facts.replace(facts.find("@NOW@"), 5, now_days);
  run_sql(db, facts.c_str());

  // Values are added by position, so the order of these columns and of the values in metrics.add
  // must change together.
  Writer::Batch metrics(out, "DBA_HIST_SYSMETRIC_SUMMARY",
                        {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "BEGIN_TIME", "END_TIME", "INTSIZE", "GROUP_ID",
                         "METRIC_ID", "METRIC_NAME", "METRIC_UNIT", "NUM_INTERVAL", "MINVAL", "MAXVAL", "AVERAGE",
                         "STANDARD_DEVIATION", "CON_DBID", "CON_ID"});
  Writer::Batch sga(out, "DBA_HIST_SGA", {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "NAME", "VALUE", "CON_DBID", "CON_ID"});
  Writer::Batch pga(out, "DBA_HIST_PGASTAT",
                    {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "NAME", "VALUE", "CON_DBID", "CON_ID"});

  // The live figures by instance, read once and used again for each of its snapshots.
  std::map<int, std::vector<std::pair<std::string, double>>> sga_rows, pga_rows;
  for (const Row& r : read_rows(db, "SELECT INST_ID, NAME, VALUE FROM \"GV$SGA\""))
    sga_rows[static_cast<int>(number(column(r, "INST_ID")))].emplace_back(column(r, "NAME").to_string(),
                                                                         number(column(r, "VALUE")));
  for (const Row& r : read_rows(db, "SELECT INST_ID, NAME, VALUE FROM \"GV$PGASTAT\" WHERE NAME IN "
                                    "('total PGA inuse', 'total PGA allocated', 'aggregate PGA target parameter')"))
    pga_rows[static_cast<int>(number(column(r, "INST_ID")))].emplace_back(column(r, "NAME").to_string(),
                                                                         number(column(r, "VALUE")));

  // The order decides only the order of the rows written: each snapshot seeds its own generator,
  // so its figures do not depend on its neighbours.
  const std::vector<Row> snaps = read_rows(
      db,
      "SELECT S.SNAP_ID, S.DBID, S.INSTANCE_NUMBER, S.BEGIN_INTERVAL_TIME, S.END_INTERVAL_TIME "
      "FROM DBA_HIST_SNAPSHOT S ORDER BY S.INSTANCE_NUMBER, S.SNAP_ID");
  for (const Row& s : snaps) {
    const double snap = number(column(s, "SNAP_ID"));
    const double dbid = number(column(s, "DBID"));
    const int inst = static_cast<int>(number(column(s, "INSTANCE_NUMBER")));
    const DateTime begin = DateTime::from_days(number(column(s, "BEGIN_INTERVAL_TIME")));
    const DateTime end = DateTime::from_days(number(column(s, "END_INTERVAL_TIME")));
    // Seeded by instance and snapshot, so a rebuild repeats the figures and adding or removing a
    // snapshot leaves the others as they were.
    Rng rng(hash64("summary/" + std::to_string(inst) + "/" + std::to_string(static_cast<long>(snap))));
    const int hour = begin.hour();
    // The hour the interval begins in decides: 08:00 to 19:59 is busy, and one that begins at
    // 20:00 is already quiet.
    const double busy = hour >= 8 && hour < 20 ? 1.0 : 0.35;
    for (const Metric& m : kMetrics) {
      // Compared as a std::string, because == on two `const char*` compares addresses, not text.
      const bool cpu = std::string(m.name) == "Host CPU Utilization (%)";
      // With bounds 18 and 62 a busy hour gives 48.8 to 62 (18 + 44 * 0.7 up to 18 + 44), a quiet
      // one about 28.8 to 33.4. The cache ratios ignore the hour.
      const double avg = cpu ? m.lo + (m.hi - m.lo) * busy * rng.real(0.7, 1.0) : rng.real(m.lo, m.hi);
      const double v = std::round(avg * 1000) / 1000;
      // Minimum and maximum derive from the rounded average, so they enclose it. The cap keeps a
      // percentage possible: an average of 98 gives 88.2 and 102.9, written as 100.
      metrics.add({snap, dbid, inst, begin, end, 360000, 2, m.id, m.name, m.unit, 60, std::round(v * 0.9 * 100) / 100,
                   std::min(100.0, std::round(v * 1.05 * 100) / 100), v, std::round(rng.real(0.1, 2.5) * 100) / 100,
                   dbid, 0});
    }
    // An instance without SGA figures gets an empty list from the map, and so no rows. The sizes
    // are the same in each snapshot.
    for (const auto& [name, value] : sga_rows[inst]) sga.add({snap, dbid, inst, name, value, dbid, 0});
    for (const auto& [name, value] : pga_rows[inst]) {
      // The target is a setting and stays as it is; the amounts in use and allocated vary from 85
      // to 110 percent of the live figure, so 1000 becomes 850 to 1100.
      const double v = name == "aggregate PGA target parameter" ? value : std::round(value * rng.real(0.85, 1.1));
      pga.add({snap, dbid, inst, name, v, dbid, 0});
    }
  }

  // The current metric summaries of the last hour.
  for (const Instance& inst : cluster.instances) {
    // The prefix differs from the history's, so these draws do not repeat those of a snapshot.
    Rng rng(hash64("summary-now/" + std::to_string(inst.id)));
    for (const Metric& m : kMetrics) {
      // No day shape here: the CPU figure falls anywhere from 18 to 62, whatever the hour of
      // `now`.
      const double v = std::round(rng.real(m.lo, m.hi) * 1000) / 1000;
      // The interval is given twice and must agree: 3600 seconds back from `now` are the 360000
      // hundredths in INTSIZE_CSEC. Columns are paired with their values by name here, so their
      // order is free.
      out.insert("GV$SYSMETRIC_SUMMARY", {{"INST_ID", inst.id},
                                          {"BEGIN_TIME", cluster.now.add_seconds(-3600)},
                                          {"END_TIME", cluster.now},
                                          {"INTSIZE_CSEC", 360000},
                                          {"GROUP_ID", 2},
                                          {"METRIC_ID", m.id},
                                          {"METRIC_NAME", m.name},
                                          {"NUM_INTERVAL", 60},
                                          {"MAXVAL", std::min(100.0, v * 1.05)},
                                          {"MINVAL", v * 0.9},
                                          {"AVERAGE", v},
                                          {"STANDARD_DEVIATION", 1.2},
                                          {"METRIC_UNIT", m.unit},
                                          {"CON_ID", 0}});
    }
  }

}

}  // namespace orvex::simdb::demo
