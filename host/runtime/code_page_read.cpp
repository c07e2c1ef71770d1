// Reading the files that the workstation's programs write: by byte-order
// mark, else in the ANSI code page.
#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "host/runtime/code_page.h"
#include "host/runtime/text_file.h"

namespace orvex::rt {

std::optional<std::string> from_ansi(std::string_view bytes, std::string* error) {
  const std::string page = ansi_code_page();
  iconv_t cd = ::iconv_open("UTF-8", page.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (error) *error = "the code page " + page + " is unknown";
    return std::nullopt;
  }
  std::string out;
  std::string in_bytes(bytes);
  char* in = in_bytes.data();
  std::size_t in_left = in_bytes.size();
  char buf[256];
  while (in_left > 0) {
    char* to = buf;
    std::size_t to_left = sizeof buf;
    const std::size_t rc = ::iconv(cd, &in, &in_left, &to, &to_left);
    out.append(buf, sizeof buf - to_left);
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte the code page does not map, or a sequence cut at the end.
      out += "\xEF\xBF\xBD";
      ++in;
      --in_left;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(cd);
  return out;
}

std::optional<std::string> read_text_file_by_mark(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "the file cannot be opened";
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string bytes = buf.str();
  const bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool utf8 = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (utf16 || utf8) return read_text_file(path, error);
  return from_ansi(bytes, error);
}

}  // namespace orvex::rt
