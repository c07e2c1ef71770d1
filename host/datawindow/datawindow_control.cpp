/*
 * Turns the grid's event hooks into runtime events and plays a user's clicks, typing and spinning
 * on the grid. The constructor connects the hooks, so whatever the grid raises reaches scripts
 * through trigger_event, and a script's answer can travel back to the grid. The user_ actions
 * check row and column first, then run inside as_user, which refuses when the control is not
 * usable. Editing builds on clicking: the cell is clicked before any text is put into it.
 */
#include "host/datawindow/datawindow_control.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "host/runtime/runtime.h"

namespace orvex::dw {

namespace {

// Compares without regard to case. The sizes are compared first because std::equal reads as many
// characters of b as a has; the casts are needed because tolower is undefined for negative char
// values.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string first_column(const DataWindow& dw) {
  for (const std::string& n : dw.shown_names())
    if (dw.column_number(n) > 0) return n;
  // With no column on show, the first shown field or button stands in; the name is empty when
  // nothing is shown.
  const std::vector<std::string> names = dw.shown_names();
  return names.empty() ? std::string() : names.front();
}

}  // namespace

// Puts the code in front unless the text already starts with "ORA-" or the code is not positive:
// 942 with "no table" gives "ORA-00942: no table".
std::string dberror_message(int code, const std::string& text) {
  if (text.rfind("ORA-", 0) == 0 || code <= 0) return text;
  char number[16];
  std::snprintf(number, sizeof number, "ORA-%05d", code);
  return std::string(number) + ": " + text;
}

DataWindowControl::DataWindowControl(std::string name) : rt::Control("datawindow", std::move(name)) {
  set_borderstyle(rt::BorderStyle::Lowered);
  on_rowfocuschanged = [this](long row) { trigger_event("rowfocuschanged", {Value(row)}); };
  on_clicked = [this](long row, const std::string& object) {
    trigger_event("clicked", {Value(row), Value(object)});
  };
  on_doubleclicked = [this](long row, const std::string& object) {
    trigger_event("doubleclicked", {Value(row), Value(object)});
  };
  on_buttonclicked = [this](long row, const std::string& button) {
    trigger_event("buttonclicked", {Value(row), Value(0), Value(button)});
  };
  // The script's answer goes back to accepttext, where a non-zero value rejects the edit.
  on_itemchanged = [this](long row, const std::string& column, const std::string& data) {
    return static_cast<int>(trigger_event("itemchanged", {Value(row), Value(column), Value(data)}));
  };
  on_dberror = [this](int code, const std::string& text) {
    // A script of the grid's dberror event that returns 1 shows the error itself.
    if (trigger_event("dberror", {Value(code), Value(text)}) == 1) return;
    rt::runtime().messagebox("DataWindow Error", dberror_message(code, text), rt::Icon::StopSign, rt::Buttons::OK);
  };
}

DataWindowControl::~DataWindowControl() = default;

// The arguments are stored before retrievestart, so both events run with this call's arguments in
// place. The answer of retrievestart is not looked at, and retrieveend also fires after a failure,
// with -1.
long DataWindowControl::retrieve_with(const std::vector<ArgValue>& args) {
  retrieval_args_ = args;
  trigger_event("retrievestart");
  const long n = DataWindow::retrieve_with(args);
  trigger_event("retrieveend", {Value(n)});
  return n;
}

std::string DataWindowControl::header_of(const Column& c) {
  return c.header_name.empty() ? c.name + "_t" : c.header_name;
}

// The result stays false unless the action runs and reports success. The action's captures refer
// to the caller's locals, so it must run before user_action returns.
bool DataWindowControl::as_user(const std::function<bool()>& action) {
  if (!usable()) return false;
  bool done = false;
  rt::runtime().user_action([&] { done = action(); });
  return done;
}

bool DataWindowControl::user_select_row(long row, std::string_view column) {
  if (row < 1 || row > rowcount()) return false;
  const std::string col = column.empty() ? first_column(*this) : std::string(column);
  return as_user([&] { return click(row, col); });
}

bool DataWindowControl::user_double_click_row(long row, std::string_view column) {
  if (row < 1 || row > rowcount()) return false;
  const std::string col = column.empty() ? first_column(*this) : std::string(column);
  return as_user([&] { return doubleclick(row, col); });
}

// Row 0 passes the range check here, unlike in the row clicks; button_shown then decides.
bool DataWindowControl::user_click_button(long row, std::string_view button) {
  if (row < 0 || row > rowcount() || !button_shown(row, button)) return false;
  return as_user([&] { return click_button(row, button); });
}

// A header click is a click on row 0 with the header's object name, so a column "dept" without a
// header name of its own is clicked as "dept_t".
bool DataWindowControl::user_click_header(std::string_view column) {
  const Column* found = nullptr;
  for (const Column& c : definition().columns)
    if (same_name(c.name, column)) found = &c;
  if (!found) return false;
  const std::string header = header_of(*found);
  return as_user([&] { return click(0, header); });
}

// The column must exist, be on show and not be display-only. The test for 0 comes first because
// the 1-based number, less one, indexes the columns.
bool DataWindowControl::user_can_edit(std::string_view column) const {
  if (column_number(column) == 0) return false;
  const std::vector<std::string> names = shown_names();
  if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return same_name(n, column); }))
    return false;
  const Column& c = definition().columns[static_cast<std::size_t>(column_number(column) - 1)];
  return !c.display_only;
}

bool DataWindowControl::user_edit(long row, std::string_view column, const std::string& text) {
  if (row < 1 || row > rowcount() || !user_can_edit(column)) return false;
  std::string data = text;
  const Column& c = definition().columns[static_cast<std::size_t>(column_number(column) - 1)];
  // For a column with codes the user gives the display text, matched exactly, and the code's data
  // is what gets typed; a text outside the list is refused before anything is clicked.
  if (!c.codes.empty()) {
    const auto item = std::find_if(c.codes.begin(), c.codes.end(), [&](const Code& k) { return k.display == text; });
    if (item == c.codes.end()) return false;
    data = item->data;
  }
  return as_user([&] {
    setfocus();
    if (!click(row, column)) return false;
    set_edit_text(row, column, data);
    // The answer is not passed on: true means the text was typed, even if the mask or itemchanged
    // refused it.
    accepttext();
    return true;
  });
}

bool DataWindowControl::user_spin(long row, std::string_view column, int steps) {
  if (row < 1 || row > rowcount() || steps == 0 || !user_can_edit(column)) return false;
  const Column& c = definition().columns[static_cast<std::size_t>(column_number(column) - 1)];
  if (!c.editmask || !c.editmask->spin) return false;
  const CellMask& mask = *c.editmask;
  return as_user([&] {
    setfocus();
    if (!click(row, column)) return false;
    const SpinBounds bounds = spin_bounds(mask);
    std::optional<double> now;
    // A pending edit takes precedence over the stored item, so repeated spins add up before
    // anything is accepted. Pending text that is no number leaves no starting value; the item is
    // not consulted instead.
    if (const std::string* typed = pending_edit(row, column)) {
      Value v;
      if (convert_to(Type::Number, Value(*typed), v, true) && v.is_number()) now = v.as_number();
    } else if (const Value v = getitemnumber(row, column); v.is_number()) {
      now = v.as_number();
    }
    // Without a starting value the steps are ignored and the low bound, or 0, is used. Otherwise,
    // 5 with two steps down at increment 3 gives -1, which a low bound of 0 raises to 0.
    double next = now ? *now + steps * mask.spin_increment : bounds.low.value_or(0);
    if (bounds.low && next < *bounds.low) next = *bounds.low;
    if (bounds.high && next > *bounds.high) next = *bounds.high;
    // The new number stays a pending edit; unlike user_edit, nothing is accepted here.
    set_edit_text(row, column, Value(next).to_string());
    return true;
  });
}

void DataWindowControl::add_properties(rt::Properties& out) const {
  rt::Control::add_properties(out);
  out.emplace_back("dataobject", Value(dataobject()));
  out.emplace_back("rowcount", Value(rowcount()));
  out.emplace_back("getrow", Value(getrow()));
  out.emplace_back("getcolumnname", Value(getcolumnname()));
}

void DataWindowControl::add_look(rt::Properties& out) const {
  rt::Control::add_look(out);
  out.emplace_back("border", Value(border));
  out.emplace_back("hscrollbar", Value(hscrollbar));
  out.emplace_back("vscrollbar", Value(vscrollbar));
  out.emplace_back("hsplitscroll", Value(hsplitscroll));
  out.emplace_back("livescroll", Value(livescroll));
}

}  // namespace orvex::dw
