#pragma once
// A plain client of the server on the loopback address, for its tests and
// its benchmark: one HTTP request at a time, and a WebSocket that reads and
// writes whole messages, each with the cookie and Origin it is given.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace orvex::web::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Json = nlohmann::json;

inline asio::ip::tcp::endpoint loopback(unsigned short port) {
  return {asio::ip::make_address("127.0.0.1"), port};
}

inline http::response<http::string_body> request(unsigned short port, http::verb verb, const std::string& target,
                                                 const std::string& cookie, const std::string& body = "") {
  asio::io_context io;
  beast::tcp_stream s(io);
  s.connect(loopback(port));
  http::request<http::string_body> req{verb, target, 11};
  req.set(http::field::host, "127.0.0.1");
  if (!cookie.empty()) req.set(http::field::cookie, cookie);
  req.body() = body;
  req.prepare_payload();
  http::write(s, req);
  beast::flat_buffer b;
  http::response<http::string_body> res;
  http::read(s, b, res);
  return res;
}

// The cookie ("name=value") that POST /auth gives for the token; empty when
// the token is refused.
inline std::string sign_in(unsigned short port, const std::string& token) {
  const auto res = request(port, http::verb::post, "/auth", "", token);
  const std::string set(res[http::field::set_cookie]);
  return set.substr(0, set.find(';'));
}

struct Client {
  asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  beast::error_code refused;  // the handshake's failure

  Client(unsigned short port, const std::string& target, const std::string& origin, const std::string& cookie) {
    beast::get_lowest_layer(ws).connect(loopback(port));
    ws.set_option(websocket::stream_base::decorator([=](websocket::request_type& r) {
      r.set(http::field::origin, origin);
      if (!cookie.empty()) r.set(http::field::cookie, cookie);
    }));
    ws.handshake("127.0.0.1:" + std::to_string(port), target, refused);
  }

  // The next message; throws when none comes within 60 s (read
  // asynchronously, for a blocking read would wait without end).
  Json read() {
    beast::flat_buffer b;
    beast::error_code ec;
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(60));
    ws.async_read(b, [&](beast::error_code e, std::size_t) { ec = e; });
    io.restart();
    io.run();
    if (ec) throw beast::system_error(ec);
    return Json::parse(beast::buffers_to_string(b.data()));
  }
  void send(const std::string& text) { ws.write(asio::buffer(text)); }
};

}  // namespace orvex::web::testing
