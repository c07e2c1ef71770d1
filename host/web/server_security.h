#pragma once
// The secrets of `orvex serve` and the checks made on every request: the
// address's token, the cookie a page gets for it, the served origin.

#include <string>
#include <string_view>

namespace orvex::web {

// 128 random bits from the kernel's generator, as 32 lowercase hex digits.
// Throws std::system_error when the generator cannot be read.
std::string random_token();

// Whether two secrets are equal, in a time that depends on their lengths
// only (never on where they first differ).
bool same_secret(std::string_view a, std::string_view b);

// The value of the cookie `name` in a Cookie header ("a=1; orvex=2"); empty
// when the header names no such cookie.
std::string_view cookie_value(std::string_view header, std::string_view name);

// The name of the cookie that stands for the token.
inline constexpr std::string_view kCookieName = "orvex_session";

// The Set-Cookie value that gives a page the cookie: HttpOnly (no script
// reads it), SameSite=Strict (no other site's page sends it), for every path.
std::string session_cookie(std::string_view value);

// The origin a page served at host:port has ("http://127.0.0.1:8080"; an
// IPv6 address in brackets).
std::string served_origin(std::string_view host, unsigned short port);

// Whether a WebSocket's Origin header is exactly the served origin (the
// scheme and host as browsers write them: lowercase).
bool origin_allowed(std::string_view origin, std::string_view served);

}  // namespace orvex::web
