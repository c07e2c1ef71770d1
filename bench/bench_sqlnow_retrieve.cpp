// Retrieval through the transaction `sqlnow` against a bare SQLite step
// loop over the same twenty-column table of 100,000 rows, both building the
// runtime's values into a vector of rows. Prints the times and their ratio;
// the target is at most 1.5.

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/db/sim_backend.h"
#include "host/db/transaction.h"

using namespace orvex;

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;

// Each row is moved in, so the retrieve side ends up with the same kind of vector of rows that
// bare_loop builds, without an extra copy made here.
class Store : public db::RowSink {
 public:
  void columns(const std::vector<db::Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
  std::vector<db::Column> cols;
  std::vector<std::vector<Value>> rows;
};

// Columns C1..C20: numbers, texts and dates in turn.
char kind_of(int c) { return c % 5 == 0 ? 'D' : c % 2 == 0 ? 'T' : 'N'; }

std::string select_text() {
  std::string cols;
  for (int c = 1; c <= 20; ++c) cols += (c > 1 ? ", C" : "C") + std::to_string(c);
  return "SELECT " + cols + " FROM W20";
}

// The declared types are part of the test: bare_loop finds the date columns by the DATE it reads
// back from this table.
void fill(sqlite3* h) {
  std::string ddl = "CREATE TABLE W20 (";
  for (int c = 1; c <= 20; ++c) {
    const char k = kind_of(c);
    ddl += (c > 1 ? ", C" : "C") + std::to_string(c) + (k == 'D' ? " DATE" : k == 'T' ? " TEXT" : " REAL");
  }
  ddl += ")";
  sqlite3_exec(h, ddl.c_str(), nullptr, nullptr, nullptr);
  // One transaction holds all the inserts; without it SQLite would commit each of the 100,000 rows
  // by itself.
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  std::string ins = "INSERT INTO W20 VALUES (?";
  for (int c = 2; c <= 20; ++c) ins += ", ?";
  ins += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, ins.c_str(), -1, &st, nullptr);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 1; c <= 20; ++c) {
      const char k = kind_of(c);
      if (k == 'N') {
        sqlite3_bind_double(st, c, r * 1.5 + c);
      } else if (k == 'D') {
        // A date is a count of days, one minute further on each row: row 0 is 20500.0 and row 1440
        // is 20501.0.
        sqlite3_bind_double(st, c, 20500.0 + r / 1440.0);
      } else {
        const std::string t = "session-" + std::to_string(r) + "-" + std::to_string(c);
        // SQLite must take its own copy, since t is gone before the step below reads the binding.
        sqlite3_bind_text(st, c, t.c_str(), -1, SQLITE_TRANSIENT);
      }
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The floor: step, build each value by its declared type, keep the rows.
std::size_t bare_loop(sqlite3* h, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
  const int n = sqlite3_column_count(st);
  std::vector<char> date(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The declared type is looked up once a column, outside the step loop. SQLite gives null for a
    // result column that is an expression, hence the test before the comparison.
    const char* d = sqlite3_column_decltype(st, i);
    date[static_cast<std::size_t>(i)] = d && std::string(d) == "DATE";
  }
  std::vector<std::vector<Value>> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<Value> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: row.emplace_back(); break;
        case SQLITE_INTEGER:
        // A DATE column has numeric affinity, so SQLite stores a whole day number as an integer:
        // row 1440's 20501.0 comes back as SQLITE_INTEGER, row 1's value as SQLITE_FLOAT. Both
        // must reach the date test.
        case SQLITE_FLOAT: {
          const double d = sqlite3_column_double(st, i);
          if (date[static_cast<std::size_t>(i)]) row.emplace_back(DateTime::from_days(d));
          else row.emplace_back(d);
          break;
        }
        default:
          // The text is copied by its byte length, because SQLite's pointer does not outlast the
          // next step.
          row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(st, i))));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rows.size();
}

}  // namespace

int main() {
  db::Transaction tx;
  if (!tx.connect("sim:empty")) {
    std::fprintf(stderr, "connect failed: %s\n", tx.last_error().text.c_str());
    return 1;
  }
  sqlite3* h = static_cast<db::SimBackend*>(tx.backend())->database().handle();
  fill(h);
  const std::string sql = select_text();

  std::size_t front_rows = 0, bare_rows = 0;
  // The sink is built and freed inside the measured function, as the rows of bare_loop are, so
  // both sides pay for their memory.
  const double front = bench::best_seconds(kRuns, [&] {
    Store sink;
    if (!tx.retrieve(sql, {}, sink)) std::fprintf(stderr, "retrieve failed: %s\n", tx.last_error().text.c_str());
    front_rows = sink.rows.size();
  });
  const double bare = bench::best_seconds(kRuns, [&] { bare_rows = bare_loop(h, sql); });
  // A retrieval that failed or fell short would make the ratio meaningless, so the counts are
  // checked before it is printed.
  if (front_rows != kRows || bare_rows != kRows) {
    std::fprintf(stderr, "row counts differ: %zu, %zu\n", front_rows, bare_rows);
    return 1;
  }
  const double ratio = front / bare;
  std::printf("sqlnow retrieve, %d rows x 20 columns: %.1f ms\n", kRows, front * 1e3);
  std::printf("bare SQLite step loop, same rows:      %.1f ms\n", bare * 1e3);
  bench::within_target("ratio", ratio, 1.5);
  return 0;
}
