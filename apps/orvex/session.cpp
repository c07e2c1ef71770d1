#include "apps/orvex/session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/orvex/host.h"
#include "host/app/globals.h"
#include "host/runtime/display_format.h"
#include "host/runtime/runtime.h"
#include "host/web/session_protocol.h"

namespace orvex::cli {

namespace {

// Standard input read a line at a time, with a wait that a timer can cut
// short; standard output written a line at a time.
class StdioChannel : public web::Channel {
 public:
  explicit StdioChannel(std::ostream& out) : out_(out) {}

  // Waits at most `ms` milliseconds (-1: without end) for a whole line;
  // true when one is there or the input has ended.
  bool wait(int ms) {
    for (;;) {
      if (buffer_.find('\n') != std::string::npos || eof_) return true;
      pollfd p{0, POLLIN, 0};
      const int n = ::poll(&p, 1, ms);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      char chunk[65536];
      const ssize_t got = ::read(0, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) eof_ = true;
      else buffer_.append(chunk, static_cast<std::size_t>(got));
      ms = 0;
    }
  }

  std::optional<std::string> receive() override {
    wait(-1);
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) {
      if (buffer_.empty()) return std::nullopt;
      std::string last = std::move(buffer_);  // a last line without its end
      buffer_.clear();
      return last;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  void send(const std::string& line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
  std::string buffer_;
  bool eof_ = false;
};

std::string select_text(const char* sql) {
  Value v;
  if (!app::sqlnow.select_into(sql, {}, {&v}) || v.is_null()) return {};
  return v.to_string();
}

double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int run_session(Host& host, std::ostream& out, std::ostream& err) {
  // The page opens the files the sheets write: the desktop's opener must
  // not run in the server's place.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  rt::Runtime& rt = rt::runtime();
  Value start;
  app::sqlnow.select_into("SELECT SYSDATE FROM DUAL", {}, {&start});
  const std::optional<DateTime> db_start =
      start.is_stamp() ? std::optional<DateTime>(start.as_datetime().add_seconds(-rt.clock())) : std::nullopt;
  web::FrameInfo info{app::gs_db_section, select_text("SELECT INSTANCE_NAME FROM V$INSTANCE"),
                      select_text("SELECT USER FROM DUAL"), [db_start, &rt]() -> std::string {
                        if (!db_start) return {};
                        return format_value(Value(db_start->add_seconds(std::floor(rt.clock()))), "yyyy-mm-dd hh:mm:ss");
                      }};
  StdioChannel channel(out);
  web::Session session(channel, info);
  session.redraw();
  double last = wall_seconds();
  while (!session.ended()) {
    // Wake for the next timer tick or, for the clock in the status line, the
    // next whole second.
    const double clock = rt.clock();
    const double next = std::min(rt.next_timer_due(), std::floor(clock) + 1);
    const int ms = static_cast<int>(std::clamp((next - clock) * 1000.0, 1.0, 1000.0));
    const bool line = channel.wait(ms);
    const double now = wall_seconds();
    if (now > last) {
      try {
        host.wait(now - last);
      } catch (const std::exception& e) {
        err << "orvex: " << e.what() << '\n';
      }
      last = now;
      session.flush();
    }
    if (!line) continue;
    const std::optional<std::string> text = channel.receive();
    if (!text) break;
    session.handle(*text);
  }
  return 0;
}

}  // namespace orvex::cli
