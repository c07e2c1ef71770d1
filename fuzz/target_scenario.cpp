// The scenario reader of `orvex run`: the input is a script, run line by
// line against an empty simulated database, in a fresh host each time. A
// bad line prints its error and the script goes on; nothing a script says
// may crash the host.
//
// The target bounds the work an input may ask for, as a user's patience
// would: at most kMaxLines lines, kMaxWait seconds of `wait` in all (a long
// wait is a long run of a sheet's timer) and kMaxSteps thousand steps of
// the database's engine (a long query is interrupted and fails as a line);
// a `plot` to a file outside the scratch folder is left out.

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "apps/orvex/script.h"
#include "fuzz/fuzz_input.h"
#include "host/app/globals.h"
#include "host/db/sim_backend.h"
#include "host/runtime/functions.h"

namespace {

using namespace orvex;

constexpr std::size_t kMaxLines = 64;
constexpr double kMaxWait = 120;
constexpr int kStepUnit = 1000;
constexpr int kMaxSteps = 5000;

std::filesystem::path scratch_root() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvex-fuzz-scenario-" + std::to_string(getpid()));
  return root;
}

int count_steps(void* counter) { return ++*static_cast<int*>(counter) > kMaxSteps; }

// The seconds a `wait` line asks for; 0 for any other line.
double wait_of(const std::optional<cli::Line>& l) {
  double d = 0;
  if (l && l->command == "wait" && rt::parse_number(l->args[0], d) && std::isfinite(d)) return std::fabs(d);
  return 0;
}

// A `plot` writes where its script says, as the user's own command may;
// the target keeps it in the scratch folder.
bool writes_outside(const std::optional<cli::Line>& l) {
  if (!l || l->command != "plot") return false;
  const std::filesystem::path file(l->args[1]);
  for (const auto& part : file)
    if (part == "..") return true;
  return !file.is_relative() || file.has_root_name() || file.has_root_directory();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = fuzz::split_lines(fuzz::as_text(data, size), kMaxLines + 1);
  lines.resize(kMaxLines);
  cli::Options options;
  options.db = "sim:empty";
  options.root = scratch_root().string();
  options.now = cli::parse_time("2026-12-27 10:00:00");
  options.command = "run";
  std::error_code ec;
  std::filesystem::create_directories(scratch_root(), ec);
  std::ostringstream out, warnings;
  {
    cli::Host host(options, warnings);
    int steps = 0;
    auto* sim = dynamic_cast<db::SimBackend*>(app::sqlnow.backend());
    if (sim) sqlite3_progress_handler(sim->database().handle(), kStepUnit, count_steps, &steps);
    std::string script_text;
    double waited = 0;
    for (const std::string& line : lines) {
      std::optional<cli::Line> parsed;
      try {
        parsed = cli::parse_line(line);
      } catch (const cli::ScriptError&) {
      }
      waited += wait_of(parsed);
      if (waited <= kMaxWait && !writes_outside(parsed)) script_text += line + '\n';
    }
    std::istringstream in(script_text);
    cli::Script script(host, out);
    script.run(in);
    if (sim) sqlite3_progress_handler(sim->database().handle(), 0, nullptr, nullptr);
  }
  // What the sheets wrote, if anything, goes before the next input.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_root(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  return 0;
}
