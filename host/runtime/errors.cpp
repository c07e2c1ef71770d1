#include "host/runtime/errors.h"

namespace orvex::rt {

RuntimeError::RuntimeError(int number, const std::string& text)
    : std::runtime_error(text.empty() ? error_text(number) : text), number_(number) {}

std::string error_text(int number) {
  switch (number) {
    case kDivisionByZero: return "Division by zero";
    case kNullObjectReference: return "Null object reference";
    case kArrayBoundsExceeded: return "Array boundary exceeded";
    case kBadArrayIndex: return "Bad array index";
    case kNoParent: return "Object has no parent";
    case kFailedCall: return "Error calling external object function or event";
    default: return "Runtime error " + std::to_string(number);
  }
}

double divide(double dividend, double divisor) {
  if (divisor == 0) throw RuntimeError(kDivisionByZero, "");
  return dividend / divisor;
}

}  // namespace orvex::rt
