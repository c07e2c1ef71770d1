/*
 * Makes random tokens and does the string work behind the request checks: reading a cookie,
 * comparing secrets, matching an origin. The functions share no state.
 */
#include "host/web/server_security.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace orvex::web {

std::string random_token() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    // A signal may interrupt the call before it gives any bytes; that is retried, other errors are
    // thrown.
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    // The call may give fewer bytes than asked, so the loop goes on from where it stopped.
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Every byte is looked at; volatile keeps the compiler from stopping at
  // the first difference.
  volatile std::uint8_t diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff = static_cast<std::uint8_t>(diff | (static_cast<std::uint8_t>(a[i]) ^ static_cast<std::uint8_t>(b[i])));
  return diff == 0;
}

std::string_view cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t end = header.find(';');
    std::string_view pair = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (!pair.empty() && (pair.front() == ' ' || pair.front() == '\t')) pair.remove_prefix(1);
    while (!pair.empty() && (pair.back() == ' ' || pair.back() == '\t')) pair.remove_suffix(1);
    const std::size_t eq = pair.find('=');
    // A part without "=" is skipped, and the name must match exactly, case included.
    if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
    std::string_view value = pair.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The first match wins, and the view points into the caller's header, which must outlive it.
    return value;
  }
  return {};
}

// The value goes in unescaped, so it must hold no ";". Without Max-Age or Expires the browser
// drops the cookie when its session ends.
std::string session_cookie(std::string_view value) {
  return std::string(kCookieName) + "=" + std::string(value) + "; Path=/; HttpOnly; SameSite=Strict";
}

std::string served_origin(std::string_view host, unsigned short port) {
  const bool v6 = host.find(':') != std::string_view::npos;
  return "http://" + std::string(v6 ? "[" : "") + std::string(host) + (v6 ? "]" : "") + ":" + std::to_string(port);
}

// An empty served origin matches nothing, not even an empty Origin.
bool origin_allowed(std::string_view origin, std::string_view served) { return !served.empty() && origin == served; }

}  // namespace orvex::web
