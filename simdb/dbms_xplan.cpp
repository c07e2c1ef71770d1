// DBMS_XPLAN.DISPLAY_CURSOR: the plan of a cursor of the current instance as
// Oracle prints it, built from GV$SQL and GV$SQL_PLAN.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simdb/database.h"
#include "simdb/oracle_format.h"
#include "simdb/packages.h"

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

Rows display_cursor(Database& db, Args& a) {
  const auto& settings = db.current_settings();
  const double inst = oracle::text_to_number(settings.at("inst_id"));
  Value sql_id = a[0];
  Value child = a[1];
  const std::string format = a[2].is_null() ? "TYPICAL" : upper(a[2].as_text());
  const bool basic = format.rfind("BASIC", 0) == 0;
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
    if (basic) {
      out.push_back({Value("EXPLAINED SQL STATEMENT:")});
      out.push_back({Value("------------------------")});
    } else {
      const std::string header = "SQL_ID  " + sql_id.to_string() + ", child number " + integer_text(cursor[0]);
      out.push_back({Value(header)});
      out.push_back({Value(std::string(header.size(), '-'))});
    }
    for (const std::string& line : split_lines(cursor[1].as_text())) out.push_back({Value(line)});
    out.push_back({Value()});
    out.push_back({Value("Plan hash value: " + integer_text(cursor[2]))});
    out.push_back({Value()});
    Result plan = db.query(
        "SELECT ID, DEPTH, OPERATION, OPTIONS, OBJECT_NAME, CARDINALITY, BYTES, COST, IO_COST, TIME, TEMP_SPACE,"
        " PARTITION_START, PARTITION_STOP, ACCESS_PREDICATES, FILTER_PREDICATES FROM GV$SQL_PLAN"
        " WHERE INST_ID = :inst AND SQL_ID = :sql_id AND CHILD_NUMBER = :child ORDER BY ID",
        {Bind::number("inst", inst), Bind::text("sql_id", sql_id), Bind::number("child", cursor[0])});
    std::vector<PlanLine> lines;
    for (const auto& r : plan.rows) {
      PlanLine l;
      l.id = static_cast<long long>(r[0].as_number());
      const auto depth = static_cast<std::size_t>(std::max(0.0, r[1].as_number()));
      l.operation = std::string(depth, ' ') + r[2].as_text() + (r[3].is_null() ? "" : " " + r[3].as_text());
      l.name = r[4].as_text();
      l.rows = scaled(r[5]);
      l.bytes = scaled(r[6]);
      if (r[7].is_number()) {
        const double cost = r[7].as_number();
        const double io = r[8].is_number() ? r[8].as_number() : 0;
        const int cpu = cost <= 0 ? 0 : static_cast<int>(std::lround((cost - std::min(io, cost)) * 100 / cost));
        l.cost = pad_left(scaled(r[7]), 5) + " " + pad_left("(" + std::to_string(cpu) + ")", 5);
      }
      l.time = hms(r[9]);
      l.temp = scaled(r[10]);
      l.pstart = r[11].as_text();
      l.pstop = r[12].as_text();
      l.access = r[13].as_text();
      l.filter = r[14].as_text();
      lines.push_back(std::move(l));
    }
    if (!lines.empty()) plan_table(lines, basic, out);
    bool predicates = false;
    for (const PlanLine& l : lines) predicates = predicates || !l.access.empty() || !l.filter.empty();
    if (predicates && !basic) {
      out.push_back({Value()});
      out.push_back({Value("Predicate Information (identified by operation id):")});
      out.push_back({Value("---------------------------------------------------")});
      out.push_back({Value()});
      for (const PlanLine& l : lines) {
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
  p.routines = {r};
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
