#pragma once
// The runtime: one process-wide instance (`runtime()`) that opens windows by
// class name, runs the event queue and the timers on its clock, and records
// the services a sheet uses (message boxes, clipboard, busy pointer, windows
// opened, host calls, runtime errors) so that tests can assert on them.
// `reset()` gives tests a fresh runtime.
//
// Dispatch. Events run on one thread. A script triggered from outside any
// script (a user action, a posted event, a timer tick, a trigger from host
// or test code) is a dispatch boundary: a runtime error thrown below it stops
// the whole chain of scripts up to it, is logged, and what ran before stays
// done; any other exception escaping a script counts as a failed call
// (25015). Posted events wait in the queue until the queue is drained: after
// every user action (the driver does it) or when a test drains it. Timer
// ticks run only from the drain, so a tick waits behind a running script.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/errors.h"
#include "host/runtime/object.h"
#include "host/runtime/value.h"
#include "host/runtime/window.h"

namespace orvex::rt {

enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The buttons' captions in order ("Yes", "No", "Cancel"); a box's answer is
// the number of the button, from 1.
std::vector<std::string> button_names(Buttons b);
std::string icon_name(Icon i);        // "Information", "StopSign", ...
std::string buttons_name(Buttons b);  // "OK", "YesNo", ...

struct MessageBoxRecord {
  std::string title, text;
  Icon icon = Icon::Information;
  Buttons buttons = Buttons::OK;
  int default_button = 1;
  int answer = 0;  // the button the policy chose
};

struct OpenedWindow {
  std::string class_name;
  Value parm;  // null when opened without a parameter
};

struct ErrorRecord {
  int number = 0;
  std::string text;
  std::string script;  // "w_x.cb_go.clicked"
};

// The message object: what `open_with_parm` passes to the window it opens
// and what `close_with_return` passes back to the opener.
struct Message {
  std::string string_parm;
  double double_parm = 0;
};

enum class Pointer { Arrow, HourGlass };

class Runtime {
 public:
  static Runtime& instance();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Deletes every window without raising events, empties the queue and the
  // records, sets the clock to 0 and drops the test policies. The window
  // classes stay registered.
  void reset();

  // --- window classes and opening ----------------------------------------
  using WindowFactory = std::function<std::unique_ptr<Window>()>;
  void register_window_class(std::string class_name, WindowFactory make);
  template <class W>
  void register_window_class(std::string class_name) {
    register_window_class(std::move(class_name), [] { return std::unique_ptr<Window>(new W()); });
  }
  bool has_window_class(std::string_view class_name) const;
  std::vector<std::string> window_classes() const;

  // Makes a window of the class, raising no event; an unknown name is
  // runtime error 25015.
  std::unique_ptr<Window> create_window(std::string_view class_name) const;
  // Opens a window by class name: `create`, the tab controls' first
  // selection, `open`. An unknown name is runtime error 25015. Returns the
  // window, or null for a response window, which is modal: it runs at once,
  // with its posted events, and the modal handler acts on it; the call
  // returns once it has closed (a handler that leaves it open has it closed,
  // as a user cancelling it).
  Window* open_window(std::string_view class_name);
  // The same with a parameter in the message object (a text in its string
  // parameter, a number in its number parameter). A response window that
  // closes without `close_with_return` leaves both parameters empty.
  Window* open_with_parm(std::string_view class_name, const Value& parm);
  // Opens a window the caller made (`create_window`, tests); the runtime
  // owns it from then on.
  Window* open(std::unique_ptr<Window> w);

  std::vector<Window*> windows() const;  // open windows in the order they opened
  Window* find_window(std::string_view class_name) const;
  Window* active_window() const { return active_; }
  void activate(Window& w);

  // What acts on a response window while it is open (a test standing for
  // the user); keyed by class name, "" for every class.
  using ModalHandler = std::function<void(Window&)>;
  void set_modal_handler(std::string class_name, ModalHandler h);

  Message& message() { return message_; }

  // --- events -------------------------------------------------------------
  long run_script(Object& target, std::string_view event, const Handler& h, const Args& args);
  void post(Object& target, std::string_view event, Args args);
  std::size_t pending() const { return queue_.size(); }
  // Runs the queued events in order, and the timer ticks that are due,
  // until none is left.
  void drain();
  // Runs `f` as a dispatch boundary; false when an error stopped it.
  bool boundary(const std::function<void()>& f);
  // A user action: `f` as a boundary, then the queue drained.
  bool user_action(const std::function<void()>& f);
  int running_scripts() const { return depth_; }

  // --- the clock ----------------------------------------------------------
  double clock() const { return clock_; }  // seconds since the reset
  // Moves the clock on, firing each tick that falls due, in order, with the
  // clock at its time. Inside a running script it only moves the clock: the
  // ticks run when the queue is drained.
  void advance_clock(double seconds);
  // When the next tick of an open window's timer falls due; infinity when no
  // timer runs.
  double next_timer_due() const;
  // The client machine's date and time: a start (the wall clock at reset
  // unless set) plus the clock.
  DateTime client_now() const { return client_start_.add_seconds(clock_); }
  void set_client_now(DateTime now);

  // --- message boxes ------------------------------------------------------
  // Records the box and returns the answer: the next queued answer, else the
  // policy's, else the first button.
  int messagebox(std::string title, std::string text, Icon icon = Icon::Information,
                 Buttons buttons = Buttons::OK, int default_button = 1);
  const std::vector<MessageBoxRecord>& messages() const { return messages_; }
  void queue_answer(int button);
  // By caption ("Yes"); a caption the box does not have is logged as an
  // error and answered with the first button.
  void queue_answer(std::string caption);
  void set_answer_policy(std::function<int(const MessageBoxRecord&)> policy);

  // --- clipboard, pointer, host calls, records ----------------------------
  const std::string& clipboard() const { return clipboard_; }
  void set_clipboard(std::string text) { clipboard_ = std::move(text); }
  Pointer pointer() const { return pointer_; }
  Pointer set_pointer(Pointer p);  // returns the pointer before
  const std::vector<Pointer>& pointer_log() const { return pointer_log_; }
  void record_host_call(std::string call) { host_calls_.push_back(std::move(call)); }
  const std::vector<std::string>& host_calls() const { return host_calls_; }
  const std::vector<OpenedWindow>& windows_opened() const { return opened_; }
  const std::vector<ErrorRecord>& errors() const { return errors_; }
  void log_error(const RuntimeError& e);

  // --- the display --------------------------------------------------------
  // What draws the windows, told when a script changes what the user sees
  // while the script still runs (a progress bar moving); none when nothing
  // draws. A reset keeps it.
  void set_repaint_hook(std::function<void()> hook) { repaint_ = std::move(hook); }
  void repaint() const {
    if (repaint_) repaint_();
  }

 private:
  friend class Window;
  Runtime();
  ~Runtime();

  struct Posted {
    std::weak_ptr<Object*> target;
    std::string event;
    Args args;
  };
  struct Answer {
    int button = 0;
    std::string caption;
  };
  // Keeps closed windows from being deleted while something still runs.
  struct Hold {
    explicit Hold(Runtime& r) : rt(r) { ++rt.holds_; }
    ~Hold();
    Runtime& rt;
  };

  Window* start(std::unique_ptr<Window> w, const Value& parm, bool with_parm);
  void run_modal(Window& w);
  void retire(Window& w);
  void collect();
  bool fire_due_timer();
  Window* next_timer(double until) const;
  long call(Object& target, std::string_view event, const Handler& h, const Args& args);

  std::map<std::string, WindowFactory, std::less<>> classes_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<Window>> closed_;
  Window* active_ = nullptr;
  std::map<std::string, ModalHandler, std::less<>> modal_handlers_;
  Message message_;
  std::deque<Posted> queue_;
  int depth_ = 0;
  int holds_ = 0;
  double clock_ = 0;
  DateTime client_start_;
  std::vector<MessageBoxRecord> messages_;
  std::deque<Answer> answers_;
  std::function<int(const MessageBoxRecord&)> answer_policy_;
  std::string clipboard_;
  Pointer pointer_ = Pointer::Arrow;
  std::vector<Pointer> pointer_log_;
  std::vector<std::string> host_calls_;
  std::vector<OpenedWindow> opened_;
  std::vector<ErrorRecord> errors_;
  std::function<void()> repaint_;
};

inline Runtime& runtime() { return Runtime::instance(); }

}  // namespace orvex::rt
