// DBMS_WORKLOAD_REPOSITORY: the report table functions. AWR_REPORT_TEXT and
// AWR_REPORT_HTML report one instance between two of its snapshots;
// AWR_GLOBAL_REPORT_TEXT and AWR_GLOBAL_REPORT_HTML every instance (or those
// of a list "1,3") that holds both snapshots. Each row of column OUTPUT is
// one line of the report.
//
// A report is built from the repository's rows of its range alone: the two
// snapshots (DBA_HIST_SNAPSHOT), the instances (DBA_HIST_DATABASE_INSTANCE),
// the time model at both (DBA_HIST_SYS_TIME_MODEL: "DB time", "DB CPU"),
// and the SQL statistics of the intervals between them (DBA_HIST_SQLSTAT,
// with the texts of DBA_HIST_SQLTEXT). Refusals are Oracle's ORA-20200:
// a snapshot the database and instance do not hold, an end that is not
// after the begin, an instance restarted between the two.
//
// ASH_REPORT_TEXT/HTML and ASH_GLOBAL_REPORT_TEXT/HTML are registered with
// their parameters, so that statements naming them run; they report no
// lines.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/front/oracle_format.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {

namespace {

using oracle::date_to_char;
using oracle::number_text;
using oracle::number_to_char;

// Statements each SQL section lists.
constexpr std::size_t kTopSql = 10;
// Characters of a statement's text a text report shows.
constexpr std::size_t kTextWidth = 80;

// One snapshot as one instance holds it. The start-up time is what shows whether two snapshots
// belong to the same run of the instance.
struct Snap {
  double snap_id = 0;
  DateTime startup, begin_interval, end_interval;
};

// Filled in two steps: gather sets the number and the two snapshots, then fill_instance reads
// those to find the names and the time model figures.
struct InstanceFacts {
  double number = 0;
  std::string db_name, instance_name, host_name, version, parallel;
  DateTime startup;
  Snap begin, end;
  double db_time = 0;  // microseconds over the range
  double db_cpu = 0;
};

// One statement's figures, summed over the instances of the report, with elapsed and cpu in
// microseconds. The measures are all double so that a pointer to member can choose the one a
// section sorts by.
struct SqlFacts {
  std::string sql_id, module, text;
  double elapsed = 0, cpu = 0, gets = 0, reads = 0, executions = 0;
};

// What both renderers read; they run no queries of their own. The totals db_time, db_cpu and gets
// are the wholes for the %Total columns.
struct Report {
  double dbid = 0;
  double bid = 0, eid = 0;
  bool global = false;
  std::vector<InstanceFacts> instances;
  std::vector<SqlFacts> sql;
  double db_time = 0, db_cpu = 0, gets = 0;
};

std::string id_text(double v) { return number_text(v); }

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter
// such as "é" counts as one.
std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first `width` characters of a UTF-8 text.
std::string utf8_prefix(const std::string& s, std::size_t width) {
  std::size_t n = 0, i = 0;
  for (; i < s.size(); ++i) {
    // The cut falls just before the byte that starts the next character, so the last one kept
    // retains its continuation bytes. With width 1, "éa" passes both bytes of "é" and stops at
    // "a", giving i = 2.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == width) break;
      ++n;
    }
  }
  return s.substr(0, i);
}

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

// Null and anything else that is not a number count as 0, so a null sum adds nothing to a total.
double number_of(const Value& v) { return v.is_number() ? v.as_number() : 0; }

[[noreturn]] void refuse(const std::string& message) { raise(20200, message); }

// The snapshots bid and eid of one instance; nullopt for one not held.
std::pair<std::optional<Snap>, std::optional<Snap>> snapshots(Database& db, double dbid, double inst, double bid,
                                                              double eid) {
  const Result r = db.query(
      "SELECT SNAP_ID, STARTUP_TIME, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME FROM DBA_HIST_SNAPSHOT"
      " WHERE DBID = :dbid AND INSTANCE_NUMBER = :inst AND SNAP_ID IN (:bid, :eid)",
      {Bind::number("dbid", Value(dbid)), Bind::number("inst", Value(inst)), Bind::number("bid", Value(bid)),
       Bind::number("eid", Value(eid))});
  std::optional<Snap> b, e;
  for (const auto& row : r.rows) {
    Snap s{number_of(row[0]), row[1].as_datetime(), row[2].as_datetime(), row[3].as_datetime()};
    // Two separate tests, not an else: when bid equals eid, the one row fills both, and gather
    // then refuses the range by its order check. If several rows match, the first is kept.
    if (s.snap_id == bid && !b) b = s;
    if (s.snap_id == eid && !e) e = s;
  }
  return {b, e};
}

// The instances of the database that hold a snapshot of the range.
std::vector<double> instances_of(Database& db, double dbid, double bid, double eid) {
  // An instance that holds just one of the two snapshots is returned as well. gather leaves it out
  // of the report but needs it to tell which snapshot is missing.
  const Result r = db.query(
      "SELECT DISTINCT INSTANCE_NUMBER FROM DBA_HIST_SNAPSHOT WHERE DBID = :dbid AND SNAP_ID IN (:bid, :eid)"
      " ORDER BY INSTANCE_NUMBER",
      {Bind::number("dbid", Value(dbid)), Bind::number("bid", Value(bid)), Bind::number("eid", Value(eid))});
  std::vector<double> out;
  for (const auto& row : r.rows)
    if (row[0].is_number()) out.push_back(row[0].as_number());
  return out;
}

// "1,3" (blanks allowed) as instance numbers; an empty list is every one.
std::vector<double> instance_list(const Value& v) {
  std::vector<double> out;
  std::string item;
  // The added comma closes the last item, so the loop needs no extra step after it: "1,3" is read
  // as "1,3,". Items that are empty or blank are skipped, so "1,,3" gives 1 and 3.
  const std::string text = text_of(v) + ",";
  for (char c : text) {
    if (c == ',') {
      std::size_t a = item.find_first_not_of(' ');
      if (a != std::string::npos) {
        const std::string t = item.substr(a, item.find_last_not_of(' ') - a + 1);
        char* end = nullptr;
        const double n = std::strtod(t.c_str(), &end);
        // The whole item must be a number: "3x" stops strtod at the "x" and is refused, as is an
        // item with no digits at all.
        if (end == t.c_str() || *end != '\0') raise(20200, "Invalid instance list: " + text_of(v));
        out.push_back(n);
      }
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

void fill_instance(Database& db, double dbid, InstanceFacts& f) {
  // The instance's row for the start-up its snapshots carry, else its latest.
  const Result r = db.query(
      "SELECT DB_NAME, INSTANCE_NAME, HOST_NAME, VERSION, PARALLEL, STARTUP_TIME FROM DBA_HIST_DATABASE_INSTANCE"
      " WHERE DBID = :dbid AND INSTANCE_NUMBER = :inst ORDER BY STARTUP_TIME DESC",
      {Bind::number("dbid", Value(dbid)), Bind::number("inst", Value(f.number))});
  // The rows come latest start-up first, so the front row is the fallback. With no row at all the
  // names stay empty and the report is still made.
  const std::vector<Value>* chosen = r.rows.empty() ? nullptr : &r.rows.front();
  for (const auto& row : r.rows) {
    // Start-up times match when they differ by less than a second, so a fraction kept on one side
    // does no harm: 10:00:00.4 against 10:00:00 is 400000 microseconds apart and matches, while a
    // full second does not.
    if (std::llabs(row[5].as_datetime().micros() - f.begin.startup.micros()) < 1000000) {
      chosen = &row;
      break;
    }
  }
  if (chosen) {
    f.db_name = text_of((*chosen)[0]);
    f.instance_name = text_of((*chosen)[1]);
    f.host_name = text_of((*chosen)[2]);
    f.version = text_of((*chosen)[3]);
    f.parallel = text_of((*chosen)[4]);
  }
  // Taken from the snapshot, since the row chosen above may be the fallback for a different
  // start-up.
  f.startup = f.begin.startup;
  const Result t = db.query(
      "SELECT SNAP_ID, STAT_NAME, VALUE FROM DBA_HIST_SYS_TIME_MODEL"
      " WHERE DBID = :dbid AND INSTANCE_NUMBER = :inst AND SNAP_ID IN (:bid, :eid)"
      " AND STAT_NAME IN ('DB time', 'DB CPU')",
      {Bind::number("dbid", Value(dbid)), Bind::number("inst", Value(f.number)),
       Bind::number("bid", Value(f.begin.snap_id)), Bind::number("eid", Value(f.end.snap_id))});
  for (const auto& row : t.rows) {
    // The time model counts up from the instance's start, so the range's figure is end minus
    // begin. The sign lets the rows come in any order: 900 at the end and 650 at the begin add up
    // to 250. The two ids must differ, which gather has checked by then.
    const double sign = number_of(row[0]) == f.end.snap_id ? 1 : -1;
    (text_of(row[1]) == "DB time" ? f.db_time : f.db_cpu) += sign * number_of(row[2]);
  }
}

void add_sql(Database& db, double dbid, const InstanceFacts& f, std::map<std::string, SqlFacts>& by_id) {
  // A snapshot's delta row covers the interval that ends at it, so the begin snapshot is left out
  // and the end one included: for 10 to 12, the rows of 11 and 12 are summed.
  const Result r = db.query(
      "SELECT SQL_ID, MAX(MODULE), SUM(ELAPSED_TIME_DELTA), SUM(CPU_TIME_DELTA), SUM(BUFFER_GETS_DELTA),"
      " SUM(DISK_READS_DELTA), SUM(EXECUTIONS_DELTA) FROM DBA_HIST_SQLSTAT"
      " WHERE DBID = :dbid AND INSTANCE_NUMBER = :inst AND SNAP_ID > :bid AND SNAP_ID <= :eid GROUP BY SQL_ID",
      {Bind::number("dbid", Value(dbid)), Bind::number("inst", Value(f.number)),
       Bind::number("bid", Value(f.begin.snap_id)), Bind::number("eid", Value(f.end.snap_id))});
  for (const auto& row : r.rows) {
    // The first sight of an id creates an entry with zero figures, and later instances add to it.
    // A statement that ran on two instances is thus one line of a global report.
    SqlFacts& s = by_id[text_of(row[0])];
    s.sql_id = text_of(row[0]);
    // The first instance with a module name decides it; later ones do not replace it.
    if (s.module.empty()) s.module = text_of(row[1]);
    s.elapsed += number_of(row[2]);
    s.cpu += number_of(row[3]);
    s.gets += number_of(row[4]);
    s.reads += number_of(row[5]);
    s.executions += number_of(row[6]);
  }
}

// Chooses and checks the instances first, then collects their figures, and last the statement
// texts. It raises when no instance can be reported, so the Report it returns has at least one;
// the renderers rely on that when they take instances.front().
Report gather(Database& db, const Value& dbid_v, const std::vector<double>& asked, bool global, const Value& bid_v,
              const Value& eid_v) {
  Report rep;
  rep.global = global;
  rep.dbid = number_of(dbid_v);
  rep.bid = number_of(bid_v);
  rep.eid = number_of(eid_v);
  const std::string b = id_text(rep.bid), e = id_text(rep.eid);
  std::vector<double> numbers = asked;
  // An empty list asks for the instances that the repository itself knows for these snapshots. A
  // list that was given is used as it is, and members lacking a snapshot are dropped below.
  if (global && numbers.empty()) numbers = instances_of(db, rep.dbid, rep.bid, rep.eid);
  bool any_begin = false, any_end = false, any_restart = false;
  for (double inst : numbers) {
    auto [sb, se] = snapshots(db, rep.dbid, inst, rep.bid, rep.eid);
    any_begin = any_begin || sb.has_value();
    any_end = any_end || se.has_value();
    // A report on one instance stops at the first thing missing. A global one goes on and just
    // records what it saw, because another instance may still hold both snapshots.
    if (!global) {
      if (!sb) refuse("Begin Snapshot Id " + b + " does not exist for this database/instance");
      if (!se) refuse("End Snapshot Id " + e + " does not exist for this database/instance");
    }
    if (!sb || !se) continue;
    // Tested after both snapshots are known to exist, so a missing one is named first. The ids are
    // the same for the whole report, so a global report is refused here too and not just short of
    // one instance.
    if (rep.eid <= rep.bid) refuse("End Snapshot Id " + e + " must be greater than Begin Snapshot Id " + b);
    // A restart sets the counters back to zero, so end minus begin would mean nothing. One
    // instance is refused; a global report leaves the restarted instance out and keeps the others.
    if (sb->startup != se->startup) {
      if (!global) refuse("The instance was shutdown between snapshots " + b + " and " + e);
      any_restart = true;
      continue;
    }
    InstanceFacts f;
    f.number = inst;
    f.begin = *sb;
    f.end = *se;
    rep.instances.push_back(std::move(f));
  }
  // Nothing was left to report, so the flags from the loop choose the reason, the most basic
  // first. The last refusal covers snapshots that both exist but never on the same instance, for
  // example the begin on instance 1 alone and the end on instance 2 alone.
  if (global && rep.instances.empty()) {
    if (!any_begin) refuse("Begin Snapshot Id " + b + " does not exist for this database/instance");
    if (!any_end) refuse("End Snapshot Id " + e + " does not exist for this database/instance");
    if (rep.eid <= rep.bid) refuse("End Snapshot Id " + e + " must be greater than Begin Snapshot Id " + b);
    if (any_restart) refuse("The instance was shutdown between snapshots " + b + " and " + e);
    refuse("Begin Snapshot Id " + b + " does not exist for this database/instance");
  }
  std::map<std::string, SqlFacts> by_id;
  for (InstanceFacts& f : rep.instances) {
    // This must come before the sums below, which add the db_time and db_cpu it works out.
    fill_instance(db, rep.dbid, f);
    add_sql(db, rep.dbid, f, by_id);
    rep.db_time += f.db_time;
    rep.db_cpu += f.db_cpu;
  }
  for (auto& [id, s] : by_id) {
    // The gets total is the sum over the statements found, not a figure of the instance as DB time
    // is. It is read before the entry is moved away on the next line.
    rep.gets += s.gets;
    rep.sql.push_back(std::move(s));
  }
  // Texts only of the statements a section lists.
  const auto top = [&](double SqlFacts::*m) {
    // Holds pointers into rep.sql, so that the texts found below land in the report itself.
    // rep.sql must not grow or be reordered while they are in use.
    std::vector<SqlFacts*> v;
    for (SqlFacts& s : rep.sql) v.push_back(&s);
    // Equal figures keep their order in rep.sql, which is by SQL id because it was filled from the
    // map. ordered() sorts and cuts the same way, so the statements given a text here are those
    // the sections list; change the two together.
    std::stable_sort(v.begin(), v.end(), [m](const SqlFacts* x, const SqlFacts* y) { return x->*m > y->*m; });
    if (v.size() > kTopSql) v.resize(kTopSql);
    return v;
  };
  // The three lists overlap, so at most 30 statements are looked up, three times kTopSql, however
  // many ran in the range.
  for (double SqlFacts::*m : {&SqlFacts::elapsed, &SqlFacts::cpu, &SqlFacts::gets}) {
    for (SqlFacts* s : top(m)) {
      // A statement already handled for an earlier measure is not queried again.
      if (!s->text.empty()) continue;
      const Result t = db.query("SELECT SQL_TEXT FROM DBA_HIST_SQLTEXT WHERE DBID = :dbid AND SQL_ID = :sql_id",
                                {Bind::number("dbid", Value(rep.dbid)), Bind::text("sql_id", Value(s->sql_id))});
      if (!t.rows.empty()) s->text = text_of(t.rows[0][0]);
      // The blank marks the lookup as done, so a statement without a text is not queried again for
      // the next measure. one_line strips it, so it never shows in a report.
      if (s->text.empty()) s->text = " ";  // looked up: none kept
    }
  }
  return rep;
}

// --- common figures ----------------------------------------------------------

double elapsed_minutes(const InstanceFacts& f) {
  // From the moment the begin snapshot was taken to the moment the end one was, since the begin
  // snapshot's own interval lies before the range. 3600000000 microseconds divided by 60e6 are 60
  // minutes.
  return static_cast<double>(f.end.end_interval.micros() - f.begin.end_interval.micros()) / 60e6;
}

// A number in an Oracle format model, without the blanks that pad it.
std::string fixed(double v, const char* format) {
  std::string t = number_to_char(v, format);
  // The model pads its result to full width. The blanks are removed here so that the text report
  // can pad to its own column widths and the HTML cells carry none.
  const std::size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::string pct(double part, double whole) {
  // A whole of zero, as on an idle instance, gives an empty cell instead of a division by zero.
  // Otherwise a part of 1 in 4 gives "25.0".
  if (whole <= 0) return "";
  return fixed(100 * part / whole, "990.0");
}

std::string snap_time(DateTime t) { return date_to_char(t, "DD-Mon-RR HH24:MI:SS"); }

std::string pad_left(const std::string& s, std::size_t w) {
  // Widths are counted in characters, because padding by bytes would shift the columns after an
  // accented name. A text wider than w is returned whole, never cut.
  const std::size_t n = utf8_length(s);
  return n >= w ? s : std::string(w - n, ' ') + s;
}
std::string pad_right(const std::string& s, std::size_t w) {
  const std::size_t n = utf8_length(s);
  return n >= w ? s : s + std::string(w - n, ' ');
}

// The statement's text on one line, cut to `width` characters.
std::string one_line(const std::string& text, std::size_t width) {
  std::string flat;
  // Each break or tab becomes one blank, so a Windows line end leaves two. Blanks within the text
  // are kept, as they may belong to a literal in the statement.
  for (char c : text) flat += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  return utf8_prefix(flat, width);
}

// The statements a section lists, largest figure first. The pointers refer to rep.sql and are
// valid while rep is.
std::vector<const SqlFacts*> ordered(const Report& rep, double SqlFacts::*m) {
  std::vector<const SqlFacts*> v;
  for (const SqlFacts& s : rep.sql) v.push_back(&s);
  std::stable_sort(v.begin(), v.end(), [m](const SqlFacts* x, const SqlFacts* y) { return x->*m > y->*m; });
  if (v.size() > kTopSql) v.resize(kTopSql);
  return v;
}

std::string per_exec(double v, double executions, const char* format) {
  // A statement can have time or gets in the range with an execution count of zero; it then shows
  // "N/A" where the average would be.
  return executions > 0 ? fixed(v / executions, format) : "N/A";
}

std::string instance_names(const Report& rep) {
  std::string out;
  for (const InstanceFacts& f : rep.instances) out += (out.empty() ? "" : ", ") + f.instance_name;
  return out;
}

// --- text --------------------------------------------------------------------

// One column of a text section: its width and its two header lines.
struct TextColumn {
  // The width sets the dashes and the padding of the cells; a header text longer than it would
  // push the following columns to the right.
  std::size_t width;
  const char* head1;
  const char* head2;
};

// The pointer m does two jobs: it is the sort key handed to ordered(), and it picks the columns.
// Anything other than elapsed or cpu is laid out as gets, so a new measure needs its own branch
// both for the columns and for the cells.
void text_sql_section(const Report& rep, Rows& out, const std::string& title, double SqlFacts::*m) {
  const InstanceFacts& first = rep.instances.front();
  const std::string where = rep.global ? "DB: " + first.db_name : "DB/Inst: " + first.db_name + "/" + first.instance_name;
  out.push_back({Value(pad_right(title, 36) + where + "  Snaps: " + id_text(rep.bid) + "-" + id_text(rep.eid))});
  out.push_back({Value("")});
  std::vector<TextColumn> cols;
  if (m == &SqlFacts::elapsed)
    cols = {{16, "Elapsed", "Time (s)"}, {11, "", "Executions"}, {13, "Elapsed Time", "per Exec (s)"},
            {6, "", "%Total"}, {6, "", "%CPU"}, {13, "", "SQL Id"}};
  else if (m == &SqlFacts::cpu)
    cols = {{16, "CPU", "Time (s)"}, {11, "", "Executions"}, {10, "CPU per", "Exec (s)"}, {6, "", "%Total"},
            {12, "Elapsed", "Time (s)"}, {13, "", "SQL Id"}};
  else
    cols = {{16, "", "Buffer Gets"}, {11, "", "Executions"}, {13, "Gets", "per Exec"}, {6, "", "%Total"},
            {12, "CPU", "Time (s)"}, {13, "", "SQL Id"}};
  const auto join = [&](const std::vector<std::string>& cells) {
    std::string line;
    // The cells are matched to cols by position, so a line must not have more cells than there are
    // columns. The last one is not padded, which leaves the SQL id at the left of its column under
    // its dashes; the others are set to the right.
    for (std::size_t i = 0; i < cells.size(); ++i)
      line += (i ? " " : "") + (i + 1 == cells.size() ? cells[i] : pad_left(cells[i], cols[i].width));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  std::vector<std::string> h1, h2, dashes;
  for (const TextColumn& c : cols) {
    h1.push_back(c.head1);
    h2.push_back(c.head2);
    dashes.push_back(std::string(c.width, '-'));
  }
  out.push_back({Value(join(h1))});
  out.push_back({Value(join(h2))});
  out.push_back({Value(join(dashes))});
  for (const SqlFacts* s : ordered(rep, m)) {
    std::vector<std::string> cells;
    // The order must be that of cols above. Seconds come from microseconds by 1e6, while the
    // percentages divide two figures of the same unit: 2500000 over 5 executions shows as 2.5 and
    // 0.50. %CPU is the share of the statement's own elapsed time, %Total that of the whole
    // report.
    if (m == &SqlFacts::elapsed)
      cells = {fixed(s->elapsed / 1e6, "999,999,990.0"), fixed(s->executions, "999,999,990"),
               per_exec(s->elapsed / 1e6, s->executions, "9,999,990.00"), pct(s->elapsed, rep.db_time),
               pct(s->cpu, s->elapsed), s->sql_id};
    else if (m == &SqlFacts::cpu)
      cells = {fixed(s->cpu / 1e6, "999,999,990.0"), fixed(s->executions, "999,999,990"),
               per_exec(s->cpu / 1e6, s->executions, "99,990.00"), pct(s->cpu, rep.db_cpu),
               fixed(s->elapsed / 1e6, "9,999,990.0"), s->sql_id};
    else
      cells = {fixed(s->gets, "999,999,999,990"), fixed(s->executions, "999,999,990"),
               per_exec(s->gets, s->executions, "9,999,999,990"), pct(s->gets, rep.gets),
               fixed(s->cpu / 1e6, "9,999,990.0"), s->sql_id};
    out.push_back({Value(join(cells))});
    if (!s->module.empty()) out.push_back({Value("Module: " + s->module)});
    const std::string text = one_line(s->text, kTextWidth);
    // A statement whose text was not kept has become empty by now and gets no line, so the number
    // of lines per statement varies.
    if (!text.empty()) out.push_back({Value(text)});
    out.push_back({Value("")});
  }
  out.push_back({Value("          -------------------------------------------------------------")});
  out.push_back({Value("")});
}

Rows text_report(const Report& rep) {
  Rows out;
  const auto line = [&](const std::string& s) { out.push_back({Value(s)}); };
  const InstanceFacts& first = rep.instances.front();
  line("WORKLOAD REPOSITORY report for");
  line("");
  line("DB Name         DB Id    Instance     Inst Num Startup Time    Release     RAC");
  line("------------ ----------- ------------ -------- --------------- ----------- ---");
  // The widths used here are those of the line of dashes above, 12, 11, 12, 8 and so on; a change
  // to one needs the other. A global report has one line per instance.
  for (const InstanceFacts& f : rep.instances)
    line(pad_right(f.db_name, 12) + " " + pad_left(id_text(rep.dbid), 11) + " " + pad_right(f.instance_name, 12) +
         " " + pad_left(id_text(f.number), 8) + " " + pad_right(date_to_char(f.startup, "DD-Mon-RR HH24:MI"), 15) +
         " " + pad_right(f.version, 11) + " " + f.parallel);
  line("");
  line("Host Name");
  line("----------------");
  for (const InstanceFacts& f : rep.instances) line(f.host_name);
  line("");
  if (!rep.global) {
    line("              Snap Id      Snap Time");
    line("            --------- -------------------");
    // The time shown is the end of the snapshot's interval, the same moment elapsed_minutes
    // measures from.
    line("Begin Snap: " + pad_left(id_text(first.begin.snap_id), 9) + " " + snap_time(first.begin.end_interval));
    line("  End Snap: " + pad_left(id_text(first.end.snap_id), 9) + " " + snap_time(first.end.end_interval));
    line("   Elapsed:            " + pad_left(fixed(elapsed_minutes(first), "999,990.00"), 10) + " (mins)");
    line("   DB Time:            " + pad_left(fixed(first.db_time / 60e6, "999,990.00"), 10) + " (mins)");
  } else {
    // The ids are printed once because the instances of a global report share them; their times
    // differ and go into the table below.
    line("Begin Snap: " + pad_left(id_text(rep.bid), 9));
    line("  End Snap: " + pad_left(id_text(rep.eid), 9));
    line("");
    line("   I# Instance     Begin Snap Time     End Snap Time       Elapsed (mins) DB Time (mins)");
    line("----- ------------ ------------------- ------------------- -------------- --------------");
    double elapsed = 0;
    for (const InstanceFacts& f : rep.instances) {
      // The sum adds up the instances' spans, although they cover the same period: two instances
      // over one hour show 120 minutes. That puts it on the same footing as the summed DB time
      // beside it.
      elapsed += elapsed_minutes(f);
      line(pad_left(id_text(f.number), 5) + " " + pad_right(f.instance_name, 12) + " " +
           snap_time(f.begin.end_interval) + " " + snap_time(f.end.end_interval) + " " +
           pad_left(fixed(elapsed_minutes(f), "999,990.00"), 14) + " " +
           pad_left(fixed(f.db_time / 60e6, "999,990.00"), 14));
    }
    // The 59 blanks span the first four columns of the header's dashes and the gap after each: 5 +
    // 12 + 19 + 19 + 4. In the next line "  Sum" takes 5 of them, which leaves 54.
    line(std::string(59, ' ') + "-------------- --------------");
    line("  Sum" + std::string(54, ' ') + pad_left(fixed(elapsed, "999,990.00"), 14) + " " +
         pad_left(fixed(rep.db_time / 60e6, "999,990.00"), 14));
  }
  line("");
  text_sql_section(rep, out, "SQL ordered by Elapsed Time", &SqlFacts::elapsed);
  text_sql_section(rep, out, "SQL ordered by CPU Time", &SqlFacts::cpu);
  text_sql_section(rep, out, "SQL ordered by Gets", &SqlFacts::gets);
  line("");
  line("End of Report");
  return out;
}

// --- HTML --------------------------------------------------------------------

std::string esc(const std::string& s) {
  std::string out;
  // Characters are read from s and written to a new string, so the ampersand of an entity just
  // added is not escaped a second time.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The cells are escaped here, so callers pass plain text; a cell escaped beforehand would show its
// entities. The tag and class are written as they are and must be fixed names.
std::string row_of(const std::vector<std::string>& cells, const char* tag, const char* cls) {
  std::string out = "<tr>";
  for (const std::string& c : cells) out += std::string("<") + tag + " class=\"" + cls + "\">" + esc(c) + "</" + tag + ">";
  return out + "</tr>";
}

void html_sql_section(const Report& rep, Rows& out, const std::string& title, double SqlFacts::*m) {
  out.push_back({Value("<h3 class=\"awr\">" + esc(title) + "</h3>")});
  out.push_back({Value("<table border=\"0\" width=\"800\" class=\"tdiff\">")});
  if (m == &SqlFacts::elapsed)
    out.push_back({Value(row_of({"Elapsed Time (s)", "Executions", "Elapsed Time per Exec (s)", "%Total", "%CPU",
                                 "SQL Id", "SQL Module", "SQL Text"},
                                "th", "awrbg"))});
  else if (m == &SqlFacts::cpu)
    out.push_back({Value(row_of({"CPU Time (s)", "Executions", "CPU per Exec (s)", "%Total", "Elapsed Time (s)",
                                 "SQL Id", "SQL Module", "SQL Text"},
                                "th", "awrbg"))});
  else
    out.push_back({Value(row_of({"Buffer Gets", "Executions", "Gets per Exec", "%Total", "CPU Time (s)", "SQL Id",
                                 "SQL Module", "SQL Text"},
                                "th", "awrbg"))});
  // The same statements in the same order as in the text report, but a statement is one table row,
  // with its module and text as cells and not as lines of their own.
  for (const SqlFacts* s : ordered(rep, m)) {
    std::vector<std::string> cells;
    if (m == &SqlFacts::elapsed)
      cells = {fixed(s->elapsed / 1e6, "999,999,990.00"), fixed(s->executions, "999,999,990"),
               per_exec(s->elapsed / 1e6, s->executions, "99,990.00"), pct(s->elapsed, rep.db_time),
               pct(s->cpu, s->elapsed)};
    else if (m == &SqlFacts::cpu)
      cells = {fixed(s->cpu / 1e6, "999,999,990.00"), fixed(s->executions, "999,999,990"),
               per_exec(s->cpu / 1e6, s->executions, "99,990.00"), pct(s->cpu, rep.db_cpu),
               fixed(s->elapsed / 1e6, "999,999,990.00")};
    else
      cells = {fixed(s->gets, "999,999,999,990"), fixed(s->executions, "999,999,990"),
               per_exec(s->gets, s->executions, "999,999,990.0"), pct(s->gets, rep.gets),
               fixed(s->cpu / 1e6, "999,999,990.00")};
    // The last three columns are alike in the three layouts, so the branches above supply the
    // first five cells and these complete the eight of the header.
    cells.push_back(s->sql_id);
    cells.push_back(s->module);
    // The text is cut before row_of escapes it, so the cut cannot fall inside an entity. The limit
    // counts the characters of the statement, and the escaped cell can be longer.
    cells.push_back(one_line(s->text, 1000));
    out.push_back({Value(row_of(cells, "td", "awrc"))});
  }
  out.push_back({Value("</table><p />")});
}

Rows html_report(const Report& rep) {
  Rows out;
  // A call makes one row of OUTPUT, so the page is complete only when the rows are put together in
  // order; tags opened in one row are closed in a later one.
  const auto line = [&](const std::string& s) { out.push_back({Value(s)}); };
  const InstanceFacts& first = rep.instances.front();
  const std::string title = "AWR Report for DB: " + first.db_name + ", Inst: " +
                            (rep.global ? instance_names(rep) : first.instance_name) + ", Snaps: " +
                            id_text(rep.bid) + "-" + id_text(rep.eid);
  line("<!DOCTYPE html>");
  line("<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + esc(title) + "</title>");
  line("<style type=\"text/css\">body.awr {font:bold 10pt Arial,Helvetica,Geneva,sans-serif;color:black;}"
       " h1.awr {font:bold 20pt Arial,Helvetica,Geneva,sans-serif;color:#336699;}"
       " h3.awr {font:bold 16pt Arial,Helvetica,Geneva,sans-serif;color:#336699;}"
       " th.awrbg {font:bold 8pt Arial,Helvetica,Geneva,sans-serif;color:White;background:#0066CC;}"
       " td.awrc {font:8pt Arial,Helvetica,Geneva,sans-serif;color:black;background:White;vertical-align:top;}"
       "</style></head><body class=\"awr\">");
  line("<h1 class=\"awr\">WORKLOAD REPOSITORY report for</h1>");
  line("<table border=\"0\" width=\"600\" class=\"tdiff\">");
  line(row_of({"DB Name", "DB Id", "Instance", "Inst num", "Startup Time", "Release", "RAC"}, "th", "awrbg"));
  for (const InstanceFacts& f : rep.instances)
    line(row_of({f.db_name, id_text(rep.dbid), f.instance_name, id_text(f.number),
                 date_to_char(f.startup, "DD-Mon-RR HH24:MI"), f.version, f.parallel},
                "td", "awrc"));
  line("</table><p />");
  line("<table border=\"0\" width=\"600\" class=\"tdiff\">");
  line(row_of({"Host Name", "Instance"}, "th", "awrbg"));
  for (const InstanceFacts& f : rep.instances) line(row_of({f.host_name, f.instance_name}, "td", "awrc"));
  line("</table><p />");
  line("<table border=\"0\" width=\"600\" class=\"tdiff\">");
  // The table is opened before the branch and closed after it, so both branches write rows only.
  // One instance gives a label and its value per row, a global report one row per instance.
  if (!rep.global) {
    line(row_of({"", "Snap Id", "Snap Time"}, "th", "awrbg"));
    line(row_of({"Begin Snap:", id_text(first.begin.snap_id), snap_time(first.begin.end_interval)}, "td", "awrc"));
    line(row_of({"End Snap:", id_text(first.end.snap_id), snap_time(first.end.end_interval)}, "td", "awrc"));
    line(row_of({"Elapsed:", "", fixed(elapsed_minutes(first), "999,990.00") + " (mins)"}, "td", "awrc"));
    line(row_of({"DB Time:", "", fixed(first.db_time / 60e6, "999,990.00") + " (mins)"}, "td", "awrc"));
  } else {
    line(row_of({"I#", "Instance", "Begin Snap:", "Begin Snap Time", "End Snap:", "End Snap Time", "Elapsed (mins)",
                 "DB Time (mins)"},
                "th", "awrbg"));
    for (const InstanceFacts& f : rep.instances)
      line(row_of({id_text(f.number), f.instance_name, id_text(f.begin.snap_id), snap_time(f.begin.end_interval),
                   id_text(f.end.snap_id), snap_time(f.end.end_interval), fixed(elapsed_minutes(f), "999,990.00"),
                   fixed(f.db_time / 60e6, "999,990.00")},
                  "td", "awrc"));
  }
  line("</table><p />");
  html_sql_section(rep, out, "SQL ordered by Elapsed Time", &SqlFacts::elapsed);
  html_sql_section(rep, out, "SQL ordered by CPU Time", &SqlFacts::cpu);
  html_sql_section(rep, out, "SQL ordered by Gets", &SqlFacts::gets);
  line("<p />End of Report");
  line("</body></html>");
  return out;
}

// --- the package -------------------------------------------------------------

Rows awr_report(Database& db, Args& a, bool html) {
  // The indexes follow snapshot_params: database, instance, begin, end. The fifth parameter,
  // L_OPTIONS, is accepted but not read. A null instance becomes 0 and is then looked up like any
  // other number.
  const Report rep = gather(db, a[0], {number_of(a[1])}, false, a[2], a[3]);
  return html ? html_report(rep) : text_report(rep);
}

Rows awr_global_report(Database& db, Args& a, bool html) {
  // The instance argument is a text here. A null or blank one yields an empty list, which gather
  // takes to mean the instances that hold the snapshots.
  const Report rep = gather(db, a[0], instance_list(a[1]), true, a[2], a[3]);
  return html ? html_report(rep) : text_report(rep);
}

Routine table_function(std::string name, std::vector<Param> params, std::function<Rows(Database&, Args&)> body) {
  Routine r;
  r.kind = Routine::TableFunction;
  r.name = std::move(name);
  r.params = std::move(params);
  // The single column means that a body must return rows of exactly one value, as the renderers'
  // line helpers do.
  r.columns = {{"OUTPUT", ValueType::Text}};
  r.table = std::move(body);
  return r;
}

// The type of the instance parameter is what separates the two kinds of report: a number for one
// instance, a text for a list. Only L_OPTIONS has a default.
std::vector<Param> snapshot_params(ValueType instance) {
  return {param("L_DBID", ValueType::Number), param("L_INST_NUM", instance), param("L_BID", ValueType::Number),
          param("L_EID", ValueType::Number), param("L_OPTIONS", ValueType::Number, Value(0))};
}

std::vector<Param> ash_params(ValueType instance) {
  std::vector<Param> p = {param("L_DBID", ValueType::Number), param("L_INST_NUM", instance),
                          param("L_BTIME", ValueType::DateTime), param("L_ETIME", ValueType::DateTime),
                          param("L_OPTIONS", ValueType::Number, Value(0)),
                          param("L_SLOT_WIDTH", ValueType::Number, Value(0))};
  // These filters default to null, so a call may leave them out. The names are plain char
  // pointers, hence the std::string around them: comparing them directly would compare addresses
  // and not the letters.
  for (const char* n : {"L_SID", "L_SQL_ID", "L_WAIT_CLASS", "L_SERVICE_HASH", "L_MODULE", "L_ACTION",
                        "L_CLIENT_ID", "L_PLSQL_ENTRY"})
    p.push_back(param(n, std::string(n) == "L_SID" || std::string(n) == "L_SERVICE_HASH" ? ValueType::Number
                                                                                          : ValueType::Text,
                      Value()));
  p.push_back(param("L_DATA_SRC", ValueType::Number, Value(0)));
  return p;
}

Rows no_lines(Database&, Args&) { return {}; }

Package make() {
  Package p;
  p.name = "DBMS_WORKLOAD_REPOSITORY";
  p.routines = {
      table_function("AWR_REPORT_TEXT", snapshot_params(ValueType::Number),
                     [](Database& db, Args& a) { return awr_report(db, a, false); }),
      table_function("AWR_REPORT_HTML", snapshot_params(ValueType::Number),
                     [](Database& db, Args& a) { return awr_report(db, a, true); }),
      table_function("AWR_GLOBAL_REPORT_TEXT", snapshot_params(ValueType::Text),
                     [](Database& db, Args& a) { return awr_global_report(db, a, false); }),
      table_function("AWR_GLOBAL_REPORT_HTML", snapshot_params(ValueType::Text),
                     [](Database& db, Args& a) { return awr_global_report(db, a, true); }),
      table_function("ASH_REPORT_TEXT", ash_params(ValueType::Number), no_lines),
      table_function("ASH_REPORT_HTML", ash_params(ValueType::Number), no_lines),
      table_function("ASH_GLOBAL_REPORT_TEXT", ash_params(ValueType::Text), no_lines),
      table_function("ASH_GLOBAL_REPORT_HTML", ash_params(ValueType::Text), no_lines),
  };
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
