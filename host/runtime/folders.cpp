#include "host/runtime/folders.h"

#include <system_error>

namespace orvex::rt {

bool folder_exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool create_folder(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && folder_exists(path)) return true;
  if (error) *error = ec ? ec.message() : "a file of that name is in the way";
  return false;
}

}  // namespace orvex::rt
