// The demo's sessions and their server processes: background processes,
// job-queue slaves, the applications' connection pools, batches, people at
// SQL*Plus, monitoring tools, a GoldenGate extract, and a blocking chain
// across two instances.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Makes up the sessions of a three-instance cluster and writes them as GV$SESSION and GV$PROCESS
// rows. SessionBuilder collects them in one vector: background processes and job slaves first,
// then the connection pools, then scenes placed by hand. When the list is complete it hands out
// processes and transactions and sorts the result. write_sessions then turns each Session into
// rows, with addresses computed from instance and SID or PID. The draws share one random generator
// with a fixed seed, so adding, removing or moving a single draw changes the sessions made after
// it.
constexpr double kTcpDriver = 1413697536;    // 'TCP\0', the driver id of SQL*Net waits
// P1 of a row-lock wait. In hex it is 0x54580006: the letters T and X in the upper two bytes, the
// lock mode 6 in the lower ones.
constexpr double kTxExclusive = 1415053318;  // 'TX' in mode 6

// The people and programs behind a group of sessions.
struct Pool {
  // Looked up in the dictionary for USER#, so it has to be a user the dictionary knows.
  const char* user;
  // Usually the user itself, but not necessarily: the report pool logs on as WEB_RO and works in
  // SALES_APP.
  const char* schema;
  const char* osuser;
  // One is picked at random per session, so the list must not be empty.
  std::vector<const char*> machines;
  const char* terminal;
  const char* program;
  const char* module;          // empty: the module of the statement it runs
  const char* client_process;  // empty: a process id of its own
  const char* service;
  // Keys into the SQL catalog. For an instance only the statements cached there are candidates, so
  // at least one must be cached wherever the pool has sessions; the pick of the previous statement
  // draws from that list even when a scene names the current one.
  std::vector<std::string> statements;
  // Sessions on instances 1, 2 and 3 in that order. Pools with zeros get their sessions one by one
  // in scenes().
  int count[3];
  // The chance that a session built by the pool loop is running something. Scenes pass the state
  // themselves, so it has no effect on the pools with zero counts.
  double active_share;
  // Range of the session's age in days. make() cuts it short when the instance has not been up
  // that long.
  double logon_min_days, logon_max_days;
  // Range of used PGA in megabytes; allocated and maximum PGA are derived from the drawn value in
  // set_pga.
  double pga_min_mb, pga_max_mb;
  // A remote session gets a client port. Without one the port is 0, and write_sessions then names
  // the server process as one with a local connection.
  bool remote;
};

// The largest pool, 106 sessions over the three instances. Its module is empty, so each session
// takes the module of its statement and, with it, the statement's action.
const Pool kWeb = {"SALES_APP",
                   "SALES_APP",
                   "wasadm",
                   {"was-app01", "was-app02", "was-app03", "was-app04"},
                   "unknown",
                   "JDBC Thin Client",
                   "",
                   "1234",
                   "PRODDB_APP",
                   {"ord_by_id", "ord_by_cust", "ord_items", "inv_update", "ord_insert", "item_insert",
                    "cust_search", "stock_check", "prod_catalog", "cust_by_id", "ord_status_upd",
                    "ship_pending", "ord_count_literal1", "ord_count_literal2", "ord_count_literal3"},
                   {40, 36, 30},
                   0.3,
                   0.3,
                   6.5,
                   2.5,
                   12,
                   true};
// Shares user and schema with the web pool; the module, machines and operating-system user tell
// the two apart.
const Pool kPayments = {"SALES_APP",
                        "SALES_APP",
                        "payadm",
                        {"PAY-APP01", "PAY-APP02"},
                        "unknown",
                        "JDBC Thin Client",
                        "PaymentAPI",
                        "1234",
                        "PRODDB_APP",
                        {"pay_insert", "pay_by_order", "ord_by_id", "ord_status_upd"},
                        {6, 6, 4},
                        0.3,
                        0.5,
                        5.5,
                        2,
                        8,
                        true};
// The one pool whose schema differs from its user, so that USERNAME and SCHEMANAME can be seen to
// differ.
const Pool kReports = {"WEB_RO",
                       "SALES_APP",
                       "rptsvc",
                       {"rpt-web01"},
                       "unknown",
                       "JDBC Thin Client",
                       "SalesReport",
                       "1234",
                       "PRODDB_RPT",
                       {"daily_sales", "prod_catalog", "cust_search"},
                       {4, 4, 3},
                       0.35,
                       1,
                       6,
                       3,
                       60,
                       true};
// Runs on instance 2 alone. The empty client process gives each session its own random process id,
// where the JDBC pools share the fixed 1234.
const Pool kPayroll = {"HR_BATCH",
                       "HR_BATCH",
                       "hrbatch",
                       {"batchsrv01"},
                       "pts/1",
                       "sqlplus@batchsrv01 (TNS V1-V3)",
                       "HR_PAYROLL_APP",
                       "",
                       "PRODDB_BATCH",
                       {"emp_by_dept", "payroll_lines_ins", "payroll_run_upd"},
                       {0, 5, 0},
                       0.4,
                       0.05,
                       0.3,
                       20,
                       180,
                       true};
// Has no sessions on instance 2; scenes() adds one more on instance 3 for the wait on an index
// subpartition.
const Pool kLedger = {"FIN_CORE",
                      "FIN_CORE",
                      "finapp",
                      {"FINAPP01", "FINAPP02"},
                      "unknown",
                      "JDBC Thin Client",
                      "FIN_GL_APP",
                      "1234",
                      "PRODDB_FIN",
                      {"ledger_by_acct", "ledger_insert", "gl_acct", "journal_unbalanced"},
                      {3, 0, 8},
                      0.35,
                      2,
                      9,
                      3,
                      25,
                      true};
// Connections kept open for 14 to 16 days, unless the instance started later. scenes() reuses this
// pool for the daemon sleeping between polls.
const Pool kScheduler = {"SCHED_SVC",
                         "SCHED_SVC",
                         "sched",
                         {"apphost2"},
                         "pts/0",
                         "schedd@apphost2 (TNS V1-V3)",
                         "SchedulerDaemon",
                         "",
                         "PRODDB_APP",
                         {"job_next", "job_run_ins"},
                         {3, 2, 0},
                         0.3,
                         14,
                         16,
                         2,
                         6,
                         true};
const Pool kAdhoc = {"RPT_USER",
                     "RPT_USER",
                     "rptuser",
                     {"apphost2"},
                     "pts/3",
                     "sqlplus@apphost2 (TNS V1-V3)",
                     "SQL*Plus",
                     "",
                     "PRODDB_RPT",
                     {"rpt_top_customers", "rpt_order_lookup"},
                     {2, 0, 1},
                     0.5,
                     0.01,
                     0.2,
                     5,
                     40,
                     true};
// Not remote, so port 0. The module repeats the program name, as SQL*Plus sets it for a privileged
// local connection in this demo.
const Pool kSystemDba = {"SYSTEM",
                         "SYSTEM",
                         "oracle",
                         {"dbnode1"},
                         "pts/2",
                         "sqlplus@dbnode1 (TNS V1-V3)",
                         "sqlplus@dbnode1 (TNS V1-V3)",
                         "",
                         "SYS$USERS",
                         {"dba_sessions"},
                         {0, 0, 0},
                         1,
                         0.01,
                         0.05,
                         2,
                         4,
                         false};
const Pool kSysDba = {"SYS",
                      "SYS",
                      "oracle",
                      {"dbnode3"},
                      "pts/0",
                      "sqlplus@dbnode3 (TNS V1-V3)",
                      "sqlplus@dbnode3 (TNS V1-V3)",
                      "",
                      "SYS$USERS",
                      {"dba_segments"},
                      {0, 0, 0},
                      0,
                      0.02,
                      0.1,
                      2,
                      4,
                      false};
// The doubled backslash is a C++ escape: the machine reads CORP\DBA-PC07. The client process has
// the Windows form of process id and thread id.
const Pool kMonitor = {"OPS_MON",
                       "OPS_MON",
                       "dbadmin",
                       {"CORP\\DBA-PC07"},
                       "DBA-PC07",
                       "Orvex.exe",
                       "Orvex - Tarsel",
                       "6820:11432",
                       "SYS$USERS",
                       {"mon_sessions", "mon_sql_detail"},
                       {0, 0, 0},
                       0,
                       0.02,
                       0.3,
                       2,
                       5,
                       true};
// Same user and program as the pool above, but the module is just the program name, so a filter on
// the newer module text does not match these sessions.
const Pool kOldMonitor = {"OPS_MON",   "OPS_MON",
                          "opsuser",   {"CORP\\DBA-PC03"},
                          "DBA-PC03",  "Orvex.exe",
                          "Orvex.exe", "4412:7710",
                          "SYS$USERS", {"tool_params"},
                          {0, 0, 0},   0,
                          0.5,         1.5,
                          2,           5,
                          true};
// The 29 to 30 days of age make these the oldest logons among the pools, as long as the instance
// has been up that long.
const Pool kGoldenGate = {"GG_ADMIN",   "GG_ADMIN",
                          "ggadmin",    {"gghost"},
                          "unknown",    "extract@gghost (TNS V1-V3)",
                          "GoldenGate", "",
                          "SYS$USERS",  {"gg_archived_logs"},
                          {0, 0, 0},    0,
                          29,           30,
                          40,           90,
                          true};

// SIDs of one instance: a background process takes the next low one, a
// user session a free one across the range.
class SidPool {
 public:
  // Must run before any draw it is meant to influence: it keeps a SID from being handed out later
  // but cannot take one back. Reserving the same SID twice does no harm.
  void reserve(int sid) { used_.insert(sid); }
  // Moves a counter upwards past used SIDs and never goes back, so background processes get 1, 2,
  // 3 and so on, with gaps where a SID was reserved. The 33 of them stay below 40, where user
  // sessions begin, unless many low SIDs are reserved.
  int next_low() {
    while (used_.count(low_)) ++low_;
    used_.insert(low_);
    return low_;
  }
  // Draws until it hits a free SID. It would not end if the whole range from 40 to 2360 were
  // taken, so the pool counts have to stay well below that; the more SIDs are used, the more draws
  // it takes.
  int take(Rng& rng) {
    for (;;) {
      const int sid = rng.between(40, 2360);
      // insert reports whether the SID was new, so the test and the reservation are one step and a
      // SID cannot be returned twice.
      if (used_.insert(sid).second) return sid;
    }
  }

 private:
  std::set<int> used_;
  // Lowest SID not yet tried by next_low.
  int low_ = 1;
};

// Builds one set of sessions and is then spent, since build() moves the result out. It keeps
// references to its inputs, and the sessions it returns hold pointers to the catalog's statements
// and the dictionary's procedures, so the catalog and dictionary must outlive the sessions too.
class SessionBuilder {
 public:
  SessionBuilder(const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                 const Occupied& occupied)
      : cluster_(cluster), dict_(dict), sql_(sql), occupied_(occupied), rng_(0x5EED0D3A11CE5ULL) {
    // SIDs the scenes below place by hand, kept free on every instance, and
    // those of sessions already there.
    for (SidPool& p : sids_) {
      // Reserved on all three instances, even for a SID used on one, so that a scene can be given
      // another instance without clashing with a pool session.
      for (int sid : kSceneSids) p.reserve(sid);
    }
    for (const auto& [inst, sid] : occupied.sids) {
      // The bounds test protects the array of three pools; a session recorded for another instance
      // number is passed over.
      if (inst >= 1 && inst <= 3) sids_[inst - 1].reserve(sid);
    }
  }

  // The order of steps matters. Scenes come before transactions() because some bring transaction
  // ids that random ones must avoid, and before processes() so that their sessions get processes
  // too. Both of those work on the vector in place, so nothing may be added once they start.
  std::vector<Session> build() {
    for (const Instance& inst : cluster_.instances) {
      background(inst.id);
      job_slaves(inst.id);
    }
    // Regular pools only; the administrators, monitors and GoldenGate are left to scenes(). The
    // order of this list decides which draws each pool receives.
    for (const Pool* pool : {&kWeb, &kPayments, &kReports, &kPayroll, &kLedger, &kScheduler, &kAdhoc}) {
      for (int inst = 1; inst <= 3; ++inst) {
        for (int i = 0; i < pool->count[inst - 1]; ++i)
          add(make(*pool, inst, take_sid(inst), rng_.chance(pool->active_share)));
      }
    }
    scenes();
    processes();
    transactions();
    // Ordering by instance and SID is complete, because no two sessions of one instance share a
    // SID. It comes last, so the order in which sessions were built has no effect on the output
    // but has already decided their random values.
    std::sort(out_.begin(), out_.end(), [](const Session& a, const Session& b) {
      return std::tie(a.inst, a.sid) < std::tie(b.inst, b.sid);
    });
    // A member is not moved implicitly on return, so without std::move the whole vector would be
    // copied.
    return std::move(out_);
  }

 private:
  // Instances count from 1, the array from 0.
  int take_sid(int inst) { return sids_[inst - 1].take(rng_); }

  // A SID a scene asks for, or a free one when a session already there has it.
  int scene_sid(int inst, int sid) { return occupied_.sids.count({inst, sid}) ? take_sid(inst) : sid; }
  // Has to name each SID passed to scene_sid. One left out could go to a pool session first, and
  // the scene would then create a second session with the same SID.
  static constexpr int kSceneSids[] = {100, 312, 644, 875, 1093, 1187};
  void add(Session s) { out_.push_back(std::move(s)); }

  // Pairs a statement with a child number on the given instance. Child 1 is chosen in 40 percent
  // of cases where it exists, otherwise child 0; the random draw is skipped when there is no child
  // 1.
  Cursor cursor(const Statement& s, int inst) {
    // Stops the build at once if a scene names a statement that is not in that instance's cursor
    // cache; a session row would otherwise point to a cursor that cannot be looked up.
    if (!s.cached_on(inst))
      throw std::logic_error("demo instance: " + s.key + " is not cached on " + std::to_string(inst));
    return {&s, s.has_child(inst, 1) && rng_.chance(0.4) ? 1 : 0};
  }

  // A session of a pool with a state of its own: running one of the pool's
  // statements, or idle after one.
  // With `choose_wait` off an active session's wait is left to the caller.
  Session make(const Pool& pool, int inst, int sid, bool active, const std::string& statement = "",
               bool choose_wait = true) {
    Session s;
    s.inst = inst;
    s.sid = sid;
    s.serial = rng_.between(3, 64000);
    s.username = pool.user;
    s.schemaname = pool.schema;
    s.user_id = dict_.user_id(pool.user);
    s.schema_id = dict_.user_id(pool.schema);
    s.osuser = pool.osuser;
    s.machine = rng_.pick(pool.machines);
    s.terminal = pool.terminal;
    s.program = pool.program;
    // The first character tells whether the text is empty, which stands for a random process id of
    // its own.
    s.process = *pool.client_process ? pool.client_process : std::to_string(rng_.between(2100, 99000));
    s.port = pool.remote ? rng_.between(30000, 65000) : 0;
    s.service = pool.service;
    // 4294967295 is the largest 32-bit unsigned value, the audit session id Oracle shows for SYS.
    // Others get a number above 41 million.
    s.audsid = s.username == "SYS" ? 4294967295.0 : 41000000.0 + rng_.between(1, 3999999);
    s.resource_group = s.username == "SYS" || s.username == "SYSTEM" ? "SYS_GROUP" : "OTHER_GROUPS";
    // A pool lists statements for all its instances, and this keeps the ones cached here. Without
    // the filter cursor() would throw for a statement known only on another instance.
    std::vector<const Statement*> candidates;
    for (const std::string& key : pool.statements) {
      const Statement& st = sql_.get(key);
      if (st.cached_on(inst)) candidates.push_back(&st);
    }
    // A statement named by the caller is taken as it is, without the cache filter, and need not
    // belong to the pool; the blocking chain uses this to run inv_update in a payment session. The
    // pick from candidates is drawn only when no name was given.
    const Statement& current = statement.empty() ? *rng_.pick(candidates) : sql_.get(statement);
    const Statement& before = *rng_.pick(candidates);

    const DateTime now = cluster_.now;
    // Seconds from instance startup to the demo's present.
    const double up = (now.micros() - cluster_.instance(inst).startup.micros()) / 1e6;
    // No logon may be earlier than 120 seconds after startup. If an instance has been up for 10
    // days, 864000 seconds, a scheduler session drawn at 15 days is cut to 863880. Later steps cap
    // call and idle times by this age.
    const double logon_age =
        std::round(std::min(up - 120, rng_.real(pool.logon_min_days, pool.logon_max_days) * 86400));
    s.logon_time = now.add_seconds(-logon_age);
    s.seq = rng_.between(1, 65535);
    const double used = rng_.real(pool.pga_min_mb, pool.pga_max_mb) * 1048576;
    set_pga(s, used);

    if (active) {
      s.status = "ACTIVE";
      // The previous cursor comes from a separate pick, so it can be the same statement as the
      // current one.
      s.sql = cursor(current, inst);
      s.prev = cursor(before, inst);
      s.command = current.command_type;
      name_module(s, pool, current);
      // Time in the current call: the statement's elapsed time in seconds times a factor between 0
      // and 2, never more than the session's age. With 3000000 microseconds and a factor of 1.5
      // this is 4.5, rounded to 5 seconds.
      s.last_call_et = std::min(logon_age, std::round(current.work.elapsed_us / 1e6 * rng_.real(0, 2)));
      // Starts the execution with the call, so SQL_EXEC_START and LAST_CALL_ET tell the same
      // story.
      s.sql_exec_start = now.add_seconds(-s.last_call_et);
      // The instance number sits above bit 24, as in Oracle's execution ids, and a counter below
      // it. Instance 2 starts from 33554432. The counter stays under 16777216, so it cannot run
      // into the instance part.
      s.sql_exec_id = static_cast<double>(inst << 24) + rng_.between(1, 9000000);
      // Up to four seconds before the current execution, but not before the logon.
      s.prev_exec_start = std::max(s.logon_time, s.sql_exec_start.add_seconds(-rng_.between(0, 4)));
      s.prev_exec_id = s.sql_exec_id - rng_.between(1, 40);
      // Only a statement run from PL/SQL has a program and entry. The program is written
      // OWNER.NAME and split at the first dot for the dictionary lookup.
      if (!current.program.empty() && !current.entry.empty()) {
        const auto dot = current.program.find('.');
        s.plsql_entry =
            &dict_.procedure(current.program.substr(0, dot), current.program.substr(dot + 1), current.entry);
      }
      // Command type 3 is SELECT; any other statement type is taken to have opened a transaction.
      // The id and start time are filled in later by transactions().
      if (current.command_type != 3) s.in_transaction = true;
      if (choose_wait) working_wait(s, current);
    } else {
      // An idle session has finished its statement, so the chosen one becomes the previous cursor
      // and the current one stays empty.
      s.prev = cursor(current, inst);
      name_module(s, pool, current);
      // Of the idle sessions 70 percent have waited up to two minutes, 25 percent up to an hour
      // and 5 percent up to 20000 seconds. A roll of 0.8 falls in the middle group.
      const double r = rng_.unit();
      const double idle_s = r < 0.7    ? rng_.real(0.5, 120)
                            : r < 0.95 ? rng_.real(120, 3600)
                                       : rng_.real(3600, 20000);
      // Kept at least one second below the session's age, so the last call does not come before
      // the logon.
      idle_wait(s, std::min(logon_age - 1, std::round(idle_s)));
      // One idle session in twenty is left with an open transaction, which is what a query for
      // idle sessions in transaction looks for.
      if (rng_.chance(0.05)) s.in_transaction = true;
    }
    // About half the JDBC sessions carry an end-user identifier. The conditions before the draw
    // mean that other pools use up no random number here.
    if (pool.remote && std::string(pool.program) == "JDBC Thin Client" && rng_.chance(0.5)) {
      s.client_identifier = "usr" + std::to_string(rng_.between(10000, 99999));
    }
    return s;
  }

  // A pool names its own module, or takes the statement's (the module that
  // parsed it); the action goes with the statement's module.
  static void name_module(Session& s, const Pool& pool, const Statement& st) {
    s.module = *pool.module ? pool.module : st.module;
    // An action is set only where the session's module is the statement's own; a pool with another
    // module shows none.
    if (s.module == st.module) s.action = st.action;
  }

  // Derives the four PGA figures so that used is not above allocated and allocated not above
  // maximum. Freeable memory is at most 60 percent of the unused part, rounded down to whole 64
  // KB. With 10000000 used and factor 1.5, allocated is 15000000; half of the 5000000 left is
  // 2500000, which rounds down to 38 pieces or 2490368.
  void set_pga(Session& s, double used) {
    s.pga_used = std::round(used);
    s.pga_alloc = std::round(used * rng_.real(1.08, 1.7));
    s.pga_freeable = std::floor((s.pga_alloc - s.pga_used) * rng_.real(0, 0.6) / 65536) * 65536;
    s.pga_max = std::round(s.pga_alloc * rng_.real(1.0, 2.2));
  }

  // Puts a session into the wait for its client. The wait and the last call have the same length,
  // since an idle session waits from the moment its call ended. Scenes call it again after make()
  // to replace the random idle time; it leaves status, statements and transaction as they are.
  void idle_wait(Session& s, double seconds) {
    s.last_call_et = seconds;
    // The previous execution began when the wait did or one second earlier.
    s.prev_exec_start = cluster_.now.add_seconds(-seconds - rng_.between(0, 1));
    s.prev_exec_id = static_cast<double>(s.inst << 24) + rng_.between(1, 9000000);
    s.event = "SQL*Net message from client";
    s.state = "WAITING";
    s.seconds_in_wait = seconds;
    s.wait_time_micro = seconds * 1e6 + rng_.between(0, 999999);
    s.p1 = kTcpDriver;
    s.p2 = 1;
  }

  // Waits on `object`: its segment (a partition or subpartition when it is
  // partitioned), a data file and a block.
  void wait_on_segment(Session& s, const std::string& object) {
    // A partitioned object yields several segments and one is picked; an object without any falls
    // back to its own dictionary entry, so the id can still be resolved.
    const auto segments = dict_.segments(object);
    const DbObject* seg = segments.empty() ? &dict_.object(object) : rng_.pick(segments);
    // Objects of SYS are placed in file 1, the others in a file from 5 to 14.
    set_row_wait(s, seg->id, seg->owner == "SYS" ? 1 : rng_.between(5, 14));
  }

  // Sets file and block both as row-wait columns and as P1 and P2, which is how the data file
  // waits report them. For an event with other parameters the caller must overwrite P1 and P2
  // afterwards. P3 and the row number are left alone.
  void set_row_wait(Session& s, int object_id, int file) {
    s.row_wait_obj = object_id;
    s.row_wait_file = file;
    s.row_wait_block = rng_.between(1200, 2400000);
    s.p1 = file;
    s.p2 = s.row_wait_block;
  }

  // What a session running `st` waits on, or that it is on CPU.
  void working_wait(Session& s, const Statement& st) {
    // tables collects indexes as well as tables. full_scans is a subset of it, so when tables is
    // empty there is no full scan either.
    std::vector<std::string> tables, full_scans;
    for (const PlanLine& l : st.plan) {
      // Plan lines without an object, or with one the dictionary does not hold, cannot give a
      // row-wait object and are passed over.
      if (l.object.empty() || !dict_.find(l.object)) continue;
      if (l.operation == "TABLE ACCESS" || l.operation == "INDEX" || l.operation == "UPDATE" ||
          l.operation == "LOAD TABLE CONVENTIONAL" || l.operation == "MERGE") {
        tables.push_back(l.object);
      }
      if (l.operation == "TABLE ACCESS" && l.options == "FULL") full_scans.push_back(l.object);
    }
    struct Choice {
      const char* event;
      // Relative, not a percentage: the sum is taken when rolling, so an entry can be added
      // without adjusting the others.
      int weight;
    };
    std::vector<Choice> choices;
    // The command types of INSERT, UPDATE and MERGE. A DELETE, type 7, is not tested for and takes
    // the mix of the reads.
    const bool dml = st.command_type == 2 || st.command_type == 6 || st.command_type == 189;
    // Full scans are tested first, so a DML statement with one waits on multi-block reads too. The
    // empty event name in each list means on CPU.
    if (!full_scans.empty()) {
      choices = {{"direct path read", 45}, {"db file scattered read", 20}, {"", 25}, {"gc cr request", 10}};
    } else if (dml) {
      choices = {{"db file sequential read", 25},
                 {"", 20},
                 {"log file sync", 15},
                 {"gc current block 2-way", 10},
                 {"gc buffer busy acquire", 8},
                 {"buffer busy waits", 6},
                 {"latch: cache buffers chains", 4}};
    } else {
      choices = {{"db file sequential read", 35},
                 {"", 30},
                 {"gc cr request", 12},
                 {"gc current block 2-way", 6},
                 {"latch: cache buffers chains", 6},
                 {"read by other session", 4},
                 {"SQL*Net message to client", 4},
                 {"gc buffer busy acquire", 3}};
    }
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    // Weighted choice by subtraction. In the full-scan list a roll of 60 minus 45 leaves 15; minus
    // 20 gives -5, so the second entry, db file scattered read, is taken.
    int roll = rng_.between(1, total);
    std::string event;
    for (const Choice& c : choices) {
      if ((roll -= c.weight) <= 0) {
        event = c.event;
        break;
      }
    }
    // Without a known object there is nothing to wait on, so the session counts as being on CPU.
    // The roll has been made by then, so the number of draws up to here does not depend on it.
    if (tables.empty()) event = "";
    if (event.empty()) {  // on CPU since its last, short wait
      // A session on CPU still shows its last event, one that fits the access path of its plan.
      s.event = full_scans.empty() ? "db file sequential read" : "direct path read";
      if (rng_.chance(0.6)) {
        s.state = "WAITED SHORT TIME";
        // In WAIT_TIME, -1 stands for a last wait shorter than a hundredth of a second, and a
        // positive value for its length in hundredths.
        s.wait_time = -1;
      } else {
        s.state = "WAITED KNOWN TIME";
        s.wait_time = rng_.between(1, 40);
      }
      s.wait_time_micro = rng_.between(1000, 2000000);
      s.seconds_in_wait = std::floor(s.wait_time_micro / 1e6);
      return;
    }
    s.event = event;
    s.state = "WAITING";
    if (event == "log file sync") {
      // The commit after the statement: no current SQL.
      s.prev = s.sql;
      // Cleared after the copy to prev; the other way round the statement would be lost. Command
      // 44 is COMMIT, and a commit runs in no PL/SQL entry here.
      s.sql = {};
      s.command = 44;
      s.plsql_entry = nullptr;
      s.p1 = rng_.between(1000, 90000);
      // Larger than a 32-bit integer can hold, hence the double literal.
      s.p2 = 12500000000.0 + rng_.between(0, 900000000);
      s.wait_time_micro = rng_.between(900, 25000);
      return;
    }
    if (event == "SQL*Net message to client") {
      s.p1 = kTcpDriver;
      s.p2 = 1;
      s.wait_time_micro = rng_.between(5, 300);
      return;
    }
    // The multi-block events exist only in the list used when full_scans has entries, so this pick
    // always has something to choose from.
    const std::string& object = event == "direct path read" || event == "db file scattered read"
                                    ? rng_.pick(full_scans)
                                    : rng_.pick(tables);
    // Comes before the branches below because it writes file and block to P1 and P2; the latch
    // branch then replaces them with a latch's parameters.
    wait_on_segment(s, object);
    if (event == "latch: cache buffers chains") {
      s.p1 = 16000000000.0 + rng_.between(0, 400000000);
      s.p2 = 228;
      s.p3 = 0;
      s.wait_time_micro = rng_.between(40, 8000);
    } else if (event == "db file sequential read") {
      s.p3 = 1;
      s.wait_time_micro = rng_.between(150, 25000);
    } else if (event == "db file scattered read" || event == "direct path read") {
      // Number of blocks in a multi-block read, a multiple of 8 from 16 to 128. A single-block
      // read has 1.
      s.p3 = rng_.between(2, 16) * 8;
      s.wait_time_micro = rng_.between(800, 60000);
    } else {
      s.p3 = 1;  // class#: data block
      s.wait_time_micro = rng_.between(300, 240000);
    }
  }

  // Creates the 33 background sessions of an instance. They have no user name, take the lowest
  // SIDs and wait on the idle event that fits their name, apart from one busy writer each on
  // instances 1 and 2.
  void background(int inst) {
    const Instance& in = cluster_.instance(inst);
    // The order is the start order: it decides SID, logon time and, through the logon time, the
    // PID.
    static const char* const kNames[] = {
        "PMON", "CLMN", "PSP0", "VKTM", "GEN0", "MMAN", "GEN1", "DIAG", "DBRM", "VKRM", "PING",
        "DIA0", "LMON", "LMD0", "LMS0", "LMS1", "LCK0", "RMS0", "LMHB", "DBW0", "DBW1", "LGWR",
        "CKPT", "SMON", "SMCO", "RECO", "LREG", "MMON", "MMNL", "ARC0", "ARC1", "CJQ0", "W000"};
    int k = 0;
    for (const char* name : kNames) {
      const std::string n = name;
      Session s;
      s.inst = inst;
      s.sid = sids_[inst - 1].next_low();
      s.serial = rng_.between(1, 60000) % 3 == 0 ? 1 : rng_.between(2, 60000);
      s.schemaname = "SYS";
      s.type = "BACKGROUND";
      s.status = "ACTIVE";
      s.osuser = "oracle";
      s.machine = in.host;
      s.terminal = "UNKNOWN";
      s.program = "oracle@" + in.host + " (" + n + ")";
      s.service = "SYS$BACKGROUND";
      s.pname = n;
      // Start times run from two seconds after instance startup, one second apart: PMON at 2,
      // LGWR, the 22nd name, at 23. W000 is a slave started on demand, between 10 minutes and
      // about 4 hours ago.
      s.logon_time =
          n == "W000" ? cluster_.now.add_seconds(-rng_.between(600, 14000)) : in.startup.add_seconds(2 + k);
      s.last_call_et = std::round((cluster_.now.micros() - s.logon_time.micros()) / 1e6);
      s.seq = rng_.between(1, 65535);
      s.event = n == "PMON" || n == "CLMN"   ? "pmon timer"
                : n == "VKTM"                ? "VKTM Logical Idle Wait"
                : n == "DIAG" || n == "DIA0" ? "DIAG idle wait"
                : n == "LMD0"                ? "ges remote message"
                : n == "LMS0" || n == "LMS1" ? "gcs remote message"
                : n == "SMON"                ? "smon timer"
                : n == "W000"                ? "Space Manager: slave idle wait"
                                             : "rdbms ipc message";
      // SMON sleeps for minutes at a time, while the others wake within a few seconds.
      s.seconds_in_wait = n == "SMON" ? rng_.between(0, 290) : rng_.between(0, 3);
      // LGWR on instance 1 is caught writing, as is DBW0 on instance 2 below, so that not all
      // background sessions are idle.
      if (inst == 1 && n == "LGWR") {
        s.event = "log file parallel write";
        s.seconds_in_wait = 0;
        s.p1 = 2;
        s.p2 = rng_.between(2, 120);
        s.p3 = 2;
      } else if (inst == 2 && n == "DBW0") {
        s.event = "db file parallel write";
        s.seconds_in_wait = 0;
        s.p1 = rng_.between(4, 90);
        s.p3 = 2147483647;
      } else if (s.event == "rdbms ipc message") {
        // Reached only by processes still in this wait; the two writers above have another event
        // by now and keep their own parameters.
        s.p1 = 300;
      }
      s.wait_time_micro = s.seconds_in_wait * 1e6 + rng_.between(0, 999999);
      // The LMS processes, MMON and DIA0 get four times the memory, 4.8 to 24 MB instead of 1.2 to
      // 6.
      const double heavy = n.rfind("LMS", 0) == 0 || n == "MMON" || n == "DIA0" ? 4 : 1;
      set_pga(s, rng_.real(1.2, 6.0) * heavy * 1048576);
      add(s);
      ++k;
    }
  }

  // The lists leave out slave 1 on instance 1 and slave 2 on instance 2. scenes() adds those two
  // in either case, so listing them here would give two processes of one name.
  void job_slaves(int inst) {
    // Idle slaves; J001 on instance 1 and J002 on instance 2 run jobs when
    // the timetable has one on (scenes).
    const std::vector<int> idle_slaves = inst == 1   ? std::vector<int>{0, 2, 3, 4}
                                         : inst == 2 ? std::vector<int>{0, 1, 3}
                                                     : std::vector<int>{0, 1, 2};
    for (int j : idle_slaves) {
      Session s = job_slave(inst, j);
      s.event = "jobq slave wait";
      s.status = "INACTIVE";
      s.seconds_in_wait = rng_.between(0, 4);
      s.wait_time_micro = s.seconds_in_wait * 1e6 + rng_.between(0, 999999);
      add(s);
    }
  }

  // A slave whose job has ended waits for the next: no user, module or
  // statement. It draws nothing of the random source, so the sessions after
  // it are the same whether a job runs or not.
  void idle_slave(Session& s, DateTime spawned) {
    // The caller passes the logon time drawn in job_slave, because by now the session's own has
    // been replaced with the job's.
    s.logon_time = spawned;
    s.username.clear();
    s.schemaname = "SYS";
    s.user_id = s.schema_id = 0;
    s.command = 0;
    s.module.clear();
    s.action.clear();
    s.sql = s.prev = {};
    s.plsql_entry = s.plsql_object = nullptr;
    s.audsid = 0;
    s.resource_group.clear();
    s.status = "INACTIVE";
    s.state = "WAITING";
    s.event = "jobq slave wait";
    // -1 means no object is being waited for.
    s.row_wait_obj = -1;
    s.row_wait_file = s.row_wait_block = s.row_wait_row = 0;
    s.p1 = s.p2 = s.p3 = 0;
    // The remainder by 5 turns any time into a wait of less than five seconds without a draw: 248
    // becomes 3.
    s.last_call_et = std::fmod(s.last_call_et, 5);
    s.seconds_in_wait = s.last_call_et;
    s.wait_time_micro = s.seconds_in_wait * 1e6 + 412093;
    s.in_transaction = false;
    // Shrinks the job's memory to a twentieth, so 61.5 MB become about 3. Freeable is rounded to
    // 64 KB pieces again, and the maximum is kept from falling below the rounded allocated figure.
    s.pga_used = std::round(s.pga_used / 20);
    s.pga_alloc = std::round(s.pga_alloc / 20);
    s.pga_freeable = std::floor(s.pga_freeable / 20 / 65536) * 65536;
    s.pga_max = std::max(s.pga_max / 20, s.pga_alloc);
  }

  // The parts a job slave has with or without a job: no user, a SID of its own and the name J plus
  // three digits, such as J002. Callers add the event, and the status where it is not ACTIVE.
  Session job_slave(int inst, int number) {
    const Instance& in = cluster_.instance(inst);
    char name[8];
    std::snprintf(name, sizeof name, "J%03d", number);
    Session s;
    s.inst = inst;
    s.sid = take_sid(inst);
    s.serial = rng_.between(3, 64000);
    s.schemaname = "SYS";
    s.status = "ACTIVE";
    s.osuser = "oracle";
    s.machine = in.host;
    s.terminal = "UNKNOWN";
    s.program = "oracle@" + in.host + " (" + name + ")";
    // Left empty on purpose: processes() fills in the slave's own server process id, as it has no
    // client elsewhere.
    s.process = "";
    s.service = "SYS$USERS";
    s.pname = name;
    s.audsid = 0;
    s.logon_time = cluster_.now.add_seconds(-rng_.between(300, 21000));
    s.last_call_et = rng_.between(1, 290);
    s.seq = rng_.between(1, 65535);
    set_pga(s, rng_.real(2, 5) * 1048576);
    return s;
  }

  const Session* find(int inst, int sid) const {
    for (const Session& s : out_) {
      if (s.inst == inst && s.sid == sid) return &s;
    }
    return nullptr;
  }

  // Sessions placed by hand, for the cases the sheets and their tests need.
  void scenes() {
    const DateTime now = cluster_.now;

    // SID 100 on every instance.
    add(make(kWeb, 1, scene_sid(1, 100), true, "ord_by_cust"));
    add(make(kWeb, 2, scene_sid(2, 100), false, "ord_by_id"));
    // With the last argument false, make() leaves the wait fields for the lines that follow; a
    // random wait would use up draws and leave parameters behind.
    Session s100c = make(kLedger, 3, scene_sid(3, 100), true, "ledger_by_acct", false);
    // ...waiting on a block of an index subpartition, from another node.
    s100c.event = "gc cr request";
    s100c.state = "WAITING";
    s100c.wait_time = 0;
    s100c.seconds_in_wait = 0;
    s100c.wait_time_micro = 48210;
    // The subpartition is named by the year of the demo's present: in 2024 it looks for P2024_SP3.
    // The index must have one of that name for the current year.
    set_row_wait(s100c,
                 dict_.part("FIN_CORE.LEDGER_ENTRIES_IX_ACCT", "P" + std::to_string(now.year()) + "_SP3").id,
                 11);
    s100c.p3 = 1;
    add(s100c);

    // A session waiting on a row of this month's ORDERS partition.
    Session part = make(kWeb, 3, take_sid(3), true, "ord_by_cust", false);
    part.event = "db file sequential read";
    part.state = "WAITING";
    part.wait_time = 0;
    part.seconds_in_wait = 0;
    part.wait_time_micro = 7315;
    // Relies on the order in which segments() lists the partitions and on kMonthlyPartitions; a
    // change to either has to be matched in this index, or the wait moves to another month.
    set_row_wait(part, dict_.segments("SALES_APP.ORDERS")[kMonthlyPartitions - 3]->id, 8);
    part.p3 = 1;
    add(part);

    // The payroll run reading the segment of a staging table that was
    // dropped and created again since.
    Session stage = make(kPayroll, 2, take_sid(2), true, "payroll_stage_scan", false);
    stage.event = "db file scattered read";
    stage.state = "WAITING";
    stage.wait_time = 0;
    stage.seconds_in_wait = 0;
    stage.wait_time_micro = 21870;
    // An id under which the dictionary has no object, so a reader of this session has to cope with
    // a row-wait object that cannot be resolved.
    set_row_wait(stage, dict_.missing_object_id, 9);
    stage.p3 = 128;
    add(stage);

    // PL/SQL being executed, not SQL: the payroll in its posting step on
    // CPU, and a web session inside the price function its insert calls.
    Session post = make(kPayroll, 2, take_sid(2), true, "payroll_lines_ins", false);
    // The insert becomes the previous statement before the current one is emptied. Command 47 is a
    // PL/SQL block, so the session shows PL/SQL without any SQL.
    post.prev = post.sql;
    post.sql = {};
    post.command = 47;
    post.plsql_entry = &dict_.procedure("HR_BATCH", "PKG_PAYROLL", "CALC_RUN");
    // The entry is the procedure that was called from outside, the object the one executing now:
    // CALC_RUN has called POST_LINES.
    post.plsql_object = &dict_.procedure("HR_BATCH", "PKG_PAYROLL", "POST_LINES");
    on_cpu(post);
    add(post);
    Session price = make(kWeb, 1, take_sid(1), true, "item_insert", false);
    // Keeps its current SQL, because the function runs from within the insert; statement and
    // PL/SQL object are both set. A standalone function has no subprogram name, hence the empty
    // one.
    price.plsql_object = &dict_.procedure("SALES_APP", "F_PRICE", "");
    on_cpu(price);
    add(price);

    // The scheduler daemon between two polls, in SYS's sleep.
    Session sleeper = make(kScheduler, 1, take_sid(1), false, "job_next");
    // Built as idle, so it has a previous but no current statement, then turned active: a session
    // in a sleep call is still inside its call. The WAITING state set by idle_wait remains, while
    // event, times and parameters are replaced here.
    sleeper.status = "ACTIVE";
    sleeper.command = 47;
    sleeper.plsql_entry = &dict_.procedure("SCHED_SVC", "PKG_SCHED", "DISPATCH");
    sleeper.plsql_object = &dict_.procedure("SYS", "DBMS_LOCK", "SLEEP");
    sleeper.event = "PL/SQL lock timer";
    sleeper.seconds_in_wait = rng_.between(1, 9);
    // 3 hours and 1211 seconds, 12011 in all: the dispatch loop is a single long call, while the
    // wait itself is only seconds old.
    sleeper.last_call_et = 3 * 3600 + 1211;
    sleeper.wait_time_micro = sleeper.seconds_in_wait * 1e6 + 41877;
    sleeper.p1 = 1000;
    sleeper.p2 = 0;
    add(sleeper);

    // Jobs in job-queue slaves, while the scheduler's timetable has them on:
    // the optimizer statistics job of a maintenance window on instance 1,
    // the application's stock sync on instance 2.
    const std::optional<StatsJobRun> stats_run = stats_job_running(cluster_);
    // Built in full whether or not the job is running, and reduced to an idle slave at the end.
    // Both cases thus draw the same random numbers, and the later sessions do not change with the
    // time of day.
    Session stats = job_slave(1, 1);
    // Saved because the logon time is overwritten below and idle_slave needs the first one.
    const DateTime stats_spawned = stats.logon_time;
    stats.username = "SYS";
    stats.command = 3;
    stats.module = "DBMS_SCHEDULER";
    stats.action = stats_run ? stats_run->job_name : "";
    stats.sql = cursor(sql_.get("stats_gather"), 1);
    stats.prev = cursor(sql_.get("sys_tab"), 1);
    stats.plsql_entry = &dict_.procedure("SYS", "DBMS_STATS", "GATHER_DATABASE_STATS_JOB_PROC");
    stats.audsid = 4294967295.0;
    stats.resource_group = "ORA$AUTOTASK";
    // Logged on as the run began, in its call since; its statement began
    // after the run's first part.
    const double run_seconds = stats_run ? std::floor((now.micros() - stats_run->start.micros()) / 1e6) : 0;
    stats.logon_time = now.add_seconds(-run_seconds);
    // The call starts three seconds after the logon; the lower bound covers a run younger than
    // that.
    stats.last_call_et = std::max(0.0, run_seconds - 3);
    // The statement has been running for 40 percent of the run: 1000 seconds into it, it began 400
    // seconds ago.
    stats.sql_exec_start = now.add_seconds(-std::floor(run_seconds * 0.4));
    stats.sql_exec_id = (1 << 24) + 118;
    stats.prev_exec_start = stats.sql_exec_start.add_seconds(-1);
    stats.prev_exec_id = (1 << 24) + 9210;
    stats.event = "direct path read";
    wait_on_segment(stats, "SALES_APP.ORDER_ITEMS");
    stats.p3 = 128;
    stats.wait_time_micro = 3318;
    stats.status = "ACTIVE";
    set_pga(stats, 61.5 * 1048576);
    // Has to stay after the last draw for this session and before add(), which stores it.
    if (!stats_run) idle_slave(stats, stats_spawned);
    add(stats);

    // Follows the same pattern as the statistics job: fill everything, then undo it when no run is
    // on.
    Session job = job_slave(2, 2);
    const DateTime job_spawned = job.logon_time;
    job.username = "SCHED_SVC";
    job.schemaname = "SCHED_SVC";
    job.user_id = job.schema_id = dict_.user_id("SCHED_SVC");
    job.command = 189;
    job.module = "DBMS_SCHEDULER";
    job.action = "NIGHTLY_STOCK_SYNC";
    job.sql = cursor(sql_.get("stock_sync"), 2);
    job.prev = cursor(sql_.get("job_run_ins"), 2);
    job.plsql_entry = &dict_.procedure("SCHED_SVC", "PKG_SCHED", "RUN_JOB");
    job.audsid = 41000000.0 + 5123;
    job.resource_group = "OTHER_GROUPS";
    const std::optional<DateTime> sync_start = job_running_since(cluster_, "SCHED_SVC", "NIGHTLY_STOCK_SYNC");
    const double sync_seconds = sync_start ? std::floor((now.micros() - sync_start->micros()) / 1e6) : 0;
    // This slave logged on 26 seconds before the job began, and its call is 2 seconds older than
    // the statement.
    job.logon_time = now.add_seconds(-sync_seconds - 26);
    job.last_call_et = sync_seconds + 2;
    job.sql_exec_start = now.add_seconds(-sync_seconds);
    job.sql_exec_id = (2 << 24) + 77;
    job.prev_exec_start = job.sql_exec_start.add_seconds(-1);
    job.prev_exec_id = (2 << 24) + 76;
    job.event = "gc current block 2-way";
    wait_on_segment(job, "SALES_APP.INVENTORY");
    job.p3 = 1;
    job.wait_time_micro = 1840;
    // The MERGE changes rows, so it has a transaction; idle_slave takes the flag away again when
    // the job is not running.
    job.in_transaction = true;
    set_pga(job, 96 * 1048576);
    if (!sync_start) idle_slave(job, job_spawned);
    add(job);

    // Administrators at SQL*Plus on the database nodes.
    add(make(kSystemDba, 1, take_sid(1), true));
    add(make(kSysDba, 3, take_sid(3), false));

    // The system's own sessions, and an older copy of the tool that names
    // its module after its program.
    Session mon = make(kMonitor, 1, take_sid(1), true, "mon_sessions", false);
    // make() was told not to choose a wait, so this supplies the state of a session running on
    // CPU.
    on_cpu(mon);
    add(mon);
    add(make(kMonitor, 1, take_sid(1), false, "mon_sql_detail"));
    add(make(kMonitor, 2, take_sid(2), false, "mon_sessions"));
    add(make(kOldMonitor, 3, take_sid(3), false));

    // GoldenGate's extract: its capture session and its log reader.
    Session gg = make(kGoldenGate, 1, take_sid(1), true, "gg_archived_logs", false);
    on_cpu(gg);
    add(gg);
    Session gg_idle = make(kGoldenGate, 1, take_sid(1), false, "gg_archived_logs");
    // Waiting on an idle event and yet ACTIVE, as its call does not end while it waits for
    // messages. Code that takes ACTIVE to mean busy would count this session wrongly.
    gg_idle.status = "ACTIVE";
    gg_idle.event = "Streams AQ: waiting for messages in the queue";
    gg_idle.seconds_in_wait = 2;
    gg_idle.wait_time_micro = 2310511;
    gg_idle.p1 = 88420;
    gg_idle.p2 = 1;
    gg_idle.p3 = 5;
    add(gg_idle);

    // A connection of the web pool still being authenticated: no user yet.
    Session login = make(kWeb, 3, take_sid(3), false);
    login.username.clear();
    login.user_id = 0;
    login.schemaname = "SYS";
    login.schema_id = 0;
    login.module.clear();
    login.action.clear();
    login.prev = {};
    login.logon_time = now.add_seconds(-1);
    // The idle time drawn by make() would reach back before the new logon one second ago, so the
    // wait is restarted at zero.
    idle_wait(login, 0);
    add(login);

    // SID 1187 on another instance than the querying session's.
    add(make(kPayments, 2, scene_sid(2, 1187), false, "pay_by_order"));

    // Sessions killed and sniped: the killed ones have lost their process.
    for (auto [pool, inst, status] : {std::tuple{&kWeb, 2, "KILLED"}, std::tuple{&kAdhoc, 1, "KILLED"},
                                      std::tuple{&kWeb, 3, "SNIPED"}, std::tuple{&kWeb, 3, "SNIPED"}}) {
      Session s = make(*pool, inst, take_sid(inst), false);
      s.status = status;
      if (s.status == "KILLED") {
        // processes() then gives it no PID and write_sessions no GV$PROCESS row, so its process
        // address leads nowhere.
        s.has_process = false;
      } else {
        // Sniped sessions have been idle for more than two hours, 7260 to 10200 seconds, unless
        // they logged on later than that.
        idle_wait(s, std::round(std::min(7200.0 + rng_.between(60, 3000),
                                         (now.micros() - s.logon_time.micros()) / 1e6 - 1)));
      }
      add(s);
    }

    blocking_chain();
  }

  // Marks the session as not waiting and clears the row wait and parameters. It comes after the
  // other fields are set, because it keeps an event that is already there unless that event is an
  // idle one, which would be a poor last wait for a running session.
  void on_cpu(Session& s) {
    s.state = "WAITED SHORT TIME";
    s.wait_time = -1;
    s.wait_time_micro = rng_.between(2000, 900000);
    s.seconds_in_wait = 0;
    if (s.event.empty() || idle_event(s.event)) s.event = "db file sequential read";
    s.row_wait_obj = -1;
    s.row_wait_file = s.row_wait_block = s.row_wait_row = 0;
    s.p1 = s.p2 = s.p3 = 0;
  }

  // A three-level chain across instances 1 and 2: an idle session on
  // instance 1 holds a row of INVENTORY; one session on each instance waits
  // for it, and the one on instance 2 holds another row a third waits for.
  void blocking_chain() {
    const DbObject& inventory = dict_.object("SALES_APP.INVENTORY");
    const DateTime now = cluster_.now;

    // The SIDs are settled first because each waiter names its blocker, and any of them may have
    // been replaced by a free one.
    const int head_sid = scene_sid(1, 312), first_sid = scene_sid(1, 644), middle_sid = scene_sid(2, 875),
              last_sid = scene_sid(2, 1093);
    Session head = make(kWeb, 1, head_sid, false, "inv_update");
    // Idle for 254 seconds, longer than the longest waiter's 248: the lock has to be older than
    // the first wait for it.
    idle_wait(head, 254);
    head.in_transaction = true;
    // Undo segment 14 lies in instance 1's range of 1 to 20, and 38 further down in instance 2's
    // range of 21 to 40. transactions() keeps ids that are already set.
    head.xid = {14, 27, 41873};
    head.tx_start = head.prev_exec_start.add_seconds(-rng_.between(2, 40));
    add(head);

    // Builds one waiter from its own place, its wait and its blocker. The final blocker is fixed
    // to the head of the chain, whatever the direct one is, so the last session has 875 or its
    // replacement as blocker and the head as final blocker.
    auto blocked = [&](const Pool& pool, int inst, int sid, double waited, int blocker_inst, int blocker_sid,
                       const Session::Xid& holder, int block, int row) {
      Session s = make(pool, inst, sid, true, "inv_update", false);
      s.event = "enq: TX - row lock contention";
      s.state = "WAITING";
      s.wait_time = 0;
      s.seconds_in_wait = waited;
      s.wait_time_micro = waited * 1e6 + 183406;
      s.last_call_et = waited;
      // The statement, the call and the wait all start together, since the update meets the lock
      // at once.
      s.sql_exec_start = now.add_seconds(-waited);
      s.prev_exec_start = s.sql_exec_start.add_seconds(-1);
      s.p1 = kTxExclusive;
      // The holder's undo segment in the upper 16 bits and its slot in the lower ones: 14 and 27
      // give 917531, 38 and 5 give 2490373. With the sequence in P3 this leads from a waiter to
      // the holder's transaction.
      s.p2 = holder.usn * 65536.0 + holder.slot;
      s.p3 = holder.sqn;
      s.row_wait_obj = inventory.id;
      s.row_wait_file = 7;
      s.row_wait_block = block;
      s.row_wait_row = row;
      s.blocking_instance = blocker_inst;
      s.blocking_session = blocker_sid;
      s.final_blocking_instance = 1;
      s.final_blocking_session = head_sid;
      s.waits_for_lock = true;
      // make() marked it as in a transaction because it runs an update, but it has not changed a
      // row yet.
      s.in_transaction = false;
      return s;
    };
    add(blocked(kWeb, 1, first_sid, 248, 1, head_sid, head.xid, 184023, 12));
    // Waits for the same row as the session before it, block 184023 row 12. It is kept in a
    // variable because the last waiter needs its transaction id.
    Session middle = blocked(kPayments, 2, middle_sid, 201, 1, head_sid, head.xid, 184023, 12);
    middle.plsql_entry = &dict_.procedure("SALES_APP", "PKG_PAYMENT", "SETTLE");
    middle.in_transaction = true;  // it changed another row before it had to wait
    middle.xid = {38, 5, 9921};
    // Its transaction began before the statement that is now blocked, with the change the third
    // session waits for.
    middle.tx_start = middle.sql_exec_start.add_seconds(-rng_.between(2, 15));
    add(middle);
    // The wait of 87 seconds is shorter than the 201 of its blocker, which took its lock before it
    // was blocked itself.
    add(blocked(kWeb, 2, last_sid, 87, 2, middle_sid, middle.xid, 184107, 3));
  }

  // Transaction ids and start times of the sessions in a transaction that
  // the scenes left without one; SMON on instance 1 is in one of its own.
  // Each instance has its own undo segments: 1-20, 21-40, 41-60.
  void transactions() {
    for (Session& s : out_) {
      if (s.inst == 1 && s.pname == "SMON") {
        s.in_transaction = true;
        s.tx_start = cluster_.now.add_seconds(-rng_.between(1, 4));
      }
    }
    std::set<std::tuple<int, int, int>> used;
    for (const Session& s : out_) {
      // Ids set by hand go in first, so that the random ones below cannot repeat them on the same
      // instance. A zero undo segment means no id yet.
      if (s.in_transaction && s.xid.usn) used.insert({s.inst, s.xid.usn, s.xid.slot});
    }
    for (Session& s : out_) {
      if (!s.in_transaction || s.xid.usn) continue;
      do {
        // Instance 3 draws from 41 to 60. With 34 slots for each of 20 segments an instance has
        // 680 places, so the loop ends quickly at the session counts used here.
        s.xid.usn = (s.inst - 1) * 20 + rng_.between(1, 20);
        s.xid.slot = rng_.between(0, 33);
      } while (!used.insert({s.inst, s.xid.usn, s.xid.slot}).second);
      s.xid.sqn = rng_.between(1200, 99000);
      // A start time already given by a scene, or to SMON above, is kept; a default DateTime means
      // there is none.
      if (s.tx_start != DateTime()) continue;
      // An active session began it with its current call or before; an idle
      // one before its last call.
      const DateTime last = s.status == "ACTIVE" && s.sql.statement ? s.sql_exec_start : s.prev_exec_start;
      // An active session began at most 20 seconds before its statement, an idle one up to 900
      // seconds before its last. A session in log file sync has no current statement and is
      // measured from its previous execution.
      DateTime start = last.add_seconds(-rng_.between(0, s.status == "ACTIVE" ? 20 : 900));
      // A transaction cannot be older than its session, so it is moved to one second after the
      // logon.
      if (start < s.logon_time) start = s.logon_time.add_seconds(1);
      s.tx_start = start;
    }
  }

  // One server process per session but the killed ones; PIDs in the order
  // the processes started, PID 1 being the instance's pseudo process.
  void processes() {
    for (int inst = 1; inst <= 3; ++inst) {
      // Pointers into the session vector, valid because nothing is added or moved until the loop
      // is done.
      std::vector<Session*> mine;
      for (Session& s : out_) {
        if (s.inst == inst && s.has_process) mine.push_back(&s);
      }
      // Background processes come first, then logon time decides within each group. The sort is
      // stable, so sessions with the same logon time keep the order in which they were built.
      std::stable_sort(mine.begin(), mine.end(), [](const Session* a, const Session* b) {
        return (a->type == "BACKGROUND") != (b->type == "BACKGROUND") ? a->type == "BACKGROUND"
                                                                      : a->logon_time < b->logon_time;
      });
      // One set per instance, since each instance runs on its own host and process ids may repeat
      // between hosts.
      std::set<int> spids;
      const auto taken = occupied_.max_pid.find(inst);
      // Continues after the highest PID already in use, or starts at 2 because PID 1 is the pseudo
      // process: a maximum of 48 gives 49.
      int pid = taken == occupied_.max_pid.end() ? 2 : std::max(2, taken->second + 1);
      int bg_spid = 10000 + 1200 * inst;
      for (Session* s : mine) {
        s->pid = pid++;
        int spid = 0;
        // Background ids rise in start order from 11200, 12400 or 13600. Thirty-two steps of at
        // most 9 keep them below 20000, where the random range of the others begins. W000, started
        // later, draws from that range.
        if (s->type == "BACKGROUND" && s->pname != "W000") {
          spid = (bg_spid += rng_.between(2, 9));
        } else {
          do spid = rng_.between(20000, 399999);
          while (spids.count(spid));
        }
        spids.insert(spid);
        s->spid = std::to_string(spid);
        // A session without a client process of its own, such as a job slave, shows its server
        // process instead.
        if (s->process.empty()) s->process = s->spid;
      }
    }
  }

  const Cluster& cluster_;
  const Dictionary& dict_;
  const SqlCatalog& sql_;
  const Occupied& occupied_;
  Rng rng_;
  // Index 0 belongs to instance 1.
  SidPool sids_[3];
  // Grows until the scenes are done; processes() and transactions() then change its elements in
  // place.
  std::vector<Session> out_;
};

// Each instance has its own 128 MB from the base, and slots are a fixed stride apart. Session 100
// on instance 2 with stride 0x3A8 gives 0xA0000000 + 0x10000000 + 0x16DA0 = 0xB0016DA0. The casts
// keep the products in 64 bits.
std::string address(std::uint64_t base, int inst, int slot, std::uint64_t stride) {
  return raw_address(base + static_cast<std::uint64_t>(inst) * 0x08000000ULL +
                     static_cast<std::uint64_t>(slot) * stride);
}

// Oracle has no empty strings, so a text that is not set has to be stored as NULL.
Value text_or_null(const std::string& s) { return s.empty() ? Value() : Value(s); }

}  // namespace

// Depends on instance and SID alone, so the address can be worked out anywhere from a Session and
// always matches SADDR.
std::string session_address(const Session& s) { return address(0x00000000A0000000ULL, s.inst, s.sid, 0x3A8); }

// Goes by the SID and not by the transaction id, which works because a session has at most one
// transaction here. It is shown in TADDR only while the session is in one.
std::string transaction_address(const Session& s) {
  return address(0x00000000C0000000ULL, s.inst, s.sid, 0x1B0);
}

std::string lock_wait_address(const Session& s) { return address(0x00000000C8000000ULL, s.inst, s.sid, 0x28); }

// The result holds pointers into dict and sql, so both have to stay alive and unmoved as long as
// the sessions are used.
std::vector<Session> build_sessions(const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                                    const Occupied& occupied) {
  return SessionBuilder(cluster, dict, sql, occupied).build();
}

// Expects sessions as build_sessions returns them, with PIDs and transactions assigned; it
// computes no new values at random and changes nothing in them.
void write_sessions(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions) {
  for (int inst = 1; inst <= 3; ++inst) {
    out.insert("GV$PROCESS", {{"INST_ID", inst},
                              {"ADDR", address(0x00000000B0000000ULL, inst, 1, 0x3E0)},
                              {"PID", 1},
                              {"PROGRAM", "PSEUDO"},
                              {"PGA_USED_MEM", 0},
                              {"PGA_ALLOC_MEM", 0},
                              {"PGA_FREEABLE_MEM", 0},
                              {"PGA_MAX_MEM", 0},
                              {"CON_ID", 0}});
  }
  for (const Session& s : sessions) {
    const Instance& in = cluster.instance(s.inst);
    const bool background = s.type == "BACKGROUND";
    // The same value goes into GV$PROCESS.ADDR, which is what joins the two views. A killed
    // session gets an address from a separate range, by SID, that matches no process row.
    const std::string paddr = s.has_process ? address(0x00000000B0000000ULL, s.inst, s.pid, 0x3E0)
                                            : address(0x00000000B7F00000ULL, s.inst, s.sid, 0x8);
    const EventSpec& ev = event_spec(s.event);
    const WaitClass& wc = wait_class(ev.wait_class);
    const bool waiting = s.state == "WAITING";
    // Used for both the direct and the final blocker. The tests run in order: a known blocker
    // wins, then not waiting, then an idle event, which has no holder; for any other wait the
    // blocker is unknown.
    const std::string block_status = s.blocking_session ? "VALID"
                                     : !waiting         ? "NOT IN WAIT"
                                     : idle_event(s.event)    ? "NO HOLDER"
                                                        : "UNKNOWN";
    // Makes the six cursor columns for whichever names it is given, so the current and previous
    // statement are written by the same rules.
    auto cursor_cols = [&](const Cursor& c, const char* addr, const char* hash, const char* id,
                           const char* child, const char* start, const char* exec_id, DateTime started,
                           double exec) -> Row {
      // Without a statement the address is 00 and the hash 0, while the other columns are NULL.
      // Execution ids and times that idle_wait stored do not show in that case.
      if (!c.statement) {
        return {{addr, "00"},     {hash, 0},        {id, Value()},
                {child, Value()}, {start, Value()}, {exec_id, Value()}};
      }
      return {{addr, cursor_address(*c.statement, s.inst)},
              {hash, hash_value(*c.statement)},
              {id, c.statement->sql_id},
              {child, c.child},
              {start, started},
              {exec_id, exec}};
    };
    Row row = {
        {"INST_ID", s.inst},
        {"SADDR", session_address(s)},
        {"SID", s.sid},
        {"SERIAL#", s.serial},
        {"AUDSID", s.audsid},
        {"PADDR", paddr},
        {"USER#", s.user_id},
        {"USERNAME", text_or_null(s.username)},
        {"COMMAND", s.command},
        {"OWNERID", 2147483644},
        {"TADDR", !s.in_transaction ? Value() : Value(transaction_address(s))},
        {"LOCKWAIT", !s.waits_for_lock ? Value() : Value(lock_wait_address(s))},
        {"STATUS", s.status},
        {"SERVER", "DEDICATED"},
        {"SCHEMA#", s.schema_id},
        {"SCHEMANAME", s.schemaname},
        {"OSUSER", s.osuser},
        {"PROCESS", s.process},
        {"MACHINE", s.machine},
        {"PORT", s.port},
        {"TERMINAL", s.terminal},
        {"PROGRAM", s.program},
        {"TYPE", s.type}};
    for (auto& cell : cursor_cols(s.sql, "SQL_ADDRESS", "SQL_HASH_VALUE", "SQL_ID", "SQL_CHILD_NUMBER",
                                  "SQL_EXEC_START", "SQL_EXEC_ID", s.sql_exec_start, s.sql_exec_id)) {
      row.push_back(cell);
    }
    for (auto& cell :
         cursor_cols(s.prev, "PREV_SQL_ADDR", "PREV_HASH_VALUE", "PREV_SQL_ID", "PREV_CHILD_NUMBER",
                     "PREV_EXEC_START", "PREV_EXEC_ID", s.prev_exec_start, s.prev_exec_id)) {
      row.push_back(cell);
    }
    // The columns after the cursor ones, appended below. Blocker numbers are NULL rather than 0
    // where there is no blocker. The raw parameters are the same numbers in hex, so P1 to P3 must
    // not be negative: the cast to an unsigned integer needs that.
    const Row rest = {
        {"PLSQL_ENTRY_OBJECT_ID", s.plsql_entry ? Value(s.plsql_entry->object_id) : Value()},
        {"PLSQL_ENTRY_SUBPROGRAM_ID", s.plsql_entry ? Value(s.plsql_entry->subprogram_id) : Value()},
        {"PLSQL_OBJECT_ID", s.plsql_object ? Value(s.plsql_object->object_id) : Value()},
        {"PLSQL_SUBPROGRAM_ID", s.plsql_object ? Value(s.plsql_object->subprogram_id) : Value()},
        {"MODULE", text_or_null(s.module)},
        {"ACTION", text_or_null(s.action)},
        {"CLIENT_INFO", text_or_null(s.client_info)},
        {"CLIENT_IDENTIFIER", text_or_null(s.client_identifier)},
        {"ROW_WAIT_OBJ#", s.row_wait_obj},
        {"ROW_WAIT_FILE#", s.row_wait_file},
        {"ROW_WAIT_BLOCK#", s.row_wait_block},
        {"ROW_WAIT_ROW#", s.row_wait_row},
        {"TOP_LEVEL_CALL#", background ? 0 : 94},
        {"LOGON_TIME", s.logon_time},
        {"LAST_CALL_ET", s.last_call_et},
        {"PDML_ENABLED", "NO"},
        {"FAILOVER_TYPE", "NONE"},
        {"FAILOVER_METHOD", "NONE"},
        {"FAILED_OVER", "NO"},
        {"RESOURCE_CONSUMER_GROUP", text_or_null(s.resource_group)},
        {"PDML_STATUS", "DISABLED"},
        {"PDDL_STATUS", "ENABLED"},
        {"PQ_STATUS", "ENABLED"},
        {"BLOCKING_SESSION_STATUS", block_status},
        {"BLOCKING_INSTANCE", s.blocking_session ? Value(s.blocking_instance) : Value()},
        {"BLOCKING_SESSION", s.blocking_session ? Value(s.blocking_session) : Value()},
        {"FINAL_BLOCKING_SESSION_STATUS", block_status},
        {"FINAL_BLOCKING_INSTANCE", s.final_blocking_session ? Value(s.final_blocking_instance) : Value()},
        {"FINAL_BLOCKING_SESSION", s.final_blocking_session ? Value(s.final_blocking_session) : Value()},
        {"SEQ#", s.seq},
        {"EVENT#", ev.number},
        {"EVENT", s.event},
        {"P1TEXT", text_or_null(ev.p1text)},
        {"P1", s.p1},
        {"P1RAW", raw_address(static_cast<std::uint64_t>(s.p1))},
        {"P2TEXT", text_or_null(ev.p2text)},
        {"P2", s.p2},
        {"P2RAW", raw_address(static_cast<std::uint64_t>(s.p2))},
        {"P3TEXT", text_or_null(ev.p3text)},
        {"P3", s.p3},
        {"P3RAW", raw_address(static_cast<std::uint64_t>(s.p3))},
        {"WAIT_CLASS_ID", wc.id},
        {"WAIT_CLASS#", wc.number},
        {"WAIT_CLASS", wc.name},
        {"WAIT_TIME", s.wait_time},
        {"SECONDS_IN_WAIT", s.seconds_in_wait},
        {"WAIT_TIME_MICRO", s.wait_time_micro},
        {"STATE", s.state},
        {"SERVICE_NAME", s.service},
        {"SQL_TRACE", "DISABLED"},
        {"CON_ID", 0}};
    row.insert(row.end(), rest.begin(), rest.end());
    out.insert("GV$SESSION", row);

    // Skips only the process row; the session row of a killed session has been written just above.
    if (!s.has_process) continue;
    // Background processes and job slaves have a name, ordinary server processes do not.
    const std::string kind = background ? s.pname : !s.pname.empty() ? s.pname : "";
    std::string lower = kind;
    // tolower must not be given a negative value, which a plain char can be, hence the cast to
    // unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Named processes carry their name, local connections with port 0 the TNS text, and remote
    // ones just the host.
    const std::string program = !kind.empty() ? "oracle@" + in.host + " (" + kind + ")"
                                : s.port == 0 ? "oracle@" + in.host + " (TNS V1-V3)"
                                              : "oracle@" + in.host;
    // The trace file name follows from the same parts: instance name, lower-case process name or
    // ora for a server process, and the operating-system process id, as in _lgwr_ or _ora_
    // followed by the id.
    out.insert("GV$PROCESS",
               {{"INST_ID", s.inst},
                {"ADDR", paddr},
                {"PID", s.pid},
                {"SOSID", s.spid},
                {"SPID", s.spid},
                {"PNAME", text_or_null(kind)},
                {"USERNAME", "oracle"},
                {"SERIAL#", 1 + s.pid % 7},
                {"TERMINAL", "UNKNOWN"},
                {"PROGRAM", program},
                {"TRACEID", Value()},
                {"TRACEFILE", "/u01/app/oracle/diag/rdbms/proddb/" + in.name + "/trace/" + in.name + "_" +
                                  (lower.empty() ? std::string("ora") : lower) + "_" + s.spid + ".trc"},
                {"BACKGROUND", background ? Value("1") : Value()},
                {"LATCHWAIT", Value()},
                {"LATCHSPIN", Value()},
                {"PGA_USED_MEM", s.pga_used},
                {"PGA_ALLOC_MEM", s.pga_alloc},
                {"PGA_FREEABLE_MEM", s.pga_freeable},
                {"PGA_MAX_MEM", s.pga_max},
                {"CON_ID", 0}});
  }
}

}  // namespace orvex::simdb::demo
