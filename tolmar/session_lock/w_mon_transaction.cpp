#include "tolmar/session_lock/w_mon_transaction.h"

#include "host/app/library.h"

namespace orvex::tolmar {

void w_mon_transaction::create() {
  w_zr_basesheet::create();
  set_design_size(4800, 2120);
  dw_base.move(18, 16);
  dw_base.resize(4750, 2080);
  dw_base.set_dataobject("d_mon_transaction_list");
}

ORVEX_WINDOW(w_mon_transaction)

}  // namespace orvex::tolmar
