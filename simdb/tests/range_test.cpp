// Dates and intervals at the ends of what they hold: a DATE from year 1 to
// 9999, an interval under 100 000 000 days. A figure past either end is
// Oracle's error, never a wrapped or undefined value.

#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using namespace simdb::testing;

struct Case {
  const char* sql;
  int error;  // 0: runs
};

TEST(Range, DatesAndIntervalsPastTheirEndsAreOraclesErrors) {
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

TEST(Range, ADateColumnHoldingNoDateFailsWhenFetched) {
  auto db = open_empty();
  db->execute("CREATE TABLE T (D DATE)");
  db->execute("INSERT INTO T (D) VALUES (:d)", {Bind::number("d", 1e300)});
  EXPECT_EQ(error_of(*db, "SELECT D FROM T"), 1841);
}

}  // namespace
}  // namespace orvex::simdb
