// A megabyte of text typed into a filter edit of the session monitor on
// the demo instance, then the query command: the time of typing it and
// querying, for an edit whose text is bound into the statement (the user
// name, a LIKE pattern) and one whose text becomes the grid's own filter
// (the object name). The target: each under half a second.

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "apps/orvex/script.h"
#include "bench/timing.h"

namespace {

constexpr double kTarget = 0.5;
constexpr int kRuns = 3;
const char* const kEdits[] = {"sle_user_name", "sle_event_name", "sle_object_name"};

}  // namespace

int main() {
  using namespace orvex::cli;
  std::ostringstream warnings, out;
  Options options;
  options.now = parse_time("2026-12-27 10:00:00");
  Host host(options, warnings);
  Script script(host, out);
  if (!script.run_line("open w_mon_session")) {
    std::fprintf(stderr, "%s", out.str().c_str());
    return 1;
  }
  const std::string text(1 << 20, 'A');
  double worst = 0;
  for (const char* edit : kEdits) {
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
      bool ok = false;
      const double t = orvex::bench::seconds_of(
          [&] { ok = script.run_line(std::string("set ") + edit + " " + text) && script.run_line("select"); });
      if (!ok || !script.run_line(std::string("set ") + edit + " \"\"")) {
        std::fprintf(stderr, "%s", out.str().substr(0, 2000).c_str());
        return 1;
      }
      best = std::min(best, t);
    }
    std::printf("1 MB typed into %s, then select: %.3f s\n", edit, best);
    worst = std::max(worst, best);
  }
  orvex::bench::within_target("slowest", worst, kTarget, " s");
  return 0;
}
