#pragma once
// Lets GoogleTest show a Value as its type and plain text in failure messages.

#include <ostream>

#include "host/runtime/value.h"

namespace orvex {

inline void PrintTo(const Value& v, std::ostream* os) {
  static const char* const kTypes[] = {"null", "bool", "number", "text", "date", "time", "datetime"};
  *os << kTypes[static_cast<int>(v.type())];
  if (!v.is_null()) *os << " \"" << v.to_string() << "\"";
  if (v.type() == ValueType::Time || v.type() == ValueType::DateTime)
    *os << " +" << v.as_datetime().microsecond() << "us";
}

}  // namespace orvex
