#pragma once
// Opening a file with the user's own program for it, as the desktop's file
// manager would: `xdg-open` runs when there is a desktop session (DISPLAY or
// WAYLAND_DISPLAY set); without one the call is only recorded. Either way
// the runtime records "shell_open: <path>" among its host calls.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex::app {

// Opens the file named by a path the sheets build ("...\tuning\x.sql",
// mapped by app_path). False with the reason in `reason` when the name
// leaves its folder, the file does not exist or the opener fails.
bool shell_open(std::string_view path_text, std::string* reason = nullptr);
// The same for a file of the file system (what another program, such as the
// spreadsheet program, hands to the desktop).
bool shell_open_file(const std::filesystem::path& file, std::string* reason = nullptr);

// `f_com_openweb`: opens an address in the web browser through the same
// opener. A "file://" address followed by a path the sheets build
// ("file://" + root_file_path + "report\x.html") names the file app_path
// maps that path to, which must exist: "file://" + its real path is opened.
// Any other address is opened as it stands. The runtime records
// "openweb: <the address opened>" among its host calls. False with the
// reason in `reason` when the path leaves its folder, the file does not
// exist or the opener fails.
bool f_com_openweb(std::string_view address, std::string* reason = nullptr);

}  // namespace orvex::app
