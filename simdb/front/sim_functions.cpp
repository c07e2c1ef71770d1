/*
 * Computes a repeatable pseudo-random wave and a workload growth figure, and registers both as SQL
 * functions. A wave value comes from hashing the whole positions on either side of t and easing
 * between them, in two layers, so no state is kept between calls.
 */
#include "simdb/front/sim_functions.h"

#include <cmath>
#include <cstdint>

#include "simdb/demo/demo_day_shape.h"

namespace orvex::simdb {

namespace {

// splitmix64's finaliser: a well-mixed 64-bit value of a 64-bit input.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A level in -1..1 for a whole position.
double level(std::uint64_t seed, long long k) {
  // The shift leaves 53 bits, which a double holds exactly; dividing by 2^52 gives 0 to just under
  // 2.
  const std::uint64_t h = mix(seed ^ mix(static_cast<std::uint64_t>(k)));
  return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

double eased(std::uint64_t seed, double t) {
  const double f = std::floor(t);
  const double u = t - f;
  // The curve is flat at u = 0 and u = 1, so neighbouring stretches join without a corner.
  const double s = u * u * (3 - 2 * u);
  const auto k = static_cast<long long>(f);
  return level(seed, k) * (1 - s) + level(seed, k + 1) * s;
}

void f_wave(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL) {
    sqlite3_result_null(c);
    return;
  }
  sqlite3_result_double(c, sim_wave(sqlite3_value_int64(v[0]), sqlite3_value_double(v[1])));
}

void f_shaped(sqlite3_context* c, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL) {
    sqlite3_result_null(c);
    return;
  }
  sqlite3_result_double(c, demo::shaped_seconds(sqlite3_value_double(v[0]), sqlite3_value_double(v[1])));
}

}  // namespace

double sim_wave(long long seed, double t) {
  // An infinity or NaN has no whole position to cast to in eased.
  if (!std::isfinite(t)) return 0;
  const auto s = static_cast<std::uint64_t>(seed);
  // The weights add up to 1, which keeps the sum within -1..1.
  return 0.75 * eased(s, t) + 0.25 * eased(mix(s), t * 3.7);
}

void register_sim_functions(sqlite3* db) {
  sqlite3_create_function_v2(db, "SIM$WAVE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f_wave, nullptr,
                             nullptr, nullptr);
  sqlite3_create_function_v2(db, "SIM$SHAPED", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f_shaped, nullptr,
                             nullptr, nullptr);
}

}  // namespace orvex::simdb
