#pragma once
// The columns of a user session read from GV$SESSION with its server
// process (GV$PROCESS), in select order, as the session list d_mon_session
// shows them: names, types, headers, display formats and alignment. An
// object whose statement selects the same session columns starts from this
// set and changes only what its own grid shows differently.

#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {

std::vector<dw::Column> session_columns();

}  // namespace orvex::tolmar
