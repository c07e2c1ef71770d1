// Golden tests of recursive subquery factoring: a WITH query name with a
// column alias list whose own query refers to it, as Oracle writes a tree
// walk without CONNECT BY.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

class RecursiveWith : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    std::vector<Var> none;
    db->execute("CREATE TABLE EMP (ID NUMBER, BOSS NUMBER, HIRED DATE)", none);
    db->execute(
        "INSERT INTO EMP (ID, BOSS, HIRED) VALUES (1, NULL, DATE '2026-01-01'), (2, 1, DATE '2026-01-02'), "
        "(3, 1, NULL), (4, 2, DATE '2026-01-04'), (7, 8, NULL), (8, 7, NULL)",
        none);
  }
  std::unique_ptr<Database> db;
};

TEST_F(RecursiveWith, WalksATreeFromItsRootsWithLevelAndPath) {
  // 7 and 8 manage each other: no root reaches them.
  EXPECT_THAT(rows_of(*db,
                      "WITH T (ID, LVL, PATH) AS ("
                      " SELECT E.ID, 0, TO_CHAR(E.ID) FROM EMP E WHERE E.BOSS IS NULL"
                      " UNION ALL"
                      " SELECT E.ID, T.LVL + 1, T.PATH || '->' || E.ID FROM T JOIN EMP E ON E.BOSS = T.ID)"
                      " SELECT ID, LVL, PATH FROM T ORDER BY LVL, ID"),
              ElementsAre("1|0|1", "2|1|1->2", "3|1|1->3", "4|2|1->2->4"));
}

TEST_F(RecursiveWith, ColumnsTakeTheAnchorsTypes) {
  // The date column comes back as a date, though the recursive member reads
  // it through the query name.
  EXPECT_THAT(rows_of(*db,
                      "WITH T (ID, HIRED) AS ("
                      " SELECT ID, HIRED FROM EMP WHERE ID = 1"
                      " UNION ALL"
                      " SELECT E.ID, T.HIRED + 1 FROM T JOIN EMP E ON E.BOSS = T.ID)"
                      " SELECT ID, HIRED FROM T ORDER BY ID"),
              ElementsAre("1|2026-01-01 00:00:00", "2|2026-01-02 00:00:00", "3|2026-01-02 00:00:00",
                          "4|2026-01-03 00:00:00"));
}

TEST_F(RecursiveWith, NeedsUnionAllAndAColumnList) {
  std::string text;
  EXPECT_EQ(error_of(*db,
                     "WITH T (ID) AS (SELECT ID FROM EMP WHERE BOSS IS NULL"
                     " UNION SELECT E.ID FROM T JOIN EMP E ON E.BOSS = T.ID) SELECT ID FROM T",
                     &text),
            32040);
  EXPECT_THAT(text, HasSubstr("UNION ALL"));
  // Without the list the name is not known inside its own query.
  EXPECT_EQ(error_of(*db,
                     "WITH T AS (SELECT ID FROM EMP WHERE BOSS IS NULL"
                     " UNION ALL SELECT E.ID FROM T JOIN EMP E ON E.BOSS = T.ID) SELECT ID FROM T"),
            942);
  // A column list on a query that does not refer to itself is plain.
  EXPECT_THAT(rows_of(*db, "WITH T (N) AS (SELECT COUNT(*) FROM EMP) SELECT N FROM T"), ElementsAre("6"));
}

}  // namespace
}  // namespace orvex::simdb
