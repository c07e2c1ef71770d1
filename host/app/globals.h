#pragma once
// The host's globals: the transaction every sheet reads through and the
// settings the sheets read. They live once, in liborvex_app, so every sheet
// library sees the same values.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/db/transaction.h"

namespace orvex::app {

class uo_datawindow;

// The transaction of all retrievals and statements, connected before a sheet
// opens; sheets never connect it nor read its status.
extern db::Transaction sqlnow;
// The database's major version (10 for 10g ... 23), read at connect.
extern int gi_db_version;
// The application folder as the sheets build paths from it: a directory
// followed by "\" ("/home/u/.local/share/orvex\"), so that
// root_file_path + "report\" + name names a file in its "report" folder.
// Map such a text to the file system with `app_path`.
extern std::string root_file_path;
// The section of the connected database in the settings ("sim" for the
// simulated one), naming its folder under "tuning\".
extern std::string gs_db_section;
// The number of instances of the connected database, as text.
extern std::string gs_node_count;
// gs_node_count as the whole number it holds, converted here once for every
// sheet; null when it holds none.
Value node_count();
// The schema that owner pick lists start with: the session's schema at
// connect.
extern std::string gs_default_owner;
// Whether the SQL tuning worksheet is shown (off by default).
extern bool gb_sql_tuning;
// Whether segment sizes are shown in the object lists (off by default). A
// boolean of the host that may also be null (never set), which reads as off.
extern std::optional<bool> gb_show_segment_size;
// The grid that last had the user's attention; null when none.
extern uo_datawindow* gdw_active;
// The settings file (INI) of the host, under the application folder.
extern std::string ini_file_name;

// Connects `sqlnow` ("sim", "sim:empty", "sim:FILE", "odbc:CONNECTION" with
// `login`) and reads the globals that come from the database: gi_db_version
// (the major number of the database's version), gs_node_count (the rows of
// GV$INSTANCE), gs_db_section (V$DATABASE's NAME, "sim" when it has none),
// gs_default_owner (the session's current schema).
// `now` fixes the simulated database's clock. False with `error` set when
// the connection fails.
bool connect_database(std::string_view target, std::optional<DateTime> now = std::nullopt,
                      std::string* error = nullptr, const db::Login& login = {});

// --- the application folder -------------------------------------------------
// The default directory: $XDG_DATA_HOME/orvex, else ~/.local/share/orvex.
std::filesystem::path default_root_directory();
// Sets the application folder (root_file_path and ini_file_name follow).
void set_root_directory(const std::filesystem::path& dir);
std::filesystem::path root_directory();

// Maps a path built the way the sheets build it (root_file_path + "report\"
// + name, or a path relative to the folder, "report\x.txt") to the file
// system. Every part between "\" must stay in its folder: ".", "..", a "/"
// or a NUL in a part is rejected; a doubled "\" is one separator, as in a
// Windows path (root_file_path + "\report\x" names report/x), and a
// trailing "\" names the folder itself. Throws rt::RuntimeError (25015,
// failed call) naming the part.
std::filesystem::path app_path(std::string_view part_path);
// A file of a folder built the same way (root_file_path + "tuning\..\"),
// named by `name`, which must stay one name inside that folder: a "\" in it
// is refused as app_path refuses its parts (runtime error 25015).
std::filesystem::path app_file(std::string_view folder_path, std::string_view name);

}  // namespace orvex::app
