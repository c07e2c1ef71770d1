#include "host/db/odbc_connection.h"

#include <cctype>

namespace orvex::db {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// One "key=value" of a connection string, as written.
struct Attribute {
  std::string key;  // upper case, trimmed
  std::string raw;  // the whole attribute
};

std::vector<Attribute> attributes_of(std::string_view s) {
  std::vector<Attribute> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    while (i < s.size() && s[i] != '=' && s[i] != ';') ++i;
    std::string key(s.substr(start, i - start));
    if (i < s.size() && s[i] == '=') {
      ++i;
      while (i < s.size() && s[i] == ' ') ++i;
      if (i < s.size() && s[i] == '{') {
        // A braced value may hold ';'; "}}" is a '}' inside it.
        for (++i; i < s.size(); ++i) {
          if (s[i] != '}') continue;
          if (i + 1 < s.size() && s[i + 1] == '}') {
            ++i;
            continue;
          }
          ++i;
          break;
        }
      }
      while (i < s.size() && s[i] != ';') ++i;
    }
    std::string raw(s.substr(start, i - start));
    if (i < s.size()) ++i;  // the ';'
    const std::string trimmed = upper(trim(key));
    if (!trimmed.empty()) out.push_back({trimmed, std::move(raw)});
  }
  return out;
}

std::string value_of(const Attribute& a) {
  const std::size_t eq = a.raw.find('=');
  const std::string v(trim(std::string_view(a.raw).substr(eq == std::string::npos ? a.raw.size() : eq + 1)));
  if (v.size() >= 2 && v.front() == '{' && v.back() == '}') {
    std::string inner;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      inner += v[i];
      if (v[i] == '}' && v[i + 1] == '}') ++i;
    }
    return inner;
  }
  return v;
}

bool is_user_key(const std::string& k) { return k == "UID" || k == "USER" || k == "USERNAME"; }
bool is_password_key(const std::string& k) { return k == "PWD" || k == "PASSWORD"; }

// A value as a connection string holds it: braced when it has ';', a brace
// or an outer blank (a '}' inside doubled); plain otherwise, as some drivers
// keep the braces of a plain value.
std::string attribute_value(std::string_view v) {
  const bool plain =
      v.find_first_of(";{}") == std::string_view::npos && (v.empty() || (v.front() != ' ' && v.back() != ' '));
  if (plain) return std::string(v);
  std::string out = "{";
  for (char c : v) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

}  // namespace

std::string odbc_connection_string(std::string_view connection) {
  if (connection.find('=') == std::string_view::npos) return "DSN=" + std::string(connection);
  return std::string(connection);
}

std::string odbc_masked(std::string_view connection) {
  if (!odbc_holds_password(connection)) return std::string(connection);
  std::string out;
  for (const Attribute& a : attributes_of(connection)) {
    if (!out.empty()) out += ';';
    out += is_password_key(a.key) ? a.raw.substr(0, a.raw.find('=') + 1) + "********" : a.raw;
  }
  return out;
}

std::string odbc_connection_user(std::string_view connection) {
  std::string user;
  for (const Attribute& a : attributes_of(odbc_connection_string(connection)))
    if (is_user_key(a.key)) user = value_of(a);
  return user;
}

std::string odbc_connection_server(std::string_view connection) {
  if (connection.find('=') == std::string_view::npos) return std::string(trim(connection));
  std::string dbq, server;
  for (const Attribute& a : attributes_of(connection)) {
    if (a.key == "DBQ") dbq = value_of(a);
    if (a.key == "SERVER") server = value_of(a);
  }
  return dbq.empty() ? server : dbq;
}

bool odbc_holds_password(std::string_view connection) {
  for (const Attribute& a : attributes_of(connection))
    if (is_password_key(a.key)) return true;
  return false;
}

std::string odbc_with_login(std::string_view connection, const Login& login) {
  std::string out;
  for (const Attribute& a : attributes_of(connection)) {
    if (!login.user.empty() && is_user_key(a.key)) continue;
    if (!out.empty()) out += ';';
    out += a.raw;
  }
  if (!login.user.empty()) out += ";UID=" + attribute_value(login.user);
  if (!login.password.empty()) out += ";PWD=" + attribute_value(login.password);
  return out;
}

}  // namespace orvex::db
