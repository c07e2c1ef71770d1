#include "sennic/access_pattern/filter_cleaning.h"

#include <cctype>

namespace orvex::sennic {

namespace {

// A character that can end a name: a letter, a digit, "_", "$", "#", or any
// byte of a multi-byte character.
bool name_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

}  // namespace

std::string strip_alias_prefix(const std::string& predicate, const std::string& prefix) {
  if (prefix.empty()) return predicate;
  std::string out;
  bool in_literal = false;
  for (std::size_t i = 0; i < predicate.size();) {
    const char c = predicate[i];
    if (c == '\'') {
      in_literal = !in_literal;  // a doubled quote closes and reopens: still inside
      out += c;
      ++i;
      continue;
    }
    if (!in_literal && predicate.compare(i, prefix.size(), prefix) == 0 &&
        (i == 0 || !name_char(static_cast<unsigned char>(predicate[i - 1])))) {
      i += prefix.size();
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace orvex::sennic
