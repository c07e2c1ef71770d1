// A full refresh of the trend dashboard on the demo instance (the frame's
// query command: six retrievals into the sheet's grids, the sharing of the
// service rows, the time text) against its six statements run bare through
// sqlnow with the same arguments, their rows kept. Prints the times and
// their ratio; the target is at most 1.3.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/runtime.h"

using namespace orvex;

namespace {

constexpr int kRuns = 25;

db::ArgType arg_type(dw::Type t) { return t == dw::Type::Number ? db::ArgType::Number : db::ArgType::Text; }

}  // namespace

int main() {
  std::string error;
  if (!app::connect_database("sim", DateTime::from_civil(2026, 12, 27, 10, 0, 0), &error) ||
      !app::load_library("tolmar", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  rt::runtime().user_action([] { app::frame().ue_new("w_mon_trend"); });
  if (rt::runtime().find_window("w_mon_trend") == nullptr) {
    std::fprintf(stderr, "w_mon_trend did not open\n");
    return 1;
  }
  const std::uint64_t before = app::sqlnow.statements();
  rt::runtime().user_action([] { app::frame().select(); });
  const std::uint64_t per_refresh = app::sqlnow.statements() - before;

  // The same statements with the arguments the sheet passes: the three
  // instances of the demo, and the extra trend's first metric.
  const std::vector<const char*> objects{"d_mon_trend_cpu",       "d_mon_trend_session",
                                         "d_mon_trend_cpu_trend", "d_mon_trend_tps",
                                         "d_mon_trend_metric_trend", "d_mon_trend_service_metric_dbtimepersec"};
  const std::vector<Value> values{1, 2, 3, Value("Logical Reads Per Sec")};
  std::size_t rows = 0;
  const auto refresh = [] { rt::runtime().user_action([] { app::frame().select(); }); };
  const auto statements = [&] {
    rows = 0;
    for (const char* name : objects) {
      const dw::ObjectDef& def = dw::find_object(name);
      std::vector<db::Arg> args;
      for (std::size_t i = 0; i < def.args.size(); ++i)
        args.push_back(app::bind_arg(def.args[i].name, arg_type(def.args[i].type), values[i]));
      app::QueryRows out;
      if (!app::query_rows(def.sql, args, out)) std::fprintf(stderr, "%s failed\n", name);
      rows += out.rows.size();
    }
  };
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {refresh, statements});
  const double sheet = best[0], bare = best[1];
  const double ratio = sheet / bare;
  std::printf("w_mon_trend refresh (%llu statements): %.2f ms\n", static_cast<unsigned long long>(per_refresh),
              sheet * 1e3);
  std::printf("its six statements bare through sqlnow (%zu rows): %.2f ms\n", rows, bare * 1e3);
  bench::within_target("ratio", ratio, 1.3);
  rt::runtime().reset();
  app::sqlnow.disconnect();
  return 0;
}
