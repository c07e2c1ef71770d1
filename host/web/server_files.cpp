/*
 * Turns files that a session names into URLs a browser can fetch, and finds them again on request.
 * offer() resolves a path, checks it against the root and stores the canonical path under a random
 * id; find() wants both the id and the encoded name to match the entry, then checks the path
 * against the root again. Both work on the entries_ map, from which nothing is removed here. The
 * free functions build parts of the answer: content type, encoded URL segment and download header.
 */
#include "host/web/server_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "host/web/server_security.h"

namespace orvex::web {

namespace fs = std::filesystem;

namespace {

// std::tolower takes values of an unsigned char; a plain char above 0x7F may be negative, hence
// the cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// A name fit for a URL's last segment and a download: no folder part, no
// control character, not "." or "..".
bool plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

// The charset an HTML document's head declares: <meta charset="X"> or
// <meta http-equiv="Content-Type" content="text/html; charset=X">.
std::string declared_charset(std::string_view head) {
  const std::string text = lowered(head.substr(0, 2048));
  // An occurrence with no name after it, as in charset=">, does not end the search: the next one
  // is tried.
  for (std::size_t at = text.find("charset="); at != std::string::npos; at = text.find("charset=", at + 1)) {
    std::size_t i = at + 8;
    while (i < text.size() && (text[i] == '"' || text[i] == '\'' || text[i] == ' ')) ++i;
    std::string name;
    // The value ends up in a Content-Type header, so the characters taken exclude quotes,
    // semicolons and line breaks.
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '_' ||
                               text[i] == ':' || text[i] == '.'))
      name += text[i++];
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

FileRegistry::FileRegistry(fs::path root) {
  std::error_code ec;
  root_ = fs::weakly_canonical(root, ec);
  if (ec) root_ = std::move(root);
}

std::optional<fs::path> FileRegistry::under_root(const fs::path& path) const {
  std::error_code ec;
  // canonical() fails for a path that does not exist and resolves links and "..", so a link inside
  // the root that leads outside it is compared by its target.
  const fs::path real = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  // Component by component: /root-other is not under /root.
  auto r = root_.begin(), p = real.begin();
  for (; r != root_.end(); ++r, ++p)
    if (p == real.end() || *p != *r) return std::nullopt;
  // Here the path is the root itself, not something below it.
  if (p == real.end()) return std::nullopt;
  return real;
}

std::optional<FileRegistry::Offer> FileRegistry::offer(const std::string& path, const std::string& name, std::string& why) {
  std::error_code ec;
  if (!fs::path(path).is_absolute() || !fs::is_regular_file(path, ec)) {
    why = "there is no file " + path;
    return std::nullopt;
  }
  const std::optional<fs::path> real = under_root(path);
  if (!real) {
    why = path + " does not lie under the application folder " + root_.string();
    return std::nullopt;
  }
  // The fallback is the name of the resolved file, so for a symbolic link it is the target's name.
  const std::string shown = plain_name(name) ? name : real->filename().string();
  std::string id = random_token();
  // The URL is built before the id is moved into the map.
  const std::string url = "/files/" + id + "/" + percent_encoded(shown);
  entries_.emplace(std::move(id), Entry{*real, shown});
  return Offer{url, shown};
}

std::optional<fs::path> FileRegistry::find(std::string_view id, std::string_view url_name) const {
  const auto it = entries_.find(id);
  // The name is compared in its encoded form, as the URL carries it, so nothing needs decoding; a
  // different spelling such as %2f for %2F is not found.
  if (it == entries_.end() || percent_encoded(it->second.name) != url_name) return std::nullopt;
  return under_root(it->second.path);
}

FileType file_type(std::string_view name, std::string_view head) {
  const std::size_t dot = name.rfind('.');
  const std::string ext = dot == std::string_view::npos ? "" : lowered(name.substr(dot + 1));
  if (ext == "html" || ext == "htm") {
    const std::string charset = declared_charset(head);
    return {charset.empty() ? "text/html" : "text/html; charset=" + charset, false};
  }
  if (ext == "txt") return {"text/plain", false};
  if (ext == "xlsx") return {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", true};
  if (ext == "xls") return {"application/vnd.ms-excel", true};
  if (ext == "sql") return {"application/sql", true};
  return {"application/octet-stream", true};
}

std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string attachment_disposition(std::string_view name) {
  std::string ascii;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // A quote or backslash would break the quoted string. The replacement goes byte by byte, so a
    // Hangul syllable of three UTF-8 bytes becomes "___".
    ascii += (b >= 0x20 && b < 0x7f && c != '"' && c != '\\') ? c : '_';
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + percent_encoded(name);
}

}  // namespace orvex::web
