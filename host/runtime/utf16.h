#pragma once
// UTF-8 text to UTF-16 code units and back, for interfaces that speak
// UTF-16 (the ODBC driver manager's wide calls).

#include <string>
#include <string_view>

namespace orvex::rt {

// A byte that does not begin a valid UTF-8 sequence becomes U+FFFD.
std::u16string to_utf16(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string from_utf16(std::u16string_view utf16);
// Appends the UTF-8 of `utf16` to `out`.
void append_utf8(std::string& out, std::u16string_view utf16);

}  // namespace orvex::rt
