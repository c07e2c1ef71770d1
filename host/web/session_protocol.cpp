/*
 * Shows a runtime's windows to a page as JSON messages and carries the page's messages back as
 * user actions. An incoming line goes through handle to apply, which runs the action and then
 * calls flush; flush builds fresh models, compares them with the last ones sent (known_ and
 * frame_) and sends the differences. The runtime calls back into the session too: ask and modal
 * read the same channel in loops of their own, nested inside the action that opened the box or
 * window. When the channel ends, ended_ makes the modal loops return so that the scripts can
 * finish.
 */
#include "host/web/session_protocol.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "host/app/chooser.h"
#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/app/w_zr_frame.h"

namespace orvex::web {

namespace {

using rt::DriverError;

// The keys of `now` whose values differ from `before`'s, with their new
// values.
Json changed(const Json& before, const Json& now) {
  // Keys that are gone from `now` are not reported. With before {a:1, b:2} and now {a:1, b:3, c:4}
  // the result is {b:3, c:4}.
  Json out = Json::object();
  for (auto it = now.begin(); it != now.end(); ++it)
    if (!before.contains(it.key()) || before[it.key()] != it.value()) out[it.key()] = it.value();
  return out;
}

const std::string& text_field(const Json& m, const char* key) {
  if (!m.contains(key) || !m[key].is_string()) throw DriverError(std::string("the message needs a text \"") + key + "\"");
  return m[key].get_ref<const std::string&>();
}

long number_field(const Json& m, const char* key) {
  if (!m.contains(key) || !m[key].is_number()) throw DriverError(std::string("the message needs a number \"") + key + "\"");
  const double d = m[key].get<double>();
  // Written as a negated range so that a NaN is refused too. The check must come before the cast,
  // which cuts off fractions: 2.9 becomes 2.
  if (!(d > -1e9 && d < 1e9)) throw DriverError(std::string("\"") + key + "\" is out of range");
  return static_cast<long>(d);
}

bool bool_field(const Json& m, const char* key) {
  if (!m.contains(key) || !m[key].is_boolean()) throw DriverError(std::string("the message needs true or false \"") + key + "\"");
  return m[key].get<bool>();
}

std::string optional_text(const Json& m, const char* key) {
  // A value of another type counts as absent, unlike in text_field, which throws.
  return m.contains(key) && m[key].is_string() ? m[key].get<std::string>() : std::string();
}

Json menu_model(const rt::MenuItem& item) {
  Json items = Json::array();
  for (const auto& i : item.items()) items.push_back(menu_model(*i));
  return {{"name", item.name()}, {"text", item.text()}, {"enabled", item.enabled()}, {"visible", item.visible()},
          {"items", items}};
}

Json box_model(const rt::MessageBoxRecord& box) {
  return {{"t", "box"},     {"title", box.title},     {"text", box.text}, {"icon", rt::icon_name(box.icon)},
          {"buttons", rt::button_names(box.buttons)}, {"default", box.default_button}};
}

// The file a host call opened: "shell_open: PATH" or "openweb: file://PATH".
std::optional<std::filesystem::path> opened_file(const std::string& call) {
  static const std::string shell = "shell_open: ", web = "openweb: file://";
  if (call.rfind(shell, 0) == 0) return std::filesystem::path(call.substr(shell.size()));
  if (call.rfind(web, 0) == 0) return std::filesystem::path(call.substr(web.size()));
  return std::nullopt;
}

dw::DataWindowControl& grid_control(rt::Control& c) {
  auto* g = dynamic_cast<dw::DataWindowControl*>(&c);
  if (g == nullptr) throw DriverError(c.path() + " is a " + c.class_name() + ", not a grid");
  return *g;
}

long grid_row(const dw::DataWindowControl& g, const Json& m) {
  const long row = number_field(m, "row");
  if (row < 1 || row > g.rowcount()) throw DriverError(g.path() + " has no row " + std::to_string(row));
  return row;
}

void done(bool ok, const rt::Control& c) {
  // Turns a refusal the grid reports as false into an exception, which apply answers as an error.
  if (!ok) throw DriverError("the user cannot do that on " + c.path());
}

}  // namespace

Session::Session(Channel& channel, FrameInfo info, rt::Runtime& rt)
    : channel_(channel), info_(std::move(info)), rt_(rt), driver_(rt) {
  clipboard_ = rt_.clipboard();
  // The counters start at what the runtime has already recorded, so report_records sends only what
  // is added after this point.
  host_calls_seen_ = rt_.host_calls().size();
  errors_seen_ = rt_.errors().size();
  rt_.set_answer_policy([this](const rt::MessageBoxRecord& box) { return ask(box); });
  rt_.set_modal_handler("", [this](rt::Window& w) { modal(w); });
  // A progress bar that moves while its script runs is drawn as it moves,
  // a few times a second at most.
  rt_.set_repaint_hook([this] {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set. A call within 0.05 seconds of
    // the last drawn one is dropped, giving at most 20 draws a second from this hook; a dropped
    // change goes out with the next flush, since flush compares whole models.
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    if (now - last_repaint_ < 0.05) return;
    last_repaint_ = now;
    flush();
  });
}

Session::~Session() {
  // The three callbacks hold `this`, so they must be taken out of the runtime before the session
  // goes.
  rt_.set_answer_policy(nullptr);
  rt_.set_modal_handler("", nullptr);
  rt_.set_repaint_hook(nullptr);
}

// Text that is not valid UTF-8 gets replacement characters; with the default handler dump would
// throw.
void Session::send(const Json& m) { channel_.send(m.dump(-1, ' ', false, Json::error_handler_t::replace)); }

int Session::id_of(rt::Window& w) {
  // A window is known by the object its handle still leads to; expired handles are passed over.
  // The result 0 means the window has not been sent yet, which flush relies on.
  for (const Known& k : known_) {
    auto h = k.handle.lock();
    if (h && *h == &w) return k.id;
  }
  return 0;
}

Json Session::frame_model() {
  Json windows = Json::array();
  for (rt::Window* w : rt_.windows()) windows.push_back(id_of(*w));
  rt::Window* active = rt_.active_window();
  Json m{{"title", "Orvex - " + info_.section + " : " + info_.instance + " : " + info_.user},
         {"menu", menu_model(app::frame().menu())["items"]},
         {"windows", windows},
         {"active", active ? id_of(*active) : 0},
         {"busy", rt_.pointer() == rt::Pointer::HourGlass}};
  m["clock"] = info_.clock ? info_.clock() : std::string();
  return m;
}

Json Session::model() {
  // Forgets the ids given so far: every window gets a new one, and a message that still names an
  // old id finds no window.
  known_.clear();
  Json windows = Json::array();
  for (rt::Window* w : rt_.windows()) {
    Json full = window_model(*w, next_id_);
    // next_id_ moves on only here, after window_model has put the same number into the model, so
    // page and session agree on it.
    Known k{w->handle(), next_id_++, Json(), {}};
    // Controls are kept apart by path and taken out of the window's own model, so that flush can
    // compare them one by one.
    for (const Json& c : full["controls"]) k.controls[c["path"].get<std::string>()] = c;
    k.model = full;
    k.model.erase("controls");
    known_.push_back(std::move(k));
    windows.push_back(std::move(full));
  }
  // Must follow the loop: frame_model looks up window ids in known_ and would write 0 for windows
  // not entered yet.
  frame_ = frame_model();
  Json m{{"t", "model"}, {"frame", frame_}, {"windows", windows}};
  // A box still waiting is sent along, so a redraw during ask shows it again; otherwise the value
  // is null.
  m["box"] = waiting_box_ ? box_model(*waiting_box_) : Json();
  return m;
}

void Session::redraw() { send(model()); }

void Session::flush() {
  // Works in the order closed windows, new and changed windows, then the frame. The frame comes
  // late because it lists windows by ids that new ones receive in the loop.
  const std::vector<rt::Window*> open = rt_.windows();
  // Windows that closed.
  for (auto it = known_.begin(); it != known_.end();) {
    auto h = it->handle.lock();
    // A live handle is not enough: a window object may outlast its place in the runtime's list.
    if (!h || std::find(open.begin(), open.end(), *h) == open.end()) {
      send({{"t", "closed"}, {"w", it->id}});
      it = known_.erase(it);
    } else {
      ++it;
    }
  }
  for (rt::Window* w : open) {
    const int id = id_of(*w);
    Json full = window_model(*w, id != 0 ? id : next_id_);
    std::map<std::string, Json> controls;
    for (const Json& c : full["controls"]) controls[c["path"].get<std::string>()] = c;
    if (id == 0) {
      Known k{w->handle(), next_id_++, full, std::move(controls)};
      k.model.erase("controls");
      known_.push_back(std::move(k));
      send({{"t", "window"}, {"window", full}});
      continue;
    }
    Known& k = *std::find_if(known_.begin(), known_.end(), [&](const Known& x) { return x.id == id; });
    // Equal counts plus every new path already known means the same set of paths. From {a, b} to
    // {a, c} the counts match but c is unknown, so the whole window is sent.
    bool same_controls = controls.size() == k.controls.size();
    for (const auto& [path, c] : controls) same_controls = same_controls && k.controls.count(path) != 0;
    if (!same_controls) {
      // Controls came or went: the window is drawn anew.
      k.controls = std::move(controls);
      k.model = full;
      k.model.erase("controls");
      send({{"t", "window"}, {"window", full}});
      continue;
    }
    Json own = full;
    own.erase("controls");
    if (Json d = changed(k.model, own); !d.empty()) send({{"t", "window_set"}, {"w", id}, {"set", d}});
    k.model = std::move(own);
    for (auto& [path, c] : controls) {
      // What is stored becomes the new state even when nothing was sent, so the next flush starts
      // from what the page now has.
      Json& before = k.controls[path];
      if (Json d = changed(before, c); !d.empty()) send({{"t", "control"}, {"w", id}, {"c", path}, {"set", d}});
      before = std::move(c);
    }
  }
  Json frame = frame_model();
  if (Json d = changed(frame_, frame); !d.empty()) send({{"t", "frame"}, {"set", d}});
  frame_ = std::move(frame);
  report_records();
}

void Session::report_records() {
  if (rt_.clipboard() != clipboard_) {
    clipboard_ = rt_.clipboard();
    send({{"t", "clipboard"}, {"text", clipboard_}});
  }
  const auto& calls = rt_.host_calls();
  // host_calls_seen_ also moves past calls that open no file, so each record is looked at once.
  for (; host_calls_seen_ < calls.size(); ++host_calls_seen_)
    if (auto file = opened_file(calls[host_calls_seen_])) {
      std::error_code ec;
      // A relative path is resolved against this process's working directory. The error_code form
      // returns an empty path on failure where the other form would throw.
      const std::filesystem::path full = std::filesystem::absolute(*file, ec);
      send({{"t", "file"}, {"path", full.string()}, {"name", full.filename().string()}});
    }
  const auto& errors = rt_.errors();
  for (; errors_seen_ < errors.size(); ++errors_seen_) {
    const rt::ErrorRecord& e = errors[errors_seen_];
    send({{"t", "runtime_error"}, {"number", e.number}, {"text", e.text}, {"script", e.script}});
  }
}

void Session::handle(const std::string& line) {
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  Json m = Json::parse(line, nullptr, false);
  if (m.is_discarded() || !m.is_object()) {
    send({{"t", "error"}, {"text", "the message is no JSON object"}});
    return;
  }
  if (!m.contains("t") || !m["t"].is_string()) {
    send({{"t", "error"}, {"text", "the message has no type \"t\""}});
    return;
  }
  apply(m);
}

rt::Window& Session::window_of(const Json& m) {
  const long id = number_field(m, "w");
  for (const Known& k : known_) {
    if (k.id != id) continue;
    auto h = k.handle.lock();
    // A window that has been destroyed gets the same error as an id that was never given out.
    if (!h) break;
    auto* w = dynamic_cast<rt::Window*>(*h);
    if (w != nullptr && w->is_open()) return *w;
  }
  throw DriverError("no open window " + std::to_string(id));
}

std::string Session::path_of(const Json& m) const { return text_field(m, "c"); }

void Session::apply(const Json& m) {
  // The callers, handle and ask, have already checked that "t" is there and is text.
  const std::string t = m["t"].get<std::string>();
  const Json seq = m.contains("seq") ? m["seq"] : Json();
  // An answer names the message it answers when that had a number.
  const auto reply = [&](Json r) {
    if (!seq.is_null()) r["seq"] = seq;
    send(r);
  };
  if (t == "redraw") {
    redraw();
    return;
  }
  if (t == "rows") {
    try {
      rt::Window& w = window_of(m);
      const std::string path = path_of(m);
      rt::Control* c = w.find_path(path);
      if (c == nullptr) throw DriverError("no control " + path + " on " + w.name());
      const dw::DataWindowControl& g = grid_control(*c);
      // One message gets at most 1000 rows; a page that wants more has to ask again from a later
      // row.
      Json reply = grid_rows(g, number_field(m, "from"), std::min(number_field(m, "count"), 1000L));
      reply["t"] = "rows";
      reply["w"] = m["w"];
      reply["c"] = path;
      send(reply);
    } catch (const std::exception& e) {
      reply({{"t", "error"}, {"text", e.what()}});
    }
    return;
  }
  // While a box is open, ask takes the answers itself, so one that arrives here has come too late
  // or without a box.
  if (t == "answer") {
    reply({{"t", "error"}, {"text", "no message box waits for an answer"}});
    return;
  }
  static const std::vector<std::string> kActions{
      "menu",  "command", "activate", "move",   "resize", "minimize", "maximize", "restore", "close",
      "click", "dblclick", "set",     "type",   "check",  "pick",     "tab",      "spin",    "key",
      "row",   "rowdblclick", "button", "header", "edit",  "callmenu", "choose"};
  // Tested before the action part so that an unknown type gets just its error, with no flush and
  // no "done".
  if (std::find(kActions.begin(), kActions.end(), t) == kActions.end()) {
    reply({{"t", "error"}, {"text", "unknown message type \"" + t + "\""}});
    return;
  }
  try {
    if (t == "menu") {
      const std::string item_path = text_field(m, "item");
      rt::MenuItem* item = app::frame().menu().find(item_path);
      if (item == nullptr) throw DriverError("no menu item " + item_path);
      // Walks from the item up to the frame's menu: a disabled or hidden submenu blocks the items
      // below it even when they are enabled themselves.
      for (const rt::Object* o = item; o != nullptr && o != &app::frame().menu(); o = o->parent())
        if (const auto* i = dynamic_cast<const rt::MenuItem*>(o); i != nullptr && (!i->enabled() || !i->visible()))
          throw DriverError("menu item " + item_path + " is not enabled");
      // If the script opens a message box or a modal window, ask or modal reads further messages
      // before this call returns.
      rt_.user_action([&] { item->trigger_event("clicked"); });
    } else if (t == "command") {
      const std::string name = text_field(m, "name");
      bool ok = false;
      if (name == "query") rt_.user_action([&] { ok = app::frame().select(); });
      else if (name == "graphtype") rt_.user_action([&] { ok = app::frame().changegraphtype(); });
      else throw DriverError("no frame command " + name);
      if (!ok) throw DriverError("the active sheet has no " + name + " command");
    } else if (m.contains("c")) {
      // A "c" makes it a control's action. The driver calls in grid_action take a path but no
      // window, so the window named in the message is made active first.
      rt::Window& w = window_of(m);
      check_modal(w);
      if (rt_.active_window() != &w) driver_.activate(w);
      grid_action(m, t);
    } else {
      window_action(window_of(m), t, m);
    }
  } catch (const std::exception& e) {
    reply({{"t", "error"}, {"text", e.what()}});
  }
  // Runs after a failed action as well, since it may have changed something before it threw. The
  // page then gets the error, the changes and "done", in that order.
  flush();
  reply({{"t", "done"}});
}

// While a modal window is open the other windows take no action.
void Session::check_modal(const rt::Window& w) const {
  // A modal window is let through itself; without this the check below could block the window the
  // user has to answer.
  if (w.window_type() == rt::WindowType::Response) return;
  for (const rt::Window* o : rt_.windows())
    if (o != &w && o->window_type() == rt::WindowType::Response && o->is_open())
      throw DriverError(o->name() + " is open: it takes the user's actions first");
}

void Session::window_action(rt::Window& w, const std::string& t, const Json& m) {
  // Places and sizes arrive in pixels and go to the driver in units. At 7/32 of a pixel per
  // horizontal unit, a width of 70 pixels is 320 units.
  check_modal(w);
  if (t == "activate") driver_.activate(w);
  else if (t == "move") driver_.move(w, x_units(number_field(m, "x")), y_units(number_field(m, "y")));
  else if (t == "resize") driver_.resize(w, x_units(number_field(m, "width")), y_units(number_field(m, "height")));
  else if (t == "minimize") driver_.set_state(w, rt::WindowState::Minimized, 0, 0);
  else if (t == "maximize")
    driver_.set_state(w, rt::WindowState::Maximized, x_units(number_field(m, "width")), y_units(number_field(m, "height")));
  else if (t == "restore")
    driver_.set_state(w, rt::WindowState::Normal, x_units(number_field(m, "width")), y_units(number_field(m, "height")));
  else if (t == "close") driver_.close(w);
  else if (t == "choose") {
    auto* chooser = dynamic_cast<app::Chooser*>(&w);
    if (chooser == nullptr) throw DriverError(w.name() + " is no chooser");
    const std::string text = text_field(m, "text");
    bool ok = false;
    rt_.user_action([&] { ok = chooser->choose(text); });
    if (!ok) throw DriverError(w.name() + " offers no \"" + text + "\"");
  } else {
    throw DriverError("\"" + t + "\" needs a control \"c\"");
  }
}

void Session::grid_action(const Json& m, const std::string& t) {
  const std::string path = path_of(m);
  if (t == "key") {
    // A key pressed where no control has the focus goes to the window.
    const std::string key = text_field(m, "key");
    // Tab moves the focus and does not use the path, yet the message still needs a text "c",
    // because path_of has already read it.
    if (key == "Tab" || key == "Shift+Tab") driver_.tab_focus(key == "Shift+Tab");
    else driver_.key(path, key);
    return;
  }
  rt::Control& c = driver_.control(path);
  // A refused text leaves the control as it was: the page is told its text.
  struct Restore {
    Session& s;
    rt::Control& c;
    const Json& m;
    // Stays true when one of the actions below throws, so the destructor sends the control's real
    // text while the exception unwinds. flush would not do it: the runtime's text has not changed,
    // so it sees no difference, though the page may show what the user typed. A control that no
    // longer has a window is skipped.
    bool armed = true;
    ~Restore() {
      if (armed && c.window() != nullptr)
        s.send({{"t", "control"}, {"w", m["w"]}, {"c", control_path(c)}, {"set", {{"text", c.shown_text()}}}});
    }
  } restore{*this, c, m};
  if (t == "click") driver_.click(path);
  else if (t == "dblclick") driver_.double_click(path);
  else if (t == "set") driver_.set(path, text_field(m, "text"));
  else if (t == "type") driver_.type(path, text_field(m, "text"));
  else if (t == "check") driver_.check(path, bool_field(m, "on"));
  else if (t == "pick") driver_.pick(path, text_field(m, "item"));
  else if (t == "tab") driver_.tab(path, number_field(m, "page"));
  else if (t == "spin") driver_.spin(path, static_cast<int>(number_field(m, "steps")));
  else {
    dw::DataWindowControl& g = grid_control(c);
    // The grid's own actions are called on it directly and not through the driver, so the check is
    // made here.
    if (!g.usable()) throw DriverError(g.path() + " is not shown or not enabled");
    const std::string column = optional_text(m, "column");
    if (t == "row") done(g.user_select_row(grid_row(g, m), column), g);
    else if (t == "rowdblclick") done(g.user_double_click_row(grid_row(g, m), column), g);
    else if (t == "header") done(g.user_click_header(text_field(m, "column")), g);
    else if (t == "edit") {
      const long row = grid_row(g, m);
      if (!g.user_can_edit(column)) throw DriverError(column + " of " + g.path() + " cannot be edited");
      done(g.user_edit(row, column, text_field(m, "text")), g);
    } else if (t == "button") {
      const std::string button = text_field(m, "button");
      const long row = number_field(m, "row");
      // Row 0 stands for a button outside the rows and skips the range check; any other number
      // must be a row the grid holds.
      if (row != 0) grid_row(g, m);
      if (!g.button_shown(row, button) && !g.button_shown(0, button))
        throw DriverError(button + " is not shown in row " + std::to_string(row) + " of " + g.path());
      done(g.user_click_button(row, button), g);
    } else if (t == "callmenu") {
      auto* host = dynamic_cast<app::uo_datawindow*>(&g);
      if (host == nullptr) throw DriverError(g.path() + " has no popup menu");
      done(host->user_menu(grid_row(g, m), text_field(m, "calltype")), g);
    } else {
      throw DriverError("\"" + t + "\" is no action on a control");
    }
  }
  // Reached only when nothing threw; an accepted action leaves its changes to flush.
  restore.armed = false;
}

void Session::send_box(const rt::MessageBoxRecord& box) { send(box_model(box)); }

int Session::ask(const rt::MessageBoxRecord& box) {
  // The page must show what the script has done so far before the box appears over it.
  flush();
  waiting_box_ = box;
  send_box(box);
  const std::vector<std::string> names = rt::button_names(box.buttons);
  for (;;) {
    const std::optional<std::string> line = channel_.receive();
    if (!line) {
      // Nobody can answer any more: the script goes on with the default button, and ended_ stops
      // the modal loops around it.
      ended_ = true;
      waiting_box_.reset();
      return box.default_button;
    }
    Json m = Json::parse(*line, nullptr, false);
    if (m.is_discarded() || !m.is_object() || !m.contains("t") || !m["t"].is_string()) {
      handle(*line);  // answered with its error
      continue;
    }
    const std::string t = m["t"].get<std::string>();
    if (t == "answer") {
      // Buttons count from 1. For the names Yes and No, the text "No" gives 2; an unknown name
      // leaves 0, which the range check refuses, and the box goes on waiting.
      int n = 0;
      if (m.contains("button") && m["button"].is_number_integer()) n = m["button"].get<int>();
      else if (m.contains("button") && m["button"].is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
          if (names[i] == m["button"].get<std::string>()) n = static_cast<int>(i) + 1;
      if (n < 1 || n > static_cast<int>(names.size())) {
        send({{"t", "error"}, {"text", "the message box has no such button"}});
        continue;
      }
      waiting_box_.reset();
      return n;
    }
    // These two only read the runtime's state, so they can be served while a script is stopped in
    // the box. Other actions are refused, as they would run in the middle of that script.
    if (t == "redraw" || t == "rows") {
      apply(m);
      continue;
    }
    Json refused{{"t", "error"}, {"text", "a message box waits for its answer"}};
    if (m.contains("seq")) refused["seq"] = m["seq"];
    send(refused);
  }
}

void Session::modal(rt::Window& w) {
  // Sends the new window before waiting, as the user can only act on it once the page shows it.
  flush();
  const auto handle = w.handle();
  // The handle is tested before w is used, because an action may have destroyed the window and
  // left w dangling.
  while (!ended_ && !handle.expired() && w.is_open()) {
    const std::optional<std::string> line = channel_.receive();
    if (!line) {
      ended_ = true;
      break;
    }
    // The local `handle` hides the method of that name, hence `this->`. The message may open
    // another modal window, whose loop then runs inside this one.
    this->handle(*line);
  }
}

}  // namespace orvex::web
