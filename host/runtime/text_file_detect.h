#pragma once
// A text file read whole in the encoding its bytes give: a byte-order mark
// names it (UTF-8, UTF-16LE); a file without one is UTF-8 when its bytes are
// valid UTF-8, else text of the ANSI code page (code_page.h). This is the
// read of a file a site may have saved with any editor (an install script);
// the worksheet files keep read_text_file's rule (text_file.h).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::rt {

// What the bytes were read as.
enum class DetectedEncoding { Utf8Mark, Utf16LEMark, Utf8, Ansi };

// The bytes as UTF-8 text by the rule above; `found` tells which encoding
// was taken. Nullopt, with the reason in `error`, when the bytes are of the
// ANSI code page and iconv does not know it.
std::optional<std::string> decode_text_detected(std::string_view bytes, DetectedEncoding* found = nullptr,
                                               std::string* error = nullptr);

// The whole text of the file by the rule above, however long. Nullopt, with
// the system's reason in `error`, when it cannot be read.
std::optional<std::string> read_text_file_detected(const std::filesystem::path& path,
                                                  DetectedEncoding* found = nullptr, std::string* error = nullptr);

// Whether the bytes are valid UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF).
bool valid_utf8(std::string_view bytes);

}  // namespace orvex::rt
