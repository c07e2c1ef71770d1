#pragma once
// w_mon_transaction: the open transactions of the user sessions of every
// instance (d_mon_transaction_list). The base sheet binds and retrieves the
// grid (its own ue_select); a row opens the table information of the object
// on whose row its session waits.

#include "host/app/w_zr_basesheet.h"

namespace orvex::tolmar {

class w_mon_transaction : public app::w_zr_basesheet {
 public:
  // --- scripts ------------------------------------------------------------
  void create() override;
};

}  // namespace orvex::tolmar
