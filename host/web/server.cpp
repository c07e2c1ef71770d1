#include "host/web/server.h"

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>  // before Asio, whose coroutine header needs it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "host/web/server_files.h"
#include "host/web/server_message.h"
#include "host/web/server_page.h"
#include "host/web/server_security.h"
#include "host/web/session_process.h"

namespace orvex::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// A session process's line longer than this ends the session: no model of
// a window comes near it (grids send their rows by range).
constexpr std::size_t kMaxChildLine = 64u << 20;
// Messages waiting for a session process that does not read them.
constexpr std::size_t kMaxChildBacklog = 64u << 20;
// How long a session process has to exit on its own once its input is
// closed (its database connection closed as it should be), before SIGTERM;
// and then before it is killed.
constexpr auto kQuitGrace = 1s;
constexpr auto kExitGrace = 2s;
// How long the sockets have to say goodbye at shutdown.
constexpr auto kShutdownGrace = 5s;

void add_security_headers(http::fields& h) {
  h.set("Content-Security-Policy", "default-src 'self'");
  h.set("X-Content-Type-Options", "nosniff");
  h.set("Referrer-Policy", "no-referrer");
  h.set(http::field::cache_control, "no-store");
}

// What a browser is told instead of the page when it has no cookie: a page
// whose script posts the address's token and loads the page again.
constexpr char kSignInPage[] =
    "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Orvex</title>"
    "<script type=\"module\" src=\"/auth.js\"></script></head>"
    "<body><p id=\"why\">Open the address that orvex serve printed.</p></body></html>\n";

std::string clipped(std::string_view s) {
  return std::string(s.substr(0, 200)) + (s.size() > 200 ? "..." : "");
}

}  // namespace

// The server's own types stay in this file: the session process's program
// links this library too, and has a Session of its own (the page's).
namespace {
struct Session;
struct Socket;
}  // namespace

struct Server::Impl {
  explicit Impl(ServerConfig c);

  ServerConfig config;
  // Before the context: sockets its handlers hold count down as it goes.
  int open_sockets = 0;
  bool destroying = false;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::signal_set signals{io};
  asio::steady_timer shutdown_timer{io};
  std::string token = random_token();
  std::string cookie = random_token();
  std::string origin;
  bool listen_any = false;
  bool stopping = false;
  int next_number = 1;
  std::map<std::string, std::shared_ptr<Session>, std::less<>> sessions;
  std::map<std::string, std::filesystem::path, std::less<>> fonts;

  void note(const std::string& line) {
    if (config.log) *config.log << "orvex: " << line << '\n' << std::flush;
  }
  int live_sessions() const;
  void accept();
  void begin_shutdown();
  void maybe_finish_shutdown();
  bool authorized(const http::request<http::string_body>& req) const;
  bool origin_ok(const http::request<http::string_body>& req) const;
  http::response<http::string_body> answer(const http::request<http::string_body>& req);
  void upgrade(beast::tcp_stream stream, http::request<http::string_body> req);
  void open_session(const std::shared_ptr<Socket>& socket);
  void rejoin_session(const std::shared_ptr<Socket>& socket, std::string_view id);
  void forget(const std::string& id);
};

namespace {

// One browser's WebSocket. It belongs to at most one session; a session
// outlives a socket that dropped (for a reconnect), never one the page
// closed.
struct Socket : std::enable_shared_from_this<Socket> {
  Socket(Server::Impl& s, tcp::socket sock) : server(s), ws(std::move(sock)) { ++server.open_sockets; }
  ~Socket() {
    --server.open_sockets;
    server.maybe_finish_shutdown();
  }

  Server::Impl& server;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;
  bool oversized = false;
  std::deque<std::string> queue;
  bool writing = false;
  bool close_after = false;  // close once the queue is written
  bool closing = false;      // we sent the close
  std::weak_ptr<Session> session;

  void send(std::string message) {
    if (close_after || closing) return;
    queue.push_back(std::move(message));
    write_next();
  }
  // The last message: the socket closes after it.
  void send_last(std::string message) {
    send(std::move(message));
    close();
  }
  void close() {
    close_after = true;
    write_next();
  }
  void write_next();
  void read();
  void on_message(std::string_view text);
  void on_read_end(beast::error_code ec);
};

// A session: its process, its pipes, its files, its browser.
struct Session : std::enable_shared_from_this<Session> {
  Session(Server::Impl& s, std::string session_id, int n, SessionProcess p)
      : server(s),
        id(std::move(session_id)),
        number(n),
        process(p),
        input(s.io, p.input),
        output(s.io, p.output),
        errors(s.io, p.errors),
        idle(s.io),
        away(s.io),
        reaper(s.io),
        files(s.config.root) {}

  Server::Impl& server;
  std::string id;
  int number;
  SessionProcess process;
  asio::posix::stream_descriptor input, output, errors;
  std::string output_buffer, error_buffer;
  std::deque<std::string> to_child;
  std::size_t backlog = 0;
  bool child_writing = false;
  asio::steady_timer idle, away, reaper;
  FileRegistry files;
  std::shared_ptr<Socket> browser;
  bool ending = false;
  bool reaped = false;
  bool polling = false;  // its exit is watched
  bool asked = false;    // its input was closed: it was asked to exit
  bool termed = false;   // it was sent SIGTERM
  Clock::time_point term_at, kill_at;

  void note(const std::string& text) { server.note("session " + std::to_string(number) + ": " + text); }

  void start() {
    note("started, process " + std::to_string(process.pid));
    read_output();
    read_errors();
    touch();
  }

  void attach(const std::shared_ptr<Socket>& socket) {
    if (browser && browser != socket) {
      browser->session.reset();
      browser->close();
    }
    away.cancel();
    browser = socket;
    socket->session = weak_from_this();
    socket->send(hello_message(id));
    to_session(redraw_message());
    touch();
  }

  // The browser's socket dropped: the session waits for it to come back.
  void detach(const Socket* socket) {
    if (browser.get() != socket) return;
    browser.reset();
    if (ending) return;
    note("the browser's socket dropped; kept for a reconnect");
    away.expires_after(server.config.reconnect_wait);
    away.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->end("the browser did not come back within " + seconds(self->server.config.reconnect_wait));
    });
  }

  static std::string seconds(std::chrono::milliseconds d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d).count()) + " s";
  }

  // A message from the browser: the idle clock starts again.
  void touch() {
    idle.expires_after(server.config.idle_limit);
    idle.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec)
        self->end("the session was idle for " +
                  std::to_string(std::chrono::duration_cast<std::chrono::minutes>(self->server.config.idle_limit).count()) +
                  " minutes");
    });
  }

  void to_session(std::string line) {
    if (ending) return;
    backlog += line.size() + 1;
    if (backlog > kMaxChildBacklog) {
      end("the session process does not read its messages");
      return;
    }
    line += '\n';
    to_child.push_back(std::move(line));
    write_child();
  }

  void write_child() {
    if (child_writing || to_child.empty() || !input.is_open()) return;
    child_writing = true;
    asio::async_write(input, asio::buffer(to_child.front()),
                      [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                        self->child_writing = false;
                        if (ec) return;  // its exit is seen on its output
                        self->backlog -= n;
                        self->to_child.pop_front();
                        self->write_child();
                      });
  }

  void read_output() {
    asio::async_read_until(output, asio::dynamic_buffer(output_buffer, kMaxChildLine), '\n',
                           [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                             if (ec) {
                               if (ec == asio::error::not_found)
                                 self->end("the session process sent a line over " +
                                           std::to_string(kMaxChildLine >> 20) + " MB");
                               else
                                 self->on_output_end();
                               return;
                             }
                             std::string line = self->output_buffer.substr(0, n - 1);
                             self->output_buffer.erase(0, n);
                             self->on_line(line);
                             self->read_output();
                           });
  }

  void read_errors() {
    asio::async_read_until(errors, asio::dynamic_buffer(error_buffer, 1 << 20), '\n',
                           [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                             if (ec == asio::error::not_found) {
                               self->note(clipped(self->error_buffer));
                               self->error_buffer.clear();
                             } else if (ec) {
                               if (!self->error_buffer.empty()) self->note(clipped(self->error_buffer));
                               return;
                             } else {
                               self->note(self->error_buffer.substr(0, n - 1));
                               self->error_buffer.erase(0, n);
                             }
                             self->read_errors();
                           });
  }

  void on_line(const std::string& line) {
    if (line.empty()) return;
    const Json m = Json::parse(line, nullptr, false);
    if (!m.is_object() || !m.contains("t") || !m["t"].is_string()) {
      note("a line that is no message was dropped: " + clipped(line));
      return;
    }
    if (m["t"] == "file") {
      offer_file(m);
      return;
    }
    if (browser) browser->send(line);
  }

  // A file a sheet opened: the browser gets a URL of an id, never the path.
  void offer_file(const Json& m) {
    const std::string path = m.value("path", Json()).is_string() ? m["path"].get<std::string>() : "";
    const std::string name = m.value("name", Json()).is_string() ? m["name"].get<std::string>() : "";
    std::string why;
    const std::optional<FileRegistry::Offer> offer = files.offer(path, name, why);
    if (!offer) {
      note("a file was not offered: " + why);
      if (browser) browser->send(error_message("the file the session opened cannot be served"));
      return;
    }
    if (browser) browser->send(message_line(Json{{"t", "file"}, {"url", offer->url}, {"name", offer->name}}));
  }

  // The process closed its output: it exited or is about to.
  void on_output_end() {
    if (!asked) kill_at = Clock::now() + kExitGrace;
    watch_exit();
  }

  // Ends the session: the browser told why, the process asked to exit (its
  // input closed), sent SIGTERM when it has not after kQuitGrace, killed
  // when it has not kExitGrace later.
  void end(const std::string& reason) {
    if (ending) return;
    ending = true;
    note("ended: " + reason);
    idle.cancel();
    away.cancel();
    if (browser) {
      browser->session.reset();
      browser->send_last(ended_message(reason));
      browser.reset();
    }
    if (!reaped) {
      beast::error_code ignored;
      input.close(ignored);
      asked = true;
      term_at = Clock::now() + kQuitGrace;
      watch_exit();
    }
  }

  void signal(int sig) const {
    // The process leads a group of its own: what it started goes too.
    if (::kill(-process.pid, sig) != 0) ::kill(process.pid, sig);
  }

  // One poll at a time, every 20 ms, until the process is reaped.
  void watch_exit() {
    if (polling) return;
    polling = true;
    poll_exit();
  }

  void poll_exit() {
    if (reaped) return;
    if (const std::optional<int> status = reap(process.pid)) {
      reaped = true;
      // What it started goes with it (its group outlives it only so).
      ::kill(-process.pid, SIGTERM);
      if (ending) note(exit_reason(*status));
      else end(exit_reason(*status));
      close_pipes();
      server.forget(id);
      return;
    }
    const Clock::time_point now = Clock::now();
    if (termed) {
      if (now >= kill_at) signal(SIGKILL);
    } else if (asked) {
      if (now >= term_at) {
        signal(SIGTERM);
        termed = true;
        kill_at = now + kExitGrace;
      }
    } else if (now >= kill_at) {
      end("the session process closed its output and did not exit");
    }
    reaper.expires_after(20ms);
    reaper.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->poll_exit();
    });
  }

  void close_pipes() {
    beast::error_code ignored;
    input.close(ignored);
    output.close(ignored);
    errors.close(ignored);
    idle.cancel();
    away.cancel();
  }
};

void Socket::write_next() {
  if (writing) return;
  if (queue.empty()) {
    if (close_after && !closing) {
      closing = true;
      ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    }
    return;
  }
  writing = true;
  ws.text(true);
  ws.async_write(asio::buffer(queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->writing = false;
    if (ec) {
      self->queue.clear();
      return;
    }
    self->queue.pop_front();
    self->write_next();
  });
}

void Socket::read() {
  ws.async_read_some(buffer, 64 * 1024, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      self->on_read_end(ec);
      return;
    }
    // A message over the limit is read to its end and dropped part by part,
    // so the socket stays open for the next one.
    if (self->buffer.size() > kMaxMessageBytes) {
      self->oversized = true;
      self->buffer.clear();
    }
    if (self->ws.is_message_done()) {
      const beast::flat_buffer::const_buffers_type data = self->buffer.cdata();
      const std::string_view text(static_cast<const char*>(data.data()), data.size());
      if (self->oversized)
        self->send(error_message("the message is over " + std::to_string(kMaxMessageBytes >> 20) + " MB"));
      else
        self->on_message(text);
      self->oversized = false;
      self->buffer.clear();
    }
    self->read();
  });
}

void Socket::on_message(std::string_view text) {
  const std::shared_ptr<Session> s = session.lock();
  if (!s) return;
  Decoded d = decode_message(text);
  if (!d.message) {
    send(error_message(d.error));
    return;
  }
  s->touch();
  s->to_session(message_line(*d.message));
}

void Socket::on_read_end(beast::error_code ec) {
  const std::shared_ptr<Session> s = session.lock();
  session.reset();
  if (!s || closing) return;
  if (ec == websocket::error::closed)
    s->end("the page was closed");
  else
    s->detach(this);
}

}  // namespace

Server::Impl::Impl(ServerConfig c) : config(std::move(c)) {
  const asio::ip::address address = asio::ip::make_address(config.host);
  listen_any = address.is_unspecified();
  const tcp::endpoint endpoint(address, config.port);
  acceptor.open(endpoint.protocol());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(endpoint);
  acceptor.listen();
  // The host that the printed address names: the one listened on, or the
  // loopback address when every address is.
  const std::string shown = listen_any ? (address.is_v6() ? "::1" : "127.0.0.1") : address.to_string();
  origin = served_origin(shown, acceptor.local_endpoint().port());
  std::error_code ec;
  for (const std::filesystem::path& folder : config.fonts)
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.is_regular_file(ec) && e.path().extension() == ".ttf") fonts.emplace(e.path().filename().string(), e.path());
}

int Server::Impl::live_sessions() const {
  int n = 0;
  for (const auto& [id, s] : sessions)
    if (!s->ending) ++n;
  return n;
}

void Server::Impl::accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed at shutdown
    // An action's answer is a few small messages written one after the
    // other: without this, each after the first waits for the browser's
    // delayed acknowledgement of the last (about 40 ms).
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    struct Http : std::enable_shared_from_this<Http> {
      Http(Server::Impl& s, tcp::socket sock) : server(s), stream(std::move(sock)) {}
      Server::Impl& server;
      beast::tcp_stream stream;
      beast::flat_buffer buffer;
      std::optional<http::request_parser<http::string_body>> parser;
      http::response<http::string_body> response;

      void read() {
        parser.emplace();
        parser->header_limit(16 * 1024);
        parser->body_limit(4 * 1024);
        stream.expires_after(60s);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
          if (ec || self->server.stopping) return;
          http::request<http::string_body> req = self->parser->release();
          if (websocket::is_upgrade(req)) {
            self->stream.expires_never();
            self->server.upgrade(std::move(self->stream), std::move(req));
            return;
          }
          self->response = self->server.answer(req);
          http::async_write(self->stream, self->response, [self](beast::error_code ec, std::size_t) {
            if (ec || !self->response.keep_alive()) {
              beast::error_code ignored;
              self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
              return;
            }
            self->read();
          });
        });
      }
    };
    std::make_shared<Http>(*this, std::move(socket))->read();
    accept();
  });
}

bool Server::Impl::authorized(const http::request<http::string_body>& req) const {
  const auto it = req.find(http::field::cookie);
  if (it == req.end()) return false;
  return same_secret(cookie_value(it->value(), kCookieName), cookie);
}

bool Server::Impl::origin_ok(const http::request<http::string_body>& req) const {
  const auto it = req.find(http::field::origin);
  if (it == req.end()) return false;
  const std::string_view o = it->value();
  if (origin_allowed(o, origin)) return true;
  // Listening on every address, the page is reached by whatever name the
  // machine has: its own Host is the origin then.
  const auto host = req.find(http::field::host);
  return listen_any && host != req.end() && origin_allowed(o, "http://" + std::string(host->value()));
}

http::response<http::string_body> Server::Impl::answer(const http::request<http::string_body>& req) {
  http::response<http::string_body> res{http::status::ok, req.version()};
  add_security_headers(res);
  res.keep_alive(req.keep_alive());
  auto reply = [&](http::status status, std::string_view type, std::string_view body) {
    res.result(status);
    res.set(http::field::content_type, type);
    res.body() = std::string(body);
    res.prepare_payload();
    return res;
  };
  const std::string_view target = req.target();
  const std::string_view path = target.substr(0, target.find('?'));
  const bool get = req.method() == http::verb::get;

  if (path == "/auth" && req.method() == http::verb::post) {
    if (!same_secret(req.body(), token)) return reply(http::status::forbidden, "text/plain", "the token is not valid\n");
    res.set(http::field::set_cookie, session_cookie(cookie));
    return reply(http::status::ok, "text/plain", "signed in\n");
  }
  if (get && path == "/auth.js") return reply(http::status::ok, "text/javascript; charset=utf-8", sign_in_script());
  if (!authorized(req)) {
    if (get && path == "/") return reply(http::status::forbidden, "text/html; charset=utf-8", kSignInPage);
    return reply(http::status::forbidden, "text/plain", "forbidden: open the address that orvex serve printed\n");
  }
  if (!get) return reply(http::status::method_not_allowed, "text/plain", "method not allowed\n");
  // The page has no icon; asked for one, the browser is told so without an
  // error.
  if (path == "/favicon.ico") {
    res.result(http::status::no_content);
    return res;
  }
  if (path == "/") {
    if (const PageFile* f = page_file("index.html")) return reply(http::status::ok, f->content_type, f->text);
  } else if (path.rfind("/static/", 0) == 0) {
    if (const PageFile* f = page_file(path.substr(8))) return reply(http::status::ok, f->content_type, f->text);
  } else if (path.rfind("/fonts/", 0) == 0) {
    const auto it = fonts.find(path.substr(7));
    std::ifstream in;
    if (it != fonts.end()) in.open(it->second, std::ios::binary);
    if (in.is_open()) {
      std::ostringstream bytes;
      bytes << in.rdbuf();
      res.set(http::field::cache_control, "max-age=86400");
      return reply(http::status::ok, "font/ttf", bytes.str());
    }
  } else if (path.rfind("/files/", 0) == 0) {
    const std::string_view rest = path.substr(7);
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
      for (const auto& [id, s] : sessions) {
        const std::optional<std::filesystem::path> file = s->files.find(rest.substr(0, slash), rest.substr(slash + 1));
        if (!file) continue;
        std::ifstream in(*file, std::ios::binary);
        if (!in.is_open()) break;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string body = bytes.str();
        const FileType type = file_type(file->filename().string(), std::string_view(body).substr(0, 2048));
        if (type.attachment) res.set(http::field::content_disposition, attachment_disposition(file->filename().string()));
        return reply(http::status::ok, type.content_type, body);
      }
    }
  }
  return reply(http::status::not_found, "text/plain", "not found\n");
}

void Server::Impl::upgrade(beast::tcp_stream stream, http::request<http::string_body> req) {
  const std::string_view target = req.target();
  const std::string_view path = target.substr(0, target.find('?'));
  const bool allowed = path == "/ws" && authorized(req) && origin_ok(req);
  if (!allowed) {
    auto res = std::make_shared<http::response<http::string_body>>(path == "/ws" ? http::status::forbidden
                                                                                 : http::status::not_found,
                                                                   req.version());
    add_security_headers(*res);
    res->set(http::field::content_type, "text/plain");
    res->body() = path == "/ws" ? "forbidden\n" : "not found\n";
    res->keep_alive(false);
    res->prepare_payload();
    auto s = std::make_shared<beast::tcp_stream>(std::move(stream));
    http::async_write(*s, *res, [s, res](beast::error_code, std::size_t) {
      beast::error_code ignored;
      s->socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
    return;
  }
  std::string rejoin;
  if (const std::size_t q = target.find('?'); q != std::string_view::npos) {
    const std::string_view query = target.substr(q + 1);
    if (query.rfind("session=", 0) == 0) rejoin = query.substr(8);
  }
  auto socket = std::make_shared<Socket>(*this, stream.release_socket());
  websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
  // Pings keep a quiet socket open and find a dropped one within a minute.
  timeouts.idle_timeout = 30s;
  timeouts.keep_alive_pings = true;
  socket->ws.set_option(timeouts);
  socket->ws.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
    add_security_headers(res);
  }));
  socket->ws.read_message_max(0);
  socket->ws.async_accept(req, [this, socket, rejoin](beast::error_code ec) {
    if (ec) return;
    socket->read();
    if (stopping) {
      socket->send_last(ended_message("the server is stopping"));
      return;
    }
    if (rejoin.empty())
      open_session(socket);
    else
      rejoin_session(socket, rejoin);
  });
}

void Server::Impl::open_session(const std::shared_ptr<Socket>& socket) {
  if (live_sessions() >= config.max_sessions) {
    socket->send_last(ended_message("the limit of " + std::to_string(config.max_sessions) +
                                    " sessions at once is reached: close another tab and open the address again"));
    return;
  }
  SessionProcess process;
  try {
    process = start_session_process(config.session_argv, config.session_env);
  } catch (const std::exception& e) {
    note(std::string("a session process cannot be started: ") + e.what());
    socket->send_last(ended_message("the session process cannot be started"));
    return;
  }
  auto session = std::make_shared<Session>(*this, random_token(), next_number++, process);
  sessions[session->id] = session;
  session->start();
  session->attach(socket);
}

void Server::Impl::rejoin_session(const std::shared_ptr<Socket>& socket, std::string_view id) {
  const auto it = sessions.find(id);
  if (it == sessions.end() || it->second->ending) {
    socket->send_last(ended_message("the session is no longer there"));
    return;
  }
  it->second->note("the browser came back");
  it->second->attach(socket);
}

void Server::Impl::forget(const std::string& id) {
  // Later: the caller is the session's own handler.
  asio::post(io, [this, id] {
    sessions.erase(id);
    // What a session's buffers took goes back to the system, not kept for
    // the next burst of sessions.
    ::malloc_trim(0);
    maybe_finish_shutdown();
  });
}

void Server::Impl::begin_shutdown() {
  if (stopping) return;
  stopping = true;
  beast::error_code ignored;
  acceptor.close(ignored);
  signals.cancel(ignored);
  std::vector<std::shared_ptr<Session>> all;
  for (const auto& [id, s] : sessions) all.push_back(s);
  for (const auto& s : all) s->end("the server stopped");
  shutdown_timer.expires_after(kShutdownGrace);
  shutdown_timer.async_wait([this](beast::error_code ec) {
    if (!ec) io.stop();
  });
  maybe_finish_shutdown();
}

void Server::Impl::maybe_finish_shutdown() {
  if (destroying) return;
  if (stopping && sessions.empty() && open_sockets == 0) io.stop();
}

Server::Server(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server() {
  impl_->destroying = true;
  // A process left after run() (stopped at its deadline) is killed and
  // reaped here: none outlives the server.
  for (const auto& [id, s] : impl_->sessions) {
    if (s->reaped) continue;
    s->signal(SIGKILL);
    int status = 0;
    while (::waitpid(s->process.pid, &status, 0) < 0 && errno == EINTR) {
    }
    s->reaped = true;
  }
}

std::string Server::address() const { return impl_->origin + "/#token=" + impl_->token; }

unsigned short Server::port() const { return impl_->acceptor.local_endpoint().port(); }

void Server::run(bool on_signals) {
  ::signal(SIGPIPE, SIG_IGN);
  if (on_signals) {
    impl_->signals.add(SIGINT);
    impl_->signals.add(SIGTERM);
    impl_->signals.async_wait([this](beast::error_code ec, int) {
      if (!ec) impl_->begin_shutdown();
    });
  }
  impl_->accept();
  impl_->io.run();
  // Whatever is left (a socket whose peer never answered the close) goes
  // with the context.
  for (const auto& [id, s] : impl_->sessions) s->close_pipes();
}

void Server::stop() {
  asio::post(impl_->io, [this] { impl_->begin_shutdown(); });
}

}  // namespace orvex::web
