// Seeding the demo instance into a fresh simulated database: the best of a
// few runs, and the rows it writes per table. The target: under half a
// second, so `orvex open` on the demo starts at once.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/demo.h"

using namespace orvex;

namespace {

constexpr int kRuns = 5;
constexpr double kTargetSeconds = 0.5;

std::vector<std::pair<std::string, long long>> table_rows(sqlite3* db) {
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  std::vector<std::pair<std::string, long long>> out;
  for (const std::string& t : tables) {
    const std::string sql = "SELECT COUNT(*) FROM \"" + t + "\"";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(t, sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  }
  return out;
}

}  // namespace

int main() {
  const DateTime now = DateTime::from_civil(2026, 3, 17, 14, 25, 9);
  double best = 1e9;
  std::vector<std::pair<std::string, long long>> rows;
  for (int i = 0; i < kRuns; ++i) {
    auto db = simdb::Database::open("", now);
    const auto t0 = std::chrono::steady_clock::now();
    simdb::seed_demo(db->handle(), now);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    if (i == 0) rows = table_rows(db->handle());
  }
  long long total = 0;
  for (const auto& [table, n] : rows) {
    if (n > 0) std::printf("%-32s %8lld\n", table.c_str(), n);
    total += n;
  }
  std::printf("demo seed, %lld rows: %.1f ms\n", total, best * 1e3);
  std::printf("ratio %.2f (target <= 1): %s\n", best / kTargetSeconds, best <= kTargetSeconds ? "ok" : "ABOVE TARGET");
  return 0;
}
