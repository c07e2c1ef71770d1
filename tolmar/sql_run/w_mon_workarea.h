#pragma once
// w_mon_workarea: the SQL work areas of every instance in one grid, in one
// of three views chosen with the radio buttons: the work areas active now
// with their sessions, the cached ones that ran in one pass or in several
// with their cursors, and the histogram of executions by optimal size. The
// rows of the first two views open the SQL text viewer ("Text") and the SQL
// analysis sheet ("SQL") for their SQL ID; the one-pass/multi-pass view can
// hide non-business SQL.

#include <string>

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_workarea : public app::w_zr_basesheet {
 public:
  rt::RadioButton rb_wa_active{"rb_wa_active"};
  rt::RadioButton rb_wa{"rb_wa"};
  rt::RadioButton rb_wa_histogram{"rb_wa_histogram"};
  rt::CheckBox cbx_except_nonbiz_sql{"cbx_except_nonbiz_sql"};
  rt::GroupBox gb_2{"gb_2"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_select() override;
  void cbx_except_nonbiz_sql_clicked();
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  SqlHandover sql_handover(const app::uo_datawindow& grid, long row) override;
};

}  // namespace orvex::tolmar
