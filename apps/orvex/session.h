#pragma once
// `orvex session`: one browser session, what `orvex serve` starts for each
// tab. It speaks the session protocol (host/web/README.md) on standard
// input and output, one JSON object a line, and logs to standard error. Its
// clocks move with the wall clock: the runtime's (timers) and the database's,
// which starts at --now when given. It ends when its input ends.

#include <ostream>

namespace orvex::cli {

class Host;

int run_session(Host& host, std::ostream& out, std::ostream& err);

}  // namespace orvex::cli
