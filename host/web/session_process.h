#pragma once
// A session's own process: started with its standard input, output and
// error on pipes, in a process group of its own (so a Ctrl-C at the
// terminal reaches the server, which then ends the sessions itself), with
// no other descriptor of the server.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex::web {

struct SessionProcess {
  pid_t pid = -1;
  int input = -1;   // the child's standard input (we write)
  int output = -1;  // its standard output (we read)
  int errors = -1;  // its standard error (we read)
};

// Starts argv[0] (a path) with `argv` and the server's environment, where
// each of `env` ("NAME=VALUE") replaces or adds a variable. Throws
// std::system_error when the pipes or the process cannot be made; a program
// that cannot be run exits with 127 after saying so on its standard error.
SessionProcess start_session_process(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The exit of a process as a reason a user reads ("the session process
// exited with code 3", "... was killed by signal 9 (Killed)"), from a
// waitpid status.
std::string exit_reason(int status);

// The status of `pid` when it has exited (reaped then), else nothing.
std::optional<int> reap(pid_t pid);

}  // namespace orvex::web
