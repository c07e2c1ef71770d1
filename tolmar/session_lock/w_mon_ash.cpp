#include "tolmar/session_lock/w_mon_ash.h"

#include "host/app/library.h"

namespace orvex::tolmar {

ORVEX_WINDOW(w_mon_ash)

}  // namespace orvex::tolmar
