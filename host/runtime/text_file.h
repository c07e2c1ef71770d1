#pragma once
// Text files written and read whole, in a stated encoding, and the reading of
// a key of a settings (INI) file.
//
// Text is UTF-8 in memory. A file is written in the encoding its caller
// names: UTF-8 without a byte-order mark, or UTF-16 little-endian beginning
// with its byte-order mark. Line ends are written as the text holds them.
// On reading, a byte-order mark decides the encoding (UTF-16LE or UTF-8);
// a file without one is read as UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::rt {

enum class TextEncoding { Utf8, Utf16LE };

// The bytes of the text in the encoding (with the byte-order mark for
// UTF-16LE). A byte that is not part of valid UTF-8 becomes U+FFFD.
std::string encode_text(std::string_view utf8, TextEncoding encoding);

// Writes the text as the whole content of the file. It goes into a new
// temporary file beside the target, which then takes the target's place by a
// rename: a reader sees the old content or the new one, never a part of it,
// and two writers never mix their texts. The folder must exist. False, with
// the system's reason in `error` and the target unchanged, when the file
// cannot be written or replaced.
bool write_text_file(const std::filesystem::path& path, std::string_view text, TextEncoding encoding,
                     std::string* error = nullptr);

// The whole text of a file, by its byte-order mark (see above); nullopt with
// the reason in `error` when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path, std::string* error = nullptr);

// The value of `key` in `[section]` of an INI file: the text after the first
// "=" of the key's line, blanks around it removed. Section and key names are
// compared without regard to case; lines starting with ";" or "#" are
// comments. `default_value` when the file, the section or the key is
// missing.
std::string profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view default_value);

}  // namespace orvex::rt
