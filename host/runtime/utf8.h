#pragma once
// Character-wise access to UTF-8 text for the controls (selections, masks,
// edit limits). Internal to the runtime's controls.

#include <string>
#include <string_view>
#include <vector>

namespace orvex::rt::utf8 {

// The characters of the text, each as its bytes; a stray byte counts as one.
std::vector<std::string> chars(std::string_view s);
// The first `n` characters.
std::string prefix(std::string_view s, std::size_t n);

}  // namespace orvex::rt::utf8
