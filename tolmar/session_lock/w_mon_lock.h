#pragma once
// w_mon_lock: the TX and TM locks of the user sessions of every instance, one
// row per lock (d_mon_lock_list) or one row per locked object and session
// (d_mon_lock_object_list), as the radio buttons choose at the next
// retrieval. A row opens the text or the analysis of its session's SQL, or
// the table information of its object.

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::tolmar {

class w_mon_lock : public app::w_zr_basesheet {
 public:
  rt::RadioButton rb_lock{"rb_lock"};
  rt::RadioButton rb_object{"rb_object"};
  rt::GroupBox gb_2{"gb_2"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_select() override;
};

}  // namespace orvex::tolmar
