#pragma once
// w_ins_db_feature_usage: the database's feature usage statistics
// (d_ins_db_feature_usage), narrowed on the client by a part of the name,
// features in use now and features ever detected. Each filter control posts
// the filter, which reads the controls as they stand when it runs.

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_db_feature_usage : public app::w_zr_basesheet {
 public:
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_feature_name{"sle_feature_name"};
  rt::StaticText st_6{"st_6"};
  rt::RadioButton rb_used_all{"rb_used_all"};
  rt::RadioButton rb_used_true{"rb_used_true"};
  rt::CheckBox cbx_detected_usages{"cbx_detected_usages"};
  rt::GroupBox gb_4{"gb_4"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_filter() override;
  void filter_control_changed() { post_event("ue_filter"); }
};

}  // namespace orvex::halvard
