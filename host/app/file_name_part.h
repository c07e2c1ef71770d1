#pragma once
// Text from data (a server name, a user's entry) made safe to put inside a
// file name, so nothing it holds can leave the folder or break the name.

#include <string>
#include <string_view>

namespace orvex::app {

// Every character but the ASCII letters and digits, "-", "_" and "." becomes
// one "_" (a character of several UTF-8 bytes is one character): "sim:empty"
// gives "sim_empty", "../x" gives ".._x". An empty text stays empty.
std::string file_name_part(std::string_view text);

}  // namespace orvex::app
