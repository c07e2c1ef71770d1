#pragma once
// w_ins_alert_log: the alert log of a period (d_ins_alert_log), today so
// far by the database's clock when it opens, the ORA- errors only unless
// the box is cleared, narrowed by a text the message holds. It reads the
// log when asked and when the message text is committed, never at opening.

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_alert_log : public app::w_zr_basesheet {
 public:
  rt::StaticText st_3{"st_3"};
  rt::SingleLineEdit sle_msg{"sle_msg"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_2{"st_2"};
  rt::CheckBox cbx_err_yn{"cbx_err_yn"};
  rt::GroupBox gb_1{"gb_1"};

  w_ins_alert_log() { ib_start_retrieve = false; }

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void sle_msg_modified() { trigger_event("ue_select"); }
};

}  // namespace orvex::halvard
