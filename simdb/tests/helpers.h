#pragma once
// Small helpers shared by the simulated database's tests.

#include <memory>
#include <string>
#include <vector>

#include "simdb/database.h"

namespace orvex::simdb::testing {

// The fixed clock of the tests: Sunday 2026-03-15 10:30:00.
inline DateTime test_now() { return DateTime::from_civil(2026, 3, 15, 10, 30, 0); }

inline std::unique_ptr<Database> open_empty() { return Database::open("", test_now()); }

// A value as the tests compare it: null as "<null>", numbers in their
// shortest form, dates as "YYYY-MM-DD HH:MM:SS".
inline std::string cell(const Value& v) { return v.is_null() ? "<null>" : v.to_string(); }

// Each row as its cells joined by "|".
inline std::vector<std::string> rows_of(const Result& r) {
  std::vector<std::string> out;
  for (const auto& row : r.rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + cell(row[i]);
    out.push_back(line);
  }
  return out;
}

inline std::vector<std::string> rows_of(Database& db, const std::string& sql, const std::vector<Bind>& binds = {}) {
  return rows_of(db.query(sql, binds));
}

// The Oracle error number a statement fails with; 0 when it runs.
inline int error_of(Database& db, const std::string& sql, std::string* text = nullptr) {
  try {
    std::vector<Var> none;
    if (sql.rfind("SELECT", 0) == 0 || sql.rfind("WITH", 0) == 0) db.query(sql);
    else db.execute(sql, none);
  } catch (const OraError& e) {
    if (text) *text = e.what();
    return e.code();
  }
  return 0;
}

}  // namespace orvex::simdb::testing
