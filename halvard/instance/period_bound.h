#pragma once
// The bound of a period as the instance sheets pass a date-time edit to
// their queries.

#include "host/runtime/controls.h"
#include "host/runtime/value.h"

namespace orvex::halvard {

// The edit's text converted to a date-time; an edit the user emptied gives
// null, which matches no row, rather than the runtime's 1900-01-01 of an
// empty text.
Value period_bound(const rt::EditMask& em);

}  // namespace orvex::halvard
