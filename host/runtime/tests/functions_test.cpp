/*
 * Pins down the script-style text, number and date functions, which take and return Value, and the
 * plain helpers beneath them. Most tests run a table of inputs through one or more functions and
 * name the failing row in the message. Three outcomes for unusable input are kept apart: null
 * gives null in the conversions and text functions, unreadable text gives a fixed failure value
 * (0, 1900-01-01 or midnight), and the Is... functions answer false.
 */
#include "host/runtime/functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/runtime/tests/value_printer.h"

namespace orvex::rt {
namespace {

// Default-constructed, which is what makes it null.
const Value N;  // null

// Parts left out are zero, so a bare date is midnight. The last part is microseconds: a quarter
// second is 250000.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return DateTime::from_civil(y, mo, d, h, mi, s, us);
}

// --- text functions ------------------------------------------------------

TEST(TextFunctions, CountCharactersNotBytes) {
  // Each Hangul syllable takes three bytes in UTF-8, so a byte count would give 6 here instead of
  // 2.
  EXPECT_EQ(Len("한글"), Value(2));
  EXPECT_EQ(Len("a한b"), Value(3));
  EXPECT_EQ(Len(""), Value(0));
  EXPECT_EQ(Left("한글텍스트", 2), Value("한글"));
  EXPECT_EQ(Right("한글텍스트", 3), Value("텍스트"));
  EXPECT_EQ(Mid("한글텍스트", 3), Value("텍스트"));
  EXPECT_EQ(Mid("한글텍스트", 2, 2), Value("글텍"));
  // Positions start at 1 and count characters: two syllables, a blank, two syllables and a blank
  // put the S at 7.
  EXPECT_EQ(Pos("세션 목록 SQL", "SQL"), Value(7));
  // The search starts at character 3 and so skips the match at 2, yet the result still counts from
  // the start of the text.
  EXPECT_EQ(Pos("가나다가나다", "나", 3), Value(5));
  EXPECT_EQ(Replace("확인 요청", 1, 2, "완료"), Value("완료 요청"));
  EXPECT_EQ(Upper("sql 문장"), Value("SQL 문장"));
  EXPECT_EQ(Lower("SELECT 문"), Value("select 문"));
}

TEST(TextFunctions, BoundsOfPositionsAndCounts) {
  struct Case {
    const char* what;
    Value got, want;
  };
  // Counts and positions out of range are clipped rather than refused, but not alike everywhere: a
  // start of 0 makes Mid return empty text, while a start of -5 makes Pos search from 1. Replace
  // with a start past the end appends, and with a count of 0 it inserts before the start, so "abc"
  // at 2 becomes "aXbc".
  const std::vector<Case> cases = {
      {"Left 0", Left("abc", 0), Value("")},
      {"Left negative", Left("abc", -2), Value("")},
      {"Left past end", Left("abc", 10), Value("abc")},
      {"Left huge", Left("abc", 1e300), Value("abc")},
      {"Right past end", Right("abc", 9), Value("abc")},
      {"Right 0", Right("abc", 0), Value("")},
      {"Mid at end", Mid("abc", 3), Value("c")},
      {"Mid past end", Mid("abc", 4), Value("")},
      {"Mid start 0", Mid("abc", 0), Value("")},
      {"Mid length past end", Mid("abc", 2, 10), Value("bc")},
      {"Mid length 0", Mid("abc", 2, 0), Value("")},
      {"Pos absent", Pos("abc", "x"), Value(0)},
      {"Pos empty find", Pos("abc", ""), Value(0)},
      {"Pos start past end", Pos("abc", "c", 4), Value(0)},
      {"Pos start below 1", Pos("abc", "a", -5), Value(1)},
      {"Pos after start", Pos("abcabc", "a", 2), Value(4)},
      {"Replace past end appends", Replace("abc", 9, 1, "X"), Value("abcX")},
      {"Replace longer than rest", Replace("abc", 2, 9, "X"), Value("aX")},
      {"Replace zero chars inserts", Replace("abc", 2, 0, "X"), Value("aXbc")},
      {"Trim blanks", Trim("  a b \t\r\n"), Value("a b")},
      {"Trim all blanks", Trim("   "), Value("")},
      {"count from text", Left("abc", "2"), Value("ab")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TextFunctions, NullArgumentGivesNull) {
  // A null in one argument position is enough, whichever it is. The number in a failure message is
  // the zero-based place in this list.
  const std::vector<Value> results = {
      Upper(N), Lower(N), Left(N, 1), Left("a", N), Right(N, 1), Right("a", N), Mid(N, 1),
      Mid("a", N), Mid("a", 1, N), Len(N), Pos(N, "a"), Pos("a", N), Pos("a", "a", N), Trim(N),
      Replace(N, 1, 1, "x"), Replace("a", 1, 1, N), Concat(N, "a"), Concat("a", N),
      Integer(N), Long(N), Dec(N), Date(N), Time(N), DateTimeOf(N), String(N), String(1, N),
      String(N, "#")};
  for (std::size_t i = 0; i < results.size(); ++i) EXPECT_TRUE(results[i].is_null()) << "call #" << i;
}

TEST(TextFunctions, ConcatenationJoinsPlainTexts) {
  EXPECT_EQ(Concat("SQL", "_ID"), Value("SQL_ID"));
  // The number is turned into text before joining.
  EXPECT_EQ(Concat("sid : ", 100), Value("sid : 100"));
  EXPECT_EQ(Concat("", ""), Value(""));
}

TEST(TextFunctions, MalformedUtf8IsMeasuredWithoutOverrun) {
  // The cut sequence counts as one character, so the length is 1 + 1 = 2, and Right must hand back
  // both bytes unchanged.
  const std::string cut = std::string("a") + "\xED\x95";  // the first two bytes of 한
  EXPECT_EQ(Len(cut), Value(2));
  EXPECT_EQ(Left(cut, 1), Value("a"));
  EXPECT_EQ(Right(cut, 1), Value("\xED\x95"));
  // Continuation bytes without a lead byte count as one character each, which puts z at position
  // 3.
  const std::string stray = "\x80\x80z";
  EXPECT_EQ(Len(stray), Value(3));
  EXPECT_EQ(Mid(stray, 3), Value("z"));
  EXPECT_EQ(Upper(stray), Value("\x80\x80Z"));
}

// --- numbers -------------------------------------------------------------

TEST(Conversions, TextToNumbers) {
  struct Case {
    const char* text;
    double integer, long_, dec;
  };
  // Text must be a number as a whole, apart from surrounding blanks; "12abc" gives 0, not 12. The
  // range limit is applied per type: 32768 is 0 as Integer but kept by Long and Dec. 1e999
  // overflows a double and gives 0 in all three.
  const Case cases[] = {
      {"42", 42, 42, 42},
      {" -17 ", -17, -17, -17},
      {"+8", 8, 8, 8},
      {"12.7", 12, 12, 12.7},
      {"-12.7", -12, -12, -12.7},
      {".5", 0, 0, 0.5},
      {"5.", 5, 5, 5},
      {"1e3", 1000, 1000, 1000},
      {"32767", 32767, 32767, 32767},
      {"32768", 0, 32768, 32768},            // above Integer's range
      {"-32769", 0, -32769, -32769},
      {"4294967296", 0, 4294967296.0, 4294967296.0},
      {"1e30", 0, 0, 1e30},                  // above Long's range
      {"", 0, 0, 0},
      {"abc", 0, 0, 0},
      {"12abc", 0, 0, 0},
      {"1,234", 0, 0, 0},
      {"1 2", 0, 0, 0},
      {".", 0, 0, 0},
      {"-", 0, 0, 0},
      {"1e", 0, 0, 0},
      {"inf", 0, 0, 0},
      {"nan", 0, 0, 0},
      {"1e999", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Integer(c.text), Value(c.integer)) << c.text;
    EXPECT_EQ(Long(c.text), Value(c.long_)) << c.text;
    EXPECT_EQ(Dec(c.text), Value(c.dec)) << c.text;
  }
}

TEST(Conversions, NumbersToWholeNumbers) {
  EXPECT_EQ(Integer(3.9), Value(3));
  // Fractions are cut toward zero; rounding down would give -4.
  EXPECT_EQ(Integer(-3.9), Value(-3));
  // Out of range gives 0 for numbers as well as for texts, with no wrap-around or clamping to
  // 32767.
  EXPECT_EQ(Integer(40000), Value(0));
  EXPECT_EQ(Long(40000.5), Value(40000));
  EXPECT_EQ(Long(1e19), Value(0));
  EXPECT_EQ(Dec(2.5), Value(2.5));
}

TEST(Conversions, IsNumber) {
  EXPECT_EQ(IsNumber("12.5"), Value(true));
  EXPECT_EQ(IsNumber(" -1e-3 "), Value(true));
  EXPECT_EQ(IsNumber(7), Value(true));
  EXPECT_EQ(IsNumber("12a"), Value(false));
  EXPECT_EQ(IsNumber(""), Value(false));
  // Null is answered with false here, unlike the conversions, which pass null on.
  EXPECT_EQ(IsNumber(N), Value(false));
  EXPECT_EQ(IsNumber(Value::date(at(2024, 1, 1))), Value(false));
}

// --- dates and times -----------------------------------------------------

TEST(Conversions, TextToDateTimeAndDateAndTime) {
  struct Case {
    const char* text;
    DateTime datetime;  // what DateTimeOf gives
  };
  // Separated dates may have one-digit months and days; unseparated ones are read by their length
  // of 8, 12 or 14 digits. A fraction is scaled to microseconds, so .25 becomes 250000.
  const Case cases[] = {
      {"2024-03-15", at(2024, 3, 15)},
      {"2024/03/15", at(2024, 3, 15)},
      {"2024.3.5", at(2024, 3, 5)},
      {"20240315", at(2024, 3, 15)},
      {"202403151020", at(2024, 3, 15, 10, 20)},
      {"20240315102030", at(2024, 3, 15, 10, 20, 30)},
      {"2024-03-15 10:20", at(2024, 3, 15, 10, 20)},
      {"2024-03-15 10:20:30", at(2024, 3, 15, 10, 20, 30)},
      {" 2024-03-15 9:05:00.25 ", at(2024, 3, 15, 9, 5, 0, 250000)},
      {"2024-03-15T23:59:59.123456", at(2024, 3, 15, 23, 59, 59, 123456)},
      {"2024-02-29", at(2024, 2, 29)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeOf(c.text), Value::datetime(c.datetime)) << c.text;
    // The same full date-time builds all three expectations, since Value::date and Value::time
    // compare by their own part alone.
    EXPECT_EQ(Date(c.text), Value::date(c.datetime)) << c.text;
    EXPECT_EQ(Time(c.text), Value::time(c.datetime)) << c.text;
    EXPECT_EQ(IsDate(c.text), Value(true)) << c.text;
  }
}

TEST(Conversions, InvalidDateTextsGiveTheFailureValues) {
  // Besides impossible dates such as February 29 in 2023, the list holds near misses in form:
  // mixed separators, a two-digit year, digit runs of 7 or 9, one-digit minutes and trailing text.
  const char* bad[] = {"",           "abc",         "2023-02-29",       "2024-13-01",
                       "2024-00-10", "2024-04-31",  "2024-03-15 24:00", "2024-03-15 10:60",
                       "2024-03-15x", "2024-03-15 10:20 junk", "24-03-15", "2024315",
                       "2024-03/15", "202403151",  "99999999",        "2024-03-15 10:2"};
  for (const char* t : bad) {
    // The failure value is itself a valid date, so the result cannot tell failure from a real
    // 1900-01-01; IsDate can.
    EXPECT_EQ(Date(t), Value::date(at(1900, 1, 1))) << t;
    EXPECT_EQ(DateTimeOf(t), Value::datetime(at(1900, 1, 1))) << t;
    EXPECT_EQ(IsDate(t), Value(false)) << t;
  }
  // A time needs at least hours and two-digit minutes, and its fraction holds at most six digits,
  // so a seventh makes the text invalid.
  for (const char* t : {"", "abc", "25:00", "10:60", "10", "10:5", "10:20:61", "10:20:30.1234567"})
    EXPECT_EQ(Time(t), Value::time(DateTime())) << t;
  EXPECT_EQ(IsDate(N), Value(false));
  // A number is not taken as a day count; it gives the failure date.
  EXPECT_EQ(Date(5), Value::date(at(1900, 1, 1)));
}

TEST(Conversions, TimeTexts) {
  EXPECT_EQ(Time("09:05"), Value::time(at(1970, 1, 1, 9, 5)));
  EXPECT_EQ(Time("23:59:00"), Value::time(at(1970, 1, 1, 23, 59)));
  EXPECT_EQ(Time("00:00:01.5"), Value::time(at(1970, 1, 1, 0, 0, 1, 500000)));
  EXPECT_EQ(Time("2024-03-15"), Value::time(DateTime()));  // a date alone is at midnight
}

TEST(Conversions, BetweenStampKinds) {
  const DateTime t = at(2024, 3, 15, 10, 20, 30);
  EXPECT_EQ(Date(Value::datetime(t)), Value::date(at(2024, 3, 15)));
  EXPECT_EQ(Time(Value::datetime(t)), Value::time(t));
  EXPECT_EQ(DateTimeOf(Value::date(t)), Value::datetime(at(2024, 3, 15)));
  // A time has no date of its own, so 1900-01-01 is filled in.
  EXPECT_EQ(DateTimeOf(Value::time(t)), Value::datetime(at(1900, 1, 1, 10, 20, 30)));
  EXPECT_EQ(IsDate(Value::datetime(t)), Value(true));
}

TEST(Conversions, StringByPattern) {
  // One-digit month, day, hour, minute and second make missing zero padding show up.
  const Value t = Value::datetime(at(2024, 3, 5, 9, 7, 3));
  struct Case {
    Value v;
    const char* pattern;
    const char* want;
  };
  // mm is the month after yyyy and the minutes after hh: in "yyyymmddhhmmss" the first becomes 03,
  // the second 07. For numbers, # adds no padding while 0 does, so 3 with "00" gives "03". An
  // empty pattern gives the default form.
  const Case cases[] = {
      {t, "yyyy-mm-dd", "2024-03-05"},
      {t, "yyyymmdd", "20240305"},
      {t, "yyyymmddhhmmss", "20240305090703"},
      {t, "yyyymmddhhmm", "202403050907"},
      {t, "yyyy-mm-dd hh:mm:ss", "2024-03-05 09:07:03"},
      {t, "yyyymmdd_hhmm", "20240305_0907"},
      {t, "yyyymmdd-hhmmss", "20240305-090703"},
      {t, "hh:mm", "09:07"},
      {t, "hhmm", "0907"},
      {t, "HHMMSS", "090703"},
      {Value::time(at(1970, 1, 1, 23, 59)), "hhmm", "2359"},
      {Value(42), "#", "42"},
      {Value(7), "####", "7"},
      {Value(1234567), "#,##0", "1,234,567"},
      {Value(3), "00", "03"},
      {Value(12.5), "", "12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(String(c.v, c.pattern), Value(c.want)) << c.pattern;
  EXPECT_EQ(String(Value(0.25)), Value("0.25"));
  EXPECT_EQ(String(t), Value("2024-03-05 09:07:03"));
}

TEST(PlainHelpers, ParseAndCount) {
  // Starts at a value the text does not hold, so a parse that returned true without storing its
  // result would fail the next check.
  double d = -1;
  EXPECT_TRUE(parse_number("  3.25 ", d));
  EXPECT_EQ(d, 3.25);
  EXPECT_FALSE(parse_number("3.25.1", d));
  DateTime dt;
  EXPECT_TRUE(parse_datetime("2026-12-27 14:01:40", dt));
  EXPECT_EQ(dt, at(2026, 12, 27, 14, 1, 40));
  EXPECT_FALSE(parse_datetime("2026-12-32", dt));
  EXPECT_EQ(char_count("한글"), 2u);
  EXPECT_EQ(upper("abc한"), "ABC한");
  EXPECT_TRUE(is_number("-0"));
}

}  // namespace
}  // namespace orvex::rt
