#pragma once
// Splitting a fuzzer's input into the parts a target needs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each line feed into at most `parts` pieces; the last
// piece keeps the rest, line feeds included.
inline std::vector<std::string> split_lines(std::string_view in, std::size_t parts) {
  std::vector<std::string> out;
  while (out.size() + 1 < parts) {
    const std::size_t nl = in.find('\n');
    if (nl == std::string_view::npos) break;
    out.emplace_back(in.substr(0, nl));
    in.remove_prefix(nl + 1);
  }
  out.emplace_back(in);
  out.resize(parts);
  return out;
}

// The first eight bytes of a text as a double: NaNs, infinities and
// subnormals that no decimal text gives.
inline bool raw_double(std::string_view s, double& out) {
  if (s.size() < sizeof out) return false;
  std::memcpy(&out, s.data(), sizeof out);
  return true;
}

}  // namespace orvex::fuzz
