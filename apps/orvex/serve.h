#pragma once
// `orvex serve [--listen HOST:PORT] [--sessions N]`: the frame and its sheets
// in a browser, one session process (`orvex ... session`) per tab.

#include <ostream>

#include "apps/orvex/options.h"

namespace orvex::cli {

struct ServeOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 0;  // a free one
  bool listen_given = false;
  int sessions = 8;
};

// The serve command's own arguments; throws UsageError.
ServeOptions parse_serve_options(const std::vector<std::string>& args);

// Prints the address to open on `out` and serves until SIGINT or SIGTERM.
int serve(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace orvex::cli
