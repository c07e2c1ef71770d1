/*
 * Keeps the state of each screen control in memory and carries out what scripts and users do to
 * it. Script setters change members without events, apart from a few calls such as selecttab,
 * while the user_ methods follow the user's path: refuse or accept, take the focus, change the
 * state, then trigger the event by name. Containers hold plain pointers to controls and set their
 * parent, and the parent chain answers which window a control is in and whether it is shown or
 * usable. Typed text waits as a pending change until user_commit reports it as "modified". List
 * items, tab pages and text positions count from 1, and a selected index of 0 means none.
 */
#include "host/runtime/controls.h"

#include <algorithm>
#include <stdexcept>

#include "host/runtime/display_format.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "host/runtime/utf8.h"
#include "host/runtime/window.h"

namespace orvex::rt {

namespace {

// Two names match when event_key gives the same key for both. Container::find, the duplicate test
// in attach and the property lookup all follow this one rule.
bool same_name(std::string_view a, std::string_view b) { return event_key(a) == event_key(b); }

}  // namespace

// --- Control ----------------------------------------------------------------

Control::Control(std::string class_name, std::string name)
    : Object(std::move(class_name), std::move(name)) {}

Control::~Control() {
  // The container holds a bare pointer to this control, so the control takes itself out before it
  // goes. A container that went first has already set owner_ to null.
  if (owner_ != nullptr) owner_->remove(*this);
}

void Control::set_text(std::string t) {
  text_ = std::move(t);
  // A text set by the script replaces whatever the user typed, so the pending change is dropped
  // and no later "modified" reports it.
  forget_user_change();
}

// Takes over the values laid down at design time. An empty text, an empty tag or a missing tab
// order leaves what the control already has; position, size, visibility, enabled state and
// bringtotop are overwritten in any case.
void Control::apply(const Design& d) {
  if (!d.text.empty()) set_text(d.text);
  x_ = d.x;
  y_ = d.y;
  width_ = d.width;
  height_ = d.height;
  visible_ = d.visible;
  enabled_ = d.enabled;
  if (!d.tag.empty()) tag_ = d.tag;
  if (d.taborder) taborder_ = *d.taborder;
  bringtotop_ = d.bringtotop;
}

// The caption as drawn, without its "&" marks: "&File" gives "File" and "Save && E&xit" gives
// "Save & Exit". A lone "&" at the end is dropped as well.
std::string shown_caption(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

// The nearest Window above the control, found by walking the parents; null while no window is
// among them, as for a control not yet attached.
Window* Control::window() const {
  for (Object* p = parent(); p != nullptr; p = p->parent())
    if (auto* w = dynamic_cast<Window*>(p)) return w;
  return nullptr;
}

// For callers that cannot go on without a window: a detached control raises kNoParent here instead
// of giving null as window() does.
Window& Control::parent_window() const {
  Window* w = window();
  if (w == nullptr) throw RuntimeError(kNoParent, "control " + name() + " has no parent window");
  return *w;
}

void Control::setfocus() {
  if (Window* w = window()) w->set_focus(this);
}

bool Control::has_focus() const {
  Window* w = window();
  return w != nullptr && w->focused() == this;
}

// Walks from the control itself up through its parents and stops at the first that is not a
// Control. One invisible link hides everything below it, and so does a tab page that is not the
// selected one, even though its own visible flag stays true.
bool Control::shown() const {
  for (const Control* c = this; c != nullptr; c = dynamic_cast<const Control*>(c->parent())) {
    if (!c->visible_) return false;
    if (auto* page = dynamic_cast<const TabPage*>(c)) {
      const Tab* t = page->tab();
      if (t != nullptr && t->selected_page() != page) return false;
    }
  }
  return true;
}

// Usable means shown, and enabled all the way up: disabling a tab or a page also disables the
// controls on it without touching their own flags.
bool Control::usable() const {
  if (!shown()) return false;
  for (const Control* c = this; c != nullptr; c = dynamic_cast<const Control*>(c->parent()))
    if (!c->enabled_) return false;
  return true;
}

void Control::user_click() {
  if (focusable()) setfocus();
  trigger_event("clicked");
}

void Control::user_double_click() {
  if (focusable()) setfocus();
  trigger_event("doubleclicked");
}

void Control::user_key(KeyPress k) {
  trigger_event("key", {Value(static_cast<int>(k.key)), Value(static_cast<double>(k.flags))});
}

// A plain control takes no typing; false tells the caller that the text was refused. Kinds that
// hold editable text override this.
bool Control::user_type(const std::string&) { return false; }

void Control::user_commit() {
  if (!user_changed_) return;
  // Cleared before the event runs, so that a handler which commits again, or moves the focus away,
  // does not report the same change twice.
  user_changed_ = false;
  trigger_event("modified");
}

// "modified" comes before "losefocus". If Enter has already committed the text, nothing is pending
// and only "losefocus" is triggered.
void Control::focus_lost() {
  user_commit();
  trigger_event("losefocus");
}

Properties Control::properties() const {
  Properties p;
  add_properties(p);
  add_look(p);
  return p;
}

// The values without position, font and colours, which look_properties gives; properties() is this
// list followed by that one. Derived kinds extend add_properties and add_look by calling their
// base first, so the common entries lead.
Properties Control::state_properties() const {
  Properties p;
  add_properties(p);
  return p;
}

Properties Control::look_properties() const {
  Properties p;
  add_look(p);
  return p;
}

// Builds the whole list for each lookup and returns the first entry whose name matches. A name
// that this kind of control does not list gives nullopt.
std::optional<Value> Control::property(std::string_view name) const {
  for (auto& [n, v] : properties())
    if (same_name(n, name)) return v;
  return std::nullopt;
}

void Control::add_properties(Properties& out) const {
  out.emplace_back("name", Value(name()));
  out.emplace_back("classname", Value(class_name()));
  out.emplace_back("text", Value(text()));
  out.emplace_back("enabled", Value(enabled_));
  out.emplace_back("visible", Value(visible_));
  out.emplace_back("tag", Value(tag_));
  // Listed only with a title bar, so asking for "title" on any other control gives nullopt and not
  // an empty text.
  if (titlebar_) out.emplace_back("title", Value(title_));
}

void Control::add_look(Properties& out) const {
  out.emplace_back("x", Value(x_));
  out.emplace_back("y", Value(y_));
  out.emplace_back("width", Value(width_));
  out.emplace_back("height", Value(height_));
  out.emplace_back("taborder", Value(taborder_));
  out.emplace_back("bringtotop", Value(bringtotop_));
  out.emplace_back("alignment", Value(alignment_name(alignment_)));
  out.emplace_back("facename", Value(font_.facename));
  out.emplace_back("textsize", Value(font_.textsize));
  out.emplace_back("weight", Value(font_.weight));
  out.emplace_back("italic", Value(font_.italic));
  out.emplace_back("underline", Value(font_.underline));
  out.emplace_back("fontcharset", Value(font_.charset));
  out.emplace_back("fontpitch", Value(pitch_name(font_.pitch)));
  out.emplace_back("fontfamily", Value(family_name(font_.family)));
  out.emplace_back("textcolor", Value(textcolor_));
  out.emplace_back("backcolor", Value(backcolor_));
  out.emplace_back("borderstyle", Value(border_style_name(borderstyle_)));
  out.emplace_back("focusrectangle", Value(focusrectangle_));
}

// --- Container --------------------------------------------------------------

Container::~Container() {
  // The container does not own its controls. Those that outlive it are cut loose here, otherwise
  // their destructors would call remove on a container that is gone.
  for (Control* c : controls_) {
    c->owner_ = nullptr;
    c->set_parent(nullptr);
  }
}

// The control itself is left out, so its own number does not count against it. Without other
// controls the result is 0.
int Container::highest_taborder(const Control& c) const {
  int highest = 0;
  for (const Control* other : controls_)
    if (other != &c) highest = std::max(highest, other->taborder());
  return highest;
}

// Attaching again to the same container does nothing. The name test runs before any change, so
// when it throws, the control is still in its former container. A control that moves is first
// removed from the old one, which also drops its focus there.
void Container::attach(Control& c) {
  if (c.owner_ == this) return;
  if (find(c.name()) != nullptr)
    throw std::logic_error("a control named " + c.name() + " is in " + self_.name() + " already");
  if (c.owner_ != nullptr) c.owner_->remove(c);
  controls_.push_back(&c);
  c.owner_ = this;
  c.set_parent(&self_);
}

void Container::remove(Control& c) {
  auto it = std::find(controls_.begin(), controls_.end(), &c);
  if (it == controls_.end()) return;
  // Must come before the parent is cleared: window() finds the window through the parents, and
  // after that the window would keep the focus on a control it no longer holds.
  if (Window* w = c.window()) w->drop_focus(&c);
  controls_.erase(it);
  c.owner_ = nullptr;
  c.set_parent(nullptr);
}

// Counts from 1. An index below 1 and one past the end raise different error numbers, so a script
// can tell them apart.
Control& Container::control(long index) const {
  if (index < 1) throw RuntimeError(kBadArrayIndex, "bad index " + std::to_string(index) + " into control");
  if (index > static_cast<long>(controls_.size()))
    throw RuntimeError(kArrayBoundsExceeded, "index " + std::to_string(index) + " past the end of control");
  return *controls_[static_cast<std::size_t>(index - 1)];
}

Control* Container::find(std::string_view name) const {
  for (Control* c : controls_)
    if (same_name(c->name(), name)) return c;
  return nullptr;
}

// --- simple kinds -----------------------------------------------------------

bool GroupBox::contains(int px, int py) const {
  // All four edges belong to the box: x 10 with width 100 covers 10 to 110.
  return px >= x() && px <= x() + width() && py >= y() && py <= y() + height();
}

void CommandButton::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("default", Value(default_));
  out.emplace_back("cancel", Value(cancel_));
}

// Checked and the third state exclude each other, so switching one on clears the other. Unchecking
// leaves the third state as it is.
CheckBox& CheckBox::set_checked(bool on) {
  checked_ = on;
  if (on) third_state_ = false;
  return *this;
}

CheckBox& CheckBox::set_three_state(bool on) {
  three_state_ = on;
  if (!on) third_state_ = false;
  return *this;
}

CheckBox& CheckBox::set_third_state(bool on) {
  // The third state is granted only to a three-state box, so set_three_state(true) has to come
  // first; otherwise the request leaves the box out of the third state.
  third_state_ = on && three_state_;
  if (third_state_) checked_ = false;
  return *this;
}

// One click moves one step. A two-state box goes off, on, off; a three-state box goes off, on,
// third, off. The state is already the new one when "clicked" runs.
void CheckBox::user_click() {
  setfocus();
  if (third_state_) {
    third_state_ = false;
  } else if (checked_) {
    checked_ = false;
    third_state_ = three_state_;
  } else {
    checked_ = true;
  }
  trigger_event("clicked");
}

void CheckBox::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("lefttext", Value(lefttext_));
}

void CheckBox::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("checked", Value(checked_));
  out.emplace_back("threestate", Value(three_state_));
  out.emplace_back("thirdstate", Value(third_state_));
}

// The box a button belongs to is told by geometry, not by parentage: the centre of the button must
// lie in the box. A button at x 20 with width 100 is tested at x 70. Of nested boxes the one with
// the smallest area wins, and of equal ones the first in the container.
GroupBox* RadioButton::group_box() const {
  if (owner() == nullptr) return nullptr;
  const int cx = x() + width() / 2, cy = y() + height() / 2;
  GroupBox* best = nullptr;
  for (Control* c : owner()->controls()) {
    auto* g = dynamic_cast<GroupBox*>(c);
    if (g == nullptr || !g->contains(cx, cy)) continue;
    // Areas are compared in long long because the product of two int sizes can overflow an int.
    if (best == nullptr ||
        static_cast<long long>(g->width()) * g->height() < static_cast<long long>(best->width()) * best->height())
      best = g;
  }
  return best;
}

// The buttons of the same container whose group box is the same; those outside every box share
// null and so form one group too. A button without a container is a group of its own.
std::vector<RadioButton*> RadioButton::group() const {
  std::vector<RadioButton*> out;
  if (owner() == nullptr) {
    out.push_back(const_cast<RadioButton*>(this));
    return out;
  }
  GroupBox* mine = group_box();
  for (Control* c : owner()->controls())
    if (auto* r = dynamic_cast<RadioButton*>(c); r != nullptr && r->group_box() == mine) out.push_back(r);
  return out;
}

void RadioButton::user_click() {
  setfocus();
  // group() contains this button as well, so it is cleared with the rest and set again afterwards.
  // "clicked" runs even if it was checked before.
  for (RadioButton* r : group()) r->checked_ = false;
  checked_ = true;
  trigger_event("clicked");
}

void RadioButton::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("checked", Value(checked_));
}

// --- edits ------------------------------------------------------------------

bool EditBase::user_type(const std::string& text) {
  // The text given replaces the whole content and is not appended. A display-only field refuses it
  // without taking the focus.
  if (display_only_) return false;
  setfocus();
  // Cut to the limit before the comparison: with limit 3 and "abc" in the field, typing "abcd"
  // changes nothing and leaves no pending change. A limit of 0 or less means no limit.
  std::string t = limit_ > 0 ? utf8::prefix(text, static_cast<std::size_t>(limit_)) : text;
  if (t != this->text()) {
    set_text_member(std::move(t));
    note_user_change();
  }
  return true;
}

void EditBase::user_key(KeyPress k) {
  // Enter commits before the key event, so the script sees "modified" first and "key" second. A
  // field that takes Enter as input does not commit on it.
  if (k.key == KeyCode::Enter && !takes_enter()) user_commit();
  Control::user_key(k);
}

EditBase::EditBase(std::string class_name, std::string name) : Control(std::move(class_name), std::move(name)) {
  set_backcolor(kWindowBackgroundColor);
  set_borderstyle(BorderStyle::Lowered);
}

void EditBase::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("hscrollbar", Value(hscrollbar_));
  out.emplace_back("vscrollbar", Value(vscrollbar_));
  out.emplace_back("autohscroll", Value(autohscroll_));
  out.emplace_back("autovscroll", Value(autovscroll_));
}

void EditBase::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("displayonly", Value(display_only_));
  out.emplace_back("limit", Value(limit_));
}

void MultiLineEdit::set_text(std::string t) {
  EditBase::set_text(std::move(t));
  // The old selection could lie past the end of the new text, so it goes back to the start with
  // nothing selected.
  sel_start_ = 1;
  sel_length_ = 0;
}

bool MultiLineEdit::user_type(const std::string& text) {
  if (!EditBase::user_type(text)) return false;
  sel_start_ = 1;
  sel_length_ = 0;
  return true;
}

// Start and length are pulled into the text and the length really selected is returned. In
// "hello", start 4 and length 10 select 2 characters; start 9 becomes 6, just behind the text,
// with length 0.
long MultiLineEdit::selecttext(long start, long length) {
  const long n = static_cast<long>(utf8::chars(text()).size());
  if (start < 1) start = 1;
  if (start > n + 1) start = n + 1;
  if (length < 0) length = 0;
  if (length > n - start + 1) length = n - start + 1;
  sel_start_ = start;
  sel_length_ = length;
  return length;
}

std::string MultiLineEdit::selectedtext() const {
  const auto cs = utf8::chars(text());
  std::string out;
  const auto n = static_cast<long>(cs.size());
  for (long i = sel_start_; i < sel_start_ + sel_length_ && i <= n; ++i) out += cs[static_cast<std::size_t>(i - 1)];
  return out;
}

long MultiLineEdit::copy() const {
  // Without a selection the clipboard keeps what it held.
  if (sel_length_ <= 0) return 0;
  runtime().set_clipboard(selectedtext());
  return sel_length_;
}

void MultiLineEdit::add_properties(Properties& out) const {
  EditBase::add_properties(out);
  out.emplace_back("selectedstart", Value(sel_start_));
  out.emplace_back("selectedlength", Value(sel_length_));
  out.emplace_back("selectedtext", Value(selectedtext()));
}

// --- lists ------------------------------------------------------------------

ListControl& ListControl::set_sorted(bool on) {
  // Sorting moves the items, so the selection is found again by its text. find_item matches
  // beginnings, but in a sorted list "Ann" stands before "Anna", so the exact item is met first.
  // Switching sorting off leaves the order as it is.
  sorted_ = on;
  if (on) {
    const std::string chosen = selected_item();
    std::stable_sort(items_.begin(), items_.end());
    selected_ = 0;
    if (!chosen.empty()) selected_ = find_item(chosen);
  }
  return *this;
}

ListControl& ListControl::set_items(const std::vector<std::string>& items) {
  reset();
  for (const auto& i : items) add_item(i);
  return *this;
}

long ListControl::add_item(const std::string& item) {
  if (!sorted_) {
    items_.push_back(item);
    return total_items();
  }
  // Goes in behind equal items, which relies on the list being in order already. The selection
  // stays on its item: with "A" and "C" and "C" selected at 2, adding "B" returns 2 and moves the
  // selection to 3.
  auto it = std::upper_bound(items_.begin(), items_.end(), item);
  const long index = static_cast<long>(it - items_.begin()) + 1;
  items_.insert(it, item);
  if (selected_ >= index) ++selected_;
  return index;
}

// A sorted list ignores the index asked for and returns the real one. Otherwise the index may be
// one past the end, which appends; anything beyond gives -1.
long ListControl::insert_item(const std::string& item, long index) {
  if (sorted_) return add_item(item);
  if (index < 1 || index > total_items() + 1) return -1;
  items_.insert(items_.begin() + (index - 1), item);
  if (selected_ >= index) ++selected_;
  return index;
}

// Returns the number of items left, or -1 for a bad index. Deleting the selected item clears the
// selection; deleting item 2 while 4 is selected makes that 3. No event is triggered.
long ListControl::delete_item(long index) {
  if (index < 1 || index > total_items()) return -1;
  items_.erase(items_.begin() + (index - 1));
  if (selected_ == index) selected_ = 0;
  else if (selected_ > index) --selected_;
  return total_items();
}

void ListControl::reset() {
  items_.clear();
  selected_ = 0;
}

std::string ListControl::item(long index) const {
  if (index < 1 || index > total_items()) return "";
  return items_[static_cast<std::size_t>(index - 1)];
}

// Finds an item that begins with the text, case counting. The search starts behind `start`, so 0
// begins at item 1 and 2 at item 3, and it does not wrap around. An empty text matches the first
// item searched.
long ListControl::find_item(std::string_view text, long start) const {
  for (long i = std::max(0L, start) + 1; i <= total_items(); ++i)
    if (item(i).compare(0, text.size(), text) == 0) return i;
  return 0;
}

// Unlike find_item this needs the whole text to match. When nothing does, it returns 0 and keeps
// the old selection; set_text clears it itself.
long ListControl::select_item(std::string_view text, long start) {
  for (long i = std::max(0L, start) + 1; i <= total_items(); ++i) {
    if (item(i) == text) {
      selected_ = i;
      return i;
    }
  }
  return 0;
}

// Index 0 is allowed and clears the selection; a bad index gives -1 and changes nothing.
long ListControl::select_index(long index) {
  if (index < 0 || index > total_items()) return -1;
  selected_ = index;
  return index;
}

std::string ListControl::text() const { return selected_item(); }

void ListControl::set_text(std::string t) {
  forget_user_change();
  if (select_item(t) == 0) selected_ = 0;
}

bool ListControl::user_pick(std::string_view item) {
  long index = 0;
  // The user picks by text, and of equal items the first is taken. An unknown item is refused
  // before the focus moves, and picking the item already selected triggers no event.
  for (long i = 1; i <= total_items() && index == 0; ++i)
    if (this->item(i) == item) index = i;
  if (index == 0) return false;
  setfocus();
  if (index != selected_) {
    selected_ = index;
    trigger_event("selectionchanged", {Value(index)});
  }
  return true;
}

void ListControl::user_double_click() {
  setfocus();
  trigger_event("doubleclicked", {Value(selected_)});
}

ListControl::ListControl(std::string class_name, std::string name) : Control(std::move(class_name), std::move(name)) {
  set_backcolor(kWindowBackgroundColor);
  set_borderstyle(BorderStyle::Lowered);
}

void ListControl::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("vscrollbar", Value(vscrollbar_));
}

void ListControl::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("sorted", Value(sorted_));
  out.emplace_back("totalitems", Value(total_items()));
  out.emplace_back("selectedindex", Value(selected_));
  for (long i = 1; i <= total_items(); ++i) out.emplace_back("item[" + std::to_string(i) + "]", Value(item(i)));
}

std::string DropDownListBox::text() const { return allow_edit_ ? edit_text_ : selected_item(); }

// The list selects the matching item or none. An editable box keeps the text even when no item
// matches, so the text and the selection can differ.
void DropDownListBox::set_text(std::string t) {
  ListControl::set_text(t);
  if (allow_edit_) edit_text_ = std::move(t);
}

bool DropDownListBox::user_type(const std::string& text) {
  if (!allow_edit_) return false;
  setfocus();
  if (text != edit_text_) {
    edit_text_ = text;
    // Typing the full text of an item selects it, and any other text clears the selection.
    // "selectionchanged" is not triggered for this; the change is reported as "modified" on
    // commit.
    if (select_item(text) == 0) select_index(0);
    note_user_change();
  }
  return true;
}

bool DropDownListBox::user_pick(std::string_view item) {
  // The text holds the item when `selectionchanged` runs.
  const auto& all = items();
  // Tested before the edit text is touched, so a refused item leaves the typed text alone.
  if (std::find(all.begin(), all.end(), item) == all.end()) return false;
  if (allow_edit_) edit_text_ = std::string(item);
  return ListControl::user_pick(item);
}

void DropDownListBox::user_key(KeyPress k) {
  if (allow_edit_ && k.key == KeyCode::Enter) user_commit();
  Control::user_key(k);
}

void DropDownListBox::add_properties(Properties& out) const {
  ListControl::add_properties(out);
  out.emplace_back("allowedit", Value(allow_edit_));
}

// --- date picker, progress bar ------------------------------------------------

DatePicker::DatePicker(std::string name)
    : Control("datepicker", std::move(name)), value_(runtime().client_now().date_part()) {
  set_backcolor(kWindowBackgroundColor);
  set_borderstyle(BorderStyle::Lowered);
}

// The time of day is cut off, and a day outside the range is ignored without an error. set_text
// goes through here too.
DatePicker& DatePicker::set_value(DateTime d) {
  if (in_range(d.date_part())) value_ = d.date_part();
  return *this;
}

// The bounds apply when a value is set; the current value is not moved. A bound that was never set
// leaves that side open, and both bounds are themselves allowed.
DatePicker& DatePicker::set_range(DateTime earliest, DateTime latest) {
  earliest_ = earliest.date_part();
  latest_ = latest.date_part();
  return *this;
}

bool DatePicker::in_range(DateTime day) const {
  return (!earliest_ || day >= *earliest_) && (!latest_ || day <= *latest_);
}

std::string DatePicker::text() const { return format_value(Value::date(value_), format_); }

void DatePicker::set_text(std::string t) {
  DateTime d;
  if (parse_datetime(t, d)) set_value(d);
}

// Text that is no date, or a day out of range, is refused without taking the focus. A new day
// triggers "valuechanged" at once instead of waiting for a commit.
bool DatePicker::user_type(const std::string& text) {
  DateTime d;
  if (!parse_datetime(text, d) || !in_range(d.date_part())) return false;
  setfocus();
  if (d.date_part() != value_) {
    value_ = d.date_part();
    trigger_event("valuechanged");
  }
  return true;
}

void DatePicker::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("todaysection", Value(todaysection_));
  out.emplace_back("todaycircle", Value(todaycircle_));
}

void DatePicker::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("value", Value::date(value_));
  out.emplace_back("format", Value(format_));
}

ProgressBar& ProgressBar::set_position(long p) {
  // Records the position as asked for, before it is clamped.
  positions_set_.push_back(p);
  const long before = position_;
  position_ = std::clamp(p, min_, max_);
  // The bar moves while the script that moves it runs on.
  if (position_ != before) runtime().repaint();
  return *this;
}

ProgressBar& ProgressBar::set_range(long min, long max) {
  // std::clamp needs the lower bound first, so bounds given the wrong way round are swapped.
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  return *this;
}

long ProgressBar::stepit() {
  // Stops at the ends of the range: from 95 with step 10 and maximum 100 it returns 100, while 105
  // is what set_position records.
  set_position(position_ + step_);
  return position_;
}

void ProgressBar::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("smoothscroll", Value(smoothscroll_));
}

void ProgressBar::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("position", Value(position_));
  out.emplace_back("minposition", Value(min_));
  out.emplace_back("maxposition", Value(max_));
  out.emplace_back("setstep", Value(step_));
}

// --- tab control ------------------------------------------------------------

Tab* TabPage::tab() const { return dynamic_cast<Tab*>(parent()); }

// The place among the tab's pages, from 1; other controls in the tab are not counted. 0 means the
// page is not in a tab.
long TabPage::index() const {
  const Tab* t = tab();
  if (t == nullptr) return 0;
  const auto ps = t->pages();
  auto it = std::find(ps.begin(), ps.end(), this);
  return it == ps.end() ? 0 : static_cast<long>(it - ps.begin()) + 1;
}

TabPage& Tab::add_page(TabPage& page, const Design& d) { return add(page, d); }

std::vector<TabPage*> Tab::pages() const {
  std::vector<TabPage*> out;
  for (Control* c : controls())
    if (auto* p = dynamic_cast<TabPage*>(c)) out.push_back(p);
  return out;
}

TabPage* Tab::page(long index) const {
  const auto ps = pages();
  if (index < 1 || index > static_cast<long>(ps.size())) return nullptr;
  return ps[static_cast<std::size_t>(index - 1)];
}

long Tab::change_to(long index) {
  if (index == selected_) return index;
  const long old = selected_;
  // A handler of "selectionchanging" that returns 1 refuses the change, and the old index is
  // returned. The selection is switched between the two events, so this handler still finds the
  // old page selected and that of "selectionchanged" the new one.
  if (trigger_event("selectionchanging", {Value(old), Value(index)}) == 1) return old;
  selected_ = index;
  trigger_event("selectionchanged", {Value(old), Value(index)});
  return index;
}

// A script cannot select a hidden page but can select a disabled one, which user_select refuses.
long Tab::selecttab(long index) {
  TabPage* p = page(index);
  if (p == nullptr || !p->visible()) return -1;
  return change_to(index);
}

long Tab::selecttab(std::string_view page_name) {
  Control* c = find(page_name);
  auto* p = dynamic_cast<TabPage*>(c);
  return p == nullptr ? -1 : selecttab(p->index());
}

long Tab::selecttab(const TabPage& page) {
  // An index means something only within its own tab, so a page of another tab is refused with -1.
  return page.tab() == this ? selecttab(page.index()) : -1;
}

// Makes the first selection, so the pages have to be added before; with no pages, or with one
// selected already, it does nothing. An initial index without a page falls back to 1. The old
// index in the event is 0, and "selectionchanging" is not asked.
void Tab::select_initial() {
  if (selected_ != 0 || pages().empty()) return;
  selected_ = page(initial_) != nullptr ? initial_ : 1;
  trigger_event("selectionchanged", {Value(0), Value(selected_)});
}

// True means that the click reached a selectable page, not that the page changed: a handler may
// still have refused it, and the tab has the focus either way.
bool Tab::user_select(long index) {
  TabPage* p = page(index);
  if (p == nullptr || !p->visible() || !p->enabled()) return false;
  setfocus();
  change_to(index);
  return true;
}

void Tab::add_properties(Properties& out) const {
  Control::add_properties(out);
  out.emplace_back("selectedtab", Value(selected_));
  out.emplace_back("pagecount", Value(static_cast<long>(pages().size())));
}

void Tab::add_look(Properties& out) const {
  // Indexed by the value of tabposition_, so the order and number of the names must match that
  // enumeration.
  static const char* const kPositions[] = {"top", "bottom", "left", "right"};
  Control::add_look(out);
  out.emplace_back("raggedright", Value(raggedright_));
  out.emplace_back("focusonbuttondown", Value(focusonbuttondown_));
  out.emplace_back("tabposition", Value(kPositions[static_cast<int>(tabposition_)]));
}

// The tab hands itself to its Container part as the object that attached pages get as their
// parent; TabPage::tab() relies on this. TabPage does the same for the controls on it.
Tab::Tab(std::string name) : Control("tab", std::move(name)), Container(static_cast<Object&>(*this)) {
  set_backcolor(kTabFaceColor);
}

TabPage::TabPage(std::string name) : Control("tabpage", std::move(name)), Container(static_cast<Object&>(*this)) {
  set_backcolor(kTabFaceColor);
}

void TabPage::add_look(Properties& out) const {
  Control::add_look(out);
  out.emplace_back("tabbackcolor", Value(tabbackcolor_));
  out.emplace_back("tabtextcolor", Value(tabtextcolor_));
}

}  // namespace orvex::rt
