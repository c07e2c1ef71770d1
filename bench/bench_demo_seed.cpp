// Seeding the demo instance against a bare SQLite bulk insert of the same
// rows: the rows the seeding wrote are read back, then inserted into a fresh
// schema in one transaction through one prepared statement per table, typed
// binds and no copies. The seeding's ratio to that is its cost of making the
// rows; the target: at most 1.5. Each figure is the best of a few runs; the
// time to open the demo as the host does (its later groups deferred) is shown
// beside them.

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "simdb/database.h"
#include "simdb/demo/demo.h"

using namespace orvex;

namespace {

constexpr int kRuns = 7;
constexpr double kTargetRatio = 1.5;

struct Cell {
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string text;
};

struct Table {
  std::string name;
  std::string insert;
  int columns = 0;
  std::vector<Cell> cells;  // row after row
  std::size_t rows() const { return columns ? cells.size() / static_cast<std::size_t>(columns) : 0; }
};

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    std::exit(1);
  }
  return st;
}

std::vector<std::string> table_names(sqlite3* db) {
  std::vector<std::string> out;
  sqlite3_stmt* st = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

// Every row of every table, as stored.
std::vector<Table> read_tables(sqlite3* db) {
  std::vector<Table> out;
  for (const std::string& name : table_names(db)) {
    Table t;
    t.name = name;
    sqlite3_stmt* st = prepare(db, "SELECT * FROM \"" + name + "\"");
    t.columns = sqlite3_column_count(st);
    std::string cols, params;
    for (int i = 0; i < t.columns; ++i) {
      cols += (i ? ", \"" : "\"") + std::string(sqlite3_column_name(st, i)) + "\"";
      params += i ? ", ?" : "?";
    }
    t.insert = "INSERT INTO \"" + name + "\" (" + cols + ") VALUES (" + params + ")";
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < t.columns; ++i) {
        Cell c;
        c.type = sqlite3_column_type(st, i);
        if (c.type == SQLITE_INTEGER) c.integer = sqlite3_column_int64(st, i);
        if (c.type == SQLITE_FLOAT) c.real = sqlite3_column_double(st, i);
        if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB)
          c.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        t.cells.push_back(std::move(c));
      }
    }
    sqlite3_finalize(st);
    if (t.rows() > 0) out.push_back(std::move(t));
  }
  return out;
}

bool has_rows(sqlite3* db, const std::string& table) {
  sqlite3_stmt* st = prepare(db, "SELECT 1 FROM \"" + table + "\" LIMIT 1");
  const bool rows = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return rows;
}

long long row_count(sqlite3* db, const std::string& table) {
  sqlite3_stmt* st = prepare(db, "SELECT COUNT(*) FROM \"" + table + "\"");
  sqlite3_step(st);
  const long long n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// Every table's rows in one transaction, one prepared statement a table.
// A table in `skip` is left out: the schema's own triggers write its rows as
// the other tables' go in (WRH$_SQL_BIND_METADATA from DBA_HIST_SQLBIND), as
// they did for the seeding. With `found`, a table that already holds rows
// when its turn comes is one of those: it is left out and named there.
void insert_rows(sqlite3* h, const std::vector<Table>& tables, const std::set<std::string>& skip,
                 std::set<std::string>* found) {
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  for (const Table& t : tables) {
    if (skip.count(t.name)) continue;
    if (found && has_rows(h, t.name)) {
      found->insert(t.name);
      continue;
    }
    sqlite3_stmt* st = prepare(h, t.insert);
    for (std::size_t r = 0; r < t.rows(); ++r) {
      for (int i = 0; i < t.columns; ++i) {
        const Cell& c = t.cells[r * static_cast<std::size_t>(t.columns) + static_cast<std::size_t>(i)];
        switch (c.type) {
          case SQLITE_INTEGER: sqlite3_bind_int64(st, i + 1, c.integer); break;
          case SQLITE_FLOAT: sqlite3_bind_double(st, i + 1, c.real); break;
          case SQLITE_NULL: sqlite3_bind_null(st, i + 1); break;
          default: sqlite3_bind_text(st, i + 1, c.text.data(), static_cast<int>(c.text.size()), SQLITE_STATIC);
        }
      }
      if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "%s: %s\n", t.name.c_str(), sqlite3_errmsg(h));
        std::exit(1);
      }
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The bare insert: into the same schema on a connection opened as the
// simulator opens its own, emptied of the rows an empty database starts with.
// With `found` (see insert_rows), every table's rows are then counted
// against the seeding's.
double bare_insert(const std::vector<Table>& tables, DateTime now, const std::set<std::string>& skip,
                   std::set<std::string>* found = nullptr) {
  auto db = simdb::Database::open("", now);
  sqlite3* h = db->handle();
  for (const Table& t : tables) sqlite3_exec(h, ("DELETE FROM \"" + t.name + "\"").c_str(), nullptr, nullptr, nullptr);
  const double seconds = bench::seconds_of([&] { insert_rows(h, tables, skip, found); });
  for (const Table& t : tables) {
    if (found && row_count(h, t.name) != static_cast<long long>(t.rows())) {
      std::fprintf(stderr, "%s: %lld rows against the seeding's %zu\n", t.name.c_str(), row_count(h, t.name),
                   t.rows());
      std::exit(1);
    }
  }
  return seconds;
}

}  // namespace

int main() {
  const DateTime now = DateTime::from_civil(2026, 3, 17, 14, 25, 9);
  double seed = 1e9, bare = 1e9;
  std::vector<Table> tables;
  std::set<std::string> by_triggers;
  // The two alternate, so that a busy machine slows both alike.
  for (int i = 0; i < kRuns; ++i) {
    auto db = simdb::Database::open("", now);
    seed = std::min(seed, bench::seconds_of([&] { simdb::seed_demo(db->handle(), now); }));
    if (i == 0) {
      tables = read_tables(db->handle());
      bare_insert(tables, now, {}, &by_triggers);  // untimed: finds them and checks the rows
    }
    bare = std::min(bare, bare_insert(tables, now, by_triggers));
  }

  // As the host opens it: the sessions written, each later group waiting for
  // its first reader.
  double opened = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    std::unique_ptr<simdb::Database> db;  // closed after its time is taken
    opened = std::min(opened, bench::seconds_of([&] { db = simdb::open_demo(now); }));
  }

  std::size_t rows = 0, cells = 0;
  for (const Table& t : tables) {
    std::printf("%-32s %8zu%s\n", t.name.c_str(), t.rows(),
                by_triggers.count(t.name) ? "  (by the schema's trigger)" : "");
    rows += t.rows();
    cells += t.cells.size();
  }
  std::printf("demo seed, %zu rows, %zu values: %.1f ms\n", rows, cells, seed * 1e3);
  std::printf("bare SQLite bulk insert, same rows:  %.1f ms\n", bare * 1e3);
  std::printf("the demo opened as the host opens it, its later groups deferred: %.1f ms\n", opened * 1e3);
  bench::within_target("ratio", seed / bare, kTargetRatio);
  return 0;
}
