#include "sennic/tuning/w_sql_tuning.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/sql_tuning_store.h"
#include "host/datawindow/expression.h"
#include "host/runtime/code_page.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"

namespace orvex::sennic {

namespace fs = std::filesystem;

void w_sql_tuning::create() {
  w_zr_basesheet::create();
  is_org_window_title = "SQL Tuning Worksheet";
  dw_base.set_dataobject("d_sql_tuning_list");
  dw_base.move(23, 180);
  add(lb_file_list, {.x = 4000, .y = 20, .width = 400, .height = 120}).set_visible(false);
  add(cbx_coll, {.text = "Collect", .x = 50, .y = 68, .width = 224, .height = 72}).set_checked(true);
  add(cbx_anal, {.text = "Analysis", .x = 279, .y = 68, .width = 242, .height = 72}).set_checked(true);
  add(cbx_tune, {.text = "Tuning", .x = 526, .y = 68, .width = 219, .height = 72}).set_checked(true);
  add(cbx_aply, {.text = "Apply", .x = 750, .y = 68, .width = 201, .height = 72}).set_checked(true);
  add(cbx_done, {.text = "Finish", .x = 956, .y = 68, .width = 201, .height = 72}).set_checked(true);
  add(cbx_wdrw, {.text = "Hold", .x = 1162, .y = 68, .width = 178, .height = 72}).set_checked(true);
  add(cb_1, {.text = "Apply", .x = 1385, .y = 48, .width = 270, .height = 100});
  add(rb_biz, {.text = "Biz Name, Sort Order, SQL Name", .x = 2651, .y = 68, .width = 873, .height = 72})
      .set_checked(true);
  add(rb_sql, {.text = "SQL Name, Sort Order", .x = 3529, .y = 68, .width = 626, .height = 72});
  add(rb_sort, {.text = "Sort Order, SQL Name", .x = 4160, .y = 68, .width = 626, .height = 72});
  add(sle_sql_name, {.x = 1687, .y = 56, .width = 613, .height = 84});
  add(cb_search, {.text = "Search", .x = 2313, .y = 48, .width = 283, .height = 100});
  add(gb_1, {.text = "SQL Status", .x = 23, .y = 4, .width = 1344, .height = 160});
  add(gb_2, {.text = "Sort", .x = 2624, .y = 4, .width = 2190, .height = 160});
  for (rt::CheckBox* box : {&cbx_coll, &cbx_anal, &cbx_tune, &cbx_aply, &cbx_done, &cbx_wdrw})
    bind(*box, "clicked", &w_sql_tuning::status_clicked);
  bind(rb_biz, "clicked", &w_sql_tuning::rb_biz_clicked);
  bind(rb_sql, "clicked", &w_sql_tuning::rb_sql_clicked);
  bind(rb_sort, "clicked", &w_sql_tuning::rb_sort_clicked);
  bind(cb_1, "clicked", &w_sql_tuning::cb_1_clicked);
  bind(sle_sql_name, "modified", &w_sql_tuning::sle_sql_name_modified);
  bind(cb_search, "clicked", &w_sql_tuning::cb_search_clicked);
}

std::vector<Value> w_sql_tuning::row_fields(long row) const {
  std::vector<Value> out;
  for (const app::TuningField& f : app::tuning_fields()) out.push_back(dw_base.getitem(row, rt::lower(f.name)));
  return out;
}

void w_sql_tuning::ue_select() {
  dw_base.setredraw(false);
  // Each level of the worksheet folder is made when missing.
  std::string ls_path = app::root_file_path + "tuning";
  fs::path folder;
  try {
    for (const std::string& part : {std::string(), "\\" + app::gs_db_section, std::string("\\SQL")}) {
      ls_path += part;
      folder = app::app_path(ls_path);
      std::error_code ec;
      if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    }
  } catch (const rt::RuntimeError&) {
    folder.clear();  // a section name that would leave the folder lists nothing
  }
  if (folder.empty()) lb_file_list.reset();
  else lb_file_list.dirlist(folder / "SQL???.sql", 0);
  loaded_.clear();
  // The listing ignores letter case; the store takes "SQL" + three
  // characters + ".sql" as written, so only those names are records.
  for (long i = lb_file_list.total_items(); i >= 1; --i) {
    const std::string item = lb_file_list.item(i);
    if (item.compare(0, 3, "SQL") != 0 || item.compare(item.size() - 4, 4, ".sql") != 0) lb_file_list.delete_item(i);
  }
  // A get for row 1 empties the grid first, so the rows are exactly the
  // files listed.
  if (lb_file_list.total_items() == 0) dw_base.reset();
  for (long i = 1; i <= lb_file_list.total_items(); ++i) {
    const std::string item = lb_file_list.item(i);
    const std::string key = item.substr(0, item.size() - 4);
    app::f_com_tun_sql_get(Value(key), dw_base, i);
    loaded_[dw_base.getitemstring(i, "sql_uid").to_string()] = row_fields(i);
  }
  dw_base.setredraw(true);
  sle_sql_name.setfocus();
}

void w_sql_tuning::ue_filter() {
  w_zr_basesheet::ue_filter();
  std::string ls_filter = "1 = 2";
  const std::pair<rt::CheckBox*, const char*> boxes[] = {{&cbx_coll, "Collect"}, {&cbx_anal, "Analysis"},
                                                         {&cbx_tune, "Tuning"},  {&cbx_aply, "Apply"},
                                                         {&cbx_done, "Finish"},  {&cbx_wdrw, "Hold"}};
  for (const auto& [box, code] : boxes)
    if (box->checked()) ls_filter += std::string(" OR sql_status = '") + code + "'";
  dw_base.setfilter(ls_filter);
  dw_base.filter();
  dw_base.sort();
}

void w_sql_tuning::ue_sort() {
  w_zr_basesheet::ue_sort();
  std::string ls_sort;
  if (rb_biz.checked()) ls_sort = "biz_name, sort_order, sql_name";
  else if (rb_sql.checked()) ls_sort = "sql_name, sort_order";
  else if (rb_sort.checked()) ls_sort = "sort_order, sql_name";
  dw_base.setsort(ls_sort);
  dw_base.sort();
}

void w_sql_tuning::status_clicked() { trigger_event("ue_filter"); }
void w_sql_tuning::rb_biz_clicked() {
  if (rb_biz.checked()) trigger_event("ue_sort");
}
void w_sql_tuning::rb_sql_clicked() {
  if (rb_sql.checked()) trigger_event("ue_sort");
}
void w_sql_tuning::rb_sort_clicked() {
  if (rb_sort.checked()) trigger_event("ue_sort");
}

void w_sql_tuning::cb_1_clicked() {
  for (long row = 1; row <= dw_base.rowcount(); ++row) {
    const std::string uid = dw_base.getitemstring(row, "sql_uid").to_string();
    std::vector<Value> now = row_fields(row);
    const auto was = loaded_.find(uid);
    if (was != loaded_.end() && was->second == now) continue;
    if (app::f_com_tun_sql_set(Value(uid), dw_base, row) == 1) loaded_[uid] = row_fields(row);
  }
}

void w_sql_tuning::sle_sql_name_modified() { cb_search.trigger_event("clicked"); }

void w_sql_tuning::cb_search_clicked() {
  const Value ls_text = rt::Trim(Value(sle_sql_name.text()));
  if (app::f_com_isnull(ls_text)) return;
  const long ll_rows = dw_base.rowcount();
  if (ll_rows == 0) return;
  dw_base.getselectedrow(0);
  // The text is data: written as a literal of the expression, quotes and
  // all, it can only be searched for.
  const long ll_found =
      dw_base.find("Pos(sql_name, " + dw::quote_text(ls_text.to_string()) + ") > 0", 1, ll_rows);
  // The row found becomes the current one, brought into view.
  if (ll_found >= 1) dw_base.scrolltorow(ll_found);
}

void w_sql_tuning::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  dw_base.trigger_event("ue_callmenu", {Value("SQLSTAT"), Value(row)});
}

// "SQLSTAT" opens the SQL analysis sheet on current data for the last 30
// days; the worklist answers no other call type.
void w_sql_tuning::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  if (al_row < 1 || as_calltype != "SQLSTAT") return;
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
}

w_sql_tuning::SqlHandover w_sql_tuning::sql_handover(const app::uo_datawindow&, long) {
  return {.data_cls = "NOW",
          .fr_tm = rt::String(app::f_com_sysdate(-30), "yyyymmddhhmm"),
          .to_tm = rt::String(app::f_com_sysdate(0), "yyyymmddhhmm")};
}

std::string w_sql_tuning::stored_text(long row) {
  const std::string ls_uid = dw_base.getitemstring(row, "sql_uid").to_string();
  const std::string ls_id = dw_base.getitemstring(row, "sql_id").to_string();
  const std::string ls_folder = app::tuning_sql_folder_text();
  try {
    const fs::path folder = app::app_path(ls_folder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    // The name comes from the record: one that would leave the folder
    // names no file of it, and the viewer opens empty.
    const fs::path file = app::app_file(ls_folder, ls_uid + "-" + ls_id + ".sql");
    if (!fs::is_regular_file(file, ec)) return {};
    return rt::read_text_file_by_mark(file).value_or(std::string());
  } catch (const rt::RuntimeError&) {
    return {};
  }
}

void w_sql_tuning::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name != "b_text" || row < 1) return;
  app::f_com_showtext(Value(stored_text(row)));
}

ORVEX_WINDOW(w_sql_tuning)

}  // namespace orvex::sennic
