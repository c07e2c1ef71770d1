// The week's load, read once from its embedded table: a figure at each full
// hour of the week, straight lines between them, and the running integral
// at each full hour so that any span's work takes a few operations.

#include "simdb/demo/demo_day_shape.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "simdb/demo/day_shape.tsv.h"
#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

constexpr int kHours = 7 * 24;
// 1970-01-01 was a Thursday: the week's first Monday is day 4.
constexpr double kFirstMonday = 4;

struct Week {
  std::array<double, kHours + 1> load{};  // at each full hour, Monday 00:00 first; the last is the first again
  std::array<double, kHours + 1> work{};  // seconds at load 1 from Monday 00:00 to each full hour
};

Week read_week() {
  Week w;
  std::istringstream in(day_shape_tsv);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int hour = -1;
    fields >> hour;
    if (hour != rows) throw std::logic_error("day_shape.tsv: hour " + std::to_string(rows) + " expected: " + line);
    for (int day = 0; day < 7; ++day) {
      double v = 0;
      if (!(fields >> v) || !(v > 0)) throw std::logic_error("day_shape.tsv: a positive load a day: " + line);
      w.load[static_cast<std::size_t>(day * 24 + hour)] = v;
    }
    ++rows;
  }
  if (rows != 24) throw std::logic_error("day_shape.tsv: 24 hours expected");
  w.load[kHours] = w.load[0];
  for (std::size_t k = 0; k < kHours; ++k) w.work[k + 1] = w.work[k] + 1800.0 * (w.load[k] + w.load[k + 1]);
  return w;
}

const Week& week() {
  static const Week w = read_week();
  return w;
}

// The hour of the week a time falls in and the fraction of it gone, and the
// whole weeks before.
struct Place {
  double weeks;
  std::size_t hour;
  double part;
};

// What each instance counted of the work its segments count: its reads,
// block changes, DBWR's writes (not the direct ones) and row-lock waits.
const char* const kSegmentWork =
    "SELECT INST_ID, STATISTIC_NAME, SUM(V) AS V FROM ("
    "SELECT INST_ID, CASE NAME WHEN 'session logical reads' THEN 'logical reads' "
    "       WHEN 'physical writes direct' THEN 'physical writes' ELSE NAME END AS STATISTIC_NAME, "
    "       CASE NAME WHEN 'physical writes direct' THEN -BASE_VALUE ELSE BASE_VALUE END AS V "
    "  FROM SIM$SYSSTAT WHERE NAME IN ('session logical reads', 'physical reads', 'db block changes', "
    "                                  'physical writes', 'physical writes direct') "
    "UNION ALL SELECT INST_ID, 'row lock waits', BASE_WAITS FROM SIM$SYSTEM_EVENT "
    " WHERE EVENT = 'enq: TX - row lock contention') GROUP BY INST_ID, STATISTIC_NAME";

Place place(double days) {
  const double hours = (days - kFirstMonday) * 24;
  const double weeks = std::floor(hours / kHours);
  double in_week = hours - weeks * kHours;
  double hour = std::floor(in_week);
  if (hour >= kHours) hour = kHours - 1;  // rounding at a week's end
  return {weeks, static_cast<std::size_t>(hour), in_week - hour};
}

// Seconds of work at load 1 from the first Monday to a time.
double work_to(double days) {
  const Week& w = week();
  const Place p = place(days);
  const double a = w.load[p.hour], b = w.load[p.hour + 1];
  return p.weeks * w.work[kHours] + w.work[p.hour] + 3600.0 * p.part * (a + (b - a) * p.part / 2);
}

}  // namespace

double load_at(double days) {
  const Week& w = week();
  const Place p = place(days);
  return w.load[p.hour] + (w.load[p.hour + 1] - w.load[p.hour]) * p.part;
}

double shaped_seconds(double from, double to) {
  // The span in whole milliseconds, as the views count a constant rate's,
  // so that two readings of one clock give the same figure.
  const double ms = std::round((to - from) * 86400000.0);
  if (ms == 0) return 0;
  return (work_to(from + ms / 86400000.0) - work_to(from)) / load_at(from);
}

void follow_day_shape(sqlite3* db, double now) {
  // A counter whose base time is still to come stands at its base value
  // until then, as the views hold a constant rate's; from the demo's clock
  // on it grows at the load.
  char at[32];
  std::snprintf(at, sizeof at, "%.17g", now);
  for (const char* table : {"SIM$SQL", "SIM$SESSTAT", "SIM$SESS_TIME_MODEL", "SIM$SESSION_EVENT", "SIM$SYS_TIME_MODEL",
                            "SIM$SYSSTAT", "SIM$SYSTEM_EVENT", "SIM$SEGSTAT"}) {
    run_sql(db, std::string("UPDATE ") + table + " SET SHAPED = 1, BASE_TIME = MIN(BASE_TIME, " + at + ")");
  }
  // The instance's counters count from its start-up at the load, and so does
  // every segment that works now, at its own pace (its part of what its
  // instance counts is then the same since start-up as now, and the
  // repository's hourly figures add up to it); a segment that stands still
  // keeps its part of what its instance counted, scaled as the instance's
  // figures for the same work are, within what the working ones leave.
  run_sql(db, std::string("CREATE TEMP TABLE DEMO_SEGMENT_BEFORE AS ") + kSegmentWork);
  run_sql(db,
          "UPDATE SIM$SYS_TIME_MODEL SET BASE_VALUE = ROUND(-RATE_PER_SEC * SIM$SHAPED(BASE_TIME, "
       "  (SELECT STARTUP_TIME FROM \"GV$INSTANCE\" I WHERE I.INST_ID = SIM$SYS_TIME_MODEL.INST_ID))) "
       " WHERE RATE_PER_SEC > 0;"
       "UPDATE SIM$SYSSTAT SET BASE_VALUE = ROUND(-RATE_PER_SEC * SIM$SHAPED(BASE_TIME, "
       "  (SELECT STARTUP_TIME FROM \"GV$INSTANCE\" I WHERE I.INST_ID = SIM$SYSSTAT.INST_ID))) "
       " WHERE RATE_PER_SEC > 0;"
       "UPDATE SIM$SYSTEM_EVENT SET BASE_WAITS = ROUND(-WAITS_PER_SEC * UP), BASE_TIMEOUTS = ROUND(-TIMEOUTS_PER_SEC * UP), "
       "       BASE_TIME_WAITED_MICRO = ROUND(-MICRO_PER_SEC * UP) "
       "  FROM (SELECT E.ROWID AS R, SIM$SHAPED(E.BASE_TIME, I.STARTUP_TIME) AS UP FROM SIM$SYSTEM_EVENT E "
       "          JOIN \"GV$INSTANCE\" I ON I.INST_ID = E.INST_ID) U "
       " WHERE U.R = SIM$SYSTEM_EVENT.ROWID AND (WAITS_PER_SEC > 0 OR MICRO_PER_SEC > 0);");
  run_sql(db, std::string("UPDATE SIM$SEGSTAT SET BASE_VALUE = ROUND(BASE_VALUE * A.V / B.V) "
                          "  FROM temp.DEMO_SEGMENT_BEFORE B JOIN (") +
                  kSegmentWork +
                  ") A ON A.INST_ID = B.INST_ID AND A.STATISTIC_NAME = B.STATISTIC_NAME "
                  " WHERE B.INST_ID = SIM$SEGSTAT.INST_ID AND B.STATISTIC_NAME = SIM$SEGSTAT.STATISTIC_NAME AND B.V > 0;"
                  "CREATE TEMP TABLE DEMO_SEGMENT_PART AS SELECT INST_ID, STATISTIC_NAME, SUM(BASE_VALUE) AS ALL_OF, "
                  "  SUM(CASE WHEN RATE_PER_SEC > 0 THEN 0 ELSE BASE_VALUE END) AS STANDING FROM SIM$SEGSTAT "
                  "  GROUP BY INST_ID, STATISTIC_NAME;"
                  "UPDATE SIM$SEGSTAT SET BASE_VALUE = ROUND(-RATE_PER_SEC * SIM$SHAPED(BASE_TIME, "
                  "  (SELECT STARTUP_TIME FROM \"GV$INSTANCE\" I WHERE I.INST_ID = SIM$SEGSTAT.INST_ID))) "
                  " WHERE RATE_PER_SEC > 0;"
                  "UPDATE SIM$SEGSTAT SET BASE_VALUE = ROUND(BASE_VALUE * MAX(0, P.ALL_OF - (SELECT SUM(W.BASE_VALUE) "
                  "  FROM SIM$SEGSTAT W WHERE W.INST_ID = P.INST_ID AND W.STATISTIC_NAME = P.STATISTIC_NAME "
                  "   AND W.RATE_PER_SEC > 0)) / P.STANDING) "
                  "  FROM temp.DEMO_SEGMENT_PART P "
                  " WHERE P.INST_ID = SIM$SEGSTAT.INST_ID AND P.STATISTIC_NAME = SIM$SEGSTAT.STATISTIC_NAME "
                  "   AND SIM$SEGSTAT.RATE_PER_SEC = 0 AND P.STANDING > 0;"
                  "DROP TABLE temp.DEMO_SEGMENT_PART;"
                  // A block is read in current mode to be changed.
                  "UPDATE SIM$SEGSTAT SET BASE_VALUE = MAX(BASE_VALUE, ROUND(0.5 + (SELECT C.BASE_VALUE / 0.8 FROM SIM$SEGSTAT C "
                  "  WHERE C.INST_ID = SIM$SEGSTAT.INST_ID AND C.\"OBJ#\" = SIM$SEGSTAT.\"OBJ#\" "
                  "    AND C.STATISTIC_NAME = 'db block changes'))) WHERE STATISTIC_NAME = 'logical reads';"
                  "DROP TABLE temp.DEMO_SEGMENT_BEFORE");
}

void follow_day_shape_in_metrics(sqlite3* db, double now) {
  // A metric of counters is their rate (no swing of its own); the ratios
  // and per-transaction figures stay as they are, since every counter
  // follows the same load.
  char at[32];
  std::snprintf(at, sizeof at, "%.17g", now);
  run_sql(db, std::string("UPDATE SIM$METRIC_SERIES SET SHAPED = 1, BASE_TIME = ") + at +
                  " WHERE SWING = 0 AND JITTER = 0 AND (METRIC_UNIT LIKE '%Per Second' OR METRIC_UNIT = 'Active Sessions');"
                  "UPDATE SIM$SERVICEMETRIC_SERIES SET SHAPED = 1, BASE_TIME = " +
                  at + ";");
}

void follow_day_shape_in_segments(sqlite3* db) { run_sql(db, "UPDATE SIM$SEGMENT_STATISTICS SET SHAPED = 1"); }

}  // namespace orvex::simdb::demo
