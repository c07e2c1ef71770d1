#pragma once
// Opening a file with the user's own program for it, as the desktop's file
// manager would: `xdg-open` runs when there is a desktop session (DISPLAY or
// WAYLAND_DISPLAY set); without one the call is only recorded. Either way
// the runtime records "shell_open: <path>" among its host calls.

#include <string>
#include <string_view>

namespace orvex::app {

// Opens the file named by a path the sheets build ("...\tuning\x.sql",
// mapped by app_path). False with the reason in `reason` when the name
// leaves its folder, the file does not exist or the opener fails.
bool shell_open(std::string_view path_text, std::string* reason = nullptr);

}  // namespace orvex::app
