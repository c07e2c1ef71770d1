// orvex: the host application a user runs (see README.md).

#include <iostream>
#include <string>
#include <vector>

#include "apps/orvex/program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return orvex::cli::run_program(args, std::cin, std::cout, std::cerr);
}
