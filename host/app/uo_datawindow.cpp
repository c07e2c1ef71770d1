#include "host/app/uo_datawindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "host/app/globals.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

namespace {

// "ORA-00942: table or view does not exist": Oracle's number and text. A
// text that carries no number of its own gets the code in Oracle's form.
std::string error_message(int code, const std::string& text) {
  if (text.rfind("ORA-", 0) == 0 || code <= 0) return text;
  char number[16];
  std::snprintf(number, sizeof number, "ORA-%05d", code);
  return std::string(number) + ": " + text;
}

std::string join_filters(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return "(" + a + ") and (" + b + ")";
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

uo_datawindow::uo_datawindow(std::string name) : rt::Control("datawindow", std::move(name)) { connect_hooks(); }

uo_datawindow::~uo_datawindow() {
  if (gdw_active == this) gdw_active = nullptr;
}

void uo_datawindow::connect_hooks() {
  on_rowfocuschanged = [this](long row) {
    if (ib_rowselect) {
      DataWindow::selectrow(0, false);
      if (row > 0) DataWindow::selectrow(row, true);
    }
    trigger_event("rowfocuschanged", {Value(row)});
  };
  on_clicked = [this](long row, const std::string& object) {
    gdw_active = this;
    if (row == 0) header_sort(object);
    trigger_event("clicked", {Value(row), Value(object)});
  };
  on_doubleclicked = [this](long row, const std::string& object) {
    trigger_event("doubleclicked", {Value(row), Value(object)});
  };
  on_buttonclicked = [this](long row, const std::string& button) {
    trigger_event("buttonclicked", {Value(row), Value(0), Value(button)});
  };
  on_itemchanged = [this](long row, const std::string& column, const std::string& data) {
    return static_cast<int>(trigger_event("itemchanged", {Value(row), Value(column), Value(data)}));
  };
  on_dberror = [this](int code, const std::string& text) {
    // A script of the grid's dberror event that returns 1 shows the error itself.
    if (trigger_event("dberror", {Value(code), Value(text)}) == 1) return;
    rt::runtime().messagebox("DataWindow Error", error_message(code, text), rt::Icon::StopSign, rt::Buttons::OK);
  };
}

int uo_datawindow::set_dataobject(std::string_view name) {
  const int r = DataWindow::set_dataobject(name);
  nonbiz_term_.clear();
  sheet_filter_ = definition().filter;
  sort_column_.clear();
  return r;
}

int uo_datawindow::set_dataobject(const dw::ObjectDef& def) {
  const int r = DataWindow::set_dataobject(def);
  nonbiz_term_.clear();
  sheet_filter_ = definition().filter;
  sort_column_.clear();
  return r;
}

bool uo_datawindow::change_dataobject(std::string_view name) {
  if (dataobject() == name) return false;
  set_dataobject(name);
  settransobject(sqlnow);
  return true;
}

long uo_datawindow::retrieve_with(const std::vector<dw::ArgValue>& args) {
  const rt::Pointer before = ib_pointer_change ? rt::runtime().set_pointer(rt::Pointer::HourGlass) : rt::Pointer::Arrow;
  struct Restore {
    bool on;
    rt::Pointer p;
    ~Restore() {
      if (on) rt::runtime().set_pointer(p);
    }
  } restore{ib_pointer_change, before};
  return DataWindow::retrieve_with(args);
}

int uo_datawindow::setfilter(std::string_view expression) {
  const std::string text(expression);
  if (DataWindow::setfilter(join_filters(text, nonbiz_term_)) != 1) return -1;
  sheet_filter_ = text;
  return 1;
}

int uo_datawindow::set_nonbiz_term(std::string term) {
  if (DataWindow::setfilter(join_filters(sheet_filter_, term)) != 1) return -1;
  nonbiz_term_ = std::move(term);
  return 1;
}

const std::vector<CallMenuEntry>& uo_datawindow::callmenu_entries() {
  static const std::vector<CallMenuEntry> entries{
      {"SQLTEXT", "SQL Text"},
      {"SQLSTAT", "SQL Analysis"},
      {"TABLE", "Table Information"},
      {"ASH", "Active Session History"},
      {"TABLEACCESS", "Table Access Pattern"},
  };
  return entries;
}

void uo_datawindow::header_sort(const std::string& object) {
  if (!ib_column_click_sort) return;
  for (const dw::Column& c : definition().columns) {
    const std::string header = c.header_name.empty() ? c.name + "_t" : c.header_name;
    if (!same_name(header, object)) continue;
    sort_ascending_ = same_name(sort_column_, c.name) ? !sort_ascending_ : true;
    sort_column_ = c.name;
    if (DataWindow::setsort(c.name + (sort_ascending_ ? " A" : " D")) == 1) DataWindow::sort();
    return;
  }
}

bool uo_datawindow::as_user(const std::function<bool()>& action) {
  if (!usable()) return false;
  bool done = false;
  rt::runtime().user_action([&] {
    gdw_active = this;
    done = action();
  });
  return done;
}

namespace {

std::string first_column(const dw::DataWindow& dw) {
  for (const std::string& n : dw.shown_names())
    if (dw.column_number(n) > 0) return n;
  const std::vector<std::string> names = dw.shown_names();
  return names.empty() ? std::string() : names.front();
}

}  // namespace

bool uo_datawindow::user_select_row(long row, std::string_view column) {
  if (row < 1 || row > rowcount()) return false;
  const std::string col = column.empty() ? first_column(*this) : std::string(column);
  return as_user([&] { return click(row, col); });
}

bool uo_datawindow::user_double_click_row(long row, std::string_view column) {
  if (row < 1 || row > rowcount()) return false;
  const std::string col = column.empty() ? first_column(*this) : std::string(column);
  return as_user([&] { return doubleclick(row, col); });
}

bool uo_datawindow::user_click_button(long row, std::string_view button) {
  if (row < 0 || row > rowcount() || !button_shown(row, button)) return false;
  return as_user([&] { return click_button(row, button); });
}

bool uo_datawindow::user_menu(long row, std::string_view calltype) {
  if (row < 0 || row > rowcount()) return false;
  const auto& entries = callmenu_entries();
  if (std::none_of(entries.begin(), entries.end(), [&](const CallMenuEntry& e) { return e.calltype == calltype; }))
    return false;
  return as_user([&] {
    trigger_event("ue_callmenu", {Value(std::string(calltype)), Value(row)});
    return true;
  });
}

bool uo_datawindow::user_click_header(std::string_view column) {
  const dw::Column* found = nullptr;
  for (const dw::Column& c : definition().columns)
    if (same_name(c.name, column)) found = &c;
  if (!found) return false;
  const std::string header = found->header_name.empty() ? found->name + "_t" : found->header_name;
  return as_user([&] { return click(0, header); });
}

bool uo_datawindow::user_can_edit(std::string_view column) const {
  if (column_number(column) == 0) return false;
  const std::vector<std::string> names = shown_names();
  if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return same_name(n, column); }))
    return false;
  const dw::Column& c = definition().columns[static_cast<std::size_t>(column_number(column) - 1)];
  return !c.display_only;
}

bool uo_datawindow::user_edit(long row, std::string_view column, const std::string& text) {
  if (row < 1 || row > rowcount() || !user_can_edit(column)) return false;
  std::string data = text;
  const dw::Column& c = definition().columns[static_cast<std::size_t>(column_number(column) - 1)];
  if (!c.codes.empty()) {
    const auto item = std::find_if(c.codes.begin(), c.codes.end(), [&](const dw::Code& k) { return k.display == text; });
    if (item == c.codes.end()) return false;
    data = item->data;
  }
  return as_user([&] {
    setfocus();
    if (!click(row, column)) return false;
    set_edit_text(row, column, data);
    accepttext();
    return true;
  });
}

void uo_datawindow::add_properties(rt::Properties& out) const {
  rt::Control::add_properties(out);
  out.emplace_back("dataobject", Value(dataobject()));
  out.emplace_back("rowcount", Value(rowcount()));
  out.emplace_back("getrow", Value(getrow()));
  out.emplace_back("getcolumnname", Value(getcolumnname()));
  out.emplace_back("filter", Value(sheet_filter_));
  out.emplace_back("border", Value(border));
  out.emplace_back("hsplitscroll", Value(hsplitscroll));
  out.emplace_back("livescroll", Value(livescroll));
}

}  // namespace orvex::app
