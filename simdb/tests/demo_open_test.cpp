// The demo instance as the host opens it: its sessions at once, each later
// group when a statement first reads or writes one of its tables, so that
// every table, whenever it is first read, holds the rows the whole seeding
// writes; and the deferred groups' mechanism on a small fixture.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/demo/demo.h"

namespace orvex::simdb {
namespace {

const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);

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

using Tables = std::map<std::string, std::vector<std::string>>;

// Every table of the main schema, its rows as stored.
Tables all_tables(Database& db) {
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr),
            SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  Tables out;
  for (const std::string& n : names) out[n] = stored_rows(db, n);
  return out;
}

const Tables& seeded() {
  static const Tables tables = [] {
    auto db = Database::open("", kNow);
    seed_demo(db->handle(), kNow);
    return all_tables(*db);
  }();
  return tables;
}

// The index of the last deferred group that names `table`, or -1.
int last_group(const std::string& table) {
  int last = -1;
  const auto& groups = demo::deferred_tables();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (const char* t : groups[g].tables)
      if (table == t) last = static_cast<int>(g);
  return last;
}

double number(Database& db, const std::string& sql) { return db.query(sql).rows.at(0).at(0).as_number(); }

// Opened afresh, then a table touched that group k is the last to write:
// every table no later group names holds the seeding's rows (one short of
// them would be read short), and after the last group every table does. The
// last group's statement is a write, whose row comes after the seeding's.
TEST(OpenDemo, EveryTableIsWholeOnceTheGroupsNamingItAreWritten) {
  ASSERT_GT(seeded().at("GV$ACTIVE_SESSION_HISTORY").size(), 1000u);
  const auto& groups = demo::deferred_tables();
  const int last = static_cast<int>(groups.size()) - 1;
  const std::string written = "DBA_HIST_ACTIVE_SESS_HISTORY";
  ASSERT_EQ(last_group(written), last);
  for (int upto = -1; upto <= last; ++upto) {
    SCOPED_TRACE("groups written through " + std::to_string(upto));
    auto db = open_demo(kNow);
    EXPECT_GT(number(*db, "SELECT COUNT(*) FROM GV$SESSION"), 250);
    if (upto == last) {
      std::vector<Var> none;
      db->execute("INSERT INTO " + written + " (SNAP_ID, SESSION_ID) VALUES (1, 1)", none);
    } else if (upto >= 0) {
      const auto& tables = groups[static_cast<std::size_t>(upto)].tables;
      const auto own = std::find_if(tables.begin(), tables.end(), [&](const char* t) { return last_group(t) == upto; });
      ASSERT_NE(own, tables.end());
      db->query(std::string("SELECT COUNT(*) FROM \"") + *own + "\"");
    }
    for (const auto& [table, rows] : seeded()) {
      if (last_group(table) > upto) continue;
      std::vector<std::string> now = stored_rows(*db, table);
      if (table == written) {
        ASSERT_EQ(now.size(), rows.size() + 1);
        now.pop_back();
      }
      EXPECT_EQ(now, rows) << table << " is short of the seeding's rows and no later group names it";
    }
  }
}

// The mechanism on two tables: a group is written with those before it, in
// order, once; one that fails leaves nothing and is tried again.
TEST(DeferredRows, WritesTheGroupsBeforeTheOneATableNeedsInOrderOnceEach) {
  auto db = Database::open("", kNow);
  std::vector<Var> none;
  db->execute("CREATE TABLE FIRST_ROWS (N NUMBER)", none);
  db->execute("CREATE TABLE SECOND_ROWS (N NUMBER)", none);
  std::vector<std::string> log;
  int failures = 1;
  auto exec = [](sqlite3* h, const char* sql) { ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
  std::vector<Database::DeferredGroup> groups;
  groups.push_back({{"first_rows"}, [&](sqlite3* h) {
                      log.push_back("first");
                      exec(h, "INSERT INTO FIRST_ROWS VALUES (1)");
                    }});
  groups.push_back({{"SECOND_ROWS"}, [&](sqlite3* h) {
                      log.push_back("second");
                      if (failures-- > 0) throw std::runtime_error("not now");
                      // Written on the first group's rows.
                      exec(h, "INSERT INTO SECOND_ROWS SELECT N + 1 FROM FIRST_ROWS");
                    }});
  db->defer_rows(std::move(groups));
  EXPECT_EQ(number(*db, "SELECT COUNT(*) FROM DUAL"), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_THROW(db->query("SELECT N FROM SECOND_ROWS"), OraError);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(number(*db, "SELECT MAX(N) FROM SECOND_ROWS"), 2);
  EXPECT_EQ(number(*db, "SELECT COUNT(*) FROM FIRST_ROWS"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

// The session's settings move its own row, which the groups may be laid out
// on: the groups still deferred are written before it moves.
TEST(DeferredRows, AreWrittenBeforeTheSessionsRowMoves) {
  auto db = Database::open("", kNow);
  std::vector<std::string> modules;
  std::vector<Database::DeferredGroup> groups;
  groups.push_back({{"DBA_TABLES"}, [&](sqlite3* h) {
                      sqlite3_stmt* st = nullptr;
                      ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT MODULE FROM \"GV$SESSION\"", -1, &st, nullptr), SQLITE_OK);
                      while (sqlite3_step(st) == SQLITE_ROW)
                        modules.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                      sqlite3_finalize(st);
                    }});
  db->defer_rows(std::move(groups));
  std::vector<Var> none;
  db->execute("UPDATE SIM$SETTING SET VALUE = 'Elsewhere' WHERE NAME = 'module'", none);
  EXPECT_TRUE(modules.empty());
  EXPECT_EQ(number(*db, "SELECT COUNT(*) FROM GV$SESSION WHERE MODULE = 'Elsewhere'"), 1);
  EXPECT_EQ(modules, (std::vector<std::string>{"Orvex - Tarsel"}));
}

}  // namespace
}  // namespace orvex::simdb
