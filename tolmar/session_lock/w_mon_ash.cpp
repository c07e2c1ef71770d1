#include "tolmar/session_lock/w_mon_ash.h"

#include "host/app/library.h"

namespace orvex::tolmar {

void w_mon_ash::destroy() {
  w_ana_ash::destroy();
  if (menuid() != nullptr) set_menuid(nullptr);
}

ORVEX_WINDOW(w_mon_ash)

}  // namespace orvex::tolmar
