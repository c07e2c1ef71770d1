// What the simulator holds at most. Dates and intervals: a DATE from year 1
// to 9999, an interval under 100 000 000 days; a figure past either end is
// Oracle's error, never a wrapped or undefined value. Statements: nesting
// and expression depth within the reader's limits; a text past them fails
// with ORA-03001 naming the limit, never by running out of stack.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::HasSubstr;
using namespace simdb::testing;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* sql;
  int error;  // 0: runs
};

TEST(Limits, DatesAndIntervalsPastTheirEndsAreOraclesErrors) {
  const Case cases[] = {
      {"SELECT SYSDATE + 3e6 FROM DUAL", 1841},
      {"SELECT SYSDATE - 3e6 FROM DUAL", 1841},
      {"SELECT TO_CHAR(TO_DATE('9999-12-31', 'YYYY-MM-DD') + 1, 'YYYY') FROM DUAL", 1841},
      {"SELECT CAST(1e300 AS DATE) FROM DUAL", 1841},
      {"SELECT CAST(-1e300 AS DATE) FROM DUAL", 1841},
      {"SELECT TO_DATE('9999-12-31', 'YYYY-MM-DD') + NUMTODSINTERVAL(99999999, 'DAY') FROM DUAL", 1841},
      {"SELECT TO_DATE('9999-12-31', 'YYYY-MM-DD') + NUMTODSINTERVAL(106700000, 'DAY') FROM DUAL", 1873},
      {"SELECT NUMTODSINTERVAL(500000000, 'DAY') FROM DUAL", 1873},
      {"SELECT TO_DSINTERVAL('999999999 00:00:00') FROM DUAL", 1873},
      {"SELECT NUMTODSINTERVAL(90000000, 'DAY') + NUMTODSINTERVAL(90000000, 'DAY') FROM DUAL", 1873},
      // The ends themselves hold.
      {"SELECT TO_DATE('9999-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS') FROM DUAL", 0},
      {"SELECT TO_DATE('0001-01-01', 'YYYY-MM-DD') + 0 FROM DUAL", 0},
      {"SELECT TO_DSINTERVAL('99999999 23:59:59') FROM DUAL", 0},
      {"SELECT TO_DATE('0001-01-01', 'YYYY-MM-DD') + NUMTODSINTERVAL(3000000, 'DAY') FROM DUAL", 0},
  };
  auto db = open_empty();
  for (const Case& c : cases) EXPECT_EQ(error_of(*db, c.sql), c.error) << c.sql;
}

TEST(Limits, ADateColumnHoldingNoDateFailsWhenFetched) {
  auto db = open_empty();
  db->execute("CREATE TABLE T (D DATE)");
  db->execute("INSERT INTO T (D) VALUES (:d)", {Bind::number("d", 1e300)});
  EXPECT_EQ(error_of(*db, "SELECT D FROM T"), 1841);
}

TEST(Limits, TextsNestedPastTheReadersLimitsFailCleanly) {
  const std::string too_deep[] = {
      "SELECT " + repeat("(", 3000) + "1" + repeat(")", 3000) + " FROM DUAL",
      "SELECT " + repeat("NOT ", 3000) + "1 FROM DUAL",
      "SELECT " + repeat("- ", 3000) + "1 FROM DUAL",
      "SELECT " + repeat("1 + ", 5000) + "1 FROM DUAL",
      "SELECT * FROM " + repeat("(SELECT * FROM ", 300) + "DUAL" + repeat(")", 300),
      repeat("BEGIN ", 100000) + "NULL; " + repeat("END; ", 100000),
  };
  auto db = open_empty();
  for (const std::string& sql : too_deep) {
    std::string text;
    EXPECT_EQ(error_of(*db, sql, &text), 3001) << sql.substr(0, 60);
    EXPECT_THAT(text, HasSubstr("levels")) << sql.substr(0, 60);
  }
}

TEST(Limits, NestingWithinTheLimitsIsRead) {
  auto db = open_empty();
  EXPECT_EQ(rows_of(*db, "SELECT " + repeat("(", 40) + "1" + repeat(")", 40) + " FROM DUAL"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows_of(*db, "SELECT " + repeat("1 + ", 90) + "1 FROM DUAL"), std::vector<std::string>{"91"});
  std::vector<Var> none;
  db->execute(repeat("BEGIN ", 50) + "NULL; " + repeat("END; ", 50), none);
}

}  // namespace
}  // namespace orvex::simdb
