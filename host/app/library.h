#pragma once
// Window classes by name, and the sheet libraries (libtolmar, libsennic,
// libhalvard) loaded at run time.
//
// Every window class exports a C entry `getVtableInfo_<window>` that gives
// its name and a factory; the host creates a window by name through it. A
// sheet file declares the entry with one line after its class:
//
//   ORVEX_WINDOW(w_mon_session)
//
// The macro also registers the class with the runtime (so that
// runtime().open_window("w_mon_session") and the frame's ue_new find it) and
// in the host's catalog under the library that holds it, for `orvex sheets`.
//
// A window that shows what another sheet hands over (a session, a SQL ID, a
// grid) says so, and which sheet that is, so that the host program can tell
// a user who opens it alone:
//
//   ORVEX_WINDOW_HANDED_OVER(w_mon_sql, "a session (instance and SID)",
//                            "w_mon_session (the row button b_sql_mon)")
// DataWindow objects are attributed to the library that registered them
// while it was being loaded; the host's own to "host".
//
// The same lookup works when a test links a sheet library directly: its
// entries are then found in the process's global symbols.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/window.h"

namespace orvex::app {

// What getVtableInfo_<window> returns. `needs` and `handed_over_by` are
// null for a window that opens with its defaults.
struct WindowInfo {
  const char* class_name;
  std::unique_ptr<rt::Window> (*make)();
  const char* needs = nullptr;           // "a SQL ID"
  const char* handed_over_by = nullptr;  // "every SQL list (in w_mon_session the row button b_sql)"
};

// Registers a window class found through its entry (used by ORVEX_WINDOW).
class WindowEntry {
 public:
  WindowEntry(const char* class_name, const WindowInfo* (*entry)());
};

// Records DataWindow objects of the host itself.
void register_host_objects(const std::vector<std::string>& names);

// The directory the sheet libraries are loaded from: the ORVEX_LIB_DIR
// environment variable when set, else set_library_directory's, else the
// build's <build>/lib.
std::string library_directory();
void set_library_directory(std::string dir);

// The sheet libraries, in load order: "tolmar", "sennic", "halvard".
const std::vector<std::string>& sheet_libraries();
// Loads lib<name>.so from the library directory. False, with the path and
// the loader's reason in `error`, when it cannot be loaded; loading it again
// is no error.
bool load_library(std::string_view name, std::string* error = nullptr);
// Loads the three; returns one error text per library that failed.
std::vector<std::string> load_libraries();

// The entry of a class name: its exported getVtableInfo_<name>. Null for an
// unknown class or a name that is no identifier.
const WindowInfo* find_window_entry(std::string_view class_name);
// Creates a window through its entry; an unknown class is runtime error
// 25015 ("no window class named w_x").
std::unique_ptr<rt::Window> create_window(std::string_view class_name);
bool has_window_class(std::string_view class_name);

// The window classes and DataWindow objects by library ("host", "tolmar",
// "sennic", "halvard"; "" for objects of unknown origin), names sorted.
struct LibraryContents {
  std::string library;
  std::vector<std::string> windows;
  std::vector<std::string> objects;
};
std::vector<LibraryContents> catalog();

}  // namespace orvex::app

#define ORVEX_WINDOW(cls) ORVEX_WINDOW_HANDED_OVER(cls, nullptr, nullptr)

#define ORVEX_WINDOW_HANDED_OVER(cls, needs, handed_over_by)                                          \
  extern "C" __attribute__((visibility("default"))) const ::orvex::app::WindowInfo*                  \
      getVtableInfo_##cls() {                                                                         \
    static const ::orvex::app::WindowInfo info{                                                       \
        #cls, []() -> std::unique_ptr<::orvex::rt::Window> { return std::make_unique<cls>(); }, needs, \
        handed_over_by};                                                                              \
    return &info;                                                                                     \
  }                                                                                                   \
  static const ::orvex::app::WindowEntry orvex_window_entry_##cls{#cls, &getVtableInfo_##cls};
