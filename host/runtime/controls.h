#pragma once
// The controls of a window, as a headless model: their properties, their
// state and the events the user's actions raise. There is no drawing.
//
// A window class declares its controls as members named as in its form
// (`rt::CheckBox cbx_auto{"cbx_auto"};`) and adds them in its `create`, in
// the form's order, with their design-time properties:
//   add(cbx_auto, {.text = "Auto Refresh", .x = 3000, .y = 40, .width = 400, .height = 72});
//
// User actions versus scripts: the `user_*` functions are what the user
// does (the test driver calls them); they change state and raise events as
// the runtime does. The other setters are what a script does and raise no
// event (a script that sets `text` raises no `modified`; a script that
// checks a box raises no `clicked`).
//
// Other layers derive their own controls from `Control` (the grid control
// does): the destructor is virtual, and the user-action and property
// functions are virtual.

#include <optional>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/runtime/colour.h"
#include "host/runtime/keys.h"
#include "host/runtime/look.h"
#include "host/runtime/object.h"
#include "host/runtime/value.h"

namespace orvex::rt {

class Window;
class Container;
class TabPage;

// Design-time properties common to every control. `taborder` is the
// control's place in the tab sequence of its control list, 0 for none;
// unset, adding the control gives it the painter's: 10 above the highest of
// the list so far (10, 20, 30, ... in create order), for a control that
// takes the focus (others get 0).
struct Design {
  std::string text = {};
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool enabled = true;
  std::string tag = {};
  std::optional<int> taborder = std::nullopt;
  // Placed above the controls created before it.
  bool bringtotop = false;
};

// A caption as the user reads it: "&&" shows as one "&", and a single "&"
// marks the next character as the access key and is not shown.
std::string shown_caption(std::string_view caption);

// Property names and values, for the driver and the host program's `print`.
using Properties = std::vector<std::pair<std::string, Value>>;

class Control : public Object {
 public:
  Control(std::string class_name, std::string name);
  ~Control() override;

  // `text`: the caption or content.
  virtual std::string text() const { return text_; }
  virtual void set_text(std::string t);
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool visible() const { return visible_; }
  void set_visible(bool on) { visible_ = on; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void set_x(int v) { x_ = v; }
  void set_y(int v) { y_ = v; }
  void set_width(int v) { width_ = v; }
  void set_height(int v) { height_ = v; }
  void move(int x, int y) { x_ = x; y_ = y; }
  void resize(int width, int height) { width_ = width; height_ = height; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  int taborder() const { return taborder_; }
  void set_taborder(int n) { taborder_ = n; }
  bool bringtotop() const { return bringtotop_; }
  void set_bringtotop(bool on) { bringtotop_ = on; }
  // Whether the text is a caption (labels, buttons, boxes) rather than content.
  virtual bool has_caption() const { return false; }
  // What the control shows of its text: a caption as shown_caption reads
  // it, an edit's content as it is.
  std::string shown_text() const { return has_caption() ? shown_caption(text()) : text(); }
  // How the control looks: its text's alignment, its font and text colour.
  Alignment alignment() const { return alignment_; }
  Control& set_alignment(Alignment a) { alignment_ = a; return *this; }
  const Font& font() const { return font_; }
  Control& set_font(Font f) { font_ = std::move(f); return *this; }
  long textcolor() const { return textcolor_; }
  Control& set_textcolor(long c) { textcolor_ = c; return *this; }
  // The colour behind the text: the button face for captions, the window
  // background for edits, lists and pickers, the tab face for tab controls.
  long backcolor() const { return backcolor_; }
  Control& set_backcolor(long c) { backcolor_ = c; return *this; }
  // The border drawn around the control: a sunken edge for edits, lists
  // and pickers, none for the others unless the form gives one.
  BorderStyle borderstyle() const { return borderstyle_; }
  Control& set_borderstyle(BorderStyle b) { borderstyle_ = b; return *this; }
  // Whether the control draws a dotted rectangle while it has the focus.
  // A static text never takes the focus and draws none.
  bool focusrectangle() const { return focusrectangle_; }
  Control& set_focusrectangle(bool on) { focusrectangle_ = on; return *this; }
  // `title`: the caption of a control drawn with a title bar (a popup
  // grid); setting one gives the control its title bar.
  const std::string& title() const { return title_; }
  void set_title(std::string t) { title_ = std::move(t); titlebar_ = true; }
  bool titlebar() const { return titlebar_; }
  // A design title kept without its bar (drawn with none).
  void set_titlebar(bool on) { titlebar_ = on; }
  void apply(const Design& d);

  // The window that holds the control (through its tab page and tab
  // control); null when it is in none. `parent_window` is the script's
  // `parent`: without a window it is runtime error 20543.
  Window* window() const;
  Window& parent_window() const;
  // The control list the control was added to (a window's, a tab page's).
  Container* owner() const { return owner_; }

  // `setfocus`: gives the control the keyboard focus. The edit that loses
  // the focus raises `modified` when the user changed it.
  void setfocus();
  bool has_focus() const;

  // What the user can see and use: visible (and enabled) up to the window,
  // and on the selected page where the control lies on a tab page.
  bool shown() const;
  bool usable() const;

  // --- what the user does (the driver calls these on a usable control) ---
  virtual bool focusable() const { return true; }
  // Moves the focus here when the control takes it, changes the control's
  // state as a click does, then raises `clicked`.
  virtual void user_click();
  virtual void user_double_click();
  // A key pressed while the control has the focus: raises `key` (key code,
  // keyflags). Edits take Enter as the end of an edit first.
  virtual void user_key(KeyPress k);
  // Whether Enter is the control's own (a line break in a multi-line edit),
  // so that it does not click the window's default button.
  virtual bool takes_enter() const { return false; }
  // Typing: the control takes the focus and its text is replaced as the
  // user types it; false when the control takes no typing. The change is committed (raising `modified`)
  // when the user presses Enter or leaves the control.
  virtual bool user_type(const std::string& text);
  // Ends an edit: raises `modified` once when the user changed the text
  // since the last commit.
  void user_commit();
  bool user_changed() const { return user_changed_; }

  // The focus left the control (the window calls this).
  virtual void focus_lost();

  // Every property with its value: the state (`state_properties`) then the
  // look (`look_properties`).
  Properties properties() const;
  std::optional<Value> property(std::string_view name) const;
  // name, classname, text, enabled, visible, tag, the title when the
  // control has a title bar, and the kind's own state.
  Properties state_properties() const;
  // Where the control is and how it looks: x, y, width, height, taborder,
  // bringtotop, alignment, the font (facename, textsize, weight, italic,
  // underline, fontcharset, fontpitch, fontfamily), textcolor, backcolor,
  // borderstyle, focusrectangle and the kind's own look.
  Properties look_properties() const;

  // The control's own control list, for a tab control (its pages) and a tab
  // page (its controls).
  virtual Container* children() { return nullptr; }

 protected:
  virtual void add_properties(Properties& out) const;
  virtual void add_look(Properties& out) const;
  // For kinds whose text is not the plain member (lists, masks).
  void set_text_member(std::string t) { text_ = std::move(t); }
  void note_user_change() { user_changed_ = true; }
  void forget_user_change() { user_changed_ = false; }

 private:
  friend class Container;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::string tag_;
  int taborder_ = 0;
  bool bringtotop_ = false;
  Alignment alignment_ = Alignment::Left;
  Font font_;
  long textcolor_ = kWindowTextColor;
  long backcolor_ = kButtonFaceColor;
  BorderStyle borderstyle_ = BorderStyle::None;
  bool focusrectangle_ = true;
  std::string title_;
  bool titlebar_ = false;
  bool user_changed_ = false;
  Container* owner_ = nullptr;
};

// A list of controls in creation order: a window's, a tab page's, a tab
// control's pages. Adding sets the control's parent and appends it.
class Container {
 public:
  explicit Container(Object& self) : self_(self) {}
  virtual ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  template <class C>
  C& add(C& c, const Design& d = {}) {
    static_assert(std::is_base_of_v<Control, C>, "only controls are added to a control list");
    attach(c);
    c.apply(d);
    if (!d.taborder) c.set_taborder(c.focusable() ? highest_taborder(c) + 10 : 0);
    return c;
  }
  void remove(Control& c);
  const std::vector<Control*>& controls() const { return controls_; }
  // `control[i]`, from 1: below 1 is runtime error 20508, past the end 20503.
  Control& control(long index) const;
  // A control of this list by name (not case-sensitive); null when none.
  Control* find(std::string_view name) const;
  Object& self() const { return self_; }

 private:
  void attach(Control& c);
  // The highest tab order of the list's controls but `c`.
  int highest_taborder(const Control& c) const;
  Object& self_;
  std::vector<Control*> controls_;
};

// --- the kinds ------------------------------------------------------------

class StaticText : public Control {
 public:
  explicit StaticText(std::string name) : Control("statictext", std::move(name)) { set_focusrectangle(false); }
  bool has_caption() const override { return true; }
  bool focusable() const override { return false; }
};

class GroupBox : public Control {
 public:
  explicit GroupBox(std::string name) : Control("groupbox", std::move(name)) {}
  bool has_caption() const override { return true; }
  bool focusable() const override { return false; }
  // Whether the point lies within the box's rectangle.
  bool contains(int px, int py) const;
};

class Line : public Control {
 public:
  explicit Line(std::string name) : Control("line", std::move(name)) {}
  bool focusable() const override { return false; }
};

class Rectangle : public Control {
 public:
  explicit Rectangle(std::string name) : Control("rectangle", std::move(name)) {}
  bool focusable() const override { return false; }
};

class CommandButton : public Control {
 public:
  explicit CommandButton(std::string name) : Control("commandbutton", std::move(name)) {}
  bool has_caption() const override { return true; }
  // The window's default button: Enter pressed in the window clicks it.
  bool is_default() const { return default_; }
  CommandButton& set_default(bool on) { default_ = on; return *this; }
  // The cancel button: Escape clicks it.
  bool is_cancel() const { return cancel_; }
  CommandButton& set_cancel(bool on) { cancel_ = on; return *this; }

 protected:
  void add_properties(Properties& out) const override;

 private:
  bool default_ = false;
  bool cancel_ = false;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control("checkbox", std::move(name)) {}
  bool has_caption() const override { return true; }
  bool checked() const { return checked_; }
  CheckBox& set_checked(bool on);
  // Three states: unticked, ticked, and the third state (neither).
  bool three_state() const { return three_state_; }
  CheckBox& set_three_state(bool on);
  bool third_state() const { return third_state_; }
  CheckBox& set_third_state(bool on);
  // The caption to the left of the box instead of its right.
  bool lefttext() const { return lefttext_; }
  CheckBox& set_lefttext(bool on) { lefttext_ = on; return *this; }
  // A click ticks an unticked box and unticks a ticked one; a three-state
  // box goes unticked, ticked, third state, unticked.
  void user_click() override;

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  bool checked_ = false;
  bool three_state_ = false;
  bool third_state_ = false;
  bool lefttext_ = false;
};

// Radio buttons form exclusive groups: a radio belongs to the group box of
// its control list whose rectangle holds the radio's centre (the smallest
// when boxes nest), else to its control list itself. A user's click checks
// it and clears the others of its group, which get no event, then raises
// `clicked` (also when it was checked already). A script that sets
// `checked` changes only that radio.
class RadioButton : public Control {
 public:
  explicit RadioButton(std::string name) : Control("radiobutton", std::move(name)) {}
  bool has_caption() const override { return true; }
  bool checked() const { return checked_; }
  RadioButton& set_checked(bool on) { checked_ = on; return *this; }
  GroupBox* group_box() const;
  std::vector<RadioButton*> group() const;  // itself included, in creation order
  void user_click() override;

 protected:
  void add_properties(Properties& out) const override;

 private:
  bool checked_ = false;
};

// The edits: their text is typed by the user and raises `modified` when
// the user has changed it and presses Enter or leaves the edit.
class EditBase : public Control {
 public:
  EditBase(std::string class_name, std::string name);
  bool display_only() const { return display_only_; }
  EditBase& set_display_only(bool on) { display_only_ = on; return *this; }
  // The most characters the user can type (0: no limit).
  int limit() const { return limit_; }
  EditBase& set_limit(int n) { limit_ = n; return *this; }
  // Scroll bars, and whether the text scrolls as the user types past the
  // edge (a single-line edit scrolls sideways by default).
  bool hscrollbar() const { return hscrollbar_; }
  EditBase& set_hscrollbar(bool on) { hscrollbar_ = on; return *this; }
  bool vscrollbar() const { return vscrollbar_; }
  EditBase& set_vscrollbar(bool on) { vscrollbar_ = on; return *this; }
  bool autohscroll() const { return autohscroll_; }
  EditBase& set_autohscroll(bool on) { autohscroll_ = on; return *this; }
  bool autovscroll() const { return autovscroll_; }
  EditBase& set_autovscroll(bool on) { autovscroll_ = on; return *this; }
  bool user_type(const std::string& text) override;
  void user_key(KeyPress k) override;

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  bool display_only_ = false;
  int limit_ = 0;
  bool hscrollbar_ = false, vscrollbar_ = false, autohscroll_ = false, autovscroll_ = false;
};

class SingleLineEdit : public EditBase {
 public:
  explicit SingleLineEdit(std::string name) : EditBase("singlelineedit", std::move(name)) { set_autohscroll(true); }
};

class MultiLineEdit : public EditBase {
 public:
  explicit MultiLineEdit(std::string name) : EditBase("multilineedit", std::move(name)) {}
  void set_text(std::string t) override;
  // `selecttext`: selects `length` characters from `start` (from 1), kept
  // within the text; returns the number of characters selected.
  long selecttext(long start, long length);
  std::string selectedtext() const;
  long selectedstart() const { return sel_start_; }
  long selectedlength() const { return sel_length_; }
  // `copy`: puts the selection on the clipboard (nothing when none is
  // selected); returns the number of characters copied.
  long copy() const;
  bool takes_enter() const override { return true; }
  bool user_type(const std::string& text) override;

 protected:
  void add_properties(Properties& out) const override;

 private:
  long sel_start_ = 1;
  long sel_length_ = 0;
};

// The edit mask: the text is read and written through the mask.
//   Date-time, date and time masks hold a date-time value and show it in the
//   mask's layout ("yyyy-mm-dd hh:mm:ss", "yyyy-MM-DD HH:MM", "hh:mm");
//   "mm" after "hh" is minutes. A text in the mask's layout, or any
//   date or date-time text the runtime reads, is taken: a date alone is at
//   00:00:00. A text that is no valid date or time leaves no value, shown
//   as "".
//   Numeric masks ("###", "#,##0", "##0.00") hold a number and show it
//   through the display formatter ("###" shows 0 as ""); a text that is no
//   number leaves no value. The user types at most as many digits as the
//   mask has places (numeric_mask_takes); a script's text is read whole.
//   String masks show their characters through the mask: "@" takes any
//   character, "#" a digit, "a" a letter or digit, "!" and "^" any character
//   in upper or lower case; other characters stand as written. A text in the
//   mask's own shape is taken as it stands, any other fills the places in
//   order ("202612201530" under "@@@@-@@-@@ @@:@@" shows "2026-12-20 15:30");
//   places left over show blank, characters left over are dropped.
// Without a mask yet the edit keeps its text as it is, so a design text may
// be set before the mask, which then reads it.
// Spin: the user steps a number by the increment, a date or date-time by
// whole days, within the range when one is set ("1~999"); a step past the
// range stops at its end.
enum class MaskType { String, Numeric, Date, Time, DateTime };
// "string", "numeric", "date", "time" or "datetime" (the property `masktype`).
const char* mask_type_name(MaskType t);

// The places of a numeric mask: '#' and '0' before and after its point, and
// whether it groups thousands ("#,##0.00": four, two, grouped). Nullopt for
// a mask of another kind or one without places.
struct NumericPlaces {
  int whole = 0, fraction = 0;
  bool grouping = false;
};
std::optional<NumericPlaces> numeric_places(std::string_view mask);
// Whether a typed text is a number the mask has places for: digits (commas
// where the mask groups, a point where it has places after one), at most as
// many before and after the point as the mask has. An empty or blank text
// (no value) and any text under a mask without places are taken.
bool numeric_mask_takes(std::string_view mask, std::string_view text);

class EditMask : public EditBase {
 public:
  explicit EditMask(std::string name) : EditBase("editmask", std::move(name)) {}
  EditMask& set_mask(MaskType type, std::string mask);
  MaskType mask_type() const { return type_; }
  const std::string& mask() const { return mask_; }
  EditMask& set_spin(bool on) { spin_ = on; return *this; }
  bool spin() const { return spin_; }
  EditMask& set_increment(double step) { increment_ = step; return *this; }
  double increment() const { return increment_; }
  // "lowest~highest", in the mask's kind of value ("1~999").
  EditMask& set_minmax(std::string range);
  const std::string& minmax() const { return minmax_; }
  // Whether the focus moves on to the next control once every place of the
  // mask is filled.
  bool autoskip() const { return autoskip_; }
  EditMask& set_autoskip(bool on) { autoskip_ = on; return *this; }

  std::string text() const override;
  void set_text(std::string t) override;
  // The value held: a number, date, time, date-time or (string masks) the
  // characters without the mask; null when none.
  Value value() const { return value_; }
  void set_value(const Value& v);

  // Typing: false when the mask takes none of the text (letters under a
  // numeric or date mask, more digits than a numeric mask has places). A
  // change of the value counts as the user's change, also where the shown
  // text stays ("###" shows both 0 and no value as "").
  bool user_type(const std::string& text) override;
  // The user steps the spin control up (positive) or down; false without a
  // spin control.
  bool user_spin(int steps);

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  Value read(const std::string& t) const;
  bool autoskip_ = false;
  MaskType type_ = MaskType::String;
  std::string mask_;
  bool spin_ = false;
  double increment_ = 1;
  std::string minmax_;
  Value lowest_, highest_;
  Value value_;
};

// Items of a list, from 1; 0 is no item.
class ListControl : public Control {
 public:
  ListControl(std::string class_name, std::string name);
  // A vertical scroll bar beside the items (of the drop-down, for a
  // drop-down list).
  bool vscrollbar() const { return vscrollbar_; }
  ListControl& set_vscrollbar(bool on) { vscrollbar_ = on; return *this; }
  bool sorted() const { return sorted_; }
  ListControl& set_sorted(bool on);
  ListControl& set_items(const std::vector<std::string>& items);
  // Adds an item (in order when the list is sorted); returns its index.
  long add_item(const std::string& item);
  long insert_item(const std::string& item, long index);
  long delete_item(long index);  // the number of items left, -1 for a bad index
  void reset();
  long total_items() const { return static_cast<long>(items_.size()); }
  // Replaces the items with the names of the files in the folder of
  // `pattern` whose names match its last part ("?" one character, "*" any
  // run; letter case ignored), in file-name order. Type 0 lists ordinary
  // files; adding 16 lists the sub-folders too, each as "[name]". The item
  // count, or -1 when the folder cannot be read (the list is then empty).
  long dirlist(const std::filesystem::path& pattern, unsigned type);
  std::string item(long index) const;  // "" outside the list
  const std::vector<std::string>& items() const { return items_; }
  // The first item from `start` + 1 on equal to the text (`select_item`) or
  // beginning with it (`find_item`); 0 when none. `select_item` selects it.
  long select_item(std::string_view text, long start = 0);
  long find_item(std::string_view text, long start = 0) const;
  // Selects the item at `index` (0 clears the selection); -1 for a bad index.
  long select_index(long index);
  long selected_index() const { return selected_; }
  std::string selected_item() const { return item(selected_); }
  // The text of the chosen item; "" while none is chosen.
  std::string text() const override;
  void set_text(std::string t) override;
  // The user picks an item: it becomes the selection and, when it is
  // another item than before, `selectionchanged` (index) is raised.
  virtual bool user_pick(std::string_view item);
  // A double click on the chosen item raises `doubleclicked` (index).
  void user_double_click() override;

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  bool sorted_ = false;
  bool vscrollbar_ = false;
  std::vector<std::string> items_;
  long selected_ = 0;
};

class ListBox : public ListControl {
 public:
  explicit ListBox(std::string name) : ListControl("listbox", std::move(name)) {}
};

// A drop-down list. With `allow_edit` the user can also type a text, which
// raises `modified` as an edit does; otherwise only items can be chosen.
class DropDownListBox : public ListControl {
 public:
  explicit DropDownListBox(std::string name) : ListControl("dropdownlistbox", std::move(name)) {}
  bool allow_edit() const { return allow_edit_; }
  DropDownListBox& set_allow_edit(bool on) { allow_edit_ = on; return *this; }
  std::string text() const override;
  void set_text(std::string t) override;
  bool user_type(const std::string& text) override;
  bool user_pick(std::string_view item) override;
  void user_key(KeyPress k) override;

 protected:
  void add_properties(Properties& out) const override;

 private:
  bool allow_edit_ = false;
  std::string edit_text_;
};

// A date picker: holds a date (at first the client's today), shown by its
// format ("yyyy-mm-dd"). The user choosing another date raises `valuechanged`.
// A day outside the picker's earliest and latest day is refused, whether a
// script sets it or the user types it.
class DatePicker : public Control {
 public:
  explicit DatePicker(std::string name);
  DateTime value() const { return value_; }
  DatePicker& set_value(DateTime d);  // a day outside the range changes nothing
  const std::string& format() const { return format_; }
  DatePicker& set_format(std::string f) { format_ = std::move(f); return *this; }
  DatePicker& set_range(DateTime earliest, DateTime latest);
  // The drop-down calendar: a "Today" line below the days, and today's
  // day circled.
  bool todaysection() const { return todaysection_; }
  DatePicker& set_todaysection(bool on) { todaysection_ = on; return *this; }
  bool todaycircle() const { return todaycircle_; }
  DatePicker& set_todaycircle(bool on) { todaycircle_ = on; return *this; }
  std::string text() const override;
  void set_text(std::string t) override;  // a text that is no date changes nothing
  bool user_type(const std::string& text) override;

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  bool in_range(DateTime day) const;
  bool todaysection_ = false, todaycircle_ = false;
  DateTime value_;
  std::optional<DateTime> earliest_, latest_;
  std::string format_ = "yyyy-mm-dd";
};

// A horizontal progress bar: the position stays within the range.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name) : Control("hprogressbar", std::move(name)) {}
  long position() const { return position_; }
  ProgressBar& set_position(long p);
  // Every position a script set, as it asked for it (before it was kept
  // within the range), in order.
  const std::vector<long>& positions_set() const { return positions_set_; }
  long min_position() const { return min_; }
  long max_position() const { return max_; }
  ProgressBar& set_range(long min, long max);
  long step() const { return step_; }
  ProgressBar& set_step(long s) { step_ = s; return *this; }
  long stepit();  // moves by the step; returns the new position
  // A continuous bar rather than a row of blocks.
  bool smoothscroll() const { return smoothscroll_; }
  ProgressBar& set_smoothscroll(bool on) { smoothscroll_ = on; return *this; }
  bool focusable() const override { return false; }

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  bool smoothscroll_ = false;
  long position_ = 0, min_ = 0, max_ = 100, step_ = 10;
  std::vector<long> positions_set_;
};

class Tab;

// A page of a tab control: its caption is its `text`; it holds controls.
class TabPage : public Control, public Container {
 public:
  explicit TabPage(std::string name);
  Container* children() override { return this; }
  Tab* tab() const;
  long index() const;  // its number among the tab control's pages, from 1; 0 outside one
  bool focusable() const override { return false; }
  // The page's tab in the strip: its face and its caption's colour.
  long tabbackcolor() const { return tabbackcolor_; }
  TabPage& set_tabbackcolor(long c) { tabbackcolor_ = c; return *this; }
  long tabtextcolor() const { return tabtextcolor_; }
  TabPage& set_tabtextcolor(long c) { tabtextcolor_ = c; return *this; }

 protected:
  void add_look(Properties& out) const override;

 private:
  long tabbackcolor_ = kTabFaceColor;
  long tabtextcolor_ = kWindowTextColor;
};

// A tab control with pages, numbered from 1 in the order they were added.
// The first page (or the one `set_initial_tab` names) is selected when the
// window has been created, raising `selectionchanged` (0, 1). Selecting a
// page, by the user or by `selecttab`, raises `selectionchanging` (old, new),
// whose result 1 keeps the old page, then `selectionchanged` (old, new).
// Selecting the selected page again raises nothing.
class Tab : public Control, public Container {
 public:
  explicit Tab(std::string name);
  TabPage& add_page(TabPage& page, const Design& d = {});
  std::vector<TabPage*> pages() const;
  TabPage* page(long index) const;  // null outside 1..pages
  long selectedtab() const { return selected_; }
  TabPage* selected_page() const { return page(selected_); }
  // `selecttab`: the page's number or object; returns the page number, -1
  // for a page that does not exist or is hidden.
  long selecttab(long index);
  long selecttab(std::string_view page_name);
  long selecttab(const TabPage& page);
  Tab& set_initial_tab(long index) { initial_ = index; return *this; }
  // Design values of the tab strip: each button as wide as its caption
  // (not stretched to the control's width), and a pressed button taking the
  // focus.
  bool raggedright() const { return raggedright_; }
  Tab& set_raggedright(bool on) { raggedright_ = on; return *this; }
  bool focusonbuttondown() const { return focusonbuttondown_; }
  Tab& set_focusonbuttondown(bool on) { focusonbuttondown_ = on; return *this; }
  // Where the row of tabs stands.
  enum class Position { Top, Bottom, Left, Right };
  Position tabposition() const { return tabposition_; }
  Tab& set_tabposition(Position p) { tabposition_ = p; return *this; }
  Container* children() override { return this; }
  // The selection at creation; the runtime calls it once the window's
  // `create` has run. Does nothing when a page is selected already.
  void select_initial();
  // The user clicks a page's caption: the tab control takes the focus and
  // selects it; false for a hidden or disabled page.
  bool user_select(long index);

 protected:
  void add_properties(Properties& out) const override;
  void add_look(Properties& out) const override;

 private:
  long change_to(long index);
  long selected_ = 0;
  long initial_ = 1;
  bool raggedright_ = false;
  bool focusonbuttondown_ = false;
  Position tabposition_ = Position::Top;
};

}  // namespace orvex::rt
