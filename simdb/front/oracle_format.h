#pragma once
// Oracle's conversions between numbers, dates and texts: TO_CHAR, TO_DATE,
// TO_NUMBER with their format models, the implicit number text, and the
// date arithmetic of TRUNC, ROUND, ADD_MONTHS and MONTHS_BETWEEN. Errors
// are thrown as OraError with Oracle's numbers.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex::simdb::oracle {

// The session's default date format (NLS_DATE_FORMAT).
inline constexpr std::string_view kDateFormat = "DD-MON-RR";

// A number as Oracle's decimal NUMBER holds it, as near as a double can: a
// fraction keeps 15 significant digits, so the binary noise of arithmetic
// (0.1 + 0.2, 3600.0000000000005) never shows; whole numbers are kept.
double clean_number(double v);
// TO_CHAR(n) without a format: 0.5 -> ".5", -2 -> "-2", 1e21 -> "1.0E+21".
std::string number_text(double v);
// Implicit text to number: blanks around, sign, decimals, exponent.
bool parse_number(std::string_view s, double& out);
// As above, ORA-01722 when the text is no number.
double text_to_number(std::string_view s);

std::string number_to_char(double v, std::string_view format);
double to_number(std::string_view s, std::string_view format);

std::string date_to_char(DateTime d, std::string_view format);
// `now` gives the year and month a format leaves out.
DateTime to_date(std::string_view s, std::string_view format, DateTime now);
// DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]' literals.
DateTime date_literal(std::string_view s, bool timestamp);

// Oracle's DATE range as the simulator holds it, 0001-01-01 to 9999-12-31
// 23:59:59: a date outside it is ORA-01841, as Oracle's arithmetic gives.
DateTime checked_date(DateTime d);
[[noreturn]] void year_out_of_range();  // ORA-01841
// A date kept as days since 1970-01-01 (the tables' form), checked the same
// way; a number too large to be a date at all is ORA-01841 too.
DateTime date_from_days(double days);

DateTime trunc_date(DateTime d, std::string_view format);  // "DD" when empty
DateTime round_date(DateTime d, std::string_view format);
DateTime add_months(DateTime d, double months);
double months_between(DateTime a, DateTime b);
DateTime last_day(DateTime d);
DateTime next_day(DateTime d, std::string_view weekday);

// INTERVAL DAY TO SECOND, held as a whole number of microseconds. Oracle's
// DAY(9) reaches 999 999 999 days, but 64 bits of microseconds hold only
// about 106 million: the simulator's intervals stay under kMaxIntervalDays,
// and a larger one is ORA-01873. Within it a date plus an interval, and
// every interval figure, stays exact and never overflows.
inline constexpr std::int64_t kMaxIntervalDays = 100000000;
inline constexpr double kMaxIntervalMicros = static_cast<double>(kMaxIntervalDays) * 86400e6;
// Oracle's text of it: "+000000008 00:00:03.000000" (nine digits of days,
// six of the fraction), negative "-000000001 02:00:00.000000".
std::string interval_text(std::int64_t micros);
// The text TO_DSINTERVAL reads: "[+|-]D HH:MI:SS[.FF]"; ORA-01867 otherwise.
std::int64_t parse_interval(std::string_view s);
// NUMTODSINTERVAL(n, 'DAY' | 'HOUR' | 'MINUTE' | 'SECOND'); ORA-01760 on another unit.
std::int64_t interval_of_number(double n, std::string_view unit);

// Decimal rounding of the number's shortest decimal form, half away from zero.
double round_number(double v, int digits);
double trunc_number(double v, int digits);

}  // namespace orvex::simdb::oracle
