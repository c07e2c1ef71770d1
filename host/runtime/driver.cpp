/*
 * Plays the user's part against a `Runtime`: text paths are turned into windows and controls, what
 * a user could not do is refused with `DriverError`, and the rest runs inside `user_action`. Most
 * actions on a control pass first through `resolve` and then `usable`, so a wrong name, a hidden
 * control or a disabled one stops the call before any script has run. The driver holds nothing but
 * the runtime reference; paths are looked up afresh on each call, because scripts run by an
 * earlier action may have opened or closed windows. An answer to a message box has to be queued
 * before the action that brings the box up.
 */
#include "host/runtime/driver.h"

#include <algorithm>
#include <charconv>

#include "host/runtime/keys.h"

namespace orvex::rt {

namespace {

// Compares addresses only and never reads through `w`, so it can be asked about a window that a
// script may already have closed.
bool is_open_window(const Runtime& rt, const Window* w) {
  // The list is kept in a local so that both iterators below come from the same one.
  const auto ws = rt.windows();
  return std::find(ws.begin(), ws.end(), w) != ws.end();
}

// Cuts the window's own path off the front, giving a form `resolve` accepts: "w_main.tab_1.cb_ok"
// on "w_main" becomes "tab_1.cb_ok". The dot is part of the prefix, so a longer name that merely
// starts alike is not cut.
std::string relative_path(const Window& w, const Control& c) {
  std::string p = c.path();
  const std::string prefix = w.path() + ".";
  return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
}

}  // namespace

Window& Driver::open(std::string_view class_name) {
  if (!rt_.has_window_class(class_name)) throw DriverError("no window class named " + std::string(class_name));
  Window* w = nullptr;
  rt_.user_action([&] { w = rt_.open_window(class_name); });
  // The opening scripts have run by now and may have closed the window again, so a non-null
  // pointer alone does not prove it is open.
  if (w == nullptr || !is_open_window(rt_, w))
    throw DriverError(std::string(class_name) + " is not open after opening");
  return *w;
}

Window& Driver::window() const {
  Window* w = rt_.active_window();
  if (w == nullptr) throw DriverError("no window is open");
  return *w;
}

Window& Driver::window(std::string_view class_name) const {
  Window* w = rt_.find_window(class_name);
  if (w == nullptr) throw DriverError("no open window " + std::string(class_name));
  return *w;
}

// Turns a path into a window and, unless the path names just the window, a control. The order
// decides: an open window's name first, then the exact path, then a bare name among all the
// window's controls.
Driver::Target Driver::resolve(std::string_view path) const {
  if (path.empty()) throw DriverError("no control named");
  Window* w = nullptr;
  std::string_view rest = path;
  const auto dot = path.find('.');
  // Without a dot, `substr(0, npos)` is the whole path, so "w_main" alone can name a window. When
  // the first part is no open window, `rest` keeps the full path: "tab_dtl.tp_plan" is then looked
  // up on the active window.
  if (Window* named = rt_.find_window(path.substr(0, dot)); named != nullptr) {
    w = named;
    rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  } else {
    w = &window();
  }
  if (rest.empty()) return {w, nullptr};
  if (Control* c = w->find_path(rest)) return {w, c};
  // Only a name without dots gets the wider search. A single match is taken; several throw with
  // their relative paths, so the caller can pick one of them.
  if (rest.find('.') == std::string_view::npos) {
    std::vector<Control*> found;
    for (Control* c : w->all_controls())
      if (event_key(c->name()) == event_key(rest)) found.push_back(c);
    if (found.size() == 1) return {w, found.front()};
    if (found.size() > 1) {
      std::string all;
      for (Control* c : found) all += (all.empty() ? "" : ", ") + relative_path(*w, *c);
      throw DriverError(std::string(rest) + " names several controls of " + w->name() + ": " + all);
    }
  }
  throw DriverError("no control " + std::string(rest) + " on " + w->name());
}

Control& Driver::control(std::string_view path) const {
  Target t = resolve(path);
  if (t.control == nullptr) throw DriverError(std::string(path) + " is a window, not a control");
  return *t.control;
}

// Tests shown before enabled, so a control that is both hidden and disabled is reported as not
// shown.
Control& Driver::usable(std::string_view path) const {
  Control& c = control(path);
  if (!c.shown()) throw DriverError(c.path() + " is not shown");
  if (!c.usable()) throw DriverError(c.path() + " is disabled");
  return c;
}

Value Driver::get(std::string_view path, std::string_view property) const {
  for (auto& [name, value] : properties(path))
    if (event_key(name) == event_key(property)) return value;
  throw DriverError(std::string(path) + " has no property " + std::string(property));
}

Properties Driver::properties(std::string_view path) const {
  Target t = resolve(path);
  return t.control != nullptr ? t.control->properties() : t.window->properties();
}

void Driver::set(std::string_view path, const std::string& text) {
  Control& c = usable(path);
  bool typed = false;
  rt_.user_action([&] {
    typed = c.user_type(text);
    // A refused text is not committed; the throw waits until `user_action` has returned.
    if (typed) c.user_commit();
  });
  if (!typed) throw DriverError(c.path() + " does not take the text \"" + text + "\"");
}

void Driver::type(std::string_view path, const std::string& text) {
  Control& c = usable(path);
  bool typed = false;
  rt_.user_action([&] { typed = c.user_type(text); });
  if (!typed) throw DriverError(c.path() + " does not take the text \"" + text + "\"");
}

void Driver::click(std::string_view path) {
  Control& c = usable(path);
  rt_.user_action([&] { c.user_click(); });
}

void Driver::double_click(std::string_view path) {
  Control& c = usable(path);
  rt_.user_action([&] { c.user_double_click(); });
}

void Driver::check(std::string_view path, bool on) {
  Control& c = usable(path);
  if (auto* r = dynamic_cast<RadioButton*>(&c)) {
    // Thrown even when the button is already unchecked.
    if (!on) throw DriverError(c.path() + " is a radio button: check another one of its group instead");
    if (!r->checked()) rt_.user_action([&] { r->user_click(); });
    return;
  }
  auto* b = dynamic_cast<CheckBox*>(&c);
  if (b == nullptr) throw DriverError(c.path() + " is a " + c.class_name() + ", not a check box");
  // Up to three clicks (a three-state box passes through its third state);
  // a click script may close the window or disable the box.
  const Window* w = c.window();
  // A box in its third state is clicked on even if `checked()` already equals `on`.
  for (int i = 0; i < 3 && (b->checked() != on || b->third_state()); ++i) {
    rt_.user_action([&] { b->user_click(); });
    // The window is tested first: once it is closed, `||` skips `b->usable()`, which would read a
    // control of that window.
    if (!is_open_window(rt_, w) || !b->usable()) break;
  }
}

void Driver::pick(std::string_view path, std::string_view item) {
  Control& c = usable(path);
  auto* l = dynamic_cast<ListControl*>(&c);
  if (l == nullptr) throw DriverError(c.path() + " is a " + c.class_name() + ", not a list");
  // The text must match exactly, letter case included.
  if (std::find(l->items().begin(), l->items().end(), item) == l->items().end())
    throw DriverError("no item \"" + std::string(item) + "\" in " + c.path());
  rt_.user_action([&] { l->user_pick(item); });
}

void Driver::tab(std::string_view path, long page) {
  Control& c = usable(path);
  auto* t = dynamic_cast<Tab*>(&c);
  if (t == nullptr) throw DriverError(c.path() + " is a " + c.class_name() + ", not a tab control");
  TabPage* p = t->page(page);
  if (p == nullptr) throw DriverError(c.path() + " has no page " + std::to_string(page));
  if (!p->visible()) throw DriverError(p->path() + " is hidden");
  if (!p->enabled()) throw DriverError(p->path() + " is disabled");
  rt_.user_action([&] { t->user_select(page); });
}

void Driver::spin(std::string_view path, int steps) {
  Control& c = usable(path);
  auto* m = dynamic_cast<EditMask*>(&c);
  if (m == nullptr || !m->spin()) throw DriverError(c.path() + " has no spin control");
  rt_.user_action([&] { m->user_spin(steps); });
}

void Driver::key(std::string_view path, std::string_view key) {
  const auto k = parse_key(key);
  if (!k) throw DriverError("no key named " + std::string(key));
  Control* c = path.empty() ? nullptr : &usable(path);
  // Ctrl+Tab does not enter here and goes to `user_key` like other keys.
  if (k->key == KeyCode::Tab && (k->flags & kControlKey) == 0) {
    // The window moves the focus; no control or window sees the key.
    if (c != nullptr && c->focusable()) rt_.user_action([&] { c->setfocus(); });
    // Starts from the control focused just above; with an empty path or a control that takes no
    // focus, from wherever the focus is.
    tab_focus((k->flags & kShiftKey) != 0);
    return;
  }
  Window& w = c != nullptr ? c->parent_window() : window();
  rt_.user_action([&] { w.user_key(c, *k); });
}

void Driver::menu(std::string_view item_path) {
  Window& w = window();
  if (w.menuid() == nullptr) throw DriverError(w.name() + " has no menu");
  MenuItem* item = w.menuid()->find(item_path);
  if (item == nullptr) throw DriverError("no menu item " + std::string(item_path) + " on " + w.name());
  // Walks from the item up to the menu itself, so an enabled item below a hidden or disabled
  // submenu is refused too.
  for (const Object* o = item; o != nullptr && o != w.menuid(); o = o->parent()) {
    const auto* i = dynamic_cast<const MenuItem*>(o);
    if (i != nullptr && (!i->visible() || !i->enabled()))
      throw DriverError("menu item " + std::string(item_path) + " is not enabled");
  }
  rt_.user_action([&] { item->trigger_event("clicked"); });
}

void Driver::resize(int width, int height) {
  Window& w = window();
  rt_.user_action([&] { w.set_size(width, height); });
}

void Driver::activate(Window& w) {
  if (!is_open_window(rt_, &w)) throw DriverError(w.name() + " is not open");
  rt_.user_action([&] {
    rt_.activate(w);
    w.trigger_event("activate");
  });
}

void Driver::move(Window& w, int x, int y) {
  if (!is_open_window(rt_, &w)) throw DriverError(w.name() + " is not open");
  w.move(x, y);
}

void Driver::resize(Window& w, int width, int height) {
  if (!is_open_window(rt_, &w)) throw DriverError(w.name() + " is not open");
  if (width < 0 || height < 0) throw DriverError("a window's size cannot be negative");
  rt_.user_action([&] { w.set_size(width, height, 0); });
}

void Driver::set_state(Window& w, WindowState state, int width, int height) {
  if (!is_open_window(rt_, &w)) throw DriverError(w.name() + " is not open");
  if (width < 0 || height < 0) throw DriverError("a window's size cannot be negative");
  rt_.user_action([&] {
    w.set_window_state(state);
    switch (state) {
      // The `width` and `height` arguments are not used here, though negative ones are still
      // refused above.
      case WindowState::Minimized: w.set_size(w.width(), w.height(), 1); break;
      case WindowState::Maximized: w.set_size(width, height, 2); break;
      case WindowState::Normal: w.set_size(width, height, 0); break;
    }
  });
}

void Driver::close(Window& w) {
  if (!is_open_window(rt_, &w)) throw DriverError(w.name() + " is not open");
  // Returning without an exception does not mean the window is gone. `w` is not touched after the
  // action, since it may be.
  rt_.user_action([&] { w.close(); });
}

namespace {

// The tab sequence of a control list, as the user reaches it: its controls
// in tab order, one with 0 left out together with what it holds; a tab page
// takes no focus itself, its controls follow in their own order where the
// page stands. Controls not shown or not enabled are skipped.
void collect_tab_sequence(const Container& list, std::vector<Control*>& out) {
  std::vector<Control*> in_order = list.controls();
  // The stable sort keeps list order for ties: orders 20, 10, 0, 10 become 0, 10, 10, 20, and the
  // 0 is then skipped if it is focusable.
  std::stable_sort(in_order.begin(), in_order.end(), [](const Control* a, const Control* b) {
    return a->taborder() < b->taborder();
  });
  for (Control* c : in_order) {
    if (c->focusable()) {
      if (c->taborder() <= 0) continue;
      if (c->usable()) out.push_back(c);
    }
    // Reached also for a focusable control that is not usable: it is left out, but what it holds
    // is still visited.
    if (Container* inner = c->children()) collect_tab_sequence(*inner, out);
  }
}

}  // namespace

std::vector<Control*> Driver::tab_sequence(const Window& w) {
  std::vector<Control*> order;
  collect_tab_sequence(w, order);
  return order;
}

void Driver::tab_focus(bool backwards) {
  Window& w = window();
  const std::vector<Control*> order = tab_sequence(w);
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), w.focused());
  std::size_t next = 0;
  const std::size_t n = order.size();
  // The focus is nowhere or on a control outside the sequence: Tab enters at the first, Shift+Tab
  // at the last.
  if (at == order.end()) next = backwards ? n - 1 : 0;
  else next = (static_cast<std::size_t>(at - order.begin()) + (backwards ? n - 1 : 1)) % n;
  rt_.user_action([&] { order[next]->setfocus(); });
}

void Driver::wait(double seconds) {
  // Written as a negated `>=` so that NaN is refused along with negative numbers; 0 is accepted.
  if (!(seconds >= 0)) throw DriverError("a wait takes a number of seconds, not " + std::to_string(seconds));
  rt_.advance_clock(seconds);
}

void Driver::answer(std::string_view button) {
  int n = 0;
  const auto [end, ec] = std::from_chars(button.data(), button.data() + button.size(), n);
  // Counts as a number only if the whole text was read and fits an int: "2" is queued as 2, while
  // "2x", "+2" and the empty text are queued as captions.
  if (ec == std::errc() && end == button.data() + button.size())
    rt_.queue_answer(n);
  else
    rt_.queue_answer(std::string(button));
}

}  // namespace orvex::rt
