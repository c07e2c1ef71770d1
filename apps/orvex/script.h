#pragma once
// Scenario scripts (`orvex run`): one command a line, what a user does to
// the sheets and what they see. Blank lines and lines starting with `#` are
// skipped. A message box that pops up while a line runs is printed as
// `messages` prints it. A line that fails prints "error: LINE: reason" and
// the script goes on. A script is UTF-8 text (a byte-order mark before the
// first line is skipped); a line that is not fails as a whole.

#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/driver.h"

namespace orvex::cli {

class Host;

// A line that cannot run; the text is the reason.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A script line split into its command and arguments. The words are
// separated by blanks; the last argument of `set`, `pick`, `answer` and
// `sql` is the rest of the line, and a text in double quotes is taken
// without them ("" is the empty text).
struct Line {
  std::string command;
  std::vector<std::string> args;
};

// Nothing for a blank or comment line; throws ScriptError for an unknown
// command or a wrong count of arguments (the reason names the usage).
std::optional<Line> parse_line(std::string_view text);

// The usage of every command, one a line, as the README lists them.
std::vector<std::string> command_usages();

class Script {
 public:
  Script(Host& host, std::ostream& out);
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Runs one line; false when it failed (its error line is printed, the
  // line cut to a readable length). A runtime error that a sheet's script
  // raised while the line ran fails the line too.
  bool run_line(std::string_view text);
  // Runs every line; gives the count of lines that failed.
  int run(std::istream& in);

  Host& host() { return host_; }
  rt::Driver& driver() { return driver_; }
  std::ostream& out() { return out_; }
  // The message boxes shown since the last `messages`.
  std::size_t messages_seen = 0;
  // `choose TEXT`: the answer of the next modal chooser that opens.
  void choose_next(std::string text);

 private:
  // Takes the next answer on a chooser: its entry of that text, confirmed;
  // an entry it does not offer fails the line that opened it, cancelled.
  void answer_chooser(rt::Window& w);
  Host& host_;
  std::ostream& out_;
  rt::Driver driver_;
  std::size_t boxes_shown_ = 0;
  std::size_t errors_seen_ = 0;
  std::deque<std::string> choices_;
  std::string chooser_error_;
};

}  // namespace orvex::cli
