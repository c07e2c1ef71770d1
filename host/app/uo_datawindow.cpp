#include "host/app/uo_datawindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "host/app/globals.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

namespace {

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

uo_datawindow::uo_datawindow(std::string name) : dw::DataWindowControl(std::move(name)) { connect_hooks(); }

uo_datawindow::~uo_datawindow() {
  if (gdw_active == this) gdw_active = nullptr;
}

void uo_datawindow::connect_hooks() {
  // The plain control raises the events; the host selects the current row
  // first and notes the grid the user clicked.
  on_rowfocuschanged = [this, raise = on_rowfocuschanged](long row) {
    if (ib_rowselect) {
      DataWindow::selectrow(0, false);
      if (row > 0) DataWindow::selectrow(row, true);
    }
    raise(row);
  };
  on_clicked = [this, raise = on_clicked](long row, const std::string& object) {
    gdw_active = this;
    if (row == 0) header_sort(object);
    raise(row, object);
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
  return DataWindowControl::retrieve_with(args);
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
    if (!same_name(header_of(c), object)) continue;
    sort_ascending_ = same_name(sort_column_, c.name) ? !sort_ascending_ : true;
    sort_column_ = c.name;
    if (DataWindow::setsort(c.name + (sort_ascending_ ? " A" : " D")) == 1) DataWindow::sort();
    return;
  }
}

bool uo_datawindow::as_user(const std::function<bool()>& action) {
  return DataWindowControl::as_user([&] {
    gdw_active = this;
    return action();
  });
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

void uo_datawindow::add_properties(rt::Properties& out) const {
  DataWindowControl::add_properties(out);
  out.emplace_back("filter", Value(sheet_filter_));
}

}  // namespace orvex::app
