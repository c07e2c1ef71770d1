// The demo as one workload: the views a DBA puts side by side agree as they
// would on Oracle, at any clock time. Each identity compares two queries per
// instance, either their values at the clock or their rates over the minute
// after it (the counters' growth per second).

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>

#include "simdb/database.h"
#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

// Checks the demo's views against one another by moving the database clock and reading the same
// counters at different moments. In the tables of identities each row names two queries; check()
// has read() evaluate both for every instance, and the relation and tolerance decide the result.
// The later tests bracket a snapshot's figures between the live counters of the seconds around its
// end. The clock belongs to the database and affects every later query, so code that reads a live
// view has to know where the clock was left. Each test opens its own demo, so no clock setting
// carries over to the next test.
const std::filesystem::path kSource = ORVEX_SOURCE_DIR;
// Some texts below depend on this moment: the history test spells out 09:50 of this day as the
// start of its ten minutes, and the offsets of the other tests are chosen from a Sunday morning.
// Move them together with this constant.
const DateTime kNow = DateTime::from_civil(2026, 12, 27, 10, 0, 0);

// A query giving one value per instance: INST_ID, then the value.
enum class Read { Value, Rate };
// The text is only pointed to, so it has to outlive the Side. The string literals that the macros
// build do.
struct Side {
  Read read;
  const char* sql;
};
// Near bounds the difference in both directions. AtMost is one-sided: the left side may be smaller
// by any amount.
enum class Relation { Near, AtMost };
// One claim about two queries. There is no relation for "at least"; such a claim is written as
// AtMost with the minimum on the left, as where 0.85 must not exceed the segments' share of the
// logical reads.
struct Identity {
  const char* what;
  Side left;
  Relation relation;
  Side right;
  // A tolerance of 0.0 makes Near demand equal figures and gives AtMost no slack at all.
  double tolerance;  // relative
};

// A statistic, time model figure or metric of each instance, by name.
#define SYSSTAT(name) "SELECT INST_ID, VALUE FROM GV$SYSSTAT WHERE NAME = '" name "'"
// The name is joined to the SQL by literal concatenation, so the argument has to be a string
// literal and not a variable. Time model figures are in microseconds, which is why figures in
// centiseconds are multiplied by 10000 before they are compared with them.
#define TIME_MODEL(name) "SELECT INST_ID, VALUE FROM GV$SYS_TIME_MODEL WHERE STAT_NAME = '" name "'"
// The group is turned into text as it is written, so METRIC(2, ...) gives GROUP_ID = 2. The table
// below compares groups 2 and 3 with the same counter, group 3 being its short metric.
#define METRIC(group, name) \
  "SELECT INST_ID, VALUE FROM GV$SYSMETRIC WHERE GROUP_ID = " #group " AND METRIC_NAME = '" name "'"
// Microseconds since start-up times the instance's sessions that match.
#define UP_MICROS_OF(sessions) \
  "SELECT I.INST_ID, (SYSDATE - I.STARTUP_TIME) * 86400e6 * (SELECT COUNT(*) FROM GV$SESSION S " \
  "WHERE S.INST_ID = I.INST_ID AND S." sessions ") FROM GV$INSTANCE I"
// The sessions' sum of a statistic per instance.
#define SESSIONS(name)                                                                             \
  "SELECT V.INST_ID, SUM(V.VALUE) FROM GV$SESSTAT V JOIN GV$STATNAME N ON N.INST_ID = V.INST_ID " \
  "AND N.STATISTIC# = V.STATISTIC# WHERE N.NAME = '" name "' GROUP BY V.INST_ID"
// Like the macros above it gives INST_ID first and the value second, the order in which values()
// reads the columns.
#define PGASTAT(name) "SELECT INST_ID, VALUE FROM GV$PGASTAT WHERE NAME = '" name "'"
// The segments' sum of a statistic per instance, and a constant on every instance.
#define SEGMENTS(name) \
  "SELECT INST_ID, SUM(VALUE) AS VALUE FROM GV$SEGSTAT WHERE STATISTIC_NAME = '" name "' GROUP BY INST_ID"
// The second argument is a whole query used as a subselect, so it must name its columns INST_ID
// and VALUE. Segments with 930 reads on an instance with 1000 give 0.93. The inner join drops an
// instance that is missing on either side, and check() then fails on the number of instances.
#define SEGMENTS_PART(name, of) \
  "SELECT G.INST_ID, G.VALUE / I.VALUE FROM (" SEGMENTS(name) ") G JOIN (" of ") I ON I.INST_ID = G.INST_ID"
// The constant goes into the SQL as written. On the right of Near it is the middle of a band, and
// on the left of AtMost it is a minimum.
#define ON_EVERY_INSTANCE(value) "SELECT INST_ID, " #value " FROM GV$INSTANCE"
// The statistics job's sessions and cursors carry its job's name as their
// action.
#define STATS_JOB "'ORA$AT_OS_OPT_SY_%'"
// The hit ratio of logical and physical reads.
#define HIT_RATIO(logical, physical) \
  "SELECT L.INST_ID, 100 * (1 - P.VALUE / L.VALUE) FROM (" logical ") L JOIN (" physical ") P ON P.INST_ID = L.INST_ID"
// The last day of the workload repository: the kept SQL's sum of a delta,
// and a share of the growth of a counter of the instance's over the same
// snapshots.
#define LAST_DAY "(SELECT MAX(SNAP_ID) - 24 FROM DBA_HIST_SNAPSHOT)"
// The bound is exclusive, so that the sum covers 24 intervals. If the newest snapshot is 500,
// LAST_DAY is 476 and the deltas of snapshots 477 to 500 are added, which is the work between the
// ends of 476 and 500.
#define LAST_DAY_SQL(delta) \
  "SELECT INSTANCE_NUMBER, SUM(" delta ") FROM DBA_HIST_SQLSTAT WHERE SNAP_ID > " LAST_DAY " GROUP BY INSTANCE_NUMBER"
// Takes the counter at the newest snapshot less the counter at LAST_DAY, so it spans the same 24
// intervals as LAST_DAY_SQL. Both snapshots have to belong to one life of the instance, or the
// difference is not growth. The share scales the result: 0.75 turns it into the minimum that the
// kept SQL must reach.
#define LAST_DAY_GROWTH(share, table, name)                                                                     \
  "SELECT E.INSTANCE_NUMBER, " #share " * (E.VALUE - B.VALUE) FROM " table " E JOIN " table " B "              \
  "ON B.INSTANCE_NUMBER = E.INSTANCE_NUMBER AND B.STAT_NAME = E.STAT_NAME AND B.SNAP_ID = " LAST_DAY " "       \
  "WHERE E.STAT_NAME = '" name "' AND E.SNAP_ID = (SELECT MAX(SNAP_ID) FROM DBA_HIST_SNAPSHOT)"

// The workload repository over its last day on each instance: the kept
// segments' sum of a column of DBA_HIST_SEG_STAT over the last 24
// snapshots, and the growth of a statistic of DBA_HIST_SYSSTAT over the
// same hours.
#define HIST_DAY(alias, half_hours)                                                                   \
  " JOIN DBA_HIST_SNAPSHOT S ON S.SNAP_ID = " alias ".SNAP_ID AND S.INSTANCE_NUMBER = " alias          \
  ".INSTANCE_NUMBER WHERE S.END_INTERVAL_TIME > (SELECT MAX(M.END_INTERVAL_TIME) FROM DBA_HIST_SNAPSHOT M " \
  "WHERE M.INSTANCE_NUMBER = " alias ".INSTANCE_NUMBER) - 1 + " #half_hours " / 48.0"
// A delta already covers the hour before its snapshot, so 24 of them make a day. With a snapshot
// each hour and the last at 10:00, the half hour of 1 puts the limit at 10:30 the day before, and
// the ends from 11:00 to 10:00 are taken. The margin keeps a snapshot's milliseconds from deciding
// whether it counts.
#define HIST_SEGMENTS(column) \
  "SELECT G.INSTANCE_NUMBER AS INST_ID, SUM(G." column ") AS VALUE FROM DBA_HIST_SEG_STAT G" HIST_DAY("G", 1) \
  " GROUP BY G.INSTANCE_NUMBER"
// A counter's growth over 24 hours needs 25 readings, one more than the deltas need. The half hour
// of -1 therefore puts the limit at 09:30 the day before when the last end is 10:00, which lets in
// the 10:00 reading as well. The largest less the smallest value is the growth only as long as the
// counter did not start again in that window.
#define HIST_SYSSTAT(name)                                                                                    \
  "SELECT G.INSTANCE_NUMBER AS INST_ID, MAX(G.VALUE) - MIN(G.VALUE) AS VALUE FROM DBA_HIST_SYSSTAT G" HIST_DAY("G", -1) \
  " AND G.STAT_NAME = '" name "' GROUP BY G.INSTANCE_NUMBER"
// Works as SEGMENTS_PART does, but takes a whole query for the segments too, since the
// repository's sums are built by another macro.
#define HIST_PART(segments, instance) \
  "SELECT G.INST_ID, G.VALUE / I.VALUE FROM (" segments ") G JOIN (" instance ") I ON I.INST_ID = G.INST_ID"

// Both sides of a row must be in one unit. A database time of 100 centiseconds per second times
// 10000 is 1000000 microseconds per second, the rate of DB time with one session busy throughout,
// and average active sessions are multiplied by 1000000 for the same reason. Near against a
// constant describes a band: 0.93 with a tolerance of 0.07 accepts shares from 0.86 to 1.00,
// because check() never scales the tolerance by less than 1. An "at most" row often has a
// companion that sets the lower limit, so that empty views cannot satisfy both.
const Identity kIdentities[] = {
    {"executions per second are the execute count's rate", {Read::Value, METRIC(2, "Executions Per Sec")},
     Relation::Near, {Read::Rate, SYSSTAT("execute count")}, 0.01},
    {"the short metric too", {Read::Value, METRIC(3, "Executions Per Sec")}, Relation::Near,
     {Read::Rate, SYSSTAT("execute count")}, 0.01},
    {"physical reads per second", {Read::Value, METRIC(2, "Physical Reads Per Sec")}, Relation::Near,
     {Read::Rate, SYSSTAT("physical reads")}, 0.01},
    {"logical reads per second", {Read::Value, METRIC(2, "Logical Reads Per Sec")}, Relation::Near,
     {Read::Rate, SYSSTAT("session logical reads")}, 0.01},
    {"commits per second", {Read::Value, METRIC(2, "User Commits Per Sec")}, Relation::Near,
     {Read::Rate, SYSSTAT("user commits")}, 0.01},
    {"block changes per second", {Read::Value, METRIC(3, "DB Block Changes Per Sec")}, Relation::Near,
     {Read::Rate, SYSSTAT("db block changes")}, 0.01},
    {"database time per second, in centiseconds",
     {Read::Value, "SELECT INST_ID, VALUE * 10000 FROM GV$SYSMETRIC WHERE GROUP_ID = 3 "
                   "AND METRIC_NAME = 'Database Time Per Sec'"},
     Relation::Near, {Read::Rate, TIME_MODEL("DB time")}, 0.01},
    {"average active sessions",
     {Read::Value, "SELECT INST_ID, VALUE * 1000000 FROM GV$SYSMETRIC WHERE GROUP_ID = 2 "
                   "AND METRIC_NAME = 'Average Active Sessions'"},
     Relation::Near, {Read::Rate, TIME_MODEL("DB time")}, 0.01},
    {"the buffer cache hit ratio of the rates",
     {Read::Value, METRIC(2, "Buffer Cache Hit Ratio")}, Relation::Near,
     {Read::Value, "SELECT R.INST_ID, 100 * (1 - P.VALUE / R.VALUE) FROM "
                   "(SELECT INST_ID, VALUE FROM GV$SYSMETRIC WHERE GROUP_ID = 2 AND METRIC_NAME = 'Physical Reads Per Sec') P "
                   "JOIN (SELECT INST_ID, VALUE FROM GV$SYSMETRIC WHERE GROUP_ID = 2 "
                   "AND METRIC_NAME = 'Logical Reads Per Sec') R ON R.INST_ID = P.INST_ID"},
     0.001},
    {"the instance's DB time grows by its sessions'", {Read::Rate, TIME_MODEL("DB time")}, Relation::Near,
     {Read::Rate, "SELECT INST_ID, SUM(VALUE) FROM GV$SESS_TIME_MODEL WHERE STAT_NAME = 'DB time' GROUP BY INST_ID"},
     0.001},
    {"the time model's DB CPU and the statistics' CPU", {Read::Rate, TIME_MODEL("DB CPU")}, Relation::AtMost,
     {Read::Rate, "SELECT INST_ID, VALUE * 10000 FROM GV$SYSSTAT WHERE NAME = 'CPU used by this session'"}, 0.01},
    {"the shared pool's executions grow with the execute count",
     {Read::Rate, "SELECT INST_ID, SUM(EXECUTIONS) FROM GV$SQLAREA GROUP BY INST_ID"}, Relation::Near,
     {Read::Rate, SYSSTAT("execute count")}, 0.05},
    {"the shared pool's gets grow with the logical reads",
     {Read::Rate, "SELECT INST_ID, SUM(BUFFER_GETS) FROM GV$SQL GROUP BY INST_ID"}, Relation::Near,
     {Read::Rate, SYSSTAT("session logical reads")}, 0.05},
    {"the shared pool's reads grow with the physical reads",
     {Read::Rate, "SELECT INST_ID, SUM(DISK_READS) FROM GV$SQL GROUP BY INST_ID"}, Relation::Near,
     {Read::Rate, SYSSTAT("physical reads")}, 0.05},
    {"the cursors' elapsed time grows at most as DB time",
     {Read::Rate, "SELECT INST_ID, SUM(ELAPSED_TIME) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Rate, TIME_MODEL("DB time")}, 0.001},
    {"the cursors' elapsed time is at most DB time",
     {Read::Value, "SELECT INST_ID, SUM(ELAPSED_TIME) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, TIME_MODEL("DB time")}, 0.0},
    {"the cursors' CPU time is at most DB CPU",
     {Read::Value, "SELECT INST_ID, SUM(CPU_TIME) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, TIME_MODEL("DB CPU")}, 0.0},
    {"the cursors' executions are at most the execute count",
     {Read::Value, "SELECT INST_ID, SUM(EXECUTIONS) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, SYSSTAT("execute count")}, 0.0},
    {"the cursors' gets are at most the logical reads",
     {Read::Value, "SELECT INST_ID, SUM(BUFFER_GETS) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, SYSSTAT("session logical reads")}, 0.0},
    {"the cursors' reads are at most the physical reads",
     {Read::Value, "SELECT INST_ID, SUM(DISK_READS) FROM GV$SQL GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, SYSSTAT("physical reads")}, 0.0},
    {"the segments' logical reads are at most the instance's",
     {Read::Value, "SELECT INST_ID, SUM(VALUE) FROM GV$SEGSTAT WHERE STATISTIC_NAME = 'logical reads' "
                   "GROUP BY INST_ID"},
     Relation::AtMost, {Read::Value, SYSSTAT("session logical reads")}, 0.0},
    {"the segments' logical reads grow at most as the instance's",
     {Read::Rate, "SELECT INST_ID, SUM(VALUE) FROM GV$SEGSTAT WHERE STATISTIC_NAME = 'logical reads' "
                  "GROUP BY INST_ID"},
     Relation::AtMost, {Read::Rate, SYSSTAT("session logical reads")}, 0.001},
    {"the segments' physical reads grow at most as the instance's",
     {Read::Rate, "SELECT INST_ID, SUM(VALUE) FROM GV$SEGSTAT WHERE STATISTIC_NAME = 'physical reads' "
                  "GROUP BY INST_ID"},
     Relation::AtMost, {Read::Rate, SYSSTAT("physical reads")}, 0.001},
    {"the segments' block changes grow at most as the instance's",
     {Read::Rate, "SELECT INST_ID, SUM(VALUE) FROM GV$SEGSTAT WHERE STATISTIC_NAME = 'db block changes' "
                  "GROUP BY INST_ID"},
     Relation::AtMost, {Read::Rate, SYSSTAT("db block changes")}, 0.001},
    {"the segments' row lock waits grow as the event's waits",
     {Read::Rate, "SELECT INST_ID, SUM(VALUE) FROM GV$SEGSTAT WHERE STATISTIC_NAME = 'row lock waits' "
                  "GROUP BY INST_ID"},
     Relation::Near,
     {Read::Rate, "SELECT INST_ID, TOTAL_WAITS FROM GV$SYSTEM_EVENT WHERE EVENT = 'enq: TX - row lock contention'"},
     0.02},
    {"the segments hold most of the instance's logical reads",
     {Read::Value, SEGMENTS_PART("logical reads", SYSSTAT("session logical reads"))}, Relation::Near,
     {Read::Value, ON_EVERY_INSTANCE(0.93)}, 0.07},
    {"the segments hold most of the instance's physical reads",
     {Read::Value, SEGMENTS_PART("physical reads", SYSSTAT("physical reads"))}, Relation::Near,
     {Read::Value, ON_EVERY_INSTANCE(0.87)}, 0.07},
    {"the segments hold most of the instance's block changes",
     {Read::Value, SEGMENTS_PART("db block changes", SYSSTAT("db block changes"))}, Relation::Near,
     {Read::Value, ON_EVERY_INSTANCE(0.9)}, 0.07},
    {"the segments hold most of what DBWR wrote",
     {Read::Value, SEGMENTS_PART("physical writes",
                                 "SELECT W.INST_ID, W.VALUE - NVL(D.VALUE, 0) AS VALUE FROM GV$SYSSTAT W LEFT JOIN GV$SYSSTAT D "
                                 "ON D.INST_ID = W.INST_ID AND D.NAME = 'physical writes direct' "
                                 "WHERE W.NAME = 'physical writes'")},
     Relation::Near, {Read::Value, ON_EVERY_INSTANCE(0.9)}, 0.07},
    {"the segments' physical writes grow at most as the instance's",
     {Read::Rate, SEGMENTS("physical writes")}, Relation::AtMost, {Read::Rate, SYSSTAT("physical writes")}, 0.001},
    {"every instance writes a share of the blocks it changes",
     {Read::Value, "SELECT W.INST_ID, W.VALUE / C.VALUE FROM GV$SYSMETRIC W JOIN GV$SYSMETRIC C "
                   "ON C.INST_ID = W.INST_ID AND C.GROUP_ID = 2 AND C.METRIC_NAME = 'DB Block Changes Per Sec' "
                   "WHERE W.GROUP_ID = 2 AND W.METRIC_NAME = 'Physical Writes Per Sec'"},
     Relation::Near, {Read::Value, ON_EVERY_INSTANCE(0.07)}, 0.5},
    {"the segments' row lock waits are the event's waits", {Read::Value, SEGMENTS("row lock waits")},
     Relation::Near,
     {Read::Value, "SELECT INST_ID, TOTAL_WAITS FROM GV$SYSTEM_EVENT WHERE EVENT = 'enq: TX - row lock contention'"},
     0.02},
    {"the repository's segments read at most what their instance read over its last day",
     {Read::Value, HIST_SEGMENTS("LOGICAL_READS_DELTA")}, Relation::AtMost,
     {Read::Value, HIST_SYSSTAT("session logical reads")}, 0.0},
    {"the repository's segments missed the cache at most as often as their instance",
     {Read::Value, HIST_SEGMENTS("PHYSICAL_READS_DELTA")}, Relation::AtMost,
     {Read::Value, HIST_SYSSTAT("physical reads")}, 0.0},
    {"the repository's segments hold most of their instance's logical reads", {Read::Value, ON_EVERY_INSTANCE(0.85)},
     Relation::AtMost,
     {Read::Value, HIST_PART(HIST_SEGMENTS("LOGICAL_READS_DELTA"), HIST_SYSSTAT("session logical reads"))}, 0.0},
    {"the repository's segments hold most of their instance's physical reads", {Read::Value, ON_EVERY_INSTANCE(0.8)},
     Relation::AtMost, {Read::Value, HIST_PART(HIST_SEGMENTS("PHYSICAL_READS_DELTA"), HIST_SYSSTAT("physical reads"))},
     0.0},
    {"the repository's segments' hit ratio is the instance's",
     {Read::Value, HIT_RATIO(HIST_SEGMENTS("LOGICAL_READS_DELTA"), HIST_SEGMENTS("PHYSICAL_READS_DELTA"))},
     Relation::Near, {Read::Value, HIT_RATIO(SYSSTAT("session logical reads"), SYSSTAT("physical reads"))}, 0.02},
    {"the hit ratio since start-up is the metric's",
     {Read::Value, HIT_RATIO(SYSSTAT("session logical reads"), SYSSTAT("physical reads"))}, Relation::Near,
     {Read::Value, METRIC(2, "Buffer Cache Hit Ratio")}, 0.01},
    {"the segments' mix of logical and physical reads is the metric's",
     {Read::Value, HIT_RATIO(SEGMENTS("logical reads"), SEGMENTS("physical reads"))}, Relation::Near,
     {Read::Value, METRIC(2, "Buffer Cache Hit Ratio")}, 0.015},
    {"the sessions' PGA is at most the instance's allocated PGA",
     {Read::Value, SESSIONS("session pga memory")},
     Relation::AtMost, {Read::Value, PGASTAT("total PGA allocated")}, 0.0},
    {"the processes' PGA is at most the instance's allocated PGA",
     {Read::Value, "SELECT INST_ID, SUM(PGA_ALLOC_MEM) FROM GV$PROCESS GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, PGASTAT("total PGA allocated")}, 0.0},
    {"the processes' PGA in use is at most the instance's",
     {Read::Value, "SELECT INST_ID, SUM(PGA_USED_MEM) FROM GV$PROCESS GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, PGASTAT("total PGA inuse")}, 0.0},
    {"the processes' PGA is their sessions'",
     {Read::Value, "SELECT INST_ID, SUM(PGA_ALLOC_MEM) FROM GV$PROCESS GROUP BY INST_ID"}, Relation::Near,
     {Read::Value, SESSIONS("session pga memory")},
     0.01},
    {"the processes' memory by category adds up to their PGA",
     {Read::Value, "SELECT INST_ID, SUM(ALLOCATED) FROM GV$PROCESS_MEMORY GROUP BY INST_ID"}, Relation::Near,
     {Read::Value, "SELECT INST_ID, SUM(PGA_ALLOC_MEM) FROM GV$PROCESS GROUP BY INST_ID"}, 0.01},
    {"the processes' memory in use by category is at most their PGA in use",
     {Read::Value, "SELECT INST_ID, SUM(USED) FROM GV$PROCESS_MEMORY GROUP BY INST_ID"}, Relation::AtMost,
     {Read::Value, "SELECT INST_ID, SUM(PGA_USED_MEM) FROM GV$PROCESS GROUP BY INST_ID"}, 0.0},
    {"the active work areas fit in the PGA in use",
     {Read::Value, "SELECT I.INST_ID, NVL(SUM(W.ACTUAL_MEM_USED), 0) FROM GV$INSTANCE I "
                   "LEFT JOIN GV$SQL_WORKAREA_ACTIVE W ON W.INST_ID = I.INST_ID GROUP BY I.INST_ID"},
     Relation::AtMost, {Read::Value, PGASTAT("total PGA inuse")}, 0.0},
    {"the largest work area is at most the PGA ever allocated",
     {Read::Value, "SELECT INST_ID, MAX(LAST_MEMORY_USED) FROM GV$SQL_WORKAREA GROUP BY INST_ID"},
     Relation::AtMost, {Read::Value, PGASTAT("maximum PGA allocated")}, 0.0},
    {"the background processes worked at most as long as they have been up",
     {Read::Value, TIME_MODEL("background elapsed time")}, Relation::AtMost,
     {Read::Value, UP_MICROS_OF("TYPE = 'BACKGROUND'")}, 0.0},
    {"the log writer wrote at most as long as it has been up",
     {Read::Value, "SELECT INST_ID, TIME_WAITED_MICRO FROM GV$SYSTEM_EVENT WHERE EVENT = 'log file parallel write'"},
     Relation::AtMost, {Read::Value, UP_MICROS_OF("PROGRAM LIKE '%(LGWR)'")}, 0.0},
    {"the services' database time per second is the instance's",
     {Read::Value, "SELECT S.INST_ID, SUM(S.DBTIMEPERSEC) * 10000 FROM GV$SERVICEMETRIC_HISTORY S "
                   "WHERE S.GROUP_ID = 6 AND S.END_TIME = (SELECT MAX(M.END_TIME) FROM GV$SERVICEMETRIC_HISTORY M "
                   "WHERE M.GROUP_ID = 6 AND M.INST_ID = S.INST_ID) GROUP BY S.INST_ID"},
     Relation::Near, {Read::Rate, TIME_MODEL("DB time")}, 0.01},
    {"the services' calls per second are the instance's user calls",
     {Read::Value, "SELECT INST_ID, SUM(CALLSPERSEC) FROM GV$SERVICEMETRIC_HISTORY "
                   "WHERE GROUP_ID = 10 AND END_TIME = (SELECT MAX(END_TIME) FROM GV$SERVICEMETRIC_HISTORY "
                   "WHERE GROUP_ID = 10) GROUP BY INST_ID"},
     Relation::Near, {Read::Rate, SYSSTAT("user calls")}, 0.01},
    // (With no run of the statistics job on since the last snapshot.)
    {"the repository's deltas of the statistics job's cursors add up to their runs' work in the shared pool",
     {Read::Value, "SELECT I.INST_ID, (SELECT NVL(SUM(Q.ELAPSED_TIME_DELTA + Q.BUFFER_GETS_DELTA), 0) "
                   "FROM DBA_HIST_SQLSTAT Q WHERE Q.INSTANCE_NUMBER = I.INST_ID AND Q.ACTION LIKE " STATS_JOB ") "
                   "FROM GV$INSTANCE I"},
     Relation::Near,
     {Read::Value, "SELECT I.INST_ID, (SELECT NVL(SUM(Q.ELAPSED_TIME + Q.BUFFER_GETS), 0) FROM GV$SQL Q "
                   "WHERE Q.INST_ID = I.INST_ID AND Q.ACTION LIKE " STATS_JOB ") FROM GV$INSTANCE I"},
     0.0},
    // The repository's SQL is the same cursors': over a day its kept
    // statements took at most the instance's DB time and ran at most its
    // executions (as the cursors' rates sum to the instance's), and the
    // kept ones are most of them.
    {"the repository's SQL took at most its DB time",
     {Read::Value, LAST_DAY_SQL("ELAPSED_TIME_DELTA")}, Relation::AtMost,
     {Read::Value, LAST_DAY_GROWTH(1, "DBA_HIST_SYS_TIME_MODEL", "DB time")}, 0.001},
    {"the repository's SQL took most of its DB time",
     {Read::Value, LAST_DAY_GROWTH(0.75, "DBA_HIST_SYS_TIME_MODEL", "DB time")}, Relation::AtMost,
     {Read::Value, LAST_DAY_SQL("ELAPSED_TIME_DELTA")}, 0.0},
    {"the repository's SQL ran at most its executions",
     {Read::Value, LAST_DAY_SQL("EXECUTIONS_DELTA")}, Relation::AtMost,
     {Read::Value, LAST_DAY_GROWTH(1, "DBA_HIST_SYSSTAT", "execute count")}, 0.001},
    {"the repository's SQL ran most of its executions",
     {Read::Value, LAST_DAY_GROWTH(0.75, "DBA_HIST_SYSSTAT", "execute count")}, Relation::AtMost,
     {Read::Value, LAST_DAY_SQL("EXECUTIONS_DELTA")}, 0.0},
};

// The scheduler's work as its views, the sessions, the shared pool and the
// repository show it: the same runs, at whatever clock the demo was built.
const Identity kJobIdentities[] = {
    {"the statistics job's session is there exactly while the optimizer's operations show a run going on",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM GV$SESSION S WHERE S.INST_ID = I.INST_ID "
                   "AND S.ACTION LIKE " STATS_JOB " AND S.STATUS = 'ACTIVE') FROM GV$INSTANCE I"},
     Relation::Near,
     {Read::Value, "SELECT I.INST_ID, CASE WHEN I.INST_ID = 1 THEN (SELECT COUNT(*) FROM DBA_OPTSTAT_OPERATIONS "
                   "WHERE OPERATION = 'gather_database_stats (auto)' AND END_TIME IS NULL) ELSE 0 END "
                   "FROM GV$INSTANCE I"},
     0.0},
    {"the job list shows running the jobs its slaves run",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM GV$SESSION S WHERE S.PROGRAM LIKE '%(J0%' "
                   "AND S.USERNAME IS NOT NULL AND EXISTS (SELECT 1 FROM DBA_SCHEDULER_JOBS J "
                   "WHERE J.JOB_NAME = S.ACTION AND J.STATE = 'RUNNING')) FROM GV$INSTANCE I"},
     Relation::Near,
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM DBA_SCHEDULER_JOBS WHERE STATE = 'RUNNING') "
                   "FROM GV$INSTANCE I"},
     0.0},
    {"a job slave without a job is idle",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM GV$SESSION S WHERE S.INST_ID = I.INST_ID "
                   "AND S.PROGRAM LIKE '%(J0%' AND S.USERNAME IS NULL AND (S.STATUS <> 'INACTIVE' "
                   "OR S.EVENT <> 'jobq slave wait' OR S.SQL_ID IS NOT NULL OR S.MODULE IS NOT NULL)) "
                   "FROM GV$INSTANCE I"},
     Relation::Near, {Read::Value, ON_EVERY_INSTANCE(0)}, 0.0},
    {"one statistics run in each maintenance window that closed",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM DBA_AUTOTASK_CLIENT_HISTORY H "
                   "WHERE H.CLIENT_NAME = 'auto optimizer stats collection' AND 1 = (SELECT COUNT(*) "
                   "FROM DBA_OPTSTAT_OPERATIONS O WHERE O.OPERATION = 'gather_database_stats (auto)' "
                   "AND O.START_TIME BETWEEN H.WINDOW_START_TIME AND H.WINDOW_END_TIME)) FROM GV$INSTANCE I"},
     Relation::Near,
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM DBA_AUTOTASK_CLIENT_HISTORY "
                   "WHERE CLIENT_NAME = 'auto optimizer stats collection') FROM GV$INSTANCE I"},
     0.0},
    {"the statistics job's cursors are in the repository only in snapshots that cover a run",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM DBA_HIST_SQLSTAT Q JOIN DBA_HIST_SNAPSHOT S "
                   "ON S.SNAP_ID = Q.SNAP_ID AND S.INSTANCE_NUMBER = Q.INSTANCE_NUMBER "
                   "WHERE Q.INSTANCE_NUMBER = I.INST_ID AND Q.ACTION LIKE " STATS_JOB " AND NOT EXISTS "
                   "(SELECT 1 FROM DBA_OPTSTAT_OPERATIONS O WHERE O.OPERATION = 'gather_database_stats (auto)' "
                   "AND O.START_TIME < S.END_INTERVAL_TIME AND NVL(O.END_TIME, SYSDATE) > S.BEGIN_INTERVAL_TIME)) "
                   "FROM GV$INSTANCE I"},
     Relation::Near, {Read::Value, ON_EVERY_INSTANCE(0)}, 0.0},
    {"the statistics job's cursors grow only while its session works",
     {Read::Rate, "SELECT I.INST_ID, (SELECT NVL(SUM(Q.ELAPSED_TIME), 0) FROM GV$SQL Q WHERE Q.INST_ID = I.INST_ID "
                  "AND Q.ACTION LIKE " STATS_JOB ") FROM GV$INSTANCE I"},
     Relation::AtMost,
     {Read::Rate, "SELECT I.INST_ID, (SELECT NVL(SUM(M.VALUE), 0) FROM GV$SESS_TIME_MODEL M JOIN GV$SESSION S "
                  "ON S.INST_ID = M.INST_ID AND S.SID = M.SID WHERE M.INST_ID = I.INST_ID AND M.STAT_NAME = 'DB time' "
                  "AND S.ACTION LIKE " STATS_JOB ") FROM GV$INSTANCE I"},
     0.001},
    {"a table's statistics are of the statistics job's last gathering of it",
     {Read::Value, "SELECT I.INST_ID, (SELECT COUNT(*) FROM DBA_TABLES T WHERE T.USER_STATS = 'NO' "
                   "AND T.OWNER NOT IN ('SYS', 'SYSTEM') AND T.LAST_ANALYZED <> (SELECT MAX(O.END_TIME) "
                   "FROM DBA_OPTSTAT_OPERATIONS O WHERE O.OPERATION = 'gather_table_stats' "
                   "AND O.TARGET = T.OWNER || '.' || T.TABLE_NAME)) FROM GV$INSTANCE I"},
     Relation::Near, {Read::Value, ON_EVERY_INSTANCE(0)}, 0.0},
};

using PerInstance = std::map<int, double>;

// Turns a query's rows into a map from instance to value. Only the first two columns are read, and
// a second row for the same instance replaces the first, so a query has to do its own grouping.
PerInstance values(Database& db, const char* sql) {
  PerInstance out;
  for (const auto& row : db.query(sql).rows) {
    // A null counts as 0, as when a sum had no rows to add. An instance without a row is a
    // different matter: it stays out of the map.
    out[static_cast<int>(row.at(0).as_number())] = row.at(1).is_null() ? 0 : row.at(1).as_number();
  }
  return out;
}

// The divisor of every rate as well as the distance between its two readings. A counter that grows
// by 6000 in these 60 seconds has a rate of 100 per second.
constexpr int kRateSeconds = 60;

// Each side as it is at `at`, a rate over the minute after it.
PerInstance read(Database& db, const Side& side, DateTime at) {
  // The clock is set here on every call, so a side does not depend on where the side before it
  // left the clock.
  db.set_clock(at);
  PerInstance first = values(db, side.sql);
  // A plain value leaves the clock at the requested moment, while a rate leaves it a minute later.
  // Callers that query the database afterwards have to allow for that.
  if (side.read == Read::Value) return first;
  db.set_clock(at.add_seconds(kRateSeconds));
  // The query runs again for each instance, but the clock stands still during the loop, so each
  // pass sees the same figures. at() throws if an instance of the first reading is missing from
  // the second. Each entry is overwritten with its rate, so the map that held the first reading is
  // also the result.
  for (auto& [inst, v] : first) v = (values(db, side.sql).at(inst) - v) / kRateSeconds;
  return first;
}

// The identity's two sides on every instance at `at`.
void check(Database& db, const Identity& id, DateTime at) {
  // The counters grow steadily, so their rate over the minute after the
  // clock is the one over the metrics' last interval before it (the demo
  // holds them still before its own clock).
  const PerInstance left = read(db, id.left, at);
  // The left side may have moved the clock on by a minute; read() puts it back before it takes
  // this side.
  const PerInstance right = read(db, id.right, at);
  // A query that loses an instance, such as a grouping with no rows for it, would otherwise pass
  // with fewer comparisons. The assertion leaves only this function, so the caller goes on to its
  // next identity.
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  for (const auto& [inst, l] : left) {
    const double r = right.at(inst);
    // The slack is a share of the right side, but of no less than 1. With a tolerance of 0.01, a
    // right side of 250 allows 2.5, while a right side of 0.2 allows 0.01 and not 0.002. This
    // keeps figures near zero from being held to almost nothing.
    const double slack = id.tolerance * std::max(std::abs(r), 1.0);
    if (id.relation == Relation::Near) {
      EXPECT_NEAR(l, r, slack) << "instance " << inst;
    } else {
      // A left side far below the right one passes too, so an identity of this kind says nothing
      // about how close the two are.
      EXPECT_LE(l, r + slack) << "instance " << inst;
    }
  }
}

// At the demo's clock, a quarter of an hour on, and hours and a day on (as a
// scenario's `wait` or a server's clock moves it), at different loads.
TEST(DemoIdentities, HoldOnEveryInstanceAtSeveralClockTimes) {
  // One database serves all the clock times: it is built at the first one and then only has its
  // clock moved, and it is not seeded again.
  auto db = open_demo(kNow);
  // Sunday 10:00, a quarter of an hour on, the afternoon, the nightly batch
  // on Monday and Monday's business hours.
  for (const double later : {0.0, 17 * 60.0, 5 * 3600.0 + 7, 16.5 * 3600, 24 * 3600.0 + 120}) {
    // The offsets give 10:00:00, 10:17:00 and 15:00:07 on Sunday, then 02:30:00 and 10:02:00 on
    // Monday. An identity with a rate also reads one minute past each of them.
    const DateTime at = kNow.add_seconds(later);
    // The two tables have different lengths and so different array types. As spans they fit in one
    // list without being copied.
    for (const std::span<const Identity> table : {std::span<const Identity>(kIdentities), std::span<const Identity>(kJobIdentities)})
      for (const Identity& id : table) {
        // check() reports only the instance, so the trace adds which identity failed and at which
        // offset.
        SCOPED_TRACE(std::string(id.what) + " at +" + std::to_string(static_cast<int>(later)) + " s");
        check(*db, id, at);
      }
  }
}

// A run of the statistics job in Monday's window and the nightly stock sync
// are on: their sessions work, and every view shows the same runs.
TEST(DemoIdentities, TheJobsTheTimetableHasOnRunInEveryView) {
  // On this evening both the maintenance window's statistics run and the stock sync are under way.
  // The expected texts below belong to this minute, so another time needs other texts.
  const DateTime at = DateTime::from_civil(2026, 12, 28, 22, 14, 0);
  // The demo is built at this clock and not moved to it, so the seeding itself has to show jobs
  // that have begun and not ended. The test above covers the other way, a clock moved after the
  // build.
  auto db = open_demo(at);
  // Most of these queries take their rows from GV$INSTANCE and count in a subselect, so an
  // instance with nothing to count still gives a row with 0 and check() finds its three instances.
  // The last identity of the table reads plain values, which leaves the clock at 22:14 for the
  // queries that follow.
  for (const Identity& id : kJobIdentities) {
    SCOPED_TRACE(id.what);
    check(*db, id, at);
  }
  // Joins a query's rows with line breaks, so that several rows can be compared with one literal.
  // It does not touch the clock and reads at whatever time was set last.
  const auto text = [&db](const std::string& sql) {
    std::string out;
    for (const std::string& row : testing::rows_of(*db, sql)) out += (out.empty() ? "" : "\n") + row;
    return out;
  };
  // The inner join on the action leaves out slaves that run no job, so the two lines are all the
  // jobs at work. Each line also ties the session's status to the state the scheduler shows for
  // the same job.
  EXPECT_EQ(text("SELECT S.INST_ID, S.USERNAME, S.STATUS, S.ACTION, J.STATE FROM GV$SESSION S JOIN DBA_SCHEDULER_JOBS J "
                 "ON J.JOB_NAME = S.ACTION WHERE S.PROGRAM LIKE '%(J0%' ORDER BY 1"),
            "1|SYS|ACTIVE|ORA$AT_OS_OPT_SY_3182|RUNNING\n2|SCHED_SVC|ACTIVE|NIGHTLY_STOCK_SYNC|RUNNING");
  // The statistics job reads the table its operations show it gathering.
  EXPECT_EQ(text("SELECT O.TARGET FROM DBA_OPTSTAT_OPERATIONS O WHERE O.END_TIME IS NULL AND O.TARGET IS NOT NULL"),
            "SALES_APP.ORDER_ITEMS");
  // The session knows its object only by number, so the name comes from DBA_OBJECTS. It has to be
  // the table that the open operation above names as its target.
  EXPECT_EQ(text("SELECT B.OWNER || '.' || B.OBJECT_NAME FROM GV$SESSION S JOIN DBA_OBJECTS B "
                 "ON B.OBJECT_ID = S.ROW_WAIT_OBJ# WHERE S.ACTION LIKE " STATS_JOB),
            "SALES_APP.ORDER_ITEMS");
  // Its session and its cursor work at the pace of its run.
  const char* job_db_time =
      "SELECT 1, M.VALUE FROM GV$SESS_TIME_MODEL M JOIN GV$SESSION S ON S.INST_ID = M.INST_ID AND S.SID = M.SID "
      "WHERE M.STAT_NAME = 'DB time' AND S.ACTION LIKE " STATS_JOB;
  // One session that works without a pause gains 1000000 microseconds of DB time per second, and 1
  // percent is allowed around that. The query selects a literal 1 as its first column, so the
  // figure is found under key 1 whatever the instance.
  EXPECT_NEAR(read(*db, {Read::Rate, job_db_time}, at).at(1), 1e6, 1e4);
  // Here the key is the real instance number, so the job's cursor has to be on instance 1. Since
  // this is a rate, read() leaves the clock at 22:15, and the two queries below see the jobs at
  // that minute.
  EXPECT_GT(read(*db, {Read::Rate, "SELECT INST_ID, SUM(BUFFER_GETS) FROM GV$SQL WHERE ACTION LIKE " STATS_JOB
                                   " GROUP BY INST_ID"}, at).at(1), 0);
  // The stock sync's merge spills its hash join to disk, monitored as both
  // jobs' statements are.
  EXPECT_EQ(text("SELECT S.ACTION FROM GV$SQL_WORKAREA_ACTIVE A JOIN GV$SESSION S ON S.INST_ID = A.INST_ID "
                 "AND S.SID = A.SID WHERE A.NUMBER_PASSES > 0 AND A.TEMPSEG_SIZE > 0"),
            "NIGHTLY_STOCK_SYNC");
  // The execution id is part of the join, so the monitored execution has to be the one the session
  // is running now and not an earlier one of the same statement.
  EXPECT_EQ(text("SELECT M.USERNAME FROM GV$SQL_MONITOR M JOIN GV$SESSION S ON S.INST_ID = M.INST_ID "
                 "AND S.SID = M.SID AND S.SQL_EXEC_ID = M.SQL_EXEC_ID WHERE M.STATUS = 'EXECUTING' "
                 "AND S.PROGRAM LIKE '%(J0%' ORDER BY M.INST_ID"),
            "SYS\nSCHED_SVC");
}

// Every counter at the clock, by instance and name.
std::map<std::string, double> counters(Database& db) {
  std::map<std::string, double> out;
  // Each branch puts its own word before the name, so equal names in two views, or on two
  // instances, stay apart. The execute count of instance 2 has the key "stat 2 execute count", and
  // the test below builds the same text to look it up.
  const char* sql =
      "SELECT 'stat ' || INST_ID || ' ' || NAME, VALUE FROM GV$SYSSTAT UNION ALL "
      "SELECT 'time ' || INST_ID || ' ' || STAT_NAME, VALUE FROM GV$SYS_TIME_MODEL UNION ALL "
      "SELECT 'wait ' || INST_ID || ' ' || EVENT, TIME_WAITED_MICRO FROM GV$SYSTEM_EVENT UNION ALL "
      "SELECT 'segment ' || INST_ID || ' ' || OBJ# || ' ' || STATISTIC_NAME, VALUE FROM GV$SEGSTAT UNION ALL "
      "SELECT 'sql ' || INST_ID || ' ' || SQL_ID || ' ' || CHILD_NUMBER, EXECUTIONS + ELAPSED_TIME FROM GV$SQL";
  // Rows that share a key are added together, so each key has one figure however many rows stand
  // behind it.
  for (const auto& row : db.query(sql).rows) out[row.at(0).as_text()] += row.at(1).as_number();
  return out;
}

TEST(DemoIdentities, CountersOnlyGrowAndTheSharedPoolMovesWithTheClock) {
  auto db = open_demo(kNow);
  const auto before = counters(*db);
  db->set_clock(kNow.add_seconds(60));
  const auto after = counters(*db);
  // Counters are matched by name, so none may appear or vanish within the minute. A missing one
  // would otherwise make at() throw instead of failing with a message.
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [name, v] : before) EXPECT_GE(after.at(name), v) << name;
  for (const int inst : {1, 2, 3}) {
    const std::string name = "stat " + std::to_string(inst) + " execute count";
    // The loop above would also pass if every counter stood still. This asks for real movement on
    // each instance.
    EXPECT_GT(after.at(name), before.at(name)) << name;
  }
  // The manual snapshot's two captures a minute apart see statements run.
  db->set_clock(kNow);
  // The literal 1 is only a key for values(); the sum runs over the cursors of all instances
  // together.
  const double executions = values(*db, "SELECT 1, SUM(EXECUTIONS) FROM GV$SQLAREA").at(1);
  db->set_clock(kNow.add_seconds(60));
  // More than 1000 executions in 60 seconds is about 17 per second over the three instances
  // together.
  EXPECT_GT(values(*db, "SELECT 1, SUM(EXECUTIONS) FROM GV$SQLAREA").at(1), executions + 1000);
}

// The history samples the active sessions each second, so the samples of
// the last minutes count the database time of those minutes in seconds.
TEST(DemoIdentities, TheHistorySamplesAsManySecondsAsTheDatabaseTimeGrows) {
  auto db = open_demo(kNow);
  // Ten minutes are 600 seconds, so the count divided by 600 is the average number of active
  // sessions: 1800 samples give 3.0. The query sets no upper limit on the sample time, so it has
  // to run while the clock is still at 10:00, before the rate below moves it on.
  const PerInstance samples = values(
      *db,
      "SELECT INST_ID, COUNT(*) / 600.0 FROM GV$ACTIVE_SESSION_HISTORY "
      "WHERE SAMPLE_TIME > TO_DATE('2026-12-27 09:50:00', 'YYYY-MM-DD HH24:MI:SS') GROUP BY INST_ID");
  const PerInstance db_time = read(*db, {Read::Rate, TIME_MODEL("DB time")}, kNow);
  for (const auto& [inst, per_second] : db_time) {
    // DB time grows in microseconds, so the rate is divided by 1000000 to be in sessions: 3000000
    // per second stands for 3.0, and then samples between 2.85 and 3.15 pass.
    EXPECT_NEAR(samples.at(inst), per_second / 1e6, 0.05 * per_second / 1e6) << "instance " << inst;
  }
}

// The latest point of each service graph holds every instance, so no graph
// dips at its end.
TEST(DemoIdentities, TheLatestServicePointHoldsEveryInstance) {
  auto db = open_demo(kNow);
  // The later two moments do not fall on a whole minute, so the latest point is also looked for
  // while an interval is only partly over.
  for (const double later : {0.0, 17 * 60.0 + 3, 5 * 3600.0 + 7}) {
    db->set_clock(kNow.add_seconds(later));
    const char* group = "10";
    SCOPED_TRACE(later);
    // The newest end time is taken over all instances together. An instance whose last point is
    // older therefore drops out of the count, and the result is below 3.
    const std::string sql = std::string("SELECT COUNT(DISTINCT INST_ID), 0 FROM GV$SERVICEMETRIC_HISTORY WHERE GROUP_ID = ") +
                            group + " AND END_TIME = (SELECT MAX(END_TIME) FROM GV$SERVICEMETRIC_HISTORY WHERE GROUP_ID = " +
                            group + ")";
    EXPECT_EQ(db->query(sql).rows.at(0).at(0).as_number(), 3);
  }
}

// The load follows the week: Monday's business hours are busier than
// Sunday's, the nightly batch busier than Sunday, and a metric of counters
// moves as the counters' rate does.
TEST(DemoIdentities, TheRatesFollowTheWeeksLoad) {
  auto db = open_demo(kNow);
  // The metric is read as a value at each moment, so the three calls below only set the clock and
  // take no second reading.
  const char* executions = METRIC(2, "Executions Per Sec");
  const PerInstance sunday = read(*db, {Read::Value, executions}, kNow);
  // Sixteen and a half hours after Sunday 10:00 is Monday 02:30, within the nightly batch.
  const PerInstance night = read(*db, {Read::Value, executions}, kNow.add_seconds(16.5 * 3600));
  const PerInstance monday = read(*db, {Read::Value, executions}, kNow.add_days(1));
  for (const auto& [inst, v] : sunday) {
    // Each instance is compared with its own Sunday. With 100 executions per second then, Monday
    // has to exceed 250, and the night has to lie above 150 and below Monday.
    EXPECT_GT(monday.at(inst), 2.5 * v) << "instance " << inst;
    EXPECT_GT(night.at(inst), 1.5 * v) << "instance " << inst;
    EXPECT_LT(night.at(inst), monday.at(inst)) << "instance " << inst;
  }
}

// The repository's snapshots hold the live counters at their ends: the last
// snapshot's counters are the live views' at that time, the deltas between
// two snapshots of one instance life are never negative, and the restart of
// instance 3 starts a new life whose counters begin again from 0.
TEST(DemoIdentities, TheRepositoryHoldsTheLiveCountersAtEachSnapshot) {
  auto db = open_demo(kNow);
  // The newest snapshot is looked up for each instance on its own. These rows are used again
  // further down, for the segments and for the rates of the last interval.
  const auto last = db->query(
      "SELECT INSTANCE_NUMBER, SNAP_ID, END_INTERVAL_TIME FROM DBA_HIST_SNAPSHOT S WHERE SNAP_ID = "
      "(SELECT MAX(SNAP_ID) FROM DBA_HIST_SNAPSHOT M WHERE M.INSTANCE_NUMBER = S.INSTANCE_NUMBER) ORDER BY 1");
  ASSERT_EQ(last.rows.size(), 3u);
  for (const auto& row : last.rows) {
    const int inst = static_cast<int>(row.at(0).as_number());
    // The id goes through an integer because std::to_string of a double would write decimals, such
    // as 123.000000, into the SQL.
    const std::string snap = std::to_string(static_cast<long long>(row.at(1).as_number()));
    const std::string where = " WHERE SNAP_ID = " + snap + " AND INSTANCE_NUMBER = " + std::to_string(inst);
    // In each pair the first query reads the repository and the second the live view. Both give a
    // name and a figure, and the names have to be spelled alike because the comparison looks them
    // up by text.
    const std::map<std::string, std::pair<std::string, std::string>> sides = {
        {"statistics", {"SELECT STAT_NAME, VALUE FROM DBA_HIST_SYSSTAT" + where,
                        "SELECT NAME, VALUE FROM GV$SYSSTAT WHERE INST_ID = " + std::to_string(inst)}},
        {"time model", {"SELECT STAT_NAME, VALUE FROM DBA_HIST_SYS_TIME_MODEL" + where,
                        "SELECT STAT_NAME, VALUE FROM GV$SYS_TIME_MODEL WHERE INST_ID = " + std::to_string(inst)}},
        {"waits", {"SELECT EVENT_NAME, TIME_WAITED_MICRO FROM DBA_HIST_SYSTEM_EVENT" + where,
                   "SELECT EVENT, TIME_WAITED_MICRO FROM GV$SYSTEM_EVENT WHERE INST_ID = " + std::to_string(inst)}}};
    // The clock keeps whole seconds, a snapshot's end its milliseconds too:
    // the counter held lies between the live ones of the seconds around it.
    const DateTime end = row.at(2).as_datetime();
    // Cuts the end down to its whole second. For an end at 09:00:00.345 the live views are read at
    // 09:00:00 and at 09:00:01, and the figure held has to lie between the two.
    const DateTime second = DateTime::from_micros(end.micros() - end.micros() % DateTime::kMicrosPerSecond);
    for (const auto& [what, queries] : sides) {
      SCOPED_TRACE(what + " of instance " + std::to_string(inst));
      std::map<std::string, double> before, after;
      db->set_clock(second);
      for (const auto& r : db->query(queries.second).rows) before[r.at(0).as_text()] = r.at(1).as_number();
      db->set_clock(second.add_seconds(1));
      for (const auto& r : db->query(queries.second).rows) after[r.at(0).as_text()] = r.at(1).as_number();
      const auto held = db->query(queries.first).rows;
      // The two views have to list the same number of names. This comes before the lookups, where
      // at() would throw for a name the live view lacks.
      ASSERT_EQ(held.size(), before.size());
      for (const auto& r : held) {
        const std::string name = r.at(0).as_text();
        EXPECT_GE(r.at(1).as_number(), before.at(name)) << name;
        EXPECT_LE(r.at(1).as_number(), after.at(name)) << name;
      }
    }
  }
  // The kept segments' totals of the last snapshot, likewise.
  for (const auto& row : last.rows) {
    const std::string inst = std::to_string(static_cast<int>(row.at(0).as_number()));
    SCOPED_TRACE("segments of instance " + inst);
    // The key is the object number and the statistic's name with a space between, and the query on
    // the repository below has to build exactly the same text.
    const std::string live = "SELECT OBJ# || ' ' || STATISTIC_NAME, VALUE FROM GV$SEGSTAT WHERE INST_ID = " + inst;
    // The live view has one row per statistic, while the repository has one column per statistic.
    // The text built here turns those columns into rows, with one SELECT for each statistic, so
    // that both sides can be matched by key.
    std::string held = "SELECT * FROM (";
    for (const char* stat : {"logical reads", "physical reads", "physical writes", "db block changes", "row lock waits"}) {
      std::string column = stat;
      // Makes the column name out of the statistic's name: "logical reads" becomes LOGICAL_READS,
      // and _TOTAL is added below. The character goes through unsigned char because std::toupper
      // is undefined for negative values.
      for (char& c : column) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The text ends with the opening bracket only before the first SELECT, so UNION ALL is put
      // between the parts and not in front of them.
      if (held.back() != '(') held += " UNION ALL ";
      held += "SELECT OBJ# || ' " + std::string(stat) + "' AS K, " + column + "_TOTAL AS V FROM DBA_HIST_SEG_STAT";
      held += " WHERE SNAP_ID = " + std::to_string(static_cast<long long>(row.at(1).as_number())) +
              " AND INSTANCE_NUMBER = " + inst;
    }
    // A null total is no figure to compare, and it is dropped here so that the loop below can read
    // every value as a number.
    held += ") WHERE V IS NOT NULL";
    const DateTime end = row.at(2).as_datetime();
    const DateTime second = DateTime::from_micros(end.micros() - end.micros() % DateTime::kMicrosPerSecond);
    std::map<std::string, double> before, after;
    db->set_clock(second);
    for (const auto& r : db->query(live).rows) before[r.at(0).as_text()] = r.at(1).as_number();
    db->set_clock(second.add_seconds(1));
    for (const auto& r : db->query(live).rows) after[r.at(0).as_text()] = r.at(1).as_number();
    int compared = 0;
    for (const auto& r : db->query(held).rows) {
      const std::string key = r.at(0).as_text();
      if (!before.count(key)) continue;  // a segment counted by name only
      ++compared;
      EXPECT_GE(r.at(1).as_number(), before.at(key)) << key;
      EXPECT_LE(r.at(1).as_number(), after.at(key)) << key;
    }
    // The loop skips keys that the live view does not have. Without this lower limit it could skip
    // all of them and still pass.
    EXPECT_GT(compared, 100);
  }
  // The snapshot repository's last snapshot holds instance 1's live counters'
  // growth over its interval (an event under another event's number is a
  // figure carried over, not a live one).
  {
    // The row is copied out of the result, so it stays valid after the temporary result is gone.
    const auto snap = db->query("SELECT SNAP_ID, FR_TIME, TO_TIME FROM MAWR_SNAPSHOT WHERE SNAP_ID = "
                                "(SELECT MAX(SNAP_ID) FROM MAWR_SNAPSHOT)").rows.at(0);
    // The key is the type, a space and the name, which has to match the prefixes TIME, STAT and
    // EVENT that the live query below writes.
    const std::string held =
        "SELECT M.STAT_TYPE || ' ' || M.STAT_NAME, M.VALUE FROM MAWR_SYSSTAT M WHERE M.SNAP_ID = " +
        std::to_string(static_cast<long long>(snap.at(0).as_number())) +
        " AND NOT (M.STAT_TYPE = 'EVENT' AND M.STAT_ID NOT IN (SELECT E.EVENT_ID FROM GV$EVENT_NAME E "
        "WHERE E.INST_ID = 1 AND E.NAME = M.STAT_NAME))";
    const char* live =
        "SELECT 'TIME ' || STAT_NAME, VALUE FROM GV$SYS_TIME_MODEL WHERE INST_ID = 1 UNION ALL "
        "SELECT 'STAT ' || NAME, VALUE FROM GV$SYSSTAT WHERE INST_ID = 1 UNION ALL "
        "SELECT 'EVENT ' || EVENT, TIME_WAITED_MICRO FROM GV$SYSTEM_EVENT WHERE INST_ID = 1";
    // Sets the clock before it reads, so every call leaves the database at the time it was given.
    // The clock is put back to the demo's own time once this block is over.
    const auto at = [&](const DateTime& t) {
      std::map<std::string, double> out;
      db->set_clock(t);
      for (const auto& r : db->query(live).rows) out[r.at(0).as_text()] = r.at(1).as_number();
      return out;
    };
    const auto whole = [](const DateTime& t) {
      return DateTime::from_micros(t.micros() - t.micros() % DateTime::kMicrosPerSecond);
    };
    const DateTime from = whole(snap.at(1).as_datetime()), to = whole(snap.at(2).as_datetime());
    // Each end of the interval is read twice, at its whole second and one second later, because
    // either end can fall within a second.
    const auto from0 = at(from), from1 = at(from.add_seconds(1)), to0 = at(to), to1 = at(to.add_seconds(1));
    int compared = 0;
    for (const auto& r : db->query(held).rows) {
      const std::string key = r.at(0).as_text();
      SCOPED_TRACE(key);
      // Ends the whole test with the name in the trace, before the lookups below would throw.
      ASSERT_TRUE(to0.count(key));
      ++compared;
      // The least possible growth is the early reading of the end less the late reading of the
      // start, and the greatest is the reverse. With 100 and 110 around the start and 500 and 520
      // around the end, the figure held has to lie between 390 and 420.
      EXPECT_GE(r.at(1).as_number(), to0.at(key) - from1.at(key));
      EXPECT_LE(r.at(1).as_number(), to1.at(key) - from0.at(key));
    }
    // Guards against a filter that leaves nothing, in which case the loop above would pass without
    // comparing a figure.
    EXPECT_GT(compared, 10);
  }
  // The readings above left the clock one second past that snapshot's end. The queries below are
  // meant for the demo's own time again.
  db->set_clock(kNow);
  // Each delta within a life, and across the restart (the counter after it
  // against the one before).
  const char* deltas =
      "SELECT CASE WHEN S.STARTUP_TIME = P.STARTUP_TIME THEN 'within' ELSE 'across' END, "
      "       SUM(CASE WHEN H.VALUE < Q.VALUE THEN 1 ELSE 0 END), COUNT(*), SUM(H.VALUE), S.INSTANCE_NUMBER "
      "  FROM DBA_HIST_SNAPSHOT S "
      "  JOIN DBA_HIST_SNAPSHOT P ON P.INSTANCE_NUMBER = S.INSTANCE_NUMBER AND P.SNAP_ID = "
      "       (SELECT MAX(X.SNAP_ID) FROM DBA_HIST_SNAPSHOT X WHERE X.INSTANCE_NUMBER = S.INSTANCE_NUMBER "
      "         AND X.SNAP_ID < S.SNAP_ID) "
      "  JOIN DBA_HIST_SYSSTAT H ON H.SNAP_ID = S.SNAP_ID AND H.INSTANCE_NUMBER = S.INSTANCE_NUMBER "
      "  JOIN DBA_HIST_SYSSTAT Q ON Q.SNAP_ID = P.SNAP_ID AND Q.INSTANCE_NUMBER = P.INSTANCE_NUMBER "
      "   AND Q.STAT_NAME = H.STAT_NAME "
      " WHERE H.STAT_NAME IN ('execute count', 'session logical reads', 'physical reads', 'user commits') "
      " GROUP BY 1, S.INSTANCE_NUMBER ORDER BY 1, 5";
  int across = 0;
  // The query pairs every snapshot with the one before it on the same instance and gives one row
  // per instance for pairs within a life and one for pairs across a restart. Its second column
  // counts the counters that fell and its third all those compared. Within a life the first has to
  // be 0; across a restart the two have to be equal.
  for (const auto& r : db->query(deltas).rows) {
    SCOPED_TRACE(r.at(0).as_text() + " a life of instance " + std::to_string(static_cast<int>(r.at(4).as_number())));
    if (r.at(0).as_text() == "within") {
      EXPECT_EQ(r.at(1).as_number(), 0);
    } else {
      ++across;
      // Only instance 3 may have a restart among the kept snapshots.
      EXPECT_EQ(r.at(4).as_number(), 3);
      EXPECT_EQ(r.at(1).as_number(), r.at(2).as_number());  // every counter starts again below its last value
    }
  }
  // A repository without a restart would give no such row and skip the checks in the branch above,
  // so the row itself is asked for.
  EXPECT_EQ(across, 1);
  // The segments' deltas never fall, across the restart too, and no
  // interval counts more than the life so far; the busy segments' totals
  // start again from 0 at the restart.
  EXPECT_EQ(db->query("SELECT COUNT(*) FROM DBA_HIST_SEG_STAT WHERE LOGICAL_READS_DELTA < 0 OR PHYSICAL_READS_DELTA < 0 "
                      "OR DB_BLOCK_CHANGES_DELTA < 0 OR ROW_LOCK_WAITS_DELTA < 0 OR PHYSICAL_WRITES_DELTA < 0 "
                      "OR LOGICAL_READS_TOTAL < LOGICAL_READS_DELTA")
                .rows.at(0).at(0).as_number(),
            0);
  // Joins each first snapshot after a restart, A, with the last one before it, B, for the same
  // object. Only segments that were read in the interval before the restart are taken, since an
  // idle one has no reason to show a higher total there.
  const char* restart =
      "SELECT SUM(CASE WHEN A.LOGICAL_READS_TOTAL < B.LOGICAL_READS_TOTAL THEN 1 ELSE 0 END), COUNT(*) "
      "  FROM DBA_HIST_SNAPSHOT S JOIN DBA_HIST_SNAPSHOT P ON P.INSTANCE_NUMBER = S.INSTANCE_NUMBER "
      "   AND P.STARTUP_TIME <> S.STARTUP_TIME AND P.SNAP_ID = (SELECT MAX(X.SNAP_ID) FROM DBA_HIST_SNAPSHOT X "
      "       WHERE X.INSTANCE_NUMBER = S.INSTANCE_NUMBER AND X.SNAP_ID < S.SNAP_ID) "
      "  JOIN DBA_HIST_SEG_STAT A ON A.SNAP_ID = S.SNAP_ID AND A.INSTANCE_NUMBER = S.INSTANCE_NUMBER "
      "  JOIN DBA_HIST_SEG_STAT B ON B.SNAP_ID = P.SNAP_ID AND B.INSTANCE_NUMBER = P.INSTANCE_NUMBER AND B.OBJ# = A.OBJ# "
      " WHERE B.LOGICAL_READS_DELTA > 0";
  const auto fell = db->query(restart).rows.at(0);
  // Equality alone would mean little over a handful of rows, so more than 10 segments have to be
  // found before all of them are required to have fallen.
  EXPECT_GT(fell.at(1).as_number(), 10);
  EXPECT_EQ(fell.at(0).as_number(), fell.at(1).as_number());
  // The repository's executions and transactions per second in the last
  // interval are the live counters' rates over it.
  for (const auto& row : last.rows) {
    const int inst = static_cast<int>(row.at(0).as_number());
    const auto interval = db->query("SELECT BEGIN_INTERVAL_TIME, END_INTERVAL_TIME FROM DBA_HIST_SNAPSHOT WHERE SNAP_ID = " +
                                    std::to_string(static_cast<long long>(row.at(1).as_number())) +
                                    " AND INSTANCE_NUMBER = " + std::to_string(inst));
    const DateTime begin = interval.rows.at(0).at(0).as_datetime(), end = interval.rows.at(0).at(1).as_datetime();
    // Takes the previous snapshot to be the one numbered one lower, so the last two ids of an
    // instance have to follow each other directly.
    const std::string previous = std::to_string(static_cast<long long>(row.at(1).as_number()) - 1);
    for (const char* name : {"execute count", "user commits"}) {
      SCOPED_TRACE(std::string(name) + " of instance " + std::to_string(inst));
      // The repository keeps running totals in this view, so the work of the interval is the
      // difference between two neighbouring snapshots.
      const double held = db->query("SELECT H.VALUE - Q.VALUE FROM DBA_HIST_SYSSTAT H JOIN DBA_HIST_SYSSTAT Q "
                                    "ON Q.INSTANCE_NUMBER = H.INSTANCE_NUMBER AND Q.STAT_NAME = H.STAT_NAME "
                                    "AND Q.SNAP_ID = " + previous + " WHERE H.SNAP_ID = " +
                                    std::to_string(static_cast<long long>(row.at(1).as_number())) +
                                    " AND H.INSTANCE_NUMBER = " + std::to_string(inst) + " AND H.STAT_NAME = '" + name + "'")
                              .rows.at(0).at(0).as_number();
      const std::string live_sql = "SELECT " + std::to_string(inst) + ", VALUE FROM GV$SYSSTAT WHERE INST_ID = " +
                                   std::to_string(inst) + " AND NAME = '" + name + "'";
      // The live counter is read at both ends of the same interval. The clock keeps whole seconds
      // only, so each reading can be up to a second early.
      db->set_clock(begin);
      const double from = values(*db, live_sql.c_str()).at(inst);
      db->set_clock(end);
      const double to = values(*db, live_sql.c_str()).at(inst);
      // Two counters that stand still would agree as well, so the interval must have seen some
      // work.
      EXPECT_GT(held, 0);
      // Over an interval of one hour a thousandth is the growth of 3.6 seconds, which covers the
      // fraction of a second lost at either end. The floor of 1 keeps the slack from vanishing
      // when little was counted.
      EXPECT_NEAR(held, to - from, 1e-3 * std::max(1.0, to - from));
    }
  }
}

// Each instance's most executed cursor of the shared pool is in the
// repository's SQL statistics of every instance it runs on, and what the
// repository holds of it at the last snapshot is what GV$SQL showed then.
TEST(DemoIdentities, TheBusiestCursorOfEachInstanceIsInTheRepository) {
  auto db = open_demo(kNow);
  const auto busiest = db->query(
      "SELECT Q.INST_ID, Q.SQL_ID FROM GV$SQL Q WHERE Q.EXECUTIONS = (SELECT MAX(M.EXECUTIONS) FROM GV$SQL M "
      "WHERE M.INST_ID = Q.INST_ID) ORDER BY 1");
  // One row per instance is required, so no two cursors of an instance may share the highest
  // execution count.
  ASSERT_EQ(busiest.rows.size(), 3u);
  for (const auto& row : busiest.rows) {
    const std::string sql_id = row.at(1).as_text();
    // Adds up the child cursors of the statement on each instance. It ends with its GROUP BY, so
    // that a HAVING can be put after it further down.
    const std::string live = "SELECT INST_ID, SUM(EXECUTIONS), SUM(ELAPSED_TIME), SUM(BUFFER_GETS) FROM GV$SQL "
                             "WHERE SQL_ID = '" + sql_id + "' GROUP BY INST_ID";
    db->set_clock(kNow);
    const auto before = db->query(live).rows;
    db->set_clock(kNow.add_seconds(60));
    const auto after = db->query(live).rows;
    db->set_clock(kNow);
    // The two readings are paired by position below, so they have to list equally many instances.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      // The same statement can sit in the pool of an instance where it gained no executions in the
      // minute. Such an instance is left out, as the repository need not have kept the cursor
      // there.
      if (after[i].at(1).as_number() == before[i].at(1).as_number()) continue;  // not running there
      const std::string inst = std::to_string(static_cast<int>(before[i].at(0).as_number()));
      SCOPED_TRACE(sql_id + " on instance " + inst);
      // Asks first whether any snapshot has the cursor, so that a cursor missing altogether is
      // told apart from one missing only from the last snapshot.
      EXPECT_GT(db->query("SELECT COUNT(*) FROM DBA_HIST_SQLSTAT WHERE INSTANCE_NUMBER = " + inst + " AND SQL_ID = '" +
                          sql_id + "'")
                    .rows.at(0).at(0).as_number(),
                0);
      // The join gives no row if the last snapshot did not keep the cursor, and the assertion
      // below then fails. Grouping by the end time adds up several plans of the statement into one
      // row, as the live query adds up its children.
      const auto last = db->query(
          "SELECT S.END_INTERVAL_TIME, SUM(Q.EXECUTIONS_TOTAL), SUM(Q.ELAPSED_TIME_TOTAL), SUM(Q.BUFFER_GETS_TOTAL) "
          "FROM DBA_HIST_SNAPSHOT S JOIN DBA_HIST_SQLSTAT Q ON Q.SNAP_ID = S.SNAP_ID "
          "AND Q.INSTANCE_NUMBER = S.INSTANCE_NUMBER AND Q.SQL_ID = '" + sql_id + "' WHERE S.INSTANCE_NUMBER = " + inst +
          " AND S.SNAP_ID = (SELECT MAX(SNAP_ID) FROM DBA_HIST_SNAPSHOT WHERE INSTANCE_NUMBER = " + inst +
          ") GROUP BY S.END_INTERVAL_TIME");
      ASSERT_EQ(last.rows.size(), 1u);
      // The clock keeps whole seconds, a snapshot's end its milliseconds:
      // the figure held lies between GV$SQL's of the seconds around it.
      const DateTime end = last.rows[0].at(0).as_datetime();
      const DateTime second = DateTime::from_micros(end.micros() - end.micros() % DateTime::kMicrosPerSecond);
      // Narrows the live query to this instance, so that its first row is the one wanted.
      const std::string here = live + " HAVING INST_ID = " + inst;
      db->set_clock(second);
      const auto from = db->query(here).rows.at(0);
      db->set_clock(second.add_seconds(1));
      const auto to = db->query(here).rows.at(0);
      // Both readings are stored by now. The clock goes back so that the next instance's queries
      // on the repository run at the demo's time.
      db->set_clock(kNow);
      // Columns 1 to 3 are executions, elapsed time and buffer gets in both queries. Column 0 is
      // left out because it is the end time in one and the instance in the other.
      for (int k = 1; k <= 3; ++k) {
        EXPECT_GE(last.rows[0].at(k).as_number(), from.at(k).as_number()) << "figure " << k;
        EXPECT_LE(last.rows[0].at(k).as_number(), to.at(k).as_number()) << "figure " << k;
      }
    }
  }
}

// The snapshot repository's top SQL is what instance 1's cursors did in
// each snapshot's interval: GV$SQL's growth between its two ends.
TEST(DemoIdentities, TheSnapshotRepositorysTopSqlIsTheCursorsGrowth) {
  auto db = open_demo(kNow);
  const auto snap = db->query("SELECT SNAP_ID, FR_TIME, TO_TIME FROM MAWR_SNAPSHOT WHERE SNAP_ID = "
                              "(SELECT MAX(SNAP_ID) FROM MAWR_SNAPSHOT)").rows.at(0);
  const std::string id = std::to_string(static_cast<int>(snap.at(0).as_number()));
  const auto held = db->query("SELECT SQL_ID, EXECUTIONS, ELAPSED_TIME, BUFFER_GETS FROM MAWR_SQLSTAT WHERE SNAP_ID = " +
                              id + " ORDER BY ELAPSED_TIME DESC, SQL_ID").rows;
  // The loop over these rows would pass on an empty list, so a minimum is set first.
  ASSERT_GT(held.size(), 5u);
  // Reads instance 1's cursors at the whole second of the given time. Each statement gets four
  // numbers: its executions, elapsed time and gets, then its count of child cursors, which serves
  // as the slack below.
  const auto at = [&](DateTime t) {
    db->set_clock(DateTime::from_micros(t.micros() - t.micros() % DateTime::kMicrosPerSecond));
    std::map<std::string, std::vector<double>> out;
    // (A cursor not yet loaded at the clock has no figures yet.)
    const char* loaded = "CASE WHEN FIRST_LOAD_TIME <= TO_CHAR(SYSDATE, 'YYYY-MM-DD/HH24:MI:SS') THEN 1 ELSE 0 END";
    for (const auto& r : db->query(std::string("SELECT SQL_ID, SUM(EXECUTIONS * ") + loaded + "), SUM(ELAPSED_TIME * " +
                                   loaded + "), SUM(BUFFER_GETS * " + loaded +
                                   "), COUNT(*) FROM GV$SQL WHERE INST_ID = 1 GROUP BY SQL_ID").rows)
      out[r.at(0).as_text()] = {r.at(1).as_number(), r.at(2).as_number(), r.at(3).as_number(), r.at(4).as_number()};
    return out;
  };
  // The interval begins at a whole second and ends within one: the figures
  // lie between the growths to the seconds around its end.
  const auto from = at(snap.at(1).as_datetime()), to = at(snap.at(2).as_datetime()),
             to_next = at(snap.at(2).as_datetime().add_seconds(1));
  // The three readings are stored, and the last of them left the clock just past the interval. The
  // remaining queries run at the demo's own time.
  db->set_clock(kNow);
  // Each child's figure is a whole number at each end, so the clock's
  // arithmetic may put the sum one a child off.
  for (const auto& r : held) {
    const std::string sql_id = r.at(0).as_text();
    SCOPED_TRACE(sql_id);
    // One unit is allowed for each child cursor. With 2 children, a growth of 100 up to the end's
    // whole second and of 103 up to the next, figures from 98 to 105 pass.
    const double children = to.at(sql_id)[3];
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(r.at(k + 1).as_number(), to.at(sql_id)[k] - from.at(sql_id)[k] - children) << "figure " << k;
      EXPECT_LE(r.at(k + 1).as_number(), to_next.at(sql_id)[k] - from.at(sql_id)[k] + children) << "figure " << k;
    }
  }
  // Its statements took at most the interval's DB time on instance 1.
  EXPECT_LE(db->query("SELECT SUM(ELAPSED_TIME) FROM MAWR_SQLSTAT WHERE SNAP_ID = " + id).rows.at(0).at(0).as_number(),
            db->query("SELECT T.VALUE - B.VALUE FROM DBA_HIST_SYS_TIME_MODEL T JOIN DBA_HIST_SNAPSHOT S "
                      "ON S.SNAP_ID = T.SNAP_ID AND S.INSTANCE_NUMBER = 1 JOIN DBA_HIST_SYS_TIME_MODEL B "
                      "ON B.INSTANCE_NUMBER = 1 AND B.STAT_NAME = T.STAT_NAME AND B.SNAP_ID = T.SNAP_ID - 1 "
                      "WHERE T.INSTANCE_NUMBER = 1 AND T.STAT_NAME = 'DB time' "
                      "AND S.END_INTERVAL_TIME = (SELECT TO_TIME FROM MAWR_SNAPSHOT WHERE SNAP_ID = " + id + ")")
                .rows.at(0).at(0).as_number() * 1.001);
}

// Every name the demo shows exists where it should: each query lists the
// names that do not, and lists none.
TEST(DemoIdentities, EveryNameExistsWhereItShould) {
  // Each query has to return the offending names in its first column, since the loop reads no
  // other. A null does not pass a NOT IN test, so a session without a user name is not listed as
  // an orphan.
  const struct {
    const char* what;
    const char* sql;
  } kOrphans[] = {
      {"segment owners are users", "SELECT DISTINCT OWNER FROM DBA_SEGMENTS WHERE OWNER NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"object owners are users",
       "SELECT DISTINCT OWNER FROM DBA_OBJECTS WHERE OWNER <> 'PUBLIC' AND OWNER NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"sessions' users and schemas are users",
       "SELECT DISTINCT USERNAME FROM GV$SESSION WHERE USERNAME NOT IN (SELECT USERNAME FROM DBA_USERS) UNION "
       "SELECT DISTINCT SCHEMANAME FROM GV$SESSION WHERE SCHEMANAME NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"cursors' parsing schemas are users",
       "SELECT DISTINCT PARSING_SCHEMA_NAME FROM GV$SQL WHERE PARSING_SCHEMA_NAME NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"the history's users are users",
       "SELECT DISTINCT USER_ID FROM GV$ACTIVE_SESSION_HISTORY WHERE USER_ID NOT IN (SELECT USER_ID FROM DBA_USERS)"},
      {"job owners are users",
       "SELECT DISTINCT OWNER FROM DBA_SCHEDULER_JOBS WHERE OWNER NOT IN (SELECT USERNAME FROM DBA_USERS) UNION "
       "SELECT DISTINCT OWNER FROM DBA_SCHEDULER_JOB_RUN_DETAILS WHERE OWNER NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"stored programs' owners are users",
       "SELECT DISTINCT OWNER FROM DBA_SOURCE WHERE OWNER NOT IN (SELECT USERNAME FROM DBA_USERS)"},
      {"each object has an id of its own",
       "SELECT OBJECT_ID FROM DBA_OBJECTS GROUP BY OBJECT_ID HAVING COUNT(*) > 1"},
      {"segments, tables, indexes, data files and users name tablespaces that exist",
       // (A partitioned table or index names none: its partitions do.)
       "SELECT * FROM (SELECT TABLESPACE_NAME FROM DBA_SEGMENTS UNION SELECT TABLESPACE_NAME FROM DBA_TABLES "
       "UNION SELECT TABLESPACE_NAME FROM DBA_INDEXES UNION SELECT TABLESPACE_NAME FROM DBA_DATA_FILES "
       "UNION SELECT DEFAULT_TABLESPACE FROM DBA_USERS "
       "UNION SELECT TEMPORARY_TABLESPACE FROM DBA_USERS) T WHERE T.TABLESPACE_NAME IS NOT NULL "
       "MINUS SELECT TABLESPACE_NAME FROM DBA_TABLESPACES"},
      {"every permanent tablespace holds a segment",
       "SELECT TABLESPACE_NAME FROM DBA_TABLESPACES T WHERE CONTENTS = 'PERMANENT' "
       "AND NOT EXISTS (SELECT 1 FROM DBA_SEGMENTS S WHERE S.TABLESPACE_NAME = T.TABLESPACE_NAME)"},
      {"the application's table and index segments are objects",
       "SELECT S.OWNER || '.' || S.SEGMENT_NAME FROM DBA_SEGMENTS S JOIN DBA_USERS U ON U.USERNAME = S.OWNER "
       "WHERE U.ORACLE_MAINTAINED = 'N' AND (S.SEGMENT_TYPE LIKE 'TABLE%' OR S.SEGMENT_TYPE LIKE 'INDEX%') "
       "AND NOT EXISTS (SELECT 1 FROM DBA_OBJECTS O WHERE O.OWNER = S.OWNER AND O.OBJECT_NAME = S.SEGMENT_NAME)"},
      {"segment statistics are of objects",
       "SELECT DISTINCT OBJ# FROM GV$SEGSTAT WHERE OBJ# NOT IN (SELECT OBJECT_ID FROM DBA_OBJECTS)"},
      {"the sessions' services have metrics, and the metrics' services sessions",
       "SELECT * FROM (SELECT SERVICE_NAME FROM GV$SESSION MINUS SELECT SERVICE_NAME FROM GV$SERVICEMETRIC_HISTORY) "
       "UNION SELECT * FROM (SELECT SERVICE_NAME FROM GV$SERVICEMETRIC_HISTORY MINUS SELECT SERVICE_NAME FROM GV$SESSION)"},
  };
  auto db = open_demo(kNow);
  for (const auto& o : kOrphans) {
    std::string found;
    // All the names are gathered before the comparison, so one failure shows the whole list and
    // not just the first name.
    for (const auto& row : db->query(o.sql).rows) found += " " + row.at(0).as_text();
    EXPECT_EQ(found, "") << o.what;
  }
}


// Every instance view a sheet reads holds rows of every instance, so no
// sheet shows an instance empty beside the others.
TEST(DemoIdentities, EveryInstanceViewTheSheetsReadIsFilledForEveryInstance) {
  // Matches only names in capitals, digits, underscores and the # sign, so a view written in small
  // letters in a statement is not found.
  const std::regex view_name(R"(\bGV\$[A-Z0-9_#]+)");
  std::set<std::string> views;
  for (const char* library : {"tolmar", "sennic", "halvard"}) {
    // Walks the source tree at run time, so the sources have to be present where ORVEX_SOURCE_DIR
    // points. The iterator throws if one of these directories does not exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / library)) {
      const auto& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".sql" && path.extension() != ".cpp")) continue;
      // A view that only a test mentions is not required to be filled.
      if (path.string().find("/tests/") != std::string::npos) continue;
      std::ifstream in(path);
      // The extra brackets round the first iterator are needed: without them the line would
      // declare a function instead of a string.
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The iterator named end is default-constructed, which marks the end of the matches. The set
      // keeps each view once, however many statements name it.
      for (std::sregex_iterator it(text.begin(), text.end(), view_name), end; it != end; ++it) views.insert(it->str());
    }
  }
  auto db = open_demo(kNow);
  // This counter hides the function read() for the rest of the test.
  int read = 0;
  for (const std::string& view : views) {
    // A column named after a view (GV$PROCESS_PID) is no view.
    if (db->query("SELECT COUNT(*) FROM sqlite_master WHERE name = '" + view + "'").rows.at(0).at(0).as_number() == 0) {
      // SQLite lists its tables and views in sqlite_master, so a name that is not found there is
      // passed over and not counted.
      continue;
    }
    ++read;
    // The name is put in double quotes because it may contain signs such as $ and #. Three
    // different instance numbers are asked for, however many rows each instance has.
    EXPECT_EQ(db->query("SELECT COUNT(DISTINCT INST_ID) FROM \"" + view + "\"").rows.at(0).at(0).as_number(), 3)
        << view;
  }
  // If the paths or the pattern stopped matching, the loop would have nothing to check and the
  // test would pass, so a minimum number of views is required.
  EXPECT_GT(read, 30);  // the sheets' statements were found
}


// A real shared pool holds a few cursors parsed and never run; nothing
// else shows them running.
TEST(DemoIdentities, AFewCursorsOnEveryInstanceWereNeverRun) {
  auto db = open_demo(kNow);
  // The condition on executions stands in the join and not in a WHERE, so an instance without such
  // a cursor keeps its row. Counting SQL_ID and not the rows gives that instance 0 instead of 1.
  const PerInstance unexecuted = values(
      *db, "SELECT I.INST_ID, COUNT(Q.SQL_ID) FROM GV$INSTANCE I LEFT JOIN GV$SQL Q ON Q.INST_ID = I.INST_ID "
           "AND Q.EXECUTIONS = 0 GROUP BY I.INST_ID");
  for (const auto& [inst, count] : unexecuted) {
    // From 1 to 5 such cursors are expected on each instance, and one instance's surplus does not
    // make up for another's lack.
    EXPECT_GE(count, 1) << "instance " << inst;
    EXPECT_LE(count, 5) << "instance " << inst;
  }
  // Each query counts contradictions, so each must give 0. The first covers the cursor's own
  // figures, where having no parse call is also wrong since the cursor was at least parsed. The
  // others look for the cursor in the session history, in the monitor and among the bind values
  // that were captured.
  const char* ran[] = {
      "SELECT COUNT(*) FROM GV$SQL Q WHERE Q.EXECUTIONS = 0 AND (Q.BUFFER_GETS > 0 OR Q.ROWS_PROCESSED > 0 "
      "OR Q.FETCHES > 0 OR Q.USERS_EXECUTING > 0 OR Q.PARSE_CALLS = 0)",
      "SELECT COUNT(*) FROM GV$SQL Q JOIN GV$ACTIVE_SESSION_HISTORY A ON A.INST_ID = Q.INST_ID "
      "AND A.SQL_ID = Q.SQL_ID WHERE Q.EXECUTIONS = 0",
      "SELECT COUNT(*) FROM GV$SQL Q JOIN GV$SQL_MONITOR M ON M.INST_ID = Q.INST_ID AND M.SQL_ID = Q.SQL_ID "
      "WHERE Q.EXECUTIONS = 0",
      "SELECT COUNT(*) FROM GV$SQL Q JOIN GV$SQL_BIND_CAPTURE B ON B.INST_ID = Q.INST_ID AND B.SQL_ID = Q.SQL_ID "
      "AND B.CHILD_NUMBER = Q.CHILD_NUMBER WHERE Q.EXECUTIONS = 0 AND B.WAS_CAPTURED = 'YES'",
  };
  for (const char* sql : ran) EXPECT_EQ(db->query(sql).rows.at(0).at(0).as_number(), 0) << sql;
}


// Each segment has its own mix of reads, misses and changes, and reads in
// current mode every block it changes.
TEST(DemoIdentities, EverySegmentHasItsOwnMixAndGetsTheBlocksItChanges) {
  auto db = open_demo(kNow);
  // The three joined rows are one segment's logical reads, physical reads and block changes on one
  // instance. A segment with 12 physical reads to 400 logical ones has the share 0.030, and the
  // first two columns count how many different shares there are. Segments that were never read are
  // left out, as their share would divide by 0.
  const char* mix =
      "SELECT COUNT(DISTINCT ROUND(P.VALUE / L.VALUE, 3)), COUNT(DISTINCT ROUND(C.VALUE / L.VALUE, 3)), "
      "SUM(CASE WHEN C.VALUE > L.VALUE THEN 1 ELSE 0 END) "
      "FROM GV$SEGSTAT L JOIN GV$SEGSTAT P ON P.INST_ID = L.INST_ID AND P.OBJ# = L.OBJ# "
      "AND P.STATISTIC_NAME = 'physical reads' JOIN GV$SEGSTAT C ON C.INST_ID = L.INST_ID AND C.OBJ# = L.OBJ# "
      "AND C.STATISTIC_NAME = 'db block changes' WHERE L.STATISTIC_NAME = 'logical reads' AND L.VALUE > 0";
  for (const double later : {0.0, 5 * 3600.0 + 7}) {
    // The same limits hold five hours later, so the variety must not depend on the moment the demo
    // was built.
    db->set_clock(kNow.add_seconds(later));
    const auto row = db->query(mix).rows.at(0);
    // If all segments were scaled from one common ratio, the rounded shares would fall together
    // into very few values. More than 20 different ones are required, here for misses and below
    // for changes.
    EXPECT_GT(row.at(0).as_number(), 20);
    EXPECT_GT(row.at(1).as_number(), 20);
    // The third column counts segments with more block changes than logical reads, and there may
    // be none, since each changed block is also a read.
    EXPECT_EQ(row.at(2).as_number(), 0);
  }
}

}  // namespace
}  // namespace orvex::simdb
