#pragma once
// w_mon_ash: the monitoring library's active-session-history sheet. It is
// the host's w_ana_ash as it stands: form, opening, retrieval, filters,
// drill-downs and teardown are all the ancestor's.

#include "host/app/w_ana_ash.h"

namespace orvex::tolmar {

class w_mon_ash : public app::w_ana_ash {};

}  // namespace orvex::tolmar
