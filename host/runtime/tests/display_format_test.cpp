/*
 * Checks format_value, which turns a value into text under a display picture, mostly through
 * tables of value, picture and expected text run by expect_all. The tests go from plain numbers
 * through rounding, percent, sections and dates to text masks. After them come pairs where value
 * and picture do not fit each other, which fall back to the value's plain text. The last test
 * feeds malformed pictures and extreme values, where the main demand is that the call returns.
 * Calls do not depend on each other, so rows can be added in any order.
 */
#include "host/runtime/display_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "host/runtime/tests/value_printer.h"

namespace orvex {
namespace {

struct Case {
  Value value;
  const char* picture;
  const char* want;
};

// The value and the picture go into the failure message, because a failure would otherwise point
// at this one line for every row.
void expect_all(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(format_value(c.value, c.picture), c.want)
        << ::testing::PrintToString(c.value) << " under \"" << c.picture << "\"";
}

// Month, day, minute and second all differ, so a picture that mixes up month and minute cannot
// pass by chance. The afternoon hour tells the 12-hour clock from the 24-hour one, and the quarter
// second is there for "fff".
const DateTime kStamp = DateTime::from_civil(2024, 3, 5, 14, 7, 9, 250000);

// [general] gives the plain text of a value: 1e20 is written out in full, and the fraction of a
// second in the stamp is left out.
TEST(DisplayFormat, GeneralInAnyLetterCase) {
  expect_all({
      {Value(1234.5), "[general]", "1234.5"},
      {Value(1234.5), "[GENERAL]", "1234.5"},
      {Value(-0.25), "[General]", "-0.25"},
      {Value(1e20), "[general]", "100000000000000000000"},
      {Value("SQL 문장"), "[general]", "SQL 문장"},
      {Value(kStamp), "[general]", "2024-03-05 14:07:09"},
      {Value::date(kStamp), "[General]", "2024-03-05"},
      {Value(true), "[general]", "true"},
  });
}

// "#" shows a digit only if there is one, "0" fills the place: 5 is "5" under "##0" but "0005"
// under "0000". Blanks in the picture are literal text and stay even where a zero shows nothing.
TEST(DisplayFormat, WholeNumbersWithTrailingBlanks) {
  expect_all({
      {Value(123), "### ", "123 "},
      {Value(12345), "### ", "12345 "},  // more digits than slots: all shown
      {Value(0), "### ", " "},
      {Value(1234567), "#,##0 ", "1,234,567 "},
      {Value(0), "#,##0 ", "0 "},
      {Value(999.5), "#,##0 ", "1,000 "},
      {Value(-1234), "#,##0 ", "-1,234 "},
      {Value(1234), "#,### ", "1,234 "},
      {Value(0), "#,### ", " "},
      {Value(0), "#,###", ""},
      {Value(0), "#,###  ", "  "},
      {Value(7), "#,###  ", "7  "},
      {Value(0.4), "#,###", ""},  // rounds to zero, shown as empty
      {Value(-0.4), "#,###", ""},
      {Value(0), "#", ""},
      {Value(0), "####", ""},
      {Value(0), "###", ""},
      {Value(0), "##", ""},
      {Value(42), "##", "42"},
      {Value(5), "##0 ", "5 "},
      {Value(0), "##0", "0"},
      {Value(12), "###0 ", "12 "},
      {Value(5), "0000", "0005"},
      {Value(3), "00", "03"},
      {Value(100), "0", "100"},
      {Value(1234567.891), "#,##0", "1,234,568"},
      {Value(12), "#,#0.0 %", "1,200.0 %"},
  });
}

// Rounding works on the shortest decimal form of the number, not on its binary value. 2.675 is
// stored slightly below that, yet it gives 2.68, and 0.1 + 0.2 gives 0.3000. Halves go away from
// zero, so -2.5 becomes -3.
TEST(DisplayFormat, DecimalsRoundHalfAwayFromZeroOnTheShortestForm) {
  expect_all({
      {Value(2.675), "0.00", "2.68"},
      {Value(0.005), "0.00", "0.01"},
      {Value(-2.675), "0.00", "-2.68"},
      {Value(-0.005), "#,##0.00", "-0.01"},
      {Value(-0.004), "#,##0.00", "0.00"},  // no sign on a shown zero
      {Value(1.005), "#,##0.00 ", "1.01 "},
      {Value(0.125), "#,##0.00", "0.13"},
      {Value(1.0005), "#,##0.000 ", "1.001 "},
      {Value(9.995), "0.00", "10.00"},
      {Value(999999.995), "#,##0.00", "1,000,000.00"},
      {Value(0.1 + 0.2), "#,##0.0000 ", "0.3000 "},
      {Value(1234.5), "#,##0.00 ", "1,234.50 "},
      {Value(0.35), "#,##0.0 ", "0.4 "},
      {Value(12.3456), "#0.000", "12.346"},
      {Value(0.05), "#0.0", "0.1"},
      {Value(1.5), "#,##0.000000", "1.500000"},
      {Value(2.5), "###0 ", "3 "},
      {Value(-2.5), "###0 ", "-3 "},
      {Value(1e-7), "#,##0.00", "0.00"},
      {Value(1.25), "#.##", "1.25"},
      {Value(1.2), "0.0#", "1.2"},
      {Value(1.256), "0.0#", "1.26"},
      {Value(3), "#.##", "3"},  // no point without decimals to show
      {Value(0.5), ".00", ".50"},
      {Value(12.5), ".00", "12.50"},
  });
}

// The decimal point moves two places before rounding: 0.0115 becomes 1.15 and then 1.2. The
// percent sign remains even when "##" shows nothing for zero.
TEST(DisplayFormat, PercentMultipliesByAHundredInDecimal) {
  expect_all({
      {Value(0.1234), "#,##0.0 %", "12.3 %"},
      {Value(0.1234), "#,##0.0 % ", "12.3 % "},
      {Value(0.5), "##0%", "50%"},
      {Value(0.0115), "##0.0 %", "1.2 %"},
      {Value(0.00115), "#,##0.00 % ", "0.12 % "},  // 0.115 in decimal; times 100 in binary is 0.11499...
      {Value(0.00085), "##0.0 %", "0.1 %"},
      {Value(0.012345), "#,##0.000 %", "1.235 %"},
      {Value(0.5), "## %", "50 %"},
      {Value(0), "## %", " %"},
      {Value(0), "###.0%", ".0%"},
      {Value(0.256), "###.0%", "25.6%"},
      {Value(1), "0.0%", "100.0%"},
      {Value(0.99999), "##0 %", "100 %"},
      {Value(-0.25), "##0.0% ", "-25.0% "},
      {Value(0.0755), "#,##0.00 % ", "7.55 % "},
      {Value(0.42), "### % ", "42 % "},
      {Value(0.042), "##.0 % ", "4.2 % "},
      {Value(12.34), "#,##0 %", "1,234 %"},
  });
}

// Sections stand for positive, negative and zero. A negative section brings its own marking, so -5
// shows as (5) without a sign; with a single section the sign goes in front of the digits, after
// any leading text. Digits fill the places around a literal, as in 555-1234.
TEST(DisplayFormat, SectionsQuotesAndColours) {
  expect_all({
      {Value(-5), "#,##0;(#,##0)", "(5)"},
      {Value(5), "#,##0;(#,##0)", "5"},
      {Value(0), "#,##0;(#,##0);\"-\"", "-"},
      {Value(-3), "#,##0;-", "-"},
      {Value(7), "\"#\"0", "#7"},
      {Value(7), "\\##", "#7"},
      {Value(7), "[red]#,##0", "7"},
      {Value(1234), "\"Total: \"#,##0", "Total: 1,234"},
      {Value(-1234), "\"Total: \"#,##0", "Total: -1,234"},
      {Value(5551234), "000-0000", "555-1234"},
      {Value(7), "#,##0;;", "7"},
      {Value(1234), "#,##0 건", "1,234 건"},
  });
}

// Letter case does not matter for the date parts. "mm" is the minute after an hour or before
// seconds and the month elsewhere, so "mm:ss" gives 07:09 and "mm-dd hh:mm" gives 03-05 14:07. An
// am/pm mark switches to the 12-hour clock and sets the case of the result.
TEST(DisplayFormat, DatesAndTimes) {
  const Value dt(kStamp);
  expect_all({
      {dt, "[shortdate] [time]", "2024-03-05 14:07:09"},
      {dt, "[SHORTDATE] [TIME]", "2024-03-05 14:07:09"},
      {dt, "[shortdate]", "2024-03-05"},
      {dt, "[SHORTDATE]", "2024-03-05"},
      {dt, "[time]", "14:07:09"},
      {dt, "[TIME]", "14:07:09"},
      {dt, "yyyy-mm-dd", "2024-03-05"},
      {dt, "yyyy-MM-DD", "2024-03-05"},
      {dt, "YYYY-MM-DD", "2024-03-05"},
      {dt, "yyyy-mm-dd hh:mm", "2024-03-05 14:07"},
      {dt, "yyyy-MM-DD HH:MM", "2024-03-05 14:07"},
      {dt, "YYYY-MM-DD HH:MM", "2024-03-05 14:07"},
      {dt, "yyyy-mm-dd hh:mm:ss", "2024-03-05 14:07:09"},
      {dt, "YYYY-MM-DD HH:MM:SS", "2024-03-05 14:07:09"},
      {dt, "yyyymmdd", "20240305"},
      {dt, "YYYYMMDD", "20240305"},
      {dt, "yyyymmddhhmm", "202403051407"},
      {dt, "yyyymmddhhmmss", "20240305140709"},
      {dt, "yyyymmdd_hhmm", "20240305_1407"},
      {dt, "yyyymmdd-hhmmss", "20240305-140709"},
      {dt, "mm-dd hh:mm", "03-05 14:07"},
      {dt, "HH:MM", "14:07"},
      {dt, "hh:mm", "14:07"},
      {dt, "hhmm", "1407"},
      {dt, "HHMMSS", "140709"},
      {dt, "HH", "14"},
      {dt, "mm:ss", "07:09"},
      {dt, "yy/m/d h:m:s", "24/3/5 14:7:9"},
      {dt, "hh:mm:ss.fff", "14:07:09.250"},
      {dt, "h:mm am/pm", "2:07 pm"},
      {dt, "hh:mm AM/PM", "02:07 PM"},
      {dt, "dd mmm yyyy (ddd)", "05 Mar 2024 (Tue)"},
      {dt, "dddd, mmmm d", "Tuesday, March 5"},
      {dt, "\"at\" hh:mm", "at 14:07"},
      {Value::date(kStamp), "yyyy-mm-dd hh:mm", "2024-03-05 00:00"},
      {Value::time(kStamp), "hh:mm:ss", "14:07:09"},
      {Value::time(kStamp), "[time]", "14:07:09"},
      {Value(DateTime::from_civil(2024, 12, 31, 0, 0, 0)), "[shortdate] [time]", "2024-12-31 00:00:00"},
  });
}

// No value is converted to suit the picture: the string "12.5" is not formatted as a number, and
// the number 20240305 is not read as a date. A null value shows as empty under each of these
// pictures.
TEST(DisplayFormat, ValueAndPictureOfDifferentKindsShowPlainText) {
  expect_all({
      {Value("abc"), "#,##0 ", "abc"},
      {Value("12.5"), "#,##0.00", "12.5"},
      {Value("20240305"), "yyyy-mm-dd", "20240305"},
      {Value(kStamp), "#,##0 ", "2024-03-05 14:07:09"},
      {Value::date(kStamp), "##0.0 %", "2024-03-05"},
      {Value::date(kStamp), "#,##0 days", "2024-03-05"},
      {Value::date(kStamp), "ref", "2024-03-05"},
      {Value(20240305), "yyyy-mm-dd", "20240305"},
      {Value(1.5), "[shortdate] [time]", "1.5"},
      {Value(true), "#,##0", "true"},
      {Value(), "#,##0", ""},
      {Value(), "[shortdate] [time]", ""},
      {Value(), "[general]", ""},
  });
}

// Each "@" takes one character, not one byte. When the text runs out, the remaining places become
// blanks and the literals stay, as in "2024-" followed by two blanks.
TEST(DisplayFormat, TextMask) {
  expect_all({
      {Value("202403151020"), "@@@@-@@-@@ @@:@@", "2024-03-15 10:20"},
      {Value("2024"), "@@@@-@@", "2024-  "},
      {Value("한글텍스트"), "@@-@@@", "한글-텍스트"},
  });
}

TEST(DisplayFormat, BadPicturesNeverFail) {
  const std::vector<const char*> pictures = {
      "", ";", ";;;;", "\"", "\"unclosed #", "\\", "[", "[general", "]", "#.#.#", "..", ",,,", "%%%",
      "#,", ",#", "0.", ".", "#;#;#;#;#", "\xFF\xFE", "\xED\x95", "@", "yyyyyyyy", "mmmmmm",
      "[shortdate", "am/p", "a/p", "#,##0.0000000000000000000000000000000000000000000000000000"};
  // Besides ordinary values the list has null, the largest and smallest magnitudes, NaN, infinity
  // and the first day of year 1.
  const std::vector<Value> values = {Value(),
                                     Value(0),
                                     Value(-1.5),
                                     Value(1e308),
                                     Value(-1e308),
                                     Value(5e-324),
                                     Value(std::numeric_limits<double>::quiet_NaN()),
                                     Value(std::numeric_limits<double>::infinity()),
                                     Value("텍스트"),
                                     Value(kStamp),
                                     Value::date(DateTime::from_civil(1, 1, 1)),
                                     Value(true)};
  // Every picture meets every value. The results are thrown away on purpose, since only an
  // exception or a crash can fail here.
  for (const char* p : pictures)
    for (const Value& v : values) (void)format_value(v, p);
  EXPECT_EQ(format_value(Value(12.5), ""), "12.5");
  EXPECT_EQ(format_value(Value(12.5), "abc"), "12.5");
  EXPECT_EQ(format_value(Value(std::numeric_limits<double>::quiet_NaN()), "#,##0"), "NaN");
  // 1e308 has 309 digits when written out, and a comma before every group of three after the first
  // digit makes 308 / 3 = 102 of them.
  EXPECT_EQ(format_value(Value(1e308), "#,##0").size(), 309u + 102u);
  // Decimals stop at 340, which still shows the smallest double.
  EXPECT_EQ(format_value(Value(5e-324), "0." + std::string(400, '0')),
            "0." + std::string(323, '0') + "5" + std::string(16, '0'));
}

}  // namespace
}  // namespace orvex
