#pragma once
// The program's commands: sheets, open and run. `main` only hands its
// arguments and streams to run_program, so tests can run it whole.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orvex::cli {

// Runs the command line (without the program name). Exit codes: 0 done,
// 1 a command or a script line failed, 2 a usage error.
int run_program(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace orvex::cli
