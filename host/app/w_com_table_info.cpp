#include "host/app/w_com_table_info.h"

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/functions.h"

namespace orvex::app {

void w_com_table_info::create() {
  set_title("Table Information");
  set_design_size(4000, 2600);
  w_zr_basesheet::create();
  add(st_owner, {.text = "Owner : ", .x = 20, .y = 24, .width = 220, .height = 64});
  add(sle_owner, {.x = 250, .y = 16, .width = 600, .height = 80});
  add(st_table, {.text = "Table Name : ", .x = 900, .y = 24, .width = 320, .height = 64});
  add(sle_table, {.x = 1230, .y = 16, .width = 900, .height = 80});
  add(cb_retrieve, {.text = "Retrieve", .x = 2200, .y = 12, .width = 360, .height = 92});
  cb_retrieve.set_default(true);
  // dw_base: the table's statistics, one row.
  dw_base.move(20, 120);
  dw_base.resize(3960, 240);
  dw_base.ib_vresize = false;
  dw_base.set_dataobject("d_com_table_info");
  add(dw_columns, {.x = 20, .y = 380, .width = 3960, .height = 1200});
  dw_columns.ib_hresize = true;
  dw_columns.set_dataobject("d_com_table_columns");
  add(dw_indexes, {.x = 20, .y = 1600, .width = 3960, .height = 980});
  dw_indexes.ib_hresize = true;
  dw_indexes.ib_vresize = true;
  dw_indexes.set_dataobject("d_com_table_indexes");
  bind(cb_retrieve, "clicked", &w_com_table_info::cb_retrieve_clicked);
}

void w_com_table_info::open() {
  w_zr_basesheet::open();
  if (!gst_parm.str.empty()) {
    sle_owner.set_text(gst_parm.str.value(1).to_string());
    sle_table.set_text(gst_parm.str.value(2).to_string());
    f_com_parm_init();
  }
}

// Names are looked up as the dictionary holds them: in upper case unless
// typed in double quotes.
void w_com_table_info::ue_select() {
  const auto dictionary_name = [](const std::string& typed) {
    if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"') return typed.substr(1, typed.size() - 2);
    return rt::upper(typed);
  };
  const std::string owner = dictionary_name(sle_owner.text());
  const std::string table = dictionary_name(sle_table.text());
  set_keyed_title(table.empty() ? "" : owner + "." + table);
  dw_base.retrieve(owner, table);
  dw_columns.retrieve(owner, table);
  dw_indexes.retrieve(owner, table);
}

void w_com_table_info::cb_retrieve_clicked() { trigger_event("ue_select"); }

ORVEX_WINDOW_HANDED_OVER(w_com_table_info, "a table (its owner and name)",
                         "a grid's TABLE menu entry (in w_mon_session the row button b_table)")

}  // namespace orvex::app
