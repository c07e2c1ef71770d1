#include "host/runtime/value.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(DateTime, CivilRoundTripAcrossEpochAndLeapDays) {
  struct Case { int y, m, d, hh, mi, ss; };
  const Case cases[] = {{1970, 1, 1, 0, 0, 0}, {1900, 1, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59},
                        {1969, 12, 31, 12, 30, 5}, {2026, 12, 27, 14, 1, 40}};
  for (const Case& c : cases) {
    const DateTime t = DateTime::from_civil(c.y, c.m, c.d, c.hh, c.mi, c.ss);
    EXPECT_EQ(t.year(), c.y);
    EXPECT_EQ(t.month(), c.m);
    EXPECT_EQ(t.day(), c.d);
    EXPECT_EQ(t.hour(), c.hh);
    EXPECT_EQ(t.minute(), c.mi);
    EXPECT_EQ(t.second(), c.ss);
    EXPECT_EQ(DateTime::from_days(t.days()), t) << "days form must round-trip";
  }
}

TEST(DateTime, DaysHaveMidnightAtWholeNumbersAndHoursAsFractions) {
  EXPECT_DOUBLE_EQ(DateTime::from_civil(1970, 1, 2).days(), 1.0);
  const DateTime t = DateTime::from_civil(2026, 1, 1).add_days(1.0 / 24);
  EXPECT_EQ(t.hour(), 1);
  EXPECT_EQ(t.minute(), 0);
  EXPECT_EQ(DateTime::from_civil(1969, 12, 31, 18).date_part(), DateTime::from_civil(1969, 12, 31));
  EXPECT_EQ(DateTime::from_civil(2026, 12, 27).day_of_week(), 1);  // a Sunday
}

TEST(DateTime, ValidCivilRejectsImpossibleFields) {
  EXPECT_TRUE(DateTime::valid_civil(2024, 2, 29));
  EXPECT_FALSE(DateTime::valid_civil(2026, 2, 29));
  EXPECT_FALSE(DateTime::valid_civil(2026, 4, 31));
  EXPECT_FALSE(DateTime::valid_civil(2026, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::valid_civil(2026, 13, 1));
}

TEST(Value, PlainTextOfEachType) {
  const DateTime t = DateTime::from_civil(2026, 3, 4, 5, 6, 7);
  EXPECT_EQ(Value().to_string(), "");
  EXPECT_EQ(Value(1.0).to_string(), "1");
  EXPECT_EQ(Value(0.25).to_string(), "0.25");
  EXPECT_EQ(Value(-1).to_string(), "-1");
  EXPECT_EQ(Value(1e20).to_string(), "100000000000000000000");
  EXPECT_EQ(Value(true).to_string(), "true");
  EXPECT_EQ(Value::date(t).to_string(), "2026-03-04");
  EXPECT_EQ(Value::time(t).to_string(), "05:06:07");
  EXPECT_EQ(Value(t).to_string(), "2026-03-04 05:06:07");
}

TEST(Value, TypesAndIdentity) {
  EXPECT_TRUE(Value().is_null());
  EXPECT_EQ(Value("a").type(), ValueType::Text);
  EXPECT_EQ(Value(3).type(), ValueType::Number);
  EXPECT_EQ(Value::date(DateTime()).type(), ValueType::Date);
  EXPECT_EQ(Value(), Value());
  EXPECT_NE(Value(0), Value());
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_EQ(Value(3).as_text(), "");
}

// A script's whole-number variable of a given width: truncated toward zero,
// 0 outside the width and for null, a text or a number that is not finite.
TEST(Value, IntegerOfAWidth) {
  EXPECT_EQ(integer_of<std::int16_t>(Value(-12.9)), -12);
  EXPECT_EQ(integer_of<std::int16_t>(Value(32767)), 32767);
  EXPECT_EQ(integer_of<std::int16_t>(Value(32768)), 0);
  EXPECT_EQ(integer_of<std::int32_t>(Value(40123)), 40123);
  EXPECT_EQ(integer_of<std::int64_t>(Value(5e9)), 5000000000LL);
  EXPECT_EQ(integer_of<std::int32_t>(Value()), 0);
  EXPECT_EQ(integer_of<std::int32_t>(Value("12")), 0);
  EXPECT_EQ(integer_of<std::int64_t>(std::nan("")), 0);
}

}  // namespace
}  // namespace orvex
