// DBMS_XPLAN: DISPLAY_CURSOR, the plan of a cursor of the current instance as
// Oracle prints it, built from GV$SQL and GV$SQL_PLAN; DISPLAY, the plans
// that a filter selects from a plan view (GV$SQL_PLAN, any instance's), in
// the same layout; DISPLAY_AWR, the plans the workload repository keeps for
// a SQL ID (DBA_HIST_SQL_PLAN, with its text from DBA_HIST_SQLTEXT).

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simdb/database.h"
#include "simdb/front/oracle_format.h"
#include "simdb/packages/packages.h"
#include "simdb/front/sql_lexer.h"

namespace orvex::simdb {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string integer_text(const Value& v) {
  if (!v.is_number()) return v.is_null() ? "" : v.to_string();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v.as_number());
  return buf;
}

// Rows, bytes and cost in at most five characters: 123456 -> "123K".
std::string scaled(const Value& v) {
  if (!v.is_number()) return "";
  double n = std::round(v.as_number());
  static const char* const kSuffix[] = {"", "K", "M", "G", "T", "P", "E"};
  int k = 0;
  if (n >= 100000) {
    while (n >= 10000 && k < 6) {
      n = std::round(n / 1000);
      ++k;
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f%s", n, kSuffix[k]);
  return buf;
}

std::string hms(const Value& v) {
  if (!v.is_number()) return "";
  const long long s = std::max(1LL, static_cast<long long>(std::llround(v.as_number())));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

std::string pad_right(const std::string& s, std::size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }
std::string pad_left(const std::string& s, std::size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }

struct PlanLine {
  long long id = 0;
  std::string operation, name, rows, bytes, temp, cost, time, pstart, pstop, access, filter;
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() || out.empty()) out.push_back(line);
  return out;
}

void plan_table(const std::vector<PlanLine>& lines, bool basic, Rows& out) {
  struct Col {
    std::string head;
    std::size_t width;
    bool right;
    std::string PlanLine::*field;
  };
  std::size_t op_w = 9, name_w = 4;
  bool temp = false, part = false;
  for (const PlanLine& l : lines) {
    op_w = std::max(op_w, l.operation.size());
    name_w = std::max(name_w, l.name.size());
    temp = temp || !l.temp.empty();
    part = part || !l.pstart.empty() || !l.pstop.empty();
  }
  std::vector<Col> cols = {{"Operation", op_w, false, &PlanLine::operation}, {"Name", name_w, false, &PlanLine::name}};
  if (!basic) {
    cols.push_back({"Rows", 5, true, &PlanLine::rows});
    cols.push_back({"Bytes", 5, true, &PlanLine::bytes});
    if (temp) cols.push_back({"TempSpc", 7, true, &PlanLine::temp});
    cols.push_back({"Cost (%CPU)", 11, true, &PlanLine::cost});
    cols.push_back({"Time", 8, true, &PlanLine::time});
    if (part) {
      cols.push_back({"Pstart", 5, true, &PlanLine::pstart});
      cols.push_back({"Pstop", 5, true, &PlanLine::pstop});
    }
  }
  // The operation and the cost run up to the bar on their right.
  auto tight = [](const Col& c) { return c.head == "Operation" || c.head == "Cost (%CPU)"; };
  std::string head = "| Id  |";
  for (const Col& c : cols) {
    head += ' ';
    head += pad_right(c.head, c.width);
    head += tight(c) ? "|" : " |";
  }
  const std::string rule(head.size(), '-');
  out.push_back({Value(rule)});
  out.push_back({Value(head)});
  out.push_back({Value(rule)});
  for (const PlanLine& l : lines) {
    char id[16];
    std::snprintf(id, sizeof id, "|%c%3lld |", !basic && (!l.access.empty() || !l.filter.empty()) ? '*' : ' ', l.id);
    std::string row = id;
    for (const Col& c : cols) {
      const std::string& v = l.*c.field;
      row += ' ';
      row += c.right ? pad_left(v, c.width) : pad_right(v, c.width);
      row += tight(c) ? "|" : " |";
    }
    out.push_back({Value(row)});
  }
  out.push_back({Value(rule)});
}

// The plan columns both displays read, in the order plan_line takes them.
const std::string kPlanColumns =
    "ID, DEPTH, OPERATION, OPTIONS, OBJECT_NAME, CARDINALITY, BYTES, COST, IO_COST, TIME, TEMP_SPACE,"
    " PARTITION_START, PARTITION_STOP, ACCESS_PREDICATES, FILTER_PREDICATES";

// A plan line from the kPlanColumns of `row`, starting at column `at`.
PlanLine plan_line(const std::vector<Value>& row, std::size_t at) {
  auto r = [&](std::size_t k) -> const Value& { return row[at + k]; };
  PlanLine l;
  l.id = static_cast<long long>(r(0).as_number());
  const auto depth = static_cast<std::size_t>(std::max(0.0, r(1).as_number()));
  l.operation = std::string(depth, ' ') + r(2).as_text() + (r(3).is_null() ? "" : " " + r(3).as_text());
  l.name = r(4).as_text();
  l.rows = scaled(r(5));
  l.bytes = scaled(r(6));
  if (r(7).is_number()) {
    const double cost = r(7).as_number();
    const double io = r(8).is_number() ? r(8).as_number() : 0;
    const int cpu = cost <= 0 ? 0 : static_cast<int>(std::lround((cost - std::min(io, cost)) * 100 / cost));
    l.cost = pad_left(scaled(r(7)), 5) + " " + pad_left("(" + std::to_string(cpu) + ")", 5);
  }
  l.time = hms(r(9));
  l.temp = scaled(r(10));
  l.pstart = r(11).as_text();
  l.pstop = r(12).as_text();
  l.access = r(13).as_text();
  l.filter = r(14).as_text();
  return l;
}

// One cursor's plan, as the displays print it; a repository plan has no
// child number.
struct CursorPlan {
  Value sql_id, child, plan_hash;
  Value text;  // the statement; null when no cursor holds it
  std::vector<PlanLine> lines;
};

void print_cursor(const CursorPlan& c, bool basic, Rows& out) {
  if (basic) {
    out.push_back({Value("EXPLAINED SQL STATEMENT:")});
    out.push_back({Value("------------------------")});
  } else {
    const std::string header = c.child.is_null() ? "SQL_ID " + c.sql_id.to_string()
                                                 : "SQL_ID  " + c.sql_id.to_string() + ", child number " +
                                                       integer_text(c.child);
    out.push_back({Value(header)});
    out.push_back({Value(std::string(header.size(), '-'))});
  }
  if (!c.text.is_null())
    for (const std::string& line : split_lines(c.text.as_text())) out.push_back({Value(line)});
  out.push_back({Value()});
  out.push_back({Value("Plan hash value: " + integer_text(c.plan_hash))});
  out.push_back({Value()});
  if (!c.lines.empty()) plan_table(c.lines, basic, out);
  bool predicates = false;
  for (const PlanLine& l : c.lines) predicates = predicates || !l.access.empty() || !l.filter.empty();
  if (predicates && !basic) {
    out.push_back({Value()});
    out.push_back({Value("Predicate Information (identified by operation id):")});
    out.push_back({Value("---------------------------------------------------")});
    out.push_back({Value()});
    for (const PlanLine& l : c.lines) {
      char id[16];
      std::snprintf(id, sizeof id, "%4lld - ", l.id);
      const std::string lead = id;
      const std::string cont(lead.size(), ' ');
      if (!l.access.empty()) out.push_back({Value(lead + "access(" + l.access + ")")});
      if (!l.filter.empty()) out.push_back({Value((l.access.empty() ? lead : cont) + "filter(" + l.filter + ")")});
    }
  }
  out.push_back({Value()});
}

bool basic_format(const Value& format) { return !format.is_null() && upper(format.as_text()).rfind("BASIC", 0) == 0; }

double current_instance(Database& db) { return oracle::text_to_number(db.current_settings().at("inst_id")); }

Rows display_cursor(Database& db, Args& a) {
  const double inst = current_instance(db);
  Value sql_id = a[0];
  Value child = a[1];
  const bool basic = basic_format(a[2]);
  if (sql_id.is_null()) {
    // The last statement of the current session.
    Result s = db.query(
        "SELECT PREV_SQL_ID, PREV_CHILD_NUMBER FROM GV$SESSION"
        " WHERE INST_ID = TO_NUMBER(SYS_CONTEXT('USERENV', 'INSTANCE'))"
        " AND SID = TO_NUMBER(SYS_CONTEXT('USERENV', 'SID'))");
    if (!s.rows.empty()) {
      sql_id = s.rows[0][0];
      child = s.rows[0][1];
    }
  }
  Rows out;
  Result cursors = db.query(
      "SELECT CHILD_NUMBER, NVL(SQL_FULLTEXT, SQL_TEXT) AS TEXT, PLAN_HASH_VALUE FROM GV$SQL"
      " WHERE INST_ID = :inst AND SQL_ID = :sql_id AND (:child IS NULL OR CHILD_NUMBER = :child)"
      " ORDER BY CHILD_NUMBER",
      {Bind::number("inst", inst), Bind::text("sql_id", sql_id), Bind::number("child", child)});
  if (cursors.rows.empty()) {
    std::string msg = "SQL_ID: " + sql_id.to_string();
    if (!child.is_null()) msg += ", child number: " + integer_text(child);
    out.push_back({Value(msg + " cannot be found")});
    return out;
  }
  for (const auto& cursor : cursors.rows) {
    CursorPlan c{sql_id, cursor[0], cursor[2], cursor[1], {}};
    Result plan = db.query("SELECT " + kPlanColumns +
                               " FROM GV$SQL_PLAN WHERE INST_ID = :inst AND SQL_ID = :sql_id AND CHILD_NUMBER = :child"
                               " ORDER BY ID",
                           {Bind::number("inst", inst), Bind::text("sql_id", sql_id), Bind::number("child", cursor[0])});
    for (const auto& r : plan.rows) c.lines.push_back(plan_line(r, 0));
    print_cursor(c, basic, out);
  }
  return out;
}

// The plan views DISPLAY reads: the cluster's (GV$) and the current
// instance's (V$, the GV$ rows of that instance).
struct PlanView {
  std::string name;
  std::string source;
  bool current_instance_only;
};

const PlanView& plan_view(const Value& table_name) {
  static const std::vector<PlanView> views = {{"GV$SQL_PLAN", "GV$SQL_PLAN", false},
                                              {"V$SQL_PLAN", "GV$SQL_PLAN", true},
                                              {"GV$SQL_PLAN_STATISTICS_ALL", "GV$SQL_PLAN_STATISTICS_ALL", false},
                                              {"V$SQL_PLAN_STATISTICS_ALL", "GV$SQL_PLAN_STATISTICS_ALL", true}};
  const std::string name = upper(table_name.is_null() ? "PLAN_TABLE" : table_name.as_text());
  for (const PlanView& v : views)
    if (v.name == name) return v;
  std::string quoted = "\"";
  for (char c : name) quoted += c == '.' ? std::string("\".\"") : std::string(1, c);
  raise(942, "table or view " + quoted + "\" does not exist");
}

// The filter is one condition of the query's WHERE: it stays inside the
// parentheses it is put in and brings no binds or statement ends of its own.
// Everything else about it is the front's to judge.
void check_filter(const std::string& filter) {
  int depth = 0;
  for (const Token& t : tokenize(filter)) {
    if (t.kind == Tok::Bind) raise(1008, "not all variables bound");
    if (t.kind != Tok::Op) continue;
    if (t.text == ";") raise(911, "invalid character");
    if (t.text == "(") ++depth;
    if (t.text == ")" && --depth < 0) raise(933, "SQL command not properly ended");
  }
}

// DBMS_XPLAN.DISPLAY on a plan view: the rows that the filter (a condition
// on the view's columns) selects, one block per cursor (instance, SQL ID,
// child number), each headed by the cursor's own SQL ID, child number, text
// (from GV$SQL of that instance) and plan hash value.
Rows display(Database& db, Args& a) {
  const PlanView& view = plan_view(a[0]);
  const Value& statement_id = a[1];
  const bool basic = basic_format(a[2]);
  const std::string filter = a[3].is_null() ? "" : a[3].as_text();
  std::vector<std::string> where;
  std::vector<Bind> binds;
  if (view.current_instance_only) {
    where.push_back("INST_ID = :inst");
    binds.push_back(Bind::number("inst", current_instance(db)));
  }
  if (!filter.empty()) {
    check_filter(filter);
    where.push_back("(\n" + filter + "\n)");
  }
  if (!statement_id.is_null()) {
    // None of the views has a STATEMENT_ID: the front reports it as Oracle does.
    where.push_back("STATEMENT_ID = :statement_id");
    binds.push_back(Bind::text("statement_id", statement_id));
  }
  std::string sql = "SELECT INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, " + kPlanColumns + " FROM " + view.source;
  for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
  sql += " ORDER BY INST_ID, SQL_ID, CHILD_NUMBER, ID";
  const Result plan = db.query(sql, binds);

  Rows out;
  if (plan.rows.empty()) {
    out.push_back({Value("Error: cannot fetch last explain plan from " + view.name)});
    return out;
  }
  for (std::size_t i = 0; i < plan.rows.size();) {
    const auto& first = plan.rows[i];
    CursorPlan c{first[1], first[2], first[3], Value(), {}};
    const Result cursor = db.query(
        "SELECT NVL(SQL_FULLTEXT, SQL_TEXT) FROM GV$SQL WHERE INST_ID = :inst AND SQL_ID = :sql_id"
        " AND CHILD_NUMBER = :child",
        {Bind::number("inst", first[0]), Bind::text("sql_id", first[1]), Bind::number("child", first[2])});
    if (!cursor.rows.empty()) c.text = cursor.rows[0][0];
    for (; i < plan.rows.size(); ++i) {
      const auto& r = plan.rows[i];
      if (!(r[0] == first[0] && r[1] == first[1] && r[2] == first[2])) break;
      c.lines.push_back(plan_line(r, 4));
    }
    print_cursor(c, basic, out);
  }
  return out;
}

// DBMS_XPLAN.DISPLAY_AWR: one block per plan hash value of the SQL ID kept in
// the repository of the database (the connected one's when db_id is null),
// or that plan alone when plan_hash_value is given; no rows when the
// repository keeps none.
Rows display_awr(Database& db, Args& a) {
  const Value& sql_id = a[0];
  const Value& plan_hash = a[1];
  Value dbid = a[2];
  const bool basic = basic_format(a[3]);
  if (dbid.is_null()) {
    const Result d = db.query("SELECT DBID FROM V$DATABASE");
    if (!d.rows.empty()) dbid = d.rows[0][0];
  }
  const std::vector<Bind> binds = {Bind::text("sql_id", sql_id), Bind::number("dbid", dbid),
                                   Bind::number("phv", plan_hash)};
  const Result plan = db.query("SELECT PLAN_HASH_VALUE, " + kPlanColumns +
                                   " FROM DBA_HIST_SQL_PLAN WHERE DBID = :dbid AND SQL_ID = :sql_id"
                                   " AND (:phv IS NULL OR PLAN_HASH_VALUE = :phv) ORDER BY PLAN_HASH_VALUE, ID",
                               binds);
  Rows out;
  if (plan.rows.empty()) return out;
  const Result text =
      db.query("SELECT SQL_TEXT FROM DBA_HIST_SQLTEXT WHERE DBID = :dbid AND SQL_ID = :sql_id", binds);
  for (std::size_t i = 0; i < plan.rows.size();) {
    CursorPlan c{sql_id, Value(), plan.rows[i][0], text.rows.empty() ? Value() : text.rows[0][0], {}};
    for (; i < plan.rows.size() && plan.rows[i][0] == c.plan_hash; ++i) c.lines.push_back(plan_line(plan.rows[i], 1));
    print_cursor(c, basic, out);
  }
  return out;
}

Package make() {
  Package p;
  p.name = "DBMS_XPLAN";
  Routine r;
  r.kind = Routine::TableFunction;
  r.name = "DISPLAY_CURSOR";
  r.params = {param("SQL_ID", ValueType::Text, Value()), param("CURSOR_CHILD_NO", ValueType::Number, Value(0)),
              param("FORMAT", ValueType::Text, Value("TYPICAL"))};
  r.columns = {{"PLAN_TABLE_OUTPUT", ValueType::Text}};
  r.table = display_cursor;
  Routine d;
  d.kind = Routine::TableFunction;
  d.name = "DISPLAY";
  d.params = {param("TABLE_NAME", ValueType::Text, Value("PLAN_TABLE")), param("STATEMENT_ID", ValueType::Text, Value()),
              param("FORMAT", ValueType::Text, Value("TYPICAL")), param("FILTER_PREDS", ValueType::Text, Value())};
  d.columns = {{"PLAN_TABLE_OUTPUT", ValueType::Text}};
  d.table = display;
  Routine awr;
  awr.kind = Routine::TableFunction;
  awr.name = "DISPLAY_AWR";
  awr.params = {param("SQL_ID", ValueType::Text), param("PLAN_HASH_VALUE", ValueType::Number, Value()),
                param("DB_ID", ValueType::Number, Value()), param("FORMAT", ValueType::Text, Value("TYPICAL"))};
  awr.columns = {{"PLAN_TABLE_OUTPUT", ValueType::Text}};
  awr.table = display_awr;
  p.routines = {r, d, awr};
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
