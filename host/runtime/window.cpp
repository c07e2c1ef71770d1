/*
 * Implements menu trees and the window object: lookup by dotted path, the size, timer, focus and
 * key handling, and the closing sequence. Scripts are reached through events by name, which the
 * constructor ties to virtual members, so most methods here update state first and then trigger an
 * event. Those scripts may call back into the window, which is why the open, closing and focus
 * fields are set in a careful order around each trigger. Menu and control lookups share one path
 * splitter, while the button searches share one depth-first walk of the controls.
 */
#include "host/runtime/window.h"

#include <algorithm>
#include <cmath>

#include "host/runtime/errors.h"
#include "host/runtime/runtime.h"

namespace orvex::rt {

namespace {

// The parts are views into the caller's text, which must outlive them. An empty path gives one
// empty part, and "a..b" gives "a", "" and "b", so callers always loop at least once.
std::vector<std::string_view> split_path(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

void collect_controls(const Container& c, std::vector<Control*>& out) {
  for (Control* ctl : c.controls()) {
    out.push_back(ctl);
    if (Container* inner = ctl->children()) collect_controls(*inner, out);
  }
}

}  // namespace

// --- menus ------------------------------------------------------------------

MenuItem::MenuItem(std::string name, std::string text) : Object("menuitem", std::move(name)), text_(std::move(text)) {}

MenuItem& MenuItem::add(std::string name, std::string text) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(text)));
  items_.back()->set_parent(this);
  return *items_.back();
}

// Descends one level per part. The inner loop does not stop at a match, so of siblings with equal
// event keys the last added is taken.
MenuItem* MenuItem::find(std::string_view path) const {
  const MenuItem* cur = this;
  for (std::string_view part : split_path(path)) {
    const MenuItem* next = nullptr;
    for (const auto& i : cur->items_)
      if (event_key(i->name()) == event_key(part)) next = i.get();
    if (next == nullptr) return nullptr;
    cur = next;
  }
  return const_cast<MenuItem*>(cur);
}

MenuItem& MenuItem::item(std::string_view path) const {
  MenuItem* i = find(path);
  if (i == nullptr) throw RuntimeError(kNullObjectReference, "no menu item " + std::string(path) + " in " + name());
  return *i;
}

// --- window -----------------------------------------------------------------

Window::Window(std::string class_name) : Object(class_name, class_name), Container(static_cast<Object&>(*this)) {
  // These are pointers to virtual members, dispatched when called, so a derived window's override
  // runs even though it is bound in the base constructor.
  on("create", script_of(this, &Window::create));
  on("destroy", script_of(this, &Window::destroy));
  on("open", script_of(this, &Window::open));
  on("resize", script_of(this, &Window::resize));
  on("timer", script_of(this, &Window::timer));
  on("key", script_of(this, &Window::key));
  on("closequery", script_of(this, &Window::closequery));
}

Window::~Window() { focus_ = nullptr; }

void Window::resize(unsigned long, int, int) {}
void Window::key(long, unsigned long) {}

void Window::set_size(int width, int height, unsigned long size_type) {
  width_ = width;
  height_ = height;
  // The new size is already stored, so a script reading width() or height() agrees with its
  // arguments. The event is raised even when the size has not changed.
  trigger_event("resize", {Value(static_cast<double>(size_type)), Value(width), Value(height)});
}

void Window::set_menuid(std::unique_ptr<Menu> m) {
  menu_ = std::move(m);
  if (menu_) menu_->set_parent(this);
}

void Window::set_timer(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    timer_interval_ = 0;
    return;
  }
  // A request for 0.001 becomes 0.01; NaN, infinity, zero and negatives have already stopped the
  // timer above.
  timer_interval_ = std::max(seconds, 0.01);  // the finest interval a window timer keeps
  timer_due_ = runtime().clock() + timer_interval_;
}

bool Window::close() {
  if (!open_ || closing_) return false;
  // Makes a nested close() from one of the closing scripts return false instead of starting the
  // sequence again.
  closing_ = true;
  if (trigger_event("closequery") == 1) {
    closing_ = false;
    return false;
  }
  trigger_event("close");
  timer_interval_ = 0;
  trigger_event("destroy");
  // Cleared only after the scripts have run, so is_open() is still true inside `close` and
  // `destroy`.
  open_ = false;
  closing_ = false;
  runtime().retire(*this);
  return true;
}

bool Window::close_with_return(const Value& v) {
  if (!open_) return false;
  Message& m = runtime().message();
  m = Message{};
  if (v.is_number())
    m.double_parm = v.as_number();
  else
    m.string_parm = v.to_string();
  // Raised before close() so that it is already set when the window is retired; a refused close
  // lowers it again, but the message keeps the value.
  returned_ = true;
  if (!close()) {
    returned_ = false;
    return false;
  }
  return true;
}

void Window::set_focus(Control* c) {
  if (c == focus_) return;
  Control* before = focus_;
  // Moved before either control is told, so code run by the loss of focus already sees the new
  // holder.
  focus_ = c;
  if (before != nullptr) before->focus_lost();
  if (c != nullptr) c->trigger_event("getfocus");
}

CommandButton* Window::default_button() const {
  for (Control* c : all_controls())
    if (auto* b = dynamic_cast<CommandButton*>(c); b != nullptr && b->is_default() && b->usable()) return b;
  return nullptr;
}

CommandButton* Window::cancel_button() const {
  for (Control* c : all_controls())
    if (auto* b = dynamic_cast<CommandButton*>(c); b != nullptr && b->is_cancel() && b->usable()) return b;
  return nullptr;
}

void Window::user_key(Control* target, KeyPress k) {
  Control* c = target != nullptr ? target : focus_;
  if (c != nullptr) {
    if (target != nullptr && c->focusable()) c->setfocus();
    c->user_key(k);
  }
  // The control's own handling may have closed the window; the key then goes no further.
  if (!open_) return;
  if (k.flags == 0 && k.key == KeyCode::Enter && (c == nullptr || !c->takes_enter())) {
    if (CommandButton* b = default_button()) {
      b->trigger_event("clicked");
      return;
    }
  }
  // Unlike Enter, Escape reaches the cancel button whatever the control does with Enter.
  if (k.flags == 0 && k.key == KeyCode::Escape) {
    if (CommandButton* b = cancel_button()) {
      b->trigger_event("clicked");
      return;
    }
  }
  trigger_event("key", {Value(static_cast<int>(k.key)), Value(static_cast<double>(k.flags))});
}

std::vector<Control*> Window::all_controls() const {
  std::vector<Control*> out;
  collect_controls(*this, out);
  return out;
}

Control* Window::find_path(std::string_view path) const {
  const Container* cur = this;
  Control* found = nullptr;
  for (std::string_view part : split_path(path)) {
    if (cur == nullptr) return nullptr;
    found = cur->find(part);
    if (found == nullptr) return nullptr;
    // Null for a control that holds no others, so a path with further parts fails on the next
    // round.
    cur = found->children();
  }
  return found;
}

Properties Window::properties() const {
  // Indexed by the numeric value of WindowType, so the order must match the enum: Response is 3,
  // giving "response".
  static const char* const kTypes[] = {"main", "child", "popup", "response"};
  Properties p;
  p.emplace_back("name", Value(name()));
  p.emplace_back("classname", Value(class_name()));
  p.emplace_back("title", Value(title_));
  p.emplace_back("tag", Value(tag_));
  p.emplace_back("x", Value(x_));
  p.emplace_back("y", Value(y_));
  p.emplace_back("width", Value(width_));
  p.emplace_back("height", Value(height_));
  p.emplace_back("windowtype", Value(kTypes[static_cast<int>(type_)]));
  p.emplace_back("minbox", Value(minbox_));
  p.emplace_back("clientedge", Value(clientedge_));
  p.emplace_back("backcolor", Value(backcolor_));
  p.emplace_back("timer", Value(timer_interval_));
  return p;
}

}  // namespace orvex::rt
