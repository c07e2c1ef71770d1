#pragma once
// A file the program ships (embedded at build time) that goes into the
// application folder the first time it is needed: written only when the
// path holds no file, never over a site's own copy, its folder created
// when missing. The summary report's workbook template and the snapshot
// repository's install script reach the help folder this way.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orvex::app {

// Why the shipped file could not be put in place: the folder or the file
// that failed, and the system's reason.
struct ShippedFileStop {
  std::filesystem::path path;
  bool folder = false;
  std::string reason;
};

// Puts the shipped bytes at `file` when nothing is there yet (a dangling
// link counts as something: it is left alone). `bytes` is asked only when
// the file is written; a runtime error it throws becomes the stop's reason.
// Nullopt when the file is there afterwards, written now or before.
std::optional<ShippedFileStop> place_shipped_file(const std::filesystem::path& file,
                                                  const std::function<std::string()>& bytes);

}  // namespace orvex::app
