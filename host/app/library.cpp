#include "host/app/library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "host/datawindow/object_def.h"
#include "host/runtime/errors.h"
#include "host/runtime/runtime.h"

#ifndef ORVEX_LIB_DIR_DEFAULT
#define ORVEX_LIB_DIR_DEFAULT "lib"
#endif

namespace orvex::app {

namespace {

struct Registry {
  // Window class (lower case) -> its entry and library.
  struct Window {
    std::string name;
    const WindowInfo* (*entry)();
    std::string library;
  };
  std::map<std::string, Window> windows;
  std::map<std::string, std::string> object_library;  // object name (lower case) -> library
  std::map<std::string, void*> handles;               // loaded sheet libraries
  std::string library_dir;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_identifier(std::string_view s) {
  if (s.empty() || s.size() > 200) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0])) && s[0] != '_') return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The library a code address lies in, by its file: "libtolmar.so" is
// "tolmar", the host application's own library "host".
std::string library_of(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::string stem = std::filesystem::path(info.dli_fname).filename().string();
  if (const std::size_t so = stem.find(".so"); so != std::string::npos) stem.resize(so);
  if (stem.rfind("lib", 0) == 0) stem.erase(0, 3);
  if (stem == "orvex_app") return "host";
  return stem;
}

void register_with_runtime(const std::string& name) {
  if (rt::runtime().has_window_class(name)) return;
  rt::runtime().register_window_class(name, [name] { return create_window(name); });
}

}  // namespace

WindowEntry::WindowEntry(const char* class_name, const WindowInfo* (*entry)()) {
  Registry& r = registry();
  const std::string key = lower(class_name);
  r.windows[key] = {class_name, entry, library_of(reinterpret_cast<const void*>(entry))};
  register_with_runtime(class_name);
}

void register_host_objects(const std::vector<std::string>& names) {
  for (const std::string& n : names) registry().object_library[lower(n)] = "host";
}

std::string library_directory() {
  if (const char* env = std::getenv("ORVEX_LIB_DIR"); env && *env) return env;
  if (!registry().library_dir.empty()) return registry().library_dir;
  return ORVEX_LIB_DIR_DEFAULT;
}

void set_library_directory(std::string dir) { registry().library_dir = std::move(dir); }

const std::vector<std::string>& sheet_libraries() {
  static const std::vector<std::string> libs{"tolmar", "sennic", "halvard"};
  return libs;
}

bool load_library(std::string_view name, std::string* error) {
  Registry& r = registry();
  const std::string key(name);
  if (r.handles.count(key)) return true;
  const std::filesystem::path path = std::filesystem::path(library_directory()) / ("lib" + key + ".so");
  if (!is_identifier(name)) {
    if (error) *error = "cannot load " + path.string() + ": not a library name";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (error) *error = "cannot load " + path.string() + ": no such file";
    return false;
  }
  const std::vector<std::string> before = dw::object_names();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = "cannot load " + path.string() + ": " + (why ? why : "unknown reason");
    return false;
  }
  r.handles[key] = handle;
  // The objects the library registered while it was loaded are its own.
  const std::set<std::string> had(before.begin(), before.end());
  for (const std::string& o : dw::object_names())
    if (!had.count(o)) r.object_library.emplace(lower(o), key);
  return true;
}

std::vector<std::string> load_libraries() {
  std::vector<std::string> errors;
  for (const std::string& lib : sheet_libraries()) {
    std::string e;
    if (!load_library(lib, &e)) errors.push_back(e);
  }
  return errors;
}

const WindowInfo* find_window_entry(std::string_view class_name) {
  if (!is_identifier(class_name)) return nullptr;
  Registry& r = registry();
  using Entry = const WindowInfo* (*)();
  // The exported entry, by the name the class gives it.
  const std::string symbol = "getVtableInfo_" + std::string(class_name);
  void* sym = dlsym(RTLD_DEFAULT, symbol.c_str());
  for (auto it = r.handles.begin(); !sym && it != r.handles.end(); ++it) sym = dlsym(it->second, symbol.c_str());
  Entry entry = reinterpret_cast<Entry>(sym);
  // A class built into the program itself (a test) is not among the
  // dynamic symbols; its entry is the one it registered.
  if (!entry)
    if (auto it = r.windows.find(lower(class_name)); it != r.windows.end()) entry = it->second.entry;
  if (!entry) return nullptr;
  const WindowInfo* info = entry();
  if (!info || !info->make || lower(info->class_name) != lower(class_name)) return nullptr;
  return info;
}

std::unique_ptr<rt::Window> create_window(std::string_view class_name) {
  const WindowInfo* info = find_window_entry(class_name);
  if (!info) throw rt::RuntimeError(rt::kFailedCall, "no window class named " + std::string(class_name));
  return info->make();
}

bool has_window_class(std::string_view class_name) {
  if (!find_window_entry(class_name)) return false;
  Registry& r = registry();
  const std::string key = lower(class_name);
  if (!r.windows.count(key)) {
    const WindowInfo* info = find_window_entry(class_name);
    r.windows[key] = {info->class_name, nullptr, library_of(reinterpret_cast<const void*>(info->make))};
  }
  register_with_runtime(r.windows[key].name);
  return true;
}

std::vector<LibraryContents> catalog() {
  Registry& r = registry();
  std::map<std::string, LibraryContents> by_lib;
  for (const auto& [key, w] : r.windows) {
    LibraryContents& c = by_lib[w.library];
    c.library = w.library;
    c.windows.push_back(w.name);
  }
  for (const std::string& o : dw::object_names()) {
    auto it = r.object_library.find(lower(o));
    const std::string lib = it == r.object_library.end() ? std::string() : it->second;
    LibraryContents& c = by_lib[lib];
    c.library = lib;
    c.objects.push_back(o);
  }
  // The host first, then the sheet libraries in load order, then the rest.
  std::vector<std::string> order{"host"};
  order.insert(order.end(), sheet_libraries().begin(), sheet_libraries().end());
  std::vector<LibraryContents> out;
  for (const std::string& lib : order)
    if (auto it = by_lib.find(lib); it != by_lib.end()) {
      out.push_back(std::move(it->second));
      by_lib.erase(it);
    }
  for (auto& [lib, c] : by_lib) out.push_back(std::move(c));
  for (LibraryContents& c : out) {
    std::sort(c.windows.begin(), c.windows.end());
    std::sort(c.objects.begin(), c.objects.end());
  }
  return out;
}

}  // namespace orvex::app
