/*
 * Reads and writes single INI entries by working on the file's list of lines. Both public
 * functions load the whole file with read_lines and locate the entry with find, so they agree on
 * what a name matches. A write changes or inserts lines in that list, joins them with CR LF,
 * encodes the text and writes everything back. No state is kept between calls.
 */
#include "host/runtime/profile_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "host/runtime/text_file.h"

namespace orvex::rt {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The length test keeps a lone "[" from counting as both brackets, and lets section_name subtract
// 2 without wrapping. "[]" is a section with an empty name.
bool is_section(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

std::string_view section_name(std::string_view line) { return line.substr(1, line.size() - 2); }

// The key of an entry line; nullopt for a line without "=".
std::optional<std::string_view> entry_key(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return trim_blanks(line.substr(0, eq));
}

// Where a section and an entry stand among the lines.
struct Place {
  long section = -1;     // the header line of the first section of the name
  long section_end = 0;  // the line after the section
  long entry = -1;       // the first entry of the key in it
};

Place find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  Place p;
  const long n = static_cast<long>(lines.size());
  for (long i = 0; i < n; ++i) {
    if (is_section(lines[i]) && same_name(section_name(lines[i]), section)) {
      p.section = i;
      break;
    }
  }
  if (p.section < 0) return p;
  long i = p.section + 1;
  for (; i < n && !is_section(lines[i]); ++i) {
    // The loop goes on after the entry is found, because section_end is still needed; skipping
    // here lets the first of two equal keys win.
    if (p.entry >= 0) continue;
    const std::optional<std::string_view> k = entry_key(lines[i]);
    if (k && same_name(*k, key)) p.entry = i;
  }
  p.section_end = i;
  return p;
}

// The lines of the file; an empty list for a missing one; nullopt with the
// reason when it exists and cannot be read.
std::optional<std::vector<std::string>> read_lines(const std::filesystem::path& file, FileEncoding encoding,
                                                   std::string* error) {
  // A missing file counts as an empty one, so a read falls to the default and a write starts a new
  // file.
  if (!file_exists(file)) return std::vector<std::string>{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "the file cannot be opened";
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<std::string> text = decode_file_bytes(bytes, encoding, error);
  if (!text) return std::nullopt;
  return split_text_lines(*text);
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::string_view default_value, FileEncoding encoding) {
  const std::optional<std::vector<std::string>> lines = read_lines(file, encoding, nullptr);
  if (!lines) return std::string(default_value);
  // The key is trimmed to match entry_key, but the section name is compared with its blanks.
  const Place p = find(*lines, section, trim_blanks(key));
  if (p.entry < 0) return std::string(default_value);
  const std::string& line = (*lines)[static_cast<std::size_t>(p.entry)];
  // Blanks after the "=" belong to the value: "k = v" gives " v".
  return line.substr(line.find('=') + 1);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value, FileEncoding encoding, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  key = trim_blanks(key);
  if (section.empty() || has_line_break(section) || section.find(']') != std::string_view::npos)
    return fail("the section name \"" + std::string(section) + "\" cannot be written");
  // A key beginning with "[" could turn its line into a header: "[a" with the value "b]" would be
  // written as "[a=b]".
  if (key.empty() || has_line_break(key) || key.find('=') != std::string_view::npos || key.front() == '[')
    return fail("the key \"" + std::string(key) + "\" cannot be written");
  if (has_line_break(value)) return fail("a value cannot hold a line break");

  std::optional<std::vector<std::string>> read = read_lines(file, encoding, error);
  if (!read) return false;
  std::vector<std::string>& lines = *read;
  const Place p = find(lines, section, key);
  const std::string entry = std::string(key) + "=" + std::string(value);
  if (p.entry >= 0) {
    std::string& line = lines[static_cast<std::size_t>(p.entry)];
    // Keeps the line up to and including its "=", so "Size = 3" set to 7 becomes "Size =7".
    line = line.substr(0, line.find('=') + 1) + std::string(value);
  } else if (p.section >= 0) {
    // Starts at the header, so a section without entries gets the new line right below it. With
    // the header at 4, entries at 5 and 6, a blank line at 7 and the next header at 8, after ends
    // at 6 and the entry goes in at 7, leaving the blank line before the next section.
    long after = p.section;
    for (long i = p.section + 1; i < p.section_end; ++i)
      if (!trim_blanks(lines[static_cast<std::size_t>(i)]).empty()) after = i;
    lines.insert(lines.begin() + after + 1, entry);
  } else {
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(entry);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const std::optional<std::string> bytes = encode_file_text(text, encoding, error);
  // A text that cannot be encoded stops here, before the file is touched.
  return bytes && write_file_bytes(file, *bytes, error);
}

}  // namespace orvex::rt
