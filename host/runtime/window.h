#pragma once
// Windows and menus.
//
// A window class derives from `Window`; its scripts are virtual member
// functions named after the event (`open`, `timer`, `ue_select`), and an
// extending script calls its ancestor's first:
//
//   class w_mon_session : public w_zr_basesheet {
//     rt::CheckBox cbx_auto{"cbx_auto"};
//     void create() override {
//       w_zr_basesheet::create();
//       add(cbx_auto, {.text = "Auto Refresh", .x = 3000, .y = 40, .width = 400, .height = 72});
//       bind(cbx_auto, "clicked", &w_mon_session::cbx_auto_clicked);
//     }
//     void open() override { w_zr_basesheet::open(); ... }
//     long cbx_auto_clicked() { ... }
//   };
//
// `bind` sets a control's script to a member function of the window;
// `extend` does the same but runs the script the control had before first
// (the ancestor's). A window's own user events (`ue_select`) are bound the
// same way: `bind(*this, "ue_select", &w_zr_basesheet::ue_select)` with a
// virtual member, so that a descendant's override runs.
//
// Lifecycle (the runtime drives it when it opens a window by class name):
// `create` (the ancestor's, then the controls in declared order, appended to
// the control list), the tab controls' first selection, `open`, then the
// events `open` posted. Closing raises `closequery` (1 keeps the window
// open), `close` and `destroy`; the window object is deleted once the
// running script has returned.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/controls.h"
#include "host/runtime/object.h"

namespace orvex::rt {

// A menu item: a name, a text and sub-items; its `clicked` event runs when
// the user chooses it.
class MenuItem : public Object {
 public:
  MenuItem(std::string name, std::string text = {});
  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool visible() const { return visible_; }
  void set_visible(bool on) { visible_ = on; }
  bool checked() const { return checked_; }
  void set_checked(bool on) { checked_ = on; }

  MenuItem& add(std::string name, std::string text = {});
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  // An item below this one by its dotted names ("m_mon.m_mon_sql"); null when none.
  MenuItem* find(std::string_view path) const;
  // The same; a missing item is runtime error 20502.
  MenuItem& item(std::string_view path) const;

 private:
  std::string text_;
  bool enabled_ = true, visible_ = true, checked_ = false;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// A menu: a tree of items under a class name (`m_zr_frame`).
class Menu : public MenuItem {
 public:
  explicit Menu(std::string class_name) : MenuItem(class_name) { set_class_name(std::move(class_name)); }
};

enum class WindowType { Main, Child, Popup, Response };
// `windowstate`: how a window stands on the screen.
enum class WindowState { Normal, Minimized, Maximized };

class Window : public Object, public Container {
 public:
  explicit Window(std::string class_name = "window");
  ~Window() override;

  const std::string& title() const { return title_; }
  void set_title(std::string t) { title_ = std::move(t); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  WindowType window_type() const { return type_; }
  void set_window_type(WindowType t) { type_ = t; }
  // Whether the window has a minimize box (it has by default), and a sunken
  // edge around its client area (none by default).
  bool minbox() const { return minbox_; }
  void set_minbox(bool on) { minbox_ = on; }
  bool clientedge() const { return clientedge_; }
  void set_clientedge(bool on) { clientedge_ = on; }
  // The colour of the client area (the button face unless set).
  long backcolor() const { return backcolor_; }
  void set_backcolor(long c) { backcolor_ = c; }
  WindowState window_state() const { return state_; }
  void set_window_state(WindowState s) { state_ = s; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void move(int x, int y) { x_ = x; y_ = y; }
  // Stores the size without raising an event (design time).
  void set_design_size(int width, int height) { width_ = width; height_ = height; }
  // A change of the client area's size: stores it and raises `resize`
  // (size type, new width, new height).
  void set_size(int width, int height, unsigned long size_type = 0);

  // `menuid`: the window's menu instance; null when it has none.
  Menu* menuid() const { return menu_.get(); }
  void set_menuid(std::unique_ptr<Menu> m);

  // The window timer: raises `timer` every `seconds` on the runtime's clock;
  // 0 stops it. Ticks run from the runtime's event loop, never inside a
  // running script.
  void set_timer(double seconds);
  double timer_interval() const { return timer_interval_; }

  // `close`: raises `closequery` (a result of 1 keeps the window open),
  // then `close` and `destroy`, and takes the window off the screen. Events
  // posted to it and its controls that have not run are dropped. Returns
  // false when the window stayed open.
  bool close();
  // `closewithreturn`: the value goes to the message object (a text into its
  // string parameter, a number into its number parameter), then the window
  // closes.
  bool close_with_return(const Value& v);
  bool is_open() const { return open_; }

  // The control with the keyboard focus; null when none.
  Control* focused() const { return focus_; }
  void set_focus(Control* c);
  // Forgets the focus of a control that leaves the window, raising nothing.
  void drop_focus(const Control* c) {
    if (focus_ == c) focus_ = nullptr;
  }
  // A key the user presses in `target` (the focused control when null): the
  // control takes it first (an edit ends its edit on Enter) and raises its
  // `key`; then Enter clicks the default button, or Escape the cancel button,
  // where the window has one and the control does not keep Enter for itself;
  // otherwise the window raises `key` (key code, keyflags).
  void user_key(Control* target, KeyPress k);
  // The visible, enabled default button of the window, if any.
  CommandButton* default_button() const;
  CommandButton* cancel_button() const;

  // Every control of the window, pages and their controls included, in
  // creation order, depth first.
  std::vector<Control*> all_controls() const;
  // A control by dotted path from the window ("tab_dtl.tp_plan.dw_plan");
  // null when none.
  Control* find_path(std::string_view path) const;

  Properties properties() const;

  // --- scripts: the events the runtime raises ---------------------------
  virtual void create() {}
  virtual void destroy() {}
  virtual void open() {}
  virtual void resize(unsigned long sizetype, int newwidth, int newheight);
  virtual void timer() {}
  virtual void key(long key, unsigned long keyflags);
  virtual long closequery() { return 0; }

  // Sets `target`'s script of `event` to a member function of this window.
  template <class W, class R, class... A>
  void bind(Object& target, std::string_view event, R (W::*script)(A...)) {
    target.on(event, script_of(self_as<W>(), script));
  }
  // The same, running the script `target` had (the ancestor's) first.
  template <class W, class R, class... A>
  void extend(Object& target, std::string_view event, R (W::*script)(A...)) {
    target.extend(event, script_of(self_as<W>(), script));
  }

 private:
  friend class Runtime;
  template <class W>
  W* self_as() {
    W* w = dynamic_cast<W*>(this);
    if (w == nullptr) throw std::logic_error("bind: " + class_name() + " is not the script's window class");
    return w;
  }

  std::string title_, tag_;
  WindowType type_ = WindowType::Main;
  WindowState state_ = WindowState::Normal;
  bool minbox_ = true;
  bool clientedge_ = false;
  long backcolor_ = kButtonFaceColor;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::unique_ptr<Menu> menu_;
  Control* focus_ = nullptr;
  double timer_interval_ = 0;
  double timer_due_ = 0;
  bool open_ = false;
  bool closing_ = false;
  bool returned_ = false;  // closed by close_with_return
};

}  // namespace orvex::rt
