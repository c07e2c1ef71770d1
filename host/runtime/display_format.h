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
//   More integer digits than slots are all shown ("###" shows 12345); the
//   decimal point shows only when a decimal follows it ("#.##" shows 3 as
//   "3"); a minus sign goes in front of the first digit slot, and a value
//   that rounds to zero shows no sign.
//   Dates and times: yyyy, yy, mm (month, or minutes after hh), dd, hh (24 h),
//   mm, ss, with any letter case ("YYYY-MM-DD HH:MM:SS"), other characters as
//   written. Also: m, d, h, s without the leading zero; mm before ss is
//   minutes too; mmm/mmmm and ddd/dddd the English month and weekday name,
//   short and long; f to ffffff the fraction of the second; am/pm (or
//   AM/PM) turns hh to the 12-hour clock.
//   Texts: "@" takes the next character of the text (a blank once it is
//   used up), other characters stand as written ("@@@@-@@-@@"); a text under
//   any other picture is shown as it is.
//   A picture may hold two sections split by ";": the second for negatives.
//   A third section is for zero; the negative and zero sections show no
//   sign of their own and may be text alone ("#,##0;(#,##0);-").
//   "..." and \x stand as written, so "#" or ";" inside them are text; other
//   bracketed words ("[red]") are colours and are left out of the text.
// A picture that fits no rule shows the value's plain text; formatting never
// fails. A value under a picture of another kind (a text or a date under a
// number picture, a number under a date picture) shows its plain text, as do
// NaN and infinities.
// A null value formats as "".

#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex {

std::string format_value(const Value& v, std::string_view picture);

}  // namespace orvex
