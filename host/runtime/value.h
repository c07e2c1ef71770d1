#pragma once
// The runtime's value: what a script variable, a grid cell, a retrieval
// argument or a bound database value holds.

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace orvex {

// A civil date and time without a time zone, as Oracle's DATE and the
// runtime's DateTime hold it. Kept as microseconds since 1970-01-01 00:00:00
// so that arithmetic and comparison are exact.
class DateTime {
 public:
  constexpr DateTime() = default;
  static constexpr DateTime from_micros(std::int64_t us) { return DateTime(us); }
  static DateTime from_civil(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int microsecond = 0);
  // Days since 1970-01-01 with midnight at whole numbers (the simulated
  // database's storage form); rounded to the microsecond.
  static DateTime from_days(double days);
  // Checks the fields; false for 2026-02-30 or 24:00:00.
  static bool valid_civil(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0);

  constexpr std::int64_t micros() const { return us_; }
  double days() const { return static_cast<double>(us_) / kMicrosPerDay; }

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int microsecond() const;
  int day_of_week() const;  // 1 = Sunday ... 7 = Saturday

  DateTime date_part() const;  // midnight of the same day
  std::int64_t time_of_day_micros() const;
  DateTime add_days(double days) const;
  DateTime add_seconds(double seconds) const;

  auto operator<=>(const DateTime&) const = default;

  static constexpr std::int64_t kMicrosPerSecond = 1000000;
  static constexpr std::int64_t kMicrosPerDay = 86400LL * kMicrosPerSecond;

 private:
  constexpr explicit DateTime(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

enum class ValueType { Null, Boolean, Number, Text, Date, Time, DateTime };

class Value {
 public:
  Value() = default;  // null
  Value(bool b) : v_(b) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(long i) : v_(static_cast<double>(i)) {}
  Value(long long i) : v_(static_cast<double>(i)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(DateTime dt) : v_(Stamp{dt, ValueType::DateTime}) {}

  static Value null() { return Value(); }
  static Value date(DateTime d) { return Value(Stamp{d.date_part(), ValueType::Date}); }
  // A time of day: the date part is 1970-01-01.
  static Value time(DateTime t) {
    return Value(Stamp{DateTime::from_micros(t.time_of_day_micros()), ValueType::Time});
  }
  static Value datetime(DateTime dt) { return Value(dt); }

  ValueType type() const;
  bool is_null() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_number() const { return std::holds_alternative<double>(v_); }
  bool is_text() const { return std::holds_alternative<std::string>(v_); }
  bool is_bool() const { return std::holds_alternative<bool>(v_); }
  bool is_stamp() const { return std::holds_alternative<Stamp>(v_); }

  // Accessors for a value known to be of that type; a value of another type
  // gives the type's empty value (false, 0, "", 1970-01-01).
  bool as_bool() const {
    const bool* b = std::get_if<bool>(&v_);
    return b ? *b : false;
  }
  double as_number() const {
    const double* d = std::get_if<double>(&v_);
    return d ? *d : 0.0;
  }
  const std::string& as_text() const {
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : empty_text();
  }
  DateTime as_datetime() const {
    const Stamp* s = std::get_if<Stamp>(&v_);
    return s ? s->at : DateTime();
  }

  // The plain text of the value, as the runtime's String() without a format:
  // numbers in their shortest decimal form (1, 0.25, -1), dates
  // "yyyy-mm-dd", times "hh:mm:ss", date-times "yyyy-mm-dd hh:mm:ss",
  // booleans "true"/"false", null "".
  std::string to_string() const;

  // Equality of type and content; null equals null here (this is identity,
  // not the three-valued comparison of expressions).
  bool operator==(const Value& other) const;

 private:
  struct Stamp {
    DateTime at;
    ValueType kind;
    bool operator==(const Stamp&) const = default;
  };
  explicit Value(Stamp s) : v_(s) {}
  static const std::string& empty_text();
  std::variant<std::monostate, bool, double, std::string, Stamp> v_;
};

// A number as a script's whole-number variable of type T (std::int16_t for
// an integer, std::int32_t for a long, std::int64_t): truncated toward zero;
// a value outside T's range, infinite or not a number reads as 0.
template <class T>
T integer_of(double d) {
  if (!std::isfinite(d)) return 0;
  const double t = std::trunc(d);
  if (t < static_cast<double>(std::numeric_limits<T>::lowest()) ||
      t > static_cast<double>(std::numeric_limits<T>::max()))
    return 0;
  return static_cast<T>(t);
}
// The same for a value: null and a value that is no number read as 0.
template <class T>
T integer_of(const Value& v) {
  return integer_of<T>(v.as_number());
}

// Shortest decimal text that reads back as the same double: 1, 0.25, -1,
// 1e+20 is written out as 100000000000000000000.
std::string number_to_text(double d);

}  // namespace orvex
