#pragma once
// Folders of the file system, as the sheets test and make them before they
// write a file into one.

#include <filesystem>
#include <string>

namespace orvex::rt {

// Whether a folder of that path exists (a file of that name is none).
bool folder_exists(const std::filesystem::path& path);

// Creates the folder, and the folders above it that are missing. True when
// it exists afterwards; false with the system's reason in `error`.
bool create_folder(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace orvex::rt
