#pragma once
// w_sql_compare: one measure of two SQL IDs per day of a date range, within
// a daily window, on all instances or one, as sums or per-execution
// averages from the workload repository, drawn as one graph, with each SQL
// ID's total and their difference.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_compare : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ----------------------------------------
  rt::RadioButton rb_avg{"rb_avg"};
  rt::RadioButton rb_sum{"rb_sum"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_4{"st_4"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::StaticText st_11{"st_11"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_sql_id1{"st_sql_id1"};
  rt::StaticText st_sql_id2{"st_sql_id2"};
  rt::GroupBox gb_2{"gb_2"};
  rt::SingleLineEdit sle_sql_id2{"sle_sql_id2"};
  rt::SingleLineEdit sle_sql_id1{"sle_sql_id1"};
  rt::RadioButton rb_time{"rb_time"};
  rt::RadioButton rb_exec{"rb_exec"};
  rt::RadioButton rb_gets{"rb_gets"};
  rt::RadioButton rb_read{"rb_read"};
  rt::RadioButton rb_cput{"rb_cput"};
  rt::RadioButton rb_wait{"rb_wait"};
  rt::RadioButton rb_iowt{"rb_iowt"};
  rt::RadioButton rb_ccwt{"rb_ccwt"};
  rt::RadioButton rb_apwt{"rb_apwt"};
  rt::RadioButton rb_clwt{"rb_clwt"};
  rt::RadioButton rb_all{"rb_all"};
  rt::RadioButton rb_node2{"rb_node2"};
  rt::RadioButton rb_node3{"rb_node3"};
  rt::RadioButton rb_node1{"rb_node1"};
  rt::GroupBox gb_3{"gb_3"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_5{"st_5"};
  rt::StaticText st_6{"st_6"};
  rt::StaticText st_7{"st_7"};
  rt::CommandButton cb_1{"cb_1"};
  rt::CommandButton cb_2{"cb_2"};
  rt::SingleLineEdit sle_val1{"sle_val1"};
  rt::SingleLineEdit sle_val2{"sle_val2"};
  rt::SingleLineEdit sle_diff{"sle_diff"};
  rt::GroupBox gb_4{"gb_4"};
  rt::StaticText st_10{"st_10"};

  // --- instance variables ---------------------------------------------------
  std::string is_item_name = "TIME";
  std::string is_item_fullname;

  // --- scripts ----------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void ue_changegraphtype() override;
  void wf_set_item(const rt::RadioButton& arb_item);
  void cb_1_clicked();
  void cb_2_clicked();

 private:
  void wf_open_sql(const rt::SingleLineEdit& sql_id);
  std::string wf_period_bound(const rt::EditMask& dt, const rt::EditMask& tm) const;
};

}  // namespace orvex::sennic
