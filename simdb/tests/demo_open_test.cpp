// The demo instance as the host opens it: its active-session history is
// written when a statement first reads or writes it, and is then the same,
// row for row, as the one the whole seeding writes.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/demo/demo.h"

namespace orvex::simdb {
namespace {

const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);
const char* const kHistoryTables[] = {"GV$ACTIVE_SESSION_HISTORY", "DBA_HIST_ACTIVE_SESS_HISTORY", "DBA_HIST_SEG_STAT",
                                       "DBA_HIST_SQLBIND", "WRH$_SQL_BIND_METADATA"};

// A table's stored rows in the order they were written, every value typed.
std::vector<std::string> stored_rows(Database& db, const std::string& table) {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
  EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const int type = sqlite3_column_type(st, i);
      row += std::to_string(type) + ":";
      if (type == SQLITE_FLOAT) {
        char exact[32];
        std::snprintf(exact, sizeof exact, "%.17g", sqlite3_column_double(st, i));
        row += exact;
      } else if (type != SQLITE_NULL) row += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      row += '|';
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return out;
}

const std::vector<std::vector<std::string>>& seeded_history() {
  static const std::vector<std::vector<std::string>> rows = [] {
    auto db = Database::open("", kNow);
    seed_demo(db->handle(), kNow);
    std::vector<std::vector<std::string>> out;
    for (const char* t : kHistoryTables) out.push_back(stored_rows(*db, t));
    return out;
  }();
  return rows;
}

double number(Database& db, const std::string& sql) { return db.query(sql).rows.at(0).at(0).as_number(); }

TEST(OpenDemo, WritesTheHistoryBeforeTheFirstStatementThatTouchesIt) {
  ASSERT_GT(seeded_history()[0].size(), 1000u);
  ASSERT_GT(seeded_history()[1].size(), 1000u);
  for (std::size_t t = 2; t < std::size(kHistoryTables); ++t) ASSERT_FALSE(seeded_history()[t].empty());
  struct Case {
    const char* what;
    const char* statement;
    std::size_t added_to_repository;  // rows the statement itself adds
  };
  const Case cases[] = {
      {"a count that names no column", "SELECT COUNT(*) FROM GV$ACTIVE_SESSION_HISTORY", 0},
      {"a row inserted first", "INSERT INTO DBA_HIST_ACTIVE_SESS_HISTORY (SNAP_ID, SESSION_ID) VALUES (1, 1)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto db = open_demo(kNow);
    // Statements on other tables leave it unwritten.
    EXPECT_GT(number(*db, "SELECT COUNT(*) FROM GV$SESSION"), 250);
    EXPECT_TRUE(stored_rows(*db, kHistoryTables[0]).empty());
    std::vector<Var> none;
    db->execute(c.statement, none);
    EXPECT_EQ(stored_rows(*db, kHistoryTables[0]), seeded_history()[0]);
    std::vector<std::string> repository = stored_rows(*db, kHistoryTables[1]);
    ASSERT_EQ(repository.size(), seeded_history()[1].size() + c.added_to_repository);
    repository.resize(seeded_history()[1].size());
    EXPECT_EQ(repository, seeded_history()[1]);
    for (std::size_t t = 2; t < std::size(kHistoryTables); ++t)
      EXPECT_EQ(stored_rows(*db, kHistoryTables[t]), seeded_history()[t]) << kHistoryTables[t];
  }
}

}  // namespace
}  // namespace orvex::simdb
