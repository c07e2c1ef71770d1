#pragma once
// w_ins_optstat_operation: the optimizer statistics operations of a period
// (d_ins_optstat_operation), the last seven days when it opens, those
// holding an include text and not an exclude text ("table" at first).
// Read when asked, and at once when the exclude text is committed.

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_optstat_operation : public app::w_zr_basesheet {
 public:
  rt::StaticText st_3{"st_3"};
  rt::SingleLineEdit sle_exc_oper{"sle_exc_oper"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_inc_oper{"sle_inc_oper"};
  rt::StaticText st_4{"st_4"};
  rt::GroupBox gb_1{"gb_1"};

  w_ins_optstat_operation() { ib_start_retrieve = false; }

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void sle_exc_oper_modified() { trigger_event("ue_select"); }
};

}  // namespace orvex::halvard
