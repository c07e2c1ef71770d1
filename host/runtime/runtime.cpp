/*
 * Runs the program's windows: opens them, dispatches their events, queues posted events, drives
 * timers from a simulated clock and answers message boxes from prepared answers. Posted events and
 * due timers wait for drain, which runs them one by one. An outermost script runs inside boundary,
 * which logs its error and lets the runtime go on. Closing moves a window from windows_ to
 * closed_, and collect destroys it once no script and no Hold is active, so pointers to it stay
 * valid while its events unwind.
 */
#include "host/runtime/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "host/runtime/oleobject.h"

namespace orvex::rt {

namespace {

DateTime wall_clock_now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, and its seconds can reach 60 in a leap second,
  // hence the cap at 59.
  return DateTime::from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                              std::min(tm.tm_sec, 59));
}

// The object at the top of the parent chain: the window of a control or
// menu item.
const Object* root_of(const Object* o) {
  while (o->parent() != nullptr) o = o->parent();
  return o;
}

}  // namespace

// The order matters: messagebox numbers its answers by position in this list, counting from 1.
std::vector<std::string> button_names(Buttons b) {
  switch (b) {
    case Buttons::OK: return {"OK"};
    case Buttons::OKCancel: return {"OK", "Cancel"};
    case Buttons::YesNo: return {"Yes", "No"};
    case Buttons::YesNoCancel: return {"Yes", "No", "Cancel"};
    case Buttons::RetryCancel: return {"Retry", "Cancel"};
    case Buttons::AbortRetryIgnore: return {"Abort", "Retry", "Ignore"};
  }
  return {"OK"};
}

std::string icon_name(Icon i) {
  switch (i) {
    case Icon::Information: return "Information";
    case Icon::StopSign: return "StopSign";
    case Icon::Exclamation: return "Exclamation";
    case Icon::Question: return "Question";
    case Icon::None: return "None";
  }
  return "None";
}

std::string buttons_name(Buttons b) {
  switch (b) {
    case Buttons::OK: return "OK";
    case Buttons::OKCancel: return "OKCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::RetryCancel: return "RetryCancel";
    case Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
  }
  return "OK";
}

Runtime& Runtime::instance() {
  static Runtime r;
  return r;
}

Runtime::Runtime() : client_start_(wall_clock_now()) {}

Runtime::~Runtime() {
  // Clearing in the body destroys the windows while all members of the runtime still exist,
  // whatever order they are declared in.
  queue_.clear();
  closed_.clear();
  windows_.clear();
}

Runtime::Hold::~Hold() {
  // Holds nest, and the last one to end triggers the cleanup.
  if (--rt.holds_ == 0) rt.collect();
}

void Runtime::reset() {
  queue_.clear();
  {
    // The windows are moved to locals so that their destructors, run at the end of this block,
    // find both lists empty and no active window. Registered window classes survive a reset.
    auto open = std::move(windows_);
    auto closed = std::move(closed_);
    windows_.clear();
    closed_.clear();
    active_ = nullptr;
  }
  modal_handlers_.clear();
  message_ = Message{};
  clock_ = 0;
  client_start_ = wall_clock_now();
  messages_.clear();
  answers_.clear();
  answer_policy_ = nullptr;
  clipboard_.clear();
  pointer_ = Pointer::Arrow;
  pointer_log_.clear();
  host_calls_.clear();
  opened_.clear();
  errors_.clear();
  reset_automation();
}

// --- window classes and opening ---------------------------------------------

void Runtime::register_window_class(std::string class_name, WindowFactory make) {
  classes_[event_key(class_name)] = std::move(make);
}

bool Runtime::has_window_class(std::string_view class_name) const {
  return classes_.find(event_key(class_name)) != classes_.end();
}

std::vector<std::string> Runtime::window_classes() const {
  std::vector<std::string> out;
  for (const auto& [name, make] : classes_) out.push_back(name);
  return out;
}

std::unique_ptr<Window> Runtime::create_window(std::string_view class_name) const {
  auto it = classes_.find(event_key(class_name));
  if (it == classes_.end()) throw RuntimeError(kFailedCall, "no window class named " + std::string(class_name));
  std::unique_ptr<Window> w = it->second();
  if (!w) throw RuntimeError(kFailedCall, "the window class " + std::string(class_name) + " made no window");
  // Uses the registered key, so the name does not depend on the caller's spelling.
  w->set_class_name(it->first);
  w->set_name(it->first);
  return w;
}

Window* Runtime::open_window(std::string_view class_name) { return start(create_window(class_name), Value(), false); }

Window* Runtime::open_with_parm(std::string_view class_name, const Value& parm) {
  return start(create_window(class_name), parm, true);
}

Window* Runtime::open(std::unique_ptr<Window> w) {
  if (!w) throw RuntimeError(kNullObjectReference, "open of a null window");
  return start(std::move(w), Value(), false);
}

Window* Runtime::start(std::unique_ptr<Window> w, const Value& parm, bool with_parm) {
  // The create or open script may close the window; this hold keeps win valid for the checks that
  // follow.
  Hold hold(*this);
  Window* win = w.get();
  // Logged before any script runs, so windows opened by this one's scripts come after it in the
  // list.
  opened_.push_back({win->class_name(), with_parm ? parm : Value()});
  // A plain open leaves message_ as it was; an open with a parameter replaces it whole, so no
  // field of an older message remains.
  if (with_parm) {
    message_ = Message{};
    if (parm.is_number())
      message_.double_parm = parm.as_number();
    else
      message_.string_parm = parm.to_string();
  }
  // The window is listed and active before "create" runs, so that script can already find it.
  windows_.push_back(std::move(w));
  win->open_ = true;
  active_ = win;
  // Each of these is an event the runtime dispatches: a runtime error stops
  // that event alone.
  boundary([&] { win->trigger_event("create"); });
  // Tabs make their first selection between "create" and "open", each in its own boundary, so an
  // error in one does not hold up the others.
  for (Control* c : win->all_controls())
    if (auto* t = dynamic_cast<Tab*>(c)) boundary([&] { t->select_initial(); });
  if (win->is_open()) boundary([&] { win->trigger_event("open"); });
  if (win->window_type() == WindowType::Response) {
    // A response window has had its whole modal run when this returns, so the caller gets null and
    // not a pointer.
    run_modal(*win);
    return nullptr;
  }
  return win->is_open() ? win : nullptr;
}

void Runtime::run_modal(Window& w) {
  // Events posted while the window opened run before the handler sees it.
  drain();
  ModalHandler h;
  // The class's own handler goes before the fallback. It is copied out of the map, so it may
  // replace or remove itself while it runs.
  if (auto it = modal_handlers_.find(event_key(w.class_name())); it != modal_handlers_.end())
    h = it->second;
  else if (auto any = modal_handlers_.find(""); any != modal_handlers_.end())
    h = any->second;
  if (h && w.is_open()) boundary([&] { h(w); });
  drain();
  if (w.is_open()) w.close();
  // Without a returned value the message is emptied, so the opener does not mistake its own
  // parameter for a result.
  if (!w.returned_) message_ = Message{};
}

void Runtime::set_modal_handler(std::string class_name, ModalHandler h) {
  std::string key = event_key(class_name);
  if (h)
    modal_handlers_[key] = std::move(h);
  else
    modal_handlers_.erase(key);
}

std::vector<Window*> Runtime::windows() const {
  std::vector<Window*> out;
  for (const auto& w : windows_) out.push_back(w.get());
  return out;
}

Window* Runtime::find_window(std::string_view class_name) const {
  // Searches from the back, so of several windows of one class the last opened is found.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (event_key((*it)->class_name()) == event_key(class_name)) return it->get();
  return nullptr;
}

void Runtime::activate(Window& w) {
  if (w.is_open()) active_ = &w;
}

// Takes a window out of use without destroying it, since the script that closed it may be its own.
void Runtime::retire(Window& w) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& p) { return p.get() == &w; });
  if (it != windows_.end()) {
    closed_.push_back(std::move(*it));
    windows_.erase(it);
  }
  // Drops events posted to the window or to anything inside it, along with those whose target is
  // already gone.
  std::erase_if(queue_, [&](const Posted& p) {
    auto target = p.target.lock();
    return !target || root_of(*target) == &w;
  });
  // Activity passes to the most recently opened window that is left.
  if (active_ == &w) active_ = windows_.empty() ? nullptr : windows_.back().get();
}

void Runtime::collect() {
  if (depth_ != 0 || holds_ != 0 || closed_.empty()) return;
  // Emptied before the destructors run, so a Hold ending inside one of them finds nothing left to
  // collect.
  auto dead = std::move(closed_);
  closed_.clear();
}

// --- events -------------------------------------------------------------------

long Runtime::call(Object& target, std::string_view event, const Handler& h, const Args& args) {
  ++depth_;
  // Restores the depth on a throw too; a count left too high would keep collect from ever running
  // and make later outermost scripts look nested.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  try {
    return h(args);
  } catch (RuntimeError& e) {
    e.set_script(target.path() + "." + event_key(event));
    throw;
  } catch (const std::exception& e) {
    // Other exceptions become a RuntimeError here, where the script's path is still known.
    RuntimeError failed(kFailedCall, e.what());
    failed.set_script(target.path() + "." + event_key(event));
    throw failed;
  }
}

long Runtime::run_script(Object& target, std::string_view event, const Handler& h, const Args& args) {
  // A nested script lets its error through to the calling script, so the whole outer event stops.
  // At depth 0 the boundary logs it and the result stays 0.
  if (depth_ > 0) return call(target, event, h, args);
  long result = 0;
  boundary([&] { result = call(target, event, h, args); });
  return result;
}

bool Runtime::boundary(const std::function<void()>& f) {
  // Outlives the catch blocks, so windows closed by f are destroyed after its error has been
  // logged.
  Hold hold(*this);
  try {
    f();
    return true;
  } catch (const RuntimeError& e) {
    log_error(e);
  } catch (const std::exception& e) {
    log_error(RuntimeError(kFailedCall, e.what()));
  }
  return false;
}

bool Runtime::user_action(const std::function<void()>& f) {
  // Spans the action and the drain, so a window closed by the action lives until the events it
  // left behind are done. The result speaks for f alone, not for the drained events.
  Hold hold(*this);
  const bool ok = boundary(f);
  drain();
  return ok;
}

void Runtime::post(Object& target, std::string_view event, Args args) {
  // Keeps a handle, not a pointer, because the target may be gone before its turn comes.
  queue_.push_back({target.handle(), event_key(event), std::move(args)});
}

void Runtime::drain() {
  Hold hold(*this);
  for (;;) {
    if (!queue_.empty()) {
      // Taken off the queue before it runs, since its script may post more events or close a
      // window, and both change the queue.
      Posted p = std::move(queue_.front());
      queue_.pop_front();
      auto target = p.target.lock();
      if (!target) continue;
      Object* o = *target;
      boundary([&] { o->trigger_event(p.event, p.args); });
      continue;
    }
    // A timer fires only when the queue is empty, and the loop then looks at the queue again, so
    // events posted by a timer script run before the next tick.
    if (!fire_due_timer()) break;
  }
}

void Runtime::log_error(const RuntimeError& e) { errors_.push_back({e.number(), e.what(), e.script()}); }

// --- clock and timers ---------------------------------------------------------

Window* Runtime::next_timer(double until) const {
  Window* best = nullptr;
  for (const auto& w : windows_) {
    if (!w->is_open() || w->timer_interval_ <= 0 || w->timer_due_ > until) continue;
    // The strict comparison gives a tie to the window opened first.
    if (best == nullptr || w->timer_due_ < best->timer_due_) best = w.get();
  }
  return best;
}

double Runtime::next_timer_due() const {
  const Window* w = next_timer(std::numeric_limits<double>::infinity());
  return w == nullptr ? std::numeric_limits<double>::infinity() : w->timer_due_;
}

bool Runtime::fire_due_timer() {
  Window* w = next_timer(clock_);
  if (w == nullptr) return false;
  // The next tick is set before the script runs, so that the script can
  // change the interval; ticks missed while a script ran fall together.
  const double interval = w->timer_interval_;
  // With the clock at 10, a tick due at 3 and an interval of 2, missed is floor(7 / 2) = 3 and the
  // next tick moves to 3 + 4 * 2 = 11: the ticks at 3, 5, 7 and 9 become one event. A tick on time
  // has missed = 0 and moves by one interval.
  const double missed = std::floor((clock_ - w->timer_due_) / interval);
  w->timer_due_ += (missed + 1) * interval;
  boundary([&] { w->trigger_event("timer"); });
  return true;
}

void Runtime::advance_clock(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  const double until = clock_ + seconds;
  // Inside a script time just passes; timers that fall due wait for the next drain.
  if (depth_ > 0) {
    clock_ = until;
    return;
  }
  Hold hold(*this);
  drain();
  // Steps from tick to tick so that each script sees its own time: from 0, a 2-second timer first
  // due at 2 and an advance of 5 stop at 2 and 4, then end at 5.
  while (Window* w = next_timer(until)) {
    // A timer script may itself have advanced the clock past this tick, and max keeps time from
    // running backwards.
    clock_ = std::max(clock_, w->timer_due_);
    drain();
  }
  clock_ = std::max(clock_, until);
  drain();
}

// Stores the start that gives now after clock_ seconds: for 12:00:00 at clock 90 it is 11:58:30.
void Runtime::set_client_now(DateTime now) { client_start_ = now.add_seconds(-clock_); }

// --- message boxes, pointer -----------------------------------------------------

int Runtime::messagebox(std::string title, std::string text, Icon icon, Buttons buttons, int default_button) {
  MessageBoxRecord r{std::move(title), std::move(text), icon, buttons, default_button, 0};
  const auto names = button_names(buttons);
  int answer = 0;
  // Queued answers go before the policy, and each serves one box.
  if (!answers_.empty()) {
    const Answer a = answers_.front();
    answers_.pop_front();
    if (a.caption.empty()) {
      answer = a.button;
    } else {
      // The caption's position gives the number: "No" among Yes, No, Cancel is 2.
      for (std::size_t i = 0; i < names.size(); ++i)
        if (event_key(names[i]) == event_key(a.caption)) answer = static_cast<int>(i) + 1;
      if (answer == 0)
        errors_.push_back({0, "the answer " + a.caption + " is no button of the message box \"" + r.title +
                                  "\" (" + buttons_name(buttons) + ")", "messagebox"});
    }
  } else if (answer_policy_) {
    // The policy sees the record with its answer still 0, before it is added to the list.
    answer = answer_policy_(r);
  }
  // Anything out of range, an unmatched caption included, becomes the first button; default_button
  // is recorded but does not decide.
  if (answer < 1 || answer > static_cast<int>(names.size())) answer = 1;
  r.answer = answer;
  messages_.push_back(std::move(r));
  return answer;
}

void Runtime::queue_answer(int button) { answers_.push_back({button, std::string()}); }

void Runtime::queue_answer(std::string caption) { answers_.push_back({0, std::move(caption)}); }

void Runtime::set_answer_policy(std::function<int(const MessageBoxRecord&)> policy) {
  answer_policy_ = std::move(policy);
}

Pointer Runtime::set_pointer(Pointer p) {
  const Pointer before = pointer_;
  pointer_ = p;
  pointer_log_.push_back(p);
  // The previous pointer is returned so that the caller can put it back.
  return before;
}

}  // namespace orvex::rt
