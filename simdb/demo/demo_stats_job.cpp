// The automatic statistics job's cursors and their place in the repository.
// The job runs once in each maintenance window (the scheduler's timetable),
// so its statements work only then: between runs their cursors stand still
// at what the last run left, and the repository's SQL statistics hold them
// only in the snapshots that cover a run, each interval's deltas its part of
// the runs it overlaps, their totals adding up to the cursor's.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// The figures of a cursor the runs add to, as GV$SQL and DBA_HIST_SQLSTAT
// name them.
struct Figure {
  const char* cursor;
  const char* history;
};
constexpr Figure kFigures[] = {
    {"FETCHES", "FETCHES"},
    {"SORTS", "SORTS"},
    {"DISK_READS", "DISK_READS"},
    {"BUFFER_GETS", "BUFFER_GETS"},
    {"ROWS_PROCESSED", "ROWS_PROCESSED"},
    {"CPU_TIME", "CPU_TIME"},
    {"ELAPSED_TIME", "ELAPSED_TIME"},
    {"USER_IO_WAIT_TIME", "IOWAIT"},
    {"CLUSTER_WAIT_TIME", "CLWAIT"},
    {"APPLICATION_WAIT_TIME", "APWAIT"},
    {"CONCURRENCY_WAIT_TIME", "CCWAIT"},
    {"DIRECT_WRITES", "DIRECT_WRITES"},
    {"PLSQL_EXEC_TIME", "PLSEXEC_TIME"},
};
constexpr std::size_t kFigureCount = std::size(kFigures);
constexpr std::size_t kCpuFigure = 5, kElapsedFigure = 6;

// The job's cursors: their statements carry the job's name as their action.
const char* const kJobCursors =
    "SELECT INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, COMMAND_TYPE, OPTIMIZER_COST, OPTIMIZER_MODE, "
    "PARSING_SCHEMA_ID, PARSING_SCHEMA_NAME, PARSING_USER_ID, MODULE, ACTION, SQL_PROFILE, "
    "FORCE_MATCHING_SIGNATURE, FIRST_LOAD_TIME, EXECUTIONS, FETCHES, SORTS, DISK_READS, BUFFER_GETS, "
    "ROWS_PROCESSED, CPU_TIME, ELAPSED_TIME, USER_IO_WAIT_TIME, CLUSTER_WAIT_TIME, APPLICATION_WAIT_TIME, "
    "CONCURRENCY_WAIT_TIME, DIRECT_WRITES, PLSQL_EXEC_TIME FROM SIM$SQL "
    "WHERE ACTION LIKE 'ORA$AT_OS_OPT_SY_%' ORDER BY INST_ID, SQL_ID, CHILD_NUMBER";

double number(const Row& r, const char* name) {
  const Value& v = column(r, name);
  return v.is_number() ? v.as_number() : 0;
}

// A run's part of a cursor's work: its elapsed time on the cursor's
// statement, the whole job's call nearly all of the run, its queries their
// share of it.
struct RunWork {
  StatsJobRun run;
  double elapsed = 0;  // microseconds, up to the clock for a run going on
};

// The runs a cursor counts: those since the oldest run of the repository's
// week on its instance (when the shared pool last loaded it), oldest first.
std::vector<RunWork> run_work(const Cluster& cluster, const Row& cursor, double share) {
  const int inst = static_cast<int>(number(cursor, "INST_ID"));
  const DateTime since = cluster.now.add_days(-8);
  std::vector<RunWork> out;
  std::vector<StatsJobRun> runs = stats_job_runs(cluster);
  std::reverse(runs.begin(), runs.end());
  for (const StatsJobRun& r : runs) {
    if (r.instance != inst || r.start < since || r.start < cluster.instance(inst).startup) continue;
    Rng rng(hash64("job cursor/" + column(cursor, "SQL_ID").as_text() + "/" + r.job_name));
    const double seconds = (std::min(cluster.now.micros(), r.end.micros()) - r.start.micros()) / 1e6;
    out.push_back({r, std::round(seconds * 1e6 * share * rng.real(0.9, 1.0))});
  }
  return out;
}

// The share of a run each of the job's statements takes: the job's call
// nearly all of it, a query its part of the call's time as the catalogue
// costs them.
double share_of(const Row& cursor, const SqlCatalog& sql) {
  const std::string sql_id = column(cursor, "SQL_ID").as_text();
  const Statement* own = nullptr;
  const Statement* call = nullptr;
  for (const Statement& st : sql.statements) {
    if (st.sql_id == sql_id) own = &st;
    if (st.command_type == 47 && st.action == column(cursor, "ACTION").as_text()) call = &st;
  }
  if (own == nullptr || own->command_type == 47) return 0.97;
  if (call == nullptr) return 0.5;
  return std::min(0.9, 0.97 * own->work.elapsed_us / std::max(1.0, call->work.elapsed_us));
}

// The cursor's figures after its runs: each figure its share of the elapsed
// time as one execution of the cursor had it.
std::array<double, kFigureCount> totals(const Row& cursor, double elapsed) {
  std::array<double, kFigureCount> out{};
  const double per = std::max(1.0, number(cursor, "ELAPSED_TIME"));
  for (std::size_t k = 0; k < kFigureCount; ++k) out[k] = std::round(number(cursor, kFigures[k].cursor) * elapsed / per);
  out[kElapsedFigure] = elapsed;
  out[kCpuFigure] = std::min(out[kCpuFigure], elapsed);
  return out;
}

}  // namespace

void write_stats_job_cursors(Writer& out, const Cluster& cluster, const SqlCatalog& sql) {
  const std::vector<Row> cursors = read_rows(out.db(), kJobCursors);
  for (const Row& c : cursors) {
    const std::vector<RunWork> runs = run_work(cluster, c, share_of(c, sql));
    if (runs.empty()) continue;
    double elapsed = 0, ended = 0;
    for (const RunWork& w : runs) {
      elapsed += w.elapsed;
      if (!(cluster.now < w.run.end)) ++ended;
    }
    const std::array<double, kFigureCount> figures = totals(c, elapsed);
    const RunWork& last = runs.back();
    const bool running = last.run.running(cluster.now);
    Row row = {{"EXECUTIONS", static_cast<double>(runs.size())},
               {"END_OF_FETCH_COUNT", ended},
               {"PARSE_CALLS", static_cast<double>(runs.size())},
               {"LOADS", 1},
               {"INVALIDATIONS", 0},
               {"FIRST_LOAD_TIME", stamp_text(runs.front().run.start, '/')},
               {"LAST_LOAD_TIME", stamp_text(runs.front().run.start, '/')},
               {"LAST_ACTIVE_TIME", running ? cluster.now : last.run.end},
               {"BASE_TIME", cluster.now}};
    for (std::size_t k = 0; k < kFigureCount; ++k) row.emplace_back(kFigures[k].cursor, figures[k]);
    // Between runs nothing moves it, not even the day's load.
    if (!running) row.emplace_back("SHAPED", 0);
    out.update("SIM$SQL", row,
               "INST_ID = " + std::to_string(static_cast<int>(number(c, "INST_ID"))) + " AND SQL_ID = '" +
                   column(c, "SQL_ID").as_text() + "' AND CHILD_NUMBER = " +
                   std::to_string(static_cast<int>(number(c, "CHILD_NUMBER"))));
  }
}

void write_stats_job_history(Writer& out, const Cluster& cluster, const SqlCatalog& sql) {
  const std::vector<Row> cursors = read_rows(out.db(), kJobCursors);
  struct Snapshot {
    double snap_id, dbid;
    DateTime begin, end;
  };
  std::vector<Snapshot> snapshots;
  for (const Row& r : read_rows(out.db(), "SELECT SNAP_ID, DBID, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME "
                                          "FROM DBA_HIST_SNAPSHOT WHERE INSTANCE_NUMBER = 1 ORDER BY SNAP_ID"))
    snapshots.push_back({number(r, "SNAP_ID"), number(r, "DBID"), DateTime::from_days(number(r, "BEGIN_INTERVAL_TIME")),
                         DateTime::from_days(number(r, "END_INTERVAL_TIME"))});

  std::vector<std::string> columns = {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "SQL_ID", "PLAN_HASH_VALUE",
                                      "OPTIMIZER_COST", "OPTIMIZER_MODE", "PARSING_SCHEMA_ID", "PARSING_SCHEMA_NAME",
                                      "PARSING_USER_ID", "MODULE", "ACTION", "SQL_PROFILE",
                                      "FORCE_MATCHING_SIGNATURE", "VERSION_COUNT"};
  const char* const kCounts[] = {"EXECUTIONS", "END_OF_FETCH_COUNT", "PARSE_CALLS", "LOADS", "INVALIDATIONS",
                                 "PX_SERVERS_EXECS", "JAVEXEC_TIME"};
  for (const char* c : kCounts) {
    columns.push_back(std::string(c) + "_TOTAL");
    columns.push_back(std::string(c) + "_DELTA");
  }
  for (const Figure& f : kFigures) {
    columns.push_back(std::string(f.history) + "_TOTAL");
    columns.push_back(std::string(f.history) + "_DELTA");
  }
  columns.emplace_back("CON_ID");

  // Whatever the repository's statistics held of the job's cursors gives
  // way to their runs.
  for (const Row& c : cursors)
    run_sql(out.db(), "DELETE FROM DBA_HIST_SQLSTAT WHERE INSTANCE_NUMBER = " +
                          std::to_string(static_cast<int>(number(c, "INST_ID"))) + " AND SQL_ID = '" +
                          column(c, "SQL_ID").as_text() + "'");
  Writer::Batch batch(out, "DBA_HIST_SQLSTAT", columns);
  for (const Row& c : cursors) {
    if (number(c, "INST_ID") != 1) continue;  // the job runs on instance 1
    const std::vector<RunWork> runs = run_work(cluster, c, share_of(c, sql));
    double elapsed = 0;
    for (const RunWork& w : runs) elapsed += w.elapsed;
    if (elapsed <= 0) continue;
    const std::array<double, kFigureCount> figures = totals(c, elapsed);
    // Each snapshot's part of every run it overlaps, the counts where a run
    // began (its execution, its parse, the first run's load) and ended.
    std::array<double, kFigureCount> total{};
    double share_so_far = 0;
    std::array<double, 5> counts_total{};
    for (const Snapshot& s : snapshots) {
      double share = 0;
      std::array<double, 5> counts{};  // executions, ends of fetch, parses, loads, invalidations
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunWork& w = runs[i];
        const DateTime upto = std::min(w.run.end, cluster.now);
        const double from = std::max(s.begin.micros(), w.run.start.micros());
        const double to = std::min(s.end.micros(), upto.micros());
        if (to <= from) continue;
        share += w.elapsed / elapsed * (to - from) / (upto.micros() - w.run.start.micros());
        if (!(w.run.start < s.begin) && w.run.start < s.end) {
          counts[0] += 1;
          counts[2] += 1;
          if (i == 0) counts[3] += 1;
        }
        if (!(w.run.end < s.begin) && w.run.end < s.end && !(cluster.now < w.run.end)) counts[1] += 1;
      }
      if (share <= 0) continue;
      std::array<double, kFigureCount> delta{};
      for (std::size_t k = 0; k < kFigureCount; ++k) {
        // Rounded on the running share, so the deltas add up to the totals.
        const double upto = std::round(figures[k] * std::min(1.0, share_so_far + share));
        delta[k] = upto - total[k];
        total[k] = upto;
      }
      share_so_far += share;
      for (std::size_t k = 0; k < counts.size(); ++k) counts_total[k] += counts[k];
      std::vector<Cell> values = {s.snap_id,
                                  s.dbid,
                                  1,
                                  column(c, "SQL_ID"),
                                  column(c, "PLAN_HASH_VALUE"),
                                  column(c, "OPTIMIZER_COST"),
                                  column(c, "OPTIMIZER_MODE"),
                                  column(c, "PARSING_SCHEMA_ID"),
                                  column(c, "PARSING_SCHEMA_NAME"),
                                  column(c, "PARSING_USER_ID"),
                                  column(c, "MODULE"),
                                  column(c, "ACTION"),
                                  column(c, "SQL_PROFILE"),
                                  column(c, "FORCE_MATCHING_SIGNATURE"),
                                  1};
      for (std::size_t k = 0; k < counts.size(); ++k) {
        values.emplace_back(counts_total[k]);
        values.emplace_back(counts[k]);
      }
      for (int k = 0; k < 2; ++k) {  // parallel executions, Java: none
        values.emplace_back(0);
        values.emplace_back(0);
      }
      for (std::size_t k = 0; k < kFigureCount; ++k) {
        values.emplace_back(total[k]);
        values.emplace_back(delta[k]);
      }
      values.emplace_back(0);
      batch.add(values);
    }
  }
  // The plans of the job's queries, where the repository lacks them, from
  // instance 1's cursors.
  RepositoryPlans plans;
  for (const Row& r : read_rows(out.db(), "SELECT DISTINCT Q.SQL_ID, Q.PLAN_HASH_VALUE FROM DBA_HIST_SQLSTAT Q "
                                          "WHERE Q.ACTION LIKE 'ORA$AT_OS_OPT_SY_%' AND NOT EXISTS (SELECT 1 "
                                          "FROM DBA_HIST_SQL_PLAN H WHERE H.SQL_ID = Q.SQL_ID "
                                          "AND H.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE)"))
    plans[{column(r, "SQL_ID").as_text(), number(r, "PLAN_HASH_VALUE")}] = {1, 0};
  write_repository_plans(out.db(), plans);
}

}  // namespace orvex::simdb::demo
