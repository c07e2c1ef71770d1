#include "host/app/file_name_part.h"

namespace orvex::app {

namespace {

bool kept(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

// A UTF-8 continuation byte belongs to the character before it.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string file_name_part(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (kept(c)) {
      out += static_cast<char>(c);
      continue;
    }
    out += '_';
    if (c >= 0xC0 && c < 0xF8)  // a lead byte: its continuation bytes go with it
      while (i + 1 < text.size() && continuation(static_cast<unsigned char>(text[i + 1]))) ++i;
  }
  return out;
}

}  // namespace orvex::app
