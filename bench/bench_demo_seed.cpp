// Opening the demo instance: the schema, the base seeding and every area of
// the demo, as `--db sim` does it. Prints the best of a few runs; the
// target is well under a second (at most 250 ms).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "simdb/database.h"
#include "simdb/demo.h"

using namespace orvex;

int main() {
  const DateTime now = DateTime::from_civil(2026, 3, 17, 14, 25, 9);
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    try {
      auto db = simdb::Database::open("", now);
      simdb::seed_demo(db->handle(), now);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "seeding failed: %s\n", e.what());
      return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  std::printf("open and seed the demo instance: %.1f ms (target <= 250 ms): %s\n", best * 1e3,
              best <= 0.25 ? "ok" : "ABOVE TARGET");
  return 0;
}
