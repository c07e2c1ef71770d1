// The README's main command as a user runs it, in two figures:
// - `orvex open w_mon_session` on the demo instance, a fresh process each
//   time (loading the sheet libraries, building the demo instance, opening
//   the sheet, retrieving and printing the list); target at most 0.15 s;
// - what `scripts/orvex` adds to the program when nothing changed (its
//   set-up and up-to-date checks): `scripts/orvex --version` less the same
//   program run directly; target at most 50 ms.
// Each figure is the median of several runs (fastest and slowest beside it)
// and its ratio to the target. The first run of scripts/orvex builds its
// own tree (build/orvex) when that is missing or out of date.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"

extern char** environ;

namespace {

constexpr int kRuns = 11;
constexpr double kOpenTarget = 0.15;
constexpr double kScriptTarget = 0.05;

// One run with its output thrown away; false when it failed.
bool run_once(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using orvex::bench::Spread;

// Runs the command kRuns times; false when a run failed.
bool measure(const std::vector<std::string>& args, Spread& f) {
  if (orvex::bench::spread_seconds(kRuns, [&] { return run_once(args); }, f)) return true;
  std::fprintf(stderr, "%s %s failed\n", args[0].c_str(), args.size() > 1 ? args[1].c_str() : "");
  return false;
}

void report(const char* what, const Spread& f, double target) {
  std::printf("%s: fastest %.3f s, slowest %.3f s\n", what, f.fastest, f.slowest);
  orvex::bench::within_target("median", f.median, target, " s");
}

}  // namespace

int main() {
  Spread open;
  if (!measure({ORVEX_EXE, "open", "w_mon_session"}, open)) return 1;
  report("orvex open w_mon_session", open, kOpenTarget);

  const std::string script = ORVEX_SOURCE_DIR "/scripts/orvex";
  const std::string script_exe = ORVEX_SOURCE_DIR "/build/orvex/apps/orvex/orvex";
  if (!run_once({script, "--version"})) {
    std::fprintf(stderr, "%s --version failed\n", script.c_str());
    return 1;
  }
  Spread through_script, direct;
  if (!measure({script, "--version"}, through_script) || !measure({script_exe, "--version"}, direct)) return 1;
  const Spread added{through_script.fastest - direct.fastest, through_script.median - direct.median,
                     through_script.slowest - direct.slowest};
  report("what scripts/orvex adds when nothing changed", added, kScriptTarget);
  return 0;
}
