// The workload repository's SQL statistics (DBA_HIST_SQLSTAT) and the plans
// of the statements it holds (DBA_HIST_SQL_PLAN), from the snapshots and the
// cursors already written (DBA_HIST_SNAPSHOT, GV$SQL, GV$SQL_PLAN).
//
// Every cursor of an instance runs through every snapshot interval at the
// rate its figures in GV$SQL give (executions over the hours since it was
// loaded), busier by day for the online applications and by night for the
// batches, and costs per execution what its averages say, with some spread.
// Each snapshot keeps the instance's busiest cursors by elapsed time and its
// most executed one, as the repository does; their totals run on over the intervals not kept and
// start again in the interval in which the cursor was loaded.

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

// The cursors a snapshot keeps for each instance.
constexpr std::size_t kTopCursors = 5;

// The counters of a row, in the order of the _TOTAL/_DELTA pairs.
enum Counter {
  kFetches,
  kEndOfFetch,
  kSorts,
  kExecutions,
  kPxExecs,
  kLoads,
  kInvalidations,
  kParseCalls,
  kDiskReads,
  kBufferGets,
  kRows,
  kCpu,
  kElapsed,
  kIoWait,
  kClWait,
  kApWait,
  kCcWait,
  kDirectWrites,
  kPlsExec,
  kJavExec,
  kCounters
};

const char* const kCounterNames[kCounters] = {
    "FETCHES",    "END_OF_FETCH_COUNT", "SORTS",    "EXECUTIONS",   "PX_SERVERS_EXECS", "LOADS",  "INVALIDATIONS",
    "PARSE_CALLS", "DISK_READS",        "BUFFER_GETS", "ROWS_PROCESSED", "CPU_TIME",     "ELAPSED_TIME", "IOWAIT",
    "CLWAIT",     "APWAIT",             "CCWAIT",   "DIRECT_WRITES", "PLSEXEC_TIME",    "JAVEXEC_TIME"};

// GV$SQL's column of each counter.
const char* const kCursorColumns[kCounters] = {
    "FETCHES",       "END_OF_FETCH_COUNT", "SORTS",          "EXECUTIONS",        "PX_SERVERS_EXECUTIONS",
    "LOADS",         "INVALIDATIONS",      "PARSE_CALLS",    "DISK_READS",        "BUFFER_GETS",
    "ROWS_PROCESSED", "CPU_TIME",          "ELAPSED_TIME",   "USER_IO_WAIT_TIME", "CLUSTER_WAIT_TIME",
    "APPLICATION_WAIT_TIME", "CONCURRENCY_WAIT_TIME", "DIRECT_WRITES", "PLSQL_EXEC_TIME", "JAVA_EXEC_TIME"};

using Counters = std::array<double, kCounters>;

double number_or(const Value& v, double fallback) { return v.is_number() ? v.as_number() : fallback; }

// FIRST_LOAD_TIME's text, 'YYYY-MM-DD/HH24:MI:SS'.
DateTime load_time(const Value& v, DateTime fallback) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!v.is_text() || std::sscanf(v.as_text().c_str(), "%d-%d-%d/%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
    return fallback;
  return DateTime::from_civil(y, mo, d, h, mi, s);
}

// One plan of a statement on an instance: its children summed, as the
// repository keeps them.
struct CursorStat {
  int inst = 0;
  std::string sql_id;
  double phv = 0;
  Row first;  // the first child's row, for the descriptive columns
  Counters sum{};
  double versions = 0;
  DateTime loaded;
  bool batch = false;
  // Per hour of the cursor's life, and per execution.
  double execs_per_hour = 0;
  Counters per_exec{};
  // The running totals, and the random source of its intervals.
  Counters total{};
  Rng rng{0};
};

// How much busier than its average a cursor runs in the hour beginning at
// `t`: online work by day on weekdays, batches by night.
double activity(const CursorStat& c, DateTime t) {
  const int h = t.hour();
  if (c.batch) return h >= 1 && h < 6 ? 2.2 : 0.5;
  const double day = h >= 9 && h < 18 ? 1.35 : h >= 7 && h < 21 ? 0.9 : 0.3;
  const int weekday = static_cast<int>(std::floor(t.days() + 4)) % 7;  // 1970-01-01 was a Thursday
  return weekday == 0 || weekday == 6 ? day * 0.45 : day;
}

bool is_batch(const Row& r) {
  const Value& module = column(r, "MODULE");
  const std::string m = module.is_text() ? module.as_text() : std::string();
  const Value& schema = column(r, "PARSING_SCHEMA_NAME");
  return m.find("PAYROLL") != std::string::npos || m.find("BATCH") != std::string::npos ||
         (schema.is_text() && schema.as_text() == "HR_BATCH");
}

std::vector<CursorStat> read_cursors(sqlite3* db, DateTime now) {
  std::string sql =
      "SELECT INST_ID, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER, OPTIMIZER_COST, OPTIMIZER_MODE, PARSING_SCHEMA_ID, "
      "PARSING_SCHEMA_NAME, PARSING_USER_ID, MODULE, ACTION, SQL_PROFILE, FORCE_MATCHING_SIGNATURE, "
      "FIRST_LOAD_TIME";
  for (const char* c : kCursorColumns) sql += std::string(", ") + c;
  sql += " FROM SIM$SQL ORDER BY INST_ID, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER";
  std::vector<CursorStat> cursors;
  for (Row& r : read_rows(db, sql)) {
    const int inst = static_cast<int>(number_or(column(r, "INST_ID"), 0));
    const std::string sql_id = column(r, "SQL_ID").as_text();
    const double phv = number_or(column(r, "PLAN_HASH_VALUE"), 0);
    const DateTime loaded = load_time(column(r, "FIRST_LOAD_TIME"), now.add_seconds(-3600));
    if (cursors.empty() || cursors.back().inst != inst || cursors.back().sql_id != sql_id ||
        cursors.back().phv != phv) {
      CursorStat c;
      c.inst = inst;
      c.sql_id = sql_id;
      c.phv = phv;
      c.loaded = loaded;
      c.batch = is_batch(r);
      c.rng = Rng(hash64("sqlstat/" + std::to_string(inst) + "/" + sql_id + "/" + std::to_string(phv)));
      c.first = std::move(r);
      cursors.push_back(std::move(c));
    }
    CursorStat& c = cursors.back();
    const Row& row = c.versions == 0 ? c.first : r;
    for (int k = 0; k < kCounters; ++k) c.sum[k] += number_or(column(row, kCursorColumns[k]), 0);
    c.loaded = std::min(c.loaded, loaded);
    c.versions += 1;
  }
  for (CursorStat& c : cursors) {
    const double execs = std::max(1.0, c.sum[kExecutions]);
    const double hours = std::max(0.25, (now.micros() - c.loaded.micros()) / 3600e6);
    c.execs_per_hour = c.sum[kExecutions] / hours;
    for (int k = 0; k < kCounters; ++k) c.per_exec[k] = c.sum[k] / execs;
  }
  return cursors;
}

// What a cursor did in one interval of `hours` beginning at `begin`.
Counters interval(CursorStat& c, DateTime begin, double hours, bool loaded_within) {
  Counters d{};
  Rng& rng = c.rng;
  const double spread = rng.real(0.6, 1.5);
  // A cursor is loaded to be executed.
  const double execs = std::max(loaded_within ? 1.0 : 0.0,
                                std::round(c.execs_per_hour * hours * activity(c, begin) * spread));
  if (execs <= 0) return d;
  auto scaled = [&](Counter k, double lo, double hi) { return std::round(execs * c.per_exec[k] * rng.real(lo, hi)); };
  d[kExecutions] = execs;
  d[kElapsed] = scaled(kElapsed, 0.8, 1.25);
  const double cpu_share = c.sum[kElapsed] > 0 ? c.sum[kCpu] / c.sum[kElapsed] : 0.5;
  d[kCpu] = std::min(d[kElapsed], std::floor(d[kElapsed] * cpu_share * rng.real(0.93, 1.05)));
  // The waits divide the time off the CPU as the cursor's do.
  const double off_cpu = d[kElapsed] - d[kCpu];
  const double cursor_off_cpu = c.sum[kElapsed] - c.sum[kCpu];
  double waits = 0;
  for (Counter k : {kIoWait, kClWait, kApWait, kCcWait}) waits += c.sum[k];
  const double fit = cursor_off_cpu > 0 && waits > cursor_off_cpu ? cursor_off_cpu / waits : 1;
  for (Counter k : {kIoWait, kClWait, kApWait, kCcWait})
    d[k] = cursor_off_cpu > 0 ? std::floor(off_cpu * c.sum[k] / cursor_off_cpu * fit) : 0;
  d[kPlsExec] = std::min(d[kElapsed], scaled(kPlsExec, 0.9, 1.1));
  d[kJavExec] = 0;
  d[kBufferGets] = scaled(kBufferGets, 0.85, 1.2);
  d[kDiskReads] = std::min(d[kBufferGets], scaled(kDiskReads, 0.7, 1.3));
  d[kDirectWrites] = scaled(kDirectWrites, 0.8, 1.2);
  d[kRows] = scaled(kRows, 0.9, 1.1);
  for (Counter k : {kFetches, kEndOfFetch, kSorts, kPxExecs}) d[k] = std::round(execs * c.per_exec[k]);
  d[kEndOfFetch] = std::min(d[kEndOfFetch], execs);
  d[kParseCalls] = std::min(execs, std::max(1.0, std::round(execs * c.per_exec[kParseCalls])));
  d[kLoads] = loaded_within ? 1 : 0;
  d[kInvalidations] = 0;
  return d;
}

struct Snapshot {
  double snap_id = 0, dbid = 0;
  int inst = 0;
  DateTime begin, end;
};

// The plan of each statement and plan hash value kept, copied from the
// first cursor that has it (instance, child).
void write_plans(sqlite3* db, const std::map<std::pair<std::string, double>, std::pair<int, double>>& kept) {
  const char* sql =
      "INSERT INTO DBA_HIST_SQL_PLAN (DBID, SQL_ID, PLAN_HASH_VALUE, TIMESTAMP, OPERATION, OPTIONS, OBJECT_NODE, "
      "\"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID, PARENT_ID, DEPTH, "
      "POSITION, SEARCH_COLUMNS, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, "
      "PARTITION_ID, OTHER, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, "
      "PROJECTION, TIME, QBLOCK_NAME, REMARKS, OTHER_XML, CON_ID) "
      "SELECT (SELECT DBID FROM \"V$DATABASE\"), SQL_ID, PLAN_HASH_VALUE, TIMESTAMP, OPERATION, OPTIONS, "
      "OBJECT_NODE, \"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID, PARENT_ID, "
      "DEPTH, POSITION, SEARCH_COLUMNS, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, "
      "PARTITION_ID, OTHER, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, "
      "PROJECTION, TIME, QBLOCK_NAME, REMARKS, OTHER_XML, 0 "
      "FROM \"GV$SQL_PLAN\" WHERE SQL_ID = ? AND PLAN_HASH_VALUE = ? AND INST_ID = ? AND CHILD_NUMBER = ? "
      "ORDER BY ID";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("demo instance: DBA_HIST_SQL_PLAN: ") + sqlite3_errmsg(db));
  for (const auto& [plan, cursor] : kept) {
    sqlite3_bind_text(stmt, 1, plan.first.c_str(), static_cast<int>(plan.first.size()), SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, plan.second);
    sqlite3_bind_int(stmt, 3, cursor.first);
    sqlite3_bind_double(stmt, 4, cursor.second);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
      const std::string msg = sqlite3_errmsg(db);
      sqlite3_finalize(stmt);
      throw std::runtime_error("demo instance: DBA_HIST_SQL_PLAN: " + msg);
    }
  }
  sqlite3_finalize(stmt);
}

}  // namespace

void write_awr_sqlstat(Writer& out, const Cluster& cluster) {
  std::vector<CursorStat> cursors = read_cursors(out.db(), cluster.now);
  std::map<int, std::vector<CursorStat*>> by_instance;
  for (CursorStat& c : cursors) by_instance[c.inst].push_back(&c);

  std::vector<Snapshot> snapshots;
  for (const Row& r : read_rows(out.db(),
                                "SELECT SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME "
                                "FROM DBA_HIST_SNAPSHOT ORDER BY INSTANCE_NUMBER, SNAP_ID")) {
    snapshots.push_back({column(r, "SNAP_ID").as_number(), column(r, "DBID").as_number(),
                         static_cast<int>(column(r, "INSTANCE_NUMBER").as_number()),
                         DateTime::from_days(column(r, "BEGIN_INTERVAL_TIME").as_number()),
                         DateTime::from_days(column(r, "END_INTERVAL_TIME").as_number())});
  }

  std::vector<std::string> columns = {"SNAP_ID",
                                      "DBID",
                                      "INSTANCE_NUMBER",
                                      "SQL_ID",
                                      "PLAN_HASH_VALUE",
                                      "OPTIMIZER_COST",
                                      "OPTIMIZER_MODE",
                                      "PARSING_SCHEMA_ID",
                                      "PARSING_SCHEMA_NAME",
                                      "PARSING_USER_ID",
                                      "MODULE",
                                      "ACTION",
                                      "SQL_PROFILE",
                                      "FORCE_MATCHING_SIGNATURE",
                                      "VERSION_COUNT"};
  for (const char* c : kCounterNames) {
    columns.push_back(std::string(c) + "_TOTAL");
    columns.push_back(std::string(c) + "_DELTA");
  }
  columns.emplace_back("CON_ID");
  Writer::Batch batch(out, "DBA_HIST_SQLSTAT", columns);

  std::vector<std::pair<Counters, CursorStat*>> kept;
  // The statements and plans kept, each with its first cursor (instance, child).
  std::map<std::pair<std::string, double>, std::pair<int, double>> plans;
  std::vector<Cell> values;
  for (const Snapshot& s : snapshots) {
    const auto it = by_instance.find(s.inst);
    if (it == by_instance.end()) continue;
    const double hours = (s.end.micros() - s.begin.micros()) / 3600e6;
    kept.clear();
    for (CursorStat* c : it->second) {
      const bool loaded_within = s.begin < c->loaded && !(s.end < c->loaded);
      const Counters d = interval(*c, s.begin, hours, loaded_within);
      if (loaded_within) c->total = Counters{};
      for (int k = 0; k < kCounters; ++k) c->total[k] += d[k];
      if (d[kExecutions] > 0) kept.emplace_back(d, c);
    }
    std::size_t n = std::min(kTopCursors, kept.size());
    std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n), kept.end(),
                      [](const auto& a, const auto& b) {
                        if (a.first[kElapsed] != b.first[kElapsed]) return a.first[kElapsed] > b.first[kElapsed];
                        return a.second->sql_id < b.second->sql_id;
                      });
    // The repository keeps the most executed cursor too, however short its
    // executions.
    const auto by_executions = [](const auto& a, const auto& b) {
      if (a.first[kExecutions] != b.first[kExecutions]) return a.first[kExecutions] < b.first[kExecutions];
      return a.second->sql_id > b.second->sql_id;
    };
    const auto busiest = std::max_element(kept.begin(), kept.end(), by_executions);
    if (busiest - kept.begin() >= static_cast<std::ptrdiff_t>(n)) {
      std::iter_swap(kept.begin() + static_cast<std::ptrdiff_t>(n), busiest);
      ++n;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Counters& d = kept[i].first;
      const CursorStat& c = *kept[i].second;
      const std::pair<int, double> first_child{c.inst, number_or(column(c.first, "CHILD_NUMBER"), 0)};
      auto [at, added] = plans.emplace(std::make_pair(c.sql_id, c.phv), first_child);
      if (!added) at->second = std::min(at->second, first_child);
      values = {s.snap_id,
                s.dbid,
                s.inst,
                c.sql_id,
                c.phv,
                column(c.first, "OPTIMIZER_COST"),
                column(c.first, "OPTIMIZER_MODE"),
                column(c.first, "PARSING_SCHEMA_ID"),
                column(c.first, "PARSING_SCHEMA_NAME"),
                column(c.first, "PARSING_USER_ID"),
                column(c.first, "MODULE"),
                column(c.first, "ACTION"),
                column(c.first, "SQL_PROFILE"),
                column(c.first, "FORCE_MATCHING_SIGNATURE"),
                c.versions};
      for (int k = 0; k < kCounters; ++k) {
        values.emplace_back(c.total[k]);
        values.emplace_back(d[k]);
      }
      values.emplace_back(0);
      batch.add(values);
    }
  }
  write_plans(out.db(), plans);
}

}  // namespace orvex::simdb::demo
