#pragma once
// w_mon_ash: the monitoring library's active-session-history sheet. It is
// the host's w_ana_ash as it stands: form, opening, retrieval, filters and
// drill-downs are all the ancestor's; `create` is the ancestor's too.

#include "host/app/w_ana_ash.h"

namespace orvex::tolmar {

class w_mon_ash : public app::w_ana_ash {
 public:
  void destroy() override;
};

}  // namespace orvex::tolmar
