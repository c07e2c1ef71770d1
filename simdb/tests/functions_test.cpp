// Oracle's functions with Oracle's semantics, nulls included.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using namespace simdb::testing;

struct Case {
  const char* expr;
  const char* result;  // "<null>" for null; "ORA-nnnnn" for an error
};

void check(Database& db, const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const std::string sql = std::string("SELECT ") + c->expr + " FROM DUAL";
    std::string got;
    try {
      got = rows_of(db, sql).at(0);
    } catch (const OraError& e) {
      got = std::string(e.what()).substr(0, 9);
    }
    EXPECT_EQ(got, c->result) << c->expr;
  }
}

TEST(OracleFunctions, NullHandling) {
  auto db = open_empty();
  const Case cases[] = {
      {"NVL(NULL, 'b')", "b"},
      {"NVL('a', 'b')", "a"},
      {"NVL2(NULL, 'x', 'y')", "y"},
      {"NVL2(1, 'x', 'y')", "x"},
      {"DECODE(2, 1, 'one', 2, 'two', 'other')", "two"},
      {"DECODE(3, 1, 'one', 2, 'two')", "<null>"},
      {"DECODE(NULL, 1, 'one', NULL, 'null')", "null"},
      {"DECODE(0, 0, NULL, 1 / 0)", "<null>"},  // only the returned result is evaluated
      {"COALESCE(NULL, NULL, 3)", "3"},
      {"GREATEST(1, NULL, 3)", "<null>"},
      {"LEAST(4, 2, 3)", "2"},
      {"GREATEST('b', 'abc')", "b"},
      {"GREATEST(5 / 100, 2)", "2"},
      {"LENGTH('')", "<null>"},
      {"LENGTH('한글')", "2"},
      {"UPPER(NULL)", "<null>"},
      {"REPLACE('abc', 'abc')", "<null>"},
      {"REPLACE('a-b-c', '-', NULL)", "abc"},
      {"REPLACE('abc', NULL, 'x')", "abc"},
      {"SUBSTR('abc', 5)", "<null>"},
      {"TRIM('  ')", "<null>"},
      {"NULLIF(1, 1)", "<null>"},
      {"ABS(NULL)", "<null>"},
      {"TO_CHAR(NULL)", "<null>"},
      {"TO_DATE(NULL, 'YYYY')", "<null>"},
  };
  check(*db, std::begin(cases), std::end(cases));
}

TEST(OracleFunctions, TextFunctions) {
  auto db = open_empty();
  const Case cases[] = {
      {"SUBSTR('abcdef', 2, 3)", "bcd"},
      {"SUBSTR('abcdef', -2)", "ef"},
      {"SUBSTR('abcdef', 0, 2)", "ab"},
      {"SUBSTR('abcdef', 2, 0)", "<null>"},
      {"SUBSTR('가나다라', 2, 2)", "나다"},
      {"INSTR('a.b.c', '.')", "2"},
      {"INSTR('a.b.c', '.', 1, 2)", "4"},
      {"INSTR('a.b.c', '.', -1)", "4"},
      {"INSTR('abc', 'z')", "0"},
      {"INSTR('abc', 'b', 1, 0)", "ORA-01428"},
      {"LPAD('7', 3, '0')", "007"},
      {"LPAD('abcdef', 3)", "abc"},
      {"RPAD('ab', 5, 'xy')", "abxyx"},
      {"LPAD('x', 0)", "<null>"},
      {"LENGTH(LPAD('x', 1e30))", "32767"},
      {"LOWER('AbC')", "abc"},
      {"INITCAP('hello wORLD')", "Hello World"},
      {"CHR(65) || CHR(10) || 'x'", "A\nx"},
      {"ASCII('A')", "65"},
      {"TRANSLATE('a-b_c', '-_', '  ')", "a b c"},
      {"LTRIM('xxab', 'x')", "ab"},
      {"RTRIM('ab  ')", "ab"},
      {"TRIM(LEADING '0' FROM '007')", "7"},
      {"TRIM(BOTH 'x' FROM 'xaxx')", "a"},
      {"CONCAT('a', NULL)", "a"},
      {"SYS_CONTEXT('USERENV', 'SID')", "1187"},
      {"SYS_CONTEXT('USERENV', 'INSTANCE')", "1"},
      {"SYS_CONTEXT('USERENV', 'CURRENT_USER')", "SYSTEM"},
      {"SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')", "SYSTEM"},
      {"SYS_CONTEXT('USERENV', 'TERMINAL')", "DBA-PC01"},
      {"SYS_CONTEXT('USERENV', 'HOST')", "CORP\\DBA-PC01"},
      {"SYS_CONTEXT('USERENV', 'MODULE')", "Orvex - Tarsel"},
      {"SYS_CONTEXT('USERENV', 'OS_USER')", "dba"},
      {"SYS_CONTEXT('USERENV', 'SESSION_USER')", "SYSTEM"},
      {"SYS_CONTEXT('USERENV', 'DB_NAME')", "ORVX"},
      {"SYS_CONTEXT('USERENV', 'NO_SUCH')", "ORA-02003"},
      {"SYS_CONTEXT('MY_CTX', 'X')", "<null>"},
      {"USERENV('INSTANCE')", "1"},
  };
  check(*db, std::begin(cases), std::end(cases));
}

// LIKE over characters, not bytes: `_` is one character of any width, `%`
// backtracks, an escape character makes `%` and `_` plain.
TEST(OracleFunctions, Like) {
  auto db = open_empty();
  const auto like = [](const char* text, const char* pattern, const char* escape = nullptr) {
    return std::string("CASE WHEN '") + text + "' LIKE '" + pattern + "'" +
           (escape ? std::string(" ESCAPE '") + escape + "'" : "") + " THEN 1 ELSE 0 END";
  };
  const std::string cases[][2] = {
      {like("가나다", "_나_"), "1"},
      {like("가나다", "__"), "0"},
      {like("가나다", "%다"), "1"},
      {like("abcabd", "%abd"), "1"},
      {like("abcab", "%ab%b"), "1"},
      {like("abca", "%ab%b"), "0"},
      {like("abc", "a%%c"), "1"},
      {like("ab", "a%b%"), "1"},
      {like("a", "a_"), "0"},
      {like("ABC", "a%"), "0"},
      {like("a%b", "a\\%b", "\\"), "1"},
      {like("axb", "a\\%b", "\\"), "0"},
      {like("a_b", "a!_b", "!"), "1"},
      {like("ab", "a!", "!"), "ORA-01424"},
      {like("ab", "a!b", "!"), "ORA-01424"},
  };
  for (const auto& [expr, result] : cases) {
    const Case c{expr.c_str(), result.c_str()};
    check(*db, &c, &c + 1);
  }
  // A bound pattern is read once for the statement and holds for every row.
  EXPECT_THAT(rows_of(*db,
                      "SELECT S FROM (SELECT 'xabd' AS S FROM DUAL UNION ALL SELECT 'abx' FROM DUAL "
                      "UNION ALL SELECT '가abd' FROM DUAL) WHERE S LIKE :p ORDER BY S",
                      {Bind::text("p", Value("_abd"))}),
              ::testing::ElementsAre("xabd", "가abd"));
}

TEST(OracleFunctions, NumberFunctions) {
  auto db = open_empty();
  const Case cases[] = {
      {"ROUND(2.675, 2)", "2.68"},
      {"ROUND(-2.5)", "-3"},
      {"ROUND(1234.5, -2)", "1200"},
      {"TRUNC(2.679, 2)", "2.67"},
      {"TRUNC(-2.7)", "-2"},
      {"TRUNC(1000 / POWER(2, 16))", "0"},
      {"TRUNC(131073 / POWER(2, 16))", "2"},
      {"BITAND(131073, TO_NUMBER('FFFF', 'XXXX'))", "1"},
      {"MOD(11, 4)", "3"},
      {"MOD(-11, 4)", "-3"},
      {"MOD(5, 0)", "5"},
      {"POWER(2, 10)", "1024"},
      {"SIGN(-3)", "-1"},
      {"CEIL(1.2)", "2"},
      {"FLOOR(-1.2)", "-2"},
      {"ABS(-4)", "4"},
      {"SQRT(-1)", "ORA-01428"},
      {"TO_NUMBER('12.5')", "12.5"},
      {"TO_NUMBER(' -3 ')", "-3"},
      {"TO_NUMBER('1,234', '9,999')", "1234"},
      {"TO_NUMBER('abc')", "ORA-01722"},
      {"0.1 + 0.2 || ''", ".3"},
      {"-0.5 || ''", "-.5"},
      {"TO_CHAR(0.5)", ".5"},
      {"TO_CHAR(1234567.891, 'FM999,999,990.00')", "1,234,567.89"},
      {"TO_CHAR(5, '999')", "   5"},
      {"TO_CHAR(-5, '999')", "  -5"},
      {"TO_CHAR(0, '999')", "   0"},
      {"TO_CHAR(0.5, '0.99')", " 0.50"},
      {"TO_CHAR(1.5, 'FM990.99')", "1.5"},
      {"TO_CHAR(12345, '999')", "####"},
      {"TO_CHAR(7, '000')", " 007"},
      {"TO_CHAR(255, 'FMXXXX')", "FF"},
      {"TO_CHAR(255, '0XXX')", " 00FF"},
      {"TO_CHAR(-5, 'FM999MI')", "5-"},
      {"TO_CHAR(1234, 'FM$9,999')", "$1,234"},
      {"ROUND(1.5, 1e30)", "1.5"},
      {"TO_CHAR(1, 'Q99')", "ORA-01481"},
  };
  check(*db, std::begin(cases), std::end(cases));
}

TEST(OracleFunctions, DateFunctions) {
  auto db = open_empty();  // SYSDATE is 2026-03-15 10:30:00, a Sunday
  const Case cases[] = {
      {"TO_DATE('2026-02-03/04:05:06', 'YYYY-MM-DD/HH24:MI:SS')", "2026-02-03 04:05:06"},
      {"TO_DATE('20260203', 'YYYYMMDD')", "2026-02-03 00:00:00"},
      {"TO_DATE('03-FEB-26')", "2026-02-03 00:00:00"},
      {"TO_DATE('3 february 2026 4 PM', 'DD MONTH YYYY HH AM')", "2026-02-03 16:00:00"},
      {"TO_DATE('2026-02-30', 'YYYY-MM-DD')", "ORA-01847"},
      {"TO_DATE('2026-13-01', 'YYYY-MM-DD')", "ORA-01843"},
      {"TO_DATE('2026-01-01 25', 'YYYY-MM-DD HH24')", "ORA-01850"},
      {"TO_DATE('2026-01-01x', 'YYYY-MM-DD')", "ORA-01830"},
      {"TO_DATE('12', 'MM')", "2026-12-01 00:00:00"},
      {"TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS')", "2026-03-15 10:30:00"},
      {"TO_CHAR(SYSDATE, 'yyyymmddhh24miss')", "20260315103000"},
      {"TO_CHAR(SYSDATE, 'DD-MON-YYYY HH:MI AM')", "15-MAR-2026 10:30 AM"},
      {"TO_CHAR(SYSDATE, 'Day, Month DD')", "Sunday   , March     15"},
      {"TO_CHAR(SYSDATE, 'FMDay, Month DD')", "Sunday, March 15"},
      {"TO_CHAR(SYSDATE, 'FMDay, FMMonth DD')", "Sunday, March     15"},  // FM toggles
      {"TO_CHAR(SYSDATE, 'DY D DDD IW Q')", "SUN 1 074 11 1"},
      {"TO_CHAR(SYSDATE, '\"at\" HH24\"h\"')", "at 10h"},
      {"TO_CHAR(SYSDATE)", "15-MAR-26"},
      {"TRUNC(SYSDATE)", "2026-03-15 00:00:00"},
      {"TRUNC(SYSDATE, 'MM')", "2026-03-01 00:00:00"},
      {"TRUNC(SYSDATE, 'YYYY')", "2026-01-01 00:00:00"},
      {"TRUNC(SYSDATE, 'HH24')", "2026-03-15 10:00:00"},
      {"TRUNC(SYSDATE, 'IW')", "2026-03-09 00:00:00"},
      {"TRUNC(SYSDATE, 'D')", "2026-03-15 00:00:00"},
      {"TRUNC(SYSDATE, 'Q')", "2026-01-01 00:00:00"},
      {"ROUND(SYSDATE)", "2026-03-15 00:00:00"},
      {"ROUND(SYSDATE, 'MM')", "2026-03-01 00:00:00"},
      {"ROUND(TO_DATE('2026-03-16', 'YYYY-MM-DD'), 'MM')", "2026-04-01 00:00:00"},
      {"ROUND(SYSDATE, 'HH')", "2026-03-15 11:00:00"},
      {"ADD_MONTHS(TO_DATE('2026-01-31', 'YYYY-MM-DD'), 1)", "2026-02-28 00:00:00"},
      {"ADD_MONTHS(TO_DATE('2026-02-28', 'YYYY-MM-DD'), 1)", "2026-03-31 00:00:00"},
      {"ADD_MONTHS(SYSDATE, -3)", "2025-12-15 10:30:00"},
      {"ADD_MONTHS(SYSDATE, 1e20)", "ORA-01841"},
      {"MONTHS_BETWEEN(TO_DATE('2026-03-15', 'YYYY-MM-DD'), TO_DATE('2026-01-15', 'YYYY-MM-DD'))", "2"},
      {"MONTHS_BETWEEN(TO_DATE('2026-02-28', 'YYYY-MM-DD'), TO_DATE('2026-01-31', 'YYYY-MM-DD'))", "1"},
      {"ROUND(MONTHS_BETWEEN(TO_DATE('2026-03-01', 'YYYY-MM-DD'), TO_DATE('2026-02-15', 'YYYY-MM-DD')), 4)", "0.5484"},
      {"LAST_DAY(TO_DATE('2024-02-10', 'YYYY-MM-DD'))", "2024-02-29 00:00:00"},
      {"NEXT_DAY(SYSDATE, 'MONDAY')", "2026-03-16 10:30:00"},
      {"NEXT_DAY(SYSDATE, 'sunAAA')", "2026-03-22 10:30:00"},  // after the abbreviation, anything
      {"NEXT_DAY(SYSDATE, 'Sat')", "2026-03-21 10:30:00"},
      {"NEXT_DAY(SYSDATE, 'SU')", "ORA-01846"},
      {"NEXT_DAY(SYSDATE, 'XYZday')", "ORA-01846"},
      {"NEXT_DAY(TIMESTAMP '2026-03-15 10:30:00.5', 'MON')", "2026-03-16 10:30:00"},
      {"TO_CHAR(ADD_MONTHS(TIMESTAMP '2026-03-15 10:30:00.5', 1), 'FF3')", "000"},  // DATE functions return DATEs
      {"EXTRACT(HOUR FROM SYSTIMESTAMP)", "10"},
      {"SYSDATE + 1/24", "2026-03-15 11:30:00"},
      {"(SYSDATE - TRUNC(SYSDATE)) * 24", "10.5"},
  };
  check(*db, std::begin(cases), std::end(cases));
}

// TRUNC and ROUND of a date to each unit Oracle's format models name, at
// the points where rounding turns.
TEST(OracleFunctions, DatesTruncateAndRoundToEachUnit) {
  auto db = open_empty();  // SYSDATE is 2026-03-15 10:30:00, a Sunday
  const auto at = [](const char* t) { return std::string("TO_DATE('") + t + "', 'YYYY-MM-DD HH24:MI:SS')"; };
  struct Unit {
    const char* date;
    std::vector<const char*> formats;
    const char* trunc;
    const char* round;
  };
  const Unit units[] = {
      {"2026-03-15 10:30:45", {"CC", "SCC"}, "2001-01-01 00:00:00", "2001-01-01 00:00:00"},
      {"2051-01-01 00:00:00", {"CC"}, "2001-01-01 00:00:00", "2101-01-01 00:00:00"},
      {"2000-12-31 00:00:00", {"CC"}, "1901-01-01 00:00:00", "2001-01-01 00:00:00"},
      {"2026-06-30 23:59:59", {"YYYY", "SYYYY", "YEAR", "SYEAR", "YYY", "YY", "Y"}, "2026-01-01 00:00:00",
       "2026-01-01 00:00:00"},
      {"2026-07-01 00:00:00", {"YYYY", "YEAR"}, "2026-01-01 00:00:00", "2027-01-01 00:00:00"},
      // ISO 2026 runs from Monday 2025-12-29 to 2027-01-03.
      {"2026-03-15 10:30:00", {"IYYY", "IYY", "IY", "I"}, "2025-12-29 00:00:00", "2025-12-29 00:00:00"},
      {"2026-11-15 00:00:00", {"IYYY"}, "2025-12-29 00:00:00", "2027-01-04 00:00:00"},
      {"2027-01-02 00:00:00", {"IYYY"}, "2025-12-29 00:00:00", "2027-01-04 00:00:00"},
      {"2026-02-15 23:59:59", {"Q"}, "2026-01-01 00:00:00", "2026-01-01 00:00:00"},
      {"2026-02-16 00:00:00", {"Q"}, "2026-01-01 00:00:00", "2026-04-01 00:00:00"},
      {"2026-03-15 23:59:59", {"MONTH", "MON", "MM", "RM"}, "2026-03-01 00:00:00", "2026-03-01 00:00:00"},
      {"2026-03-16 00:00:00", {"MM"}, "2026-03-01 00:00:00", "2026-04-01 00:00:00"},
      // The year's weeks begin on its first day's weekday, a Thursday in 2026.
      {"2026-03-15 11:59:59", {"WW"}, "2026-03-12 00:00:00", "2026-03-12 00:00:00"},
      {"2026-03-15 12:00:00", {"WW"}, "2026-03-12 00:00:00", "2026-03-19 00:00:00"},
      {"2026-12-31 12:00:00", {"WW"}, "2026-12-31 00:00:00", "2027-01-01 00:00:00"},  // a week of one day
      {"2026-03-15 10:30:00", {"IW"}, "2026-03-09 00:00:00", "2026-03-16 00:00:00"},
      // The month's weeks begin on its first day's weekday.
      {"2026-03-18 11:59:59", {"W"}, "2026-03-15 00:00:00", "2026-03-15 00:00:00"},
      {"2026-03-31 00:00:00", {"W"}, "2026-03-29 00:00:00", "2026-04-01 00:00:00"},  // a week of three days
      {"2026-03-15 11:59:59", {"DDD", "DD", "J"}, "2026-03-15 00:00:00", "2026-03-15 00:00:00"},
      {"2026-03-15 12:00:00", {"DD", "J"}, "2026-03-15 00:00:00", "2026-03-16 00:00:00"},
      {"2026-03-18 11:59:59", {"DAY", "DY", "D"}, "2026-03-15 00:00:00", "2026-03-15 00:00:00"},
      {"2026-03-18 12:00:00", {"DAY"}, "2026-03-15 00:00:00", "2026-03-22 00:00:00"},
      {"2026-03-15 10:29:59", {"HH", "HH12", "HH24"}, "2026-03-15 10:00:00", "2026-03-15 10:00:00"},
      {"2026-03-15 10:30:00", {"HH", "HH12", "HH24"}, "2026-03-15 10:00:00", "2026-03-15 11:00:00"},
      {"2026-03-15 10:30:29", {"MI", "mi"}, "2026-03-15 10:30:00", "2026-03-15 10:30:00"},
      {"2026-03-15 10:30:30", {"MI"}, "2026-03-15 10:30:00", "2026-03-15 10:31:00"},
      {"2026-03-15 10:30:30", {"SS", "XX"}, "ORA-01899", "ORA-01899"},
  };
  std::vector<std::string> exprs;
  std::vector<Case> cases;
  for (const Unit& u : units)
    for (const char* f : u.formats) {
      exprs.push_back("TRUNC(" + at(u.date) + ", '" + f + "')");
      exprs.push_back("ROUND(" + at(u.date) + ", '" + f + "')");
    }
  std::size_t i = 0;
  for (const Unit& u : units)
    for (std::size_t k = 0; k < u.formats.size(); ++k) {
      cases.push_back({exprs[i++].c_str(), u.trunc});
      cases.push_back({exprs[i++].c_str(), u.round});
    }
  check(*db, cases.data(), cases.data() + cases.size());
}

}  // namespace
}  // namespace orvex::simdb
