#pragma once
// w_sql_search: finds SQL by fragments its full text holds and does not
// hold, by the beginnings of its SQL ID, module, action and parsing schema,
// by a period of activity and, in the shared pool, by the PL/SQL program
// that issues it (picked from the host's pick list); from the shared pool
// ("NOW", a row per cursor) or the workload repository ("HIST", a row per
// snapshot interval, instance and plan).

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_search : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ----------------------------------------
  rt::SingleLineEdit sle_incl_text1{"sle_incl_text1"};
  rt::SingleLineEdit sle_incl_text2{"sle_incl_text2"};
  rt::SingleLineEdit sle_incl_text3{"sle_incl_text3"};
  rt::SingleLineEdit sle_incl_text4{"sle_incl_text4"};
  rt::StaticText st_4{"st_4"};
  rt::StaticText st_5{"st_5"};
  rt::StaticText st_6{"st_6"};
  rt::StaticText st_7{"st_7"};
  rt::GroupBox gb_2{"gb_2"};
  rt::SingleLineEdit sle_expt_text1{"sle_expt_text1"};
  rt::SingleLineEdit sle_expt_text2{"sle_expt_text2"};
  rt::SingleLineEdit sle_expt_text3{"sle_expt_text3"};
  rt::SingleLineEdit sle_expt_text4{"sle_expt_text4"};
  rt::StaticText st_9{"st_9"};
  rt::StaticText st_10{"st_10"};
  rt::StaticText st_11{"st_11"};
  rt::StaticText st_12{"st_12"};
  rt::GroupBox gb_3{"gb_3"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::StaticText st_1{"st_1"};
  rt::SingleLineEdit sle_object_name{"sle_object_name"};
  rt::StaticText st_object_id{"st_object_id"};
  rt::CommandButton cb_object_name{"cb_object_name"};
  rt::SingleLineEdit sle_module{"sle_module"};
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_schema_name{"sle_schema_name"};
  rt::StaticText st_15{"st_15"};
  rt::SingleLineEdit sle_action{"sle_action"};
  rt::StaticText st_3{"st_3"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::StaticText st_8{"st_8"};
  rt::StaticText st_14{"st_14"};
  rt::CheckBox cbx_pgm{"cbx_pgm"};
  rt::GroupBox gb_1{"gb_1"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::GroupBox gb_4{"gb_4"};
  rt::CommandButton cb_scan{"cb_scan"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};

  // --- instance variables ---------------------------------------------------
  std::string is_data_cls = "NOW";
  // The object id of the program last picked, and the name the pick put
  // into sle_object_name: the id filters only while the field shows that
  // name.
  double id_object_id = 0;
  std::string is_object_name;

  // --- scripts ----------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
  void rb_now_clicked();
  void rb_hist_clicked();
  void cb_scan_clicked();
  void cb_object_name_clicked();
  void cbx_except_nonbiz_sql_clicked();

 private:
  void wf_data_cls(const char* data_cls, bool program);
};

}  // namespace orvex::sennic
