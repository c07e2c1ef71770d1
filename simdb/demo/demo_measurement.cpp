// The demo's per-session counters: the statistic names, and each session's
// time model, statistics and wait events. A counter is written as its value
// at the demo's clock and the rate at which it grows from then on (the
// views add rate times the seconds since), so two reads a few seconds apart
// differ as a working session's would, and an idle session's do not.
//
// A session's figures follow what it does: a second of its work is derived
// from the statement it runs (or last ran) and that statement's workload per
// execution; the value so far is that second times the seconds it has
// worked since it logged on (its share of the time it spends in calls),
// plus its current call; the rate is the second it is in now. A session
// stuck in a long wait (a row lock) spends its DB time on that wait alone.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Ties a statistic's name, which is also its key in Second::stats, to the number under which its
// value is stored. The classes are flags that add up: 40 is 8 + 32, both cache and RAC.
struct StatSpec {
  const char* name;
  int number;
  int cls;  // 1 user, 2 redo, 4 enqueue, 8 cache, 32 RAC, 64 SQL
};

// Only names listed here reach the tables. A key put into Second::stats that matches no name here
// letter for letter is dropped without an error, so a new statistic needs a row here as well as
// the code that fills it.
const StatSpec kStats[] = {
    {"logons cumulative", 1, 1},
    {"logons current", 2, 1},
    {"opened cursors cumulative", 3, 1},
    {"opened cursors current", 4, 1},
    {"user commits", 6, 1},
    {"user rollbacks", 7, 1},
    {"user calls", 8, 1},
    {"recursive calls", 9, 1},
    {"recursive cpu usage", 10, 1},
    {"session logical reads", 14, 1},
    {"CPU used by this session", 19, 1},
    {"DB time", 22, 1},
    {"session uga memory", 25, 1},
    {"session pga memory", 27, 1},
    {"enqueue waits", 31, 4},
    {"enqueue requests", 35, 4},
    {"physical read total IO requests", 82, 8},
    {"physical read total bytes", 86, 8},
    {"db block gets", 91, 8},
    {"db block gets direct", 93, 8},
    {"consistent gets", 94, 8},
    {"physical reads", 103, 8},
    {"physical reads direct", 105, 8},
    {"physical writes", 108, 8},
    {"physical writes direct", 110, 8},
    {"db block changes", 140, 8},
    {"consistent changes", 142, 8},
    {"gc cr blocks received", 165, 40},
    {"gc current blocks received", 169, 40},
    {"redo entries", 200, 2},
    {"redo size", 201, 2},
    {"table scans (short tables)", 583, 64},
    {"table scans (long tables)", 584, 64},
    {"table fetch by rowid", 590, 64},
    {"workarea executions - optimal", 610, 64},
    {"workarea executions - onepass", 611, 64},
    {"workarea executions - multipass", 612, 64},
    {"parse time cpu", 620, 64},
    {"parse time elapsed", 621, 64},
    {"parse count (total)", 622, 64},
    {"parse count (hard)", 623, 64},
    {"execute count", 625, 64},
    {"bytes sent via SQL*Net to client", 630, 1},
    {"bytes received via SQL*Net from client", 631, 1},
    {"SQL*Net roundtrips to/from client", 632, 1},
    {"sorts (memory)", 640, 64},
    {"sorts (disk)", 641, 64},
    {"sorts (rows)", 642, 64},
    {"session cursor cache hits", 650, 64},
};

// The id is a double because several ids are too large for a signed 32-bit integer, while a double
// holds whole numbers of this size exactly.
struct TimeModelSpec {
  const char* name;
  double id;
};

// MeasurementWriter::time_model compares these names one by one to choose a formula. A name
// without a formula there is still written for each session, with value and rate 0.
const TimeModelSpec kTimeModel[] = {
    {"DB time", 3649082374},
    {"DB CPU", 2748282437},
    {"background elapsed time", 4157170894},
    {"background cpu time", 2451517896},
    {"sequence load elapsed time", 4127043053},
    {"parse time elapsed", 1431595225},
    {"hard parse elapsed time", 372226525},
    {"sql execute elapsed time", 2821698184},
    {"connection management call elapsed time", 1990024365},
    {"failed parse elapsed time", 1824284809},
    {"failed parse (out of shared memory) elapsed time", 4125607023},
    {"hard parse (sharing criteria) elapsed time", 3138706091},
    {"hard parse (bind mismatch) elapsed time", 268357648},
    {"PL/SQL execution elapsed time", 2643905994},
    {"inbound PL/SQL rpc elapsed time", 290749718},
    {"PL/SQL compilation elapsed time", 1311180441},
    {"Java execution elapsed time", 751169994},
    {"repeated bind elapsed time", 3678609077},
    {"RMAN cpu time (backup/restore)", 1935812234},
};

// The average length of one wait, in microseconds.
double average_wait_us(const std::string& event) {
  // Used as a divisor that turns time waited into a number of waits, so no entry may be 0. The map
  // is built once, at the first call.
  static const std::map<std::string, double> kAverage = {
      {"db file sequential read", 3800},  {"db file scattered read", 9000},
      {"db file parallel read", 12000},   {"direct path read", 2600},
      {"direct path read temp", 1800},    {"direct path write temp", 3500},
      {"read by other session", 4500},    {"gc cr request", 900},
      {"gc cr block 2-way", 700},         {"gc current block 2-way", 800},
      {"gc current grant 2-way", 500},    {"gc buffer busy acquire", 2500},
      {"enq: TX - row lock contention", 2.93e6},
      {"latch: cache buffers chains", 60}, {"buffer busy waits", 700},
      {"library cache: mutex X", 40},     {"cursor: pin S", 30},
      {"log file sync", 1900},            {"SQL*Net message to client", 4},
      {"SQL*Net more data from client", 60}, {"log file parallel write", 850},
      {"db file parallel write", 6000},   {"control file sequential read", 400},
  };
  const auto it = kAverage.find(event);
  // A busy event missing from the table also lands here, and its count then comes out far too low:
  // a full second waited would give about 0.34 waits. Add an entry whenever a new event is put
  // into a Second.
  return it == kAverage.end() ? 2.9e6 : it->second;  // idle timers: a wait of about 3 s
}

// One second of a session's work: times in microseconds, the rest counts.
struct Second {
  // Foreground work fills db_time and cpu, background processes fill the other pair, and the time
  // model reports the two apart. A session fully at work has a db_time of 1e6.
  double db_time = 0, cpu = 0, background = 0, background_cpu = 0;
  double working = 0;  // DB time spent running statements, not held in a wait
  double rows = 0;     // rows its statements processed
  std::map<std::string, double> waits;  // event -> microseconds
  std::map<std::string, double> stats;  // statistic -> count

  // Adds f times the other second. The same method builds totals, where f is a number of seconds,
  // and rates, where f is the busy part of one second: a db_time of 1e6 added with 0.7 gives
  // 0.7e6. A factor of 0 still creates the map keys, with value 0.
  Second& add(const Second& o, double f) {
    db_time += o.db_time * f;
    working += o.working * f;
    rows += o.rows * f;
    cpu += o.cpu * f;
    background += o.background * f;
    background_cpu += o.background_cpu * f;
    for (const auto& [k, v] : o.waits) waits[k] += v * f;
    for (const auto& [k, v] : o.stats) stats[k] += v * f;
    return *this;
  }
};

// Splits statements into writers and the rest. Writers get redo, commits, block changes and waits
// for current blocks; a type not listed here is costed as a reader.
bool is_dml(const Statement& st) {
  return st.command_type == 2 || st.command_type == 6 || st.command_type == 7 || st.command_type == 189;
}

// One such plan line is enough to treat the whole statement as scanning. The options must be
// exactly FULL, and full scans of other objects, such as indexes, do not count.
bool full_scan(const Statement& st) {
  for (const PlanLine& l : st.plan) {
    if (l.operation == "TABLE ACCESS" && l.options == "FULL") return true;
  }
  return false;
}

}  // namespace

// Divides one unit of DB time into CPU and wait events so that the shares add up to 1. With a
// cpu_share of 0.4, an io_share of 0.5 and a cluster_share of 0.1, the rest is 0.6: I/O gets 0.3,
// cluster 0.06, and the unnamed 0.24 goes to commit and network waits. Each split below keeps its
// factors summing to 1; a changed factor needs its partner changed too.
TimeProfile time_profile(const Statement& st) {
  const Workload& k = st.work;
  const bool dml = is_dml(st);
  TimeProfile p;
  // The cap leaves at least 2% of the time for waits, even for a statement described as pure CPU.
  p.cpu = std::min(0.98, k.cpu_share);
  const double rest = 1 - p.cpu;
  const double named = k.io_share + k.cluster_share + k.concurrency_share + k.application_share;
  // Shares are scaled down only when together they exceed 1: 0.8 and 0.6 sum to 1.4 and are each
  // multiplied by about 0.71. A sum below 1 is left alone, and the gap becomes the other waits
  // further down.
  const double scale = named > 1 ? 1 / named : 1;
  std::map<std::string, double> waits;
  double io = rest * k.io_share * scale;
  const std::vector<WorkareaOp> ops = workarea_ops(st.plan);
  // A single spilling work area moves 35% of the I/O time to temp space; the remaining 65% is then
  // divided between the table reads below.
  if (std::any_of(ops.begin(), ops.end(), [](const WorkareaOp& op) { return op.spills; })) {
    waits["direct path write temp"] += io * 0.15;
    waits["direct path read temp"] += io * 0.2;
    io *= 0.65;
  }
  if (full_scan(st)) {
    waits["direct path read"] += io * 0.8;
    waits["db file scattered read"] += io * 0.2;
  } else {
    waits["db file sequential read"] += io;
  }
  const double cluster = rest * k.cluster_share * scale;
  if (dml) {
    waits["gc current block 2-way"] += cluster * 0.6;
    waits["gc buffer busy acquire"] += cluster * 0.2;
    waits["gc cr block 2-way"] += cluster * 0.2;
  } else {
    waits["gc cr request"] += cluster * 0.7;
    waits["gc current block 2-way"] += cluster * 0.3;
  }
  const double concurrency = rest * k.concurrency_share * scale;
  waits["latch: cache buffers chains"] += concurrency * (dml ? 0.4 : 0.8);
  // The event depends on the kind of statement, and its factor completes the one on the line
  // above: 0.4 + 0.6 for writers, 0.8 + 0.2 for the rest.
  waits[dml ? "buffer busy waits" : "cursor: pin S"] += concurrency * (dml ? 0.6 : 0.2);
  waits["enq: TX - row lock contention"] += rest * k.application_share * scale;
  // Uses the unscaled sum, so it is 0 once the named shares fill or exceed the whole; otherwise
  // the scaled shares and this one would add up to more than the rest.
  const double other = rest * std::max(0.0, 1 - named);
  if (dml) {
    waits["log file sync"] += other * 0.7;
    waits["SQL*Net message to client"] += other * 0.3;
  } else {
    waits["SQL*Net message to client"] += other;
  }
  for (const auto& [event, share] : waits) {
    // Events with no share are left out, so they do not later appear as waits of a session that
    // never had them.
    if (share > 0) p.waits.emplace_back(event, share);
  }
  return p;
}

// Depends on nothing but the instance and the SID, so the draws do not change with the session's
// statement or state. The slash keeps instance 1 with SID 23 apart from instance 12 with SID 3.
std::uint64_t measurement_seed(const Session& s) {
  return hash64("measure/" + std::to_string(s.inst) + "/" + std::to_string(s.sid));
}

// The part of the present second that the session spends inside calls. Background, inactive and
// idly waiting sessions give 0. A session that runs short statements back to back gets a random
// part, because it returns to its client between them.
double call_duty(const Session& s, Rng& rng) {
  const bool waiting = s.state == "WAITING";
  if (s.type == "BACKGROUND" || s.status != "ACTIVE" || (waiting && idle_event(s.event))) return 0;
  const bool stuck = waiting && s.seconds_in_wait >= 3;
  const Statement* current = s.sql.statement ? s.sql.statement : s.prev.statement;
  const double long_call = current ? current->work.elapsed_us / 1e6 : 0;
  // The whole chain of conditions decides between 1 and the draw. A long wait, a statement of a
  // second or more per execution, or an active session with no running statement fills the second.
  // The generator advances only in the last case.
  return stuck || long_call >= 1 || !s.sql.statement ? 1 : rng.real(0.55, 0.9);
}

// The part of its connected time, before the current call, that a session spent working. The first
// match wins, so the order matters: a job running as HR_BATCH gets 0.9, not 0.12. The default of
// 0.004 makes 14.4 seconds of work in an hour.
double lifetime_duty(const Session& s) {
  if (!s.pname.empty() && s.pname[0] == 'J' && !s.username.empty()) return 0.9;  // a job running
  if (s.username == "HR_BATCH") return 0.12;
  if (s.username == "GG_ADMIN") return 0.05;
  if (s.program.find("sqlplus") != std::string::npos) return 0.04;
  if (s.username == "OPS_MON") return 0.01;
  return 0.004;
}

namespace {

// A second spent running `st` without pause.
Second working_second(const Statement* st) {
  Second w;
  // The second is spent entirely in the database and entirely on statements, so both are full. The
  // time model takes parse and PL/SQL time from working, not from db_time.
  w.db_time = w.working = 1e6;
  if (!st) {  // a session that never ran anything the demo knows
    w.cpu = 0.8e6;
    w.waits["SQL*Net message to client"] = 200;
    w.stats["user calls"] = 40;
    w.stats["execute count"] = 20;
    w.stats["session logical reads"] = 400;
    w.stats["consistent gets"] = 400;
    return w;
  }
  const Workload& k = st->work;
  // Executions that fit in one second: 20 ms each gives 50. The floor of 50 microseconds prevents
  // a division by zero and limits the rate to 20,000 a second.
  const double per_s = 1e6 / std::max(k.elapsed_us, 50.0);
  const bool dml = is_dml(*st);
  const TimeProfile profile = time_profile(*st);
  w.cpu = w.db_time * profile.cpu;
  // CPU and waits come from the same profile, so together they make up db_time. This must run
  // before the counts below, which are derived from these waits.
  for (const auto& [event, share] : profile.waits) w.waits[event] = w.db_time * share;
  const bool scans = full_scan(*st);
  const std::vector<WorkareaOp> ops = workarea_ops(st->plan);
  // Reads and blocks received follow the waits for them: one block a single
  // read, sixteen a multiblock or direct read, eight a read of temp space.
  auto waits = [&w](const char* event) {
    // Turns time waited into a number of waits; an event the profile left out gives 0. For
    // example, 380,000 microseconds of single-block reads at 3,800 each are 100 reads.
    const auto it = w.waits.find(event);
    return it == w.waits.end() ? 0.0 : it->second / average_wait_us(event);
  };
  const double single = waits("db file sequential read"), multi = waits("db file scattered read"),
               direct = waits("direct path read"), temp = waits("direct path read temp");
  const double reads = single + 16 * (multi + direct) + 8 * temp;
  const double rows = k.rows * per_s;
  w.rows = rows;
  // Blocks read from disk are also logical reads, so the total is held at least 5% above the
  // physical reads, even when the workload's own figure is lower.
  const double gets = std::max(k.gets * per_s, reads * 1.05);
  // A statement with no program is taken as ad hoc: it is parsed at each execution instead of one
  // in twenty, and has fewer recursive calls.
  const bool adhoc = st->program.empty();
  // A key containing this word raises hard parses from 0.1% to 60% of the parses.
  const bool literal = st->key.find("literal") != std::string::npos;
  auto& s = w.stats;
  s["execute count"] = per_s;
  // Two calls per execution, and for type 3 one more for each started hundred rows: 250 rows make
  // 2 + 3 = 5 calls.
  s["user calls"] = per_s * (st->command_type == 3 ? 2 + std::ceil(k.rows / 100) : 2);
  s["SQL*Net roundtrips to/from client"] = s["user calls"] * 0.9;
  s["recursive calls"] = per_s * (adhoc ? 0.4 : 3);
  s["session logical reads"] = gets;
  s["consistent gets"] = gets * (dml ? 0.62 : 0.985);
  // Taken as the remainder, so that consistent gets and block gets always add up to the session's
  // logical reads.
  s["db block gets"] = gets - s["consistent gets"];
  s["physical reads"] = reads;
  // Counts requests, not blocks: a multiblock read adds 1 here but 16 to the physical reads, from
  // which the bytes are computed at 8 KB a block.
  s["physical read total IO requests"] = single + multi + direct + temp;
  s["physical read total bytes"] = reads * 8192;
  s["physical reads direct"] = 16 * direct + 8 * temp;
  s["physical writes direct"] = 8 * waits("direct path write temp");
  s["physical writes"] = s["physical writes direct"];
  if (scans) {
    s["table scans (long tables)"] = per_s;
  } else {
    s["table fetch by rowid"] = rows * 1.3;
  }
  s["parse count (total)"] = per_s * (adhoc ? 1 : 0.05);
  // Built on the parse count set just above, as are the lines that follow. Reading the key before
  // it is set would quietly create it with 0.
  s["parse count (hard)"] = s["parse count (total)"] * (literal ? 0.6 : 0.001);
  s["opened cursors cumulative"] = s["parse count (total)"];
  s["session cursor cache hits"] = s["parse count (total)"] * 0.85;
  s["parse time elapsed"] = s["parse count (total)"] * 0.01;  // centiseconds
  s["parse time cpu"] = s["parse time elapsed"] * 0.7;
  // Session statistics count time in hundredths of a second, hence the division by 1e4: 400,000
  // microseconds become 40.
  s["CPU used by this session"] = w.cpu / 1e4;
  s["recursive cpu usage"] = adhoc ? 0 : w.cpu / 1e4 * 0.6;
  s["DB time"] = w.db_time / 1e4;
  s["gc cr blocks received"] = waits("gc cr request") + waits("gc cr block 2-way");
  s["gc current blocks received"] = waits("gc current block 2-way");
  s["bytes sent via SQL*Net to client"] = per_s * (k.rows * 95 + 180);
  s["bytes received via SQL*Net from client"] = per_s * (static_cast<double>(st->text.size()) * 0.2 + 160);
  if (dml) {
    s["db block changes"] = rows * 3.2;
    s["consistent changes"] = rows * 0.05;
    s["redo entries"] = rows * 1.6;
    s["redo size"] = rows * 290;
    s["user commits"] = per_s * (adhoc ? 1 : 0.33);
    s["enqueue requests"] = per_s * 2;
    s["enqueue waits"] = per_s * k.application_share * 0.1;
  }
  double sorts = 0, disk_sorts = 0, sort_rows = 0;
  for (const WorkareaOp& op : ops) {
    // The work area's line serves as an index into the plan, without a bounds check, so the
    // operations must come from this same plan.
    const PlanLine& l = st->plan[static_cast<std::size_t>(op.line)];
    // Multipass is tested before spills, so an operation with both flags is counted once, as
    // multipass.
    s[op.multipass ? "workarea executions - multipass"
      : op.spills  ? "workarea executions - onepass"
                   : "workarea executions - optimal"] += per_s;
    if (op.type.find("SORT") != std::string::npos) {
      (op.spills ? disk_sorts : sorts) += per_s;
      sort_rows += per_s * l.cardinality;
    }
  }
  s["sorts (disk)"] = disk_sorts;
  s["sorts (memory)"] = sorts;
  s["sorts (rows)"] = sort_rows;
  // Removes zero entries, which is why readers treat a missing statistic as 0. The iterator moves
  // on through the result of erase, since the erased one is no longer valid.
  for (auto it = s.begin(); it != s.end();) it = it->second > 0 ? std::next(it) : s.erase(it);
  return w;
}

// A second of a session held in one long wait.
Second stuck_second(const std::string& event) {
  // CPU and working stay 0, so a held session gains no parse or PL/SQL time. It has no executions
  // either: its cursor's elapsed time grows while its execution count stands still.
  Second w;
  w.db_time = 1e6;
  w.waits[event] = 1e6;
  w.stats["DB time"] = 100;
  return w;
}

// A second of a background process at work.
Second background_second(const Session& s) {
  // db_time stays 0, because background work is reported in fields of its own. CPU and the named
  // wait together stay just below the elapsed time: 0.07 + 0.33 of 0.42 seconds for LGWR.
  Second w;
  if (s.pname == "LGWR") {
    w.background = 0.42e6;
    w.background_cpu = 0.07e6;
    w.waits["log file parallel write"] = 0.33e6;
  } else if (s.pname == "DBW0") {
    w.background = 0.3e6;
    w.background_cpu = 0.05e6;
    w.waits["db file parallel write"] = 0.24e6;
    w.stats["physical writes"] = 1400;
  } else {
    w.background = 0.02e6;
    w.background_cpu = 0.01e6;
  }
  w.stats["CPU used by this session"] = w.background_cpu / 1e4;
  for (auto it = w.stats.begin(); it != w.stats.end();) it = it->second > 0 ? std::next(it) : w.stats.erase(it);
  return w;
}

// Turns each session into a total so far and a rate, writes both to three tables, and collects the
// rates per cursor on the way. It keeps references to the writer and the cluster, so both must
// outlive it. The values passed to each add call must follow the column order given in the
// constructor.
class MeasurementWriter {
 public:
  MeasurementWriter(Writer& out, const Cluster& cluster)
      : out_(out),
        cluster_(cluster),
        time_model_(out, "SIM$SESS_TIME_MODEL",
                    {"INST_ID", "SID", "STAT_ID", "STAT_NAME", "BASE_VALUE", "RATE_PER_SEC", "BASE_TIME", "CON_ID"}),
        statistics_(out, "SIM$SESSTAT",
                    {"INST_ID", "SID", "STATISTIC#", "BASE_VALUE", "RATE_PER_SEC", "BASE_TIME", "CON_ID"}),
        events_(out, "SIM$SESSION_EVENT",
                {"INST_ID", "SID", "EVENT", "BASE_WAITS", "WAITS_PER_SEC", "BASE_TIMEOUTS", "TIMEOUTS_PER_SEC",
                 "BASE_TIME_WAITED_MICRO", "MICRO_PER_SEC", "MAX_WAIT", "BASE_TIME", "EVENT_ID", "WAIT_CLASS_ID",
                 "WAIT_CLASS#", "WAIT_CLASS", "CON_ID"}) {}

  void write(const std::vector<Session>& sessions) {
    for (const Instance& inst : cluster_.instances) {
      for (const StatSpec& st : kStats) {
        out_.insert("GV$STATNAME", {{"INST_ID", inst.id},
                                    {"STATISTIC#", st.number},
                                    {"NAME", st.name},
                                    {"CLASS", st.cls},
                                    {"STAT_ID", static_cast<double>(hash64(std::string("stat:") + st.name) >> 32)},
                                    {"DISPLAY_NAME", st.name},
                                    {"CON_ID", 0}});
      }
    }
    for (const Session& s : sessions) session(s);
    // Has to come last, since the sums it writes are complete only when the last session has been
    // handled.
    write_cursor_rates();
  }

 private:
  void session(const Session& s) {
    // One generator serves the duty, the time model, the statistics and the events, in that order.
    // An added or moved draw changes the session's later figures.
    Rng rng(measurement_seed(s));
    // At least one second, so that a logon at or after the demo's clock gives no zero or negative
    // time.
    const double connected = std::max(1.0, (cluster_.now.micros() - s.logon_time.micros()) / 1e6);
    const bool background = s.type == "BACKGROUND";
    const bool waiting = s.state == "WAITING";
    const bool in_call = s.status == "ACTIVE" && !(waiting && idle_event(s.event));
    // The same 3-second limit as in call_duty. If the two differed, a session held in a wait could
    // be given only part of a second of it.
    const bool stuck = in_call && waiting && s.seconds_in_wait >= 3;
    const Statement* current = s.sql.statement ? s.sql.statement : s.prev.statement;
    // Mirrors the line above with the opposite preference. The two are equal when only one
    // statement is known, and both are null when there is none, which working_second accepts.
    const Statement* usual = s.prev.statement ? s.prev.statement : s.sql.statement;

    Second now, base;
    double duty = 0;
    if (background) {
      const Second work = background_second(s);
      // A background process that is idle now is still credited with work for 30% of its life, but
      // its rate stays 0.
      base.add(work, connected * (in_call ? 1 : 0.3));
      if (in_call) {
        now = work;
        duty = 1;
      }
    } else {
      // The current call cannot be longer than the connection, whatever last_call_et says.
      const double call = in_call ? std::min(s.last_call_et, connected) : 0;
      // After 3,600 seconds connected, 60 of them in the current call, a duty of 0.12 gives 3,540
      // * 0.12 = 424.8 seconds of earlier work. If the last and the current statement differ, each
      // gets half, 212.4 seconds.
      const double worked = std::max(0.0, connected - call) * lifetime_duty(s);
      // Over its life it ran what it ran last and what it runs now.
      base.add(working_second(usual), current == usual ? worked : worked / 2);
      if (current != usual) base.add(working_second(current), worked / 2);
      if (in_call) {
        now = stuck ? stuck_second(s.event) : working_second(current);
        duty = call_duty(s, rng);
        base.add(now, call * duty);
      }
      // The rest of its time it waited for its client.
      base.waits["SQL*Net message from client"] += std::max(0.0, connected - worked - call * duty) * 1e6;
    }
    const double base_calls = base.stats["user calls"];
    Second rate;
    // Outside a call both the second and the duty are empty, so an idle session's rates come out
    // as 0.
    rate.add(now, duty);
    // The statement it works on grows by what the session does in it.
    if (!background && duty > 0 && current) {
      const int child = s.sql.statement ? s.sql.child : s.prev.child;
      // Sessions are summed when they share the instance, the child and the very same Statement
      // object, because the key holds its address. The statements must therefore stay in place
      // until write_cursor_rates has run.
      cursor_rates_[{s.inst, current, child}].add(now, duty);
    }
    // The rest of a partly busy second is spent waiting for the client: a duty of 0.7 leaves
    // 300,000 microseconds. A duty of 0 is left out on purpose, or an idle session's counters
    // would grow.
    if (!background && duty > 0 && duty < 1) rate.waits["SQL*Net message from client"] += (1 - duty) * 1e6;
    time_model(s, base, rate, rng);
    statistics(s, base, rate, rng);
    events(s, base, rate, base_calls, rng);
  }

  void time_model(const Session& s, const Second& base, const Second& rate, Rng& rng) {
    const bool plsql = s.plsql_entry || s.command == 47;
    const bool adhoc = !s.prev.statement || s.prev.statement->program.empty();
    const double parse = adhoc ? 0.04 : 0.008;
    // A one-time cost of 4 to 180 ms for logging on. It belongs to the total but not to the rate.
    const double connect = s.type == "BACKGROUND" ? 0 : rng.between(4000, 180000);
    for (const TimeModelSpec& t : kTimeModel) {
      const std::string name = t.name;
      // Applied to the total and to the rate alike, so both keep the same proportions as time
      // passes; only the logon cost is held back from the rate. Each return must yield a double,
      // or the lambda's return type cannot be deduced.
      auto pick = [&](const Second& x, bool with_constants) {
        if (name == "DB time") return x.db_time;
        if (name == "DB CPU") return x.cpu;
        if (name == "background elapsed time") return x.background;
        if (name == "background cpu time") return x.background_cpu;
        if (name == "sql execute elapsed time") return x.db_time * (plsql ? 0.82 : 0.97);
        if (name == "parse time elapsed") return x.working * parse;
        // A part of the parse time above, so it can never exceed it; the two narrower hard parse
        // entries are smaller parts again.
        if (name == "hard parse elapsed time") return x.working * parse * 0.3;
        if (name == "hard parse (sharing criteria) elapsed time") return x.working * parse * 0.02;
        if (name == "hard parse (bind mismatch) elapsed time") return x.working * parse * 0.005;
        if (name == "PL/SQL execution elapsed time") return plsql ? x.working * (s.command == 47 ? 0.55 : 0.12) : 0;
        if (name == "PL/SQL compilation elapsed time") return plsql ? x.working * 0.001 : 0;
        if (name == "sequence load elapsed time") return x.working * 0.0015;
        if (name == "repeated bind elapsed time") return x.working * 0.0008;
        if (name == "connection management call elapsed time") return with_constants ? connect : 0;
        return 0.0;
      };
      time_model_.add({s.inst, s.sid, t.id, t.name, std::round(pick(base, true)), pick(rate, false), cluster_.now, 0});
    }
  }

  void statistics(const Session& s, const Second& base, const Second& rate, Rng& rng) {
    // Levels and one-time counts, which do not grow with work. They are added to the value only,
    // never to the rate.
    std::map<std::string, double> constants = {
        {"logons cumulative", 1},
        {"logons current", 1},
        {"opened cursors current", s.type == "BACKGROUND" ? 1 : rng.between(3, 40)},
        {"session pga memory", s.has_process ? s.pga_alloc : 0},
        {"session uga memory", std::round(s.pga_used * 0.42)},
    };
    for (const StatSpec& st : kStats) {
      const auto b = base.stats.find(st.name);
      const auto r = rate.stats.find(st.name);
      const auto c = constants.find(st.name);
      const double value = (c != constants.end() ? c->second : 0) + (b != base.stats.end() ? b->second : 0);
      const double per_s = r != rate.stats.end() ? r->second : 0;
      // Leaves out statistics that would show 0 and stay there. A value of 0.4 with no growth gets
      // no row, but with growth it is written as 0 plus its rate.
      if (std::floor(value) <= 0 && per_s <= 0) continue;
      statistics_.add({s.inst, s.sid, st.number, std::floor(value), per_s, cluster_.now, 0});
    }
  }

  // Merges the waits of the total and the rate, so an event found in just one of them still gets a
  // row, and derives wait counts from the times.
  void events(const Session& s, const Second& base, const Second& rate, double base_calls, Rng& rng) {
    std::map<std::string, std::pair<double, double>> waits;  // event -> (so far, per second)
    for (const auto& [event, us] : base.waits) waits[event].first += us;
    for (const auto& [event, us] : rate.waits) waits[event].second += us;
    // The event it waits on, or last waited on, is among them.
    if (!s.event.empty() && !waits.count(s.event)) waits[s.event].first += s.wait_time_micro;
    // Background processes idle on their timers between their work.
    if (s.type == "BACKGROUND" && idle_event(s.event)) {
      const double connected = (cluster_.now.micros() - s.logon_time.micros()) / 1e6;
      // Replaces any earlier figure instead of adding to it: after 1,000 seconds connected, the
      // timer holds 970.
      waits[s.event].first = connected * 0.97e6;
    }
    for (const auto& [event, us] : waits) {
      const EventSpec& e = event_spec(event);
      const WaitClass& wc = wait_class(e.wait_class);
      const bool client = event == "SQL*Net message from client";
      // The client's wait has no fixed length. It is the waiting time spread over the calls made,
      // at least 1 ms: 3,000 seconds over 600 calls average 5 seconds. The inner limit covers
      // sessions without calls.
      const double avg = client ? std::max(1000.0, us.first / std::max(1.0, base_calls)) : average_wait_us(event);
      // An event with any time at all has at least one wait: 500 microseconds at an average of
      // 3,800 would round to 0 and are counted as 1.
      const double total = std::max(us.first > 0 ? 1.0 : 0.0, std::round(us.first / avg));
      const bool timer = idle_event(event) && !client;
      const bool times_out = timer || event == "enq: TX - row lock contention";
      // The longest wait, in hundredths of a second: a wait that times out
      // is cut at its timeout; the current wait counts when it is longer.
      double max_wait = client ? rng.between(500, 60000)
                                : std::ceil(avg * (times_out ? 1.03 : rng.real(6, 40)) / 1e4);
      if (event == s.event && !times_out) max_wait = std::max(max_wait, std::ceil(s.wait_time_micro / 1e4));
      double per_s = us.second / avg;
      if (client) {  // one wait for the client after each call
        const auto calls = rate.stats.find("user calls");
        // No time spent on the client means no such waits; with time but no call rate, one a
        // second is assumed.
        per_s = us.second <= 0 ? 0 : calls == rate.stats.end() ? 1 : calls->second;
      }
      // For events that time out, each wait counts as a timeout, so the same figures are written
      // twice; for the others the timeouts are 0.
      events_.add({s.inst, s.sid, event, total, per_s, times_out ? total : 0, times_out ? per_s : 0,
                   std::round(us.first), us.second, max_wait, cluster_.now, event_id(e), wc.id, wc.number, wc.name,
                   0});
    }
  }

  // Each cursor's figures grow at the summed seconds of the sessions running
  // it, so the shared pool, the sessions' counters and the instance's agree.
  void write_cursor_rates() {
    sqlite3_stmt* stmt = nullptr;
    // The update sets rates instead of adding to them, which is why the sessions are summed in
    // memory first. A cursor without a matching row is passed over without an error.
    const char* sql =
        "UPDATE SIM$SQL SET EXECUTIONS_PER_SEC = ?1, END_OF_FETCH_COUNT_PER_SEC = ?1, FETCHES_PER_SEC = ?2, "
        "PARSE_CALLS_PER_SEC = ?3, DISK_READS_PER_SEC = ?4, BUFFER_GETS_PER_SEC = ?5, ROWS_PROCESSED_PER_SEC = ?6, "
        "CPU_TIME_PER_SEC = ?7, ELAPSED_TIME_PER_SEC = ?8, USER_IO_WAIT_TIME_PER_SEC = ?9, "
        "CLUSTER_WAIT_TIME_PER_SEC = ?10, CONCURRENCY_WAIT_TIME_PER_SEC = ?11, APPLICATION_WAIT_TIME_PER_SEC = ?12 "
        "WHERE INST_ID = ?13 AND SQL_ID = ?14 AND CHILD_NUMBER = ?15";
    if (sqlite3_prepare_v2(out_.db(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("demo instance: ") + sqlite3_errmsg(out_.db()));
    }
    for (const auto& [key, rates] : cursor_rates_) {
      const auto& [inst, st, child] = key;
      // A lambda cannot capture a structured binding in every compiler.
      const auto& w = rates;
      auto stat = [&w](const char* name) {
        const auto it = w.stats.find(name);
        return it == w.stats.end() ? 0.0 : it->second;
      };
      std::map<std::string, double> by_class;
      // Adds up wait time by class; classes other than the four read below are not stored for
      // cursors.
      for (const auto& [event, us] : w.waits) by_class[event_spec(event).wait_class] += us;
      const double execs = stat("execute count");
      // One fetch per execution plus one for each full 50 rows: 120 rows make 3. Other statement
      // types have none.
      const double fetches = st->command_type == 3 ? execs * (1 + std::floor(st->work.rows / 50)) : 0;
      // The order must match parameters 1 to 12 of the update. A value added or removed shifts the
      // rest and also requires new numbers for the three keys bound after the loop.
      const double values[] = {execs, fetches, stat("parse count (total)"), stat("physical reads"),
                               stat("session logical reads"), w.rows, w.cpu, w.db_time, by_class["User I/O"],
                               by_class["Cluster"], by_class["Concurrency"], by_class["Application"]};
      int i = 1;
      for (const double v : values) sqlite3_bind_double(stmt, i++, v);
      sqlite3_bind_int(stmt, 13, inst);
      sqlite3_bind_text(stmt, 14, st->sql_id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(stmt, 15, child);
      const int rc = sqlite3_step(stmt);
      // SQLite accepts new bindings only after a reset, so this must happen before the next
      // cursor. The step's result is saved first, because it is still needed for the check.
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) {
        // The statement is released by hand on this path, as nothing else would do so once the
        // exception leaves the function.
        sqlite3_finalize(stmt);
        throw std::runtime_error(std::string("demo instance: ") + sqlite3_errmsg(out_.db()));
      }
    }
    sqlite3_finalize(stmt);
  }

  Writer& out_;
  const Cluster& cluster_;
  Writer::Batch time_model_, statistics_, events_;
  std::map<std::tuple<int, const Statement*, int>, Second> cursor_rates_;
};

}  // namespace

// Call this after the cursors' rows are in SIM$SQL: their rates are set by an update, which cannot
// create a missing row.
void write_measurement(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions) {
  MeasurementWriter(out, cluster).write(sessions);
}

}  // namespace orvex::simdb::demo
