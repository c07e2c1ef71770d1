/*
 * Builds the SQL monitoring report of one execution, as text or HTML. The routine checks its
 * arguments, find_execution loads the monitoring entries and plan lines into an Execution, and
 * report_of turns that into a Report of already formatted strings. Both renderers read only the
 * Report, so a change to a figure or column belongs in the table builders and shows up in both
 * formats. Columns and arguments are read by position, so the select lists, the parameter list and
 * the indexes must change together.
 */
#include "simdb/packages/sql_monitor_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/runtime/functions.h"
#include "simdb/database.h"
#include "simdb/front/oracle_format.h"

namespace orvex::simdb {

namespace {

// --- the facts of one execution ------------------------------------------

// The figures of one monitoring entry (a process of the execution), and what
// the report shows of it.
struct Entry {
  double inst = 0, sid = 0, serial = 0;
  // A null px_server marks the coordinator; the server sort and the parallel table rely on it.
  Value px_server, px_group, px_set;
  std::string process;
  // Held in seconds once entry_of has scaled them.
  double elapsed = 0, queuing = 0, cpu = 0, io = 0, application = 0, concurrency = 0, cluster = 0, plsql = 0;
  double fetches = 0, gets = 0, read_reqs = 0, read_bytes = 0, write_reqs = 0, write_bytes = 0;
};

// One line of the plan, merged over all processes that reported it.
struct PlanLine {
  long long id = 0;
  long long depth = 0;
  std::string operation, name;
  Value rows_estim, cost;
  // Earliest and latest change over the processes; they stay without a timestamp until a row
  // brings one.
  Value first_change, last_change;
  double starts = 0, output_rows = 0;
  // Tells "nothing reported" from a reported zero: without it the actual columns are left blank
  // instead of showing 0.
  bool has_actuals = false;
  bool active = false;
};

// Filled by find_execution; the session, status, text and error fields come from the coordinator's
// entry alone.
struct Execution {
  std::string status, username, module, action, service, program, sql_id, sql_text;
  std::string error_number, error_message;
  double inst = 0, sid = 0, serial = 0, exec_id = 0, maxdop = 0, servers_allocated = 0;
  Value plan_hash;
  DateTime start;
  Value first_refresh, last_refresh;
  std::vector<Entry> entries;  // the coordinator first, then the servers
  std::vector<PlanLine> plan;
};

// Missing figures count as zero, so sums need no null checks.
double number_or_zero(const Value& v) { return v.is_number() ? v.as_number() : 0; }
std::string text_or_empty(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

// The order is a contract: entry_of reads positions 0 to 20 and find_execution 21 to 35. A new
// column is best added at the end, as one in the middle shifts every index after it.
const char* const kEntryColumns =
    "INST_ID, SID, SESSION_SERIAL#, PX_SERVER#, PX_SERVER_GROUP, PX_SERVER_SET, PROCESS_NAME, "
    "ELAPSED_TIME, QUEUING_TIME, CPU_TIME, USER_IO_WAIT_TIME, APPLICATION_WAIT_TIME, CONCURRENCY_WAIT_TIME, "
    "CLUSTER_WAIT_TIME, PLSQL_EXEC_TIME, FETCHES, BUFFER_GETS, PHYSICAL_READ_REQUESTS, PHYSICAL_READ_BYTES, "
    "PHYSICAL_WRITE_REQUESTS, PHYSICAL_WRITE_BYTES, "
    "STATUS, USERNAME, MODULE, ACTION, SERVICE_NAME, PROGRAM, SQL_TEXT, ERROR_NUMBER, ERROR_MESSAGE, "
    "SQL_EXEC_ID, SQL_PLAN_HASH_VALUE, FIRST_REFRESH_TIME, LAST_REFRESH_TIME, PX_MAXDOP, PX_SERVERS_ALLOCATED";

Entry entry_of(const std::vector<Value>& r) {
  Entry e;
  e.inst = number_or_zero(r[0]);
  e.sid = number_or_zero(r[1]);
  e.serial = number_or_zero(r[2]);
  e.px_server = r[3];
  e.px_group = r[4];
  e.px_set = r[5];
  e.process = text_or_empty(r[6]);
  // Listed in the order of columns 7 to 20, ELAPSED_TIME to PHYSICAL_WRITE_BYTES, so the loop can
  // fill them by offset.
  double* figures[] = {&e.elapsed, &e.queuing, &e.cpu, &e.io, &e.application, &e.concurrency, &e.cluster,
                       &e.plsql, &e.fetches, &e.gets, &e.read_reqs, &e.read_bytes, &e.write_reqs, &e.write_bytes};
  for (std::size_t i = 0; i < std::size(figures); ++i) *figures[i] = number_or_zero(r[7 + i]);
  // The view gives times in microseconds: 2500000 becomes 2.5. Only the eight times are scaled;
  // the counts and bytes after them stay as read.
  for (double* t : {&e.elapsed, &e.queuing, &e.cpu, &e.io, &e.application, &e.concurrency, &e.cluster, &e.plsql})
    *t /= 1e6;
  return e;
}

// The execution the arguments name: the latest start among the entries that
// match each given argument; false when there is none.
bool find_execution(Database& db, const Args& a, Execution& x) {
  // A null argument switches its condition off, so with no arguments the most recent execution
  // wins. Arguments 0 to 5 are the first six declared parameters. Only the first row is used, and
  // equal start times are settled by the last refresh and then by the execution id.
  const Result hit = db.query(
      "SELECT SQL_ID, SQL_EXEC_ID, SQL_EXEC_START FROM GV$SQL_MONITOR"
      " WHERE (:sql_id IS NULL OR SQL_ID = :sql_id) AND (:sid IS NULL OR SID = :sid)"
      " AND (:serial IS NULL OR SESSION_SERIAL# = :serial) AND (:exec_start IS NULL OR SQL_EXEC_START = :exec_start)"
      " AND (:exec_id IS NULL OR SQL_EXEC_ID = :exec_id) AND (:inst IS NULL OR INST_ID = :inst)"
      " ORDER BY SQL_EXEC_START DESC, LAST_REFRESH_TIME DESC, SQL_EXEC_ID DESC",
      {Bind::text("sql_id", a[0]), Bind::number("sid", a[1]), Bind::number("serial", a[2]),
       Bind::date("exec_start", a[3]), Bind::number("exec_id", a[4]), Bind::number("inst", a[5])});
  // SQL_ID and start time are the key of the queries below; without both, no execution can be
  // collected.
  if (hit.rows.empty() || hit.rows[0][0].is_null() || !hit.rows[0][2].is_stamp()) return false;
  const std::vector<Value>& key = hit.rows[0];

  // Reads again by key alone, because the arguments may have matched just one process. Given the
  // SID of a parallel server, the report still covers the coordinator and all other servers. The
  // execution id has its own null test, since in SQL a comparison with null is never true.
  const Result rows = db.query(std::string("SELECT ") + kEntryColumns +
                                   " FROM GV$SQL_MONITOR WHERE SQL_ID = :sql_id AND SQL_EXEC_START = :exec_start"
                                   " AND (SQL_EXEC_ID = :exec_id OR (SQL_EXEC_ID IS NULL AND :exec_id IS NULL))"
                                   " ORDER BY INST_ID, SID",
                               {Bind::text("sql_id", key[0]), Bind::date("exec_start", key[2]),
                                Bind::number("exec_id", key[1])});
  // The coordinator is the entry that is no parallel execution server.
  std::size_t qc = 0;
  // The first row without a server number is taken. If every row has one, qc stays 0 and the first
  // row stands in for the coordinator.
  for (std::size_t i = 0; i < rows.rows.size(); ++i)
    if (rows.rows[i][3].is_null()) {
      qc = i;
      break;
    }
  const std::vector<Value>& c = rows.rows.at(qc);
  // From here the indexes count on from entry_of's columns, starting with STATUS at 21.
  x.status = text_or_empty(c[21]);
  x.username = text_or_empty(c[22]);
  x.module = text_or_empty(c[23]);
  x.action = text_or_empty(c[24]);
  x.service = text_or_empty(c[25]);
  x.program = text_or_empty(c[26]);
  x.sql_text = text_or_empty(c[27]);
  x.error_number = text_or_empty(c[28]);
  x.error_message = text_or_empty(c[29]);
  x.exec_id = number_or_zero(c[30]);
  x.plan_hash = c[31];
  x.first_refresh = c[32];
  x.last_refresh = c[33];
  x.maxdop = number_or_zero(c[34]);
  x.servers_allocated = number_or_zero(c[35]);
  x.sql_id = key[0].as_text();
  x.start = key[2].as_datetime();
  // The coordinator must go in first: the session fields below and report_of read entries[0] as
  // the coordinator.
  x.entries.push_back(entry_of(c));
  x.inst = x.entries[0].inst;
  x.sid = x.entries[0].sid;
  x.serial = x.entries[0].serial;
  std::vector<Entry> servers;
  for (std::size_t i = 0; i < rows.rows.size(); ++i)
    if (i != qc) servers.push_back(entry_of(rows.rows[i]));
  // Stable, so servers with the same number keep the query's order by instance and SID.
  std::stable_sort(servers.begin(), servers.end(), [](const Entry& l, const Entry& r) {
    return number_or_zero(l.px_server) < number_or_zero(r.px_server);
  });
  x.entries.insert(x.entries.end(), servers.begin(), servers.end());

  // Each plan line once: the coordinator's estimates, what every process
  // did on it added up.
  const Result lines = db.query(
      "SELECT P.PLAN_LINE_ID, P.PLAN_DEPTH, P.PLAN_OPERATION, P.PLAN_OPTIONS, P.PLAN_OBJECT_NAME,"
      " P.PLAN_CARDINALITY, P.PLAN_COST, P.FIRST_CHANGE_TIME, P.LAST_CHANGE_TIME, P.STARTS, P.OUTPUT_ROWS,"
      " P.STATUS, M.PX_SERVER#"
      " FROM GV$SQL_PLAN_MONITOR P JOIN GV$SQL_MONITOR M ON M.INST_ID = P.INST_ID AND M.KEY = P.KEY"
      " WHERE M.SQL_ID = :sql_id AND M.SQL_EXEC_START = :exec_start"
      " AND (M.SQL_EXEC_ID = :exec_id OR (M.SQL_EXEC_ID IS NULL AND :exec_id IS NULL))"
      " ORDER BY P.PLAN_LINE_ID",
      {Bind::text("sql_id", key[0]), Bind::date("exec_start", key[2]), Bind::number("exec_id", key[1])});
  // Maps a plan line id to its position in x.plan. Positions stay valid when the vector grows,
  // where pointers or references would not.
  std::map<long long, std::size_t> at;
  for (const std::vector<Value>& l : lines.rows) {
    // A row without a line id cannot be merged with anything and is skipped.
    if (!l[0].is_number()) continue;
    const auto id = static_cast<long long>(l[0].as_number());
    auto found = at.find(id);
    if (found == at.end()) {
      found = at.emplace(id, x.plan.size()).first;
      x.plan.emplace_back();
      x.plan.back().id = id;
    }
    PlanLine& p = x.plan[found->second];
    // The coordinator's row, the one without a server number, sets the description and estimates
    // even when a server's row came first. A server's row fills them only while the operation is
    // still empty, so a line that only servers report is described too.
    if (l[12].is_null() || p.operation.empty()) {
      p.depth = static_cast<long long>(number_or_zero(l[1]));
      // Operation and options make one text: "TABLE ACCESS" and "FULL" give "TABLE ACCESS FULL".
      p.operation = text_or_empty(l[2]) + (l[3].is_null() ? "" : " " + l[3].to_string());
      p.name = text_or_empty(l[4]);
      p.rows_estim = l[5];
      p.cost = l[6];
    }
    // The span runs from the earliest first change to the latest last change. Processes active
    // from second 2 to 5 and from second 3 to 9 give 2 to 9.
    if (l[7].is_stamp() && (!p.first_change.is_stamp() || l[7].as_datetime() < p.first_change.as_datetime()))
      p.first_change = l[7];
    if (l[8].is_stamp() && (!p.last_change.is_stamp() || l[8].as_datetime() > p.last_change.as_datetime()))
      p.last_change = l[8];
    // One process reporting either figure is enough to show actuals for the line.
    if (l[9].is_number() || l[10].is_number()) p.has_actuals = true;
    p.starts += number_or_zero(l[9]);
    p.output_rows += number_or_zero(l[10]);
    // The line counts as active while at least one process is still executing it.
    p.active = p.active || text_or_empty(l[11]) == "EXECUTING";
  }
  return true;
}

// --- how figures are written -----------------------------------------------

std::string integer(double v) {
  char buf[32];
  // Rounded first because %.0f on its own usually takes halves to the even neighbour: 2.5 is
  // written "3", not "2".
  std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
  return buf;
}

// Seconds: two decimals below 10, whole seconds from there.
std::string seconds(double v) {
  // The magnitude decides, so a negative figure gets the same precision: 3.14159 gives "3.14" and
  // 12.6 gives "13".
  if (std::fabs(v) < 10) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", oracle::round_number(v, 2));
    return buf;
  }
  return integer(v);
}

// A count in at most four digits and a unit: 410 000 is "410K".
std::string count(double v, double base, const char* const* units) {
  double n = std::round(v);
  int k = 0;
  // Each step divides by the base and rounds: 12345678 with base 1000 becomes 12346, then 12, and
  // is written "12M". 9999 stays as it is, while 10000 becomes "10K". The nullptr that ends the
  // units stops the loop, so a figure in the last unit keeps all its digits.
  while (n >= 10000 && units[k + 1] != nullptr) {
    n = std::round(n / base);
    ++k;
  }
  return integer(n) + units[k];
}

// Used for counts, in steps of 1000.
std::string amount(double v) {
  static const char* const kUnits[] = {"", "K", "M", "G", "T", nullptr};
  return count(v, 1000, kUnits);
}

std::string bytes(double v) {
  // In steps of 1024, but with the same limit of 10000 for moving on: 8192 stays "8192", and
  // 10485760 passes through 10240 KB to "10MB".
  static const char* const kUnits[] = {"", "KB", "MB", "GB", "TB", nullptr};
  return count(v, 1024, kUnits);
}

std::string stamp(const Value& v) {
  // Without a timestamp the text is empty, so the report keeps the label and shows no value.
  return v.is_stamp() ? oracle::date_to_char(v.as_datetime(), "MM/DD/YYYY HH24:MI:SS") : std::string();
}

// Keeps fractions of a second and is negative when the end lies before the start; callers clamp
// the result.
double seconds_between(DateTime from, DateTime to) { return static_cast<double>(to.micros() - from.micros()) / 1e6; }

// --- the report as rows of facts --------------------------------------------

struct Table {
  std::vector<std::pair<std::string, std::string>> headers;  // two header lines per column
  // Numeric columns are aligned right, by padding in text and by the cell class in HTML.
  std::vector<bool> numeric;
  std::vector<std::vector<std::string>> rows;
  // Needs one entry for each row, empty or not, because both renderers index it by row number.
  std::vector<std::string> markers;  // text before a row's first cell (the active plan line's "->")
};

// An empty error, plan or parallel title means the section is absent; the renderers test the title
// and not the table. The statistics have no such switch and are always printed.
struct Report {
  std::string sql_text;
  std::vector<std::pair<std::string, std::string>> information;
  std::string error_title, error_text;
  Table stats;
  std::string plan_title;
  Table plan;
  std::string parallel_title;
  Table parallel;
};

// Adds up all processes, so the elapsed time of a parallel execution can be well above its
// duration on the clock.
Table global_stats(const Execution& x) {
  Entry t;
  for (const Entry& e : x.entries) {
    t.elapsed += e.elapsed;
    t.queuing += e.queuing;
    t.cpu += e.cpu;
    t.io += e.io;
    t.application += e.application;
    t.concurrency += e.concurrency;
    t.cluster += e.cluster;
    t.plsql += e.plsql;
    t.fetches += e.fetches;
    t.gets += e.gets;
    t.read_reqs += e.read_reqs;
    t.read_bytes += e.read_bytes;
    t.write_reqs += e.write_reqs;
    t.write_bytes += e.write_bytes;
  }
  // The part of the elapsed time that no listed wait or CPU figure explains: 10 s elapsed with 6 s
  // of CPU and 3 s of IO leaves 1 s. PL/SQL time is not subtracted.
  const double other = t.elapsed - t.queuing - t.cpu - t.io - t.application - t.concurrency - t.cluster;
  struct Figure {
    const char* head1;
    const char* head2;
    double value;
    // Each figure brings its own formatter, so times, counts and bytes share one loop.
    std::string (*write)(double);
    bool always;
  };
  // The array order is the column order. A remainder under 0.005 s, negative ones included, is set
  // to zero: it would print as 0.00 at best, and as zero its column is dropped.
  const Figure figures[] = {{"Elapsed", "Time(s)", t.elapsed, seconds, true},
                            {"Queuing", "Time(s)", t.queuing, seconds, false},
                            {"Cpu", "Time(s)", t.cpu, seconds, true},
                            {"IO", "Waits(s)", t.io, seconds, false},
                            {"Application", "Waits(s)", t.application, seconds, false},
                            {"Concurrency", "Waits(s)", t.concurrency, seconds, false},
                            {"Cluster", "Waits(s)", t.cluster, seconds, false},
                            {"PL/SQL", "Time(s)", t.plsql, seconds, false},
                            {"Other", "Waits(s)", other >= 0.005 ? other : 0, seconds, false},
                            {"Fetch", "Calls", t.fetches, amount, false},
                            {"Buffer", "Gets", t.gets, amount, true},
                            {"Read", "Reqs", t.read_reqs, amount, false},
                            {"Read", "Bytes", t.read_bytes, bytes, false},
                            {"Write", "Reqs", t.write_reqs, amount, false},
                            {"Write", "Bytes", t.write_bytes, bytes, false}};
  Table table;
  // The table has a single row, which grows by one cell with each header kept.
  table.rows.emplace_back();
  for (const Figure& f : figures) {
    // Zero figures lose their column unless marked to stay; elapsed time, CPU and buffer gets
    // remain even at zero.
    if (!f.always && f.value == 0) continue;
    table.headers.emplace_back(f.head1, f.head2);
    table.numeric.push_back(true);
    table.rows[0].push_back(f.write(f.value));
  }
  table.markers.emplace_back();
  return table;
}

// The headers, the numeric flags and the cells of each row are three parallel lists of nine; a new
// column needs an entry in all of them.
Table plan_table(const Execution& x) {
  Table table;
  table.headers = {{"Id", ""},          {"Operation", ""}, {"Name", ""},      {"Rows", "(Estim)"}, {"Cost", ""},
                   {"Time", "Active(s)"}, {"Start", "Active"}, {"Execs", ""}, {"Rows", "(Actual)"}};
  table.numeric = {true, false, false, true, true, true, true, true, true};
  for (const PlanLine& p : x.plan) {
    std::string time_active, start_active;
    // Both times are needed; otherwise the two activity cells stay blank.
    if (p.first_change.is_stamp() && p.last_change.is_stamp()) {
      // Active time is at least one second, so a line that starts and ends at the same moment
      // shows 1. With a start at 10:00:00 and changes from 10:00:02 to 10:00:09, the cells read
      // "7" and "+2".
      time_active = integer(std::max(1.0, seconds_between(p.first_change.as_datetime(), p.last_change.as_datetime())));
      start_active = "+" + integer(std::max(0.0, seconds_between(x.start, p.first_change.as_datetime())));
    }
    // The indent of one blank per depth level is part of the cell text. Missing estimates and
    // actuals become blank cells, while a reported zero prints as "0".
    table.rows.push_back({std::to_string(p.id), std::string(static_cast<std::size_t>(p.depth), ' ') + p.operation,
                          p.name, p.rows_estim.is_number() ? amount(p.rows_estim.as_number()) : "",
                          p.cost.is_number() ? amount(p.cost.as_number()) : "", time_active, start_active,
                          p.has_actuals ? amount(p.starts) : "", p.has_actuals ? amount(p.output_rows) : ""});
    // Kept apart from the id so that each renderer can show the active line in its own way.
    table.markers.push_back(p.active ? "->" : "");
  }
  return table;
}

// One row for each process, in the order of x.entries: the coordinator, then the servers by
// number.
Table parallel_table(const Execution& x) {
  Table table;
  table.headers = {{"Name", ""},        {"Type", ""},     {"Inst", ""}, {"Server#", ""},
                   {"Elapsed", "Time(s)"}, {"Cpu", "Time(s)"}, {"IO", "Waits(s)"}, {"Buffer", "Gets"}};
  table.numeric = {false, false, true, true, true, true, true, true};
  for (const Entry& e : x.entries) {
    const bool qc = e.px_server.is_null();
    // The coordinator has fixed labels and no server number. A server without a set number is
    // listed under "Set 1". IO waits are left blank at zero, unlike the other figures.
    table.rows.push_back({qc ? "PX Coordinator" : e.process,
                          qc ? "QC" : "Set " + (e.px_set.is_number() ? integer(e.px_set.as_number()) : "1"),
                          integer(e.inst), qc ? "" : integer(number_or_zero(e.px_server)), seconds(e.elapsed),
                          seconds(e.cpu), e.io > 0 ? seconds(e.io) : "", amount(e.gets)});
    table.markers.emplace_back();
  }
  return table;
}

// Sections are filled in only when there is something to show, and a basic report ends after the
// global statistics.
Report report_of(const Execution& x, bool basic) {
  Report r;
  r.sql_text = x.sql_text;
  auto& info = r.information;
  // The rows are printed in the order they are added here.
  info.emplace_back("Status", x.status);
  info.emplace_back("Instance ID", integer(x.inst));
  // Gives "APP (17:4021)" for user APP, SID 17 and serial 4021; without a user name only the
  // brackets remain.
  info.emplace_back("Session", (x.username.empty() ? "" : x.username + " ") + "(" + integer(x.sid) + ":" +
                                   integer(x.serial) + ")");
  info.emplace_back("SQL ID", x.sql_id);
  info.emplace_back("SQL Execution ID", integer(x.exec_id));
  info.emplace_back("Execution Started", stamp(Value(x.start)));
  info.emplace_back("First Refresh Time", stamp(x.first_refresh));
  info.emplace_back("Last Refresh Time", stamp(x.last_refresh));
  // Duration runs from the start to the last refresh, not to the present: 10:00:00 to 10:01:05
  // gives "65s". A refresh stamped before the start gives "0s".
  if (x.last_refresh.is_stamp())
    info.emplace_back("Duration", integer(std::max(0.0, seconds_between(x.start, x.last_refresh.as_datetime()))) + "s");
  // One of the two is enough for the row; the missing one is written as "-".
  if (!x.module.empty() || !x.action.empty())
    info.emplace_back("Module/Action", (x.module.empty() ? "-" : x.module) + "/" + (x.action.empty() ? "-" : x.action));
  if (!x.service.empty()) info.emplace_back("Service", x.service);
  if (!x.program.empty()) info.emplace_back("Program", x.program);
  // Counts the coordinator's fetches only, whereas the statistics table adds up those of all
  // processes.
  if (x.entries[0].fetches > 0) info.emplace_back("Fetch Calls", integer(x.entries[0].fetches));
  // Either a number or a message makes the error section appear.
  if (!x.error_number.empty() || !x.error_message.empty()) {
    r.error_title = "Error: ORA-" + x.error_number;
    r.error_text = x.error_message;
  }
  r.stats = global_stats(x);
  // Leaves the plan and parallel titles empty, which is what makes the renderers skip both
  // sections.
  if (basic) return r;
  if (!x.plan.empty()) {
    r.plan_title = "SQL Plan Monitoring Details (Plan Hash Value=" +
                   (x.plan_hash.is_number() ? integer(x.plan_hash.as_number()) : std::string("0")) + ")";
    r.plan = plan_table(x);
  }
  // More than one entry means that servers took part; a serial execution gets no parallel section.
  if (x.entries.size() > 1) {
    r.parallel_title = "Parallel Execution Details (DOP=" + integer(x.maxdop) +
                       " , Servers Allocated=" + integer(x.servers_allocated) + ")";
    r.parallel = parallel_table(x);
  }
  return r;
}

// --- TEXT ---------------------------------------------------------------------

std::size_t width_of(const std::string& s) { return rt::char_count(s); }

// A text that already fills the width is returned whole, never cut. The early return also keeps
// the unsigned subtraction below from wrapping.
std::string padded(const std::string& s, std::size_t w, bool right) {
  const std::size_t n = width_of(s);
  if (n >= w) return s;
  return right ? std::string(w - n, ' ') + s : s + std::string(w - n, ' ');
}

std::string centred(const std::string& s, std::size_t w) {
  const std::size_t n = width_of(s);
  if (n >= w) return s;
  // An odd blank goes to the right: "Id" in a width of 5 gets one blank before it and two after.
  const std::size_t left = (w - n) / 2;
  return std::string(left, ' ') + s + std::string(w - n - left, ' ');
}

// Works in two passes, since every column width must be known before the first rule is written.
void text_table(const Table& t, std::string& out) {
  std::size_t marker = 0;
  // The widest marker of the table; 0 when no row has one, and then no room is reserved.
  for (const std::string& m : t.markers) marker = std::max(marker, m.size());
  std::vector<std::size_t> w;
  for (std::size_t c = 0; c < t.headers.size(); ++c) {
    std::size_t n = std::max(width_of(t.headers[c].first), width_of(t.headers[c].second));
    // The first cell leaves room for the active line's marker and a blank.
    for (const auto& row : t.rows) n = std::max(n, width_of(row[c]) + (c == 0 && marker ? marker + 1 : 0));
    w.push_back(n);
  }
  // One for the opening bar, then each column adds its width, two blanks and a bar: widths 4 and 6
  // give 1 + 7 + 9 = 17.
  std::size_t total = 1;
  for (std::size_t n : w) total += n + 3;
  const std::string rule(total, '=');
  out += rule + "\n";
  // Both header lines are written even if the second is blank in every column.
  for (int line = 0; line < 2; ++line) {
    out += "|";
    for (std::size_t c = 0; c < w.size(); ++c)
      out += " " + centred(line == 0 ? t.headers[c].first : t.headers[c].second, w[c]) + " |";
    out += "\n";
  }
  out += rule + "\n";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    out += "|";
    for (std::size_t c = 0; c < w.size(); ++c) {
      std::string cell = t.rows[r][c];
      if (c == 0) {
        const std::string m = t.markers[r];
        // The marker keeps to the left edge and the cell is padded in what remains: with width 5,
        // id 12 of an active line becomes "-> 12". The room reserved above makes the width at
        // least the marker's size, so the subtraction cannot wrap.
        out += " " + m + padded(cell, w[c] - m.size(), t.numeric[c]) + " |";
      } else {
        out += " " + padded(cell, w[c], t.numeric[c]) + " |";
      }
    }
    out += "\n";
  }
  out += rule + "\n";
}

// The underline has the length passed in, whatever the length of the title.
std::string heading(const std::string& title, char underline, std::size_t length) {
  return title + "\n" + std::string(length, underline) + "\n";
}

std::string as_text(const Report& r) {
  std::string out = "SQL Monitoring Report\n\n";
  out += heading("SQL Text", '-', 30);
  out += r.sql_text + "\n" + std::string(30, '-') + "\n\n";
  out += heading("Global Information", '-', 30);
  // The longest label sets the column, so that all the colons line up.
  std::size_t label = 0;
  for (const auto& [name, value] : r.information) label = std::max(label, width_of(name));
  for (const auto& [name, value] : r.information) out += " " + padded(name, label + 2, false) + ":  " + value + "\n";
  out += "\n";
  if (!r.error_title.empty()) out += heading(r.error_title, '-', 30) + r.error_text + "\n" + std::string(30, '-') + "\n\n";
  out += "Global Stats\n";
  text_table(r.stats, out);
  // Set by report_of only when the plan has lines and the report is not basic.
  if (!r.plan_title.empty()) {
    out += "\n" + r.plan_title + "\n";
    text_table(r.plan, out);
  }
  if (!r.parallel_title.empty()) {
    out += "\n" + r.parallel_title + "\n";
    text_table(r.parallel, out);
  }
  return out;
}

// --- HTML ---------------------------------------------------------------------

std::string escaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // Goes through the input once, character by character, so the ampersands of inserted entities
  // are not escaped again: "a<b" gives "a&lt;b".
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void html_table(const Table& t, std::string& out) {
  out += "<table>\n<tr>";
  // The two header lines become one heading, "Time Active(s)"; an empty second line adds no
  // trailing blank.
  for (const auto& [h1, h2] : t.headers) out += "<th>" + escaped(h2.empty() ? h1 : h1 + " " + h2) + "</th>";
  out += "</tr>\n";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    // The marker's text is not printed here; it only selects the class that colours the row.
    out += t.markers[r].empty() ? "<tr>" : "<tr class=\"active\">";
    for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
      std::string cell = t.rows[r][c];
      // An operation's indent, kept by the browser.
      std::size_t lead = 0;
      while (lead < cell.size() && cell[lead] == ' ') ++lead;
      // The entities are added outside escaped(), which would turn their ampersands into visible
      // text. Only leading blanks are converted; blanks inside the cell stay as they are.
      std::string shown;
      for (std::size_t i = 0; i < lead; ++i) shown += "&nbsp;";
      shown += escaped(cell.substr(lead));
      out += (t.numeric[c] ? "<td class=\"n\">" : "<td>") + shown + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// Keeps the same sections, order and title tests as as_text, so a section added to one belongs in
// the other too.
std::string as_html(const Report& r) {
  std::string out =
      "<!DOCTYPE html>\n<html>\n<head>\n<title>SQL Monitoring Report</title>\n<style type=\"text/css\">\n"
      "body {font: 10pt Arial, Helvetica, sans-serif; color: black; background: white;}\n"
      "table {border-collapse: collapse; margin-bottom: 12px;}\n"
      "th, td {border: 1px solid #999999; padding: 2px 6px;}\n"
      "th {background: #0066cc; color: white; text-align: left;}\n"
      "td.n {text-align: right;}\n"
      "tr.active td {background: #ffff99;}\n"
      "pre {font-family: Courier New, Courier, monospace;}\n"
      "</style>\n</head>\n<body>\n<h1>SQL Monitoring Report</h1>\n";
  out += "<h2>SQL Text</h2>\n<pre>" + escaped(r.sql_text) + "</pre>\n";
  out += "<h2>Global Information</h2>\n<table>\n";
  for (const auto& [name, value] : r.information)
    out += "<tr><th>" + escaped(name) + "</th><td>" + escaped(value) + "</td></tr>\n";
  out += "</table>\n";
  if (!r.error_title.empty())
    out += "<h2>" + escaped(r.error_title) + "</h2>\n<pre>" + escaped(r.error_text) + "</pre>\n";
  out += "<h2>Global Stats</h2>\n";
  html_table(r.stats, out);
  if (!r.plan_title.empty()) {
    out += "<h2>" + escaped(r.plan_title) + "</h2>\n";
    html_table(r.plan, out);
  }
  if (!r.parallel_title.empty()) {
    out += "<h2>" + escaped(r.parallel_title) + "</h2>\n";
    html_table(r.parallel, out);
  }
  return out + "</body>\n</html>\n";
}

// --- the routine ----------------------------------------------------------------

std::string upper(std::string s) {
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char may hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Parameters in Oracle's order, up to TYPE; those from START_TIME_FILTER to
// LAST_REFRESH_TIME are not modelled and must keep their defaults.
constexpr std::size_t kFirstUnmodelled = 6, kReportLevel = 16, kType = 17;

Value report_sql_monitor(Database& db, Args& a) {
  // Looks up its own registration to read the declared defaults, so the routine has to be
  // registered in DBMS_SQLTUNE under this name.
  const Routine* self = find_routine("DBMS_SQLTUNE.REPORT_SQL_MONITOR");
  for (std::size_t i = kFirstUnmodelled; i < kReportLevel; ++i) {
    const Param& p = self->params[i];
    const Value& v = a[i];
    // A null argument matches only a null default; other values are compared as text.
    // BUCKET_MAX_COUNT passes with 128 but not with 64, and an explicit null for EVENT_DETAIL is
    // not its default "YES".
    const bool as_default = v.is_null() ? p.default_value.is_null() : v.to_string() == p.default_value.to_string();
    if (!as_default) unsupported("DBMS_SQLTUNE.REPORT_SQL_MONITOR with " + p.name);
  }
  const std::string type = upper(text_or_empty(a[kType]));
  // Tested before the general check, so that these two are reported as unsupported and not as
  // invalid types. A null TYPE becomes an empty text and ends up as invalid.
  if (type == "XML" || type == "ACTIVE") unsupported("DBMS_SQLTUNE.REPORT_SQL_MONITOR of TYPE '" + type + "'");
  if (type != "TEXT" && type != "HTML") raise(20000, "invalid report type: '" + text_or_empty(a[kType]) + "'");
  // Only the beginning is compared, so text after BASIC makes no difference. All other levels,
  // null included, give the full report.
  const bool basic = upper(text_or_empty(a[kReportLevel])).rfind("BASIC", 0) == 0;

  Execution x;
  // No matching execution is not an error: the caller gets an empty Value instead of a report.
  if (!find_execution(db, a, x)) return Value();
  const Report r = report_of(x, basic);
  return Value(type == "TEXT" ? as_text(r) : as_html(r));
}

}  // namespace

Routine report_sql_monitor_routine() {
  Routine r;
  r.name = "REPORT_SQL_MONITOR";
  // The positions are used elsewhere: 0 to 5 by find_execution, 6 to 15 by the check for
  // unmodelled parameters, 16 and 17 by the constants for level and type. Each parameter has a
  // default, so the function can be called with no arguments.
  r.params = {param("SQL_ID", ValueType::Text, Value()),
              param("SESSION_ID", ValueType::Number, Value()),
              param("SESSION_SERIAL", ValueType::Number, Value()),
              param("SQL_EXEC_START", ValueType::DateTime, Value()),
              param("SQL_EXEC_ID", ValueType::Number, Value()),
              param("INST_ID", ValueType::Number, Value()),
              param("START_TIME_FILTER", ValueType::DateTime, Value()),
              param("END_TIME_FILTER", ValueType::DateTime, Value()),
              param("INSTANCE_ID_FILTER", ValueType::Number, Value()),
              param("PARALLEL_FILTER", ValueType::Text, Value()),
              param("PLAN_LINE_FILTER", ValueType::Number, Value()),
              param("EVENT_DETAIL", ValueType::Text, Value("YES")),
              param("BUCKET_MAX_COUNT", ValueType::Number, Value(128)),
              param("BUCKET_INTERVAL", ValueType::Number, Value()),
              param("BASE_PATH", ValueType::Text, Value()),
              param("LAST_REFRESH_TIME", ValueType::DateTime, Value()),
              param("REPORT_LEVEL", ValueType::Text, Value("TYPICAL")),
              param("TYPE", ValueType::Text, Value("TEXT"))};
  r.returns = ValueType::Text;
  r.function = report_sql_monitor;
  return r;
}

}  // namespace orvex::simdb
