#pragma once
// The workstation's ANSI code page and the text files written in it.
//
// "ANSI" is a setting, the code page by its iconv name ("CP949" unless the
// host sets another); text is UTF-8 in memory and converted with iconv when
// it is written. An ANSI file has no byte-order mark; its line ends are the
// text's own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::rt {

// The ANSI code page: "CP949" until set.
std::string ansi_code_page();
void set_ansi_code_page(std::string name);

// The name under which a browser decodes the code page, for the charset an
// HTML file written in it declares. Browsers know the names of the WHATWG
// Encoding Standard, not iconv's: CP949 is "euc-kr", whose decoder there is
// the whole of code page 949 (its extension to every Hangul syllable
// included), while "cp949" is no name a browser knows. A code page without
// a browser name of its own gives its iconv name in lower case.
std::string html_charset_of(std::string_view code_page);

// The text's bytes in the ANSI code page. A character the code page cannot
// hold becomes "?" (a byte that is not valid UTF-8 counts as such a
// character). Nullopt, with the reason in `error`, when iconv does not know
// the code page.
std::optional<std::string> to_ansi(std::string_view utf8, std::string* error = nullptr);

// The text with each character that the ANSI code page cannot hold written
// as a numeric character reference ("€" as "&#8364;"), for HTML and XML
// that the code page is to carry whole. The text unchanged when iconv does
// not know the code page.
std::string with_character_references(std::string_view utf8);

// Writes the text whole in the ANSI code page (write_file_bytes, so the
// file is replaced whole or left as it was). False with the reason in
// `error` when the code page is unknown or the file cannot be written.
bool write_ansi_text_file(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

}  // namespace orvex::rt

namespace orvex::rt {

// The text of a file as UTF-8, its encoding told by its byte-order mark
// (UTF-16LE or UTF-8); a file without one is read in the ANSI code page.
// Nullopt with the reason when the file cannot be read or the code page is
// unknown; a byte the code page does not map becomes U+FFFD.
std::optional<std::string> read_text_file_by_mark(const std::filesystem::path& path, std::string* error = nullptr);

// ANSI bytes as UTF-8 (a byte sequence the code page does not map becomes
// U+FFFD); nullopt when iconv does not know the code page.
std::optional<std::string> from_ansi(std::string_view bytes, std::string* error = nullptr);

}  // namespace orvex::rt
