// The instances' resources: the host's CPUs and memory (GV$OSSTAT), the PGA
// statistics and each process's memory by category, the names of the
// metrics, and the metric series behind GV$SYSMETRIC, GV$SYSMETRIC_HISTORY
// and GV$SERVICEMETRIC_HISTORY.
//
// Everything follows the sessions already built: the PGA statistics sum the
// processes' PGA (allocated a few percent above it), each process's memory
// by category adds up to its PGA, the session and active-session metrics
// stand near the sessions each instance holds, and a service's calls grow
// with its sessions there. Each node has 64 GB, of which the 32 GB SGA and
// the PGA take about half.
//
// Series: per instance the system metrics in group 2 (60-second samples for
// the last hour) and some of them in group 3 (15-second samples for the
// last three minutes), the services in group 6 (60 seconds, an hour) and 10
// (5 seconds, the last minute). Each instance and group begins its samples
// at its own second of the interval. Not every metric has 15-second
// samples: "Database Time Per Sec" and "DB Block Changes Per Sec" have none.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

constexpr double kGiB = 1073741824.0;
constexpr int kCpus = 32;

// What the metrics of an instance stand near.
struct Load {
  double sessions = 0, user_sessions = 0, active = 0;
  double cpu_pct = 0;  // host CPU utilisation
  double tps = 0;      // user transactions per second
  double pga_alloc = 0, pga_used = 0, pga_freeable = 0, pga_max = 0;
  int processes = 0;
};

struct Metric {
  const char* name;
  const char* unit;
  bool short_too;  // also in group 3
  double (*level)(const Load&);
  double swing, period_sec, jitter;
  double low, high;
  int digits;
};

constexpr double kNoLimit = 1e300;

// Database time per second, in centiseconds: the active sessions' time.
double db_time(const Load& l) { return l.active * 82; }
double wait_ratio(const Load& l) { return l.cpu_pct > 45 ? 38 : 46; }

// The metrics of group 2, as V$METRICNAME names them, with their units; the
// first of each pair of ratios that add up to 100 swings one way, the
// second the other (same seed, opposite swing).
const std::vector<Metric>& metrics() {
  static const std::vector<Metric> m{
      {"Buffer Cache Hit Ratio", "% (LogRead - PhyRead)/LogRead", true, [](const Load&) { return 99.2; }, 0.004,
       600, 0.001, 0, 100, 4},
      {"Memory Sorts Ratio", "% MemSort/(MemSort + DiskSort)", true, [](const Load&) { return 99.95; }, 0.0005,
       900, 0.0002, 0, 100, 4},
      {"Redo Allocation Hit Ratio", "% (#Redo - RedoSpaceReq)/#Redo", false, [](const Load&) { return 99.99; },
       0.0001, 900, 0, 0, 100, 4},
      {"User Transaction Per Sec", "Transactions Per Second", true, [](const Load& l) { return l.tps; }, 0.3, 900,
       0.08, 0, kNoLimit, 3},
      {"Physical Reads Per Sec", "Reads Per Second", true, [](const Load& l) { return l.tps * 6.5; }, 0.45, 700,
       0.15, 0, kNoLimit, 3},
      {"Physical Reads Per Txn", "Reads Per Txn", false, [](const Load&) { return 6.5; }, 0.25, 700, 0.1, 0,
       kNoLimit, 3},
      {"Physical Writes Per Sec", "Writes Per Second", true, [](const Load& l) { return l.tps * 1.6; }, 0.4, 800,
       0.15, 0, kNoLimit, 3},
      {"Physical Writes Per Txn", "Writes Per Txn", false, [](const Load&) { return 1.6; }, 0.25, 800, 0.1, 0,
       kNoLimit, 3},
      {"Redo Generated Per Sec", "Bytes Per Second", true, [](const Load& l) { return l.tps * 5200; }, 0.3, 900,
       0.1, 0, kNoLimit, 3},
      {"Redo Generated Per Txn", "Bytes Per Txn", false, [](const Load&) { return 5200.0; }, 0.15, 900, 0.05, 0,
       kNoLimit, 3},
      {"Logons Per Sec", "Logons Per Second", false, [](const Load&) { return 0.8; }, 0.5, 600, 0.3, 0, kNoLimit,
       3},
      {"User Commits Per Sec", "Commits Per Second", true, [](const Load& l) { return l.tps * 0.97; }, 0.3, 900,
       0.08, 0, kNoLimit, 3},
      {"User Rollbacks Per Sec", "Rollbacks Per Second", false, [](const Load& l) { return l.tps * 0.03; }, 0.4,
       900, 0.2, 0, kNoLimit, 3},
      {"User Calls Per Sec", "Calls Per Second", true, [](const Load& l) { return l.tps * 9; }, 0.3, 900, 0.08, 0,
       kNoLimit, 3},
      {"Recursive Calls Per Sec", "Calls Per Second", false, [](const Load& l) { return l.tps * 4; }, 0.3, 900,
       0.1, 0, kNoLimit, 3},
      {"Logical Reads Per Sec", "Reads Per Second", true, [](const Load& l) { return l.tps * 850; }, 0.35, 800,
       0.1, 0, kNoLimit, 3},
      {"Logical Reads Per Txn", "Reads Per Txn", false, [](const Load&) { return 850.0; }, 0.2, 800, 0.05, 0,
       kNoLimit, 3},
      {"Total Parse Count Per Sec", "Parses Per Second", false, [](const Load& l) { return l.tps * 2.8; }, 0.3,
       900, 0.1, 0, kNoLimit, 3},
      {"Hard Parse Count Per Sec", "Parses Per Second", false, [](const Load&) { return 3.2; }, 0.5, 600, 0.3, 0,
       kNoLimit, 3},
      {"Soft Parse Ratio", "% SoftParses/TotalParses", false, [](const Load&) { return 99.1; }, 0.004, 600, 0.001,
       0, 100, 4},
      {"Execute Without Parse Ratio", "% (ExecWOParse/TotalExec)", false, [](const Load&) { return 78.0; }, 0.05,
       900, 0.01, 0, 100, 4},
      {"Host CPU Utilization (%)", "% Busy/(Idle+Busy)", true, [](const Load& l) { return l.cpu_pct; }, 0.35, 900,
       0.08, 0, 100, 4},
      {"Network Traffic Volume Per Sec", "Bytes Per Second", false, [](const Load& l) { return l.tps * 24000; },
       0.3, 900, 0.1, 0, kNoLimit, 3},
      {"Enqueue Waits Per Sec", "Waits Per Second", false, [](const Load&) { return 3.0; }, 0.6, 600, 0.3, 0,
       kNoLimit, 3},
      {"DB Block Gets Per Sec", "Blocks Per Second", false, [](const Load& l) { return l.tps * 60; }, 0.3, 800,
       0.1, 0, kNoLimit, 3},
      {"Consistent Read Gets Per Sec", "Blocks Per Second", false, [](const Load& l) { return l.tps * 790; },
       0.35, 800, 0.1, 0, kNoLimit, 3},
      {"DB Block Changes Per Sec", "Blocks Per Second", false, [](const Load& l) { return l.tps * 45; }, 0.3, 900,
       0.1, 0, kNoLimit, 3},
      {"CPU Usage Per Sec", "CentiSeconds Per Second", true,
       [](const Load& l) { return l.cpu_pct * kCpus * 0.8; }, 0.35, 900, 0.08, 0, kNoLimit, 3},
      {"CPU Usage Per Txn", "CentiSeconds Per Txn", false,
       [](const Load& l) { return l.cpu_pct * kCpus * 0.8 / l.tps; }, 0.2, 900, 0.05, 0, kNoLimit, 3},
      {"Current Logons Count", "Logons", false, [](const Load& l) { return l.user_sessions; }, 0.02, 1200, 0, 0,
       kNoLimit, 0},
      {"Current Open Cursors Count", "Cursors", false, [](const Load& l) { return l.sessions * 12; }, 0.05, 1200,
       0.01, 0, kNoLimit, 0},
      {"Executions Per Sec", "Executes Per Second", true, [](const Load& l) { return l.tps * 14; }, 0.3, 900, 0.08,
       0, kNoLimit, 3},
      {"Executions Per Txn", "Executes Per Txn", false, [](const Load&) { return 14.0; }, 0.15, 900, 0.05, 0,
       kNoLimit, 3},
      {"Response Time Per Txn", "CentiSeconds Per Txn", true, [](const Load& l) { return db_time(l) / l.tps; },
       0.3, 900, 0.1, 0, kNoLimit, 4},
      {"SQL Service Response Time", "CentiSeconds Per Call", true,
       [](const Load& l) { return db_time(l) / (l.tps * 9); }, 0.3, 900, 0.1, 0, kNoLimit, 4},
      {"Database Wait Time Ratio", "% Wait/DB_Time", true, wait_ratio, 0.25, 900, 0, 0, 100, 4},
      {"Database CPU Time Ratio", "% Cpu/DB_Time", true, [](const Load& l) { return 100 - wait_ratio(l); }, 0, 900,
       0, 0, 100, 4},
      {"Session Count", "Sessions", false, [](const Load& l) { return l.sessions; }, 0.01, 1200, 0, 0, kNoLimit,
       0},
      {"Average Active Sessions", "Active Sessions", true, [](const Load& l) { return db_time(l) / 100; }, 0.3,
       900, 0.1, 0, kNoLimit, 4},
      {"Database Time Per Sec", "CentiSeconds Per Second", false, db_time, 0.3, 900, 0.1, 0, kNoLimit, 3},
      {"Background CPU Usage Per Sec", "CentiSeconds Per Second", false,
       [](const Load& l) { return l.cpu_pct * kCpus * 0.06; }, 0.2, 900, 0.1, 0, kNoLimit, 3},
      {"Host CPU Usage Per Sec", "CentiSeconds Per Second", false,
       [](const Load& l) { return l.cpu_pct * kCpus; }, 0.35, 900, 0.08, 0, kNoLimit, 3},
      {"I/O Megabytes per Second", "Megabytes per Second", false, [](const Load& l) { return l.tps * 0.25; }, 0.4,
       700, 0.15, 0, kNoLimit, 3},
      {"I/O Requests per Second", "Requests per Second", false, [](const Load& l) { return l.tps * 9.5; }, 0.4,
       700, 0.15, 0, kNoLimit, 3},
      {"Total PGA Allocated", "bytes", false, [](const Load& l) { return l.pga_alloc * 1.03; }, 0.03, 1200, 0.005,
       0, kNoLimit, 0},
      {"Total PGA Used by SQL Workareas", "bytes", false, [](const Load& l) { return l.pga_used * 0.35; }, 0.3,
       700, 0.1, 0, kNoLimit, 0},
      {"Temp Space Used", "bytes", false, [](const Load& l) { return l.tps * 2.2e6; }, 0.4, 1200, 0.05, 0,
       kNoLimit, 0},
      {"Global Cache Average CR Get Time", "CentiSeconds Per Get", false, [](const Load&) { return 0.05; }, 0.3,
       600, 0.2, 0, kNoLimit, 4},
      {"GC CR Block Received Per Second", "Blocks Per Second", false, [](const Load& l) { return l.tps * 0.7; },
       0.4, 700, 0.2, 0, kNoLimit, 3},
      {"Average Synchronous Single-Block Read Latency", "Milliseconds", false, [](const Load&) { return 0.62; },
       0.25, 600, 0.15, 0, kNoLimit, 4},
      {"Long Table Scans Per Sec", "Scans Per Second", false, [](const Load&) { return 0.4; }, 0.6, 600, 0.3, 0,
       kNoLimit, 3},
      {"Full Index Scans Per Sec", "Scans Per Second", false, [](const Load&) { return 1.1; }, 0.5, 600, 0.3, 0,
       kNoLimit, 3},
  };
  return m;
}

// The service metrics as V$METRICNAME lists them for groups 6 and 10.
const std::vector<std::pair<const char*, const char*>>& service_metric_names() {
  static const std::vector<std::pair<const char*, const char*>> m{
      {"Elapsed Time Per User Call", "Microseconds Per Call"},
      {"CPU Time Per User Call", "Microseconds Per Call"},
      {"DB Time Per User Call", "Microseconds Per Call"},
      {"User Calls Per Second", "Calls Per Second"},
      {"DB Time Per Second", "CentiSeconds Per Second"},
  };
  return m;
}

// What one call of a service costs, in microseconds of DB time, and how
// many calls a second each of its sessions on an instance makes.
struct ServiceKind {
  const char* name;
  double per_call_us, calls_per_session, cpu_share;
};
const std::vector<ServiceKind>& service_kinds() {
  static const std::vector<ServiceKind> k{
      {"PRODDB_APP", 2600, 3.2, 0.55},     {"PRODDB_FIN", 9500, 1.4, 0.5},
      {"PRODDB_RPT", 185000, 0.12, 0.35},  {"PRODDB_BATCH", 42000, 0.9, 0.45},
      {"SYS$USERS", 21000, 0.3, 0.6},      {"SYS$BACKGROUND", 1500, 0.6, 0.7},
  };
  return k;
}

// The second within the interval at which an instance's samples begin: the
// instances' short samples round to the same sample times, their minute
// samples do not.
int phase(int inst, int interval) {
  static const int long_phase[] = {7, 23, 41};
  static const int short15[] = {4, 6, 2};
  static const int short5[] = {1, 2, 0};
  const auto i = static_cast<std::size_t>((inst - 1) % 3);
  return interval == 60 ? long_phase[i] : interval == 15 ? short15[i] : short5[i];
}

void write_osstat(Writer& out, const Cluster& cluster, const Instance& inst, const Load& load) {
  const double up = (cluster.now.days() - inst.startup.days()) * 86400;  // seconds since start-up
  const double busy = up * kCpus * 100 * load.cpu_pct / 100 * 0.9;
  const double idle = up * kCpus * 100 - busy;
  struct Stat {
    const char* name;
    double value;
    int id;
    const char* cumulative;
  };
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
  const double target = 16 * kGiB;
  const double allocated = std::round(load.pga_alloc * 1.03);
  const double inuse = std::round(load.pga_used * 1.02);
  struct Stat {
    const char* name;
    double value;
    const char* unit;
  };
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
  const double alloc = s.pga_alloc, used = s.pga_used, freeable = s.pga_freeable;
  const double busy = std::max(0.0, alloc - freeable);
  const double sql = std::round(busy * (s.type == "BACKGROUND" ? 0.02 : 0.34));
  const double plsql = std::round(busy * (s.plsql_entry ? 0.12 : 0.01));
  const double other = busy - sql - plsql;
  const double share = alloc > 0 ? used / alloc : 0;
  const double serial = 1 + s.pid % 7;
  const auto row = [&](const char* category, double allocated, const Value& in_use, double max) {
    batch.add({s.inst, s.pid, serial, category, allocated, in_use, max, 0});
  };
  row("SQL", sql, std::round(sql * std::min(1.0, share * 1.1)), std::round(sql * 1.6));
  row("PL/SQL", plsql, std::round(plsql * std::min(1.0, share)), std::round(plsql * 1.3));
  if (freeable > 0) row("Freeable", freeable, Value(0), freeable);
  row("Other", other, Value(), std::round(other + std::max(0.0, s.pga_max - alloc)));
}

}  // namespace

void write_resource(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions) {
  std::map<int, Load> loads;
  std::map<std::pair<int, std::string>, int> service_sessions;
  for (const Instance& inst : cluster.instances) loads[inst.id];
  Writer::Batch memory(out, "GV$PROCESS_MEMORY",
                       {"INST_ID", "PID", "SERIAL#", "CATEGORY", "ALLOCATED", "USED", "MAX_ALLOCATED", "CON_ID"});
  for (const Session& s : sessions) {
    Load& l = loads[s.inst];
    l.sessions += 1;
    if (s.type != "BACKGROUND") l.user_sessions += 1;
    if (s.type != "BACKGROUND" && s.status == "ACTIVE") l.active += 1;
    ++service_sessions[{s.inst, s.service}];
    if (!s.has_process || s.pga_alloc <= 0) continue;
    l.pga_alloc += s.pga_alloc;
    l.pga_used += s.pga_used;
    l.pga_freeable += s.pga_freeable;
    l.pga_max += s.pga_max;
    ++l.processes;
    write_process_memory(memory, s);
  }
  // The cluster's work is uneven: the first node carries the online load,
  // the second the batches, the third the reports and the ledger.
  static const double cpu[] = {38, 52, 27}, tps[] = {186, 97, 58};
  for (auto& [id, l] : loads) {
    l.cpu_pct = cpu[(id - 1) % 3];
    l.tps = tps[(id - 1) % 3];
  }

  for (const Instance& inst : cluster.instances) {
    const Load& load = loads[inst.id];
    write_osstat(out, cluster, inst, load);
    write_pgastat(out, inst, load);

    int metric_id = 2000;
    for (const Metric& m : metrics()) {
      ++metric_id;
      const double level = m.level(load);
      const auto seed = static_cast<long long>(hash64(std::string(m.name) + "/" + std::to_string(inst.id)) >> 33);
      // The second ratio of a pair swings against the first.
      double swing = m.swing;
      long long series_seed = seed;
      if (std::string(m.name) == "Database CPU Time Ratio") {
        const double wait = wait_ratio(load);
        series_seed =
            static_cast<long long>(hash64(std::string("Database Wait Time Ratio/") + std::to_string(inst.id)) >> 33);
        swing = -0.25 * wait / (100 - wait);
      }
      for (const int group : {2, 3}) {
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
                                         {"JITTER", m.jitter},
                                         {"LOW", m.low},
                                         {"HIGH", m.high},
                                         {"DIGITS", m.digits}});
      }
    }
    int service_metric_id = 6000;
    for (const auto& [name, unit] : service_metric_names()) {
      ++service_metric_id;
      for (const int group : {6, 10})
        out.insert("GV$METRICNAME", {{"INST_ID", inst.id},
                                     {"GROUP_ID", group},
                                     {"GROUP_NAME", group == 6 ? "Service Metrics" : "Service Metrics (Short)"},
                                     {"METRIC_ID", service_metric_id},
                                     {"METRIC_NAME", name},
                                     {"METRIC_UNIT", unit},
                                     {"CON_ID", 0}});
    }

    for (const ServiceKind& k : service_kinds()) {
      const auto it = service_sessions.find({inst.id, k.name});
      if (it == service_sessions.end()) continue;
      const auto seed = static_cast<long long>(hash64(std::string(k.name) + "/svc/" + std::to_string(inst.id)) >> 33);
      for (const int group : {6, 10}) {
        const int interval = group == 6 ? 60 : 5;
        out.insert("SIM$SERVICEMETRIC_SERIES",
                   {{"INST_ID", inst.id},
                    {"GROUP_ID", group},
                    {"SERVICE_NAME", k.name},
                    {"SERVICE_NAME_HASH", static_cast<double>(hash64(k.name) >> 32)},
                    {"INTERVAL_SEC", interval},
                    {"PHASE_SEC", phase(inst.id, interval)},
                    {"SAMPLES", group == 6 ? 62 : 12},
                    {"SEED", static_cast<double>(seed)},
                    {"CALLS", k.calls_per_session * it->second},
                    {"CALLS_SWING", 0.3},
                    {"DBTIME_PER_CALL", k.per_call_us},
                    {"PER_CALL_SWING", 0.25},
                    {"PERIOD_SEC", 900},
                    {"CPU_SHARE", k.cpu_share},
                    {"ELAPSED_FACTOR", 1.08}});
      }
    }
  }
}

}  // namespace orvex::simdb::demo
