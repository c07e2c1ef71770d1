// The demo's snapshot repository, in the log-on user's (SYSTEM's) own
// schema: settings (1, 7, 3, 30); one snapshot an hour for the last eight
// days at the hours of instance 1's workload-repository snapshots, up to the
// clock's last full hour; the collection job enabled and scheduled; the
// tables with their columns, primary-key indexes, sizes and comments in
// the dictionary.
//
// Every snapshot is taken from the demo's own workload on instance 1: its
// time model, statistics and waits are the growth of the live counters
// (GV$SYS_TIME_MODEL, GV$SYSSTAT, GV$SYSTEM_EVENT) over its interval, in
// their own units, so its DB time is the workload repository's over the
// same hour; its top tables the growth of their segments' counters
// (GV$SEGSTAT); its top SQL the growth of instance 1's statements over
// it, from the same cursors as GV$SQL (demo_repository_sql.cpp). AWR_STAT agrees with
// MAWR_SYSSTAT as the install script's view computes it, its times in
// seconds. The first snapshot is the first after the repository was
// installed: with no earlier counters it covers the time since the instance
// started, and it is invalid. Instance 1 has not restarted within the eight
// days, so no snapshot starts a new instance life.

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb {
namespace demo {

namespace {

std::string days(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// The repository's own objects: its tables, views and package.
struct Object {
  const char* name;
  const char* type;
  const char* comment;
  double row_len;
  std::vector<std::string> key;
};
const Object kObjects[] = {
    {"MAWR_CONTROL", "TABLE", "Manual AWR 수집 설정", 12, {}},
    {"MAWR_SNAPSHOT", "TABLE", "Manual AWR 스냅샷", 48, {"SNAP_ID"}},
    {"MAWR_SYSSTAT", "TABLE", "Manual AWR 시스템 통계", 40, {"SNAP_ID", "STAT_TYPE", "STAT_NAME"}},
    {"MAWR_SEGSTAT", "TABLE", "Manual AWR 테이블 통계", 44, {"SNAP_ID", "TABLE_OWNER", "TABLE_NAME"}},
    {"MAWR_SQLSTAT", "TABLE", "Manual AWR SQL 통계", 420, {"SNAP_ID", "SQL_ID"}},
    {"AWR_SNAP", "VIEW", nullptr, 0, {}},
    {"AWR_STAT", "VIEW", nullptr, 0, {}},
    {"PKG_MAWR", "PACKAGE", nullptr, 0, {}},
    {"PKG_MAWR", "PACKAGE BODY", nullptr, 0, {}},
};

// When the repository was installed: eight days before the last hour.
std::string installed_day(const Cluster& cluster) {
  const DateTime now = cluster.now;
  const DateTime last_hour = DateTime::from_civil(now.year(), now.month(), now.day(), now.hour());
  return days(last_hour.add_days(-8).add_seconds(-1800).days());
}

}  // namespace

void write_repository_objects(Writer& out, const Cluster& cluster) {
  const std::string installed = installed_day(cluster);
  const auto object_row = [&](const std::string& name, const std::string& type, int id) {
    const bool segment = type == "TABLE" || type == "INDEX";
    run_sql(out.db(), "INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, DATA_OBJECT_ID, OBJECT_TYPE, CREATED,"
                  " LAST_DDL_TIME, STATUS, TEMPORARY, GENERATED, SECONDARY, ORACLE_MAINTAINED) VALUES ('SYSTEM', '" +
                  name + "', " + std::to_string(id) + ", " + (segment ? std::to_string(id) : "NULL") + ", '" +
                  type + "', " + installed + ", " + installed + ", 'VALID', 'N', 'N', 'N', 'N')");
  };
  int id = 95001;
  for (const Object& o : kObjects) {
    object_row(o.name, o.type, id++);
    if (std::string(o.type) == "TABLE" && !o.key.empty()) object_row(std::string(o.name) + "_PK", "INDEX", id + 100);
  }
}

void write_repository(Writer& out, const Cluster& cluster) {
  sqlite3* db = out.db();
  const DateTime now = cluster.now;
  const DateTime last_hour = DateTime::from_civil(now.year(), now.month(), now.day(), now.hour());
  // The workload repository's snapshots end a few seconds after the hour;
  // the repository's own are taken at the same times on instance 1, each
  // from the one before it (the first from the instance's start-up).
  run_sql(db, "CREATE TEMP TABLE MAWR$DEMO AS "
              "WITH H AS (SELECT S.SNAP_ID AS HIST_ID, S.BEGIN_INTERVAL_TIME AS B, S.END_INTERVAL_TIME AS E,"
              "                  S.STARTUP_TIME AS ST, LAG(S.END_INTERVAL_TIME) OVER (ORDER BY S.SNAP_ID) AS PE"
              "             FROM DBA_HIST_SNAPSHOT S WHERE S.INSTANCE_NUMBER = 1) "
              "SELECT ROW_NUMBER() OVER (ORDER BY HIST_ID) AS N, H.* FROM H"
              " WHERE E > " + days(last_hour.add_days(-8).add_seconds(60).days()) + " AND E < " + days(last_hour.add_seconds(60).days()));
  run_sql(db, "ALTER TABLE MAWR$DEMO ADD COLUMN FR REAL");
  run_sql(db, "ALTER TABLE MAWR$DEMO ADD COLUMN SCALE REAL");
  run_sql(db, "ALTER TABLE MAWR$DEMO ADD COLUMN CPU REAL");
  run_sql(db, "UPDATE MAWR$DEMO SET FR = CASE N WHEN 1 THEN ST ELSE PE END,"
              " SCALE = CASE N WHEN 1 THEN (E - ST) / (E - B) ELSE 1 END");

  run_sql(db, "INSERT INTO MAWR_CONTROL (SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN) VALUES (1, 7, 3, 30)");

  // System values: instance 1's live counters at the snapshot's end less
  // those at its start, in their own units (times and waits in
  // microseconds, statistics in counts): the time model, the statistics
  // the analysis and AWR_STAT read, and the wait time of each event the
  // sessions wait on (not the idle ones, nor the background's System I/O).
  // A counter of T on instance 1 at the snapshot D's end (E) or start (FR).
  const auto counter_at = [](const std::string& base, const std::string& rate, const char* time) {
    return counter_in_life(base, rate, "D.ST = I.STARTUP_TIME", std::string("SIM$SHAPED(T.BASE_TIME, D.") + time + ")",
                           "SIM$SHAPED(T.BASE_TIME, D.ST)");
  };
  const auto growth = [&](const std::string& base, const std::string& rate) {
    return "(" + counter_at(base, rate, "E") + ") - (" + counter_at(base, rate, "FR") + ")";
  };
  const std::string snapshots = " FROM MAWR$DEMO D JOIN \"GV$INSTANCE\" I ON I.INST_ID = 1 ";
  run_sql(db, "INSERT INTO MAWR_SYSSTAT (SNAP_ID, STAT_TYPE, STAT_ID, STAT_NAME, VALUE)"
              " SELECT D.N, 'TIME', T.STAT_ID, T.STAT_NAME, " + growth("T.BASE_VALUE", "T.RATE_PER_SEC") + snapshots +
              " JOIN SIM$SYS_TIME_MODEL T ON T.INST_ID = 1 AND T.STAT_NAME IN ('DB time', 'DB CPU')"
              " UNION ALL"
              " SELECT D.N, 'STAT', T.\"STATISTIC#\", T.NAME, " + growth("T.BASE_VALUE", "T.RATE_PER_SEC") + snapshots +
              " JOIN SIM$SYSSTAT T ON T.INST_ID = 1 AND T.NAME IN ('session logical reads', 'physical reads',"
              "                                                 'execute count', 'user commits', 'user rollbacks')"
              " UNION ALL"
              " SELECT D.N, 'EVENT', T.EVENT_ID, T.EVENT, " + growth("T.BASE_TIME_WAITED_MICRO", "T.MICRO_PER_SEC") +
              snapshots + " JOIN SIM$SYSTEM_EVENT T ON T.INST_ID = 1 AND T.WAIT_CLASS NOT IN ('Idle', 'System I/O')"
              "   AND T.MICRO_PER_SEC > 0"
              " ORDER BY 1, 2, 4");
  run_sql(db, "UPDATE MAWR$DEMO SET CPU = (SELECT VALUE FROM MAWR_SYSSTAT WHERE SNAP_ID = N AND STAT_TYPE = 'TIME'"
              "                                                          AND STAT_NAME = 'DB CPU')");
  run_sql(db, "INSERT INTO MAWR_SNAPSHOT (SNAP_ID, FR_TIME, TO_TIME, STARTUP_TIME, SNAP_LEVEL, SNAP_TOPN, VALID_YN,"
              "                           CPU_USAGE, MEMORY_USAGE)"
              " SELECT N, FR, E, ST, 3, 30, CASE N WHEN 1 THEN 0 ELSE 1 END,"
              "        ROUND(100.0 * CPU / 1000000 / ((E - FR) * 86400 * 32) + 6 + (N % 5), 2),"
              "        ROUND(71 + (N % 9) * 0.35, 2)"
              "   FROM MAWR$DEMO");

  // The top SQL: the statements of instance 1's shared pool.
  write_repository_sql(out, cluster);

  // The top tables: the applications' ten busiest of each snapshot by
  // logical reads, each the growth of its segments' live counters on
  // instance 1 over the snapshot (from 0 at the start-up, as the workload
  // repository has it).
  const auto segment_at = [&](const char* time) {
    return "MAX(0, " + counter_at("T.BASE_VALUE", "T.RATE_PER_SEC", time) + ")";
  };
  const std::string segment_growth = segment_at("E") + " - " + segment_at("FR");
  const auto sum_of = [&](const char* name) {
    return "SUM(CASE WHEN T.STATISTIC_NAME = '" + std::string(name) + "' THEN " + segment_growth + " END)";
  };
  run_sql(db, "INSERT INTO MAWR_SEGSTAT (SNAP_ID, TABLE_OWNER, TABLE_NAME, LOGICAL_READS, PHYSICAL_READS,"
              "                          DB_BLOCK_CHANGES, ROW_LOCK_WAITS)"
              " SELECT N, OWNER, OBJECT_NAME, LR, PR, BC, RL FROM ("
              "  SELECT D.N, O.OWNER, O.OBJECT_NAME, " + sum_of("logical reads") + " AS LR, " + sum_of("physical reads") +
              " AS PR, " + sum_of("db block changes") + " AS BC, " + sum_of("row lock waits") + " AS RL,"
              "         ROW_NUMBER() OVER (PARTITION BY D.N ORDER BY " + sum_of("logical reads") +
              " DESC, O.OWNER, O.OBJECT_NAME) AS R" + snapshots +
              "    JOIN SIM$SEGSTAT T ON T.INST_ID = 1"
              "    JOIN DBA_OBJECTS O ON O.OBJECT_ID = T.\"OBJ#\" AND O.OBJECT_TYPE LIKE 'TABLE%'"
              "    JOIN DBA_USERS U ON U.USERNAME = O.OWNER AND U.ORACLE_MAINTAINED = 'N'"
              "   GROUP BY D.N, O.OWNER, O.OBJECT_NAME)"
              " WHERE R <= 10 AND LR > 0 ORDER BY N, R");

  // The two views of the install script, as tables of their own.
  const std::string unix_time = "ROUND(FR_TIME * 86400), 'unixepoch'";
  run_sql(db, "INSERT INTO AWR_SNAP (SNAP_ID, FR_TIME, TO_TIME, SNAP_DATE, SNAP_HOUR, SNAP_DAY, ELAP_TIME, STARTUP_TIME,"
              "                      SNAP_LEVEL, SNAP_TOPN, VALID_YN)"
              " SELECT SNAP_ID, FR_TIME, TO_TIME, strftime('%Y%m%d', " + unix_time + "), strftime('%H', " + unix_time +
              "), CASE strftime('%w', " + unix_time + ") WHEN '0' THEN 'SUN' WHEN '1' THEN 'MON' WHEN '2' THEN 'TUE'"
              " WHEN '3' THEN 'WED' WHEN '4' THEN 'THU' WHEN '5' THEN 'FRI' ELSE 'SAT' END,"
              " ROUND((TO_TIME - FR_TIME) * 86400), STARTUP_TIME, SNAP_LEVEL, SNAP_TOPN, VALID_YN FROM MAWR_SNAPSHOT");
  run_sql(db, "INSERT INTO AWR_STAT"
              " SELECT S.SNAP_ID, S.FR_TIME, S.TO_TIME, S.SNAP_DATE, S.SNAP_HOUR, S.SNAP_DAY, S.ELAP_TIME,"
              "        ROUND(V.DBT / 1000000, 2), ROUND(V.CPU / 1000000, 2), ROUND((V.DBT - V.CPU) / 1000000, 2),"
              "        V.EXECS, V.GETS, V.TRX, M.CPU_USAGE, M.MEMORY_USAGE,"
              "        ROUND(V.DBT / 1000000 / NULLIF(S.ELAP_TIME, 0), 2), ROUND(V.CPU / 1000000 / NULLIF(S.ELAP_TIME, 0), 2),"
              "        ROUND(V.EXECS / NULLIF(S.ELAP_TIME, 0), 2), ROUND(V.GETS / NULLIF(S.ELAP_TIME, 0), 2),"
              "        ROUND(V.TRX / NULLIF(S.ELAP_TIME, 0), 2)"
              "   FROM AWR_SNAP S JOIN MAWR_SNAPSHOT M ON M.SNAP_ID = S.SNAP_ID"
              "   LEFT JOIN (SELECT SNAP_ID,"
              "                     SUM(CASE WHEN STAT_TYPE = 'TIME' AND STAT_NAME = 'DB time' THEN VALUE END) AS DBT,"
              "                     SUM(CASE WHEN STAT_TYPE = 'TIME' AND STAT_NAME = 'DB CPU' THEN VALUE END) AS CPU,"
              "                     SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME = 'execute count' THEN VALUE END) AS EXECS,"
              "                     SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME = 'session logical reads' THEN VALUE END)"
              "                       AS GETS,"
              "                     SUM(CASE WHEN STAT_TYPE = 'STAT' AND STAT_NAME IN ('user commits', 'user rollbacks')"
              "                              THEN VALUE END) AS TRX"
              "                FROM MAWR_SYSSTAT GROUP BY SNAP_ID) V ON V.SNAP_ID = S.SNAP_ID");

  // The dictionary: objects, tables with their columns, primary-key
  // indexes, segments, comments.
  const std::string installed = installed_day(cluster);
  const std::string analyzed = days(last_hour.add_days(-1).days());
  for (const Object& o : kObjects) {
    if (std::string(o.type) != "TABLE") continue;
    const std::string table = o.name;
    // Whole 64 KB extents of the rows' bytes, at least one.
    const std::string bytes = "MAX(65536, CAST((COUNT(*) * " + std::to_string(o.row_len) +
                              " * 1.3 + 65535) / 65536 AS INTEGER) * 65536)";
    run_sql(db, "INSERT INTO DBA_SEGMENTS (OWNER, SEGMENT_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS)"
                " SELECT 'SYSTEM', '" + table + "', 'TABLE', 'USERS', " + bytes + ", " + bytes + " / 8192, " + bytes +
                " / 65536 FROM " + table);
    run_sql(db, "INSERT INTO DBA_TABLES (OWNER, TABLE_NAME, TABLESPACE_NAME, STATUS, NUM_ROWS, BLOCKS, AVG_ROW_LEN,"
                " LOGGING, PARTITIONED, TEMPORARY, LAST_ANALYZED, USER_STATS, GLOBAL_STATS)"
                " SELECT 'SYSTEM', '" + table + "', 'USERS', 'VALID', COUNT(*), " + bytes + " / 8192, " +
            std::to_string(o.row_len) + ", 'YES', 'NO', 'N', " + analyzed + ", 'NO', 'YES' FROM " + table);
    run_sql(db, "INSERT INTO DBA_TAB_COMMENTS (OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS) VALUES ('SYSTEM', '" + table +
                "', 'TABLE', '" + o.comment + "')");
    // The columns as the table holds them, with their statistics.
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &info, nullptr) != SQLITE_OK)
      throw std::runtime_error("demo repository: no columns of " + table);
    std::vector<std::pair<std::string, std::string>> columns;
    while (sqlite3_step(info) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)),
                           reinterpret_cast<const char*>(sqlite3_column_text(info, 2)));
    sqlite3_finalize(info);
    std::map<std::string, std::string> lengths;
    int position = 0;
    for (const auto& [column, declared] : columns) {
      ++position;
      const bool text = declared == "TEXT", date = declared == "DATE";
      const std::string length =
          text ? "(SELECT MAX(1, IFNULL(MAX(LENGTH(" + column + ")), 1)) FROM " + table + ")" : date ? "7" : "22";
      lengths[column] = length;
      run_sql(db, "INSERT INTO DBA_TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, NULLABLE,"
                  " COLUMN_ID, NUM_DISTINCT, DENSITY, NUM_NULLS, NUM_BUCKETS, LAST_ANALYZED, SAMPLE_SIZE, GLOBAL_STATS,"
                  " USER_STATS, AVG_COL_LEN, HISTOGRAM)"
                  " SELECT 'SYSTEM', '" + table + "', '" + column + "', '" +
              (text ? "VARCHAR2" : date ? "DATE" : "NUMBER") + "', " + length + ", 'Y', " +
              std::to_string(position) + ", COUNT(DISTINCT " + column + "), CASE COUNT(DISTINCT " + column +
              ") WHEN 0 THEN 0 ELSE 1.0 / COUNT(DISTINCT " + column + ") END, SUM(" + column +
              " IS NULL), 1, " + analyzed + ", COUNT(*), 'YES', 'NO', " + (text ? "10" : date ? "8" : "5") +
              ", 'NONE' FROM " + table);
    }
    if (o.key.empty()) continue;
    const std::string index = table + "_PK";
    const std::string index_bytes = "MAX(65536, CAST((COUNT(*) * " + std::to_string(8 + 12 * o.key.size()) +
                                    " * 1.4 + 65535) / 65536 AS INTEGER) * 65536)";
    run_sql(db, "INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, UNIQUENESS,"
                " TABLESPACE_NAME, STATUS, NUM_ROWS, DISTINCT_KEYS, LAST_ANALYZED, PARTITIONED, VISIBILITY, LOGGING)"
                " SELECT 'SYSTEM', '" + index + "', 'NORMAL', 'SYSTEM', '" + table + "', 'TABLE', 'UNIQUE', 'USERS',"
                " 'VALID', COUNT(*), COUNT(*), " + analyzed + ", 'NO', 'VISIBLE', 'YES' FROM " + table);
    run_sql(db, "INSERT INTO DBA_SEGMENTS (OWNER, SEGMENT_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS)"
                " SELECT 'SYSTEM', '" + index + "', 'INDEX', 'USERS', " + index_bytes + ", " + index_bytes +
                " / 8192, " + index_bytes + " / 65536 FROM " + table);
    for (std::size_t k = 0; k < o.key.size(); ++k)
      run_sql(db, "INSERT INTO DBA_IND_COLUMNS (INDEX_OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME,"
                  " COLUMN_POSITION, COLUMN_LENGTH, CHAR_LENGTH, DESCEND) SELECT 'SYSTEM', '" + index + "', 'SYSTEM', '" +
              table + "', '" + o.key[k] + "', " + std::to_string(k + 1) + ", " + lengths.at(o.key[k]) + ", 0, 'ASC'");
  }
  // The tablespace's use takes the repository's segments in.
  run_sql(db, "UPDATE DBA_TABLESPACE_USAGE_METRICS SET USED_SPACE = USED_SPACE + (SELECT SUM(BLOCKS) FROM DBA_SEGMENTS"
              " WHERE OWNER = 'SYSTEM' AND TABLESPACE_NAME = 'USERS' AND (SEGMENT_NAME LIKE 'MAWR%'))"
              " WHERE TABLESPACE_NAME = 'USERS'");
  run_sql(db, "UPDATE DBA_TABLESPACE_USAGE_METRICS SET USED_PERCENT = USED_SPACE * 100.0 / TABLESPACE_SIZE"
              " WHERE TABLESPACE_NAME = 'USERS'");

  // The collection job: hourly, enabled, next at the coming hour.
  run_sql(db, "INSERT INTO DBA_SCHEDULER_JOBS (OWNER, JOB_NAME, JOB_STYLE, JOB_CREATOR, JOB_TYPE, JOB_ACTION, SCHEDULE_TYPE,"
              " START_DATE, REPEAT_INTERVAL, ENABLED, AUTO_DROP, STATE, RUN_COUNT, FAILURE_COUNT, LAST_START_DATE,"
              " NEXT_RUN_DATE, COMMENTS)"
              " SELECT 'SYSTEM', 'JOB_MAWR_CREATE_SNAPSHOT', 'REGULAR', 'SYSTEM', 'PLSQL_BLOCK',"
              " 'BEGIN PKG_MAWR.CREATE_SNAPSHOT; END;', 'CALENDAR', " + installed +
              ", 'FREQ=HOURLY;INTERVAL=1;BYMINUTE=0;BYSECOND=0', 'TRUE', 'FALSE', 'SCHEDULED', COUNT(*), 0, MAX(TO_TIME),"
              " " + days(last_hour.add_seconds(3600).days()) +
              ", 'Manual AWR: one snapshot at the collection interval' FROM MAWR_SNAPSHOT");

  run_sql(db, "DROP TABLE MAWR$DEMO");
}

}  // namespace demo
}  // namespace orvex::simdb
