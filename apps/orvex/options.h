#pragma once
// The command line of the host program:
//   orvex [--db SPEC] [--user NAME] [--root DIR] [--now TIME] COMMAND [ARGS]

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::cli {

// A command line the program cannot run; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string db = "sim";             // sim, sim:empty, sim:FILE, odbc:CONNECTION
  std::string user;                   // who logs on to a real database
  std::string root;                   // empty: the host's default folder
  std::optional<DateTime> now;        // the simulated database's clock
  std::string command;                // sheets, controls, open, run
  std::vector<std::string> args;      // the command's arguments
  bool look = false;                  // controls --look: each control's look too
  bool help = false;
  bool version = false;
};

// The usage text printed for --help and after a usage error.
extern const char* const kUsage;
// What --version prints: "orvex " and the version.
extern const char* const kVersion;

// Reads the options and the command; throws UsageError for an unknown
// option or command, a missing or surplus argument, or a bad value.
Options parse_options(const std::vector<std::string>& argv);

// "YYYY-MM-DD HH:MM:SS", exactly and a valid date and time.
std::optional<DateTime> parse_time(std::string_view text);

}  // namespace orvex::cli
