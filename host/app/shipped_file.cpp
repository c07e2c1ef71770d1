#include "host/app/shipped_file.h"

#include "host/runtime/errors.h"
#include "host/runtime/folders.h"
#include "host/runtime/text_file.h"

namespace orvex::app {

std::optional<ShippedFileStop> place_shipped_file(const std::filesystem::path& file,
                                                  const std::function<std::string()>& bytes) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  const std::filesystem::path folder = file.parent_path();
  std::string why;
  if (!rt::folder_exists(folder) && !rt::create_folder(folder, &why)) return ShippedFileStop{folder, true, why};
  std::string content;
  try {
    content = bytes();
  } catch (const rt::RuntimeError& e) {
    return ShippedFileStop{file, false, e.what()};
  }
  if (!rt::write_file_bytes(file, content, &why)) return ShippedFileStop{file, false, why};
  return std::nullopt;
}

}  // namespace orvex::app
