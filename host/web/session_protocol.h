#pragma once
// One session of the page: the frame, its windows and what the user does to
// them, as JSON messages (README.md, "The session protocol"). Every action
// of the page goes to the runtime through rt::Driver (or the grid's and the
// frame's own user actions, as `orvex run` does them); after it the session
// sends what changed of the model, then `done`.
//
// Waiting: a message box is sent to the page and the script that raised it
// waits until the page answers; a modal window runs a loop of its own that
// takes the page's messages until it closes. Both read from the channel.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/driver.h"
#include "host/web/session_model.h"

namespace orvex::web {

// Where the session's messages come from and go to: one JSON object a line.
class Channel {
 public:
  virtual ~Channel() = default;
  // The next line from the page, waiting for it; none once the page has gone.
  virtual std::optional<std::string> receive() = 0;
  virtual void send(const std::string& line) = 0;
};

// What the frame shows of the database beside the windows.
struct FrameInfo {
  std::string section;   // gs_db_section
  std::string instance;  // the instance's name
  std::string user;      // who is logged on
  // The database's clock as "yyyy-mm-dd hh:mm:ss"; none to show none.
  std::function<std::string()> clock;
};

class Session {
 public:
  Session(Channel& channel, FrameInfo info, rt::Runtime& rt = rt::runtime());
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sends the whole model (`model`) and forgets what was sent before.
  void redraw();
  // Takes one line from the page: an action, a request or a redraw; a line
  // that is no message, or an unknown one, is answered with `error`.
  void handle(const std::string& line);
  // Sends what changed since the last time (the clock moved, a timer ran).
  void flush();
  // Whether the page has gone (the channel ended while a box waited).
  bool ended() const { return ended_; }

 private:
  struct Known {
    std::weak_ptr<rt::Object*> handle;
    int id;
    Json model;  // without its controls
    std::map<std::string, Json> controls;
  };
  void send(const Json& m);
  void apply(const Json& m);
  void grid_action(const Json& m, const std::string& t);
  void window_action(rt::Window& w, const std::string& t, const Json& m);
  rt::Window& window_of(const Json& m);
  void check_modal(const rt::Window& w) const;
  std::string path_of(const Json& m) const;
  Json frame_model();
  Json model();
  int id_of(rt::Window& w);
  int ask(const rt::MessageBoxRecord& box);
  void modal(rt::Window& w);
  void report_records();
  void send_box(const rt::MessageBoxRecord& box);

  Channel& channel_;
  FrameInfo info_;
  rt::Runtime& rt_;
  rt::Driver driver_;
  std::vector<Known> known_;
  int next_id_ = 1;
  Json frame_;
  std::string clipboard_;
  std::size_t host_calls_seen_ = 0;
  std::size_t errors_seen_ = 0;
  std::optional<rt::MessageBoxRecord> waiting_box_;
  bool ended_ = false;
  double last_repaint_ = -1;
};

}  // namespace orvex::web
