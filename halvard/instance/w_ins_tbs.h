#pragma once
// w_ins_tbs: the tablespaces (d_ins_tbs_list) with their allocation and use
// by the usage metrics, their data or temp files and the space of their
// segments, sorted four ways by the "Sort" radios; below the list, for a
// double-clicked tablespace, the detail chosen in "조회항목": its usage trend
// over the last days of em_days (d_ins_tbs_use_grp, a graph), its space per
// table (d_ins_tbs_use_list, with "TABLE" to the table's information) or
// its files (d_ins_tbs_file_list). The list is retrieved only on the host's
// retrieve request.
//
// The detail grid keeps its object, with its binding and graph type, until
// another item needs another object. "TABLE" is answered only where the
// detail has table_owner and table_name; the graph-type command opens the
// chooser only where the detail has a graph.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_tbs : public app::w_zr_basesheet {
 public:
  w_ins_tbs();

  rt::RadioButton rb_tbs_name{"rb_tbs_name"};
  rt::RadioButton rb_tbs_size{"rb_tbs_size"};
  rt::RadioButton rb_use_size{"rb_use_size"};
  rt::RadioButton rb_use_rate{"rb_use_rate"};
  app::uo_datawindow dw_dtl{"dw_dtl"};
  rt::RadioButton rb_tbs{"rb_tbs"};
  rt::RadioButton rb_table{"rb_table"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_dw_memo{"st_dw_memo"};
  rt::EditMask em_days{"em_days"};
  rt::RadioButton rb_file{"rb_file"};
  rt::GroupBox gb_1{"gb_1"};
  rt::GroupBox gb_2{"gb_2"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void destroy() override;
  void ue_sort() override;
  void ue_changegraphtype() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void dw_dtl_ue_callmenu(std::string as_calltype, long al_row);
  void rb_tbs_name_clicked() { trigger_event("ue_sort"); }
  void rb_tbs_size_clicked() { trigger_event("ue_sort"); }
  void rb_use_size_clicked() { trigger_event("ue_sort"); }
  void rb_use_rate_clicked() { trigger_event("ue_sort"); }
  void rb_tbs_clicked();
  void rb_table_clicked();
  void rb_file_clicked();
  void em_days_modified();

 private:
  // The trend's explanation with the day count as em_days holds it.
  std::string trend_text() const;
  // Puts `object` into dw_dtl and binds it, unless it is there already.
  void set_detail(const char* object);
};

}  // namespace orvex::halvard
