// The plain functions of the expression language. Text, conversion and
// format functions are the runtime's own, rounding is the display
// formatter's; the few the runtime lacks (dates' parts, Abs, Round,
// Truncate, RGB) are defined here on top of them.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "host/datawindow/expression_tree.h"
#include "host/runtime/display_format.h"
#include "host/runtime/functions.h"

namespace orvex::dw {

namespace {

using A = const Value* const*;

Value fn_isnull(A a, int) { return Value(a[0]->is_null()); }
Value fn_isnumber(A a, int) { return rt::IsNumber(*a[0]); }
Value fn_isdate(A a, int) { return rt::IsDate(*a[0]); }
Value fn_dec(A a, int) { return rt::Dec(*a[0]); }
Value fn_integer(A a, int) { return rt::Integer(*a[0]); }
Value fn_long(A a, int) { return rt::Long(*a[0]); }
Value fn_upper(A a, int) { return rt::Upper(*a[0]); }
Value fn_lower(A a, int) { return rt::Lower(*a[0]); }
Value fn_left(A a, int) { return rt::Left(*a[0], *a[1]); }
Value fn_right(A a, int) { return rt::Right(*a[0], *a[1]); }
Value fn_len(A a, int) { return rt::Len(*a[0]); }
Value fn_trim(A a, int) { return rt::Trim(*a[0]); }
Value fn_replace(A a, int) { return rt::Replace(*a[0], *a[1], *a[2], *a[3]); }
Value fn_date(A a, int) { return rt::Date(*a[0]); }

Value fn_pos(A a, int n) { return n == 2 ? rt::Pos(*a[0], *a[1]) : rt::Pos(*a[0], *a[1], *a[2]); }
Value fn_mid(A a, int n) { return n == 2 ? rt::Mid(*a[0], *a[1]) : rt::Mid(*a[0], *a[1], *a[2]); }
Value fn_string(A a, int n) { return n == 1 ? rt::String(*a[0]) : rt::String(*a[0], *a[1]); }

// The parts of a date, a time or a date-time; null for anything else.
template <int (DateTime::*part)() const>
Value fn_date_part(A a, int) {
  if (!a[0]->is_stamp()) return Value();
  return Value((a[0]->as_datetime().*part)());
}

Value fn_abs(A a, int) {
  if (!a[0]->is_number()) return Value();
  return Value(std::fabs(a[0]->as_number()));
}

// The number of decimals of Round and Truncate: a whole number 0..18.
bool decimals_of(const Value& v, int& out) {
  if (!v.is_number()) return false;
  const double d = v.as_number();
  if (!(d >= 0 && d <= 18) || d != std::trunc(d)) return false;
  out = static_cast<int>(d);
  return true;
}

// Decimal rounding is the display formatter's: half away from zero on the
// shortest decimal form, so Round(2.675, 2) is 2.68.
Value fn_round(A a, int) {
  int places = 0;
  if (!a[0]->is_number() || !decimals_of(*a[1], places) || !std::isfinite(a[0]->as_number())) {
    return Value();
  }
  std::string picture = "0";
  if (places > 0) {
    picture += '.';
    picture.append(static_cast<std::size_t>(places), '0');
  }
  double out = 0;
  if (!rt::parse_number(format_value(*a[0], picture), out)) return Value();
  return Value(out);
}

// Cuts the shortest decimal form after the given decimals, toward zero:
// Truncate(0.29, 2) is 0.29, not the 0.28 that binary scaling would give.
Value fn_truncate(A a, int) {
  int places = 0;
  if (!a[0]->is_number() || !decimals_of(*a[1], places) || !std::isfinite(a[0]->as_number())) {
    return Value();
  }
  std::string text = number_to_text(a[0]->as_number());
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    text.resize(places > 0 ? std::min(text.size(), point + 1 + static_cast<std::size_t>(places))
                           : point);
  }
  double out = 0;
  if (!rt::parse_number(text, out)) return Value();
  return Value(out == 0 ? 0.0 : out);  // no negative zero
}

// A colour as the runtime encodes it: red + 256 * green + 65536 * blue,
// each part a whole number 0..255; null when a part is not.
Value fn_rgb(A a, int) {
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    if (!a[i]->is_number()) return Value();
    const double p = std::trunc(a[i]->as_number());
    if (!(p >= 0 && p <= 255)) return Value();
    parts[i] = p;
  }
  return Value(parts[0] + 256 * parts[1] + 65536 * parts[2]);
}

using K = FunctionInfo::Kind;

const FunctionInfo kFunctions[] = {
    {"if", 3, 3, K::If, nullptr, Aggregate::Sum},
    {"isnull", 1, 1, K::Plain, fn_isnull, Aggregate::Sum},
    {"isnumber", 1, 1, K::Plain, fn_isnumber, Aggregate::Sum},
    {"isdate", 1, 1, K::Plain, fn_isdate, Aggregate::Sum},
    {"dec", 1, 1, K::Plain, fn_dec, Aggregate::Sum},
    {"integer", 1, 1, K::Plain, fn_integer, Aggregate::Sum},
    {"long", 1, 1, K::Plain, fn_long, Aggregate::Sum},
    {"pos", 2, 3, K::Plain, fn_pos, Aggregate::Sum},
    {"upper", 1, 1, K::Plain, fn_upper, Aggregate::Sum},
    {"lower", 1, 1, K::Plain, fn_lower, Aggregate::Sum},
    {"left", 2, 2, K::Plain, fn_left, Aggregate::Sum},
    {"right", 2, 2, K::Plain, fn_right, Aggregate::Sum},
    {"mid", 2, 3, K::Plain, fn_mid, Aggregate::Sum},
    {"len", 1, 1, K::Plain, fn_len, Aggregate::Sum},
    {"trim", 1, 1, K::Plain, fn_trim, Aggregate::Sum},
    {"replace", 4, 4, K::Plain, fn_replace, Aggregate::Sum},
    {"string", 1, 2, K::Plain, fn_string, Aggregate::Sum},
    {"date", 1, 1, K::Plain, fn_date, Aggregate::Sum},
    {"year", 1, 1, K::Plain, fn_date_part<&DateTime::year>, Aggregate::Sum},
    {"month", 1, 1, K::Plain, fn_date_part<&DateTime::month>, Aggregate::Sum},
    {"day", 1, 1, K::Plain, fn_date_part<&DateTime::day>, Aggregate::Sum},
    {"abs", 1, 1, K::Plain, fn_abs, Aggregate::Sum},
    {"round", 2, 2, K::Plain, fn_round, Aggregate::Sum},
    {"truncate", 2, 2, K::Plain, fn_truncate, Aggregate::Sum},
    {"rgb", 3, 3, K::Plain, fn_rgb, Aggregate::Sum},
    {"getrow", 0, 0, K::GetRow, nullptr, Aggregate::Sum},
    {"rowcount", 0, 0, K::RowCount, nullptr, Aggregate::Sum},
    {"sum", 1, 1, K::Aggregate, nullptr, Aggregate::Sum},
    {"avg", 1, 1, K::Aggregate, nullptr, Aggregate::Avg},
    {"min", 1, 1, K::Aggregate, nullptr, Aggregate::Min},
    {"max", 1, 1, K::Aggregate, nullptr, Aggregate::Max},
    {"count", 1, 1, K::Aggregate, nullptr, Aggregate::Count},
};

}  // namespace

const FunctionInfo* find_function(std::string_view name) {
  for (const FunctionInfo& f : kFunctions) {
    if (equal_folded(name, f.name)) return &f;
  }
  return nullptr;
}

}  // namespace orvex::dw
