// The instances' resources: the host's CPUs and memory (GV$OSSTAT), the PGA
// statistics and each process's memory by category, the names of the
// metrics, and the metric series behind GV$SYSMETRIC, GV$SYSMETRIC_HISTORY
// and GV$SERVICEMETRIC_HISTORY.
//
// Everything follows the sessions already built: the PGA statistics sum the
// processes' PGA (allocated a few percent above it), each process's memory
// by category adds up to its PGA, the session metrics stand near the
// sessions each instance holds, the host's CPU carries the instance's CPU
// time. Each node has 64 GB, of which the 32 GB SGA and
// the PGA take about half.
//
// Series: per instance the system metrics in group 2 (60-second samples for
// the last hour) and some of them in group 3 (15-second samples for the
// last three minutes), the services in group 6 (60 seconds, an hour) and 10
// (5 seconds, the last minute). Each instance and group begins its samples
// at its own second of the interval (the 5-second samples all at once).
// Not every metric has 15-second samples. A metric of counters is their
// rate, read from the instance's counters; a service's calls and DB time
// are its sessions'.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Being a double, it keeps products such as 64 * kGiB (68719476736) out of int arithmetic, where
// they would overflow.
constexpr double kGiB = 1073741824.0;
// Every instance's node gets the same count. It sets the CPU capacity behind cpu_pct, the idle and
// busy times, and the per-second host CPU metric, so these stay consistent only while all of them
// use this constant.
constexpr int kCpus = 32;

// What the metrics of an instance stand near: its sessions and memory, and
// the rates at which its counters grow (per second; times in microseconds).
struct Load {
  // sessions counts background sessions too, user_sessions leaves them out. Both include sessions
  // without a process.
  double sessions = 0, user_sessions = 0;
  // In percent of all CPUs and capped at 100. It is worked out from rates, so it stays 0 until the
  // counters have been read.
  double cpu_pct = 0;  // host CPU utilisation
  // Sums in bytes over the sessions that have a process and a positive PGA. pga_max adds up each
  // process's own peak, which need not have occurred at the same moment.
  double pga_alloc = 0, pga_used = 0, pga_freeable = 0, pga_max = 0;
  int processes = 0;
  // Both sources share this one map, so a name must mean the same counter in each; for a repeated
  // name the row read last would stand.
  std::map<std::string, double> rates;  // GV$SYSSTAT and GV$SYS_TIME_MODEL by name
  // An unknown name gives 0 and adds no entry, so a misspelt counter name shows up as a flat zero
  // metric and not as an error. Callers that divide by a rate must therefore test it first.
  double rate(const std::string& name) const {
    const auto it = rates.find(name);
    return it == rates.end() ? 0 : it->second;
  }
  // Transactions per second: a rollback ends a transaction just as a commit does.
  double tps() const { return rate("user commits") + rate("user rollbacks"); }
  // With 3000 reads, 10 commits and 2 rollbacks a second this gives 3000 / 12 = 250 per
  // transaction. Without transactions it gives 0 instead of dividing by zero.
  double per_txn(const std::string& name) const { return tps() > 0 ? rate(name) / tps() : 0; }
  // Database time per second, in centiseconds.
  double db_time() const { return rate("DB time") / 1e4; }
  // Percentage of database time spent on CPU. An instance with no database time gets 0 here, so
  // its wait ratio, computed as 100 minus this, becomes 100.
  double cpu_ratio() const { return rate("DB time") > 0 ? 100 * rate("DB CPU") / rate("DB time") : 0; }
  // Turns a miss rate into a hit percentage: part counts the misses, whole the attempts. 50
  // physical reads against 1000 logical reads give 100 * (1 - 0.05) = 95. With no attempts the
  // answer is 100, a perfect ratio. A part larger than the whole gives a negative value, which is
  // not clipped here.
  double ratio(const std::string& part, const std::string& whole) const {
    return rate(whole) > 0 ? 100 * (1 - rate(part) / rate(whole)) : 100;
  }
};

// A metric: its level from the instance's load; a metric of counters is
// their rate over the interval, which the counters' steady growth makes the
// same in every sample (no swing), the others wave about their level.
struct Metric {
  const char* name;
  const char* unit;
  // Decides whether write_resource adds a second name and series with 15-second samples; group 2
  // gets the metric either way.
  bool short_too;  // also in group 3
  // A plain function pointer, so the table's lambdas cannot capture anything and must take all
  // they need from the Load. It is called once per instance, after the rates and cpu_pct are
  // filled.
  double (*level)(const Load&);
  // When true, write_resource stores swing and jitter as 0 whatever the entry says, so a counter
  // metric agrees with the deltas of its counter.
  bool of_counters;
  double swing, period_sec, jitter;
  // Bounds stored with the series. The level itself is written without being clipped to them.
  double low, high;
  int digits;
};

// Stored as an ordinary finite number in HIGH, so the column needs no null for metrics without an
// upper bound.
constexpr double kNoLimit = 1e300;

// The metrics of group 2, as V$METRICNAME names them, with their units.
const std::vector<Metric>& metrics() {
  using L = const Load&;
  // Position matters: write_resource numbers the metrics from 2001 in this order, so an entry
  // inserted in the middle renumbers all those after it, while one appended at the end leaves the
  // others alone. Each entry is filled by position, in the field order of Metric.
  static const std::vector<Metric> m{
      {"Buffer Cache Hit Ratio", "% (LogRead - PhyRead)/LogRead", true,
       [](L l) { return l.ratio("physical reads", "session logical reads"); }, true, 0, 600, 0, 0, 100, 4},
      {"Memory Sorts Ratio", "% MemSort/(MemSort + DiskSort)", true,
       [](L l) {
         // ratio() does not fit here, because the whole is the sum of two counters and the part
         // given is the hits, not the misses.
         const double all = l.rate("sorts (memory)") + l.rate("sorts (disk)");
         // 990 sorts in memory and 10 on disk give 99. An instance that sorts nothing counts as
         // 100.
         return all > 0 ? 100 * l.rate("sorts (memory)") / all : 100;
       },
       true, 0, 900, 0, 0, 100, 4},
      {"Redo Allocation Hit Ratio", "% (#Redo - RedoSpaceReq)/#Redo", false, [](L) { return 99.99; }, false,
       0.0001, 900, 0, 0, 100, 4},
      {"User Transaction Per Sec", "Transactions Per Second", true, [](L l) { return l.tps(); }, true, 0, 900, 0, 0,
       kNoLimit, 3},
      {"Physical Reads Per Sec", "Reads Per Second", true, [](L l) { return l.rate("physical reads"); }, true, 0,
       700, 0, 0, kNoLimit, 3},
      {"Physical Reads Per Txn", "Reads Per Txn", false, [](L l) { return l.per_txn("physical reads"); }, true, 0,
       700, 0, 0, kNoLimit, 3},
      {"Physical Writes Per Sec", "Writes Per Second", true, [](L l) { return l.rate("physical writes"); }, true, 0,
       800, 0, 0, kNoLimit, 3},
      {"Physical Writes Per Txn", "Writes Per Txn", false, [](L l) { return l.per_txn("physical writes"); }, true, 0,
       800, 0, 0, kNoLimit, 3},
      {"Redo Generated Per Sec", "Bytes Per Second", true, [](L l) { return l.rate("redo size"); }, true, 0, 900, 0,
       0, kNoLimit, 3},
      {"Redo Generated Per Txn", "Bytes Per Txn", false, [](L l) { return l.per_txn("redo size"); }, true, 0, 900, 0,
       0, kNoLimit, 3},
      {"Logons Per Sec", "Logons Per Second", false, [](L l) { return l.rate("logons cumulative"); }, true, 0, 600,
       0, 0, kNoLimit, 3},
      {"User Commits Per Sec", "Commits Per Second", true, [](L l) { return l.rate("user commits"); }, true, 0, 900,
       0, 0, kNoLimit, 3},
      {"User Rollbacks Per Sec", "Rollbacks Per Second", false, [](L l) { return l.rate("user rollbacks"); }, true, 0,
       900, 0, 0, kNoLimit, 3},
      {"User Calls Per Sec", "Calls Per Second", true, [](L l) { return l.rate("user calls"); }, true, 0, 900, 0, 0,
       kNoLimit, 3},
      {"Recursive Calls Per Sec", "Calls Per Second", false, [](L l) { return l.rate("recursive calls"); }, true, 0,
       900, 0, 0, kNoLimit, 3},
      {"Logical Reads Per Sec", "Reads Per Second", true, [](L l) { return l.rate("session logical reads"); }, true,
       0, 800, 0, 0, kNoLimit, 3},
      {"Logical Reads Per Txn", "Reads Per Txn", false, [](L l) { return l.per_txn("session logical reads"); }, true,
       0, 800, 0, 0, kNoLimit, 3},
      {"Total Parse Count Per Sec", "Parses Per Second", false, [](L l) { return l.rate("parse count (total)"); },
       true, 0, 900, 0, 0, kNoLimit, 3},
      {"Hard Parse Count Per Sec", "Parses Per Second", false, [](L l) { return l.rate("parse count (hard)"); }, true,
       0, 600, 0, 0, kNoLimit, 3},
      {"Soft Parse Ratio", "% SoftParses/TotalParses", true,
       [](L l) { return l.ratio("parse count (hard)", "parse count (total)"); }, true, 0, 600, 0, 0, 100, 4},
      // A pin misses the library cache when the cursor must be built again.
      {"Library Cache Hit Ratio", "% Hits/Pins", true,
       [](L l) { return l.ratio("parse count (hard)", "execute count"); }, true, 0, 600, 0, 0, 100, 4},
      {"Execute Without Parse Ratio", "% (ExecWOParse/TotalExec)", false,
       [](L l) { return l.ratio("parse count (total)", "execute count"); }, true, 0, 900, 0, 0, 100, 4},
      {"Host CPU Utilization (%)", "% Busy/(Idle+Busy)", true, [](L l) { return l.cpu_pct; }, false, 0.35, 900,
       0.08, 0, 100, 4},
      {"Network Traffic Volume Per Sec", "Bytes Per Second", false,
       [](L l) { return l.rate("bytes sent via SQL*Net to client") + l.rate("bytes received via SQL*Net from client"); },
       true, 0, 900, 0, 0, kNoLimit, 3},
      {"Enqueue Waits Per Sec", "Waits Per Second", false, [](L l) { return l.rate("enqueue waits"); }, true, 0, 600,
       0, 0, kNoLimit, 3},
      {"DB Block Gets Per Sec", "Blocks Per Second", false, [](L l) { return l.rate("db block gets"); }, true, 0, 800,
       0, 0, kNoLimit, 3},
      {"Consistent Read Gets Per Sec", "Blocks Per Second", false, [](L l) { return l.rate("consistent gets"); },
       true, 0, 800, 0, 0, kNoLimit, 3},
      {"DB Block Changes Per Sec", "Blocks Per Second", true, [](L l) { return l.rate("db block changes"); }, true, 0,
       900, 0, 0, kNoLimit, 3},
      {"CPU Usage Per Sec", "CentiSeconds Per Second", true, [](L l) { return l.rate("DB CPU") / 1e4; }, true, 0, 900,
       0, 0, kNoLimit, 3},
      {"CPU Usage Per Txn", "CentiSeconds Per Txn", false, [](L l) { return l.per_txn("DB CPU") / 1e4; }, true, 0,
       900, 0, 0, kNoLimit, 3},
      {"Current Logons Count", "Logons", false, [](L l) { return l.user_sessions; }, false, 0.02, 1200, 0, 0,
       kNoLimit, 0},
      {"Current Open Cursors Count", "Cursors", false, [](L l) { return l.sessions * 12; }, false, 0.05, 1200, 0.01,
       0, kNoLimit, 0},
      {"Executions Per Sec", "Executes Per Second", true, [](L l) { return l.rate("execute count"); }, true, 0, 900,
       0, 0, kNoLimit, 3},
      {"Executions Per Txn", "Executes Per Txn", false, [](L l) { return l.per_txn("execute count"); }, true, 0, 900,
       0, 0, kNoLimit, 3},
      {"Response Time Per Txn", "CentiSeconds Per Txn", true, [](L l) { return l.per_txn("DB time") / 1e4; }, true, 0,
       900, 0, 0, kNoLimit, 4},
      {"SQL Service Response Time", "CentiSeconds Per Call", true,
       [](L l) { return l.rate("user calls") > 0 ? l.db_time() / l.rate("user calls") : 0; }, true, 0, 900, 0, 0,
       kNoLimit, 4},
      {"Database Wait Time Ratio", "% Wait/DB_Time", true, [](L l) { return 100 - l.cpu_ratio(); }, true, 0, 900, 0,
       0, 100, 4},
      {"Database CPU Time Ratio", "% Cpu/DB_Time", true, [](L l) { return l.cpu_ratio(); }, true, 0, 900, 0, 0, 100,
       4},
      {"Session Count", "Sessions", false, [](L l) { return l.sessions; }, false, 0.01, 1200, 0, 0, kNoLimit, 0},
      {"Average Active Sessions", "Active Sessions", true, [](L l) { return l.db_time() / 100; }, true, 0, 900, 0, 0,
       kNoLimit, 4},
      {"Database Time Per Sec", "CentiSeconds Per Second", true, [](L l) { return l.db_time(); }, true, 0, 900, 0, 0,
       kNoLimit, 3},
      {"Background CPU Usage Per Sec", "CentiSeconds Per Second", false,
       [](L l) { return l.rate("background cpu time") / 1e4; }, true, 0, 900, 0, 0, kNoLimit, 3},
      {"Host CPU Usage Per Sec", "CentiSeconds Per Second", false, [](L l) { return l.cpu_pct * kCpus; }, false, 0.35,
       900, 0.08, 0, kNoLimit, 3},
      {"I/O Megabytes per Second", "Megabytes per Second", false,
       [](L l) { return l.rate("physical read total bytes") / 1048576; }, true, 0, 700, 0, 0, kNoLimit, 3},
      {"I/O Requests per Second", "Requests per Second", false,
       [](L l) { return l.rate("physical read total IO requests"); }, true, 0, 700, 0, 0, kNoLimit, 3},
      {"Total PGA Allocated", "bytes", false, [](L l) { return l.pga_alloc * 1.03; }, false, 0.03, 1200, 0.005, 0,
       kNoLimit, 0},
      {"Total PGA Used by SQL Workareas", "bytes", false, [](L l) { return l.pga_used * 0.35; }, false, 0.3, 700, 0.1,
       0, kNoLimit, 0},
      {"Temp Space Used", "bytes", false, [](L l) { return l.tps() * 2.2e6; }, false, 0.4, 1200, 0.05, 0, kNoLimit,
       0},
      {"Global Cache Average CR Get Time", "CentiSeconds Per Get", false, [](L) { return 0.05; }, false, 0.3, 600,
       0.2, 0, kNoLimit, 4},
      {"GC CR Block Received Per Second", "Blocks Per Second", false,
       [](L l) { return l.rate("gc cr blocks received"); }, true, 0, 700, 0, 0, kNoLimit, 3},
      {"Average Synchronous Single-Block Read Latency", "Milliseconds", false, [](L) { return 0.62; }, false, 0.25,
       600, 0.15, 0, kNoLimit, 4},
      {"Long Table Scans Per Sec", "Scans Per Second", false, [](L l) { return l.rate("table scans (long tables)"); },
       true, 0, 600, 0, 0, kNoLimit, 3},
      {"Full Index Scans Per Sec", "Scans Per Second", false, [](L) { return 1.1; }, false, 0.5, 600, 0.3, 0,
       kNoLimit, 3},
  };
  return m;
}

// The service metrics as V$METRICNAME lists them for groups 6 and 10.
const std::vector<std::pair<const char*, const char*>>& service_metric_names() {
  // The order sets the identifiers here as well, counted from 6001. The same names and identifiers
  // serve both service groups.
  static const std::vector<std::pair<const char*, const char*>> m{
      {"Elapsed Time Per User Call", "Microseconds Per Call"},
      {"CPU Time Per User Call", "Microseconds Per Call"},
      {"DB Time Per User Call", "Microseconds Per Call"},
      {"User Calls Per Second", "Calls Per Second"},
      {"DB Time Per Second", "CentiSeconds Per Second"},
  };
  return m;
}

// The services the sessions connect through, in the order the series list them.
const char* const kServices[] = {"PRODDB_APP", "PRODDB_FIN", "PRODDB_RPT", "PRODDB_BATCH", "SYS$USERS",
                                 "SYS$BACKGROUND"};

// The second within the interval at which an instance's samples begin: the
// instances' short samples round to the same sample times, their minute
// samples do not.
int phase(int inst, int interval) {
  // Offsets in seconds, one for each of three instances, for the 60-second samples.
  static const int long_phase[] = {7, 23, 41};
  static const int short15[] = {4, 6, 2};
  // The 5-second samples of every instance end together, so the latest
  // point of a service graph holds them all.
  static const int short5[] = {0, 0, 0};
  // Instance 1 takes the first entry, 2 the second, 3 the third, and 4 starts over with the first.
  // Instance numbers must begin at 1: a 0 would become -1 and, once converted to size_t, an index
  // far outside the tables.
  const auto i = static_cast<std::size_t>((inst - 1) % 3);
  // Only 60 and 15 are tested, so any other interval is treated as the 5-second one. A new
  // sampling interval needs its own table and test here.
  return interval == 60 ? long_phase[i] : interval == 15 ? short15[i] : short5[i];
}

// Builds the time figures from the uptime and the present CPU load, so cpu_pct must already be
// set. The number of rows is the same for each instance.
void write_osstat(Writer& out, const Cluster& cluster, const Instance& inst, const Load& load) {
  const double up = (cluster.now.days() - inst.startup.days()) * 86400;  // seconds since start-up
  // CPU time is in hundredths of a second, hence the factor 100, while the / 100 undoes the
  // percentage. The 0.9 puts the average since start-up a little below the present load. After one
  // day, 32 CPUs offer 276480000; at 20 percent load, 49766400 of it is busy and 226713600 idle.
  const double busy = up * kCpus * 100 * load.cpu_pct / 100 * 0.9;
  // Taken as the remainder, so busy and idle add up to the whole capacity. As cpu_pct is at most
  // 100, busy is at most 90 percent of it and idle does not go negative.
  const double idle = up * kCpus * 100 - busy;
  struct Stat {
    const char* name;
    double value;
    int id;
    const char* cumulative;
  };
  // USER_TIME and SYS_TIME split BUSY_TIME by 0.82 and 0.18, which must keep adding up to 1;
  // separate rounding can leave a difference of one. LOAD is the number of busy CPUs rounded to
  // two decimals: 20.456 percent of 32 CPUs is 6.54592, stored as 6.55.
  const Stat stats[] = {
      {"NUM_CPUS", kCpus, 0, "NO"},
      {"IDLE_TIME", std::round(idle), 1, "YES"},
      {"BUSY_TIME", std::round(busy), 2, "YES"},
      {"USER_TIME", std::round(busy * 0.82), 3, "YES"},
      {"SYS_TIME", std::round(busy * 0.18), 4, "YES"},
      {"IOWAIT_TIME", std::round(busy * 0.07), 5, "YES"},
      {"RSRC_MGR_CPU_WAIT_TIME", 0, 14, "YES"},
      {"LOAD", std::round(load.cpu_pct * kCpus / 100 * 100) / 100, 15, "NO"},
      {"NUM_CPU_CORES", kCpus / 2, 16, "NO"},
      {"NUM_CPU_SOCKETS", 2, 17, "NO"},
      {"PHYSICAL_MEMORY_BYTES", 64 * kGiB, 1008, "NO"},
      {"TCP_SEND_SIZE_MAX", 4194304, 2000, "NO"},
      {"TCP_RECEIVE_SIZE_MAX", 6291456, 2004, "NO"},
  };
  for (const Stat& s : stats)
    out.insert("GV$OSSTAT", {{"INST_ID", inst.id},
                             {"STAT_NAME", s.name},
                             {"VALUE", s.value},
                             {"OSSTAT_ID", s.id},
                             {"COMMENTS", Value()},
                             {"CUMULATIVE", s.cumulative},
                             {"CON_ID", 0}});
}

void write_pgastat(Writer& out, const Instance& inst, const Load& load) {
  // A fixed target, the same for every instance and independent of the memory its sessions hold.
  const double target = 16 * kGiB;
  // The same 1.03 is used by the metric "Total PGA Allocated". Change both together, or the
  // metric's level drifts from this view.
  const double allocated = std::round(load.pga_alloc * 1.03);
  const double inuse = std::round(load.pga_used * 1.02);
  struct Stat {
    const char* name;
    double value;
    const char* unit;
  };
  // Most figures are fixed multiples of the allocated or in-use sums, so they scale with the
  // sessions. A nullptr unit marks a plain count.
  const Stat stats[] = {
      {"aggregate PGA target parameter", target, "bytes"},
      {"aggregate PGA auto target", std::round(target * 0.82), "bytes"},
      {"global memory bound", 1073741824, "bytes"},
      {"total PGA inuse", inuse, "bytes"},
      {"total PGA allocated", allocated, "bytes"},
      {"maximum PGA allocated", std::round(load.pga_max * 1.15), "bytes"},
      {"total freeable PGA memory", std::round(load.pga_freeable), "bytes"},
      {"MGA allocated (under PGA)", 0, "bytes"},
      {"maximum MGA allocated", 0, "bytes"},
      {"process count", static_cast<double>(load.processes), nullptr},
      {"max processes count", static_cast<double>(load.processes + 41), nullptr},
      {"PGA memory freed back to OS", std::round(allocated * 412.5), "bytes"},
      {"total PGA used for auto workareas", std::round(inuse * 0.35), "bytes"},
      {"maximum PGA used for auto workareas", std::round(inuse * 1.8), "bytes"},
      {"total PGA used for manual workareas", 0, "bytes"},
      {"over allocation count", 0, nullptr},
      {"bytes processed", std::round(allocated * 9051.0), "bytes"},
      {"extra bytes read/written", std::round(allocated * 310.0), "bytes"},
      {"cache hit percentage", 96.67, "percent"},
      {"recompute count (total)", 1284311, nullptr},
  };
  // The unit is tested before a Value is made of it, so counts get a null UNIT.
  for (const Stat& s : stats)
    out.insert("GV$PGASTAT", {{"INST_ID", inst.id},
                              {"NAME", s.name},
                              {"VALUE", s.value},
                              {"UNIT", s.unit ? Value(s.unit) : Value()},
                              {"CON_ID", 0}});
}

// A process's PGA by category: "SQL" and "PL/SQL" in use, "Other" the rest,
// "Freeable" what it could give back (never in use).
void write_process_memory(Writer::Batch& batch, const Session& s) {
  // Worked example: a user process without PL/SQL has 10000000 allocated, 6000000 used, 2000000
  // freeable and a peak of 12000000. Then busy is 8000000, SQL 2720000, PL/SQL 80000 and Other
  // 5200000; with the freeable part these make 10000000 again. The SQL row shows 2720000 * 0.66 =
  // 1795200 in use, and Other's peak is 5200000 + 2000000 = 7200000.
  const double alloc = s.pga_alloc, used = s.pga_used, freeable = s.pga_freeable;
  // Freeable memory gets a row of its own, so it is removed before the split. The categories add
  // up to the allocation as long as freeable does not exceed it; the max only keeps the split from
  // going negative.
  const double busy = std::max(0.0, alloc - freeable);
  const double sql = std::round(busy * (s.type == "BACKGROUND" ? 0.02 : 0.34));
  const double plsql = std::round(busy * (s.plsql_entry ? 0.12 : 0.01));
  // Computed by subtraction and not from a share, so it absorbs the rounding of the other two. SQL
  // and PL/SQL together take at most about 46 percent, which leaves this the larger part.
  const double other = busy - sql - plsql;
  const double share = alloc > 0 ? used / alloc : 0;
  // Depends on the pid alone and runs from 1 to 7, so all rows of a process carry the same serial
  // number, and so does a repeated run.
  const double serial = 1 + s.pid % 7;
  // The value order must match the column list of the batch opened in write_resource; the trailing
  // 0 is CON_ID.
  const auto row = [&](const char* category, double allocated, const Value& in_use, double max) {
    batch.add({s.inst, s.pid, serial, category, allocated, in_use, max, 0});
  };
  // The factor 1.1 could lift the share above 1, so the min keeps the used figure from exceeding
  // the allocated one.
  row("SQL", sql, std::round(sql * std::min(1.0, share * 1.1)), std::round(sql * 1.6));
  row("PL/SQL", plsql, std::round(plsql * std::min(1.0, share)), std::round(plsql * 1.3));
  // A process with nothing to give back has no such row at all, so a process has three or four
  // rows.
  if (freeable > 0) row("Freeable", freeable, Value(0), freeable);
  // Its USED is null, not 0. The process's whole growth up to its peak is booked here, and a
  // recorded peak below the present allocation counts as no growth.
  row("Other", other, Value(), std::round(other + std::max(0.0, s.pga_max - alloc)));
}

}  // namespace

// The order of steps is binding: sessions fill the memory sums, the counters fill the rates,
// cpu_pct comes from the rates, and only then can the per-instance rows and metric levels be
// written. The session, statistic name and SIM$ counter tables it queries must be filled before
// the call, or the rates silently come out as 0.
void write_resource(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions) {
  std::map<int, Load> loads;
  // Indexing creates an empty Load, so an instance without any session still gets its CPU figure
  // and its rows.
  for (const Instance& inst : cluster.instances) loads[inst.id];
  Writer::Batch memory(out, "GV$PROCESS_MEMORY",
                       {"INST_ID", "PID", "SERIAL#", "CATEGORY", "ALLOCATED", "USED", "MAX_ALLOCATED", "CON_ID"});
  for (const Session& s : sessions) {
    Load& l = loads[s.inst];
    l.sessions += 1;
    if (s.type != "BACKGROUND") l.user_sessions += 1;
    // Placed after the session counts and before the memory sums: such a session still counts as a
    // session, but adds no process and no memory rows.
    if (!s.has_process || s.pga_alloc <= 0) continue;
    l.pga_alloc += s.pga_alloc;
    l.pga_used += s.pga_used;
    l.pga_freeable += s.pga_freeable;
    l.pga_max += s.pga_max;
    ++l.processes;
    write_process_memory(memory, s);
  }
  // The host's CPU: the instance's own (its sessions' and background
  // processes') and what else runs on the node.
  sqlite3* db = out.db();
  // In a UNION ALL the first SELECT names the result columns, so the time model's STAT_NAME is
  // also read as NAME below.
  for (const Row& r : read_rows(db,
                                "SELECT INST_ID, NAME, RATE_PER_SEC FROM SIM$SYSSTAT UNION ALL "
                                "SELECT INST_ID, STAT_NAME, RATE_PER_SEC FROM SIM$SYS_TIME_MODEL")) {
    loads[static_cast<int>(column(r, "INST_ID").as_number())].rates[column(r, "NAME").as_text()] =
        column(r, "RATE_PER_SEC").as_number();
  }
  // Percent of the host used by other work, by instance in turn; a fourth instance takes the first
  // value again.
  static const double other_cpu[] = {6, 9, 5};
  for (auto& [id, l] : loads) {
    // Microseconds of CPU used per second of clock time, foreground and background together.
    const double busy_us = l.rate("DB CPU") + l.rate("background cpu time");
    // 32 CPUs can supply 32000000 microseconds a second. A busy_us of 4800000 is 15 percent, and
    // instance 1 adds 6 for a total of 21. The cap keeps the idle time in write_osstat from going
    // negative.
    l.cpu_pct = std::min(100.0, 100 * busy_us / (kCpus * 1e6) + other_cpu[(id - 1) % 3]);
  }
  // Each service's calls and DB time, from its sessions' counters.
  std::map<std::pair<int, std::string>, std::map<std::string, double>> service_rates;
  // Session rates are summed by instance and service. The time model rows carry their statistic's
  // name, but the session statistics carry only a number, so the second half joins the name list
  // of the same instance to find "user calls".
  for (const Row& r : read_rows(db,
                                "SELECT S.INST_ID, S.SERVICE_NAME, T.STAT_NAME AS NAME, SUM(T.RATE_PER_SEC) AS RATE "
                                "FROM SIM$SESS_TIME_MODEL T JOIN \"GV$SESSION\" S ON S.INST_ID = T.INST_ID "
                                "AND S.SID = T.SID WHERE T.STAT_NAME IN ('DB time', 'DB CPU') "
                                "GROUP BY S.INST_ID, S.SERVICE_NAME, T.STAT_NAME UNION ALL "
                                "SELECT S.INST_ID, S.SERVICE_NAME, 'user calls', SUM(T.RATE_PER_SEC) "
                                "FROM SIM$SESSTAT T JOIN \"GV$SESSION\" S ON S.INST_ID = T.INST_ID AND S.SID = T.SID "
                                "JOIN \"GV$STATNAME\" N ON N.INST_ID = T.INST_ID AND N.\"STATISTIC#\" = T.\"STATISTIC#\" "
                                "WHERE N.NAME = 'user calls' GROUP BY S.INST_ID, S.SERVICE_NAME")) {
    // A service gets an entry only for statistics its sessions have, so the readers below must
    // cope with a missing name.
    service_rates[{static_cast<int>(column(r, "INST_ID").as_number()), column(r, "SERVICE_NAME").as_text()}]
                 [column(r, "NAME").as_text()] = column(r, "RATE").as_number();
  }

  for (const Instance& inst : cluster.instances) {
    const Load& load = loads[inst.id];
    write_osstat(out, cluster, inst, load);
    write_pgastat(out, inst, load);

    // Restarts for each instance, so a metric has the same identifier on every one. The count goes
    // up before use and outside the group loop, which makes the first 2001 and gives both groups
    // one identifier.
    int metric_id = 2000;
    for (const Metric& m : metrics()) {
      ++metric_id;
      const double level = m.level(load);
      // The instance is part of the hashed text, so the same metric gets its own seed on each
      // instance, and the seed is the same in every run. Shifting a 64-bit hash right by 33 leaves
      // 31 bits, which a double holds exactly. Groups 2 and 3 share the seed.
      const auto series_seed =
          static_cast<long long>(hash64(std::string(m.name) + "/" + std::to_string(inst.id)) >> 33);
      // The table's period_sec is still stored for counter metrics, but with both of these at 0
      // the level has nothing to vary it.
      const double swing = m.of_counters ? 0 : m.swing, jitter = m.of_counters ? 0 : m.jitter;
      for (const int group : {2, 3}) {
        // Skips the name as well as the series, so group 3 does not list a metric that has no
        // samples.
        if (group == 3 && !m.short_too) continue;
        const int interval = group == 2 ? 60 : 15;
        out.insert("GV$METRICNAME", {{"INST_ID", inst.id},
                                     {"GROUP_ID", group},
                                     {"GROUP_NAME", group == 2 ? "System Metrics Long Duration"
                                                               : "System Metrics Short Duration"},
                                     {"METRIC_ID", metric_id},
                                     {"METRIC_NAME", m.name},
                                     {"METRIC_UNIT", m.unit},
                                     {"CON_ID", 0}});
        // One row describes a whole series by its parameters; no samples are written here. 62
        // samples of 60 seconds span slightly more than an hour, and 12 of 15 seconds span three
        // minutes.
        out.insert("SIM$METRIC_SERIES", {{"INST_ID", inst.id},
                                         {"GROUP_ID", group},
                                         {"METRIC_ID", metric_id},
                                         {"METRIC_NAME", m.name},
                                         {"METRIC_UNIT", m.unit},
                                         {"INTERVAL_SEC", interval},
                                         {"PHASE_SEC", phase(inst.id, interval)},
                                         {"SAMPLES", group == 2 ? 62 : 12},
                                         {"SEED", static_cast<double>(series_seed)},
                                         {"LEVEL", level},
                                         {"SWING", swing},
                                         {"PERIOD_SEC", m.period_sec},
                                         {"JITTER", jitter},
                                         {"LOW", m.low},
                                         {"HIGH", m.high},
                                         {"DIGITS", m.digits}});
      }
    }
    int service_metric_id = 6000;
    for (const auto& [name, unit] : service_metric_names()) {
      ++service_metric_id;
      // The names are listed for both groups even if an instance has no sessions in any of the
      // services.
      for (const int group : {6, 10})
        out.insert("GV$METRICNAME", {{"INST_ID", inst.id},
                                     {"GROUP_ID", group},
                                     {"GROUP_NAME", group == 6 ? "Service Metrics" : "Service Metrics (Short)"},
                                     {"METRIC_ID", service_metric_id},
                                     {"METRIC_NAME", name},
                                     {"METRIC_UNIT", unit},
                                     {"CON_ID", 0}});
    }

    for (const char* service : kServices) {
      // Looked up with find and not with [], so a service without counted sessions on this
      // instance is skipped and gets no row of zeros.
      const auto it = service_rates.find({inst.id, service});
      if (it == service_rates.end()) continue;
      // Yields 0 for a statistic the service lacks. It reads through the iterator by reference, so
      // it may be used only after the end test above.
      auto rate = [&it](const char* name) {
        const auto r = it->second.find(name);
        return r == it->second.end() ? 0.0 : r->second;
      };
      const double db_time = rate("DB time");
      // The "/svc/" part keeps these seeds apart from those of the system metrics, which hash the
      // name, a single slash and the instance.
      const auto seed = static_cast<long long>(hash64(std::string(service) + "/svc/" + std::to_string(inst.id)) >> 33);
      for (const int group : {6, 10}) {
        const int interval = group == 6 ? 60 : 5;
        // One row for each service and group carries calls, DB time and CPU share together, unlike
        // the system metrics with a row for each metric. Swing and jitter are 0, as these rates
        // come from counters. CPU_SHARE is a fraction, not a percentage: 300000 of DB CPU in
        // 1200000 of DB time gives 0.25, and no DB time gives 0.
        out.insert("SIM$SERVICEMETRIC_SERIES",
                   {{"INST_ID", inst.id},
                    {"GROUP_ID", group},
                    {"SERVICE_NAME", service},
                    {"SERVICE_NAME_HASH", static_cast<double>(hash64(service) >> 32)},
                    {"INTERVAL_SEC", interval},
                    {"PHASE_SEC", phase(inst.id, interval)},
                    {"SAMPLES", group == 6 ? 62 : 12},
                    {"SEED", static_cast<double>(seed)},
                    {"CALLS", rate("user calls")},
                    {"CALLS_SWING", 0},
                    {"JITTER", 0},
                    {"DBTIME", db_time},
                    {"DBTIME_SWING", 0},
                    {"PERIOD_SEC", 900},
                    {"CPU_SHARE", db_time > 0 ? rate("DB CPU") / db_time : 0},
                    {"ELAPSED_FACTOR", 1.08}});
      }
    }
  }
}

}  // namespace orvex::simdb::demo
