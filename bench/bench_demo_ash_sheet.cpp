// The active-session history sheet's list on the demo instance (its default
// retrieval: the last hour of the three instances, no filter), retrieved
// into its grid through sqlnow, against its statement run bare through
// sqlnow with the same arguments, its rows kept. Prints the times, their
// ratio (target at most 1.3) and the list's time against its aim (at most
// 0.3 s on an idle machine).

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/query.h"
#include "host/datawindow/datawindow_control.h"
#include "host/datawindow/object_def.h"

using namespace orvex;

namespace {

constexpr int kRuns = 5;
constexpr const char* kObject = "d_ana_ash_list";

db::ArgType arg_type(dw::Type t) {
  switch (t) {
    case dw::Type::Number: return db::ArgType::Number;
    case dw::Type::Date:
    case dw::Type::Time:
    case dw::Type::DateTime: return db::ArgType::DateTime;
    default: return db::ArgType::Text;
  }
}

}  // namespace

int main() {
  std::string error;
  const DateTime now = DateTime::from_civil(2026, 12, 27, 10, 0, 0);
  if (!app::connect_database("sim", now, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::vector<Value> values = {Value("NOW"), Value(now.add_seconds(-3600)), Value(now), 1, 2, 3, Value(),
                                     Value("%"), Value("%"), Value("%"), Value("%"), Value("%"), Value("%"),
                                     Value("%")};
  dw::DataWindowControl grid("dw_base");
  if (grid.set_dataobject(kObject) != 1) {
    std::fprintf(stderr, "no %s\n", kObject);
    return 1;
  }
  grid.settransobject(app::sqlnow);
  long grid_rows = 0;
  std::size_t bare_rows = 0;
  const auto retrieve = [&] {
    std::vector<dw::ArgValue> args;
    for (const Value& v : values) args.emplace_back(v);
    grid_rows = grid.retrieve_with(args);
  };
  const auto statement = [&] {
    const dw::ObjectDef& def = dw::find_object(kObject);
    std::vector<db::Arg> args;
    for (std::size_t i = 0; i < def.args.size(); ++i)
      args.push_back(app::bind_arg(def.args[i].name, arg_type(def.args[i].type), values[i]));
    app::QueryRows out;
    if (!app::query_rows(def.sql, args, out)) std::fprintf(stderr, "%s failed\n", kObject);
    bare_rows = out.rows.size();
  };
  retrieve();  // the demo's history is written on first use, not timed
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {retrieve, statement});
  if (grid_rows <= 0 || static_cast<std::size_t>(grid_rows) != bare_rows) {
    std::fprintf(stderr, "the grid holds %ld rows, the statement gave %zu\n", grid_rows, bare_rows);
    return 1;
  }
  std::printf("the last hour's samples into the grid (%ld rows): %.2f ms\n", grid_rows, best[0] * 1e3);
  std::printf("its statement bare through sqlnow: %.2f ms\n", best[1] * 1e3);
  bench::within_target("ratio", best[0] / best[1], 1.3);
  bench::within_target("the list", best[0], 0.3, " s");
  app::sqlnow.disconnect();
  return 0;
}
