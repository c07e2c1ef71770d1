#pragma once
// `f_com_replace`: a text with every occurrence of `find` replaced by
// `with`, left to right, the replacement never searched again. An empty or
// null `find` leaves the text as it is; a null text gives null.

#include "host/runtime/value.h"

namespace orvex::app {

Value f_com_replace(const Value& text, const Value& find, const Value& with);

}  // namespace orvex::app
