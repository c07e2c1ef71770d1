#pragma once
// Inside the demo generator: its random source, its row writer and the
// picture of the cluster that the areas build one after the other
// (dictionary, then the shared pool's statements, then the sessions, whose
// current statements decide the cursors' live figures).

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::simdb::demo {

// splitmix64: a few lines, the same numbers on every platform and compiler.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  int between(int lo, int hi);  // lo..hi, both included
  double unit();                // [0, 1)
  double real(double lo, double hi);
  bool chance(double p);
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

// A 64-bit hash of a text (FNV-1a with a final mix), for SQL IDs, hash values
// and plan hash values.
std::uint64_t hash64(const std::string& text);

// Oracle's SQL ID form of a 64-bit value: 13 characters of its base-32
// alphabet, most significant first.
std::string sql_id_of(std::uint64_t value);

// A RAW address as Oracle shows it: 16 upper-case hex digits.
std::string raw_address(std::uint64_t value);

// "YYYY-MM-DD" + sep + "HH24:MI:SS", the text form of load times and object
// time stamps.
std::string stamp_text(DateTime t, char sep);

// One row to insert: column names (as the schema spells them, quoted where
// they hold '#') with their values; a DateTime is stored as days.
using Row = std::vector<std::pair<std::string, Value>>;

// A value as a batch writes it, without copying: null, a number, a date
// (stored as days) or a text it points at, which must stay alive until the
// row is written. A Value's text is pointed at too.
class Cell {
 public:
  enum class Kind { Null, Number, Text };
  Cell() = default;
  Cell(double v) : kind_(Kind::Number), number_(v) {}
  Cell(int v) : kind_(Kind::Number), number_(v) {}
  Cell(DateTime t) : kind_(Kind::Number), number_(t.days()) {}
  Cell(const char* t) : kind_(Kind::Text), text_(t) {}
  Cell(const std::string& t) : kind_(Kind::Text), text_(t) {}
  Cell(const Value& v);
  // Would point at a temporary.
  Cell(std::string&&) = delete;
  Cell(Value&&) = delete;
  // A flag is written as the text or number its column holds.
  Cell(bool) = delete;
  Kind kind() const { return kind_; }
  double number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_ = Kind::Null;
  double number_ = 0;
  std::string_view text_;
};

// Writes rows through prepared statements, each prepared once: named rows
// for the small tables, batches for the large ones.
class Writer {
 public:
  explicit Writer(sqlite3* db) : db_(db) {}
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void insert(const std::string& table, const Row& row);
  // Runs an UPDATE of `table` setting the row's columns where `where` holds;
  // gives the number of rows changed.
  int update(const std::string& table, const Row& row, const std::string& where);
  sqlite3* db() const { return db_; }

  // Many rows of one table with the same columns, their values in column
  // order: for the large tables, where naming every cell costs more than
  // inserting it.
  class Batch {
   public:
    Batch(Writer& out, const std::string& table, const std::vector<std::string>& columns);
    void add(const std::vector<Cell>& values);

   private:
    Writer& out_;
    std::string sql_;
    sqlite3_stmt* stmt_;
    std::size_t columns_;
  };

 private:
  sqlite3_stmt* prepare(const std::string& sql);
  void bind(sqlite3_stmt* stmt, int i, const Cell& value);
  void step(sqlite3_stmt* stmt, const std::string& sql);
  sqlite3* db_;
  std::map<std::string, sqlite3_stmt*> cache_;
  // The insert statement of a table and column list, by a hash of both.
  struct Insert {
    std::string table;
    std::vector<std::string> columns;
    std::string sql;
    sqlite3_stmt* stmt;
  };
  std::map<std::uint64_t, Insert> inserts_;
};

// ---------------------------------------------------------------------------
// The cluster.

struct Instance {
  int id = 0;
  std::string name;  // PRODDB1
  std::string host;  // dbnode1
  DateTime startup;
};

struct Cluster {
  DateTime now;      // whole seconds
  DateTime created;  // the database's creation, and its resetlogs
  double dbid = 0;
  std::vector<Instance> instances;
  const Instance& instance(int id) const { return instances.at(static_cast<std::size_t>(id - 1)); }
};

// Start-ups of an instance, oldest first: at the database's creation, at
// the quarterly patch windows since, and the present one. Instance 3 was
// restarted this week after patching, and brought down again minutes after
// its first start-up that day.
std::vector<DateTime> startups(const Cluster& cluster, const Instance& inst);

// The start-up of the instance's life a time falls in; none while the
// instance was down (for the patching before each start-up but the first).
std::optional<DateTime> life_start(const Cluster& cluster, const Instance& inst, DateTime t);

// The system change number at a time: the cluster's SCN grows steadily, so
// transactions, redo logs and their history agree on it.
double scn_at(const Cluster& cluster, DateTime t);

// ---------------------------------------------------------------------------
// Wait events.

struct WaitClass {
  const char* name;
  int number;
  double id;
};

struct EventSpec {
  const char* name;
  const char* wait_class;
  const char* p1text;
  const char* p2text;
  const char* p3text;
  int number;
};

// Throw std::logic_error for a name the tables do not hold.
const WaitClass& wait_class(std::string_view name);
const EventSpec& event_spec(std::string_view name);
bool idle_event(std::string_view event);
// Every event of the table, in its order.
std::vector<const EventSpec*> event_specs();
// The EVENT_ID of an event that event_spec gave.
double event_id(const EventSpec& e);

// ---------------------------------------------------------------------------
// The dictionary.

// Range partitions of the monthly tables (twelve months back to next month,
// then PMAX) and of the yearly ones (two years back to this year, then
// PMAX), the latter with four hash subpartitions each.
constexpr int kMonthlyPartitions = 14;
constexpr int kYearlyPartitions = 4;
constexpr int kHashSubpartitions = 4;

struct DbObject {
  int id = 0;
  std::string owner, name, subname, type;
  bool segment = false;   // has storage (a table, a partition, an index...)
  int row_bytes = 0;      // average row or index entry length, for plan bytes
  std::string plan_type;  // OBJECT_TYPE of a plan line on it: TABLE, INDEX (UNIQUE)...
};

struct Procedure {
  std::string owner, object, procedure;  // procedure empty: the unit's own row
  std::string object_type;               // PACKAGE, PROCEDURE, FUNCTION
  int object_id = 0;
  int subprogram_id = 0;
};

struct Dictionary {
  std::map<std::string, int> user_ids;
  std::vector<DbObject> objects;
  std::vector<Procedure> procedures;
  int missing_object_id = 0;  // a dropped object's id that sessions still show

  int user_id(const std::string& user) const;
  // The object "OWNER.NAME" itself (not a partition); throws when absent.
  const DbObject& object(const std::string& qualified) const;
  // The segments of an object: itself, or its partitions, or subpartitions.
  std::vector<const DbObject*> segments(const std::string& qualified) const;
  // A partition (TABLE PARTITION, INDEX PARTITION) or subpartition by name.
  const DbObject& part(const std::string& qualified, const std::string& subname) const;
  const Procedure& procedure(const std::string& owner, const std::string& object,
                             const std::string& procedure) const;
  // The object of a plan line or a program (a package's body), or null.
  const DbObject* find(const std::string& qualified, const std::string& type = "") const;
};

Dictionary build_dictionary(Writer& out, DateTime now);

// The number of rows the dictionary gives an application table ("OWNER.NAME");
// 0 for any other object. Read-only, for the areas that describe tables.
double table_rows(const std::string& qualified);

// ---------------------------------------------------------------------------
// The shared pool's statements.

struct PlanLine {
  int depth = 0;
  std::string operation, options;
  std::string object;  // OWNER.NAME or empty
  std::string alias;   // table alias of a table or index line
  double cardinality = 0, cost = 0;
  std::string access_predicates, filter_predicates;
  std::string partition_start, partition_stop;
  int search_columns = 0;
  std::string object_node, other_tag, distribution;

  PlanLine& on(std::string qualified, std::string table_alias) {
    object = std::move(qualified);
    alias = std::move(table_alias);
    return *this;
  }
  PlanLine& rows(double card, double line_cost) {
    cardinality = card;
    cost = line_cost;
    return *this;
  }
  PlanLine& access(std::string predicate) {
    access_predicates = std::move(predicate);
    return *this;
  }
  PlanLine& filter(std::string predicate) {
    filter_predicates = std::move(predicate);
    return *this;
  }
  PlanLine& part(std::string start, std::string stop) {
    partition_start = std::move(start);
    partition_stop = std::move(stop);
    return *this;
  }
  PlanLine& search(int columns) {
    search_columns = columns;
    return *this;
  }
  PlanLine& px(std::string node, std::string tag, std::string dist) {
    object_node = std::move(node);
    other_tag = std::move(tag);
    distribution = std::move(dist);
    return *this;
  }
};

inline PlanLine L(int depth, std::string operation, std::string options = "") {
  PlanLine line;
  line.depth = depth;
  line.operation = std::move(operation);
  line.options = std::move(options);
  return line;
}

// What one execution costs on average, and how often it runs.
struct Workload {
  double execs_per_hour = 1;
  double elapsed_us = 1000;  // per execution
  double cpu_share = 0.5;    // of elapsed time
  double io_share = 0.3, cluster_share = 0.1, concurrency_share = 0.05,
         application_share = 0.0;  // of the non-CPU time
  double gets = 10;                // buffer gets per execution
  double read_share = 0.05;        // disk reads per buffer get
  double rows = 1;                 // rows per execution
  double second_share = 1;         // the second plan's time and gets per execution, of the first's
};

struct Statement {
  // Every member has a default, so a statement is written with designated
  // initializers naming only what it has.
  std::string key{};  // the generator's own name for it
  std::string user{}, schema{}, module{}, action{}, service{};
  int command_type = 3;
  std::string text{};
  std::vector<PlanLine> plan{};      // empty for a PL/SQL call, which has none
  std::vector<PlanLine> plan_alt{};  // the plan of a second child, if any
  int alt_instance = 0;              // the instance whose pool holds that child
  unsigned instances = 7;            // bit n-1: instance n caches it
  std::string program{};             // OWNER.PACKAGE whose body issues it
  std::string entry{};               // the program's subprogram a session enters it by
  int program_line = 0;
  Workload work{};

  std::uint64_t id_value = 0;  // the 64 bits behind the SQL ID
  std::string sql_id{};
  bool cached_on(int inst) const { return (instances >> (inst - 1)) & 1U; }
  bool has_child(int inst, int child) const {
    return cached_on(inst) && (child == 0 || (child == 1 && alt_instance == inst));
  }
};

// The parent cursor's address on an instance, and its hash value (the low
// 32 bits behind the SQL ID), as sessions and GV$SQL show them.
std::string cursor_address(const Statement& s, int inst);
double hash_value(const Statement& s);

struct SqlCatalog {
  std::vector<Statement> statements;
  const Statement& get(const std::string& key) const;
};

// The embedded sql_catalog.txt's statements, read once per process.
SqlCatalog build_sql_catalog();
// The statements of a catalogue's text; a mistake throws std::runtime_error
// naming `file` and the line.
std::vector<Statement> read_sql_catalog(std::string_view text, const std::string& file);

// ---------------------------------------------------------------------------
// Sessions and their processes.

struct Cursor {
  const Statement* statement = nullptr;
  int child = 0;
};

struct Session {
  int inst = 0, sid = 0, serial = 0;
  double audsid = 0;
  std::string username, schemaname;  // username empty: none
  int user_id = 0, schema_id = 0;
  std::string status = "INACTIVE", type = "USER";
  std::string osuser, process, machine, terminal, program, module, action, client_info, client_identifier,
      service;
  int port = 0;
  Cursor sql, prev;
  DateTime sql_exec_start, prev_exec_start;
  double sql_exec_id = 0, prev_exec_id = 0;
  const Procedure* plsql_entry = nullptr;
  const Procedure* plsql_object = nullptr;
  int command = 0;
  int row_wait_obj = -1, row_wait_file = 0, row_wait_block = 0, row_wait_row = 0;
  DateTime logon_time;
  double last_call_et = 0;
  std::string event;  // a name of the event table
  std::string state = "WAITING";
  double wait_time = 0, seconds_in_wait = 0, wait_time_micro = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  int seq = 0;
  int blocking_instance = 0, blocking_session = 0;  // 0: none
  int final_blocking_instance = 0, final_blocking_session = 0;
  bool in_transaction = false;  // TADDR
  bool waits_for_lock = false;  // LOCKWAIT
  // Its transaction, when in_transaction: the undo segment, slot and
  // sequence of the transaction id, and when it began.
  struct Xid {
    int usn = 0, slot = 0, sqn = 0;
  } xid;
  DateTime tx_start;
  std::string resource_group;
  // Its server process; none for a session killed from another.
  bool has_process = true;
  int pid = 0;
  std::string spid, pname;
  double pga_used = 0, pga_alloc = 0, pga_freeable = 0, pga_max = 0;
};

// What rows written before the demo (the current session's) already take.
struct Occupied {
  std::set<std::pair<int, int>> sids;  // (instance, SID)
  std::map<int, int> max_pid;          // instance -> highest PID
};

// The addresses that tie a session's row to the other views: its state
// object (SADDR, a transaction's SES_ADDR), its transaction (TADDR, the
// transaction's ADDR) and the lock it waits for (LOCKWAIT, that lock's KADDR).
std::string session_address(const Session& s);
std::string transaction_address(const Session& s);
std::string lock_wait_address(const Session& s);
// A transaction id as the XID columns show it: the undo segment, slot and
// sequence as little-endian 2, 2 and 4 bytes, in hex.
std::string xid_raw(const Session::Xid& x);

std::vector<Session> build_sessions(const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                                    const Occupied& occupied);
void write_sessions(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions);

// The cursors of every cached statement on every instance holding it, with
// their plans; live figures follow the sessions running them.
void write_sql(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
               const std::vector<Session>& sessions);

// The tables a DML statement changes (the target of its UPDATE, INSERT,
// MERGE or DELETE step); empty for a query or a PL/SQL call.
std::vector<std::string> changed_tables(const Statement& s);

// The transactions of the sessions that have one, their enqueues, the TX and
// TM locks they hold or request (and the other lock types of an instance),
// and the objects they hold locked.
void write_locks(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                 const std::vector<Session>& sessions);

// How a statement's DB time divides between the CPU and its wait events,
// as shares that add up to 1.
struct TimeProfile {
  double cpu = 0;
  std::vector<std::pair<std::string, double>> waits;
};
TimeProfile time_profile(const Statement& st);

// The share of its connected time a session spends in calls, over its life:
// what its counters have grown by, and how often the history samples it.
double lifetime_duty(const Session& s);
// The share of each second a user session in a call now spends working
// (its short statements run one after the other, with its client's think
// time between), 0 out of one; it draws from `rng` only for short
// statements. The counters grow at it, and the history samples the session
// that often in the hour before its current call.
double call_duty(const Session& s, Rng& rng);
// The seed of the random sequence the session's counters are drawn from.
std::uint64_t measurement_seed(const Session& s);

// Statistic names, and each session's time model, statistics and wait
// events: a value at the demo's clock and a rate at which it grows while the
// session works.
void write_measurement(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions);

// Each instance's time model, statistics, events by name with their totals,
// and segment statistics: the sessions' counters summed per instance, with
// what the instance did before those sessions logged on, growing at the
// sessions' summed rate. After write_measurement.
void write_system_counters(Writer& out, const Cluster& cluster, const Dictionary& dict);

// The work areas a plan needs (hash joins, sorts, group-bys, window sorts):
// their plan line, Oracle's operation type, the memory to run in one go
// (optimal) and in one pass, and whether they no longer fit the memory a
// work area gets on the busy instances, so run in one or several passes.
struct WorkareaOp {
  int line = 0;
  std::string type;
  double optimal = 0, onepass = 0;
  bool spills = false, multipass = false;
};
std::vector<WorkareaOp> workarea_ops(const std::vector<PlanLine>& plan);

// Work areas of running statements, of cached cursors, and their histogram.
void write_workareas(Writer& out, const Cluster& cluster, const SqlCatalog& sql,
                     const std::vector<Session>& sessions);

// Online redo logs of every thread, their members and the log history.
void write_redo(Writer& out, const Cluster& cluster);

// The SGA's components and the instances' parameters.
void write_parameters(Writer& out, const Cluster& cluster);

// Each instance's version banner and NLS settings, and the repository's
// snapshot settings.
void write_summary_catalog(Writer& out, const Cluster& cluster);

// The repository's counters, metrics and memory per snapshot beside the
// statements' DB time, the current metric summaries and segment statistics
// by name, and the dictionary facts the database summary counts; after the
// snapshots, the statements' history and the tables' details.
void write_summary_history(Writer& out, const Cluster& cluster);
// The public synonyms and database link, with the dictionary.
void write_public_synonyms(Writer& out);

// The hosts' CPUs and memory, the PGA statistics, each process's memory, the
// metric names and the series of the system and service metrics, after the
// sessions they follow.
void write_resource(Writer& out, const Cluster& cluster, const std::vector<Session>& sessions);

// The workload repository's snapshots: hourly, per instance, for eight days.
void write_snapshots(Writer& out, const Cluster& cluster);

// What the history reads of the cursors written before it: each cursor's
// plan hash value and force-matching signature (GV$SQL), by SQL ID, instance
// and child number.
struct CursorFact {
  double plan_hash = 0, force_signature = 0;
  bool executed = true;  // false: parsed and never run
};
using CursorFacts = std::map<std::tuple<std::string, int, int>, CursorFact, std::less<>>;
CursorFacts cursor_facts(sqlite3* db);

// Active-session history: a sample a second over the last hour, and every
// tenth sample kept by the hourly snapshots over the last days.
void write_ash(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
               const std::vector<Session>& sessions, const CursorFacts& facts);

// The counters the repositories keep of a cursor, in the order of
// DBA_HIST_SQLSTAT's _TOTAL/_DELTA pairs.
enum SqlCounter {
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
  kSqlCounters
};
using SqlCounters = std::array<double, kSqlCounters>;

// A child cursor of the shared pool as the repositories see it over the
// week: its figures at any moment of the instance's present life are
// GV$SQL's at that moment, counted from when the cursor was loaded (none
// before); in an earlier life of the instance it ran at the same rates
// from that life's start-up.
struct CursorLife {
  int inst = 0;
  std::string sql_id;
  double plan_hash = 0;
  Row row;  // GV$SQL's descriptive columns
  SqlCounters base{}, rate{};
  double base_time = 0;  // DATE days
  bool shaped = false;
  double first_load = 0;  // DATE days
  std::string last_load;  // LAST_LOAD_TIME's text
  double loaded = 0;      // DATE days: the counters count from here
  bool runs() const;  // some counter grows
  // GV$SQL's figures at `t` (DATE days), all 0 before the load.
  SqlCounters at(double t) const;
  // The work at these rates from an earlier life's start-up to `t`.
  SqlCounters since(double startup, double t) const;
};

// Every child cursor of SIM$SQL, by instance, statement, plan and child.
std::vector<CursorLife> read_cursor_lives(sqlite3* db, const Cluster& cluster);

// The demo's running cursors hold what their rates did since their load,
// so that none was ever below 0 and the repository's figures are theirs:
// one loaded before the repository's week was loaded again (aged out) a
// little before the week, and keeps the elapsed time an execution took.
// Runs once the counters follow the day's load, before anything reads them.
void count_cursors_from_their_load(Writer& out, const Cluster& cluster);

// The workload repository's SQL statistics: for every snapshot and
// instance, the cursors the repository keeps (the top ones by elapsed
// time, CPU, executions, gets, reads and parse calls), each plan's children
// summed, with GV$SQL's figures at the snapshot's end and their growth since
// the instance's previous snapshot; and the plans of the statements kept.
void write_awr_sqlstat(Writer& out, const Cluster& cluster);
// The plans of the repository's statements, each (SQL ID, plan hash value)
// copied from the cursor (instance, child) that has it, into
// DBA_HIST_SQL_PLAN.
using RepositoryPlans = std::map<std::pair<std::string, double>, std::pair<int, double>>;
void write_repository_plans(sqlite3* db, const RepositoryPlans& plans);
// Each snapshot's cumulative time model, statistics and wait events, from
// the live counters (demo_repository_counters.cpp), after the snapshots.
void write_repository_counters(Writer& out);
// A live counter of base value `base` and rate `rate` at a time of one of its
// instance's lives, as SQL: in the present life (`present` true) the live
// views' own figure, in an earlier one the work since that life's start-up
// at the same rate and load (a counter that stands still keeps its value).
// `shaped_to` and `shaped_startup` are the shaped seconds from the counter's
// base time to that time and to the life's start-up.
std::string counter_in_life(const std::string& base, const std::string& rate, const std::string& present,
                            const std::string& shaped_to, const std::string& shaped_startup);

// Bind captures of the cached cursors (GV$SQL_BIND_CAPTURE).
void write_binds(Writer& out, const SqlCatalog& sql);
// The repository's captures (DBA_HIST_SQLBIND, and through its trigger
// WRH$_SQL_BIND_METADATA) of the statements DBA_HIST_SQLSTAT keeps.
void write_bind_history(Writer& out, const SqlCatalog& sql);

// System privileges and roles (DBA_SYS_PRIVS, DBA_ROLE_PRIVS).
void write_privileges(Writer& out);

// The data files of the tablespaces (DBA_DATA_FILES).
void write_data_files(Writer& out);

// The scheduler's jobs and their run log, and the automatic maintenance
// clients, tasks, windows and history.
void write_scheduler(Writer& out, const Cluster& cluster);

// The scheduler's timetable, which every view of its work follows: the
// maintenance windows (weeknights from 22:00 for 4 hours, the weekend from
// 06:00 for 20) and the automatic statistics job's runs, one in each window
// that opened, a few minutes after it opened, on instance 1.
struct MaintenanceWindow {
  std::string name;  // SUNDAY_WINDOW
  DateTime opens, closes;
};
struct StatsJobRun {
  MaintenanceWindow window;
  std::string job_name;  // ORA$AT_OS_OPT_SY_3182
  DateTime start, end;   // an end after the clock: running now
  int instance = 1;
  bool running(DateTime at) const { return !(at < start) && at < end; }
};
// The windows opened in the 31 days up to the clock, and the job's runs in
// them, newest first.
std::vector<MaintenanceWindow> maintenance_windows(const Cluster& cluster);
std::vector<StatsJobRun> stats_job_runs(const Cluster& cluster);
// The statistics job's run going on at the clock, if one is.
std::optional<StatsJobRun> stats_job_running(const Cluster& cluster);
// The start of a scheduler job's run going on at the clock, if one is.
std::optional<DateTime> job_running_since(const Cluster& cluster, const std::string& owner, const std::string& name);
// The runs (start, end) that ended by the clock, newest first, of the job a
// scheduler session names as its action (the statistics job's by any of
// its runs' names).
std::vector<std::pair<DateTime, DateTime>> job_runs_ended(const Cluster& cluster, const std::string& action);
// The tables ("OWNER.NAME") a run gathered statistics of, one after the
// other, and when; for a run going on, those it began by the clock.
struct TableGather {
  std::string table;
  DateTime start, end;
};
std::vector<TableGather> stats_job_gathers(const Cluster& cluster, const StatsJobRun& run,
                                           std::vector<std::string> tables);
// The job's cursors stand at what its runs left them, and move only while a
// run is on (after the live counters follow the day's load); the
// repository's SQL statistics hold them in the snapshots that cover a run
// (after the other cursors' SQL statistics).
void write_stats_job_cursors(Writer& out, const Cluster& cluster, const SqlCatalog& sql);
void write_stats_job_history(Writer& out, const Cluster& cluster, const SqlCatalog& sql);

// ---------------------------------------------------------------------------
// What the table information view and the text viewer read.

// The rows of a query on the database being seeded, each value under its
// column's name (REAL as a number, TEXT as a text), for the areas that
// describe what earlier areas wrote. Throws std::runtime_error on failure.
std::vector<Row> read_rows(sqlite3* db, const std::string& sql);
// Runs statements that give no rows; throws naming the error.
void run_sql(sqlite3* db, const std::string& sql);
// The value of a row's column; throws std::logic_error when it has none.
const Value& column(const Row& row, const std::string& name);

// The tables' statistics, their columns and the indexes' columns, the stored
// programs' source and the workload repository's SQL texts.
void write_table_info(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql);
// Segment statistics, sizes, keys, partitioned indexes and full plan hash
// values, drawn from the rows the other areas wrote; runs after them.
void write_access_patterns(sqlite3* db);
// GV$SQL_SHARED_CURSOR and GV$SQL_OPTIMIZER_ENV for every cursor of GV$SQL.
void write_sql_tuning(sqlite3* db);
// The repository's segment statistics (DBA_HIST_SEG_STAT and the segments
// they name, DBA_HIST_SEG_STAT_OBJ): the busiest segments' live counters at
// every snapshot, after the current segment statistics by name.
void write_segment_history(sqlite3* db);
// DBA_SOURCE: the application's packages, procedures and functions.
void write_source(Writer& out, const Dictionary& dict, const SqlCatalog& sql);

// The row-source statistics of every cursor's plan, from the cursors and
// plan lines already written (GV$SQL, GV$SQL_PLAN).
void write_plan_statistics(Writer& out);

// A statement run in parallel, and one whose executions real-time SQL
// monitoring records (long or parallel ones).
bool is_parallel(const Statement& s);
bool monitored(const Statement& s);

// Real-time SQL monitoring: the monitored executions running now and those
// since yesterday evening, with the plan lines of each entry, from the
// sessions and the cursors already written.
void write_sql_monitor(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                       const std::vector<Session>& sessions);

// What the PL/SQL program sheet looks for beyond the packages' cursors: a
// package whose statements have left the shared pools while its calling
// block is still cached (its name holds another package's), and the
// repository's figures of some of the packages' statements.
void write_plsql_programs(Writer& out, const Cluster& cluster, const Dictionary& dict);
// The objects of the package whose statements left the shared pools, with
// the dictionary (its ids follow the dictionary's and the repository's).
void write_archive_package_objects(Writer& out, const Cluster& cluster);

// The instances' own views: session parameters, resource limits, start-ups,
// alert logs, feature usage, table partitions and statistics operations.
// After the parameters, sessions, redo and table statistics.
void write_instance_views(Writer& out, const Cluster& cluster, const Dictionary& dict);

// The SYSAUX tablespace's segments and occupants (DBA_SEGMENTS,
// GV$SYSAUX_OCCUPANTS), in agreement.
void write_sysaux(Writer& out, const Cluster& cluster);

// Object grants and roles of roles; the tablespaces with their temp files,
// usage metrics and history, from the data files, segments, work areas and
// snapshots already written (so it runs after them).
void write_security_space(Writer& out, const Cluster& cluster);
// The snapshot repository in the session user's schema (demo_repository.cpp).
void write_repository(Writer& out, const Cluster& cluster);
// The snapshot repository's top SQL (MAWR_SQLSTAT): instance 1's statements
// as its package collects them at each of its snapshots, from the same
// cursors as GV$SQL; once the repository's snapshots and settings are written.
void write_repository_sql(Writer& out, const Cluster& cluster);
// The repository's objects in DBA_OBJECTS, with the dictionary.
void write_repository_objects(Writer& out, const Cluster& cluster);
// The repository's irregular rows, after it (demo_repository_analysis.cpp).
void write_repository_analysis(Writer& out, const Cluster& cluster);

}  // namespace orvex::simdb::demo
