#pragma once
// w_sql_accesspattern: how SQL reaches one table. The upper grid lists the
// table and its indexes with a month of segment reads; the main grid shows
// one of three views: every plan against the table's objects ("ALL"), the
// plans of one object with their statistics over a period ("OBJECT"), or
// the local instance's full scans of the table with a filter ("FULLSCAN").
// Opened with the owner in gst_parm.str 1 and the table in str 2 (the
// full-scan finder's "TABLEACCESS"), it queries that table at once; opened
// from the menu it starts on the session's schema and waits for a table.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_accesspattern : public app::w_zr_basesheet {
 public:
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_table_name{"sle_table_name"};
  rt::DropDownListBox ddlb_owner{"ddlb_owner"};
  rt::CommandButton cb_table_name{"cb_table_name"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  app::uo_datawindow dw_ind{"dw_ind"};
  rt::StaticText st_5{"st_5"}, st_6{"st_6"}, st_7{"st_7"}, st_8{"st_8"}, st_9{"st_9"}, st_10{"st_10"},
      st_11{"st_11"}, st_12{"st_12"}, st_13{"st_13"};
  app::uo_datawindow dw_plan{"dw_plan"};
  rt::StaticText st_click_msg{"st_click_msg"};
  rt::RadioButton rb_all{"rb_all"};
  rt::RadioButton rb_obj{"rb_obj"};
  rt::RadioButton rb_full{"rb_full"};
  rt::CheckBox cbx_except_unique_scan{"cbx_except_unique_scan"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};
  rt::CommandButton cb_table{"cb_table"};
  rt::StaticText st_14{"st_14"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::StaticText st_15{"st_15"};
  rt::GroupBox gb_3{"gb_3"};

  // The view: "ALL", "OBJECT" or "FULLSCAN"; written by wf_set_dw_object.
  std::string is_dw_type = "OBJECT";
  std::string is_owner;
  // The chosen table; empty while none is chosen.
  std::string is_table_name;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void key(long key, unsigned long keyflags) override;
  int wf_set_dw_object();
  long wf_object_retrieve(long row);

  void sle_table_name_modified();
  void cb_table_name_clicked();
  void ddlb_owner_selectionchanged(long index);
  void rb_clicked();
  void dw_ind_doubleclicked(long row, std::string dwo_name);
  void cbx_except_nonbiz_sql_clicked();
  void cb_table_clicked();
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override;

 private:
  void show_plan(long row);
  std::string data_class(long row) const;
};

}  // namespace orvex::sennic
