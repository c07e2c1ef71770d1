#include "host/runtime/functions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/runtime/display_format.h"

namespace orvex::rt {

namespace {

// --- UTF-8 characters ---------------------------------------------------
// Malformed text is still measured and cut without reading past its end
// (see utf8_next).

// Byte offset of the character with 0-based index n; s.size() when past the end.
std::size_t byte_offset(std::string_view s, std::int64_t n) {
  std::size_t i = 0;
  for (std::int64_t k = 0; k < n && i < s.size(); ++k) i = utf8_next(s, i);
  return i;
}

// Number of characters in the first `bytes` bytes.
std::int64_t chars_before(std::string_view s, std::size_t bytes) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < bytes && i < s.size(); i = utf8_next(s, i)) ++n;
  return n;
}

// --- arguments ----------------------------------------------------------
bool any_null(const Value& a) { return a.is_null(); }
template <typename... Rest>
bool any_null(const Value& a, const Rest&... rest) {
  return a.is_null() || any_null(rest...);
}

// The text a value stands for, without a copy when it is a text; a
// non-text value gives its plain text.
class TextArg {
 public:
  explicit TextArg(const Value& v) {
    if (v.is_text()) {
      view_ = v.as_text();
    } else {
      own_ = v.to_string();
      view_ = own_;
    }
  }
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;
  operator std::string_view() const { return view_; }
  std::string_view view() const { return view_; }

 private:
  std::string own_;
  std::string_view view_;
};

// A whole number from a count or position argument, truncated toward zero
// and kept within a range where character arithmetic cannot overflow.
std::int64_t count_of(const Value& v) {
  double d = 0;
  if (v.is_number()) {
    d = v.as_number();
  } else if (v.is_text()) {
    if (!parse_number(v.as_text(), d)) d = 0;
  }
  if (std::isnan(d)) return 0;
  constexpr double kLimit = 4.0e18;
  if (d > kLimit) return static_cast<std::int64_t>(kLimit);
  if (d < -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(d);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The number a value holds for a conversion; 0 for a text that is not one.
double number_of(const Value& v) {
  if (v.is_number()) return v.as_number();
  if (v.is_text()) {
    double d = 0;
    return parse_number(v.as_text(), d) ? d : 0.0;
  }
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  return 0.0;
}

Value whole_number(const Value& v, double lo, double hi) {
  if (v.is_null()) return Value();
  const double d = number_of(v);
  if (std::isnan(d)) return Value(0);
  const double t = std::trunc(d);
  if (t < lo || t > hi) return Value(0);
  return Value(t);
}

// --- date and time texts ------------------------------------------------
struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  bool done() const { return i >= s.size(); }
  char peek() const { return done() ? '\0' : s[i]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  // Reads from min to max decimal digits.
  bool digits(int min, int max, int& out) {
    int n = 0;
    int v = 0;
    while (n < max && !done() && s[i] >= '0' && s[i] <= '9') {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    out = v;
    return n >= min;
  }
  std::size_t digit_run() const {
    std::size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j - i;
  }
};

struct Civil {
  int y = 1900, mo = 1, d = 1, h = 0, mi = 0, sec = 0, us = 0;
  DateTime to_datetime() const { return DateTime::from_civil(y, mo, d, h, mi, sec, us); }
};

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.ffffff"; the cursor must then be at the end.
bool parse_time_part(Cursor& c, Civil& t) {
  if (!c.digits(1, 2, t.h) || !c.eat(':') || !c.digits(2, 2, t.mi)) return false;
  if (c.eat(':')) {
    if (!c.digits(2, 2, t.sec)) return false;
    if (c.eat('.')) {
      const std::size_t start = c.i;
      if (!c.digits(1, 6, t.us)) return false;
      for (std::size_t n = c.i - start; n < 6; ++n) t.us *= 10;
    }
  }
  return c.done() && DateTime::valid_civil(2000, 1, 1, t.h, t.mi, t.sec);
}

// A date, then optionally a blank or "T" and a time. The date is
// "yyyy-mm-dd" (also with "/" or "."; month and day of one or two digits)
// or "yyyymmdd"; the compact forms "yyyymmddhhmm" and "yyyymmddhhmmss" that
// sheets pass periods in are read too.
bool parse_civil(std::string_view text, Civil& t) {
  Cursor c{trim_blanks(text)};
  const std::size_t run = c.digit_run();
  if (run == 8 || run == 12 || run == 14) {
    c.digits(4, 4, t.y);
    c.digits(2, 2, t.mo);
    c.digits(2, 2, t.d);
    if (run >= 12) {
      c.digits(2, 2, t.h);
      c.digits(2, 2, t.mi);
    }
    if (run == 14) c.digits(2, 2, t.sec);
    if (run > 8 && !c.done()) return false;
  } else {
    if (run != 4 || !c.digits(4, 4, t.y)) return false;
    const char sep = c.peek();
    if (sep != '-' && sep != '/' && sep != '.') return false;
    c.eat(sep);
    if (!c.digits(1, 2, t.mo) || !c.eat(sep) || !c.digits(1, 2, t.d)) return false;
  }
  if (!DateTime::valid_civil(t.y, t.mo, t.d, t.h, t.mi, t.sec)) return false;
  if (c.done()) return true;
  if (c.peek() != ' ' && c.peek() != 'T') return false;
  ++c.i;
  while (c.peek() == ' ') ++c.i;
  return parse_time_part(c, t);
}

bool parse_time_only(std::string_view text, Civil& t) {
  Cursor c{trim_blanks(text)};
  return parse_time_part(c, t);
}

const DateTime kNoDate = DateTime::from_civil(1900, 1, 1);

}  // namespace

// --- plain-text helpers ----------------------------------------------------

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::size_t utf8_next(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  std::size_t j = i + 1;
  while (j < i + len && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
  return j;
}

std::size_t char_count(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); i = utf8_next(utf8, i)) ++n;
  return n;
}

// Optional sign, digits with an optional decimal point (at least one digit),
// optional exponent; blanks around. No thousands separators, no "inf".
bool parse_number(std::string_view s, double& out) {
  s = trim_blanks(s);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t body = i;
  std::size_t mantissa_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars takes no leading "+"; the grammar above was checked already.
  std::string_view num = s.substr(body);
  double d = 0;
  const auto res = std::from_chars(num.data(), num.data() + num.size(), d);
  if (res.ec != std::errc() || res.ptr != num.data() + num.size()) return false;
  out = (s[0] == '-') ? -d : d;
  return true;
}

bool is_number(std::string_view s) {
  double d = 0;
  return parse_number(s, d);
}

bool parse_datetime(std::string_view s, DateTime& out) {
  Civil t;
  if (!parse_civil(s, t)) return false;
  out = t.to_datetime();
  return true;
}

// --- text ------------------------------------------------------------------

Value Upper(const Value& s) {
  if (any_null(s)) return Value();
  return Value(upper(TextArg(s)));
}

Value Lower(const Value& s) {
  if (any_null(s)) return Value();
  return Value(lower(TextArg(s)));
}

Value Left(const Value& s, const Value& n) {
  if (any_null(s, n)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  const std::int64_t k = count_of(n);
  if (k <= 0) return Value("");
  return Value(t.substr(0, byte_offset(t, k)));
}

Value Right(const Value& s, const Value& n) {
  if (any_null(s, n)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  const std::int64_t k = count_of(n);
  if (k <= 0) return Value("");
  const auto len = static_cast<std::int64_t>(char_count(t));
  if (k >= len) return Value(t);
  return Value(t.substr(byte_offset(t, len - k)));
}

Value Mid(const Value& s, const Value& start) {
  if (any_null(s, start)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  const std::int64_t from = count_of(start);
  if (from < 1) return Value("");
  return Value(t.substr(byte_offset(t, from - 1)));
}

Value Mid(const Value& s, const Value& start, const Value& n) {
  if (any_null(s, start, n)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  const std::int64_t from = count_of(start);
  const std::int64_t k = count_of(n);
  if (from < 1 || k <= 0) return Value("");
  const std::size_t b = byte_offset(t, from - 1);
  std::size_t e = b;
  for (std::int64_t i = 0; i < k && e < t.size(); ++i) e = utf8_next(t, e);
  return Value(t.substr(b, e - b));
}

Value Len(const Value& s) {
  if (any_null(s)) return Value();
  return Value(static_cast<double>(char_count(TextArg(s))));
}

Value Pos(const Value& s, const Value& find) { return Pos(s, find, Value(1)); }

Value Pos(const Value& s, const Value& find, const Value& start) {
  if (any_null(s, find, start)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  const TextArg find_arg(find);
  const std::string_view f = find_arg;
  std::int64_t from = count_of(start);
  if (from < 1) from = 1;
  if (f.empty()) return Value(0);
  const std::size_t b = byte_offset(t, from - 1);
  if (b >= t.size()) return Value(0);
  const std::size_t at = t.find(f, b);
  if (at == std::string_view::npos) return Value(0);
  return Value(static_cast<double>(chars_before(t, at) + 1));
}

Value Trim(const Value& s) {
  if (any_null(s)) return Value();
  return Value(trim_blanks(TextArg(s)));
}

Value Replace(const Value& s, const Value& start, const Value& n, const Value& with) {
  if (any_null(s, start, n, with)) return Value();
  const TextArg arg(s);
  const std::string_view t = arg;
  std::int64_t from = count_of(start);
  std::int64_t k = count_of(n);
  if (from < 1) from = 1;
  if (k < 0) k = 0;
  const std::size_t b = byte_offset(t, from - 1);
  std::size_t e = b;
  for (std::int64_t i = 0; i < k && e < t.size(); ++i) e = utf8_next(t, e);
  std::string out(t.substr(0, b));
  out += TextArg(with).view();
  out += t.substr(e);
  return Value(std::move(out));
}

Value IsNumber(const Value& s) {
  if (s.is_number()) return Value(!std::isnan(s.as_number()));
  return Value(s.is_text() && is_number(s.as_text()));
}

Value IsDate(const Value& s) {
  if (s.type() == ValueType::Date || s.type() == ValueType::DateTime) return Value(true);
  DateTime dt;
  return Value(s.is_text() && parse_datetime(s.as_text(), dt));
}

Value Concat(const Value& a, const Value& b) {
  if (any_null(a, b)) return Value();
  const TextArg left(a), right(b);
  std::string out;
  out.reserve(left.view().size() + right.view().size());
  out += left.view();
  out += right.view();
  return Value(std::move(out));
}

// --- conversions -------------------------------------------------------------

Value Integer(const Value& v) { return whole_number(v, -32768.0, 32767.0); }

Value Long(const Value& v) {
  // The doubles strictly inside the 64-bit range.
  return whole_number(v, -9223372036854774784.0, 9223372036854774784.0);
}

Value Dec(const Value& v) {
  if (v.is_null()) return Value();
  return Value(number_of(v));
}

Value Date(const Value& v) {
  if (v.is_null()) return Value();
  switch (v.type()) {
    case ValueType::Date:
    case ValueType::DateTime: return Value::date(v.as_datetime());
    case ValueType::Text: {
      Civil t;
      return Value::date(parse_civil(v.as_text(), t) ? t.to_datetime() : kNoDate);
    }
    default: return Value::date(kNoDate);
  }
}

Value Time(const Value& v) {
  if (v.is_null()) return Value();
  switch (v.type()) {
    case ValueType::Time:
    case ValueType::DateTime: return Value::time(v.as_datetime());
    case ValueType::Text: {
      Civil alone, stamp;
      if (parse_time_only(v.as_text(), alone)) return Value::time(alone.to_datetime());
      if (parse_civil(v.as_text(), stamp)) return Value::time(stamp.to_datetime());
      return Value::time(DateTime());
    }
    default: return Value::time(DateTime());
  }
}

Value DateTimeOf(const Value& v) {
  if (v.is_null()) return Value();
  switch (v.type()) {
    case ValueType::Date:
    case ValueType::DateTime: return Value::datetime(v.as_datetime());
    case ValueType::Time:
      return Value::datetime(DateTime::from_micros(kNoDate.micros() + v.as_datetime().micros()));
    case ValueType::Text: {
      Civil t;
      return Value::datetime(parse_civil(v.as_text(), t) ? t.to_datetime() : kNoDate);
    }
    default: return Value::datetime(kNoDate);
  }
}

Value String(const Value& v) {
  if (v.is_null()) return Value();
  return Value(v.to_string());
}

Value String(const Value& v, const Value& format) {
  if (any_null(v, format)) return Value();
  return Value(format_value(v, TextArg(format)));
}

}  // namespace orvex::rt
