#include "tolmar/session_lock/w_mon_transaction.h"

#include "host/app/library.h"
#include "tolmar/session_lock/object_table.h"

namespace orvex::tolmar {

void w_mon_transaction::create() {
  w_zr_basesheet::create();
  set_design_size(4800, 2120);
  dw_base.move(18, 16);
  dw_base.resize(4750, 2080);
  dw_base.set_dataobject("d_mon_transaction_list");
}

void w_mon_transaction::destroy() {
  w_zr_basesheet::destroy();
  if (menuid() != nullptr) set_menuid(nullptr);
}

void w_mon_transaction::dw_base_ue_callmenu(std::string as_calltype, long al_row) {
  w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
  if (al_row < 1) return;
  // The list has no SQL ID: "SQLTEXT" and "SQLSTAT" have nothing to open.
  if (as_calltype == "TABLE")
    open_table_of_object(dw_base.getitemstring(al_row, "object_owner"), dw_base.getitemstring(al_row, "object_name"),
                         dw_base.getitemstring(al_row, "object_type"));
}

ORVEX_WINDOW(w_mon_transaction)

}  // namespace orvex::tolmar
