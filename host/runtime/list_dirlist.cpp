// A list control filled with a folder's file names.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "host/runtime/controls.h"

namespace orvex::rt {

namespace {

char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// "?" takes one character (one UTF-8 sequence), "*" any run; other letters
// compare without regard to ASCII case.
bool matches(std::string_view pat, std::string_view name) {
  auto char_len = [](std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
  };
  std::size_t p = 0, n = 0, star = std::string_view::npos, back = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      back = n;
    } else if (p < pat.size() && pat[p] == '?') {
      ++p;
      n += char_len(name, n);
    } else if (p < pat.size() && fold(pat[p]) == fold(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      back += char_len(name, back);
      n = back;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

long ListControl::dirlist(const std::filesystem::path& pattern, unsigned type) {
  reset();
  const std::filesystem::path folder = pattern.has_parent_path() ? pattern.parent_path() : ".";
  const std::string pat = pattern.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return -1;
  std::vector<std::string> files, folders;
  for (const auto& e : it) {
    const std::string name = e.path().filename().string();
    if (!matches(pat, name)) continue;
    std::error_code kind;
    if (e.is_regular_file(kind)) files.push_back(name);
    else if ((type & 16u) != 0 && e.is_directory(kind)) folders.push_back("[" + name + "]");
  }
  auto by_name = [](const std::string& a, const std::string& b) {
    // Bytes compare unsigned, so a name in Hangul sorts after the ASCII ones.
    const auto less = [](char x, char y) {
      return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  std::sort(files.begin(), files.end(), by_name);
  std::sort(folders.begin(), folders.end(), by_name);
  for (const std::string& f : files) add_item(f);
  for (const std::string& f : folders) add_item(f);
  return total_items();
}

}  // namespace orvex::rt
