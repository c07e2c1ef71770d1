// The instances' own counters: time model, statistics, wait events and
// segment statistics. The first three are the sessions' counters summed per
// instance, plus what the instance did before the present sessions logged
// on (a quarter more, and a fixed amount for the waits of events no present
// session waits for); they grow at the sessions' summed rate, so an
// instance's DB time is at least its sessions' and grows as theirs do.
// Segment statistics are kept per segment and instance and add up to most
// of their instance's reads, changes and writes and to all its row lock
// waits: the application's busy tables and indexes grow, the dictionary's
// stand still, and a few segments were never touched (every counter 0).

#include <array>
#include <iterator>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// The statistics that say what there is now, not what was done: the
// sessions' own sum.
#define GAUGES "'logons current', 'opened cursors current', 'session pga memory', 'session uga memory'"

// How much the instance did since its start-up for each thing its present
// sessions did (temp.DEMO_PAST: INST_ID, FACTOR): at least a quarter more
// (the sessions that came and went), and enough that the shared pool's
// cursors, which ran since they were loaded, did no more than the instance
// in time, CPU, executions, gets and reads.
void write_past_factors(sqlite3* db) {
  run_sql(db, "CREATE TEMP TABLE IF NOT EXISTS DEMO_PAST (INST_ID REAL, FACTOR REAL)");
  run_sql(db, "DELETE FROM temp.DEMO_PAST");
  run_sql(db,
       "INSERT INTO temp.DEMO_PAST (INST_ID, FACTOR) "
       "SELECT Q.INST_ID, MAX(1.25, 1.1 * MAX(Q.ELAPSED / MAX(T.DB_TIME, 1), Q.CPU / MAX(T.DB_CPU, 1), "
       "                                        Q.EXECS / MAX(S.EXECS, 1), Q.GETS / MAX(S.GETS, 1), "
       "                                        Q.READS / MAX(S.READS, 1))) "
       "  FROM (SELECT INST_ID, SUM(ELAPSED_TIME) AS ELAPSED, SUM(CPU_TIME) AS CPU, SUM(EXECUTIONS) AS EXECS, "
       "               SUM(BUFFER_GETS) AS GETS, SUM(DISK_READS) AS READS FROM SIM$SQL GROUP BY INST_ID) Q "
       "  JOIN (SELECT INST_ID, SUM(CASE WHEN STAT_NAME = 'DB time' THEN BASE_VALUE END) AS DB_TIME, "
       "               SUM(CASE WHEN STAT_NAME = 'DB CPU' THEN BASE_VALUE END) AS DB_CPU "
       "          FROM SIM$SESS_TIME_MODEL GROUP BY INST_ID) T ON T.INST_ID = Q.INST_ID "
       "  JOIN (SELECT V.INST_ID, SUM(CASE WHEN N.NAME = 'execute count' THEN V.BASE_VALUE END) AS EXECS, "
       "               SUM(CASE WHEN N.NAME = 'session logical reads' THEN V.BASE_VALUE END) AS GETS, "
       "               SUM(CASE WHEN N.NAME = 'physical reads' THEN V.BASE_VALUE END) AS READS "
       "          FROM SIM$SESSTAT V JOIN \"GV$STATNAME\" N ON N.INST_ID = V.INST_ID "
       "           AND N.\"STATISTIC#\" = V.\"STATISTIC#\" GROUP BY V.INST_ID) S ON S.INST_ID = Q.INST_ID");
  // The background processes have run since start-up, none came and went:
  // what they did counts once (temp.DEMO_SESSION_FACTOR: INST_ID, SID,
  // FACTOR of each session).
  run_sql(db, "DROP TABLE IF EXISTS temp.DEMO_SESSION_FACTOR");
  run_sql(db,
       "CREATE TEMP TABLE DEMO_SESSION_FACTOR AS "
       "SELECT S.INST_ID, S.SID, CASE WHEN S.TYPE = 'BACKGROUND' THEN 1 ELSE P.FACTOR END AS FACTOR "
       "  FROM \"GV$SESSION\" S JOIN temp.DEMO_PAST P ON P.INST_ID = S.INST_ID");
  run_sql(db, "CREATE INDEX temp.DEMO_SESSION_FACTOR_KEY ON DEMO_SESSION_FACTOR (INST_ID, SID)");
}

// A session's counter as the instance counts it, in a statement that joins
// the session's row T to temp.DEMO_PAST P and temp.DEMO_SESSION_FACTOR F.
#define SESSION_FACTOR "COALESCE(F.FACTOR, P.FACTOR)"
#define SESSION_FACTOR_JOIN \
  " JOIN temp.DEMO_PAST P ON P.INST_ID = T.INST_ID " \
  " LEFT JOIN temp.DEMO_SESSION_FACTOR F ON F.INST_ID = T.INST_ID AND F.SID = T.SID "

const char* const kSegmentStats[] = {"logical reads", "physical reads", "db block changes", "row lock waits",
                                     "physical writes"};
constexpr std::size_t kSegmentStatCount = std::size(kSegmentStats);
enum : std::size_t { kLogicalReads, kPhysicalReads, kBlockChanges, kRowLockWaits, kPhysicalWrites };

// What a segment does per second on an instance, in the order of kSegmentStats.
using SegmentFigures = std::array<double, kSegmentStatCount>;
using SegmentRates = std::map<std::pair<int, int>, SegmentFigures>;  // (instance, object id)

bool changes_rows(const std::string& operation) {
  return operation == "UPDATE" || operation == "DELETE" || operation == "MERGE" ||
         operation == "LOAD TABLE CONVENTIONAL";
}

// The cursors' gets and reads fall on the segments their plans touch, each
// its own share (a segment's weight differs from statement to statement,
// an index's blocks stay cached better than a table's); the rows a DML
// statement changes are its target's block changes (as the sessions count
// them, three a row and a fifth more); the sessions waiting for a row lock
// wait on the segment they name, else on what their statement changes.
SegmentRates segment_rates(sqlite3* db, const Dictionary& dict) {
  SegmentRates rates;
  struct Target {
    std::vector<const DbObject*> segments;
    std::vector<double> read_weights, get_weights;
  };
  // By instance and SQL ID: the segments its statement changes.
  std::map<std::pair<int, std::string>, std::vector<const DbObject*>> changed;
  std::map<std::tuple<int, std::string, int>, std::vector<std::pair<const DbObject*, std::string>>> touched;
  std::map<std::tuple<int, std::string, int>, Row> cursors;
  for (Row& r : read_rows(db,
                          "SELECT S.INST_ID, S.SQL_ID, S.CHILD_NUMBER, S.BUFFER_GETS_PER_SEC, S.DISK_READS_PER_SEC, "
                          "S.ROWS_PROCESSED_PER_SEC, P.OBJECT_OWNER, P.OBJECT_NAME, P.OPERATION "
                          "FROM SIM$SQL S JOIN \"GV$SQL_PLAN\" P ON P.INST_ID = S.INST_ID AND P.SQL_ID = S.SQL_ID "
                          "AND P.CHILD_NUMBER = S.CHILD_NUMBER "
                          "WHERE S.ELAPSED_TIME_PER_SEC > 0 AND P.OBJECT_NAME IS NOT NULL "
                          "ORDER BY S.INST_ID, S.SQL_ID, S.CHILD_NUMBER, P.ID")) {
    const DbObject* o = dict.find(column(r, "OBJECT_OWNER").as_text() + "." + column(r, "OBJECT_NAME").as_text());
    if (!o) continue;
    const int inst = static_cast<int>(column(r, "INST_ID").as_number());
    const std::string sql_id = column(r, "SQL_ID").as_text();
    const std::tuple<int, std::string, int> key{inst, sql_id, static_cast<int>(column(r, "CHILD_NUMBER").as_number())};
    touched[key].emplace_back(o, column(r, "OPERATION").as_text());
    cursors.emplace(key, r);
  }
  for (const auto& [key, objects] : touched) {
    const Row& c = cursors.at(key);
    const auto& [inst, sql_id, child] = key;
    const double gets = column(c, "BUFFER_GETS_PER_SEC").as_number();
    const double reads = column(c, "DISK_READS_PER_SEC").as_number();
    const double rows = column(c, "ROWS_PROCESSED_PER_SEC").as_number();
    std::vector<std::pair<const DbObject*, double>> get_share, read_share;
    double get_sum = 0, read_sum = 0;
    for (const auto& [o, operation] : objects) {
      const std::string qualified = o->owner + "." + o->name;
      std::vector<const DbObject*> segments = dict.segments(qualified);
      if (segments.empty()) continue;
      Rng rng(hash64("segshare/" + sql_id + "/" + qualified));
      const bool index = o->type.rfind("INDEX", 0) == 0;
      const double weight = rng.real(0.4, 2.5), read_weight = weight * (index ? rng.real(0.05, 0.4) : rng.real(0.8, 3));
      // The newest partitions are the busy ones.
      for (std::size_t i = 0; i < segments.size(); ++i) {
        const double recent = std::pow(0.35, static_cast<double>(segments.size() - 1 - i));
        get_share.emplace_back(segments[i], weight * recent);
        read_share.emplace_back(segments[i], read_weight * recent);
        get_sum += weight * recent;
        read_sum += read_weight * recent;
      }
      if (changes_rows(operation)) {
        auto& target = changed[{inst, sql_id}];
        double all = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) all += std::pow(0.35, static_cast<double>(segments.size() - 1 - i));
        for (std::size_t i = 0; i < segments.size(); ++i) {
          const double recent = std::pow(0.35, static_cast<double>(segments.size() - 1 - i));
          // Blocks changed per row: as many as the segment's rows span.
          Rng span(hash64("rowspan/" + std::to_string(segments[i]->id)));
          rates[{inst, segments[i]->id}][kBlockChanges] += rows * span.real(1.6, 4.8) * recent / all;
          target.push_back(segments[i]);
        }
      }
    }
    for (const auto& [seg, w] : get_share) rates[{inst, seg->id}][kLogicalReads] += gets * w / get_sum;
    for (const auto& [seg, w] : read_share) rates[{inst, seg->id}][kPhysicalReads] += reads * w / read_sum;
  }
  std::set<int> segment_ids;
  for (const DbObject& o : dict.objects) {
    if (o.segment) segment_ids.insert(o.id);
  }
  for (const Row& r : read_rows(db,
                                "SELECT S.INST_ID, S.SQL_ID, S.\"ROW_WAIT_OBJ#\" AS OBJ, E.WAITS_PER_SEC "
                                "FROM \"GV$SESSION\" S JOIN SIM$SESSION_EVENT E ON E.INST_ID = S.INST_ID "
                                "AND E.SID = S.SID WHERE E.EVENT = 'enq: TX - row lock contention' "
                                "AND E.WAITS_PER_SEC > 0")) {
    const int inst = static_cast<int>(column(r, "INST_ID").as_number());
    const Value& obj = column(r, "OBJ");
    const double waits = column(r, "WAITS_PER_SEC").as_number();
    if (!obj.is_null() && segment_ids.count(static_cast<int>(obj.as_number()))) {
      rates[{inst, static_cast<int>(obj.as_number())}][kRowLockWaits] += waits;
      continue;
    }
    const Value& sql_id = column(r, "SQL_ID");
    const auto it = sql_id.is_null() ? changed.end() : changed.find({inst, sql_id.as_text()});
    if (it == changed.end() || it->second.empty()) continue;
    rates[{inst, it->second.back()->id}][kRowLockWaits] += waits;
  }
  return rates;
}

// DBWR writes out a share of the blocks the instance's sessions change (a
// block changed many times between two writes is written once): its
// "physical writes" follow the instance's "db block changes" since
// start-up, so an instance that changes blocks writes.
void write_dbwr_writes(sqlite3* db, const Cluster& cluster) {
  for (const Instance& inst : cluster.instances) {
    Rng rng(hash64("dbwr/" + std::to_string(inst.id)));
    const std::string share = std::to_string(rng.real(0.04, 0.09)), id = std::to_string(inst.id);
    run_sql(db,
         "UPDATE SIM$SESSTAT SET "
         "  BASE_VALUE = ROUND(" + share + " * (SELECT SUM(C.BASE_VALUE) FROM SIM$SESSTAT C JOIN \"GV$STATNAME\" N "
         "    ON N.INST_ID = C.INST_ID AND N.\"STATISTIC#\" = C.\"STATISTIC#\" "
         "    WHERE C.INST_ID = " + id + " AND N.NAME = 'db block changes') "
         "    * (SELECT FACTOR FROM temp.DEMO_PAST WHERE INST_ID = " + id + ") / W.N), "
         "  RATE_PER_SEC = " + share + " * (SELECT SUM(C.RATE_PER_SEC) FROM SIM$SESSTAT C JOIN \"GV$STATNAME\" N "
         "    ON N.INST_ID = C.INST_ID AND N.\"STATISTIC#\" = C.\"STATISTIC#\" "
         "    WHERE C.INST_ID = " + id + " AND N.NAME = 'db block changes') / W.N "
         "FROM (SELECT COUNT(*) AS N FROM SIM$SESSTAT V JOIN \"GV$SESSION\" S ON S.INST_ID = V.INST_ID AND S.SID = V.SID "
         "        JOIN \"GV$STATNAME\" N ON N.INST_ID = V.INST_ID AND N.\"STATISTIC#\" = V.\"STATISTIC#\" "
         "       WHERE V.INST_ID = " + id + " AND N.NAME = 'physical writes' AND S.PROGRAM LIKE '%(DBW_)') W "
         "WHERE SIM$SESSTAT.INST_ID = " + id + " "
         "  AND SIM$SESSTAT.\"STATISTIC#\" = (SELECT N.\"STATISTIC#\" FROM \"GV$STATNAME\" N "
         "                                   WHERE N.INST_ID = " + id + " AND N.NAME = 'physical writes') "
         "  AND SIM$SESSTAT.SID IN (SELECT S.SID FROM \"GV$SESSION\" S WHERE S.INST_ID = " + id +
         "                           AND S.PROGRAM LIKE '%(DBW_)')");
  }
}

// What the instance counts of what segments count, so far and per second:
// its reads, block changes, DBWR's writes (not the direct ones, which
// bypass the cache) and its waits for row locks.
std::map<int, std::pair<SegmentFigures, SegmentFigures>> instance_figures(sqlite3* db) {
  std::map<int, std::pair<SegmentFigures, SegmentFigures>> out;
  const char* sql =
      "SELECT INST_ID, NAME, BASE_VALUE, RATE_PER_SEC FROM SIM$SYSSTAT WHERE NAME IN "
      "('session logical reads', 'physical reads', 'db block changes', 'physical writes', 'physical writes direct') "
      "UNION ALL SELECT INST_ID, EVENT, BASE_WAITS, WAITS_PER_SEC FROM SIM$SYSTEM_EVENT "
      "WHERE EVENT = 'enq: TX - row lock contention'";
  for (const Row& r : read_rows(db, sql)) {
    const std::string name = column(r, "NAME").as_text();
    auto& figures = out[static_cast<int>(column(r, "INST_ID").as_number())];
    const double b = column(r, "BASE_VALUE").as_number(), per_s = column(r, "RATE_PER_SEC").as_number();
    const auto add = [&](std::size_t i, double sign) {
      figures.first[i] += sign * b;
      figures.second[i] += sign * per_s;
    };
    if (name == "session logical reads") add(kLogicalReads, 1);
    if (name == "physical reads") add(kPhysicalReads, 1);
    if (name == "db block changes") add(kBlockChanges, 1);
    if (name == "physical writes") add(kPhysicalWrites, 1);
    if (name == "physical writes direct") add(kPhysicalWrites, -1);
    if (name == "enq: TX - row lock contention") add(kRowLockWaits, 1);
  }
  return out;
}

// Segment statistics per segment and instance. Together the segments hold
// most of what their instance counts (the rest fell on undo, temporary
// space and the caches' own blocks), every row lock wait, and grow at most
// at the instance's pace. Each segment's part follows half what it did
// before now (the application's busy tables and indexes much, the
// dictionary's little, a few segments never touched, each with its own mix
// of reads, misses, changes and writes) and half what the cursors running
// now do there; follow_day_shape then counts each segment that works now
// from its instance's start-up at its pace, the others keeping their part.
void write_segment_counters(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  SegmentRates rates = segment_rates(out.db(), dict);
  const auto instances = instance_figures(out.db());
  SegmentRates past;
  std::map<int, SegmentFigures> past_sum, rate_sum;
  for (const DbObject& o : dict.objects) {
    if (!o.segment) continue;
    const bool application = o.owner != "SYS" && o.owner != "SYSTEM";
    Rng rng(hash64("segstat/" + o.owner + "." + o.name + "/" + o.subname + "/" + o.type));
    const bool untouched = rng.chance(0.08);
    const double size = application ? rng.real(2e4, 5e6) : rng.real(500, 4e4);
    const bool index = o.type.rfind("INDEX", 0) == 0;
    const double miss = index ? rng.real(0.0005, 0.01) : rng.real(0.002, 0.09);
    // Blocks written per block changed: hot blocks change many times between writes.
    const double written = rng.real(0.02, 0.25);
    for (const Instance& inst : cluster.instances) {
      const double reads = untouched ? 0 : size * rng.real(0.5, 1.5);
      const double changes = application ? reads * rng.real(0.0, 0.08) : 0;
      SegmentFigures& p = past[{inst.id, o.id}];
      p = {reads, reads * miss * rng.real(0.6, 1.6), changes, application && rng.chance(0.3) ? rng.real(1, 300) : 0.0,
           changes * written};
      SegmentFigures& r = rates[{inst.id, o.id}];
      r[kPhysicalWrites] = r[kBlockChanges] * written;
      for (std::size_t i = 0; i < kSegmentStatCount; ++i) {
        past_sum[inst.id][i] += p[i];
        rate_sum[inst.id][i] += r[i];
      }
    }
  }
  // Per instance and statistic: the segments' part of the instance's count,
  // and the factors that turn the segments' past and present weights into
  // their share of it.
  std::map<int, SegmentFigures> past_scale, present_scale, rate_scale;
  for (const Instance& inst : cluster.instances) {
    Rng rng(hash64("segshare/" + std::to_string(inst.id)));
    const auto it = instances.find(inst.id);
    if (it == instances.end()) continue;
    const auto& [base, rate] = it->second;
    const SegmentFigures share = {rng.real(0.9, 0.96), rng.real(0.82, 0.92), rng.real(0.86, 0.95), 1.0,
                                  rng.real(0.85, 0.95)};
    for (std::size_t i = 0; i < kSegmentStatCount; ++i) {
      const double target = std::max(0.0, base[i]) * share[i];
      const double p = past_sum[inst.id][i], r = rate_sum[inst.id][i];
      // Only the writes' pace is the segments' own guess; the others come
      // from the cursors and sessions and stay as they are unless they
      // outrun the instance's share.
      const double rate_cap = std::max(0.0, rate[i]) * share[i];
      rate_scale[inst.id][i] = r <= 0 ? 0 : i == kPhysicalWrites ? rate_cap / r : std::min(1.0, rate_cap / r);
      const double half = p > 0 && r > 0 ? 0.5 : 1.0;
      past_scale[inst.id][i] = p > 0 ? half * target / p : 0;
      present_scale[inst.id][i] = r > 0 ? (p > 0 ? half : 1.0) * target / r : 0;
    }
  }
  Writer::Batch segstat(out, "SIM$SEGSTAT",
                        {"INST_ID", "TS#", "OBJ#", "DATAOBJ#", "STATISTIC_NAME", "STATISTIC#", "BASE_VALUE",
                         "RATE_PER_SEC", "BASE_TIME", "CON_ID"});
  for (const DbObject& o : dict.objects) {
    if (!o.segment) continue;
    for (const Instance& inst : cluster.instances) {
      const SegmentFigures& p = past.at({inst.id, o.id});
      const SegmentFigures& r = rates.at({inst.id, o.id});
      SegmentFigures base, rate;
      for (std::size_t i = 0; i < kSegmentStatCount; ++i) {
        base[i] = std::round(p[i] * past_scale[inst.id][i] + r[i] * present_scale[inst.id][i]);
        rate[i] = r[i] * rate_scale[inst.id][i];
      }
      // A block is read in current mode to be changed: a segment's gets
      // are more than its block changes.
      base[kLogicalReads] = std::max(base[kLogicalReads], std::ceil(base[kBlockChanges] / 0.8));
      rate[kLogicalReads] = std::max(rate[kLogicalReads], rate[kBlockChanges] / 0.8);
      for (std::size_t i = 0; i < kSegmentStatCount; ++i) {
        segstat.add({inst.id, 4.0, o.id, o.id, kSegmentStats[i], static_cast<double>(i), base[i], rate[i],
                     cluster.now, 0});
      }
    }
  }
}

// The reads the instance did before now: as many of its gets missed the
// cache as miss it now (within a few percent), so its hit ratio since
// start-up is the one of its last minutes; never fewer than its cursors'
// reads or its direct reads. The read requests and bytes follow.
void write_past_reads(sqlite3* db, const Cluster& cluster) {
  run_sql(db, "CREATE TEMP TABLE DEMO_READS (INST_ID REAL, RATIO REAL)");
  for (const Instance& inst : cluster.instances) {
    Rng rng(hash64("pastreads/" + std::to_string(inst.id)));
    const std::string id = std::to_string(inst.id), drift = std::to_string(rng.real(0.95, 1.05));
    run_sql(db,
         "INSERT INTO temp.DEMO_READS (INST_ID, RATIO) "
         "SELECT " + id + ", MAX(L.BASE_VALUE * P.RATE_PER_SEC / L.RATE_PER_SEC * " + drift + ", "
         "           1.05 * (SELECT SUM(DISK_READS) FROM SIM$SQL WHERE INST_ID = " + id + "), D.BASE_VALUE) "
         "       / P.BASE_VALUE "
         "  FROM SIM$SYSSTAT L JOIN SIM$SYSSTAT P ON P.INST_ID = L.INST_ID AND P.NAME = 'physical reads' "
         "  JOIN SIM$SYSSTAT D ON D.INST_ID = L.INST_ID AND D.NAME = 'physical reads direct' "
         " WHERE L.INST_ID = " + id + " AND L.NAME = 'session logical reads' AND L.RATE_PER_SEC > 0 "
         "   AND P.BASE_VALUE > 0");
  }
  run_sql(db,
       "UPDATE SIM$SYSSTAT SET BASE_VALUE = ROUND(BASE_VALUE * (SELECT R.RATIO FROM temp.DEMO_READS R "
       "                                                       WHERE R.INST_ID = SIM$SYSSTAT.INST_ID)) "
       " WHERE NAME IN ('physical reads', 'physical read total IO requests', 'physical read total bytes') "
       "   AND INST_ID IN (SELECT INST_ID FROM temp.DEMO_READS)");
  run_sql(db, "DROP TABLE temp.DEMO_READS");
}

}  // namespace

void write_system_counters(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  sqlite3* db = out.db();
  write_past_factors(db);
  write_dbwr_writes(db, cluster);
  run_sql(db,
       "INSERT INTO SIM$SYS_TIME_MODEL (INST_ID, STAT_ID, STAT_NAME, BASE_VALUE, RATE_PER_SEC, BASE_TIME, CON_ID) "
       "SELECT T.INST_ID, T.STAT_ID, T.STAT_NAME, ROUND(SUM(T.BASE_VALUE * " SESSION_FACTOR ")), "
       "       SUM(T.RATE_PER_SEC), MAX(T.BASE_TIME), 0 "
       "  FROM SIM$SESS_TIME_MODEL T" SESSION_FACTOR_JOIN
       " GROUP BY T.INST_ID, T.STAT_ID, T.STAT_NAME");
  // A statistic no session counts has no value row; the instance lists it
  // through GV$STATNAME alone.
  run_sql(db,
       "INSERT INTO SIM$SYSSTAT (INST_ID, \"STATISTIC#\", NAME, CLASS, BASE_VALUE, RATE_PER_SEC, BASE_TIME, STAT_ID, "
       "                         CON_ID) "
       "SELECT N.INST_ID, N.\"STATISTIC#\", N.NAME, N.CLASS, "
       "       ROUND(CASE WHEN N.NAME IN (" GAUGES ") THEN S.VALUE ELSE S.PAST END), S.RATE, S.BASE_TIME, "
       "       N.STAT_ID, 0 "
       "  FROM \"GV$STATNAME\" N "
       "  JOIN (SELECT T.INST_ID, T.\"STATISTIC#\", SUM(T.BASE_VALUE) AS VALUE, "
       "               SUM(T.BASE_VALUE * " SESSION_FACTOR ") AS PAST, SUM(T.RATE_PER_SEC) AS RATE, "
       "               MAX(T.BASE_TIME) AS BASE_TIME "
       "          FROM SIM$SESSTAT T" SESSION_FACTOR_JOIN "GROUP BY T.INST_ID, T.\"STATISTIC#\") S "
       "    ON S.INST_ID = N.INST_ID AND S.\"STATISTIC#\" = N.\"STATISTIC#\"");
  // The sessions present logged on once each; the instance keeps logging
  // sessions on (and off) as its clients come and go, about one a second
  // for every hundred sessions it holds.
  run_sql(db,
       "UPDATE SIM$SYSSTAT SET RATE_PER_SEC = 0.01 * (SELECT COUNT(*) FROM \"GV$SESSION\" S "
       "  WHERE S.INST_ID = SIM$SYSSTAT.INST_ID AND S.TYPE = 'USER') WHERE NAME = 'logons cumulative'");
  for (const Instance& inst : cluster.instances) {
    for (const EventSpec* e : event_specs()) {
      const WaitClass& wc = wait_class(e->wait_class);
      out.insert("GV$EVENT_NAME", {{"INST_ID", inst.id},
                                   {"EVENT#", e->number},
                                   {"EVENT_ID", event_id(*e)},
                                   {"NAME", e->name},
                                   {"PARAMETER1", e->p1text},
                                   {"PARAMETER2", e->p2text},
                                   {"PARAMETER3", e->p3text},
                                   {"WAIT_CLASS_ID", wc.id},
                                   {"WAIT_CLASS#", wc.number},
                                   {"WAIT_CLASS", e->wait_class},
                                   {"DISPLAY_NAME", e->name},
                                   {"CON_ID", 0}});
    }
  }
  // Events some session waited for: the sessions' sums and what the
  // sessions before them waited.
  // Of the others every second one was waited for before and stands still;
  // the rest were never waited for and have no row.
  run_sql(db,
       "INSERT INTO SIM$SYSTEM_EVENT (INST_ID, EVENT, BASE_WAITS, WAITS_PER_SEC, BASE_TIMEOUTS, TIMEOUTS_PER_SEC, "
       "       BASE_TIME_WAITED_MICRO, MICRO_PER_SEC, BASE_TIME, EVENT_ID, WAIT_CLASS_ID, \"WAIT_CLASS#\", "
       "       WAIT_CLASS, CON_ID) "
       "SELECT T.INST_ID, EVENT, ROUND(SUM(BASE_WAITS * " SESSION_FACTOR ")), SUM(WAITS_PER_SEC), "
       "       ROUND(SUM(BASE_TIMEOUTS * " SESSION_FACTOR ")), SUM(TIMEOUTS_PER_SEC), "
       "       ROUND(SUM(BASE_TIME_WAITED_MICRO * " SESSION_FACTOR ")), SUM(MICRO_PER_SEC), MAX(T.BASE_TIME), "
       "       MAX(EVENT_ID), MAX(WAIT_CLASS_ID), MAX(\"WAIT_CLASS#\"), MAX(WAIT_CLASS), 0 "
       "  FROM SIM$SESSION_EVENT T" SESSION_FACTOR_JOIN "GROUP BY T.INST_ID, EVENT");
  {
    Writer::Batch events(out, "SIM$SYSTEM_EVENT",
                         {"INST_ID", "EVENT", "BASE_WAITS", "WAITS_PER_SEC", "BASE_TIMEOUTS", "TIMEOUTS_PER_SEC",
                          "BASE_TIME_WAITED_MICRO", "MICRO_PER_SEC", "BASE_TIME", "EVENT_ID", "WAIT_CLASS_ID",
                          "WAIT_CLASS#", "WAIT_CLASS", "CON_ID"});
    sqlite3_stmt* seen = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM SIM$SESSION_EVENT WHERE INST_ID = ? AND EVENT = ?", -1, &seen, nullptr);
    int other = 0;
    for (const Instance& inst : cluster.instances) {
      for (const EventSpec* e : event_specs()) {
        sqlite3_reset(seen);
        sqlite3_bind_int(seen, 1, inst.id);
        sqlite3_bind_text(seen, 2, e->name, -1, SQLITE_STATIC);
        if (sqlite3_step(seen) == SQLITE_ROW) continue;
        if (other++ % 2 == 1) continue;
        const WaitClass& wc = wait_class(e->wait_class);
        Rng rng(hash64("sysevent/" + std::to_string(inst.id) + "/" + e->name));
        const double waits = rng.between(20, 4000);
        events.add({inst.id, e->name, waits, 0.0, 0.0, 0.0, std::round(waits * rng.real(300, 9000)), 0.0,
                    cluster.now, event_id(*e), wc.id, wc.number, e->wait_class, 0});
      }
    }
    sqlite3_finalize(seen);
  }
  write_past_reads(db, cluster);
  write_segment_counters(out, cluster, dict);
  run_sql(db, "DROP TABLE temp.DEMO_SESSION_FACTOR");
  run_sql(db, "DROP TABLE temp.DEMO_PAST");
}

}  // namespace orvex::simdb::demo
