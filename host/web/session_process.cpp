/*
 * Runs a program as a child with its three standard streams on pipes, and later collects its exit
 * status and puts it into words. The start keeps a fixed order: environment and argument arrays,
 * then the pipes, then the fork, after which the parent keeps just its own ends. The caller gets
 * the pid and those descriptors to look after, polls with reap, and can pass the status to
 * exit_reason.
 */
#include "host/web/session_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace orvex::web {

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void close_all(std::initializer_list<int> fds) {
  for (int fd : fds)
    if (fd >= 0) ::close(fd);
}

}  // namespace

SessionProcess start_session_process(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // Everything the child needs is built before fork: between fork and exec
  // only async-signal-safe calls.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    // The name is compared together with its "=": "HOME=/x" in env drops an inherited "HOME=/root"
    // but leaves "HOMEDIR=/y" alone.
    const std::string name = var.substr(0, var.find('='));
    bool replaced = false;
    for (const std::string& v : env)
      if (v.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) environment.push_back(var);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  // These arrays point into the strings of environment and argv_copy, so neither vector may change
  // from here until execve.
  std::vector<char*> envp, args;
  for (std::string& v : environment) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (std::string& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);
  static constexpr char kCannotRun[] = "orvex: the session program cannot be run\n";

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  // Close-on-exec keeps the pipe ends out of other programs the server starts; the dup2 copies at
  // 0 to 2 do not carry the flag and so survive execve.
  if (::pipe2(in, O_CLOEXEC) != 0) fail("pipe");
  if (::pipe2(out, O_CLOEXEC) != 0) {
    close_all({in[0], in[1]});
    fail("pipe");
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    close_all({in[0], in[1], out[0], out[1]});
    fail("pipe");
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    // close may overwrite errno, so fork's own value is put back for fail.
    const int e = errno;
    close_all({in[0], in[1], out[0], out[1], err[0], err[1]});
    errno = e;
    fail("fork");
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close_range(3, ~0U, 0);
    // The server ignores SIGPIPE; a session is a program of its own.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(args[0], args.data(), envp.data());
    [[maybe_unused]] const ssize_t n = ::write(2, kCannotRun, sizeof kCannotRun - 1);
    ::_exit(127);
  }
  // While the parent held out[1] or err[1] open, its reads would see no end of file after the
  // child exits.
  close_all({in[0], out[1], err[1]});
  return SessionProcess{pid, in[1], out[0], err[0]};
}

std::string exit_reason(int status) {
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    return code == 0 ? "the session process exited" : "the session process exited with code " + std::to_string(code);
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = ::strsignal(sig);
    return "the session process was killed by signal " + std::to_string(sig) + (name ? " (" + std::string(name) + ")" : "");
  }
  return "the session process ended";
}

std::optional<int> reap(pid_t pid) {
  int status = 0;
  pid_t r;
  do {
    // WNOHANG makes waitpid return 0 while the child still runs, which ends in the empty result
    // below.
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid) return status;
  if (r < 0) return 0;  // not our child any more: nothing to wait for
  return std::nullopt;
}

}  // namespace orvex::web
