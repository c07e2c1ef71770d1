// The server over real sockets, with small shell programs standing in for
// session processes: `cat` answers every message with itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "host/web/server.h"
#include "host/web/server_message.h"
#include "host/web/tests/loopback_client.h"

namespace orvex::web {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The stand-in sessions: each first says its process id.
constexpr char kEcho[] = "echo \"{\\\"t\\\":\\\"pid\\\",\\\"pid\\\":$$}\"; exec cat";

// Runs a real Server on a thread of its own for one test. A test calls start, which also signs in,
// and then talks to the server through request and connect; TearDown stops the server and removes
// its folder. The token, origin and cookie that start stores are what connect uses by default.
class ServerTest : public ::testing::Test {
 protected:
  // The default limits are far longer than a test takes, so a session ends by time only in a test
  // that passes shorter ones.
  void start(const std::string& script, int max_sessions = 8, std::chrono::milliseconds idle = 30min,
             std::chrono::milliseconds away = 60s) {
    root = fs::temp_directory_path() / ("orvex_server_" + std::to_string(::getpid()));
    fs::create_directories(root);
    ServerConfig c;
    c.session_argv = {"/bin/sh", "-c", script};
    c.root = root;
    c.max_sessions = max_sessions;
    c.idle_limit = idle;
    c.reconnect_wait = away;
    c.log = &log;
    server = std::make_unique<Server>(c);
    const std::string address = server->address();
    // The token follows "#token=" in the address, and 7 is the length of that mark.
    token = address.substr(address.find("#token=") + 7);
    origin = "http://127.0.0.1:" + std::to_string(server->port());
    // This must come before sign_in, which blocks until the server answers.
    thread = std::thread([this] { server->run(false); });
    cookie = sign_in();
  }
  // The server is null if start was not called or if the test has already stopped it, so the
  // thread is not joined twice. The join comes before the reset because run still uses the server
  // until it returns.
  void TearDown() override {
    if (server) {
      server->stop();
      thread.join();
      server.reset();
    }
    fs::remove_all(root);
  }

  // This name hides the free function of the same name, hence the qualified call.
  http::response<http::string_body> request(http::verb verb, const std::string& target, const std::string& with_cookie,
                                            const std::string& body = "") {
    return testing::request(server->port(), verb, target, with_cookie, body);
  }

  std::string sign_in() {
    const std::string c = testing::sign_in(server->port(), token);
    EXPECT_FALSE(c.empty());
    return c;
  }

  struct Client : testing::Client {
    using testing::Client::Client;
    // The next message of type t, skipping others.
    Json read_until(const std::string& t) {
      // The loop ends with a match or when read throws. The 60 s limit starts anew with each
      // message read.
      for (;;) {
        Json m = read();
        if (m["t"] == t) return m;
      }
    }
  };

  // An empty origin means the served one. For the cookie "-" means the one from start, so that an
  // empty string can mean no cookie. A declined handshake does not throw; the caller finds it in
  // `refused`.
  std::unique_ptr<Client> connect(const std::string& target = "/ws", std::string with_origin = "",
                                  std::string with_cookie = "-") {
    if (with_origin.empty()) with_origin = origin;
    if (with_cookie == "-") with_cookie = cookie;
    return std::make_unique<Client>(server->port(), target, with_origin, with_cookie);
  }

  fs::path root;
  // Declared before the server, so it is destroyed after it: the server holds a pointer to this
  // stream.
  std::ostringstream log;
  std::unique_ptr<Server> server;
  // Destroying a thread that is still joinable ends the program, so whoever stops the server must
  // also join this.
  std::thread thread;
  std::string token, origin, cookie;
};

// Without the session cookie even an unknown file id gets 403, not 404. The token is good for POST
// /auth but not as the cookie's value. With the cookie, a path that is not served gives 404 and a
// wrong method 405.
TEST_F(ServerTest, NothingWithoutTheCookie) {
  start(kEcho);
  struct Case {
    http::verb verb;
    std::string target, cookie, body;
    http::status status;
  } cases[] = {
      {http::verb::get, "/", "", "", http::status::forbidden},
      {http::verb::get, "/static/main.js", "", "", http::status::forbidden},
      {http::verb::get, "/fonts/NanumGothic.ttf", "", "", http::status::forbidden},
      {http::verb::get, "/files/00000000000000000000000000000000/a.html", "", "", http::status::forbidden},
      {http::verb::get, "/", "orvex_session=" + token, "", http::status::forbidden},
      {http::verb::post, "/auth", "", token + "x", http::status::forbidden},
      {http::verb::post, "/auth", "", "", http::status::forbidden},
      {http::verb::get, "/", cookie, "", http::status::ok},
      {http::verb::get, "/static/main.js", cookie, "", http::status::ok},
      {http::verb::get, "/static/", cookie, "", http::status::not_found},
      {http::verb::get, "/static/../server.cpp", cookie, "", http::status::not_found},
      {http::verb::get, "/fonts/NanumGothic.ttf", cookie, "", http::status::ok},
      {http::verb::get, "/fonts/LiberationSans-Regular.ttf", cookie, "", http::status::ok},
      {http::verb::get, "/fonts/../../../etc/passwd", cookie, "", http::status::not_found},
      {http::verb::get, "/fonts/missing.ttf", cookie, "", http::status::not_found},
      {http::verb::get, "/files/", cookie, "", http::status::not_found},
      {http::verb::get, "/elsewhere", cookie, "", http::status::not_found},
      {http::verb::delete_, "/", cookie, "", http::status::method_not_allowed},
  };
  // Both headers are expected on refusals as well as on pages.
  for (const Case& c : cases) {
    const auto res = request(c.verb, c.target, c.cookie, c.body);
    EXPECT_EQ(res.result(), c.status) << c.target << " " << c.cookie;
    EXPECT_EQ(res["Content-Security-Policy"], "default-src 'self'") << c.target;
    EXPECT_EQ(res["X-Content-Type-Options"], "nosniff") << c.target;
  }
  // The sign-in page loads only its own script; the script is the one file
  // served to anyone.
  const auto sign_in_page = request(http::verb::get, "/", "");
  EXPECT_NE(sign_in_page.body().find("src=\"/auth.js\""), std::string::npos);
  EXPECT_EQ(request(http::verb::get, "/auth.js", "").result(), http::status::ok);

  // A socket needs both the cookie and the served origin. The first try lacks the cookie; the next
  // two have it but come from another host or another port.
  const auto no_cookie = connect("/ws", origin, "");
  EXPECT_EQ(no_cookie->refused, websocket::error::upgrade_declined);
  const auto wrong_origin = connect("/ws", "http://evil.example");
  EXPECT_EQ(wrong_origin->refused, websocket::error::upgrade_declined);
  const auto other_port = connect("/ws", "http://127.0.0.1:1");
  EXPECT_EQ(other_port->refused, websocket::error::upgrade_declined);
  EXPECT_EQ(log.str().find("started"), std::string::npos) << "no session began";
}

TEST_F(ServerTest, RelaysAndRefusesToTheSenderOnly) {
  start(kEcho);
  auto a = connect();
  auto b = connect();
  ASSERT_FALSE(a->refused);
  ASSERT_FALSE(b->refused);
  // The order is fixed: the server's hello, then the line the shell prints, then the redraw that
  // cat hands back.
  const Json hello = a->read();
  EXPECT_EQ(hello["t"], "hello");
  EXPECT_EQ(hello["session"].get<std::string>().size(), 32u);
  EXPECT_EQ(a->read()["t"], "pid");
  EXPECT_EQ(a->read()["t"], "redraw");  // what the session was sent on connecting, echoed
  // This uses up b's opening messages, so that its next read shows whether anything else reached
  // it.
  b->read_until("redraw");

  for (const std::string& bad : {std::string("{\"t\":"), std::string("[1]"), std::string("{\"x\":1}"),
                                "{\"t\":\"big\",\"pad\":\"" + std::string(kMaxMessageBytes + 10, 'a') + "\"}"}) {
    // The server answers a bad message itself and keeps the socket open, even for one over the
    // size limit, so the loop can go on with the same client.
    a->send(bad);
    const Json e = a->read();
    EXPECT_EQ(e["t"], "error") << bad.substr(0, 40);
    EXPECT_TRUE(e["text"].is_string());
  }
  // The raw line break between the tokens would split the message in two for a session that reads
  // lines. The one inside the text is an escape and must survive the trip.
  a->send("{\"t\":\"ping\",\n\"text\":\"two\\nlines\"}");
  EXPECT_EQ(a->read(), Json({{"t", "ping"}, {"text", "two\nlines"}}));
  b->send(R"({"t":"pong"})");
  EXPECT_EQ(b->read()["t"], "pong") << "b heard nothing of a's errors";
}

TEST_F(ServerTest, ACrashEndsItsSessionOnly) {
  start(kEcho);
  auto a = connect();
  auto b = connect();
  a->read_until("hello");
  const int pid = a->read_until("pid")["pid"];
  b->read_until("redraw");
  // The shell replaced itself with cat through exec, so the process id it printed is that of cat,
  // and the signal hits the session's own process.
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  const Json ended = a->read_until("ended");
  EXPECT_NE(ended["reason"].get<std::string>().find("killed by signal 9"), std::string::npos) << ended;
  // After `ended` the server closes the WebSocket in due form, which the client sees as `closed`
  // and not as a broken connection.
  beast::flat_buffer rest;
  beast::error_code ec;
  a->ws.read(rest, ec);
  EXPECT_EQ(ec, websocket::error::closed);
  b->send(R"({"t":"still"})");
  EXPECT_EQ(b->read()["t"], "still");
}

// The handshake of the second client succeeds, so the page can be told the reason in an `ended`
// message. The session that holds the one place goes on.
TEST_F(ServerTest, OneSessionOverTheLimitIsRefused) {
  start(kEcho, 1);
  auto a = connect();
  a->read_until("redraw");
  auto b = connect();
  const Json refused = b->read();
  EXPECT_EQ(refused["t"], "ended");
  EXPECT_NE(refused["reason"].get<std::string>().find("limit of 1 sessions"), std::string::npos);
  a->send(R"({"t":"x"})");
  EXPECT_EQ(a->read()["t"], "x");
}

TEST_F(ServerTest, ADroppedSocketComesBackAClosedOneEnds) {
  start(kEcho);
  auto a = connect();
  const std::string id = a->read_until("hello")["session"];
  const int pid = a->read_until("pid")["pid"];
  a->read_until("redraw");
  // The process must outlive this, since the server waits 60 s by default for the page to come
  // back.
  beast::get_lowest_layer(a->ws).socket().close();  // no close frame: a drop

  auto again = connect("/ws?session=" + id);
  ASSERT_FALSE(again->refused);
  EXPECT_EQ(again->read_until("hello")["session"], id);
  again->read_until("redraw");  // the session was asked to draw itself again
  // Signal 0 sends nothing and just tells whether the process exists.
  EXPECT_EQ(::kill(pid, 0), 0) << "the same process";

  // An id the server does not know is answered with `ended`, not with a new session.
  auto unknown = connect("/ws?session=00000000000000000000000000000000");
  EXPECT_EQ(unknown->read()["t"], "ended");

  again->ws.close(websocket::close_code::going_away);  // the tab closed
  // Waits at most 200 x 20 ms = 4 s, far less than the 60 s kept for a dropped socket, so the
  // close itself must have ended the session. A process that has exited but is not yet reaped
  // still counts as existing here.
  for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_NE(::kill(pid, 0), 0) << "ended and reaped";
}

// A closed tab's process sees its input end and exits on its own, with no
// signal; a hung one holds up no other session and is killed when its tab
// closes.
TEST_F(ServerTest, ClosedTabsEndTheirProcessesHungOrNot) {
  start(kEcho);
  auto a = connect();
  a->read_until("hello");
  const int a_pid = a->read_until("pid")["pid"];
  a->ws.close(websocket::close_code::going_away);
  for (int i = 0; i < 200 && ::kill(a_pid, 0) == 0; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_NE(::kill(a_pid, 0), 0) << "ended and reaped";
  // The log line may come later than the reaping, so it gets a wait of its own. The line break in
  // the search text makes sure that nothing follows "exited", such as a signal.
  for (int i = 0; i < 100 && log.str().find("session 1: the session process exited\n") == std::string::npos; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(log.str().find("session 1: the session process exited\n"), std::string::npos) << log.str();

  auto hung = connect();
  auto other = connect();
  hung->read_until("hello");
  const int hung_pid = hung->read_until("pid")["pid"];
  other->read_until("redraw");
  // A stopped process neither reads its input nor notices its end, but it still exists.
  ASSERT_EQ(::kill(hung_pid, SIGSTOP), 0);
  // Some 200 KB pile up for a process that does not read. The server must not block on writing
  // them, or `other` would get no answer.
  for (int i = 0; i < 50; ++i) hung->send(R"({"t":"unread","pad":")" + std::string(4096, 'x') + R"("})");
  other->send(R"({"t":"still"})");
  EXPECT_EQ(other->read()["t"], "still");
  hung->ws.close(websocket::close_code::going_away);
  // SIGKILL works on a stopped process too, while a signal that it could handle would wait until
  // it is continued. The limit here is 5 s.
  for (int i = 0; i < 250 && ::kill(hung_pid, 0) == 0; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_NE(::kill(hung_pid, 0), 0) << "killed and reaped";
  other->send(R"({"t":"after"})");
  EXPECT_EQ(other->read()["t"], "after");
}

TEST_F(ServerTest, IdleAndAbandonedSessionsEnd) {
  // The idle limit is 1 s and the wait for a dropped socket 200 ms.
  start(kEcho, 8, 1s, 200ms);
  auto idle = connect();
  const Json ended = idle->read_until("ended");
  EXPECT_NE(ended["reason"].get<std::string>().find("idle"), std::string::npos) << ended;

  auto dropped = connect();
  dropped->read_until("hello");
  const int pid = dropped->read_until("pid")["pid"];
  // Both limits could end this session. The wait of 200 ms runs out first, and the log text below
  // shows that it was the cause.
  beast::get_lowest_layer(dropped->ws).socket().close();
  for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_NE(::kill(pid, 0), 0);
  EXPECT_NE(log.str().find("did not come back"), std::string::npos) << log.str();
}

TEST_F(ServerTest, FilesByIdUnderTheRootOnly) {
  // The session opens a report under the root, then a file outside it.
  const std::string script = R"(mkdir -p "$ROOT/reports"; printf '<meta charset="euc-kr">report' > "$ROOT/reports/r.html"
echo "{\"t\":\"file\",\"path\":\"$ROOT/reports/r.html\",\"name\":\"r.html\"}"
echo "{\"t\":\"file\",\"path\":\"/etc/passwd\",\"name\":\"passwd\"}"
exec cat)";
  ::setenv("ROOT", (fs::temp_directory_path() / ("orvex_server_" + std::to_string(::getpid()))).c_str(), 1);
  // The shell inherits ROOT, so it is set before the start. It names the same folder that start
  // makes the server's root.
  start(script);
  auto a = connect();
  const Json file = a->read_until("file");
  EXPECT_EQ(file["name"], "r.html");
  // The session sent a path; the server put a URL in its place before passing the message on.
  const std::string url = file["url"];
  EXPECT_EQ(url.rfind("/files/", 0), 0u);
  EXPECT_EQ(file.dump().find("reports"), std::string::npos) << "no path reaches the browser";
  // The file outside the root turns into an error for the page, and its text does not give the
  // name away.
  const Json refused = a->read_until("error");
  EXPECT_EQ(refused.dump().find("passwd"), std::string::npos);

  const auto res = request(http::verb::get, url, cookie);
  EXPECT_EQ(res.result(), http::status::ok);
  EXPECT_EQ(res.body(), "<meta charset=\"euc-kr\">report");
  EXPECT_EQ(res[http::field::content_type], "text/html; charset=euc-kr");
  // Knowing the URL is not enough without the cookie, and the right id with another name finds
  // nothing.
  EXPECT_EQ(request(http::verb::get, url, "").result(), http::status::forbidden);
  EXPECT_EQ(request(http::verb::get, url + "x", cookie).result(), http::status::not_found);
}

TEST_F(ServerTest, StoppingEndsEverySession) {
  // A session that ignores SIGTERM and its input is killed.
  start("trap '' TERM; echo '{\"t\":\"pid\",\"pid\":'$$'}'; while :; do sleep 1; done");
  auto a = connect();
  const int pid = a->read_until("pid")["pid"];
  server->stop();
  // The page is still told the reason although the server is shutting down.
  EXPECT_EQ(a->read_until("ended")["reason"], "the server stopped");
  // The process is gone by the time run has returned, so the check below needs no waiting loop.
  // The reset tells TearDown that nothing is left to stop.
  thread.join();
  server.reset();
  EXPECT_NE(::kill(pid, 0), 0) << "killed and reaped";
}

}  // namespace
}  // namespace orvex::web
