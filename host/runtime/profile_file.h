#pragma once
// Profile (INI) files the sheets keep their own notes in, read and written
// one entry at a time in a stated encoding (the ANSI code page unless the
// caller names another), every line ending in CR LF.
//
// The rules, for reading and writing alike:
// - a section begins at a line whose first character is "[" and whose last
//   is "]", the text between them its name, and runs to the next such line;
// - an entry is a line of the key, "=" and the value: the key is the text
//   before the first "=" (blanks around it ignored), the value everything
//   after it, exactly as written;
// - section and key names are compared without regard to case (ASCII
//   letters); where a name occurs twice, the first section and the first
//   entry of that name count.
//
// A write replaces the value of the entry in its own line (keeping the key
// as the file spells it), else adds the entry after the section's last line
// that is not empty, else appends the section with the entry at the end of
// the file (a missing file is created). Nothing else in the file changes;
// it is written whole through a temporary file (write_file_bytes), so a
// failed write leaves it as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "host/runtime/line_file.h"

namespace orvex::rt {

// The value of `key` in `[section]`, or `default_value` when the file, the
// section or the key is missing or the file cannot be read.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::string_view default_value, FileEncoding encoding = FileEncoding::Ansi);

// Writes `key`=`value` into `[section]` by the rules above. False, with the
// reason in `error` and the file unchanged, when a name is empty or would
// not read back as itself (a section name holding "]" or a line break, a key
// holding "=" or a line break, a key beginning with "["), when the value
// holds a line break, or when the file cannot be read or written.
bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value, FileEncoding encoding = FileEncoding::Ansi,
                          std::string* error = nullptr);

}  // namespace orvex::rt
