#pragma once
// What every benchmark shares: timing a piece of work over several runs,
// and printing each figure against its target in the one form scripts/bench
// reads: "WHAT VALUE (target <= TARGET): ok", or "... ABOVE TARGET".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

namespace orvex::bench {

// The seconds one call of `work` takes.
template <typename F>
double seconds_of(F&& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of `runs` calls: on a shared machine, the least disturbed.
template <typename F>
double best_seconds(int runs, F&& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, seconds_of(work));
  return best;
}

// The fastest call of each piece of work over `runs` rounds, the pieces run
// in turn within a round, so that a busy machine weighs on all of them alike.
inline std::vector<double> best_seconds_in_turn(int runs, std::initializer_list<std::function<void()>> work) {
  std::vector<double> best(work.size(), 1e300);
  for (int i = 0; i < runs; ++i) {
    std::size_t k = 0;
    for (const std::function<void()>& w : work) {
      best[k] = std::min(best[k], seconds_of(w));
      ++k;
    }
  }
  return best;
}

struct Spread {
  double fastest = 0, median = 0, slowest = 0;
};

// The fastest, median and slowest of `runs` calls; `work` returns false
// when a call failed, which ends the runs and gives nothing.
template <typename F>
bool spread_seconds(int runs, F&& work, Spread& out) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    bool ok = true;
    times.push_back(seconds_of([&] { ok = work(); }));
    if (!ok) return false;
  }
  std::sort(times.begin(), times.end());
  out = {times.front(), times[times.size() / 2], times.back()};
  return true;
}

// Prints the figure against its target; a ratio shows two decimals, a
// figure with a unit (" s") three. True when the figure is within.
inline bool within_target(const char* what, double value, double target, const char* unit = "") {
  const bool ok = value <= target;  // a NaN is never within
  std::printf("%s %.*f%s (target <= %g%s): %s\n", what, *unit ? 3 : 2, value, unit, target, unit,
              ok ? "ok" : "ABOVE TARGET");
  return ok;
}

}  // namespace orvex::bench
