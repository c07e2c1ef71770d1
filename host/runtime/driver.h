#pragma once
// The test driver: what a user does to the windows, for sheet tests and the
// host program's scenario scripts (`orvex run`).
//
// A control is named by its path on the active window ("cbx_auto",
// "tab_dtl.tp_plan.dw_plan"), or on another open window by the window's
// class name first ("w_mon_session.cbx_auto"). A bare name that is no
// control of the window's own list is looked up among the controls of its
// tab pages when exactly one control has that name.
//
// Every action is done as the user would do it: only on a control that is
// shown and enabled, moving the focus as a click or typing does; then the
// event queue is drained. What the user cannot do (a hidden or disabled
// control, an item that is not in the list, a text a mask refuses) throws
// `DriverError` and raises nothing.

#include <stdexcept>
#include <string>
#include <string_view>

#include "host/runtime/controls.h"
#include "host/runtime/runtime.h"
#include "host/runtime/window.h"

namespace orvex::rt {

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  explicit Driver(Runtime& rt = orvex::rt::runtime()) : rt_(rt) {}

  // Opens a window by class name, as the user does from the menu, and
  // drains the queue (its posted opening events run).
  Window& open(std::string_view class_name);
  template <class W>
  W& open_as(std::string_view class_name) {
    auto* w = dynamic_cast<W*>(&open(class_name));
    if (w == nullptr) throw DriverError(std::string(class_name) + " is not of the class asked for");
    return *w;
  }

  Window& window() const;  // the active window
  Window& window(std::string_view class_name) const;
  Control& control(std::string_view path) const;
  template <class C>
  C& control_as(std::string_view path) const {
    Control& c = control(path);
    auto* k = dynamic_cast<C*>(&c);
    if (k == nullptr) throw DriverError(c.path() + " is a " + c.class_name() + ", not the kind of control asked for");
    return *k;
  }

  // A property of a control, or of a window when the path is a window's
  // class name.
  Value get(std::string_view path, std::string_view property) const;
  Properties properties(std::string_view path) const;

  // --- user actions -------------------------------------------------------
  // Types the text into the control and leaves it: `modified` runs when the
  // text changed.
  void set(std::string_view path, const std::string& text);
  // Types without leaving: `modified` waits for Enter or a change of focus.
  void type(std::string_view path, const std::string& text);
  void click(std::string_view path);
  void double_click(std::string_view path);
  // Ticks (on) or unticks (off) a check box by clicking it until it is so;
  // a radio button can only be checked.
  void check(std::string_view path, bool on);
  // Picks an item of a drop-down list or list box by its text.
  void pick(std::string_view path, std::string_view item);
  // Selects a page of a tab control by its number, from 1.
  void tab(std::string_view path, long page);
  void spin(std::string_view path, int steps);
  // Presses a key ("Enter", "F3", "Ctrl+C") in a control, or with an empty
  // path in the active window's focused control. Tab and Shift+Tab move the
  // focus from the control (`tab_focus`) and raise no `key`.
  void key(std::string_view path, std::string_view key);
  // Chooses a menu item of the active window by its dotted path.
  void menu(std::string_view item_path);
  // Resizes the active window's client area.
  void resize(int width, int height);

  // --- the window itself, as the user handles it on the screen -------------
  // Makes the window the active one and raises its `activate`.
  void activate(Window& w);
  // Moves the window to a place of the frame's client area.
  void move(Window& w, int x, int y);
  // Resizes the window's client area: `resize` (0, width, height).
  void resize(Window& w, int width, int height);
  // Minimizes the window (`resize` with size type 1 and its size), or
  // maximizes it to the given client size (size type 2), or restores it to
  // the given size (size type 0). A maximized window keeps the size it had
  // before for its restoring.
  void set_state(Window& w, WindowState state, int width, int height);
  // Closes the window as its close box does: `closequery` may keep it open.
  void close(Window& w);
  // Tab (or Shift+Tab): the focus moves to the next (previous) control of
  // the active window in tab order that the user can reach, around the end;
  // nothing when none takes it. `key` with Tab or Shift+Tab does the same.
  void tab_focus(bool backwards);
  // The controls Tab visits, in order: each control list's controls with a
  // tab order above 0 by that order (ties in create order), a tab page's
  // controls where the page's tab control stands, shown and enabled ones
  // only.
  static std::vector<Control*> tab_sequence(const Window& w);
  // Lets seconds pass on the runtime's clock; due timer ticks run.
  void wait(double seconds);
  // The answer to the next message box: a caption ("Yes") or a number.
  void answer(std::string_view button);
  void drain() { rt_.drain(); }

  Runtime& runtime() const { return rt_; }

 private:
  struct Target {
    Window* window;
    Control* control;
  };
  Target resolve(std::string_view path) const;
  Control& usable(std::string_view path) const;

  Runtime& rt_;
};

}  // namespace orvex::rt
