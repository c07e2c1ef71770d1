// `orvex serve` as a browser meets it, through the server and a real session
// process (`orvex --now ... session` on the demo instance) over a WebSocket,
// in two figures:
// - the menu's Session Monitor to its window and its first 100 rows at the
//   browser (the window's model, then the rows the page asks for); a fresh
//   session each run; target at most 0.3 s;
// - an action that retrieves nothing, a key typed into the user filter, to
//   the control's change and the action's end (`done`); target at most
//   50 ms.
// Each figure is the median of several runs (the target is a user's wait,
// not the best case). The page's own drawing is not in them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/timing.h"
#include "host/web/server.h"
#include "host/web/tests/loopback_client.h"

namespace {

using namespace orvex::web::testing;
using Clock = std::chrono::steady_clock;

constexpr int kOpenRuns = 7;
constexpr int kActionRuns = 31;
constexpr double kOpenTarget = 0.3;
constexpr double kActionTarget = 0.05;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& times, double target) {
  std::printf("%s: median %.4f s (fastest %.4f, slowest %.4f)\n", what, median(times),
              *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
  orvex::bench::within_target(what, median(times) * 1e3, target * 1e3, " ms");
}

// The next message; nothing when the session ended or refused something.
std::optional<Json> next_any(Client& c) {
  Json m = c.read();
  if (m["t"] == "ended" || m["t"] == "error" || m["t"] == "runtime_error") {
    std::fprintf(stderr, "bench_serve: %s\n", m.dump().substr(0, 300).c_str());
    return std::nullopt;
  }
  return m;
}

// The message of type t (the others skipped); nothing when the session ended.
std::optional<Json> next(Client& c, const std::string& t) {
  for (;;) {
    std::optional<Json> m = next_any(c);
    if (!m || (*m)["t"] == t) return m;
  }
}

}  // namespace

int main() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "orvex_bench_serve";
  std::filesystem::create_directories(root);
  orvex::web::ServerConfig config;
  config.session_argv = {ORVEX_EXE, "--root", root.string(), "--now", "2026-12-20 10:00:00", "session"};
  config.root = root;
  orvex::web::Server server(config);
  const std::string address = server.address();
  std::thread thread([&] { server.run(false); });
  const std::string cookie = sign_in(server.port(), address.substr(address.find("#token=") + 7));

  std::vector<double> open, action;
  bool ok = true;
  for (int run = 0; run < kOpenRuns && ok; ++run) {
    Client c(server.port(), "/ws", "http://127.0.0.1:" + std::to_string(server.port()), cookie);
    if (!next(c, "model")) {
      ok = false;
      break;
    }
    const auto start = Clock::now();
    c.send(Json{{"t", "menu"}, {"item", "m_mon.m_mon_session"}, {"seq", 1}}.dump());
    int w = 0;
    for (;;) {
      const std::optional<Json> m = next(c, "window");
      if (!m) break;
      if ((*m)["window"].value("class", "") == "w_mon_session") {
        w = (*m)["window"]["id"];
        break;
      }
    }
    if (w == 0) {
      ok = false;
      break;
    }
    c.send(Json{{"t", "rows"}, {"w", w}, {"c", "dw_base"}, {"from", 1}, {"count", 100}}.dump());
    const std::optional<Json> rows = next(c, "rows");
    if (!rows || (*rows)["rows"].empty()) {
      std::fprintf(stderr, "bench_serve: the session monitor came without rows\n");
      ok = false;
      break;
    }
    open.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (run == 0) {
      // Each text differs from the last, so that each is a change to draw.
      for (int i = 0; i < kActionRuns && ok; ++i) {
        const int seq = 100 + i;
        const std::string text = i % 2 ? "SC" : "SCO";
        const auto t0 = Clock::now();
        c.send(Json{{"t", "type"}, {"w", w}, {"c", "sle_user_name"}, {"text", text}, {"seq", seq}}.dump());
        bool changed = false;
        for (;;) {
          const std::optional<Json> m = next_any(c);
          if (!m) break;
          if ((*m)["t"] == "control" && (*m)["c"] == "sle_user_name" && (*m)["set"].value("text", "") == text)
            changed = true;
          if ((*m)["t"] == "done" && (*m)["seq"] == seq) break;
        }
        ok = changed;
        action.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      }
    }
    c.ws.close(websocket::close_code::going_away);
  }
  server.stop();
  thread.join();
  if (!ok || open.empty() || action.empty()) {
    std::fprintf(stderr, "bench_serve: the session did not answer as the protocol says\n");
    return 1;
  }
  report("menu Session Monitor to its window and 100 rows", open, kOpenTarget);
  report("a key typed into the user filter to its change", action, kActionTarget);
  return 0;
}
