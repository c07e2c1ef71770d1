#pragma once
// w_sql_tuning: the SQL tuning worksheet of the connected database, one row
// per record file of its folder (the store's, sql_tuning_store.h). The user
// narrows the list by status, orders it three ways, finds a statement by
// name, edits the records in the grid and writes them back with "Apply",
// shows a record's stored SQL text and opens the SQL analysis sheet of a
// row's SQL ID for the last 30 days.

#include <map>
#include <string>
#include <vector>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_tuning : public app::w_zr_basesheet {
 public:
  rt::ListBox lb_file_list{"lb_file_list"};
  rt::CheckBox cbx_coll{"cbx_coll"};
  rt::CheckBox cbx_anal{"cbx_anal"};
  rt::CheckBox cbx_tune{"cbx_tune"};
  rt::CheckBox cbx_aply{"cbx_aply"};
  rt::CheckBox cbx_done{"cbx_done"};
  rt::CheckBox cbx_wdrw{"cbx_wdrw"};
  rt::CommandButton cb_1{"cb_1"};
  rt::RadioButton rb_biz{"rb_biz"};
  rt::RadioButton rb_sql{"rb_sql"};
  rt::RadioButton rb_sort{"rb_sort"};
  rt::SingleLineEdit sle_sql_name{"sle_sql_name"};
  rt::CommandButton cb_search{"cb_search"};
  rt::GroupBox gb_1{"gb_1"};
  rt::GroupBox gb_2{"gb_2"};

  void create() override;
  void ue_select() override;
  void ue_filter() override;
  void ue_sort() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;

  void status_clicked();
  void rb_biz_clicked();
  void rb_sql_clicked();
  void rb_sort_clicked();
  void cb_1_clicked();
  void sle_sql_name_modified();
  void cb_search_clicked();

  // The stored SQL text file of a row's record: the text (empty when the
  // file is missing or its name would leave the worksheet folder).
  std::string stored_text(long row);

 private:
  // Each record's fields as the last load or apply left them, by SQL UID:
  // "Apply" writes only the rows changed since, so an edit made elsewhere
  // to a record left unchanged here survives.
  std::map<std::string, std::vector<Value>> loaded_;
  std::vector<Value> row_fields(long row) const;
};

}  // namespace orvex::sennic
