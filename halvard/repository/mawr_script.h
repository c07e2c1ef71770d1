#pragma once
// The repository's install script as shipped (mawr.sql beside this file,
// compiled in): what "Manual AWR Script 보기" writes into the help folder
// when it holds no "mawr.sql".

#include <string_view>

namespace orvex::halvard {

std::string_view shipped_mawr_script();

}  // namespace orvex::halvard
