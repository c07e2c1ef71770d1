/*
 * Looks up the page's compiled-in files by name and pairs each with a content type taken from its
 * extension.
 */
#include "host/web/server_page.h"

#include <map>
#include <string>

#include "host/web/page_files.h"
#include "host/web/server_auth.js.h"

namespace orvex::web {

namespace {

std::string_view type_of(std::string_view name) {
  // Without a dot rfind() gives npos, and npos + 1 is 0, so the whole name is taken as the
  // extension.
  const std::string_view ext = name.substr(name.rfind('.') + 1);
  if (ext == "html") return "text/html; charset=utf-8";
  if (ext == "js" || ext == "mjs") return "text/javascript; charset=utf-8";
  if (ext == "css") return "text/css; charset=utf-8";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "json") return "application/json";
  return "text/plain; charset=utf-8";
}

const std::map<std::string, PageFile, std::less<>>& files() {
  static const auto* table = [] {
    // Built on the first call and never freed, so pointers from page_file() stay valid until the
    // program ends.
    auto* t = new std::map<std::string, PageFile, std::less<>>;
    for (const auto& [name, text] : web_page_files) t->emplace(name, PageFile{type_of(name), text});
    return t;
  }();
  return *table;
}

}  // namespace

const PageFile* page_file(std::string_view name) {
  const auto it = files().find(name);
  return it == files().end() ? nullptr : &it->second;
}

std::string_view sign_in_script() { return server_auth_js; }

}  // namespace orvex::web
