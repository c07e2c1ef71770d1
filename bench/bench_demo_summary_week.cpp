// The database summary's history pages of its default week on the demo
// instance (performance, DB time per second, segments, top SQL; the week to
// the clock's day, all day, the three instances), each retrieved into its
// grid through sqlnow, against the same four statements run bare through
// sqlnow with the same arguments, their rows kept. Prints the times, their
// ratio (target at most 1.3) and the pages' time against its aim (at most
// 0.3 s on an idle machine).

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/datawindow/datawindow_control.h"
#include "host/datawindow/object_def.h"

using namespace orvex;

namespace {

constexpr int kRuns = 7;

db::ArgType arg_type(dw::Type t) { return t == dw::Type::Number ? db::ArgType::Number : db::ArgType::Text; }

struct Page {
  const char* object;
  std::vector<Value> args;
};

}  // namespace

int main() {
  std::string error;
  if (!app::connect_database("sim", DateTime::from_civil(2026, 12, 27, 10, 0, 0), &error) ||
      !app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Value fr("20261220"), to("20261227"), fr_tm("0000"), to_tm("2359");
  const std::vector<Page> pages = {
      {"d_ins_db_summary_report_per", {fr, to, fr_tm, to_tm, 1, 2, 3}},
      {"d_ins_db_summary_report_time_ps", {fr, to, fr_tm, to_tm, 1, 2, 3}},
      {"d_ins_db_summary_report_seg", {fr, to, fr_tm, to_tm, 1, 2, 3, 20, 1e9, 1e8}},
      {"d_ins_db_summary_report_sql", {fr, to, fr_tm, to_tm, 1, 2, 3, 20}},
  };
  std::vector<std::unique_ptr<dw::DataWindowControl>> grids;
  for (const Page& p : pages) {
    grids.push_back(std::make_unique<dw::DataWindowControl>(std::string("dw_") + p.object));
    if (grids.back()->set_dataobject(p.object) != 1) {
      std::fprintf(stderr, "no %s\n", p.object);
      return 1;
    }
    grids.back()->settransobject(app::sqlnow);
  }
  long grid_rows = 0;
  std::size_t bare_rows = 0;
  const auto retrieve = [&] {
    grid_rows = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      std::vector<dw::ArgValue> args;
      for (const Value& v : pages[i].args) args.emplace_back(v);
      const long n = grids[i]->retrieve_with(args);
      if (n < 0) std::fprintf(stderr, "%s failed\n", pages[i].object);
      grid_rows += n;
    }
  };
  const auto statements = [&] {
    bare_rows = 0;
    for (const Page& p : pages) {
      const dw::ObjectDef& def = dw::find_object(p.object);
      std::vector<db::Arg> args;
      for (std::size_t i = 0; i < def.args.size(); ++i)
        args.push_back(app::bind_arg(def.args[i].name, arg_type(def.args[i].type), p.args[i]));
      app::QueryRows out;
      if (!app::query_rows(def.sql, args, out)) std::fprintf(stderr, "%s failed\n", p.object);
      bare_rows += out.rows.size();
    }
  };
  retrieve();  // the demo's repository and history are written on first use, not timed
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {retrieve, statements});
  if (grid_rows <= 0 || static_cast<std::size_t>(grid_rows) != bare_rows) {
    std::fprintf(stderr, "the grids hold %ld rows, the statements gave %zu\n", grid_rows, bare_rows);
    return 1;
  }
  std::printf("the four history pages of the default week into their grids (%ld rows): %.2f ms\n", grid_rows,
              best[0] * 1e3);
  std::printf("their statements bare through sqlnow: %.2f ms\n", best[1] * 1e3);
  bench::within_target("ratio", best[0] / best[1], 1.3);
  bench::within_target("the pages", best[0], 0.3, " s");
  app::sqlnow.disconnect();
  return 0;
}
