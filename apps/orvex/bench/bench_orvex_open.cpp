// The README's main command, `orvex open w_mon_session` on the demo
// instance, as a user runs it: a fresh process each time (loading the sheet
// libraries, building the demo instance, opening the sheet, retrieving and
// printing the list). Prints the fastest and the slowest of several runs;
// the target is at most 0.5 s for the slowest ("well under a second").

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

constexpr int kRuns = 5;
constexpr double kTarget = 0.5;

// One run with its output thrown away; negative when it failed.
double run_once() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char exe[] = ORVEX_EXE;
  char cmd[] = "open";
  char window[] = "w_mon_session";
  char* argv[] = {exe, cmd, window, nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  double best = 1e9, worst = 0;
  for (int i = 0; i < kRuns; ++i) {
    const double t = run_once();
    if (t < 0) {
      std::fprintf(stderr, "%s open w_mon_session failed\n", ORVEX_EXE);
      return 1;
    }
    best = std::min(best, t);
    worst = std::max(worst, t);
  }
  std::printf("orvex open w_mon_session, %d runs: fastest %.3f s, slowest %.3f s\n", kRuns, best, worst);
  std::printf("slowest %.3f s (target <= %.1f s): %s\n", worst, kTarget, worst <= kTarget ? "ok" : "ABOVE TARGET");
  return 0;
}
