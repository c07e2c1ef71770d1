// DBMS_SQLTUNE: REPORT_SQL_MONITOR (sql_monitor_report.cpp), the SQL
// Tuning Advisor's task routines (sqltune_advisor.cpp), and
// EXTRACT_BIND, one bind value out of a workload-repository
// statistics row's BIND_DATA (WRH$_SQLSTAT), by bind position.
//
// BIND_DATA is the hex digits of the captured positions, joined by ';', each
// "position,hex(DATATYPE_STRING),LAST_CAPTURED in seconds since 1970 (a
// DATE: whole seconds),hex(VALUE_STRING)"
// (47_awr_sqlbind.sql builds it). A position that was not captured, and data
// that does not read, give an object whose attributes are all null.

#include <cstdlib>
#include <optional>

#include "simdb/packages/packages.h"
#include "simdb/packages/sql_monitor_report.h"
#include "simdb/packages/sqltune_advisor.h"

namespace orvex::simdb {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t at = s.find(sep);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

Value text_or_null(const std::string& s) { return s.empty() ? Value() : Value(s); }

// Attributes in the order of the routine's columns.
Args extract_bind(Database&, Args& a) {
  Args none(4);
  if (a[0].is_null() || !a[1].is_number()) return none;
  const std::optional<std::string> data = unhex(a[0].as_text());
  if (!data) return none;
  for (std::string_view entry : split(*data, ';')) {
    const std::vector<std::string_view> f = split(entry, ',');
    if (f.size() != 4) continue;
    char* end = nullptr;
    const std::string pos(f[0]);
    if (std::strtod(pos.c_str(), &end) != a[1].as_number() || end == pos.c_str()) continue;
    const std::optional<std::string> type = unhex(f[1]);
    const std::optional<std::string> value = unhex(f[3]);
    if (!type || !value) return none;
    Value captured;
    if (!f[2].empty()) captured = Value(DateTime::from_micros(std::strtoll(std::string(f[2]).c_str(), nullptr, 10) *
                                                              DateTime::kMicrosPerSecond));
    return {a[1], text_or_null(*type), captured, text_or_null(*value)};
  }
  return none;
}

Package make() {
  Package p;
  p.name = "DBMS_SQLTUNE";
  Routine r;
  r.name = "EXTRACT_BIND";
  r.params = {param("BIND_DATA", ValueType::Text), param("BIND_POS", ValueType::Number)};
  r.columns = {{"POSITION", ValueType::Number},
               {"DATATYPE_STRING", ValueType::Text},
               {"LAST_CAPTURED", ValueType::DateTime},
               {"VALUE_STRING", ValueType::Text}};
  r.object = extract_bind;
  p.routines = {r, report_sql_monitor_routine()};
  for (Routine& t : sqltune_advisor_routines()) p.routines.push_back(std::move(t));
  p.constants = sqltune_constants();
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
