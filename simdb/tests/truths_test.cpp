// The behaviours of Oracle the sheets rely on, one row each.

#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using namespace simdb::testing;

struct Truth {
  const char* what;
  const char* sql;
  std::vector<Bind> binds;
  std::vector<std::string> rows;  // empty: `error` is expected
  int error = 0;
};

TEST(OracleTruths, Hold) {
  auto db = open_empty();
  std::vector<Var> none;
  db->execute("CREATE TABLE TRUTH (K NUMBER, V VARCHAR2(10))", none);
  std::vector<Var> empty_text = {{"v", Value("")}};
  db->execute("INSERT INTO TRUTH (K, V) VALUES (1, :v)", empty_text);
  // Text stored empty by another writer is still read as null.
  sqlite3_exec(db->handle(), "INSERT INTO TRUTH (K, V) VALUES (2, '')", nullptr, nullptr, nullptr);
  db->execute("INSERT INTO TRUTH (K, V) VALUES (3, 'x')", none);

  const Truth truths[] = {
      {"an empty text bound is null", "SELECT CASE WHEN :s IS NULL THEN 'null' END FROM DUAL",
       {Bind::text("s", Value(""))}, {"null"}},
      {"an empty text stored is null", "SELECT COUNT(*) FROM TRUTH WHERE V IS NULL AND K = 1", {}, {"1"}},
      {"an empty text fetched is null", "SELECT K, V FROM TRUTH WHERE K < 3 ORDER BY K", {}, {"1|<null>", "2|<null>"}},
      {"'a' || NULL is 'a'", "SELECT 'a' || NULL FROM DUAL", {}, {"a"}},
      {"LIKE is case-sensitive",
       "SELECT CASE WHEN 'ABC' LIKE 'a%' THEN 1 ELSE 0 END, CASE WHEN 'abc' LIKE 'a%' THEN 1 ELSE 0 END FROM DUAL",
       {}, {"0|1"}},
      {"1/24 is not 0", "SELECT CASE WHEN 1/24 > 0.04 THEN 'not 0' END FROM DUAL", {}, {"not 0"}},
      {"ascending order puts nulls last", "SELECT V FROM TRUTH WHERE K <> 2 ORDER BY V", {}, {"x", "<null>"}},
      {"descending order puts nulls first", "SELECT V FROM TRUTH WHERE K <> 2 ORDER BY V DESC", {}, {"<null>", "x"}},
      {"DECODE(NULL, NULL, 1, 0) is 1", "SELECT DECODE(NULL, NULL, 1, 0) FROM DUAL", {}, {"1"}},
      {"a scalar subquery with two rows is an error", "SELECT (SELECT K FROM TRUTH WHERE K < 3) FROM DUAL", {}, {},
       1427},
      {"(a, b) NOT IN ((x, y)) with a null is unknown",
       "SELECT COUNT(*) FROM (SELECT 1 A, NULL B FROM DUAL) WHERE (A, B) NOT IN ((1, 2))", {}, {"0"}},
      {"(a, b) NOT IN ((x, y)) is true when a part differs",
       "SELECT COUNT(*) FROM (SELECT 1 A, NULL B FROM DUAL) WHERE (A, B) NOT IN ((2, 2))", {}, {"1"}},
      {"a date minus a date is days",
       "SELECT TO_DATE('2026-03-15 12:00', 'YYYY-MM-DD HH24:MI') - DATE '2026-03-01' FROM DUAL", {}, {"14.5"}},
  };
  for (const Truth& t : truths) {
    SCOPED_TRACE(t.what);
    try {
      const auto rows = rows_of(*db, t.sql, t.binds);
      EXPECT_EQ(t.error, 0) << "ran instead of failing";
      EXPECT_EQ(rows, t.rows);
    } catch (const OraError& e) {
      EXPECT_EQ(e.code(), t.error) << e.what();
    }
  }
}

}  // namespace
}  // namespace orvex::simdb
