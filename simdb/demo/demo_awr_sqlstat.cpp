// The workload repository's SQL statistics (DBA_HIST_SQLSTAT) and the plans
// of the statements it holds (DBA_HIST_SQL_PLAN), from the snapshots and the
// cursors of the shared pool (DBA_HIST_SNAPSHOT, SIM$SQL, GV$SQL_PLAN).
//
// The repository reads the same counters as GV$SQL: a snapshot's _TOTAL is
// GV$SQL's figure at the snapshot's end, its _DELTA the growth since the
// instance's previous snapshot (or since the cursor's load, or the
// instance's start-up), each plan's children summed. In an earlier life of
// an instance its cursors ran at the same rates from that life's start-up.
// Each snapshot keeps the cursors Oracle's would: the top ones by elapsed
// time, CPU, executions, gets, reads and parse calls of the interval.
// Cursors that stand still keep no rows, so another writer may add its own
// for one of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"
#include "simdb/demo/demo_day_shape.h"

namespace orvex::simdb::demo {
namespace {

// The cursors each criterion keeps per snapshot and instance.
constexpr std::size_t kTopPerCriterion = 10;

const char* const kCounterNames[kSqlCounters] = {
    "FETCHES",    "END_OF_FETCH_COUNT", "SORTS",    "EXECUTIONS",   "PX_SERVERS_EXECS", "LOADS",  "INVALIDATIONS",
    "PARSE_CALLS", "DISK_READS",        "BUFFER_GETS", "ROWS_PROCESSED", "CPU_TIME",     "ELAPSED_TIME", "IOWAIT",
    "CLWAIT",     "APWAIT",             "CCWAIT",   "DIRECT_WRITES", "PLSEXEC_TIME",    "JAVEXEC_TIME"};

// GV$SQL's column of each counter, and SIM$SQL's rate of it (none for the
// figures that stand still).
struct CursorColumn {
  const char* figure;
  const char* rate;
};
const CursorColumn kCursorColumns[kSqlCounters] = {
    {"FETCHES", "FETCHES_PER_SEC"},
    {"END_OF_FETCH_COUNT", "END_OF_FETCH_COUNT_PER_SEC"},
    {"SORTS", nullptr},
    {"EXECUTIONS", "EXECUTIONS_PER_SEC"},
    {"PX_SERVERS_EXECUTIONS", nullptr},
    {"LOADS", nullptr},
    {"INVALIDATIONS", nullptr},
    {"PARSE_CALLS", "PARSE_CALLS_PER_SEC"},
    {"DISK_READS", "DISK_READS_PER_SEC"},
    {"BUFFER_GETS", "BUFFER_GETS_PER_SEC"},
    {"ROWS_PROCESSED", "ROWS_PROCESSED_PER_SEC"},
    {"CPU_TIME", "CPU_TIME_PER_SEC"},
    {"ELAPSED_TIME", "ELAPSED_TIME_PER_SEC"},
    {"USER_IO_WAIT_TIME", "USER_IO_WAIT_TIME_PER_SEC"},
    {"CLUSTER_WAIT_TIME", "CLUSTER_WAIT_TIME_PER_SEC"},
    {"APPLICATION_WAIT_TIME", "APPLICATION_WAIT_TIME_PER_SEC"},
    {"CONCURRENCY_WAIT_TIME", "CONCURRENCY_WAIT_TIME_PER_SEC"},
    {"DIRECT_WRITES", nullptr},
    {"PLSQL_EXEC_TIME", nullptr},
    {"JAVA_EXEC_TIME", nullptr}};

// The descriptive columns the repository copies from the first child.
const char* const kDescriptive[] = {"CHILD_NUMBER",      "OPTIMIZER_COST",      "OPTIMIZER_MODE",
                                    "PARSING_SCHEMA_ID", "PARSING_SCHEMA_NAME", "PARSING_USER_ID",
                                    "MODULE",            "ACTION",              "SQL_PROFILE",
                                    "FORCE_MATCHING_SIGNATURE"};

double number_or(const Value& v, double fallback) { return v.is_number() ? v.as_number() : fallback; }

// FIRST_LOAD_TIME's text, 'YYYY-MM-DD/HH24:MI:SS', as DATE days.
double load_days(const Value& v, double fallback) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!v.is_text() || std::sscanf(v.as_text().c_str(), "%d-%d-%d/%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
    return fallback;
  return DateTime::from_civil(y, mo, d, h, mi, s).days();
}

// The seconds GV$SQL counts a rate over from its base time to `t`.
double counted_seconds(const CursorLife& c, double t) {
  if (c.shaped) return shaped_seconds(c.base_time, t);
  return std::max(0.0, std::round((t - c.base_time) * 86400000.0)) / 1000.0;
}

// Where a running cursor's counters begin: at its load, or, for one loaded
// before the repository's week, at its last load a few hours before the
// week (the cursor aged out and was loaded again).
double counting_start(const Cluster& cluster, int inst, const std::string& sql_id, double child, double first_load) {
  Rng rng(hash64("reload/" + std::to_string(inst) + "/" + sql_id + "/" + std::to_string(child)));
  const DateTime reload = cluster.now.add_days(-9).add_seconds(-std::floor(rng.real(3600, 20 * 3600)));
  return std::max(first_load, reload.days());
}

}  // namespace

bool CursorLife::runs() const {
  return std::any_of(rate.begin(), rate.end(), [](double r) { return r > 0; });
}

SqlCounters CursorLife::at(double t) const {
  SqlCounters v{};
  if (t < loaded) return v;
  const double secs = counted_seconds(*this, t);
  for (int k = 0; k < kSqlCounters; ++k) v[k] = base[k] + std::trunc(rate[k] * secs);
  return v;
}

SqlCounters CursorLife::since(double startup, double t) const {
  SqlCounters v{};
  const double secs = counted_seconds(*this, t) - counted_seconds(*this, startup);
  for (int k = 0; k < kSqlCounters; ++k) v[k] = rate[k] > 0 ? std::trunc(rate[k] * secs) : 0;
  v[kLoads] = 1;
  return v;
}

std::vector<CursorLife> read_cursor_lives(sqlite3* db, const Cluster& cluster) {
  std::string sql = "SELECT INST_ID, SQL_ID, PLAN_HASH_VALUE, BASE_TIME, SHAPED, FIRST_LOAD_TIME, LAST_LOAD_TIME";
  for (const char* c : kDescriptive) sql += std::string(", ") + c;
  for (const CursorColumn& c : kCursorColumns) {
    sql += std::string(", ") + c.figure;
    if (c.rate) sql += std::string(", ") + c.rate;
  }
  sql += " FROM SIM$SQL ORDER BY INST_ID, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER";
  std::vector<CursorLife> lives;
  for (Row& r : read_rows(db, sql)) {
    CursorLife c;
    c.inst = static_cast<int>(number_or(column(r, "INST_ID"), 0));
    c.sql_id = column(r, "SQL_ID").as_text();
    c.plan_hash = number_or(column(r, "PLAN_HASH_VALUE"), 0);
    c.base_time = number_or(column(r, "BASE_TIME"), cluster.now.days());
    c.shaped = number_or(column(r, "SHAPED"), 0) == 1;
    for (int k = 0; k < kSqlCounters; ++k) {
      c.base[k] = number_or(column(r, kCursorColumns[k].figure), 0);
      c.rate[k] = kCursorColumns[k].rate ? std::max(0.0, number_or(column(r, kCursorColumns[k].rate), 0)) : 0;
    }
    const double first_load = load_days(column(r, "FIRST_LOAD_TIME"), cluster.now.days());
    c.first_load = first_load;
    const Value& last_load = column(r, "LAST_LOAD_TIME");
    c.last_load = last_load.is_text() ? last_load.as_text() : std::string();
    c.loaded = c.runs() ? counting_start(cluster, c.inst, c.sql_id, number_or(column(r, "CHILD_NUMBER"), 0), first_load)
                        : first_load;
    for (const char* d : kDescriptive) c.row.emplace_back(d, column(r, d));
    lives.push_back(std::move(c));
  }
  return lives;
}

void count_cursors_from_their_load(Writer& out, const Cluster& cluster) {
  for (const CursorLife& c : read_cursor_lives(out.db(), cluster)) {
    if (!c.runs()) continue;
    // Its figures are what its rates did since its load, so they start
    // from 0 there. One loaded before the week keeps what an execution took
    // (the time beyond was spent before the week).
    const double secs = counted_seconds(c, c.loaded);
    SqlCounters held = c.base;
    for (int k = 0; k < kSqlCounters; ++k)
      if (c.rate[k] > 0) held[k] = -std::trunc(c.rate[k] * secs);
    if (c.loaded > c.first_load && c.base[kExecutions] > 0 && held[kExecutions] > 0)
      held[kElapsed] = std::max(held[kElapsed], std::round(held[kExecutions] * c.base[kElapsed] / c.base[kExecutions]));
    // A time it kept without a rate stays within the elapsed time, and a
    // cursor loaded was parsed, and executed if it runs executions.
    held[kElapsed] = std::max(held[kElapsed], held[kCpu] + held[kIoWait] + held[kClWait] + held[kApWait] + held[kCcWait]);
    held[kParseCalls] = std::max(held[kParseCalls], 1.0);
    if (c.rate[kExecutions] > 0) held[kExecutions] = std::max(held[kExecutions], 1.0);
    // The load it is counted from since is its last.
    const std::string loaded = stamp_text(DateTime::from_days(c.loaded), '/');
    const bool reloaded = loaded > c.last_load;
    held[kLoads] += reloaded ? 1 : 0;
    Row row;
    for (int k = 0; k < kSqlCounters; ++k)
      if (k != kInvalidations) row.emplace_back(kCursorColumns[k].figure, held[k]);
    row.emplace_back("LAST_LOAD_TIME", reloaded ? loaded : c.last_load);
    // (An SQL ID is 13 letters and digits.)
    out.update("SIM$SQL", row,
               "INST_ID = " + std::to_string(c.inst) + " AND SQL_ID = '" + c.sql_id + "' AND CHILD_NUMBER = " +
                   column(c.row, "CHILD_NUMBER").to_string());
  }
}

void write_repository_plans(sqlite3* db, const RepositoryPlans& kept) {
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

void write_awr_sqlstat(Writer& out, const Cluster& cluster) {
  sqlite3* db = out.db();
  const std::vector<CursorLife> lives = read_cursor_lives(db, cluster);
  // Each plan of a statement on an instance, with its children.
  struct Plan {
    std::vector<const CursorLife*> children;
    SqlCounters total{}, delta{};
  };
  std::map<int, std::vector<Plan>> plans_of;
  for (const CursorLife& c : lives) {
    std::vector<Plan>& plans = plans_of[c.inst];
    const CursorLife* first = plans.empty() ? nullptr : plans.back().children.front();
    if (!first || first->sql_id != c.sql_id || first->plan_hash != c.plan_hash) plans.emplace_back();
    plans.back().children.push_back(&c);
  }

  std::vector<std::string> columns = {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "SQL_ID", "PLAN_HASH_VALUE"};
  for (const char* d : kDescriptive)
    if (std::string(d) != "CHILD_NUMBER") columns.emplace_back(d);
  columns.emplace_back("VERSION_COUNT");
  for (const char* c : kCounterNames) {
    columns.push_back(std::string(c) + "_TOTAL");
    columns.push_back(std::string(c) + "_DELTA");
  }
  columns.emplace_back("CON_ID");
  Writer::Batch batch(out, "DBA_HIST_SQLSTAT", columns);

  // The statements and plans kept, each with its first cursor (instance, child).
  RepositoryPlans kept_plans;
  std::vector<Plan*> running, kept;
  std::vector<Cell> values;
  double previous_end = 0, previous_startup = 0;
  int previous_inst = 0;
  for (const Row& s : read_rows(db, "SELECT SNAP_ID, DBID, INSTANCE_NUMBER, STARTUP_TIME, BEGIN_INTERVAL_TIME, "
                                    "END_INTERVAL_TIME FROM DBA_HIST_SNAPSHOT ORDER BY INSTANCE_NUMBER, SNAP_ID")) {
    const int inst = static_cast<int>(number_or(column(s, "INSTANCE_NUMBER"), 0));
    const double startup = number_or(column(s, "STARTUP_TIME"), 0);
    const double end = number_or(column(s, "END_INTERVAL_TIME"), 0);
    // The counters held at the previous snapshot of this life, or at the
    // interval's beginning for the first one kept.
    const double from = inst == previous_inst && startup == previous_startup
                            ? previous_end
                            : number_or(column(s, "BEGIN_INTERVAL_TIME"), end);
    previous_inst = inst;
    previous_startup = startup;
    previous_end = end;
    const auto found = plans_of.find(inst);
    if (found == plans_of.end()) continue;
    const bool present = DateTime::from_days(startup) == cluster.instance(inst).startup;
    running.clear();
    for (Plan& p : found->second) {
      p.total = p.delta = SqlCounters{};
      bool runs = false;
      for (const CursorLife* c : p.children) {
        if (present && end < c->loaded) continue;
        // A child that stands still holds its figures and adds nothing.
        if (!c->runs()) {
          if (present)
            for (int k = 0; k < kSqlCounters; ++k) p.total[k] += c->base[k];
          continue;
        }
        runs = true;
        const SqlCounters now = present ? c->at(end) : c->since(startup, end);
        const SqlCounters before = present ? c->at(from) : c->since(startup, std::max(from, startup));
        for (int k = 0; k < kSqlCounters; ++k) {
          p.total[k] += now[k];
          p.delta[k] += now[k] - before[k];
        }
      }
      if (runs && (p.delta[kElapsed] > 0 || p.delta[kExecutions] > 0)) running.push_back(&p);
    }
    // The top cursors of each criterion, each kept once, busiest first.
    kept.clear();
    for (const SqlCounter k : {kElapsed, kCpu, kExecutions, kBufferGets, kDiskReads, kParseCalls}) {
      std::stable_sort(running.begin(), running.end(),
                       [k](const Plan* a, const Plan* b) { return a->delta[k] > b->delta[k]; });
      for (std::size_t i = 0; i < running.size() && i < kTopPerCriterion && running[i]->delta[k] > 0; ++i)
        if (std::find(kept.begin(), kept.end(), running[i]) == kept.end()) kept.push_back(running[i]);
    }
    for (const Plan* p : kept) {
      const CursorLife& c = *p->children.front();
      const std::pair<int, double> first_child{c.inst, number_or(column(c.row, "CHILD_NUMBER"), 0)};
      auto [at, added] = kept_plans.emplace(std::make_pair(c.sql_id, c.plan_hash), first_child);
      if (!added) at->second = std::min(at->second, first_child);
      values = {column(s, "SNAP_ID"), column(s, "DBID"), inst, c.sql_id, c.plan_hash};
      for (const char* d : kDescriptive)
        if (std::string(d) != "CHILD_NUMBER") values.emplace_back(column(c.row, d));
      values.emplace_back(static_cast<double>(p->children.size()));
      for (int k = 0; k < kSqlCounters; ++k) {
        values.emplace_back(p->total[k]);
        values.emplace_back(p->delta[k]);
      }
      values.emplace_back(0);
      batch.add(values);
    }
  }
  write_repository_plans(db, kept_plans);
}

}  // namespace orvex::simdb::demo
