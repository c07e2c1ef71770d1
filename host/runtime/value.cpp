#include "host/runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvex {

namespace {

// Days from 1970-01-01 to a civil date, proleptic Gregorian (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m, d;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

}  // namespace

DateTime DateTime::from_civil(int year, int month, int day, int hour, int minute, int second,
                              int microsecond) {
  const std::int64_t days = days_from_civil(year, static_cast<unsigned>(month),
                                            static_cast<unsigned>(day));
  const std::int64_t secs = days * 86400 + hour * 3600LL + minute * 60LL + second;
  return DateTime(secs * kMicrosPerSecond + microsecond);
}

DateTime DateTime::from_days(double days) {
  return DateTime(static_cast<std::int64_t>(std::llround(days * static_cast<double>(kMicrosPerDay))));
}

bool DateTime::valid_civil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > days_in_month(year, month)) return false;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int DateTime::year() const {
  return static_cast<int>(civil_from_days(floor_div(us_, kMicrosPerDay)).y);
}
int DateTime::month() const {
  return static_cast<int>(civil_from_days(floor_div(us_, kMicrosPerDay)).m);
}
int DateTime::day() const {
  return static_cast<int>(civil_from_days(floor_div(us_, kMicrosPerDay)).d);
}
std::int64_t DateTime::time_of_day_micros() const {
  return us_ - floor_div(us_, kMicrosPerDay) * kMicrosPerDay;
}
int DateTime::hour() const { return static_cast<int>(time_of_day_micros() / (3600 * kMicrosPerSecond)); }
int DateTime::minute() const {
  return static_cast<int>(time_of_day_micros() / (60 * kMicrosPerSecond) % 60);
}
int DateTime::second() const { return static_cast<int>(time_of_day_micros() / kMicrosPerSecond % 60); }
int DateTime::microsecond() const { return static_cast<int>(time_of_day_micros() % kMicrosPerSecond); }
int DateTime::day_of_week() const {
  // 1970-01-01 was a Thursday (5 when Sunday is 1).
  const std::int64_t d = floor_div(us_, kMicrosPerDay);
  return static_cast<int>(((d + 4) % 7 + 7) % 7) + 1;
}
DateTime DateTime::date_part() const { return DateTime(floor_div(us_, kMicrosPerDay) * kMicrosPerDay); }
DateTime DateTime::add_days(double days) const {
  return DateTime(us_ + static_cast<std::int64_t>(std::llround(days * static_cast<double>(kMicrosPerDay))));
}
DateTime DateTime::add_seconds(double seconds) const {
  return DateTime(us_ + static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kMicrosPerSecond))));
}

ValueType Value::type() const {
  switch (v_.index()) {
    case 0: return ValueType::Null;
    case 1: return ValueType::Boolean;
    case 2: return ValueType::Number;
    case 3: return ValueType::Text;
    default: return std::get<Stamp>(v_).kind;
  }
}

const std::string& Value::empty_text() {
  static const std::string kEmpty;
  return kEmpty;
}

bool Value::operator==(const Value& other) const { return v_ == other.v_; }

std::string number_to_text(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  if (d == 0) return "0";
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

std::string Value::to_string() const {
  char buf[40];
  switch (type()) {
    case ValueType::Null: return "";
    case ValueType::Boolean: return as_bool() ? "true" : "false";
    case ValueType::Number: return number_to_text(as_number());
    case ValueType::Text: return as_text();
    case ValueType::Date: {
      const DateTime t = as_datetime();
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year(), t.month(), t.day());
      return buf;
    }
    case ValueType::Time: {
      const DateTime t = as_datetime();
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
      return buf;
    }
    case ValueType::DateTime: {
      const DateTime t = as_datetime();
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year(), t.month(), t.day(),
                    t.hour(), t.minute(), t.second());
      return buf;
    }
  }
  return "";
}

}  // namespace orvex
