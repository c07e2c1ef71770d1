#pragma once
// w_sql_literal: literal SQL in the shared pool. The statements of every
// instance are grouped by the first characters of their text; the groups of
// at least a number of distinct SQL IDs are listed under a one-row summary
// of the pool, and a double-click on a group lists its members.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_literal : public app::w_zr_basesheet {
 public:
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_6{"st_6"};
  rt::EditMask em_prefix_len{"em_prefix_len"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_count_limit{"em_count_limit"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  app::uo_datawindow dw_sum{"dw_sum"};
  rt::StaticText st_5{"st_5"};
  rt::StaticText st_7{"st_7"};
  app::uo_datawindow dw_dtl{"dw_dtl"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};

  void create() override;
  void ue_postopen() override;
  void ue_select() override;
  void dw_base_doubleclicked(long row, std::string dwo_name) override;
  void cbx_except_nonbiz_sql_clicked();

 private:
  // The edit's whole number within 10~1000; false, with a message naming
  // the range, when it holds none.
  bool read_limit(const rt::EditMask& edit, const char* caption, long& out);
};

}  // namespace orvex::sennic
