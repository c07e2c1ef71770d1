#pragma once
// The server of `orvex serve`: the page over HTTP, one WebSocket per
// browser tab, and behind each socket a session process of its own that
// speaks one JSON message a line (SERVER.md). The server relays the
// messages, keeps the files the sessions open under random ids, and ends
// sessions: on the tab's close, after an idle spell, when the process dies,
// at shutdown.

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvex::web {

struct ServerConfig {
  std::string host = "127.0.0.1";  // the address listened on
  unsigned short port = 0;         // 0: a free port
  int max_sessions = 8;            // sessions at once
  // The session process: its program (a path) and arguments, and what is
  // added to the server's environment for it (the database's password).
  std::vector<std::string> session_argv;
  std::vector<std::string> session_env;
  std::filesystem::path root;                                 // the application folder
  // The folders whose .ttf files are served under /fonts/: the Hangul faces
  // and the metric-compatible stand-ins of the platform's Latin faces.
  std::vector<std::filesystem::path> fonts = {"/usr/share/fonts/truetype/nanum",
                                              "/usr/share/fonts/truetype/liberation2"};
  std::chrono::milliseconds idle_limit = std::chrono::minutes(30);
  std::chrono::milliseconds reconnect_wait = std::chrono::seconds(60);
  std::ostream* log = nullptr;  // the sessions' error output and the server's notes
};

class Server {
 public:
  // Binds the address; throws std::system_error when it cannot.
  explicit Server(ServerConfig config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // What the user opens: "http://HOST:PORT/#token=TOKEN".
  std::string address() const;
  unsigned short port() const;

  // Serves until stop() or, with `on_signals`, SIGINT or SIGTERM; then ends
  // every session (each browser told, each process ended and reaped) and
  // returns.
  void run(bool on_signals);
  // Ends run() from any thread.
  void stop();

  struct Impl;  // the sockets' and sessions' state, in server.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvex::web
