// The instances' own counters: time model, statistics, wait events and
// segment statistics. The first three are the sessions' counters summed per
// instance, plus what the instance did before the present sessions logged
// on (a quarter more, and a fixed amount for the waits of events no present
// session waits for); they grow at the sessions' summed rate, so an
// instance's DB time is at least its sessions' and grows as theirs do.
// Segment statistics are kept per segment and instance: the application's
// busy tables and indexes grow, the dictionary's stand still, and a few
// segments were never touched (every counter 0).

#include <cmath>
#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string reason = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error("demo instance: " + reason);
  }
}

const char* const kSegmentStats[] = {"logical reads", "physical reads", "db block changes", "row lock waits"};

}  // namespace

void write_system_counters(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  sqlite3* db = out.db();
  exec(db,
       "INSERT INTO SIM$SYS_TIME_MODEL (INST_ID, STAT_ID, STAT_NAME, BASE_VALUE, RATE_PER_SEC, BASE_TIME, CON_ID) "
       "SELECT INST_ID, STAT_ID, STAT_NAME, ROUND(SUM(BASE_VALUE) * 1.25), SUM(RATE_PER_SEC), MAX(BASE_TIME), 0 "
       "  FROM SIM$SESS_TIME_MODEL GROUP BY INST_ID, STAT_ID, STAT_NAME");
  // A statistic no session counts has no value row; the instance lists it
  // through GV$STATNAME alone.
  exec(db,
       "INSERT INTO SIM$SYSSTAT (INST_ID, \"STATISTIC#\", NAME, CLASS, BASE_VALUE, RATE_PER_SEC, BASE_TIME, STAT_ID, "
       "                         CON_ID) "
       "SELECT N.INST_ID, N.\"STATISTIC#\", N.NAME, N.CLASS, ROUND(S.VALUE * 1.25), S.RATE, S.BASE_TIME, N.STAT_ID, 0 "
       "  FROM \"GV$STATNAME\" N "
       "  JOIN (SELECT INST_ID, \"STATISTIC#\", SUM(BASE_VALUE) AS VALUE, SUM(RATE_PER_SEC) AS RATE, "
       "               MAX(BASE_TIME) AS BASE_TIME "
       "          FROM SIM$SESSTAT GROUP BY INST_ID, \"STATISTIC#\") S "
       "    ON S.INST_ID = N.INST_ID AND S.\"STATISTIC#\" = N.\"STATISTIC#\"");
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
  // Events some session waited for: the sessions' sums and a quarter more.
  // Of the others every second one was waited for before and stands still;
  // the rest were never waited for and have no row.
  exec(db,
       "INSERT INTO SIM$SYSTEM_EVENT (INST_ID, EVENT, BASE_WAITS, WAITS_PER_SEC, BASE_TIMEOUTS, TIMEOUTS_PER_SEC, "
       "       BASE_TIME_WAITED_MICRO, MICRO_PER_SEC, BASE_TIME, EVENT_ID, WAIT_CLASS_ID, \"WAIT_CLASS#\", "
       "       WAIT_CLASS, CON_ID) "
       "SELECT INST_ID, EVENT, ROUND(SUM(BASE_WAITS) * 1.25), SUM(WAITS_PER_SEC), ROUND(SUM(BASE_TIMEOUTS) * 1.25), "
       "       SUM(TIMEOUTS_PER_SEC), ROUND(SUM(BASE_TIME_WAITED_MICRO) * 1.25), SUM(MICRO_PER_SEC), MAX(BASE_TIME), "
       "       MAX(EVENT_ID), MAX(WAIT_CLASS_ID), MAX(\"WAIT_CLASS#\"), MAX(WAIT_CLASS), 0 "
       "  FROM SIM$SESSION_EVENT GROUP BY INST_ID, EVENT");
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
  Writer::Batch segstat(out, "SIM$SEGSTAT",
                        {"INST_ID", "TS#", "OBJ#", "DATAOBJ#", "STATISTIC_NAME", "STATISTIC#", "BASE_VALUE",
                         "RATE_PER_SEC", "BASE_TIME", "CON_ID"});
  for (const DbObject& o : dict.objects) {
    if (!o.segment) continue;
    const bool application = o.owner != "SYS" && o.owner != "SYSTEM";
    Rng rng(hash64("segstat/" + o.owner + "." + o.name + "/" + o.subname + "/" + o.type));
    const bool untouched = rng.chance(0.08);
    const bool busy = application && !untouched && rng.chance(0.7);
    const double size = application ? rng.real(2e4, 5e6) : rng.real(500, 4e4);
    for (const Instance& inst : cluster.instances) {
      const double share = rng.real(0.5, 1.5);
      const double reads = untouched ? 0 : std::round(size * share);
      const double base[] = {reads, std::round(reads * rng.real(0.001, 0.04)),
                             application ? std::round(reads * rng.real(0.0, 0.08)) : 0,
                             application && rng.chance(0.3) ? std::round(rng.real(1, 300)) : 0.0};
      const double per_sec = busy ? rng.real(5, 800) * share : 0;
      const double rate[] = {per_sec, std::round(per_sec * 0.03 * 100) / 100,
                             std::round(per_sec * 0.05 * 100) / 100, 0};
      for (int i = 0; i < 4; ++i) {
        segstat.add({inst.id, 4.0, o.id, o.id, kSegmentStats[i], i, base[i], rate[i], cluster.now, 0});
      }
    }
  }
}

}  // namespace orvex::simdb::demo
