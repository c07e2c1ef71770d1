// Retrieval through the ODBC backend (SQLite's ODBC driver on a file)
// against plain ODBC calls in a loop over the same twenty-column table of
// 100,000 rows: execute, fetch, SQLGetData per cell, both building the
// runtime's values into a vector of rows. Prints the times and their ratio;
// the target is at most 1.3.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/db/odbc_api.h"
#include "host/db/transaction.h"

using namespace orvex;

namespace {

// Fills one SQLite file through SQLite's own C API, then reads it back over ODBC in two ways:
// through db::Transaction into a Store, and through plain_loop, which makes the driver calls
// itself. kind_of ties the parts together, since it picks both the declared type of a column and
// the kind of value bound to it, while select_text asks for the columns in table order. The two
// sides are timed one after the other on the same file, and the ratio is printed only if both gave
// kRows rows.
constexpr int kRows = 100000;
constexpr int kRuns = 5;

// Rows are taken over by move, so the cells handed in are stored without a second copy; the column
// list is copied.
class Store : public db::RowSink {
 public:
  void columns(const std::vector<db::Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
  std::vector<db::Column> cols;
  std::vector<std::vector<Value>> rows;
};

// Columns C1..C20: whole numbers, decimals, texts and timestamps in turn.
char kind_of(int c) { return c % 5 == 0 ? 'D' : c % 2 == 0 ? 'T' : c % 3 == 0 ? 'R' : 'I'; }

std::string select_text() {
  std::string cols;
  for (int c = 1; c <= 20; ++c) cols += (c > 1 ? ", C" : "C") + std::to_string(c);
  return "SELECT " + cols + " FROM W20";
}

bool fill(const std::string& file) {
  sqlite3* h = nullptr;
  if (sqlite3_open(file.c_str(), &h) != SQLITE_OK) return false;
  std::string ddl = "CREATE TABLE W20 (";
  for (int c = 1; c <= 20; ++c) {
    const char k = kind_of(c);
    ddl += (c > 1 ? ", C" : "C") + std::to_string(c) +
           (k == 'D' ? " TIMESTAMP" : k == 'T' ? " VARCHAR(40)" : k == 'R' ? " REAL" : " INTEGER");
  }
  ddl += ")";
  sqlite3_exec(h, ddl.c_str(), nullptr, nullptr, nullptr);
  // One transaction holds all the inserts; without it SQLite would commit each row by itself and
  // the filling would take far longer.
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  std::string ins = "INSERT INTO W20 VALUES (?";
  for (int c = 2; c <= 20; ++c) ins += ", ?";
  ins += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, ins.c_str(), -1, &st, nullptr);
  char stamp[32];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 1; c <= 20; ++c) {
      switch (kind_of(c)) {
        // The base lies above the 32-bit range, so these cells need a 64-bit read: row 0, column 1
        // holds 4000000001. They stay far below 2^53, so turning them into doubles loses nothing.
        case 'I': sqlite3_bind_int64(st, c, 4000000000LL + r * 20 + c); break;
        case 'R': sqlite3_bind_double(st, c, r * 1.5 + c / 4.0); break;
        case 'D':
          // The remainders keep each part of the date valid, the day within 1 to 28. Row 100,
          // column 5 gives 2026-12-17 04:40:05.
          std::snprintf(stamp, sizeof stamp, "2026-12-%02d %02d:%02d:%02d", 1 + r % 28, r % 24, r % 60, c);
          // SQLite must copy the text, because stamp is overwritten by the next timestamp column
          // before the row is stepped.
          sqlite3_bind_text(st, c, stamp, -1, SQLITE_TRANSIENT);
          break;
        default: {
          const std::string t = "session-" + std::to_string(r) + "-" + std::to_string(c);
          sqlite3_bind_text(st, c, t.c_str(), -1, SQLITE_TRANSIENT);
        }
      }
    }
    sqlite3_step(st);
    // A stepped statement has to be reset before new values can be bound for the next row.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  return true;
}

// The floor: the same driver through the driver manager's plain calls, each
// cell read by its described type into a value.
std::size_t plain_loop(const db::OdbcApi& api, const std::string& connection, const std::string& sql) {
  // Each call opens its own environment and connection and releases them at the end, so connecting
  // and preparing are part of its time.
  SQLHANDLE env = nullptr, dbc = nullptr, st = nullptr;
  api.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  // The ODBC version must be set before a connection handle is allocated from the environment.
  api.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  api.AllocHandle(SQL_HANDLE_DBC, env, &dbc);
  // Each char becomes one UTF-16 unit, which is right for ASCII text.
  std::u16string cs(connection.begin(), connection.end());
  std::u16string q(sql.begin(), sql.end());
  api.DriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(cs.data()), SQL_NTS, nullptr, 0, nullptr,
                     SQL_DRIVER_NOPROMPT);
  api.AllocHandle(SQL_HANDLE_STMT, dbc, &st);
  api.PrepareW(st, reinterpret_cast<SQLWCHAR*>(q.data()), SQL_NTS);
  api.Execute(st);
  SQLSMALLINT n = 0;
  api.NumResultCols(st, &n);
  std::vector<SQLSMALLINT> types(static_cast<std::size_t>(n));
  // ODBC numbers columns from 1 and the vector from 0, hence c - 1 here and in the fetch loop.
  for (SQLSMALLINT c = 1; c <= n; ++c) {
    SQLWCHAR name[128];
    SQLSMALLINT len = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    api.DescribeColW(st, static_cast<SQLUSMALLINT>(c), name, 128, &len, &types[static_cast<std::size_t>(c - 1)], &size,
                     &digits, &nullable);
  }
  std::vector<std::vector<Value>> rows;
  char text[512];
  // Both the end of the data and an error end the loop; main's row count check tells a short read
  // from a full one.
  while (SQL_SUCCEEDED(api.Fetch(st))) {
    std::vector<Value> row;
    row.reserve(static_cast<std::size_t>(n));
    for (SQLSMALLINT c = 1; c <= n; ++c) {
      SQLLEN ind = 0;
      const SQLUSMALLINT col = static_cast<SQLUSMALLINT>(c);
      switch (types[static_cast<std::size_t>(c - 1)]) {
        case SQL_INTEGER:
        case SQL_BIGINT: {
          SQLBIGINT v = 0;
          api.GetData(st, col, SQL_C_SBIGINT, &v, sizeof v, &ind);
          if (ind == SQL_NULL_DATA) row.emplace_back();
          else row.emplace_back(static_cast<double>(v));
          break;
        }
        case SQL_DOUBLE: {
          double v = 0;
          api.GetData(st, col, SQL_C_DOUBLE, &v, sizeof v, &ind);
          if (ind == SQL_NULL_DATA) row.emplace_back();
          else row.emplace_back(v);
          break;
        }
        case SQL_TYPE_TIMESTAMP: {
          SQL_TIMESTAMP_STRUCT t{};
          api.GetData(st, col, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind);
          if (ind == SQL_NULL_DATA) row.emplace_back();
          else row.emplace_back(DateTime::from_civil(t.year, t.month, t.day, t.hour, t.minute, t.second));
          break;
        }
        default:
          // ind receives the value's length in bytes and sizes the string, which holds as long as
          // the value fits in text. The longest one here, session-99999-18, has 16 characters.
          api.GetData(st, col, SQL_C_CHAR, text, sizeof text, &ind);
          if (ind == SQL_NULL_DATA) row.emplace_back();
          else row.emplace_back(std::string(text, static_cast<std::size_t>(ind)));
      }
    }
    rows.push_back(std::move(row));
  }
  // Handles go in the reverse order of their making, and the connection must be closed before its
  // handle is freed.
  api.FreeHandle(SQL_HANDLE_STMT, st);
  api.Disconnect(dbc);
  api.FreeHandle(SQL_HANDLE_DBC, dbc);
  api.FreeHandle(SQL_HANDLE_ENV, env);
  return rows.size();
}

}  // namespace

int main() {
  std::string dir = (std::filesystem::temp_directory_path() / "orvex_bench_odbc_XXXXXX").string();
  // mkdtemp writes the final name into dir itself, so fill and the connection string must use dir
  // after this call.
  if (!mkdtemp(dir.data()) || !fill(dir + "/w20.db")) {
    std::fprintf(stderr, "cannot make the database\n");
    return 1;
  }
  const std::string connection = std::string("Driver=") + ORVEX_SQLITE_ODBC_DRIVER + ";Database=" + dir + "/w20.db";
  std::string why;
  const db::OdbcApi* api = db::odbc_api(why);
  db::Transaction tx;
  if (!api || !tx.connect("odbc:" + connection)) {
    // With no api the reason is in why; otherwise the transaction holds the error.
    std::fprintf(stderr, "connect failed: %s\n", api ? tx.last_error().text.c_str() : why.c_str());
    return 1;
  }
  const std::string sql = select_text();
  std::size_t backend_rows = 0, plain_rows = 0;
  const double backend = bench::best_seconds(kRuns, [&] {
    // A new sink for each run keeps rows from adding up, and its release falls within the timed
    // part, as the rows of plain_loop do.
    Store sink;
    if (!tx.retrieve(sql, {}, sink)) std::fprintf(stderr, "retrieve failed: %s\n", tx.last_error().text.c_str());
    backend_rows = sink.rows.size();
  });
  const double plain = bench::best_seconds(kRuns, [&] { plain_rows = plain_loop(*api, connection, sql); });
  // Both timings read the file, so it can go only now; removing it before the count check also
  // clears it when that check fails.
  std::filesystem::remove_all(dir);
  if (backend_rows != kRows || plain_rows != kRows) {
    std::fprintf(stderr, "row counts differ: %zu, %zu\n", backend_rows, plain_rows);
    return 1;
  }
  const double ratio = backend / plain;
  std::printf("ODBC backend retrieve, %d rows x 20 columns: %.1f ms\n", kRows, backend * 1e3);
  std::printf("plain ODBC fetch loop, same rows:            %.1f ms\n", plain * 1e3);
  bench::within_target("ratio", ratio, 1.3);
  return 0;
}
