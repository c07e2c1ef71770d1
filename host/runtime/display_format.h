#pragma once
// The one display formatter: grid cells, computed fields and the runtime's
// String(value, format) all format through it.
//
// Pictures:
//   "[general]" (any letter case): the value's plain text.
//   "[shortdate]" is "yyyy-mm-dd", "[time]" is "hh:mm:ss"; they combine with
//   other text ("[shortdate] [time]").
//   Numbers: "#" optional digit, "0" required digit, "," thousands
//   separator, "." decimal point, "%" multiplies by 100 and shows the sign;
//   other characters (blanks included, also trailing ones) stand as written.
//   An all-"#" integer picture ("#", "####", "#,###") shows zero as empty.
//   Rounding is decimal, half away from zero, on the value's shortest
//   decimal form: 2.675 with "0.00" gives "2.68".
//   Dates and times: yyyy, yy, mm (month, or minutes after hh), dd, hh (24 h),
//   mm, ss, with any letter case ("YYYY-MM-DD HH:MM:SS"), other characters as
//   written.
//   A picture may hold two sections split by ";": the second for negatives.
// A picture that fits no rule shows the value's plain text; formatting never fails.
// A null value formats as "".

#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex {

std::string format_value(const Value& v, std::string_view picture);

}  // namespace orvex
