#pragma once
// Character-wise access to UTF-8 text for the controls (selections, masks,
// edit limits), on the runtime's one character step `utf8_next`.

#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/functions.h"

namespace orvex::rt::utf8 {

// The characters of the text, each as its bytes.
inline std::vector<std::string> chars(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t j = utf8_next(s, i);
    out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The first `n` characters.
inline std::string prefix(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) i = utf8_next(s, i);
  return std::string(s.substr(0, i));
}

}  // namespace orvex::rt::utf8
