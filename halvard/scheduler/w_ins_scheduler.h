#pragma once
// w_ins_scheduler: every scheduler job of the database (d_ins_scheduler),
// filtered on the client by owner, job name, state and enabled flag, and
// under it the run log of the current job (d_ins_scheduler_log). Its
// buttons open the job-script generator, for a user who may create jobs,
// and the maintenance task sheet.
//
// The base sheet retrieves the job list. Every change of a filter input
// builds the whole filter again, applies it, sorts by the grid's criteria of
// the moment and makes row 1 current, whose run log shows; a filter that
// leaves no job empties the run log. The typed texts enter the filter as
// escaped literals: a quote is a character to find.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_scheduler : public app::w_zr_basesheet {
 public:
  rt::SingleLineEdit sle_owner{"sle_owner"};
  rt::RadioButton rb_state_all{"rb_state_all"};
  rt::RadioButton rb_state_scheduled{"rb_state_scheduled"};
  app::uo_datawindow dw_dtl{"dw_dtl"};
  rt::StaticText st_2{"st_2"};
  rt::StaticText st_3{"st_3"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_1{"st_1"};
  rt::SingleLineEdit sle_job_name{"sle_job_name"};
  rt::StaticText st_4{"st_4"};
  rt::RadioButton rb_enabled_all{"rb_enabled_all"};
  rt::RadioButton rb_enabled_true{"rb_enabled_true"};
  rt::CommandButton cb_job{"cb_job"};
  rt::CommandButton cb_at{"cb_at"};
  rt::GroupBox gb_2{"gb_2"};

  // The filter expression of the inputs as they stand.
  std::string filter_text() const;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_filter() override;
  void dw_base_rowfocuschanged(long currentrow) override;
  void sle_owner_modified() { trigger_event("ue_filter"); }
  void sle_job_name_modified() { trigger_event("ue_filter"); }
  void rb_state_all_clicked() { trigger_event("ue_filter"); }
  void rb_state_scheduled_clicked() { trigger_event("ue_filter"); }
  void rb_enabled_all_clicked() { trigger_event("ue_filter"); }
  void rb_enabled_true_clicked() { trigger_event("ue_filter"); }
  void cb_job_clicked();
  void cb_at_clicked();
};

}  // namespace orvex::halvard
