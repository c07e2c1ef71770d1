// Filter and sort of 100,000 rows of a ten-column grid against SQLite doing
// the same WHERE and ORDER BY on an in-memory table of the same rows.
// Prints both times (the best of several runs) and the ratio grid/SQLite;
// the target is a ratio of at most 1.0.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/datawindow/datawindow.h"

namespace {

using orvex::DateTime;
using orvex::Value;
namespace dw = orvex::dw;

constexpr long kRows = 100000;
constexpr int kRuns = 7;
// The filter and sort must say the same as kSql below, or the two sides do different work. Rows
// with a null module or wait_time fail the SQL conditions, so the grid has to drop them too.
const char* const kFilter = "Pos(module, 'APP') > 0 and wait_time > 5";
const char* const kSort = "username A, wait_time D";
const char* const kSql =
    "SELECT inst_id, sid, serial, username, module, program, event, wait_class, wait_time, logon_time "
    "FROM sessions WHERE instr(module, 'APP') > 0 AND wait_time > 5 ORDER BY username ASC, wait_time DESC";

// The column order is shared by make_rows, the SQLite table and kSql, all of which go by position;
// change them together.
dw::ObjectDef sessions() {
  return {
      .name = "d_bench_sessions",
      .columns =
          {
              {.name = "inst_id", .type = dw::Type::Number},
              {.name = "sid", .type = dw::Type::Number},
              {.name = "serial", .type = dw::Type::Number},
              {.name = "username"},
              {.name = "module"},
              {.name = "program"},
              {.name = "event"},
              {.name = "wait_class"},
              {.name = "wait_time", .type = dw::Type::Number},
              {.name = "logon_time", .type = dw::Type::DateTime},
          },
  };
}

// A xorshift generator with a fixed seed, so every run of the benchmark gets the same rows. The
// state must not be zero, as it would then stay zero. pick gives 0 to n - 1 and needs n above
// zero.
struct Rng {
  std::uint64_t s = 88172645463325252ULL;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

// Four of the ten modules contain APP and one in twenty is null; one wait in fifteen is null and
// 5499 of the 6000 possible values exceed 5. The filter thus keeps about 0.38 x 0.855, or some
// 32,500 rows.
std::vector<std::vector<Value>> make_rows() {
  const char* users[] = {"SCOTT", "HR", "APP_USER", "BATCH", "SYS", "REPORTER", "OE", "SH", "alice", "bob"};
  const char* modules[] = {"APP_ORDER", "APP_BILLING_SERVICE", "sqlplus", "JDBC Thin Client", "SQL Developer",
                           "APP_BATCH_07", "Orvex - Tarsel", "GoldenGate", "MY_APP", "DBMS_SCHEDULER"};
  const char* programs[] = {"sqlplus@host01 (TNS V1-V3)", "JDBC Thin Client", "oracle@db01 (J000)", "w3wp.exe"};
  const char* events[] = {"db file sequential read", "enq: TX - row lock contention", "SQL*Net message from client",
                          "log file sync", "gc cr request", "latch: cache buffers chains"};
  const char* classes[] = {"User I/O", "Application", "Idle", "Commit", "Cluster", "Concurrency"};
  const DateTime start = DateTime::from_civil(2026, 3, 1);
  Rng rng;
  std::vector<std::vector<Value>> rows;
  rows.reserve(kRows);
  for (long i = 0; i < kRows; ++i) {
    // One pick serves both lists, so an event always comes with its own wait class.
    const std::size_t e = rng.pick(6);
    // A braced list is evaluated left to right, which fixes the order of the picks; adding or
    // moving one changes all the data after it.
    rows.push_back({
        static_cast<double>(1 + rng.pick(3)),
        static_cast<double>(1 + rng.pick(5000)),
        static_cast<double>(1 + rng.pick(60000)),
        users[rng.pick(10)],
        rng.pick(20) == 0 ? Value() : Value(modules[rng.pick(10)]),
        programs[rng.pick(4)],
        events[e],
        classes[e],
        rng.pick(15) == 0 ? Value() : Value(static_cast<double>(rng.pick(6000)) / 100.0),
        Value::datetime(start.add_seconds(static_cast<double>(rng.pick(7 * 86400)))),
    });
  }
  return rows;
}

// Accepts DONE and ROW as well as OK, so it serves sqlite3_step too. Anything else ends the
// program.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// The caller owns the returned connection and closes it. Stamps are stored as day numbers, so they
// go into a REAL column.
sqlite3* load_sqlite(const std::vector<std::vector<Value>>& rows) {
  sqlite3* db = nullptr;
  check(sqlite3_open(":memory:", &db), db, "open");
  check(sqlite3_exec(db,
                     "CREATE TABLE sessions (inst_id REAL, sid REAL, serial REAL, username TEXT, module TEXT, "
                     "program TEXT, event TEXT, wait_class TEXT, wait_time REAL, logon_time REAL)",
                     nullptr, nullptr, nullptr),
        db, "create");
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  sqlite3_stmt* ins = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO sessions VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr), db, "prepare");
  for (const std::vector<Value>& r : rows) {
    for (int c = 0; c < 10; ++c) {
      const Value& v = r[static_cast<std::size_t>(c)];
      if (v.is_null())
        sqlite3_bind_null(ins, c + 1);
      else if (v.is_number())
        sqlite3_bind_double(ins, c + 1, v.as_number());
      else if (v.is_stamp())
        sqlite3_bind_double(ins, c + 1, v.as_datetime().days());
      else
        sqlite3_bind_text(ins, c + 1, v.as_text().c_str(), -1, SQLITE_TRANSIENT);
    }
    check(sqlite3_step(ins), db, "insert");
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  return db;
}

// Runs the query and reads every column of every row, as a fetch would.
long run_sqlite(sqlite3* db, std::vector<std::string>& first_users) {
  // Preparing inside the timed call charges SQLite for parsing its query, as the grid is charged
  // for setfilter and setsort.
  sqlite3_stmt* q = nullptr;
  check(sqlite3_prepare_v2(db, kSql, -1, &q, nullptr), db, "prepare query");
  long n = 0;
  std::size_t bytes = 0;
  while (sqlite3_step(q) == SQLITE_ROW) {
    for (int c = 0; c < 10; ++c) {
      if (sqlite3_column_type(q, c) == SQLITE_TEXT)
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(q, c));
      else
        bytes += static_cast<std::size_t>(sqlite3_column_double(q, c) > 0);
    }
    // Adds only up to three names, so the caller must empty the list before each run.
    if (first_users.size() < 3) first_users.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)));
    ++n;
  }
  sqlite3_finalize(q);
  // Kept rows have a wait_time above 5, so bytes is not zero when there are rows and the sign
  // never flips in practice.
  if (bytes == 0) n = -n;  // keeps the reads from being optimised away
  return n;
}

}  // namespace

int main() {
  const std::vector<std::vector<Value>> rows = make_rows();

  dw::DataWindow master;
  master.set_dataobject(sessions());
  for (const std::vector<Value>& r : rows) master.append_row(r);

  double grid_best = 1e100;
  long grid_rows = 0;
  std::vector<std::string> grid_first;
  for (int run = 0; run < kRuns; ++run) {
    dw::DataWindow grid;  // a fresh grid in the loaded order for every run
    grid.set_dataobject(sessions());
    // Copied outside the timed part, because filtering and sorting change the grid while master
    // keeps the loaded order.
    master.rowscopy(1, master.rowcount(), dw::Buffer::Primary, grid, 0, dw::Buffer::Primary);
    bool ok = false;
    grid_best = std::min(grid_best, 1e3 * orvex::bench::seconds_of([&] {
      // The && chain stops at the first step that fails. Filtering comes first, so that only the
      // kept rows are sorted.
      ok = grid.setfilter(kFilter) == 1 && grid.filter() == 1 && grid.setsort(kSort) == 1 && grid.sort() == 1;
    }));
    if (!ok) {
      std::fprintf(stderr, "grid: filter or sort failed\n");
      return 1;
    }
    grid_rows = grid.rowcount();
    grid_first.clear();
    for (long r = 1; r <= 3 && r <= grid_rows; ++r) grid_first.push_back(grid.getitem(r, "username").as_text());
  }

  sqlite3* db = load_sqlite(rows);
  long sqlite_rows = 0;
  std::vector<std::string> sqlite_first;
  const double sqlite_best = 1e3 * orvex::bench::best_seconds(kRuns, [&] {
    // Without this the names of the first run would stay and later runs would go unchecked.
    sqlite_first.clear();
    sqlite_rows = run_sqlite(db, sqlite_first);
  });
  sqlite3_close(db);

  // Only usernames are compared, since rows equal in both sort keys may come in any order. The
  // lower-case names help here: a sort that ignored case would put alice before APP_USER, unlike
  // SQLite's default byte order.
  if (grid_rows != sqlite_rows || grid_first != sqlite_first) {
    std::fprintf(stderr, "results differ: grid %ld rows, SQLite %ld rows\n", grid_rows, sqlite_rows);
    return 1;
  }
  std::printf("filter \"%s\" and sort \"%s\" of %ld rows, ten columns: %ld rows kept\n", kFilter, kSort, kRows,
              grid_rows);
  std::printf("grid   %8.2f ms\n", grid_best);
  std::printf("SQLite %8.2f ms\n", sqlite_best);
  orvex::bench::within_target("ratio grid/SQLite", grid_best / sqlite_best, 1);
  return 0;
}
