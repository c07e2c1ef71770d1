// Golden tests of hierarchical queries: START WITH, CONNECT BY [NOCYCLE]
// PRIOR, LEVEL, CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH, CONNECT_BY_ISLEAF,
// CONNECT_BY_ISCYCLE and ORDER SIBLINGS BY, against results worked out by
// hand from Oracle's documented semantics: the FROM and its joins give the
// rows, the tree is walked depth first from the START WITH rows, and the
// WHERE filters the walked rows afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

// EMP, in the order of its rows:
//   1 king (D90)            the root
//   2 b (D80), 3 a (D80)    under king
//   4 c (D70), 5 d (D80)    under b
//   6 e (D80)               under a
//   9 orphan (D80)          its boss 99 has no row
// DEPT names D80 and D90 only, so a join with it leaves c out.
class Hierarchical : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    exec("CREATE TABLE EMP (ID NUMBER, BOSS NUMBER, NAME VARCHAR2(10), DEPT VARCHAR2(3))");
    exec("INSERT INTO EMP VALUES (1, NULL, 'king', 'D90'), (2, 1, 'b', 'D80'), (3, 1, 'a', 'D80'), "
         "(4, 2, 'c', 'D70'), (5, 2, 'd', 'D80'), (6, 3, 'e', 'D80'), (9, 99, 'orphan', 'D80')");
    exec("CREATE TABLE DEPT (ID VARCHAR2(3), DNAME VARCHAR2(10))");
    exec("INSERT INTO DEPT VALUES ('D80', 'Sales'), ('D90', 'Board')");
  }
  void exec(const std::string& sql) {
    std::vector<Var> none;
    db->execute(sql, none);
  }
  std::vector<std::string> rows(const std::string& sql) { return rows_of(*db, sql); }
  std::unique_ptr<Database> db;
};

struct Golden {
  const char* what;
  std::string oracle;
  std::vector<std::string> rows;
};

TEST_F(Hierarchical, GoldenForms) {
  const char* const tree = " FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS";
  const Golden cases[] = {
      {"depth first from the root, siblings in row order, with LEVEL",
       "SELECT LEVEL, NAME FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS",
       {"1|king", "2|b", "3|c", "3|d", "2|a", "3|e"}},
      {"CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH, PRIOR in the select list, CONNECT_BY_ISLEAF",
       std::string("SELECT NAME, CONNECT_BY_ROOT NAME, SYS_CONNECT_BY_PATH(NAME, '/'), PRIOR NAME, "
                   "CONNECT_BY_ISLEAF") + tree,
       {"king|king|/king|<null>|0", "b|king|/king/b|king|0", "c|king|/king/b/c|b|1", "d|king|/king/b/d|b|1",
        "a|king|/king/a|king|0", "e|king|/king/a/e|a|1"}},
      {"ORDER SIBLINGS BY sorts each level and keeps the tree",
       "SELECT LEVEL, NAME FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS ORDER SIBLINGS BY NAME DESC",
       {"1|king", "2|b", "3|d", "3|c", "2|a", "3|e"}},
      {"ORDER SIBLINGS BY a select-list alias",
       "SELECT NAME N FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS ORDER SIBLINGS BY N",
       {"king", "a", "e", "b", "c", "d"}},
      {"ORDER SIBLINGS BY a position",
       "SELECT NAME, ID FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS ORDER SIBLINGS BY 2 DESC",
       {"king|1", "a|3", "e|6", "b|2", "d|5", "c|4"}},
      {"the WHERE filters after the walk: a filtered row's children stay",
       "SELECT LEVEL, NAME, SYS_CONNECT_BY_PATH(NAME, '/') FROM EMP WHERE DEPT = 'D80' AND LEVEL > 1 "
       "START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS",
       {"2|b|/king/b", "3|d|/king/b/d", "2|a|/king/a", "3|e|/king/a/e"}},
      {"a join in the FROM comes before the walk: a row it drops takes no part",
       "SELECT LEVEL, E.NAME, D.DNAME FROM EMP E JOIN DEPT D ON D.ID = E.DEPT "
       "START WITH E.BOSS IS NULL CONNECT BY PRIOR E.ID = E.BOSS",
       {"1|king|Board", "2|b|Sales", "3|d|Sales", "2|a|Sales", "3|e|Sales"}},
      {"PRIOR on the other side walks up from a leaf",
       "SELECT LEVEL, NAME FROM EMP START WITH ID = 4 CONNECT BY ID = PRIOR BOSS", {"1|c", "2|b", "3|king"}},
      {"LEVEL in CONNECT BY limits the depth; the rows at the limit are leaves",
       "SELECT NAME, CONNECT_BY_ISLEAF FROM EMP START WITH ID = 1 CONNECT BY PRIOR ID = BOSS AND LEVEL <= 2",
       {"king|0", "b|1", "a|1"}},
      {"START WITH left out: every row is a root",
       "SELECT COUNT(*), SUM(LEVEL) FROM EMP CONNECT BY PRIOR ID = BOSS", {"15|26"}},
      {"START WITH after CONNECT BY", "SELECT NAME FROM EMP CONNECT BY PRIOR ID = BOSS START WITH ID = 3",
       {"a", "e"}},
      {"a START WITH that picks no row gives none",
       "SELECT NAME FROM EMP START WITH ID = 42 CONNECT BY PRIOR ID = BOSS", {}},
      {"ROWNUM counts in the walk's order",
       "SELECT ROWNUM, NAME FROM EMP WHERE ROWNUM <= 3 START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS",
       {"1|king", "2|b", "3|c"}},
      {"GROUP BY over the walked rows",
       "SELECT LEVEL, COUNT(*) FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS GROUP BY LEVEL "
       "ORDER BY LEVEL",
       {"1|1", "2|2", "3|3"}},
      {"ORDER BY sorts the walked rows",
       "SELECT NAME, LEVEL FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS ORDER BY LEVEL DESC, NAME",
       {"c|3", "d|3", "e|3", "a|2", "b|2", "king|1"}},
      {"a walk in an inline view and a WITH",
       "WITH W AS (SELECT ID, LEVEL - 1 AS DEPTH FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS) "
       "SELECT E.NAME, W.DEPTH FROM W JOIN EMP E ON E.ID = W.ID WHERE W.DEPTH = 2 ORDER BY E.NAME",
       {"c|2", "d|2", "e|2"}},
      {"SYS_CONNECT_BY_PATH of a number, as Oracle writes it",
       "SELECT SYS_CONNECT_BY_PATH(ID / 2, '>') FROM EMP WHERE CONNECT_BY_ISLEAF = 1 START WITH ID = 1 "
       "CONNECT BY PRIOR ID = BOSS",
       {">.5>1>2", ">.5>1>2.5", ">.5>1.5>3"}},
  };
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      EXPECT_EQ(rows(c.oracle), c.rows) << c.oracle;
    } catch (const OraError& e) {
      ADD_FAILURE() << c.oracle << ": " << e.what();
    }
  }
}

TEST_F(Hierarchical, PriorOnSeveralColumns) {
  // Sessions keyed by instance and SID: SID 20 is on both instances, and
  // 1:30 waits on 2:20, not on 1:20.
  exec("CREATE TABLE S (INST NUMBER, SID NUMBER, BINST NUMBER, BSID NUMBER)");
  exec("INSERT INTO S VALUES (1, 10, NULL, NULL), (1, 20, 1, 10), (2, 20, 1, 10), (1, 30, 2, 20)");
  EXPECT_THAT(rows("SELECT LEVEL, SYS_CONNECT_BY_PATH(INST || ':' || SID, '/'), CONNECT_BY_ROOT SID FROM S "
                   "START WITH BSID IS NULL CONNECT BY PRIOR INST = BINST AND PRIOR SID = BSID"),
              ElementsAre("1|/1:10|10", "2|/1:10/1:20|10", "2|/1:10/2:20|10", "3|/1:10/2:20/1:30|10"));
}

TEST_F(Hierarchical, ALoopFailsUnlessNocycle) {
  // 10 and 11 are each other's boss; 12 is its own.
  exec("INSERT INTO EMP VALUES (10, 11, 'x', 'D80'), (11, 10, 'y', 'D80'), (12, 12, 'self', 'D80')");
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT NAME FROM EMP START WITH ID = 10 CONNECT BY PRIOR ID = BOSS", &text), 1436);
  EXPECT_THAT(text, HasSubstr("ORA-01436: CONNECT BY loop in user data"));
  EXPECT_EQ(error_of(*db, "SELECT NAME FROM EMP START WITH ID = 12 CONNECT BY PRIOR ID = BOSS"), 1436);
  // With NOCYCLE the row that would close the loop is not returned, and its
  // parent is marked; having no other child, that parent is a leaf.
  EXPECT_THAT(rows("SELECT NAME, LEVEL, CONNECT_BY_ISCYCLE, CONNECT_BY_ISLEAF FROM EMP START WITH ID = 10 "
                   "CONNECT BY NOCYCLE PRIOR ID = BOSS"),
              ElementsAre("x|1|0|0", "y|2|1|1"));
  EXPECT_THAT(rows("SELECT NAME, CONNECT_BY_ISCYCLE FROM EMP START WITH ID = 12 CONNECT BY NOCYCLE PRIOR ID = BOSS"),
              ElementsAre("self|1"));
  // A tree without a loop walks the same with NOCYCLE.
  EXPECT_THAT(rows("SELECT NAME, CONNECT_BY_ISCYCLE FROM EMP START WITH ID = 3 CONNECT BY NOCYCLE PRIOR ID = BOSS"),
              ElementsAre("a|0", "e|0"));
}

TEST_F(Hierarchical, ADistinctWalkReadsEachKeyOnceAndGivesTheSameRows) {
  // A diamond: 20 reports to both 2 and 3 (two rows), and 21 to 20, so the
  // tree walk reaches 20 and 21 twice; DISTINCT keeps them once, walked
  // over the keys reached rather than over every path.
  exec("INSERT INTO EMP VALUES (20, 2, 'f', 'D80'), (20, 3, 'f', 'D80'), (21, 20, 'g', 'D80')");
  EXPECT_THAT(rows("SELECT NAME FROM EMP START WITH BOSS IS NULL CONNECT BY PRIOR ID = BOSS"),
              ElementsAre("king", "b", "c", "d", "f", "g", "a", "e", "f", "g"));
  EXPECT_THAT(rows("SELECT DISTINCT NAME FROM EMP WHERE DEPT = 'D80' START WITH BOSS IS NULL "
                   "CONNECT BY PRIOR ID = BOSS ORDER BY NAME"),
              ElementsAre("a", "b", "d", "e", "f", "g"));
  // Rows that share a key are each reached.
  EXPECT_THAT(rows("SELECT DISTINCT ID, BOSS FROM EMP START WITH ID = 2 CONNECT BY PRIOR ID = BOSS ORDER BY 1, 2"),
              ElementsAre("2|1", "4|2", "5|2", "20|2", "21|20"));
  // A block that reads LEVEL walks every path, as before.
  EXPECT_THAT(rows("SELECT DISTINCT NAME, LEVEL FROM EMP START WITH ID = 1 CONNECT BY PRIOR ID = BOSS "
                   "ORDER BY 2, 1"),
              ElementsAre("king|1", "a|2", "b|2", "c|3", "d|3", "e|3", "f|3", "g|4"));
  // Over keys, a loop in the data ends the walk where its keys end: the
  // rows reached come back once, without ORA-01436.
  exec("INSERT INTO EMP VALUES (10, 11, 'x', 'D80'), (11, 10, 'y', 'D80')");
  EXPECT_THAT(rows("SELECT DISTINCT NAME FROM EMP START WITH ID = 10 CONNECT BY PRIOR ID = BOSS ORDER BY 1"),
              ElementsAre("x", "y"));
}

TEST_F(Hierarchical, WithoutPriorNoRowIsALoop) {
  // As `FROM DUAL CONNECT BY LEVEL <= n` does on one row: each of two rows
  // has both as children, level by level.
  exec("CREATE TABLE X (A VARCHAR2(1))");
  exec("INSERT INTO X VALUES ('p'), ('q')");
  EXPECT_THAT(rows("SELECT LEVEL, A FROM X CONNECT BY LEVEL <= 2"),
              ElementsAre("1|p", "2|p", "2|q", "1|q", "2|p", "2|q"));
  // The row generator itself is unchanged.
  EXPECT_THAT(rows("SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3"), ElementsAre("1", "2", "3"));
  // A walk that would never end is refused.
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT COUNT(*) FROM DUAL CONNECT BY 1 = 1", &text), 3001);
  EXPECT_THAT(text, HasSubstr("deeper than"));
}

TEST_F(Hierarchical, MalformedTextsFailCleanly) {
  // Every cut of a statement that uses each form runs or fails with an
  // Oracle error; none crashes.
  const std::string sql =
      "SELECT LEVEL, CONNECT_BY_ROOT E.NAME, SYS_CONNECT_BY_PATH(E.NAME, '/'), PRIOR E.ID, CONNECT_BY_ISLEAF, "
      "CONNECT_BY_ISCYCLE FROM EMP E JOIN DEPT D ON D.ID = E.DEPT WHERE LEVEL <= 3 AND ROWNUM <= 5 "
      "START WITH E.BOSS IS NULL CONNECT BY NOCYCLE PRIOR E.ID = E.BOSS AND LEVEL < 4 ORDER SIBLINGS BY E.NAME DESC";
  EXPECT_EQ(rows(sql).size(), 5u);
  for (std::size_t cut = 0; cut < sql.size(); cut += 2) {
    try {
      db->query(sql.substr(0, cut));
    } catch (const OraError& e) {
      EXPECT_GT(e.code(), 0);
    }
  }
}

TEST_F(Hierarchical, FormsOutOfPlaceFailAsOraclesDo) {
  const std::pair<const char*, int> cases[] = {
      {"SELECT LEVEL FROM EMP", 1788},
      {"SELECT CONNECT_BY_ISLEAF FROM EMP", 1788},
      {"SELECT PRIOR NAME FROM EMP", 976},
      {"SELECT SYS_CONNECT_BY_PATH(NAME, '/') FROM EMP", 30002},
      {"SELECT NAME FROM EMP ORDER SIBLINGS BY NAME", 30929},
      {"SELECT CONNECT_BY_ISCYCLE FROM EMP CONNECT BY PRIOR ID = BOSS", 30930},
      {"SELECT NAME FROM EMP START WITH PRIOR ID = 1 CONNECT BY PRIOR ID = BOSS", 976},
      {"SELECT NAME FROM EMP CONNECT BY PRIOR ID = BOSS AND CONNECT_BY_ROOT ID = 1", 30007},
      {"SELECT SYS_CONNECT_BY_PATH(NAME, 'i') FROM EMP START WITH ID = 1 CONNECT BY PRIOR ID = BOSS", 30004},
      {"SELECT NAME FROM EMP START WITH ID = 1", 905},
  };
  for (const auto& [sql, code] : cases) {
    std::string text;
    EXPECT_EQ(error_of(*db, sql, &text), code) << sql << ": " << text;
  }
}

}  // namespace
}  // namespace orvex::simdb
