// The scenario reader of `orvex run`: the input is a script, run line by
// line against an empty simulated database (at most kMaxLines lines), in a
// fresh host each time. A bad line prints its error and the script goes
// on; nothing a script says may crash the host.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "apps/orvex/script.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace orvex;

// Enough for any scenario of the project; a longer input is cut here, by
// the target, not by the reader.
constexpr std::size_t kMaxLines = 64;

std::filesystem::path scratch_root() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvex-fuzz-scenario-" + std::to_string(getpid()));
  return root;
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
  std::filesystem::remove_all(scratch_root(), ec);
  std::filesystem::create_directories(scratch_root(), ec);
  std::ostringstream out, warnings;
  {
    cli::Host host(options, warnings);
    cli::Script script(host, out);
    for (const std::string& line : lines) script.run_line(line);
  }
  std::filesystem::remove_all(scratch_root(), ec);
  return 0;
}
