#include "host/runtime/display_format.h"

namespace orvex {

std::string format_value(const Value& v, std::string_view) { return v.to_string(); }

}  // namespace orvex
