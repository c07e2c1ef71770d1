#include "host/app/globals.h"

#include <cstdlib>

#include "host/db/backend.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"

namespace orvex::app {

db::Transaction sqlnow;
int gi_db_version = 0;
std::string root_file_path;
std::string gs_db_section;
std::string gs_node_count;
std::string gs_default_owner;
bool gb_sql_tuning = false;
std::optional<bool> gb_show_segment_size = false;
uo_datawindow* gdw_active = nullptr;
std::string ini_file_name;

namespace {

std::filesystem::path& root_dir() {
  static std::filesystem::path dir;
  return dir;
}

// The major version of a version text ("19.0.0.0.0" and "19" are 19); 0 when none.
int major_version(const std::string& t) {
  std::size_t i = 0;
  int n = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && n < 1000) n = n * 10 + (t[i++] - '0');
  return n;
}

}  // namespace

bool connect_database(std::string_view target, std::optional<DateTime> now, std::string* error,
                      const db::Login& login) {
  if (!sqlnow.connect(target, now, login)) {
    if (error) *error = "cannot connect to " + db::shown_target(target) + ": " + sqlnow.last_error().text;
    return false;
  }
  gi_db_version = major_version(sqlnow.version());
  Value nodes;
  if (sqlnow.select_into("SELECT COUNT(*) FROM GV$INSTANCE", {}, {&nodes})) gs_node_count = nodes.to_string();
  Value name;
  sqlnow.select_into("SELECT NAME FROM V$DATABASE", {}, {&name});
  gs_db_section = name.is_null() || name.to_string().empty() ? std::string("sim") : name.to_string();
  Value schema;
  sqlnow.select_into("SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') FROM DUAL", {}, {&schema});
  gs_default_owner = schema.is_null() ? std::string() : schema.to_string();
  if (root_dir().empty()) set_root_directory(default_root_directory());
  return true;
}

std::filesystem::path default_root_directory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orvex";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "orvex";
  return std::filesystem::current_path() / "orvex";
}

void set_root_directory(const std::filesystem::path& dir) {
  root_dir() = dir.lexically_normal();
  std::string text = root_dir().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  root_file_path = text + "\\";
  ini_file_name = root_file_path + "orvex.ini";
}

std::filesystem::path root_directory() {
  if (root_dir().empty()) set_root_directory(default_root_directory());
  return root_dir();
}

std::filesystem::path app_path(std::string_view part_path) {
  std::filesystem::path out = root_directory();
  std::string_view rest = part_path;
  if (rest.substr(0, root_file_path.size()) == root_file_path) rest.remove_prefix(root_file_path.size());
  const auto reject = [&](std::string_view part, const char* why) {
    throw rt::RuntimeError(rt::kFailedCall, "\"" + std::string(part_path) + "\"의 \"" + std::string(part) + "\": " + why);
  };
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    // A doubled "\" is one separator, as in a Windows path: the sheets join
    // "\report\" to root_file_path, which ends with one already.
    if (part.empty() && cut != std::string_view::npos) {
      rest.remove_prefix(cut + 1);
      continue;
    }
    if (part.empty()) reject(part, "빈 이름입니다");
    if (part == "." || part == ".." || part.find('/') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      reject(part, "폴더를 벗어나는 이름입니다");
    out /= std::string(part);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);  // a trailing "\\" names the folder itself
  }
  return out;
}

std::filesystem::path app_file(std::string_view folder_path, std::string_view name) {
  if (name.find('\\') != std::string_view::npos)
    throw rt::RuntimeError(rt::kFailedCall, "\"" + std::string(name) + "\": 폴더를 벗어나는 이름입니다");
  std::string path(folder_path);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return app_path(path + std::string(name));
}

}  // namespace orvex::app

namespace orvex::app {

Value node_count() {
  double n = 0;
  if (!rt::parse_number(gs_node_count, n)) return Value();
  return rt::Long(Value(n));
}

}  // namespace orvex::app
