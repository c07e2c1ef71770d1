// Golden tests of the statement front: each rewrite of the closed list runs
// an Oracle text on the simulator and checks the rows.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

class Front : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    std::vector<Var> none;
    db->execute("CREATE TABLE T (ID NUMBER, GRP VARCHAR2(10), NAME VARCHAR2(30), D DATE)", none);
    db->execute(
        "INSERT INTO T (ID, GRP, NAME, D) VALUES "
        "(1, 'A', 'one', DATE '2026-03-01'), (2, 'A', NULL, DATE '2026-03-02'), "
        "(3, 'B', 'three', NULL), (4, NULL, 'four', DATE '2026-03-04')",
        none);
  }
  std::vector<std::string> rows(const std::string& sql, const std::vector<Bind>& binds = {}) {
    return rows_of(*db, sql, binds);
  }
  std::unique_ptr<Database> db;
};

struct Golden {
  const char* what;
  const char* oracle;
  std::vector<std::string> rows;
};

TEST_F(Front, GoldenRewrites) {
  const Golden cases[] = {
      {"# and $ in names", "SELECT S.SERIAL#, S.SID FROM GV$SESSION S", {"23417|1187"}},
      {"SYSDATE and SYSTIMESTAMP follow the clock", "SELECT SYSDATE, SYSTIMESTAMP, SYSDATE - 1/24 FROM DUAL",
       {"2026-03-15 10:30:00|2026-03-15 10:30:00|2026-03-15 09:30:00"}},
      {"real division", "SELECT 1/24 * 24, 7/2, -7/2 FROM DUAL", {"1|3.5|-3.5"}},
      {"operand extent of / and ||", "SELECT 'n=' || 10 / 4 * 2 || '.' FROM DUAL", {"n=5."}},
      {"|| with Oracle's null rule", "SELECT 'a' || NULL || 'b', NULL || NULL, 'x' || 0.5 || 1 FROM DUAL",
       {"ab|<null>|x.51"}},
      {"empty text literal is null", "SELECT COUNT(*) FROM T WHERE '' IS NULL AND NAME <> ''", {"0"}},
      {"default null order ascending", "SELECT NAME FROM T ORDER BY NAME", {"four", "one", "three", "<null>"}},
      {"default null order descending", "SELECT NAME FROM T ORDER BY NAME DESC", {"<null>", "three", "one", "four"}},
      {"explicit NULLS FIRST kept", "SELECT GRP FROM T ORDER BY GRP NULLS FIRST, ID", {"<null>", "A", "A", "B"}},
      {"null order in a window", "SELECT NAME, ROW_NUMBER() OVER (ORDER BY NAME) FROM T ORDER BY 2",
       {"four|1", "one|2", "three|3", "<null>|4"}},
      {"ROWNUM top-N over an ordered view",
       "SELECT ID FROM (SELECT ID FROM T ORDER BY ID DESC) WHERE ROWNUM <= 2", {"4", "3"}},
      {"ROWNUM < n and n >= ROWNUM", "SELECT COUNT(*) FROM (SELECT ID FROM T WHERE ROWNUM < 3 AND 2 >= ROWNUM)",
       {"2"}},
      {"ROWNUM = 1", "SELECT ID FROM T WHERE ROWNUM = 1 AND GRP = 'B'", {"3"}},
      {"ROWNUM limits before ORDER BY sorts", "SELECT ID FROM T WHERE ROWNUM <= 2 ORDER BY ID DESC", {"2", "1"}},
      {"ROWNUM as a column", "SELECT ROWNUM, ID FROM (SELECT ID FROM T ORDER BY ID DESC) WHERE ROWNUM <= 2",
       {"1|4", "2|3"}},
      {"ROWNUM of an inline view read by name",
       "SELECT V.\"ROWNUM\", V.ID FROM (SELECT ROWNUM, ID FROM T WHERE GRP = 'A') V ORDER BY 1", {"1|1", "2|2"}},
      {"ROWNUM top-N inside a union", "SELECT ID FROM T WHERE ROWNUM <= 1 UNION ALL SELECT 9 FROM DUAL",
       {"1", "9"}},
      {"MINUS", "SELECT ID FROM T MINUS SELECT ID FROM T WHERE GRP = 'A' ORDER BY 1", {"3", "4"}},
      {"row generator", "SELECT LEVEL, LEVEL * 10 FROM DUAL CONNECT BY LEVEL <= 3", {"1|10", "2|20", "3|30"}},
      {"row generator with <", "SELECT COUNT(*) FROM DUAL CONNECT BY LEVEL < 5", {"4"}},
      {"row generator gives its first row always", "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 0", {"1"}},
      {"row generator keeps DUAL's columns", "SELECT * FROM DUAL CONNECT BY LEVEL <= 2", {"X", "X"}},
      {"CAST AS DATE drops fractions", "SELECT CAST(TIMESTAMP '2026-03-15 10:30:00.75' AS DATE) FROM DUAL",
       {"2026-03-15 10:30:00"}},
      {"CAST AS VARCHAR2", "SELECT CAST(12.5 AS VARCHAR2(10)), CAST('abcdef' AS VARCHAR2(3)), CAST(ID AS CHAR(3)) || '|' FROM T WHERE ID = 1",
       {"12.5|abc|1  |"}},
      {"CAST of a date to text", "SELECT CAST(D AS VARCHAR2(20)) FROM T WHERE ID = 1", {"01-MAR-26"}},
      {"EXTRACT", "SELECT EXTRACT(YEAR FROM D), EXTRACT(MONTH FROM D), EXTRACT(DAY FROM D) FROM T WHERE ID = 2",
       {"2026|3|2"}},
      {"LISTAGG WITHIN GROUP", "SELECT GRP, LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID DESC) FROM T GROUP BY GRP ORDER BY GRP",
       {"A|2,1", "B|3", "<null>|4"}},
      {"LISTAGG orders nulls last", "SELECT LISTAGG(NVL(NAME, '-'), ' ') WITHIN GROUP (ORDER BY NAME) FROM T",
       {"four one three -"}},
      {"LISTAGG over a partition", "SELECT ID, LISTAGG(ID, '+') WITHIN GROUP (ORDER BY ID) OVER (PARTITION BY GRP) FROM T ORDER BY ID",
       {"1|1+2", "2|1+2", "3|3", "4|4"}},
      {"COUNT(DISTINCT) OVER", "SELECT ID, COUNT(DISTINCT GRP) OVER (), COUNT(DISTINCT NAME) OVER (PARTITION BY GRP) FROM T ORDER BY ID",
       {"1|2|1", "2|2|1", "3|2|1", "4|2|1"}},
      {"quoted names and literals pass untouched", "SELECT 'SYSDATE || 1/2' AS \"Sysdate\" FROM DUAL",
       {"SYSDATE || 1/2"}},
      {"hints and comments pass untouched", "SELECT /*+ FULL(T) */ COUNT(*) -- SYSDATE\n FROM T /* 1/0 */", {"4"}},
      {"ANSI joins", "SELECT A.ID, B.ID FROM T A LEFT OUTER JOIN T B ON B.ID = A.ID + 3 ORDER BY A.ID",
       {"1|4", "2|<null>", "3|<null>", "4|<null>"}},
      {"WITH", "WITH X AS (SELECT ID FROM T WHERE GRP = 'A') SELECT SUM(ID) FROM X", {"3"}},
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

// A WITH subquery hinted MATERIALIZE is computed once, as Oracle computes
// it, not folded into the query that reads it (SQLite would compute it again
// for every row there); one without the hint is left to SQLite.
TEST_F(Front, MaterializeHintMaterializesTheWithSubquery) {
  static std::vector<std::string> run;
  sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, [](unsigned, void*, void* stmt, void*) {
    run.push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
    return 0;
  }, nullptr);
  const char* const hinted =
      "WITH X AS (SELECT /*+ NO_MERGE MATERIALIZE */ ID FROM T WHERE GRP = 'A'), Y AS (SELECT /*+ INLINE */ ID FROM T) "
      "SELECT COUNT(*) FROM X JOIN Y ON Y.ID = X.ID";
  EXPECT_THAT(rows(hinted), ElementsAre("2"));
  ASSERT_FALSE(run.empty());
  EXPECT_THAT(run.back(), HasSubstr("\"X\" AS MATERIALIZED (SELECT /*+ NO_MERGE MATERIALIZE */"));
  EXPECT_THAT(run.back(), HasSubstr("\"Y\" AS (SELECT"));
  sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
}

TEST_F(Front, RownumLimitsTheRowsBeforeTheyAreGrouped) {
  // ROWNUM numbers the rows FROM and WHERE give (here 1, 2, 3, 4 in row
  // order); the grouping, DISTINCT and aggregates come after the limit.
  const Golden cases[] = {
      {"MAX and MIN of the first rows", "SELECT MAX(ID), MIN(ID), COUNT(*) FROM T WHERE ROWNUM <= 2", {"2|1|2"}},
      {"CASE over the aggregates of at most one row",
       "SELECT CASE WHEN MAX(NAME) IS NOT NULL THEN MAX(GRP) || '.' || MAX(NAME) END FROM T WHERE ID > 2 AND ROWNUM = 1",
       {"B.three"}},
      {"no row: the aggregates are null", "SELECT CASE WHEN MAX(NAME) IS NOT NULL THEN 'x' END FROM T WHERE ID > 9 AND ROWNUM = 1",
       {"<null>"}},
      {"a join, limited before the aggregate",
       "SELECT MAX(B.NAME), COUNT(*) FROM T A JOIN T B ON B.ID = A.ID + 2 WHERE ROWNUM = 1", {"three|1"}},
      {"GROUP BY over the first rows", "SELECT GRP, COUNT(*) FROM T WHERE ROWNUM < 4 GROUP BY GRP ORDER BY GRP",
       {"A|2", "B|1"}},
      {"DISTINCT over the first rows", "SELECT DISTINCT GRP FROM T WHERE ROWNUM <= 2", {"A"}},
      {"HAVING over the first rows",
       "SELECT GRP FROM T WHERE ROWNUM <= 3 GROUP BY GRP HAVING COUNT(*) > 1", {"A"}},
      {"in a scalar subquery", "SELECT (SELECT MAX(ID) FROM T WHERE ROWNUM <= 3) FROM DUAL", {"3"}},
      {"CASE over ROWNUM = 1 inside aggregates",
       "SELECT MAX(CASE WHEN ROWNUM = 1 THEN NAME END), MIN(CASE WHEN ROWNUM > 1 THEN ID END), MAX(ROWNUM) FROM T "
       "WHERE ID > 1",
       {"<null>|3|3"}},
      {"ROWNUM in a grouped block numbers the rows before grouping",
       "SELECT GRP, MIN(ROWNUM), MAX(ROWNUM) FROM T WHERE GRP IS NOT NULL GROUP BY GRP ORDER BY GRP",
       {"A|1|2", "B|3|3"}},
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

TEST_F(Front, StarNamesTheColumnsAsOracleStoresThem) {
  // Unquoted names are upper case, quoted ones as written.
  std::vector<Var> none;
  db->execute("CREATE TABLE low (id NUMBER, \"Mixed\" VARCHAR2(5), name VARCHAR2(5))", none);
  db->execute("INSERT INTO low (id, \"Mixed\", name) VALUES (1, 'm', 'n')", none);
  for (const char* sql : {"SELECT * FROM low", "SELECT l.* FROM low l", "SELECT * FROM (SELECT * FROM low)"}) {
    Result r = db->query(sql);
    std::vector<std::string> names;
    for (const auto& c : r.columns) names.push_back(c.name);
    EXPECT_THAT(names, ElementsAre("ID", "Mixed", "NAME")) << sql;
  }
}

TEST_F(Front, ResultColumnsAreNamedAsOracleNamesThem) {
  Result r = db->query("SELECT ID, T.NAME, ID + 1, NVL(NAME, 'x') label, ID AS \"Mixed\" FROM T WHERE ID = 1");
  std::vector<std::string> names;
  for (const auto& c : r.columns) names.push_back(c.name);
  EXPECT_THAT(names, ElementsAre("ID", "NAME", "ID+1", "LABEL", "Mixed"));
}

TEST_F(Front, DatesComeBackAsDates) {
  // Declared columns and every expression that yields a date.
  Result r = db->query(
      "SELECT D, SYSDATE, SYSDATE - 1, TRUNC(SYSDATE), TO_DATE('2026-01-02', 'YYYY-MM-DD'), ADD_MONTHS(D, 1),"
      " NVL(D, SYSDATE), GREATEST(D, SYSDATE - 30), CASE WHEN ID > 0 THEN D END, MAX(D) OVER (),"
      " (SELECT MAX(D) FROM T), SYSDATE - D FROM T WHERE ID = 1");
  ASSERT_EQ(r.rows.size(), 1u);
  for (std::size_t i = 0; i + 1 < r.columns.size(); ++i) {
    EXPECT_EQ(r.columns[i].type, ValueType::DateTime) << r.columns[i].name;
    EXPECT_EQ(r.rows[0][i].type(), ValueType::DateTime) << r.columns[i].name;
  }
  // A date minus a date is a number of days.
  EXPECT_EQ(r.columns.back().type, ValueType::Number);
  EXPECT_EQ(r.rows[0].back(), Value(14.4375));
  EXPECT_EQ(cell(r.rows[0][7]), "2026-03-01 00:00:00");
}

TEST_F(Front, DatesInsideViewsAndStarsStayDates) {
  Result r = db->query("SELECT * FROM (SELECT ID, SYSDATE AS NOW_ FROM T WHERE ID = 1) V, T WHERE T.ID = V.ID");
  ASSERT_EQ(r.columns.size(), 6u);
  EXPECT_EQ(r.columns[1].type, ValueType::DateTime);
  EXPECT_EQ(r.columns[5].type, ValueType::DateTime);
  EXPECT_EQ(r.columns[3].type, ValueType::Text);
  EXPECT_EQ(r.columns[0].type, ValueType::Number);
}

TEST_F(Front, TextComparedWithADateReadsTheSessionFormat) {
  EXPECT_THAT(rows("SELECT ID FROM T WHERE D = '02-MAR-26'"), ElementsAre("2"));
  EXPECT_EQ(error_of(*db, "SELECT ID FROM T WHERE D = '2026-03-02'"), 1843);
}

TEST_F(Front, ConstructsOutsideTheListFailNamingThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT A.ID FROM T A, T B START WITH A.ID = 1 CONNECT BY PRIOR A.ID = A.ID - 1", "comma-separated FROM"},
      {"SELECT A.ID FROM T A, T B WHERE A.ID = B.ID (+)", "outer join operator (+)"},
      {"MERGE INTO T USING DUAL ON (1 = 1) WHEN MATCHED THEN UPDATE SET ID = 1", "MERGE"},
      {"SELECT ID FROM T FETCH FIRST 2 ROWS ONLY", "FETCH FIRST"},
      {"SELECT MAX(ID) KEEP (DENSE_RANK FIRST ORDER BY D) FROM T", "KEEP"},
      {"SELECT SYSDATE - INTERVAL '1' DAY FROM DUAL", "INTERVAL"},
      {"SELECT ID FROM T WHERE ROWNUM > 1", "ROWNUM"},
      {"SELECT COUNT(*) FROM T WHERE ROWNUM <= 2 START WITH ID = 1 CONNECT BY PRIOR ID = ID - 1", "ROWNUM"},
      {"SELECT * FROM T PIVOT (MAX(ID) FOR GRP IN ('A'))", "PIVOT"},
      {"BEGIN LOOP NULL; END LOOP; END;", "LOOP"},
      {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "IF"},
      {"SELECT CURRENT_DATE FROM DUAL", "CURRENT_DATE"},
      {"SELECT X.N FROM XMLTABLE('/a' PASSING XMLTYPE('<a/>') COLUMNS N FOR ORDINALITY) X", "XMLTABLE"},
  };
  for (const auto& [sql, name] : cases) {
    std::string text;
    EXPECT_EQ(error_of(*db, sql, &text), 3001) << sql << ": " << text;
    EXPECT_THAT(text, HasSubstr(name)) << sql;
  }
}

TEST_F(Front, SqliteErrorsBecomeOracleErrors) {
  struct Case {
    const char* sql;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"SELECT * FROM GV$NOSUCH", 942, "table or view \"GV$NOSUCH\" does not exist"},
      {"SELECT T.NOSUCH FROM T", 904, "\"T\".\"NOSUCH\": invalid identifier"},
      {"SELECT NOSUCHFN(1) FROM DUAL", 904, "\"NOSUCHFN\": invalid identifier"},
      {"SELECT DBMS_NOSUCH.FN(1) FROM DUAL", 904, "\"DBMS_NOSUCH\".\"FN\": invalid identifier"},
      {"SELECT SUBSTR('a') FROM DUAL", 909, "invalid number of arguments"},
      {"SELECT ID FROM T, T", 918, "column ambiguously defined"},
      {"SELECT ID FROM T WHERE", 936, "missing expression"},
      {"SELECT ID FROM T T2 T3", 933, "SQL command not properly ended"},
      {"SELECT (ID FROM T", 907, "missing right parenthesis"},
      {"SELECT ID T", 923, "FROM keyword not found"},
      {"SELECT 'abc FROM DUAL", 1756, "quoted string not properly terminated"},
      {"FROB THE DATABASE", 900, "invalid SQL statement"},
      {"SELECT 1 / 0 FROM DUAL", 1476, "divisor is equal to zero"},
      {"SELECT TO_NUMBER('x1') FROM DUAL", 1722, "invalid number"},
      {"SELECT (SELECT ID FROM T) FROM DUAL", 1427, "single-row subquery returns more than one row"},
      {"SELECT (SELECT ID, NAME FROM T WHERE ROWNUM = 1) FROM DUAL", 913, "too many values"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(error_of(*db, c.sql, &text), c.code) << c.sql << ": " << text;
    EXPECT_THAT(text, HasSubstr(c.text)) << c.sql;
  }
}

TEST_F(Front, InListsAreLimitedToAThousandValues) {
  auto in_list = [](int n) {
    std::string sql = "SELECT COUNT(*) FROM T WHERE ID IN (";
    for (int i = 1; i <= n; ++i) sql += (i > 1 ? ", " : "") + std::to_string(i);
    return sql + ")";
  };
  EXPECT_THAT(rows(in_list(1000)), ElementsAre("4"));
  std::string text;
  EXPECT_EQ(error_of(*db, in_list(1001), &text), 1795) << text;
  EXPECT_THAT(text, HasSubstr("maximum number of expressions in a list is 1000"));
  // A subquery is not a list and has no such limit.
  EXPECT_THAT(rows("SELECT COUNT(*) FROM T WHERE ID IN (SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 1001)"),
              ElementsAre("4"));
}

TEST_F(Front, MalformedTextsFailCleanly) {
  // Every cut of a statement that uses most rewrites runs or fails with an
  // Oracle error; none crashes.
  const std::string sql =
      "SELECT ID, LISTAGG(NVL(NAME, '-'), ',') WITHIN GROUP (ORDER BY ID DESC) OVER (PARTITION BY GRP) L, "
      "CAST(D AS VARCHAR2(9)), EXTRACT(DAY FROM D), (SELECT MAX(X.ID) FROM T X WHERE X.GRP = T.GRP), "
      "COUNT(DISTINCT GRP) OVER () FROM T WHERE ROWNUM <= 3 AND (ID, GRP) NOT IN ((1, 'A')) AND NAME LIKE '%o%' "
      "UNION ALL SELECT LEVEL, NULL, NULL, NULL, NULL, NULL FROM DUAL CONNECT BY LEVEL <= 2 "
      "MINUS SELECT 1, 'x', 'y', 1, 1, 1 FROM DUAL ORDER BY 1 DESC";
  EXPECT_EQ(rows(sql).size(), 3u);
  for (std::size_t cut = 0; cut < sql.size(); cut += 3) {
    try {
      db->query(sql.substr(0, cut));
    } catch (const OraError& e) {
      EXPECT_GT(e.code(), 0);
    }
  }
}

TEST_F(Front, ScalarSubqueries) {
  // One row by key, none (null), an aggregate, a grouped or limited query.
  EXPECT_THAT(rows("SELECT (SELECT NAME FROM T WHERE ID = 1), (SELECT NAME FROM T WHERE ID = 9) FROM DUAL"),
              ElementsAre("one|<null>"));
  EXPECT_THAT(rows("SELECT (SELECT MAX(ID) FROM T), (SELECT COUNT(*) FROM T WHERE GRP = 'B' GROUP BY GRP) FROM DUAL"),
              ElementsAre("4|1"));
  EXPECT_EQ(error_of(*db, "SELECT (SELECT COUNT(*) FROM T GROUP BY GRP) FROM DUAL"), 1427);
  EXPECT_THAT(rows("SELECT (SELECT ID FROM (SELECT ID FROM T ORDER BY ID DESC) WHERE ROWNUM = 1) FROM DUAL"),
              ElementsAre("4"));
  EXPECT_THAT(rows("SELECT A.ID, (SELECT B.NAME FROM T B WHERE B.ID = A.ID + 1) FROM T A ORDER BY A.ID"),
              ElementsAre("1|<null>", "2|three", "3|four", "4|<null>"));
}

TEST_F(Front, ConditionsAreMetInTheirWrittenOrder) {
  std::vector<Var> none;
  // A cursor parsed and never executed beside one executed twice, and a
  // group whose sum is 0.
  db->execute("INSERT INTO GV$SQLAREA (INST_ID, SQL_ID, EXECUTIONS, ELAPSED_TIME) VALUES "
              "(1, 'never', 0, 0), (1, 'twice', 2, 3000000)",
              none);
  db->execute("INSERT INTO T (ID, GRP) VALUES (-1, 'B'), (-2, 'B')", none);
  const Golden cases[] = {
      {"a division after the condition that drops its zero, on an aggregating view",
       "SELECT A.SQL_ID FROM GV$SQLAREA A WHERE A.EXECUTIONS >= 1 AND A.INST_ID IN (1, 2) "
       "AND A.ELAPSED_TIME / A.EXECUTIONS / 1000000 >= 1",
       {"twice"}},
      {"the same over a derived table that groups",
       "SELECT V.G FROM (SELECT GRP AS G, SUM(ID) AS S FROM T GROUP BY GRP) V "
       "WHERE V.S <> 0 AND 6 / V.S > 0 AND V.G IS NOT NULL",
       {"A"}},
      {"a condition that drops the row as null", "SELECT A.SQL_ID FROM GV$SQLAREA A "
       "WHERE NULLIF(A.EXECUTIONS, 0) > 0 AND A.ELAPSED_TIME / A.EXECUTIONS > 0",
       {"twice"}},
      {"in HAVING", "SELECT GRP FROM T WHERE GRP IS NOT NULL GROUP BY GRP HAVING SUM(ID) <> 0 AND 6 / SUM(ID) > 0",
       {"A"}},
      {"a division after another that drops its zero",
       "SELECT ID FROM T WHERE ID < 0 AND 6 / (ID + 3) > 4 AND 1 / (ID + 1) < 0 AND ID IS NOT NULL", {"-2"}},
  };
  for (const Golden& c : cases) {
    try {
      EXPECT_THAT(rows(c.oracle), ::testing::ElementsAreArray(c.rows)) << c.what;
    } catch (const OraError& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
  db->execute("DELETE FROM T WHERE ID < -1 AND ID / (ID + 1) > 0", none);
  EXPECT_THAT(rows("SELECT ID FROM T WHERE ID < 0"), ElementsAre("-1"));
}

TEST_F(Front, DmlRunsThroughTheFront) {
  std::vector<Var> vars = {{"id", Value(5)}, {"name", Value("it's; DROP TABLE T")}};
  db->execute("INSERT INTO T (ID, NAME, D) VALUES (:id, :name, SYSDATE)", vars);
  EXPECT_THAT(rows("SELECT NAME, D FROM T WHERE ID = 5"), ElementsAre("it's; DROP TABLE T|2026-03-15 10:30:00"));
  std::vector<Var> none;
  db->execute("UPDATE T X SET X.NAME = X.NAME || '!' WHERE X.ID = 5", none);
  db->execute("DELETE FROM T WHERE ID < 3", none);
  EXPECT_THAT(rows("SELECT ID, NAME FROM T WHERE ID >= 5"), ElementsAre("5|it's; DROP TABLE T!"));
  EXPECT_THAT(rows("SELECT COUNT(*) FROM T"), ElementsAre("3"));
  db->execute("COMMIT", none);
  db->execute("TRUNCATE TABLE T", none);
  EXPECT_THAT(rows("SELECT COUNT(*) FROM T"), ElementsAre("0"));
}

// A bound pattern of one '%' keeps every text and drops a null, as Oracle's
// LIKE does, whether the value can be null or not; other patterns match as
// ever.
TEST_F(Front, AnOpenBoundPatternKeepsEveryTextButNull) {
  struct Case {
    const char* oracle;
    Value pattern;
    const char* count;
  };
  const Case cases[] = {
      {"SELECT COUNT(*) FROM T WHERE NAME LIKE :p", Value("%"), "3"},
      {"SELECT COUNT(*) FROM T WHERE NOT (NAME LIKE :p)", Value("%"), "0"},
      {"SELECT COUNT(*) FROM T WHERE NAME NOT LIKE :p", Value("%"), "0"},
      {"SELECT COUNT(*) FROM T WHERE NVL(NAME, ' ') LIKE :p", Value("%"), "4"},
      {"SELECT COUNT(*) FROM T WHERE NVL(LOWER(NAME), ' ') LIKE :p", Value("%"), "4"},
      {"SELECT COUNT(*) FROM T WHERE ID LIKE :p", Value("%"), "4"},
      {"SELECT COUNT(*) FROM T WHERE NAME LIKE :p", Value("%e"), "2"},
      {"SELECT COUNT(*) FROM T WHERE NVL(NAME, ' ') LIKE :p", Value("%%"), "4"},
      {"SELECT COUNT(*) FROM T WHERE NAME LIKE :p", Value(), "0"},
  };
  for (const Case& c : cases)
    EXPECT_THAT(rows(c.oracle, {Bind::text("p", c.pattern)}), ElementsAre(c.count))
        << c.oracle << " with " << c.pattern.to_string();
}

// A key that the block's conditions keep from null is sorted without a null
// order, so that SQLite can read it from an index in order; where they do
// not (an OR, NOT IN, an item's alias), Oracle's null order stays.
TEST_F(Front, KeysKeptFromNullSortWithoutANullOrder) {
  const Golden cases[] = {
      {"a list", "SELECT X.ID FROM T X WHERE X.GRP IN ('A', 'B') ORDER BY X.GRP DESC, X.ID", {"3", "1", "2"}},
      {"a range, ascending", "SELECT X.ID FROM T X WHERE X.NAME BETWEEN 'a' AND 'p' ORDER BY X.NAME", {"4", "1"}},
      {"an OR keeps nulls first descending",
       "SELECT X.ID FROM T X WHERE (X.GRP = 'A' OR X.ID = 4) ORDER BY X.GRP DESC, X.ID", {"4", "1", "2"}},
      {"NOT IN of nothing keeps the null",
       "SELECT X.ID FROM T X WHERE X.GRP NOT IN (SELECT GRP FROM T WHERE ID > 9) ORDER BY X.GRP DESC, X.ID",
       {"4", "3", "1", "2"}},
      {"an outer join's missing rows",
       "SELECT A.ID FROM T A LEFT JOIN T B ON B.ID = A.ID + 1 WHERE A.ID > 1 ORDER BY B.ID DESC, A.ID",
       {"4", "3", "2"}},
      {"a condition on another column",
       "SELECT X.ID FROM T X WHERE X.ID IS NOT NULL ORDER BY X.NAME", {"4", "1", "3", "2"}},
  };
  static std::vector<std::string> run;
  sqlite3_trace_v2(db->handle(), SQLITE_TRACE_STMT, [](unsigned, void*, void* stmt, void*) {
    run.push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
    return 0;
  }, nullptr);
  for (const Golden& c : cases) {
    try {
      EXPECT_THAT(rows(c.oracle), ::testing::ElementsAreArray(c.rows)) << c.what;
    } catch (const OraError& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
  sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
  const auto ran = [&](const char* part) {
    return std::any_of(run.begin(), run.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(ran("ORDER BY \"X\".\"GRP\" DESC, \"X\".\"ID\" NULLS LAST"));
  EXPECT_TRUE(ran("ORDER BY \"X\".\"GRP\" DESC NULLS FIRST, \"X\".\"ID\" NULLS LAST"));
}

TEST_F(Front, RewriteIsPaidOncePerText) {
  const std::string sql = "SELECT COUNT(*) FROM T WHERE ID > :n";
  const std::size_t before = db->rewrite_count();
  for (int i = 0; i < 5; ++i) EXPECT_THAT(rows(sql, {Bind::number("n", Value(i))}), ElementsAre(std::to_string(4 - std::min(i, 4))));
  EXPECT_EQ(db->rewrite_count(), before + 1);
  // A schema change invalidates what was inferred from the old one.
  std::vector<Var> none;
  db->execute("CREATE TABLE U (X DATE)", none);
  const std::size_t after_ddl = db->rewrite_count();
  rows(sql, {Bind::number("n", Value(0))});
  EXPECT_EQ(db->rewrite_count(), after_ddl + 1);
}

}  // namespace
}  // namespace orvex::simdb
