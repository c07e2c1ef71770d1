#pragma once
// Seeding an empty simulated database through sqlnow, for sheet tests:
// statements as written, and rows of named values, every value bound.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/app/globals.h"

namespace orvex::app::testing {

using Fields = std::map<std::string, Value>;

inline ::testing::AssertionResult exec_sql(const std::string& sql, std::vector<db::Var> vars = {}) {
  if (sqlnow.execute(sql, vars)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << sql << ": " << sqlnow.last_error().text;
}

// INSERT INTO table (names) VALUES (:names); a name's trailing "#" (SERIAL#)
// is left out of its bind name.
inline ::testing::AssertionResult insert_row(const std::string& table, const Fields& fields) {
  std::string cols, vals;
  std::vector<db::Var> vars;
  for (const auto& [name, value] : fields) {
    std::string bind = name;
    if (!bind.empty() && bind.back() == '#') bind.pop_back();
    cols += (cols.empty() ? "" : ", ") + name;
    vals += (vals.empty() ? ":" : ", :") + bind;
    vars.push_back({bind, value});
  }
  return exec_sql("INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")", std::move(vars));
}

}  // namespace orvex::app::testing
