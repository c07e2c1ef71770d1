// Golden tests of Oracle's datetime arithmetic on the simulator: DATE to
// the second, TIMESTAMP to the microsecond, INTERVAL DAY TO SECOND values
// and columns, and figures printed as Oracle's decimal NUMBER prints them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "simdb/front/sql_parser.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using namespace simdb::testing;

// Compares SQL datetime, interval and number expressions with the exact text Oracle prints for
// them. Most checks are tables of Case entries that check evaluates one by one against DUAL, so a
// row holds only an expression and its expected text or error code. Interval columns need stored
// rows, so their test builds tables and queries them directly. Each test opens its own database,
// whose fixed clock is what makes expectations about SYSDATE possible.
struct Case {
  const char* expr;
  const char* result;  // "<null>" for null; "ORA-nnnnn" for an error
};

// Uses EXPECT rather than ASSERT, so one wrong expression does not hide the rest of the table; the
// expression is printed with the failure because the line reported is the same for every case.
void check(Database& db, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const std::string sql = std::string("SELECT ") + c.expr + " FROM DUAL";
    std::string got;
    try {
      got = rows_of(db, sql).at(0);
    } catch (const OraError& e) {
      // Nine characters are 'ORA-' and the five-digit code, such as ORA-01760, which leaves the
      // message wording out of the comparison.
      got = std::string(e.what()).substr(0, 9);
    }
    EXPECT_EQ(got, c.result) << c.expr;
  }
}

// Two timestamps 8 days and 3 seconds apart, and one half a second later.
constexpr const char* kA = "TIMESTAMP '2026-03-01 10:00:00'";
constexpr const char* kB = "TIMESTAMP '2026-03-09 10:00:03'";

// The parentheses matter where the difference is embedded: Oracle gives || and - the same
// precedence, so 'took ' || x - y would group as ('took ' || x) - y.
std::string sub(const char* x, const char* y) { return std::string("(") + x + " - " + y + ")"; }

TEST(Intervals, ADifferenceOfTimestampsIsAnInterval) {
  auto db = open_empty();
  const std::string d = sub(kB, kA), neg = sub(kA, kB);
  // Case stores bare pointers. The strings joined inside this list are temporaries that live until
  // the whole call ends, so check may use the pointers but must not keep them. In the expectations
  // the sign of a negative interval goes to each field, giving -8 days and -3 seconds, and
  // 10:00:03.5 less 09:58:00 splits into 2 minutes and 3.5 seconds.
  check(*db, {
                 {d.c_str(), "+000000008 00:00:03.000000"},
                 {neg.c_str(), "-000000008 00:00:03.000000"},
                 {("EXTRACT(DAY FROM " + d + ")").c_str(), "8"},
                 {("EXTRACT(HOUR FROM " + d + ")").c_str(), "0"},
                 {("EXTRACT(MINUTE FROM " + d + ")").c_str(), "0"},
                 {("EXTRACT(SECOND FROM " + d + ")").c_str(), "3"},
                 {("EXTRACT(DAY FROM " + neg + ")").c_str(), "-8"},
                 {("EXTRACT(SECOND FROM " + neg + ")").c_str(), "-3"},
                 {"EXTRACT(SECOND FROM TIMESTAMP '2026-03-01 10:00:03.5' - TIMESTAMP '2026-03-01 09:58:00')", "3.5"},
                 {"EXTRACT(MINUTE FROM TIMESTAMP '2026-03-01 10:00:03.5' - TIMESTAMP '2026-03-01 09:58:00')", "2"},
                 {"TO_CHAR(TIMESTAMP '2026-03-01 10:00:00.25' - DATE '2026-03-01')", "+000000000 10:00:00.250000"},
                 {"TO_CHAR(SYSDATE - SYSTIMESTAMP)", "+000000000 00:00:00.000000"},
                 {("'took ' || " + d).c_str(), "took +000000008 00:00:03.000000"},
                 {"EXTRACT(YEAR FROM NUMTODSINTERVAL(1, 'DAY'))", "ORA-30076"},
                 // A DATE has no time fields to extract; a TIMESTAMP has.
                 {"EXTRACT(HOUR FROM SYSDATE)", "ORA-30076"},
                 {"EXTRACT(HOUR FROM CAST(SYSDATE AS TIMESTAMP))", "10"},
                 {"EXTRACT(SECOND FROM TIMESTAMP '2026-03-01 10:00:03.25')", "3.25"},
                 // A DATE difference stays a number of days.
                 {"DATE '2026-03-09' - DATE '2026-03-01'", "8"},
             });
}

TEST(Intervals, NumtodsintervalArithmeticAndComparisons) {
  auto db = open_empty();  // SYSDATE is 2026-03-15 10:30:00
  // A count of units is carried into the larger fields: 26 hours become 1 day and 2 hours, and 0.1
  // hour becomes 6 minutes. Text is stricter: TO_DSINTERVAL refuses 25 in the hour field instead
  // of carrying it. In the last case the interval is taken from a DATE, which leaves a DATE, so
  // subtracting SYSDATE again gives the plain number -1.
  check(*db, {
                 {"NUMTODSINTERVAL(8, 'DAY')", "+000000008 00:00:00.000000"},
                 {"NUMTODSINTERVAL(1.5, 'day')", "+000000001 12:00:00.000000"},
                 {"NUMTODSINTERVAL(90, 'MINUTE')", "+000000000 01:30:00.000000"},
                 {"NUMTODSINTERVAL(0.1, 'HOUR')", "+000000000 00:06:00.000000"},
                 {"NUMTODSINTERVAL(-3.25, 'SECOND')", "-000000000 00:00:03.250000"},
                 {"NUMTODSINTERVAL(NULL, 'DAY')", "<null>"},
                 {"NUMTODSINTERVAL(1, 'WEEK')", "ORA-01760"},
                 {"EXTRACT(HOUR FROM NUMTODSINTERVAL(26, 'HOUR'))", "2"},
                 {"EXTRACT(DAY FROM NUMTODSINTERVAL(26, 'HOUR'))", "1"},
                 {"NUMTODSINTERVAL(1, 'DAY') + NUMTODSINTERVAL(2, 'HOUR')", "+000000001 02:00:00.000000"},
                 {"NUMTODSINTERVAL(1, 'DAY') * 1.5", "+000000001 12:00:00.000000"},
                 {"NUMTODSINTERVAL(1, 'DAY') / 4", "+000000000 06:00:00.000000"},
                 {"-NUMTODSINTERVAL(1, 'HOUR')", "-000000000 01:00:00.000000"},
                 // A datetime plus or minus an interval keeps its type.
                 {"SYSDATE + NUMTODSINTERVAL(90, 'MINUTE')", "2026-03-15 12:00:00"},
                 {"NUMTODSINTERVAL(1, 'DAY') + SYSDATE", "2026-03-16 10:30:00"},
                 {"TO_CHAR(TIMESTAMP '2026-03-01 10:00:00' - NUMTODSINTERVAL(0.25, 'SECOND'), 'HH24:MI:SS.FF3')",
                  "09:59:59.750"},
                 {"CASE WHEN NUMTODSINTERVAL(25, 'HOUR') > NUMTODSINTERVAL(1, 'DAY') THEN 'longer' END", "longer"},
                 {"CASE WHEN NUMTODSINTERVAL(60, 'MINUTE') = NUMTODSINTERVAL(1, 'HOUR') THEN 'same' END", "same"},
                 {"CASE WHEN TIMESTAMP '2026-03-01 10:00:01' - TIMESTAMP '2026-03-01 10:00:00' = NUMTODSINTERVAL(1, 'SECOND') "
                  "THEN 'same' END",
                  "same"},
                 {"TO_DSINTERVAL('+02 03:04:05.5')", "+000000002 03:04:05.500000"},
                 {"TO_DSINTERVAL('2 25:00:00')", "ORA-01850"},
                 {"TO_DSINTERVAL('two days')", "ORA-01867"},
                 {"NUMTODSINTERVAL(1, 'DAY') + 1", "ORA-30081"},
                 {"SYSDATE - NUMTODSINTERVAL(1, 'DAY') - SYSDATE", "-1"},
             });
}

TEST(Intervals, ColumnsOfThatType) {
  auto db = open_empty();
  std::vector<Var> none;
  db->execute("CREATE TABLE W (NAME VARCHAR2(10), DURATION INTERVAL DAY(2) TO SECOND(6))", none);
  // Bound as text, so the insert must convert it to the column's interval type; the UPDATE below
  // does the same with a literal whose day has a single digit.
  std::vector<Var> vars = {{"d", Value("+00 04:00:00")}};
  db->execute("INSERT INTO W (NAME, DURATION) VALUES ('night', NUMTODSINTERVAL(26, 'HOUR'))", none);
  db->execute("INSERT INTO W (NAME, DURATION) VALUES ('short', :d)", vars);
  db->execute("INSERT INTO W VALUES ('none', NULL)", none);
  db->execute("UPDATE W SET DURATION = '0 00:30:00' WHERE NAME = 'none'", none);
  // The negative row shows that sorting goes by length of time: '+' precedes '-' in ASCII, so
  // sorting the printed text would put this row last instead of first.
  db->execute("INSERT INTO W VALUES ('back', NUMTODSINTERVAL(-2, 'DAY'))", none);

  Result r = db->query("SELECT NAME, DURATION FROM W ORDER BY DURATION");
  // The caller sees an interval column as Text, already in printed form, with nine day digits
  // although the column was declared DAY(2).
  EXPECT_EQ(r.columns[1].type, ValueType::Text);
  EXPECT_THAT(rows_of(r), ElementsAre("back|-000000002 00:00:00.000000", "none|+000000000 00:30:00.000000",
                                      "short|+000000000 04:00:00.000000", "night|+000000001 02:00:00.000000"));
  // Taking an hour off carries across zero: 30 minutes become minus 30 minutes, and minus 2 days
  // become minus 2 days and 1 hour.
  EXPECT_THAT(rows_of(*db, "SELECT NAME, DURATION - NUMTODSINTERVAL(1, 'HOUR') D FROM W ORDER BY 2 DESC"),
              ElementsAre("night|+000000001 01:00:00.000000", "short|+000000000 03:00:00.000000",
                          "none|-000000000 00:30:00.000000", "back|-000000002 01:00:00.000000"));
  // The hour field, not the whole hours: a day and two hours gives 2.
  EXPECT_THAT(rows_of(*db,
                      "SELECT NAME, EXTRACT(HOUR FROM W.DURATION) AS DURATION_HOUR FROM W "
                      "WHERE DURATION > NUMTODSINTERVAL(1, 'HOUR') ORDER BY NAME"),
              ElementsAre("night|2", "short|4"));
  EXPECT_THAT(rows_of(*db, "SELECT * FROM W WHERE NAME = 'short'"), ElementsAre("short|+000000000 04:00:00.000000"));
  // The type has to survive both the subquery and the aggregate for the 26 hours to print as an
  // interval.
  EXPECT_THAT(rows_of(*db, "SELECT MAX(DURATION) FROM (SELECT DURATION FROM W)"),
              ElementsAre("+000000001 02:00:00.000000"));

  // A schema file declares the type the same way.
  const std::string ddl =
      sqlite_ddl("CREATE TABLE \"TEST_WINDOWS\" (WINDOW_NAME TEXT, DURATION INTERVAL DAY TO SECOND);");
  // The translated DDL goes straight to SQLite, not through execute, so the type must be
  // recognised from the declaration alone. ASSERT stops here on failure, since the insert below
  // needs the table.
  ASSERT_EQ(sqlite3_exec(db->handle(), ddl.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << ddl;
  db->execute("INSERT INTO TEST_WINDOWS VALUES ('NIGHT', NUMTODSINTERVAL(4, 'HOUR'))", none);
  EXPECT_THAT(rows_of(*db, "SELECT DURATION, EXTRACT(HOUR FROM DURATION) FROM TEST_WINDOWS"),
              ElementsAre("+000000000 04:00:00.000000|4"));
}

TEST(Figures, PrintAsOraclesDecimalNumbers) {
  // Dates are exact to the second, timestamps to the microsecond, and a
  // number turns into text without the binary noise of a double.
  auto db = open_empty();
  // The clock stands at 10:30:00, which is 10 * 3600 + 30 * 60 = 37800 seconds into the day.
  // Adding 1.4 seconds to a DATE rounds to 1 and adding 1.6 rounds to 2, and three thirds of a day
  // land exactly on the next day. Fractions print with 15 significant digits, and TO_CHAR drops
  // the zero before the point where a fetched number keeps it. As a double, 2.675 lies just below
  // the tie, so plain binary rounding would give 2.67.
  check(*db, {
                 {"(TO_DATE('2026-01-01 01:00:00', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2026-01-01', 'YYYY-MM-DD')) * 86400",
                  "3600"},
                 {"(TRUNC(TIMESTAMP '2026-12-27 10:00:00.750', 'MI') - TRUNC(TIMESTAMP '2026-12-27 09:00:00.250', 'MI')) * 1440",
                  "60"},
                 {"(SYSDATE - (SYSDATE - 1/24)) * 24", "1"},
                 {"(SYSDATE - TRUNC(SYSDATE)) * 86400", "37800"},
                 {"SYSDATE + 1/3 + 1/3 + 1/3", "2026-03-16 10:30:00"},
                 {"SYSDATE + 1.4/86400", "2026-03-15 10:30:01"},
                 {"SYSDATE + 1.6/86400", "2026-03-15 10:30:02"},
                 {"TO_CHAR(SYSTIMESTAMP + 1/86400, 'HH24:MI:SS')", "10:30:01"},
                 {"0.1 + 0.2", "0.3"},
                 {"TO_CHAR(0.1 + 0.2)", ".3"},
                 {"'x' || (0.1 * 3)", "x.3"},
                 {"10 / 3", "3.33333333333333"},
                 {"TO_CHAR(2 / 3)", ".666666666666667"},
                 {"1 - 0.9", "0.1"},
                 // A whole number keeps every digit a double holds.
                 {"123456789012345678", "123456789012345680"},
                 {"ROUND(2.675, 2)", "2.68"},
                 // Rounding a value that carries binary noise gives the
                 // decimal it stands for, not the noise back.
                 {"CASE WHEN ROUND(1773482999.9999998) = 1773483000 THEN 'whole' END", "whole"},
                 {"CASE WHEN TRUNC(1773482999.9999998) = 1773483000 THEN 'whole' END", "whole"},
             });
  // SUM over many decimal rows, as fetched.
  EXPECT_THAT(rows_of(*db, "SELECT SUM(0.1) FROM DUAL CONNECT BY LEVEL <= 10"), ElementsAre("1"));
}

}  // namespace
}  // namespace orvex::simdb
