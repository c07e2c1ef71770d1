#include "host/runtime/text_file_detect.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/runtime/code_page.h"
#include "host/runtime/utf16.h"

namespace orvex::rt {

namespace {

std::string utf16le_text(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
  std::string out = from_utf16(units);
  if (bytes.size() % 2 != 0) out += "\xEF\xBF\xBD";
  return out;
}

// The ANSI code page's bytes as UTF-8; a byte sequence the code page does
// not hold becomes U+FFFD and the conversion goes on after it.
std::optional<std::string> ansi_text(std::string_view bytes, std::string* error) {
  const std::string page = ansi_code_page();
  iconv_t cd = ::iconv_open("UTF-8", page.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (error) *error = "the code page " + page + " is unknown";
    return std::nullopt;
  }
  std::string in_bytes(bytes);
  char* in = in_bytes.data();
  std::size_t in_left = in_bytes.size();
  std::string out;
  char buf[4096];
  while (in_left > 0) {
    char* to = buf;
    std::size_t to_left = sizeof buf;
    const std::size_t rc = ::iconv(cd, &in, &in_left, &to, &to_left);
    out.append(buf, sizeof buf - to_left);
    if (rc == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a cut sequence at the end): one byte stands for
      // the character that cannot be read.
      out += "\xEF\xBF\xBD";
      ++in;
      --in_left;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(cd);
  return out;
}

}  // namespace

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::optional<std::string> decode_text_detected(std::string_view bytes, DetectedEncoding* found, std::string* error) {
  DetectedEncoding kind;
  std::optional<std::string> text;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    kind = DetectedEncoding::Utf16LEMark;
    text = utf16le_text(bytes.substr(2));
  } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    kind = DetectedEncoding::Utf8Mark;
    text = std::string(bytes.substr(3));
  } else if (valid_utf8(bytes)) {
    kind = DetectedEncoding::Utf8;
    text = std::string(bytes);
  } else {
    kind = DetectedEncoding::Ansi;
    text = ansi_text(bytes, error);
  }
  if (found) *found = kind;
  return text;
}

std::optional<std::string> read_text_file_detected(const std::filesystem::path& path, DetectedEncoding* found,
                                                  std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = std::strerror(EISDIR);
    return std::nullopt;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = std::strerror(errno ? errno : ENOENT);
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    if (error) *error = std::strerror(errno ? errno : EIO);
    return std::nullopt;
  }
  return decode_text_detected(buf.str(), found, error);
}

}  // namespace orvex::rt
