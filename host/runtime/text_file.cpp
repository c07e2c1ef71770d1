#include "host/runtime/text_file.h"

#include "host/runtime/utf16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvex::rt {

namespace {

// UTF-16LE bytes (after the byte-order mark) as UTF-8; an unpaired
// surrogate and an odd last byte give U+FFFD.
std::string from_utf16le(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
  std::string out = from_utf16(units);
  if (bytes.size() % 2 != 0) out += "\xEF\xBF\xBD";
  return out;
}

std::string system_reason(int err) { return std::strerror(err); }

// The mode a new file gets: the target's when it exists, else what the
// process's file-creation mask leaves of rw-rw-rw-.
mode_t new_file_mode(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string encode_text(std::string_view utf8, TextEncoding encoding) {
  const std::u16string units = to_utf16(utf8);
  if (encoding == TextEncoding::Utf8) return from_utf16(units);
  std::string out;
  out.reserve(2 + units.size() * 2);
  for (char16_t u : std::u16string(1, u'\uFEFF') + units) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  }
  return out;
}

bool write_text_file(const std::filesystem::path& path, std::string_view text, TextEncoding encoding,
                     std::string* error) {
  const auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  if (path.filename().empty()) return fail("no file name");
  const std::string bytes = encode_text(text, encoding);
  const mode_t mode = new_file_mode(path);

  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(system_reason(errno));
  int err = 0;
  for (std::size_t done = 0; done < bytes.size() && err == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) err = errno;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(system_reason(err));
  }
  return true;
}

std::optional<std::string> read_text_file(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = system_reason(errno ? errno : ENOENT);
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string bytes = buf.str();
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
    return from_utf16le(std::string_view(bytes).substr(2));
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  return bytes;
}

std::string profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view default_value) {
  const std::optional<std::string> text = read_text_file(file);
  if (!text) return std::string(default_value);
  const std::string want_section = lower_ascii(trim(section));
  const std::string want_key = lower_ascii(trim(key));
  bool in_section = false;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    const std::string_view line = trim(rest.substr(0, eol));
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      in_section = close != std::string_view::npos && lower_ascii(trim(line.substr(1, close - 1))) == want_section;
      continue;
    }
    if (!in_section) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || lower_ascii(trim(line.substr(0, eq))) != want_key) continue;
    return std::string(trim(line.substr(eq + 1)));
  }
  return std::string(default_value);
}

}  // namespace orvex::rt
