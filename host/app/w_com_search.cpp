#include "host/app/w_com_search.h"

#include <algorithm>

#include "host/app/f_com_search.h"

#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

namespace {

// The kind and text the next list opens on (the runtime passes one value).
struct Pending {
  std::string kind, text, filter;
};
Pending& pending() {
  static Pending p;
  return p;
}

}  // namespace

std::string search_object(const std::string& kind) {
  if (kind == "METRICNAME") return "d_com_search_metricname";
  if (kind == "PROGRAMNAME") return "d_com_search_programname";
  if (kind == "TABLENAME") return "d_com_search_tablename";
  if (kind == "USERNAME") return "d_com_search_username";
  if (kind == "PRIVILEGE") return "d_com_search_privilege";
  return "";
}

long search_matches(const std::string& kind, const std::string& text, std::string* greatest,
                    const std::string& filter) {
  if (greatest) greatest->clear();
  dw::DataWindow list;
  if (search_object(kind).empty() || list.set_dataobject(search_object(kind)) != 1) return -1;
  list.settransobject(sqlnow);
  const long n = list.definition().args.size() > 1 ? list.retrieve(Value(text), Value(filter)) : list.retrieve(Value(text));
  if (greatest)
    for (long r = 1; r <= n; ++r) *greatest = std::max(*greatest, list.getitem(r, 1).to_string());
  return n;
}

void open_search_list(const std::string& kind, const std::string& text, const std::string& filter) {
  pending() = {kind, text, filter};
  rt::runtime().open_window("w_com_search");
  pending() = {};
}

void w_com_search::create() {
  set_window_type(rt::WindowType::Response);
  set_title("Search");
  add(st_text, {.text = "Search :", .x = 30, .y = 36, .width = 240, .height = 64});
  add(sle_text, {.x = 280, .y = 24, .width = 1400, .height = 84});
  add(cb_search, {.text = "Search", .x = 1700, .y = 20, .width = 300, .height = 92});
  add(dw_list, {.x = 30, .y = 130, .width = 1970, .height = 1300});
  add(cb_ok, {.text = "OK", .x = 1340, .y = 1460, .width = 300, .height = 92});
  add(cb_cancel, {.text = "Cancel", .x = 1700, .y = 1460, .width = 300, .height = 92}).set_cancel(true);
  cb_search.set_default(true);
  bind(cb_search, "clicked", &w_com_search::cb_search_clicked);
  bind(cb_ok, "clicked", &w_com_search::cb_ok_clicked);
  bind(cb_cancel, "clicked", &w_com_search::cb_cancel_clicked);
  bind(dw_list, "doubleclicked", &w_com_search::dw_list_doubleclicked);
}

void w_com_search::open() {
  kind_ = pending().kind;
  filter_ = pending().filter;
  set_title("Search - " + kind_);
  sle_text.set_text(pending().text);
  if (dw_list.set_dataobject(search_object(kind_)) != 1) return;
  dw_list.settransobject(sqlnow);
  list();
}

void w_com_search::list() {
  if (dw_list.definition().args.size() > 1)
    dw_list.retrieve(Value(sle_text.text()), Value(filter_));
  else
    dw_list.retrieve(Value(sle_text.text()));
}

void w_com_search::cb_search_clicked() { list(); }

void w_com_search::cb_ok_clicked() { pick(dw_list.getrow()); }

void w_com_search::dw_list_doubleclicked(long row, std::string) { pick(row); }

void w_com_search::cb_cancel_clicked() { close(); }

void w_com_search::pick(long row) {
  if (row < 1 || row > dw_list.rowcount()) return;
  const std::size_t columns = dw_list.definition().columns.size();
  for (std::size_t c = 1; c <= columns; ++c)
    gst_parm.str.set(static_cast<long>(c), rt::String(dw_list.getitem(row, static_cast<int>(c))).to_string());
  close_with_return(dw_list.getitem(row, 1));
}

std::vector<std::string> w_com_search::entries() const {
  std::vector<std::string> out;
  for (long r = 1; r <= dw_list.rowcount(); ++r) out.push_back(dw_list.getitem(r, 1).to_string());
  return out;
}

bool w_com_search::choose(const std::string& text) {
  for (long r = 1; r <= dw_list.rowcount(); ++r)
    if (dw_list.getitem(r, 1).to_string() == text) {
      dw_list.user_select_row(r);
      cb_ok.user_click();
      return true;
    }
  return false;
}

ORVEX_WINDOW_HANDED_OVER(w_com_search, "a kind of list (metrics, programs, tables, users or roles) and a text",
                         "a sheet's search button (in w_sql_search the button cb_object_name, in w_mon_res "
                         "cb_stat_name)")

}  // namespace orvex::app
