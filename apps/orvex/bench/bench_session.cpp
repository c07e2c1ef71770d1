// The session of the browser page: a range of 100 rows of a 30,000-row grid
// as the page asks for it while scrolling (target: 20 ms), and an action
// without retrieval on the session monitor of the demo instance, from its
// message to the changes sent (ticking Auto Refresh, typing a user name;
// target: 50 ms).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "apps/orvex/host.h"
#include "bench/timing.h"
#include "apps/orvex/options.h"
#include "host/runtime/driver.h"
#include "host/web/session_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sink : orvex::web::Channel {
  std::size_t lines = 0;
  std::optional<std::string> receive() override { return std::nullopt; }
  void send(const std::string&) override { ++lines; }
};

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

orvex::dw::ObjectDef big_object() {
  using namespace orvex::dw;
  ObjectDef def{.name = "d_bench_rows",
                .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst", .format = "#0"},
                            {.name = "sid", .type = Type::Number, .header = "SID", .format = "#,##0"},
                            {.name = "username", .header = "User\rName"},
                            {.name = "logon_time", .type = Type::DateTime, .header = "Logon", .format = "yyyy-mm-dd hh:mm:ss"},
                            {.name = "gets", .type = Type::Number, .header = "Gets", .format = "#,##0.00"},
                            {.name = "sql_id", .header = "SQL ID"}},
                .totals = {{{.under = "gets", .expr = "sum(gets for all)", .format = "#,##0"}}}};
  for (int i = 1; i <= 30000; ++i)
    def.data.push_back({std::to_string(i % 3 + 1), std::to_string(i), "USER" + std::to_string(i % 50),
                        "2026-12-20 10:00:00", std::to_string(i * 12.5), "7h35uxf5uhmm" + std::to_string(i % 10)});
  return def;
}

}  // namespace

int main() {
  using namespace orvex;
  std::ostringstream warnings;
  cli::Options options;
  options.now = cli::parse_time("2026-12-27 10:00:00");
  cli::Host host(options, warnings);

  // Rows of a 30,000-row grid.
  dw::DataWindowControl grid("dw_rows");
  grid.set_dataobject(big_object());
  double rows_worst = 0;
  for (long from : {1L, 15001L, 29901L}) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
      const auto t0 = Clock::now();
      const web::Json rows = web::grid_rows(grid, from, 100);
      best = std::min(best, seconds_since(t0));
      if (rows["rows"].size() != 100) return 1;
    }
    std::printf("100 rows from row %ld of 30,000: %.2f ms\n", from, best * 1e3);
    rows_worst = std::max(rows_worst, best);
  }
  bench::within_target("100 rows of 30,000, the slowest range", rows_worst * 1e3, 20, " ms");

  // An action without retrieval, from its message to its changes.
  Sink sink;
  web::Session session(sink, {"sim", "", "", nullptr});
  rt::Driver driver;
  session.handle(R"({"t":"menu","item":"m_mon.m_mon_session"})");
  const char* const actions[] = {R"({"t":"click","w":1,"c":"cbx_auto"})",
                                 R"({"t":"set","w":1,"c":"sle_user_name","text":"SCOTT"})"};
  double action_worst = 0;
  for (const char* a : actions) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
      const std::size_t before = sink.lines;
      const auto t0 = Clock::now();
      session.handle(a);
      best = std::min(best, seconds_since(t0));
      if (sink.lines == before) return 1;
    }
    std::printf("%s: %.2f ms\n", a, best * 1e3);
    action_worst = std::max(action_worst, best);
  }
  bench::within_target("an action without retrieval, the slowest", action_worst * 1e3, 50, " ms");
  return 0;
}
