// The demo's real-time SQL monitoring (GV$SQL_MONITOR, GV$SQL_PLAN_MONITOR):
// an entry for every execution that Oracle monitors, that is of a statement
// that runs five seconds or more, or runs in parallel. The executions the
// sessions are running now (for five seconds or more), and those that ran
// since yesterday evening: done, done with an error or after the first rows,
// and parallel ones with their servers. Every entry carries the plan lines
// of its cursor with what the execution did on each.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Fills GV$SQL_MONITOR and GV$SQL_PLAN_MONITOR with made-up executions whose figures agree with
// the cursors already written. MonitorWriter reads each cursor's average cost and plan lines from
// the database when it is built, so SIM$SQL and GV$SQL_PLAN must be filled before. running() and
// past() each describe an execution as a Run and hand it to write(), which scales the averages and
// inserts an entry with its plan lines, and the same again for each parallel server. The taken
// SIDs and the key counters are shared by both passes, so the order of calls decides the numbers
// given out.
constexpr double kMonitoredMicros = 5e6;  // an execution this long is monitored

// What one execution of a cursor costs on average, from GV$SQL.
struct CursorAverage {
  // Times in microseconds for one execution, so they compare directly with kMonitoredMicros.
  double elapsed = 0, cpu = 0, io = 0, application = 0, concurrency = 0, cluster = 0, plsql = 0;
  double gets = 0, reads = 0, writes = 0, rows = 0;
  // Passed on to the entries as read, not divided by the executions.
  Value plan_hash, child_address, exact, force;
};

using CursorKey = std::tuple<int, std::string, int>;  // instance, SQL ID, child

std::map<CursorKey, CursorAverage, std::less<>> cursor_averages(sqlite3* db) {
  std::map<CursorKey, CursorAverage, std::less<>> out;
  for (const Row& r : read_rows(db,
                                "SELECT INST_ID, SQL_ID, CHILD_NUMBER, EXECUTIONS, ELAPSED_TIME, CPU_TIME, "
                                "USER_IO_WAIT_TIME, APPLICATION_WAIT_TIME, CONCURRENCY_WAIT_TIME, CLUSTER_WAIT_TIME, "
                                "PLSQL_EXEC_TIME, BUFFER_GETS, DISK_READS, DIRECT_WRITES, ROWS_PROCESSED, "
                                "PLAN_HASH_VALUE, CHILD_ADDRESS, EXACT_MATCHING_SIGNATURE, FORCE_MATCHING_SIGNATURE "
                                "FROM SIM$SQL")) {
    // At least 1, so a cursor that has not yet completed an execution does not divide by zero.
    // Four executions with 20,000,000 microseconds in total give an average of 5,000,000.
    const double execs = std::max(1.0, column(r, "EXECUTIONS").as_number());
    CursorAverage a;
    a.elapsed = column(r, "ELAPSED_TIME").as_number() / execs;
    a.cpu = column(r, "CPU_TIME").as_number() / execs;
    a.io = column(r, "USER_IO_WAIT_TIME").as_number() / execs;
    a.application = column(r, "APPLICATION_WAIT_TIME").as_number() / execs;
    a.concurrency = column(r, "CONCURRENCY_WAIT_TIME").as_number() / execs;
    a.cluster = column(r, "CLUSTER_WAIT_TIME").as_number() / execs;
    a.plsql = column(r, "PLSQL_EXEC_TIME").as_number() / execs;
    a.gets = column(r, "BUFFER_GETS").as_number() / execs;
    a.reads = column(r, "DISK_READS").as_number() / execs;
    a.writes = column(r, "DIRECT_WRITES").as_number() / execs;
    a.rows = column(r, "ROWS_PROCESSED").as_number() / execs;
    a.plan_hash = column(r, "PLAN_HASH_VALUE");
    a.child_address = column(r, "CHILD_ADDRESS");
    a.exact = column(r, "EXACT_MATCHING_SIGNATURE");
    a.force = column(r, "FORCE_MATCHING_SIGNATURE");
    out[{static_cast<int>(column(r, "INST_ID").as_number()), column(r, "SQL_ID").as_text(),
         static_cast<int>(column(r, "CHILD_NUMBER").as_number())}] = a;
  }
  return out;
}

// The order by ID matters to the users of these vectors: a parent stands before its children, and
// write() and write_lines() work with positions in the vector.
std::map<CursorKey, std::vector<Row>, std::less<>> plan_lines(sqlite3* db) {
  std::map<CursorKey, std::vector<Row>, std::less<>> out;
  for (Row& r : read_rows(db,
                          "SELECT INST_ID, SQL_ID, CHILD_NUMBER, ID, PARENT_ID, DEPTH, POSITION, OPERATION, OPTIONS, "
                          "OBJECT_OWNER, OBJECT_NAME, OBJECT_TYPE, COST, CARDINALITY, BYTES, TIME, PARTITION_START, "
                          "PARTITION_STOP, CPU_COST, IO_COST, TEMP_SPACE FROM \"GV$SQL_PLAN\" "
                          "ORDER BY INST_ID, SQL_ID, CHILD_NUMBER, ID")) {
    // Built before the row is moved into the map, as the columns can't be read from it afterwards.
    const CursorKey key{static_cast<int>(column(r, "INST_ID").as_number()), column(r, "SQL_ID").as_text(),
                        static_cast<int>(column(r, "CHILD_NUMBER").as_number())};
    out[key].push_back(std::move(r));
  }
  return out;
}

}  // namespace

// Looks at the first plan only, not at the one for the second plan's instance.
bool is_parallel(const Statement& s) {
  for (const PlanLine& l : s.plan)
    if (l.operation == "PX COORDINATOR") return true;
  return false;
}

// A statement of command type 47 is left out however long it runs, and so is one without a plan,
// which would have no lines to show. The time is the statement's average, and a parallel statement
// counts even when it is short.
bool monitored(const Statement& s) {
  return s.command_type != 47 && !s.plan.empty() && (s.work.elapsed_us >= kMonitoredMicros || is_parallel(s));
}

namespace {

// The session that ran an execution.
struct Who {
  int sid = 0;
  double serial = 0;
  int user_id = 0;
  std::string username, module, action, service, program, client_identifier, client_info;
};

Who who_of(const Session& s) {
  // The values go in by position and must follow the order of Who's members; two swapped strings
  // would still compile.
  return {s.sid, static_cast<double>(s.serial), s.user_id, s.username, s.module, s.action, s.service, s.program,
          s.client_identifier, s.client_info};
}

// One execution to write: who ran it, when, how it ended and how far it got.
struct Run {
  // Not owned: the statement must outlive the Run.
  const Statement* st = nullptr;
  int inst = 0;
  Who who;
  DateTime start, end;     // end: the last refresh (now while it runs)
  double exec_id = 0;
  // write(), write_entry() and write_lines() compare this with "EXECUTING"; every other text
  // counts as finished.
  std::string status;
  // Multiplied with progress to get the cost: an average of 10 s with factor 1.2 and progress 0.4
  // makes 4.8 s.
  double factor = 1;       // its cost against the cursor's average
  double progress = 1;     // the share of its work done
  std::string error_number, error_message;
  int servers = 0;         // parallel execution servers, one per other instance
};

class MonitorWriter {
 public:
  MonitorWriter(Writer& out, const Cluster& cluster, const Dictionary& dict, const std::vector<Session>& sessions)
      : out_(out),
        cluster_(cluster),
        dict_(dict),
        sessions_(sessions),
        averages_(cursor_averages(out.db())),
        plans_(plan_lines(out.db())) {
    // Marks the SIDs of all current sessions as taken before free_sid() hands out any.
    for (const Session& s : sessions) sids_.insert({s.inst, s.sid});
  }

  // The executions the sessions are running now.
  void running() {
    for (const Session& s : sessions_) {
      // Child 0 only, since average() and write() look up the cursor by child 0, and another
      // child's execution would get the wrong plan.
      if (s.sql.statement == nullptr || s.status != "ACTIVE" || s.sql.child != 0) continue;
      if (!monitored(*s.sql.statement)) continue;
      const double seconds = (cluster_.now.micros() - s.sql_exec_start.micros()) / 1e6;
      // The statement's average may be over the limit while this execution has only run for three
      // seconds. The test holds for parallel statements too.
      if (seconds * 1e6 < kMonitoredMicros) continue;  // not yet long enough to be monitored
      Run r;
      r.st = s.sql.statement;
      r.inst = s.inst;
      r.who = who_of(s);
      r.start = s.sql_exec_start;
      r.end = cluster_.now;
      r.exec_id = s.sql_exec_id;
      r.status = "EXECUTING";
      // Time so far against the average: 12 s of an 8 s statement is 1.5. The lower bound of 1
      // avoids a division by zero.
      r.factor = seconds * 1e6 / std::max(1.0, average(r).elapsed);
      // Capped, so that an execution still running is not shown as complete: 6 s of an average 10
      // s is 0.6, but 12 s of 8 s is 0.9.
      r.progress = std::min(0.9, r.factor);
      write(r);
    }
  }

  // Executions since yesterday evening: by a session of the statement's
  // user and module that was logged on then, else by one that has logged
  // off since (a SID no session has now, the program of its kind).
  void past(const SqlCatalog& sql) {
    for (const Statement& st : sql.statements) {
      if (!monitored(st)) continue;
      for (const Instance& inst : cluster_.instances) {
        // A cursor missing from SIM$SQL must be skipped here, because average() throws for it.
        if (!st.cached_on(inst.id) || !averages_.count({inst.id, st.sql_id, 0})) continue;
        // One generator for each statement and instance, so a new statement in the catalog does
        // not shift the others' numbers. Within it the order of the draws matters: an extra draw
        // changes those that follow.
        Rng rng(hash64("monitor/" + st.sql_id + "/" + std::to_string(inst.id)));
        // A scheduler job's statement ran in the job's runs, early in each.
        std::vector<std::pair<DateTime, DateTime>> job_runs;
        if (st.module == "DBMS_SCHEDULER") {
          for (const auto& run : job_runs_ended(cluster_, st.action))
            if (cluster_.now.add_seconds(-14 * 3600) < run.first) job_runs.push_back(run);
        }
        // A job has as many executions as runs were found, perhaps none. A parallel statement has
        // two, and others have one or, with a chance of 0.6, two.
        const int runs = st.module == "DBMS_SCHEDULER" ? static_cast<int>(job_runs.size())
                         : is_parallel(st)            ? 2
                                                      : 1 + (rng.chance(0.6) ? 1 : 0);
        for (int j = 0; j < runs; ++j) {
          // The two ranges leave an hour between them, so two executions of a statement don't
          // start close together. For a job the draw is made as well, but its start is replaced
          // below.
          const double hours_ago = j == 0 ? rng.real(0.4, 8.5) : rng.real(9.5, 14);
          Run r;
          r.st = &st;
          r.inst = inst.id;
          r.start = cluster_.now.add_seconds(-std::round(hours_ago * 3600));
          r.factor = rng.real(0.8, 1.25);
          if (!job_runs.empty()) {
            const auto& [begun, ended] = job_runs[static_cast<std::size_t>(j)];
            r.start = begun.add_seconds(std::round(rng.real(20, 60)));
            // It ended before its run did.
            const double room = (ended.micros() - r.start.micros()) / 1e6 - 5;
            // Shortens the execution to fit the job's run with 5 s to spare. A run of 300 s with a
            // start at 40 s leaves 255 s, so an average of 300 s limits the factor to 0.85.
            r.factor = std::min(r.factor, room * 1e6 / std::max(1.0, average(r).elapsed));
          }
          r.status = st.command_type == 3 ? "DONE (ALL ROWS)" : "DONE";
          // One execution with an error and, below, one stopped after its first rows, both the
          // latest on instance 3. They appear only if their statement is cached there, and the
          // lower progress shortens them.
          if (st.key == "rpt_top_customers" && j == 0 && inst.id == 3) {
            r.status = "DONE (ERROR)";
            r.error_number = "1013";
            r.error_message = "ORA-01013: user requested cancel of current operation";
            r.progress = 0.4;
          } else if (st.key == "daily_sales" && j == 0 && inst.id == 3) {
            r.status = "DONE (FIRST N ROWS)";
            r.progress = 0.7;
          }
          // With three instances this is two servers. A cluster of one instance gives 0, and the
          // execution is then written as a single entry.
          r.servers = is_parallel(st) ? static_cast<int>(cluster_.instances.size()) - 1 : 0;
          const double seconds = average(r).elapsed * r.factor * r.progress / 1e6;
          r.end = r.start.add_seconds(std::round(seconds));
          // Drops an execution that ended less than a minute ago, and with it one whose computed
          // end lies in the future, which could not be shown as done.
          if (cluster_.now.micros() - r.end.micros() < 60 * DateTime::kMicrosPerSecond) continue;
          // Needs the final start, since it is compared with the sessions' logon times.
          r.who = who_for(st, inst.id, r.start, rng);
          // The instance sits above the low 24 bits, and the drawn number stays below 2^24 =
          // 16,777,216, so ids of different instances can't meet. Instance 2 starts from
          // 33,554,432.
          r.exec_id = static_cast<double>(inst.id << 24) + rng.between(1, 9000000);
          write(r);
        }
      }
    }
  }

 private:
  // Throws std::out_of_range if the cursor's child 0 was not read. The map is not changed after
  // construction, so the reference stays valid.
  const CursorAverage& average(const Run& r) const { return averages_.at({r.inst, r.st->sql_id, 0}); }

  Who who_for(const Statement& st, int inst, DateTime start, Rng& rng) {
    const Session* alike = nullptr;
    for (const Session& s : sessions_) {
      if (s.username != st.user || s.module != st.module) continue;
      // A session of this instance that was logged on by the start ends the search, whatever was
      // found before it.
      if (s.inst == inst && !(start < s.logon_time)) return who_of(s);
      // Remembers the first session of the same user and module on whichever instance; it lends
      // its program and client fields if no session fits fully.
      if (alike == nullptr) alike = &s;
    }
    Who w;
    if (alike != nullptr) w = who_of(*alike);
    w.username = st.user;
    w.user_id = dict_.user_id(st.user);
    w.module = st.module;
    w.action = st.action;
    w.service = st.service;
    // A job ran in a job-queue slave of its instance.
    if (alike == nullptr) w.program = st.module == "DBMS_SCHEDULER" ? "oracle@" + cluster_.instance(inst).host + " (J001)" : st.module;
    // Replaces the SID copied from the similar session, which is still logged on under it and
    // would seem to have run this.
    w.sid = free_sid(inst);
    w.serial = rng.between(1000, 60000);
    return w;
  }

  // A SID of the instance that no session has now.
  int free_sid(int inst) {
    int sid = 2300;
    while (sids_.count({inst, sid})) ++sid;
    // Reserves the SID, so that the next call gives another: 2300, then 2301 if neither was taken.
    // Logged-off sessions and parallel servers draw on the same numbers.
    sids_.insert({inst, sid});
    return sid;
  }

  // The instance times 2^32 plus a counter that starts at 1, so keys are unique across instances
  // and exact in a double. The third key of instance 2 is 8,589,934,595.
  double next_key(int inst) { return 4294967296.0 * inst + ++keys_[inst]; }

  void write(const Run& r) {
    const CursorAverage& a = average(r);
    // Throws std::out_of_range if the cursor has no rows in GV$SQL_PLAN.
    const std::vector<Row>& plan = plans_.at({r.inst, r.st->sql_id, 0});
    const Who& s = r.who;
    const double share = r.factor * r.progress;
    // A parallel execution's work is done by its servers, the coordinator
    // only gathers their rows.
    const double qc_share = r.servers > 0 ? 0.2 : 1.0;
    // Together with the coordinator's part this makes 1: two servers get 0.4 each beside its 0.2.
    const double server_share = r.servers > 0 ? 0.8 / r.servers : 0.0;
    std::size_t px_line = plan.size();
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (column(plan[i], "OPERATION").as_text() == "PX COORDINATOR") px_line = i + 1;

    const double qc_key = next_key(r.inst);
    // The empty Value as server number is what marks the coordinator's entry in write_entry().
    write_entry(r, a, s, qc_key, r.inst, s.sid, s.serial, "ora", Value(), share * qc_share);
    // What the lines have produced: a running execution its progress' share.
    const double rows_share = r.status == "EXECUTING" ? r.progress : share;
    write_lines(r, plan, qc_key, r.inst, s.sid, "ora", 0, std::min(px_line, plan.size()), rows_share);
    for (int k = 1; k <= r.servers; ++k) {
      // Walks round the instances from the one after the coordinator's: for instance 3 of 3, the
      // servers land on 1 and 2. It takes the ids to be 1 to n and, with fewer servers than
      // instances, never comes back to the coordinator's own.
      const int inst = 1 + (r.inst - 1 + k) % static_cast<int>(cluster_.instances.size());
      const double key = next_key(inst);
      const int sid = free_sid(inst);
      write_entry(r, a, s, key, inst, sid, 1000 + 37 * sid % 60000, "pz99", Value(k), share * server_share);
      // The servers split the rows evenly among them.
      write_lines(r, plan, key, inst, sid, "pz99", px_line, plan.size(), rows_share / r.servers);
    }
  }

  void write_entry(const Run& r, const CursorAverage& a, const Who& s, double key, int inst, int sid,
                   double serial, const std::string& process, const Value& px_server, double share) {
    const std::string text = r.st->text.substr(0, 2000);
    const bool qc = px_server.is_null();
    const bool executing = r.status == "EXECUTING";
    // A single running execution shows 98% of the time since its start, as the capped progress
    // would make it too short: 12 s gives 11.76 s. Other entries take their share of the average.
    const double elapsed = executing && qc && r.servers == 0
                               ? std::round((r.end.micros() - r.start.micros()) * 0.98)
                               : std::round(a.elapsed * share);
    // The other counters follow the rounded elapsed time, so CPU and waits keep their proportions
    // to it. An average of 0 gives 0 instead of a division by zero.
    const double scale = a.elapsed > 0 ? elapsed / a.elapsed : 0;
    // Rounded before use, so that the byte columns are exact multiples of the reads shown.
    const double reads = std::round(a.reads * scale);
    const double writes = std::round(a.writes * scale);
    const bool query = r.st->command_type == 3;
    // Does not use the entry's share: a coordinator does a fifth of the work but returns all the
    // rows.
    const double rows = std::round(a.rows * r.factor * r.progress);
    // One fetch for 100 rows, so 250 rows make 3, and a query without rows still has one. Servers,
    // statements that are not queries and running executions show 0.
    const double fetches = !qc || !query || executing ? 0 : std::max(1.0, std::ceil(rows / 100));
    out_.insert("GV$SQL_MONITOR",
                {{"INST_ID", inst},
                 {"KEY", key},
                 {"STATUS", r.status},
                 {"USER#", s.user_id},
                 {"USERNAME", s.username},
                 {"MODULE", s.module.empty() ? Value() : Value(s.module)},
                 {"ACTION", s.action.empty() ? Value() : Value(s.action)},
                 {"SERVICE_NAME", s.service},
                 {"CLIENT_IDENTIFIER", s.client_identifier.empty() ? Value() : Value(s.client_identifier)},
                 {"CLIENT_INFO", s.client_info.empty() ? Value() : Value(s.client_info)},
                 {"PROGRAM", qc ? Value(s.program) : Value("oracle@" + cluster_.instance(inst).host + " (PZ99)")},
                 {"FIRST_REFRESH_TIME", r.start.add_seconds(r.servers > 0 ? 0 : 5)},
                 {"LAST_REFRESH_TIME", r.end},
                 {"REFRESH_COUNT", std::max(1.0, std::round((r.end.micros() - r.start.micros()) / 1e6 / 3))},
                 {"SID", sid},
                 {"PROCESS_NAME", process},
                 {"SQL_ID", r.st->sql_id},
                 {"SQL_TEXT", text},
                 {"IS_FULL_SQLTEXT", text.size() == r.st->text.size() ? "Y" : "N"},
                 {"SQL_EXEC_START", r.start},
                 {"SQL_EXEC_ID", r.exec_id},
                 {"SQL_PLAN_HASH_VALUE", a.plan_hash},
                 {"EXACT_MATCHING_SIGNATURE", a.exact},
                 {"FORCE_MATCHING_SIGNATURE", a.force},
                 {"SQL_CHILD_ADDRESS", a.child_address},
                 {"SESSION_SERIAL#", serial},
                 {"PX_IS_CROSS_INSTANCE", r.servers > 0 ? Value("Y") : Value()},
                 {"PX_MAXDOP", r.servers > 0 && qc ? Value(r.servers) : Value()},
                 {"PX_MAXDOP_INSTANCES", r.servers > 0 && qc ? Value(r.servers) : Value()},
                 {"PX_SERVERS_REQUESTED", r.servers > 0 && qc ? Value(r.servers) : Value()},
                 {"PX_SERVERS_ALLOCATED", r.servers > 0 && qc ? Value(r.servers) : Value()},
                 {"PX_SERVER#", px_server},
                 {"PX_SERVER_GROUP", qc ? Value() : Value(1)},
                 {"PX_SERVER_SET", qc ? Value() : Value(1)},
                 {"PX_QCINST_ID", qc ? Value() : Value(r.inst)},
                 {"PX_QCSID", qc ? Value() : Value(s.sid)},
                 {"ERROR_NUMBER", qc && !r.error_number.empty() ? Value(r.error_number) : Value()},
                 {"ERROR_FACILITY", qc && !r.error_number.empty() ? Value("ORA") : Value()},
                 {"ERROR_MESSAGE", qc && !r.error_message.empty() ? Value(r.error_message) : Value()},
                 {"ELAPSED_TIME", elapsed},
                 {"QUEUING_TIME", 0},
                 {"CPU_TIME", std::round(a.cpu * scale)},
                 {"FETCHES", fetches},
                 {"BUFFER_GETS", std::round(a.gets * scale)},
                 {"DISK_READS", reads},
                 {"DIRECT_WRITES", writes},
                 {"IO_INTERCONNECT_BYTES", (reads + writes) * 8192},
                 {"PHYSICAL_READ_REQUESTS", reads > 0 ? std::max(1.0, std::round(reads / 16)) : 0.0},
                 {"PHYSICAL_READ_BYTES", reads * 8192},
                 {"PHYSICAL_WRITE_REQUESTS", writes > 0 ? std::max(1.0, std::round(writes / 16)) : 0.0},
                 {"PHYSICAL_WRITE_BYTES", writes * 8192},
                 {"APPLICATION_WAIT_TIME", std::round(a.application * scale)},
                 {"CONCURRENCY_WAIT_TIME", std::round(a.concurrency * scale)},
                 {"CLUSTER_WAIT_TIME", std::round(a.cluster * scale)},
                 {"USER_IO_WAIT_TIME", std::round(a.io * scale)},
                 {"PLSQL_EXEC_TIME", std::round(a.plsql * scale)},
                 {"JAVA_EXEC_TIME", 0},
                 {"CON_ID", 0}});
  }

  // Plan lines [from, to) of the cursor for one entry. A running execution
  // is busy on the last line and the lines above it; the lines before were
  // done first (the build sides).
  void write_lines(const Run& r, const std::vector<Row>& plan, double key, int inst, int sid,
                   const std::string& process, std::size_t from, std::size_t to, double share) {
    const bool executing = r.status == "EXECUTING";
    std::set<std::size_t> active;
    if (executing && !plan.empty()) {
      std::size_t at = plan.size() - 1;
      active.insert(at);
      for (double depth = column(plan[at], "DEPTH").as_number(); at-- > 0;) {
        if (column(plan[at], "DEPTH").as_number() < depth) {
          active.insert(at);
          depth = column(plan[at], "DEPTH").as_number();
        }
      }
    }
    const double run_seconds = (r.end.micros() - r.start.micros()) / 1e6;
    for (std::size_t i = from; i < to; ++i) {
      const Row& l = plan[i];
      const bool busy = active.count(i) > 0;
      // A line without an estimate (a coordinator) passes on its child's rows.
      Value card = column(l, "CARDINALITY");
      // The next line by ID is the first child of a line that has one. This looks one line down
      // only; if that has no number either, the rows below count from 1.
      if (!card.is_number() && i + 1 < plan.size()) card = column(plan[i + 1], "CARDINALITY");
      // The top line returns what the statement returns, taken from the cursor's average; the
      // others scale the optimizer's estimate. A server's lines start behind the coordinator, so i
      // is never 0 for them.
      const double rows = i == 0 ? std::round(average(r).rows * r.factor * r.progress)
                                 : std::round((card.is_number() ? card.as_number() : 1) * share);
      // The top line of a finished execution first changes at its end. The others start a second
      // in, or at the end if the execution was shorter than that.
      const DateTime first = i == 0 && !executing ? r.end : r.start.add_seconds(std::min(1.0, run_seconds));
      // A line already done in a running execution stopped at 40% of the time so far: after 20 s,
      // at 8 s.
      const DateTime last = busy || !executing ? r.end : r.start.add_seconds(std::round(run_seconds * 0.4));
      Value output = rows;
      // The top line of a running execution has not returned rows yet.
      if (executing && i == 0) output = 0;
      // In a running execution each line is "EXECUTING" or "DONE" by itself, while in a finished
      // one every line repeats the execution's status. The last change is never put before the
      // first.
      out_.insert("GV$SQL_PLAN_MONITOR",
                  {{"INST_ID", inst},
                   {"KEY", key},
                   {"STATUS", executing ? Value(busy ? "EXECUTING" : "DONE") : Value(r.status)},
                   {"FIRST_REFRESH_TIME", r.start.add_seconds(r.servers > 0 ? 0 : 5)},
                   {"LAST_REFRESH_TIME", r.end},
                   {"FIRST_CHANGE_TIME", first},
                   {"LAST_CHANGE_TIME", last < first ? first : last},
                   {"REFRESH_COUNT", std::max(1.0, std::round(run_seconds / 3))},
                   {"SID", sid},
                   {"PROCESS_NAME", process},
                   {"SQL_ID", r.st->sql_id},
                   {"SQL_EXEC_START", r.start},
                   {"SQL_EXEC_ID", r.exec_id},
                   {"SQL_PLAN_HASH_VALUE", average(r).plan_hash},
                   {"SQL_CHILD_ADDRESS", average(r).child_address},
                   {"PLAN_PARENT_ID", column(l, "PARENT_ID")},
                   {"PLAN_LINE_ID", column(l, "ID")},
                   {"PLAN_OPERATION", column(l, "OPERATION")},
                   {"PLAN_OPTIONS", column(l, "OPTIONS")},
                   {"PLAN_OBJECT_OWNER", column(l, "OBJECT_OWNER")},
                   {"PLAN_OBJECT_NAME", column(l, "OBJECT_NAME")},
                   {"PLAN_OBJECT_TYPE", column(l, "OBJECT_TYPE")},
                   {"PLAN_DEPTH", column(l, "DEPTH")},
                   {"PLAN_POSITION", column(l, "POSITION")},
                   {"PLAN_COST", column(l, "COST")},
                   {"PLAN_CARDINALITY", column(l, "CARDINALITY")},
                   {"PLAN_BYTES", column(l, "BYTES")},
                   {"PLAN_TIME", column(l, "TIME")},
                   {"PLAN_PARTITION_START", column(l, "PARTITION_START")},
                   {"PLAN_PARTITION_STOP", column(l, "PARTITION_STOP")},
                   {"PLAN_CPU_COST", column(l, "CPU_COST")},
                   {"PLAN_IO_COST", column(l, "IO_COST")},
                   {"PLAN_TEMP_SPACE", column(l, "TEMP_SPACE")},
                   {"STARTS", 1},
                   {"OUTPUT_ROWS", output},
                   {"CON_ID", 0}});
    }
  }

  // The references are not owned: writer, cluster, dictionary and sessions must outlive this
  // object.
  Writer& out_;
  const Cluster& cluster_;
  const Dictionary& dict_;
  const std::vector<Session>& sessions_;
  std::map<CursorKey, CursorAverage, std::less<>> averages_;
  std::map<CursorKey, std::vector<Row>, std::less<>> plans_;
  // Pairs of instance and SID, as the same SID may be in use on several instances.
  std::set<std::pair<int, int>> sids_;
  // The last counter used on each instance; a new instance starts from 0.
  std::map<int, double> keys_;
};

}  // namespace

void write_sql_monitor(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                       const std::vector<Session>& sessions) {
  // Reads the cursors and plans at once, so rows added to them afterwards are not seen.
  MonitorWriter w(out, cluster, dict, sessions);
  // Goes first, so the running executions get the lowest keys of their instances; swapping the two
  // calls would renumber the entries.
  w.running();
  w.past(sql);
}

}  // namespace orvex::simdb::demo
