#pragma once
// w_sql_fullscan: the cached SQL of chosen owners and parsing schemas whose
// plans scan a table (or an index in full, fast full or skip mode) with a
// filter predicate, last active within a period. A double-click on a row
// opens the table's access patterns.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_fullscan : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  rt::DropDownListBox ddlb_owner{"ddlb_owner"};
  rt::DropDownListBox ddlb_schema{"ddlb_schema"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_4{"st_4"};
  rt::CheckBox cbx_show_sql{"cbx_show_sql"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};
  rt::StaticText st_5{"st_5"};
  rt::DropDownListBox ddlb_scan_type{"ddlb_scan_type"};
  rt::GroupBox gb_1{"gb_1"};

  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void ddlb_changed();
  void cbx_except_nonbiz_sql_clicked();
  void cbx_show_sql_clicked();
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;

 private:
  std::vector<std::string> owners_of(rt::DropDownListBox& list);
};

}  // namespace orvex::sennic
