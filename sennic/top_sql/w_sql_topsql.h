#pragma once
// w_sql_topsql: the first N SQL of a date range and daily time window on the
// chosen instances, ranked by one measure, from the workload repository
// ("HIST", with each SQL's share of DB time) or the shared pool ("NOW"),
// narrowed on the client by the non-business, average-time and
// average-gets filters. Below the list the current SQL shows in a panel
// (its text, schema, module, action and worksheet fields) or, with "Show
// Details" ticked, as its statistics per snapshot over the period.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_topsql : public app::w_zr_basesheet {
 public:
  // --- the form, in creation order ----------------------------------------
  app::uo_datawindow dw_sql{"dw_sql"};
  rt::EditMask em_limit_rows{"em_limit_rows"};
  rt::SingleLineEdit sle_sql_id{"sle_sql_id"};
  rt::StaticText st_8{"st_8"};
  rt::CheckBox cbx_show_dtl{"cbx_show_dtl"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  rt::EditMask em_fr_dt{"em_fr_dt"};
  rt::EditMask em_to_dt{"em_to_dt"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::StaticText st_11{"st_11"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  rt::GroupBox gb_node{"gb_node"};
  rt::CheckBox cbx_inc_text{"cbx_inc_text"};
  app::uo_datawindow dw_dtl{"dw_dtl"};
  rt::StaticText st_10{"st_10"};
  rt::DropDownListBox ddlb_sort{"ddlb_sort"};
  rt::StaticText st_3{"st_3"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_12{"st_12"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};
  rt::CheckBox cbx_avg_time{"cbx_avg_time"};
  rt::EditMask em_avg_time{"em_avg_time"};
  rt::CheckBox cbx_avg_gets{"cbx_avg_gets"};
  rt::EditMask em_avg_gets{"em_avg_gets"};
  rt::GroupBox gb_4{"gb_4"};

  // --- instance variables ---------------------------------------------------
  // The data class of the list's rows: "HIST" with d_sql_topsql_list,
  // "NOW" with d_sql_topsql_list_now.
  std::string is_data_cls = "HIST";

  // --- scripts ----------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_select() override;
  void ue_filter() override;
  void dw_base_rowfocuschanged(long currentrow) override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
  void rb_now_clicked();
  void rb_hist_clicked();
  void cbx_filter_clicked();
  void cbx_inc_text_clicked();
  void cbx_show_dtl_clicked();

  // The period as the edits hold it: the days as "yyyymmdd", the daily
  // window's bounds as "hhmm".
  struct Period {
    std::string fr_dt, to_dt, fr_tm, to_tm;
  };
  Period wf_period() const;

 private:
  // After a change of the list's object, the filters of the ticked boxes
  // apply to it again.
  void wf_swap(const char* data_cls, const char* dataobject);
};

}  // namespace orvex::sennic
