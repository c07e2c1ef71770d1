// The demo's tables, columns, indexes, program source, repository SQL texts
// and plan statistics agree with the dictionary, the shared pool and the
// plans they describe. Queries go through the simulator's front, as the
// host's views run them.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using testing::rows_of;

// Checks one seeded demo database by counting, in SQL, the rows that break a rule, so a clean
// result is usually a count of 0. SetUpTestSuite opens and seeds the database once; the tests then
// share it through the static db_ and only read from it, so their order does not matter. Queries
// reach it through number() for one figure and rows() for short lists. Rules that SQL cannot
// express, such as which columns a predicate names, are checked in C++ loops over query results.
// Since a count of violations is also 0 on empty views, several tests add a lower bound on the
// rows they looked at.
const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);

// The members are static because gtest builds a new fixture object for each test while the suite's
// set-up runs once. A test that wrote to the database would change what the later tests see.
class DemoTableInfo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // release() hands the database to the raw pointer, so from here TearDownTestSuite is
    // responsible for deleting it. Opening and seeding take the same fixed time.
    db_ = Database::open("", kNow).release();
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    // The pointer is cleared so that it does not dangle between tear-down and another set-up, as
    // when gtest repeats the suite in one process.
    db_ = nullptr;
  }
  static Database& db() { return *db_; }
  // The single number a query gives.
  static double number(const std::string& sql) {
    const Result r = db().query(sql);
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function returning double. Execution therefore goes on after a failure, and the next line
    // must cope with an empty result.
    EXPECT_EQ(r.rows.size(), 1u) << sql;
    // A missing row, a missing cell or a value that is not a number gives -1, which no COUNT can
    // return, so a comparison with 0 or with a lower bound fails too.
    return r.rows.empty() || r.rows[0].empty() || !r.rows[0][0].is_number() ? -1 : r.rows[0][0].as_number();
  }
  // Each row comes back as one string with its cells joined by '|' and a null written as <null>,
  // which is the form the expected lists below use.
  static std::vector<std::string> rows(const std::string& sql) { return rows_of(db(), sql); }

 private:
  static Database* db_;
};

Database* DemoTableInfo::db_ = nullptr;

// Works on its own copy, so the caller's string stays as it was. The cast to unsigned char matters
// because std::toupper is undefined for negative values other than EOF, which a plain char may
// hold.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST_F(DemoTableInfo, EveryTableHasStatisticsThatAgreeWithTheDictionary) {
  // An inline view with the alias O built in, so the conditions appended after it can refer to
  // O.OWNER and O.OBJECT_NAME. Entries with a SUBOBJECT_NAME are left out so that each table is
  // compared by its own entry.
  const std::string tables =
      "(SELECT OWNER, OBJECT_NAME FROM DBA_OBJECTS WHERE OBJECT_TYPE = 'TABLE' "
      "AND SUBOBJECT_NAME IS NULL) O";
  // Guards the check that follows, which would also count 0 if the dictionary listed no tables.
  EXPECT_GT(number("SELECT COUNT(*) FROM " + tables), 20);
  // One row each, analyzed before now, partitioned as the dictionary's
  // partitions say.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM " + tables +
             " WHERE 1 <> (SELECT COUNT(*) FROM DBA_TABLES T WHERE T.OWNER = O.OWNER "
             "AND T.TABLE_NAME = O.OBJECT_NAME AND T.NUM_ROWS > 0 AND T.BLOCKS > 0 AND T.AVG_ROW_LEN > 0 "
             "AND T.LAST_ANALYZED < SYSDATE AND T.LAST_ANALYZED > SYSDATE - 30)"),
      0);
  // Counts a table if its flag disagrees with the presence of TABLE PARTITION objects, or if its
  // tablespace does not suit the flag: a partitioned table must have a null TABLESPACE_NAME, and
  // any other table must have one.
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_TABLES T WHERE T.PARTITIONED <> CASE WHEN EXISTS (SELECT 1 "
                   "FROM DBA_OBJECTS P WHERE P.OWNER = T.OWNER AND P.OBJECT_NAME = T.TABLE_NAME "
                   "AND P.OBJECT_TYPE = 'TABLE PARTITION') THEN 'YES' ELSE 'NO' END "
                   "OR (T.PARTITIONED = 'YES' AND T.TABLESPACE_NAME IS NOT NULL) "
                   "OR (T.PARTITIONED = 'NO' AND T.TABLESPACE_NAME IS NULL)"),
            0);
  // Fixes the exact set, so partitioning another demo table means changing this list as well.
  EXPECT_EQ(rows("SELECT TABLE_NAME FROM DBA_TABLES WHERE PARTITIONED = 'YES' ORDER BY 1"),
            (std::vector<std::string>{"LEDGER_ENTRIES", "ORDERS"}));
  // The indexes count the rows their table counts.
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_INDEXES I JOIN DBA_TABLES T ON T.OWNER = I.TABLE_OWNER "
                   "AND T.TABLE_NAME = I.TABLE_NAME WHERE I.NUM_ROWS <> T.NUM_ROWS"),
            0);
  // A full scan of a table without a filter expects the table's rows.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM GV$SQL_PLAN P JOIN DBA_TABLES T ON T.OWNER = P.OBJECT_OWNER "
             "AND T.TABLE_NAME = P.OBJECT_NAME WHERE P.OPERATION = 'TABLE ACCESS' AND P.OPTIONS = 'FULL' "
             "AND P.FILTER_PREDICATES IS NULL AND P.PARTITION_START IS NULL AND P.CARDINALITY <> T.NUM_ROWS"),
      0);
}

TEST_F(DemoTableInfo, ColumnsAreNumberedAndTheirStatisticsFitTheTable) {
  // Every table has columns numbered from 1 without gaps.
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_TABLES T WHERE 2 > (SELECT COUNT(*) FROM DBA_TAB_COLUMNS C "
                   "WHERE C.OWNER = T.OWNER AND C.TABLE_NAME = T.TABLE_NAME)"),
            0);
  // Comparing COUNT with MAX finds gaps: ids 1, 2, 4 give 3 against 4. The MIN test is needed as
  // well, since ids 0, 1, 3 give 3 against 3 and would pass without it.
  EXPECT_EQ(number("SELECT COUNT(*) FROM (SELECT OWNER, TABLE_NAME FROM DBA_TAB_COLUMNS GROUP BY OWNER, "
                   "TABLE_NAME HAVING COUNT(*) <> MAX(COLUMN_ID) OR MIN(COLUMN_ID) <> 1 "
                   "OR COUNT(DISTINCT COLUMN_NAME) <> COUNT(*))"),
            0);
  // Gathered statistics stay within the rows; NOT NULL columns hold none.
  EXPECT_EQ(
      number(
          "SELECT COUNT(*) FROM DBA_TAB_COLUMNS C JOIN DBA_TABLES T ON T.OWNER = C.OWNER "
          "AND T.TABLE_NAME = C.TABLE_NAME WHERE C.NUM_DISTINCT > T.NUM_ROWS - C.NUM_NULLS "
          "OR C.NUM_NULLS > T.NUM_ROWS OR (C.NULLABLE = 'N' AND C.NUM_NULLS <> 0) "
          "OR (C.HISTOGRAM = 'NONE' AND C.NUM_BUCKETS > 1) OR (C.HISTOGRAM <> 'NONE' AND C.NUM_BUCKETS < 2) "
          "OR C.DENSITY > 1 OR C.LAST_ANALYZED <> T.LAST_ANALYZED"),
      0);
  // More than five table names outside SYS and SYSTEM must have a column with several buckets;
  // without such columns the histogram rules above would have little to test.
  EXPECT_GT(number("SELECT COUNT(DISTINCT TABLE_NAME) FROM DBA_TAB_COLUMNS WHERE NUM_BUCKETS > 1 "
                   "AND OWNER NOT IN ('SYS', 'SYSTEM')"),
            5);
  // The statistics the payroll sets itself: the table's only, by a user.
  EXPECT_EQ(rows("SELECT T.TABLE_NAME, T.USER_STATS, COUNT(C.NUM_DISTINCT) FROM DBA_TABLES T "
                 "JOIN DBA_TAB_COLUMNS C ON C.OWNER = T.OWNER AND C.TABLE_NAME = T.TABLE_NAME "
                 "WHERE T.USER_STATS = 'YES' GROUP BY T.TABLE_NAME, T.USER_STATS"),
            (std::vector<std::string>{"PAYROLL_STAGE|YES|0"}));
  // Columns the statements read are there, with their types.
  EXPECT_EQ(rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION, DATA_SCALE, NULLABLE FROM DBA_TAB_COLUMNS "
                 "WHERE OWNER = 'SALES_APP' AND TABLE_NAME = 'ORDERS' AND COLUMN_ID <= 5 ORDER BY COLUMN_ID"),
            (std::vector<std::string>{"ORDER_ID|NUMBER|12|0|N", "CUSTOMER_ID|NUMBER|12|0|N",
                                      "ORDER_DATE|DATE|<null>|<null>|N", "STATUS|VARCHAR2|<null>|<null>|N",
                                      "TOTAL_AMOUNT|NUMBER|14|2|N"}));
}

TEST_F(DemoTableInfo, EveryIndexColumnIsAColumnOfItsTable) {
  // An index with no columns at all has to be looked for from DBA_INDEXES, because the next check
  // starts from DBA_IND_COLUMNS and would never meet it.
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_INDEXES I WHERE NOT EXISTS (SELECT 1 FROM DBA_IND_COLUMNS C "
                   "WHERE C.INDEX_OWNER = I.OWNER AND C.INDEX_NAME = I.INDEX_NAME)"),
            0);
  // An index column must resolve both ways: to an index that names the same table, and to a column
  // of that table whose DATA_LENGTH equals the index's COLUMN_LENGTH.
  EXPECT_EQ(
      number(
          "SELECT COUNT(*) FROM DBA_IND_COLUMNS C WHERE NOT EXISTS (SELECT 1 FROM DBA_INDEXES I "
          "WHERE I.OWNER = C.INDEX_OWNER AND I.INDEX_NAME = C.INDEX_NAME AND I.TABLE_OWNER = C.TABLE_OWNER "
          "AND I.TABLE_NAME = C.TABLE_NAME) OR NOT EXISTS (SELECT 1 FROM DBA_TAB_COLUMNS T "
          "WHERE T.OWNER = C.TABLE_OWNER AND T.TABLE_NAME = C.TABLE_NAME AND T.COLUMN_NAME = C.COLUMN_NAME "
          "AND T.DATA_LENGTH = C.COLUMN_LENGTH)"),
      0);
  // Positions run from 1 without gaps.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM (SELECT INDEX_OWNER, INDEX_NAME FROM DBA_IND_COLUMNS GROUP BY "
             "INDEX_OWNER, INDEX_NAME HAVING COUNT(*) <> MAX(COLUMN_POSITION) OR MIN(COLUMN_POSITION) <> 1)"),
      0);
  // A one-column index has as many keys as its column has values.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM DBA_INDEXES I JOIN DBA_IND_COLUMNS C ON C.INDEX_OWNER = I.OWNER "
             "AND C.INDEX_NAME = I.INDEX_NAME JOIN DBA_TAB_COLUMNS T ON T.OWNER = C.TABLE_OWNER "
             "AND T.TABLE_NAME = C.TABLE_NAME AND T.COLUMN_NAME = C.COLUMN_NAME WHERE 1 = (SELECT COUNT(*) "
             "FROM DBA_IND_COLUMNS K WHERE K.INDEX_OWNER = I.OWNER AND K.INDEX_NAME = I.INDEX_NAME) "
             "AND T.NUM_DISTINCT IS NOT NULL AND T.NUM_DISTINCT <> I.DISTINCT_KEYS"),
      0);
  // The order matters here, not just the set: ORDER_ID must lead and LINE_NO must follow.
  EXPECT_EQ(rows("SELECT COLUMN_NAME FROM DBA_IND_COLUMNS WHERE INDEX_OWNER = 'SALES_APP' "
                 "AND INDEX_NAME = 'ORDER_ITEMS_PK' ORDER BY COLUMN_POSITION"),
            (std::vector<std::string>{"ORDER_ID", "LINE_NO"}));
}

// The column names a plan line's predicates give its own row source:
// quoted names not followed by a dot, unqualified or qualified by the
// line's alias.
std::set<std::string> own_columns(const std::string& predicates, const std::string& alias) {
  std::set<std::string> out;
  // Holds the quoted name last seen directly before a dot, and is empty when the next name stands
  // unqualified.
  std::string qualifier;
  for (std::size_t i = 0; i < predicates.size(); ++i) {
    // Literals are skipped whole, so a quote or a dot inside one is not taken for part of a name.
    // A doubled apostrophe reads as two literals side by side, which skips the same text.
    if (predicates[i] == '\'') {
      i = predicates.find('\'', i + 1);
      // An unclosed literal ends the scan; the names found up to there are still returned.
      if (i == std::string::npos) break;
      qualifier.clear();
      continue;
    }
    if (predicates[i] != '"') {
      // A dot is the one character outside quotes that keeps the qualifier for the name after it.
      if (predicates[i] != '.') qualifier.clear();
      continue;
    }
    const auto end = predicates.find('"', i + 1);
    if (end == std::string::npos) break;
    const std::string name = predicates.substr(i + 1, end - i - 1);
    // With alias O, the text "O"."STATUS"='NEW' AND "C"."ID"=1 gives only STATUS. O is followed by
    // a dot and becomes the qualifier, STATUS is then taken, and ID is passed over because its
    // qualifier is C. In a longer chain the last qualifier counts, since each one replaces the one
    // before.
    if (end + 1 < predicates.size() && predicates[end + 1] == '.') {
      qualifier = name;
    } else {
      if (qualifier.empty() || qualifier == alias) out.insert(name);
      qualifier.clear();
    }
    // Resumes on the closing quote, which the loop's increment then steps over; otherwise that
    // quote would be read as opening a new name.
    i = end;
  }
  return out;
}

TEST_F(DemoTableInfo, PlanPredicatesNameColumnsOfTheirTables) {
  // Each described table's columns, and the table each index is on.
  std::map<std::string, std::set<std::string>> columns;
  // Both maps use OWNER.NAME as their key, so an index found in a plan can be turned into its
  // table and then looked up among the columns.
  for (const auto& r : db().query("SELECT OWNER, TABLE_NAME, COLUMN_NAME FROM DBA_TAB_COLUMNS").rows)
    columns[r[0].as_text() + "." + r[1].as_text()].insert(r[2].as_text());
  std::map<std::string, std::string> index_table;
  for (const auto& r : db().query("SELECT OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME FROM DBA_INDEXES").rows)
    index_table[r[0].as_text() + "." + r[1].as_text()] = r[2].as_text() + "." + r[3].as_text();

  // Counts every name compared, so a statement whose plan appears on several instances adds to it
  // several times.
  int checked = 0;
  for (const auto& r :
       db().query("SELECT OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, ACCESS_PREDICATES, "
                  "FILTER_PREDICATES, SQL_ID, ID FROM GV$SQL_PLAN WHERE OBJECT_NAME IS NOT NULL "
                  "AND (ACCESS_PREDICATES IS NOT NULL OR FILTER_PREDICATES IS NOT NULL)")
           .rows) {
    std::string table = r[0].as_text() + "." + r[1].as_text();
    // A plan line on an index names the index as its object, while its predicates name columns of
    // the table beneath. The count() test comes first because operator[] would insert an empty
    // entry for an unknown key.
    if (index_table.count(table)) table = index_table[table];
    if (!columns.count(table)) continue;  // a fixed table or view of SYS's
    const std::string alias_text = r[2].is_null() ? "" : r[2].as_text();
    // Takes the text between the first pair of quotes: in "O"@"SEL$1" the second quote is at index
    // 2, so substr(1, 1) gives O. The size test keeps an empty alias away from substr, which
    // throws when it starts past the end.
    const std::string alias = alias_text.size() > 1 ? alias_text.substr(1, alias_text.find('"', 1) - 1) : "";
    // Cells 3 and 4 are the access and the filter predicates, so the order of the SELECT list
    // matters.
    for (int p = 3; p <= 4; ++p) {
      if (r[p].is_null()) continue;
      for (const std::string& c : own_columns(r[p].as_text(), alias)) {
        EXPECT_TRUE(columns[table].count(c)) << table << " has no column " << c << " (" << r[5].as_text()
                                             << " line " << r[6].to_string() << ")";
        ++checked;
      }
    }
  }
  // Without this bound the test would pass if the plans had no predicates or own_columns found no
  // names in them.
  EXPECT_GT(checked, 30);
}

TEST_F(DemoTableInfo, ProgramsHaveTheirSourceWithTheCursorsAtTheirLines) {
  // Every program of the applications has its lines numbered from 1,
  // opening with its kind and name and closing with its END.
  const std::string programs =
      "(SELECT OWNER, OBJECT_NAME, OBJECT_TYPE FROM DBA_OBJECTS WHERE OBJECT_TYPE IN ('PACKAGE', 'PACKAGE "
      "BODY', "
      "'PROCEDURE', 'FUNCTION') AND OWNER NOT IN ('SYS', 'SYSTEM')) O";
  // An exact number, to be changed whenever the demo gains or loses an application program.
  EXPECT_EQ(number("SELECT COUNT(*) FROM " + programs), 14);
  // A program with no source at all is caught by the first NOT EXISTS, because MAX(LINE) is then
  // null and the comparison of counts yields null. The END line is compared whole apart from case,
  // so its text must carry no indentation or trailing newline.
  EXPECT_EQ(
      number(
          "SELECT COUNT(*) FROM " + programs +
          " WHERE NOT EXISTS (SELECT 1 FROM DBA_SOURCE S WHERE S.OWNER = O.OWNER AND S.NAME = O.OBJECT_NAME "
          "AND S.TYPE = O.OBJECT_TYPE AND S.LINE = 1 AND UPPER(S.TEXT) LIKE O.OBJECT_TYPE || ' ' || "
          "O.OBJECT_NAME || '%') OR (SELECT COUNT(*) FROM DBA_SOURCE S WHERE S.OWNER = O.OWNER AND S.NAME = "
          "O.OBJECT_NAME AND S.TYPE = O.OBJECT_TYPE) <> (SELECT MAX(LINE) FROM DBA_SOURCE S WHERE S.OWNER = "
          "O.OWNER AND S.NAME = O.OBJECT_NAME AND S.TYPE = O.OBJECT_TYPE) OR NOT EXISTS (SELECT 1 FROM "
          "DBA_SOURCE S WHERE S.OWNER = O.OWNER AND S.NAME = O.OBJECT_NAME AND S.TYPE = O.OBJECT_TYPE "
          "AND UPPER(S.TEXT) = 'END ' || O.OBJECT_NAME || ';')"),
      0);

  // A cursor a program issued stands at the line of the program's body
  // that GV$SQL names: its first words open there.
  int checked = 0;
  // The outer join keeps a cursor whose line has no source, with a null TEXT, so that the loop can
  // report it; an inner join would drop it unnoticed. DISTINCT folds identical rows from several
  // instances or child cursors into one.
  for (const auto& r :
       db().query("SELECT DISTINCT Q.SQL_ID, Q.SQL_FULLTEXT, S.TEXT, O.OWNER, O.OBJECT_NAME, Q.PROGRAM_LINE# "
                  "FROM GV$SQL Q JOIN DBA_OBJECTS O ON O.OBJECT_ID = Q.PROGRAM_ID "
                  "LEFT OUTER JOIN DBA_SOURCE S ON S.OWNER = O.OWNER AND S.NAME = O.OBJECT_NAME "
                  "AND S.TYPE = O.OBJECT_TYPE AND S.LINE = Q.PROGRAM_LINE# "
                  "WHERE Q.PROGRAM_ID > 0 AND O.OWNER <> 'SYS'")
           .rows) {
    std::string words;
    std::size_t at = 0;
    const std::string text = r[1].as_text();
    // Collects the first three words, joined by single spaces: SELECT A, B FROM T gives "SELECT A,
    // B". The statement must have at least three words, since with fewer start becomes npos and
    // substr throws.
    for (int n = 0; n < 3; ++n) {
      const auto start = text.find_first_not_of(' ', at);
      at = text.find(' ', start);
      words += (n ? " " : "") + text.substr(start, at - start);
    }
    // ASSERT leaves the test at this point because the comparison below reads the same cell as
    // text.
    ASSERT_FALSE(r[2].is_null()) << r[3].as_text() << "." << r[4].as_text() << " has no line "
                                 << r[5].to_string();
    // Both sides are put in upper case, as the program and the cursor may write the words
    // differently. The words may start anywhere in the line, so indentation does not matter.
    EXPECT_NE(upper(r[2].as_text()).find(upper(words)), std::string::npos)
        << r[0].as_text() << ": line " << r[5].to_string() << " of " << r[4].as_text() << " is "
        << r[2].as_text();
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST_F(DemoTableInfo, EveryCachedStatementHasItsRepositoryText) {
  // DISTINCT reduces the copies of a statement on several instances or child cursors to one, which
  // must then match exactly one repository row of this database in text and command type.
  EXPECT_EQ(number("SELECT COUNT(*) FROM (SELECT DISTINCT SQL_ID, SQL_FULLTEXT, COMMAND_TYPE FROM GV$SQL) Q "
                   "WHERE 1 <> (SELECT COUNT(*) FROM DBA_HIST_SQLTEXT H WHERE H.SQL_ID = Q.SQL_ID "
                   "AND H.DBID = (SELECT DBID FROM V$DATABASE) AND H.SQL_TEXT = Q.SQL_FULLTEXT "
                   "AND H.COMMAND_TYPE = Q.COMMAND_TYPE)"),
            0);
  // Covers the other direction: once every cached statement has its text, equal totals mean the
  // repository holds no further ones.
  EXPECT_EQ(number("SELECT COUNT(*) FROM DBA_HIST_SQLTEXT"),
            number("SELECT COUNT(DISTINCT SQL_ID) FROM GV$SQL"));
}

TEST_F(DemoTableInfo, PlanStatisticsFollowThePlansAndTheCursors) {
  // A join condition shared by the checks; a query that appends it must name the statistics S and
  // the plan P.
  const std::string same_line =
      "S.INST_ID = P.INST_ID AND S.SQL_ID = P.SQL_ID AND S.CHILD_NUMBER = P.CHILD_NUMBER "
      "AND S.ID = P.ID";
  // One statistics line for each plan line, describing the same step.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$SQL_PLAN_STATISTICS_ALL"),
            number("SELECT COUNT(*) FROM GV$SQL_PLAN"));
  // NVL is needed on the columns that may be empty, because null = null is not true in SQL and a
  // line without options or object would otherwise be reported as unmatched.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$SQL_PLAN P WHERE 1 <> (SELECT COUNT(*) FROM "
                   "GV$SQL_PLAN_STATISTICS_ALL S WHERE " +
                   same_line +
                   " AND S.PLAN_HASH_VALUE = P.PLAN_HASH_VALUE AND S.OPERATION = P.OPERATION "
                   "AND NVL(S.OPTIONS, '-') = NVL(P.OPTIONS, '-') AND NVL(S.OBJECT_NAME, '-') = "
                   "NVL(P.OBJECT_NAME, '-') "
                   "AND NVL(S.PARENT_ID, -1) = NVL(P.PARENT_ID, -1) AND NVL(S.CARDINALITY, -1) = "
                   "NVL(P.CARDINALITY, -1))"),
            0);
  // The statement line carries the cursor's own figures; a cursor never run
  // has no last execution and no time but its parse's.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM GV$SQL Q JOIN GV$SQL_PLAN_STATISTICS_ALL S ON S.INST_ID = Q.INST_ID "
             "AND S.SQL_ID = Q.SQL_ID AND S.CHILD_NUMBER = Q.CHILD_NUMBER AND S.ID = 0 "
             "WHERE S.EXECUTIONS <> Q.EXECUTIONS OR S.CR_BUFFER_GETS + S.CU_BUFFER_GETS <> Q.BUFFER_GETS "
             "OR S.DISK_READS <> Q.DISK_READS "
             "OR S.ELAPSED_TIME <> CASE WHEN Q.EXECUTIONS > 0 THEN Q.ELAPSED_TIME ELSE 0 END "
             "OR NVL(S.LAST_STARTS, 0) <> CASE WHEN Q.EXECUTIONS > 0 THEN 1 ELSE 0 END "
             "OR (Q.COMMAND_TYPE = 3 AND S.OUTPUT_ROWS <> Q.ROWS_PROCESSED)"),
      0);
  // The join above passes over a cursor that has no statistics lines, so those are looked for
  // here. A plan hash of 0 exempts the cursor.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$SQL Q WHERE Q.PLAN_HASH_VALUE <> 0 AND NOT EXISTS (SELECT 1 FROM "
                   "GV$SQL_PLAN_STATISTICS_ALL S WHERE S.INST_ID = Q.INST_ID AND S.SQL_ID = Q.SQL_ID "
                   "AND S.CHILD_NUMBER = Q.CHILD_NUMBER)"),
            0);
  // Figures add up the tree: a line holds at least what its children do;
  // reads never exceed gets; every line of a cursor counts its executions.
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM GV$SQL_PLAN_STATISTICS_ALL P WHERE P.LAST_CR_BUFFER_GETS + "
             "P.LAST_CU_BUFFER_GETS < (SELECT NVL(SUM(S.LAST_CR_BUFFER_GETS + S.LAST_CU_BUFFER_GETS), 0) "
             "FROM GV$SQL_PLAN_STATISTICS_ALL S WHERE S.INST_ID = P.INST_ID AND S.SQL_ID = P.SQL_ID "
             "AND S.CHILD_NUMBER = P.CHILD_NUMBER AND S.PARENT_ID = P.ID) OR P.LAST_ELAPSED_TIME < (SELECT "
             "NVL(SUM(S.LAST_ELAPSED_TIME), 0) FROM GV$SQL_PLAN_STATISTICS_ALL S WHERE S.INST_ID = P.INST_ID "
             "AND S.SQL_ID = P.SQL_ID AND S.CHILD_NUMBER = P.CHILD_NUMBER AND S.PARENT_ID = P.ID) "
             "OR P.LAST_DISK_READS > P.LAST_CR_BUFFER_GETS + P.LAST_CU_BUFFER_GETS OR P.LAST_STARTS < 0 "
             "OR P.LAST_OUTPUT_ROWS < 0 OR P.EXECUTIONS <> (SELECT S.EXECUTIONS FROM "
             "GV$SQL_PLAN_STATISTICS_ALL S WHERE S.INST_ID = P.INST_ID AND S.SQL_ID = P.SQL_ID "
             "AND S.CHILD_NUMBER = P.CHILD_NUMBER AND S.ID = 0)"),
      0);
  // A nested loop starts its inner side once per row of its outer side.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$SQL_PLAN_STATISTICS_ALL N "
                   "JOIN GV$SQL_PLAN_STATISTICS_ALL O ON O.INST_ID = N.INST_ID AND O.SQL_ID = N.SQL_ID "
                   "AND O.CHILD_NUMBER = N.CHILD_NUMBER AND O.PARENT_ID = N.ID AND O.POSITION = 1 "
                   "JOIN GV$SQL_PLAN_STATISTICS_ALL I ON I.INST_ID = N.INST_ID AND I.SQL_ID = N.SQL_ID "
                   "AND I.CHILD_NUMBER = N.CHILD_NUMBER AND I.PARENT_ID = N.ID AND I.POSITION = 2 "
                   "WHERE N.OPERATION = 'NESTED LOOPS' AND I.LAST_STARTS <> O.LAST_OUTPUT_ROWS"),
            0);
  // Shows that the rule on nested loops was tried on at least one of them.
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$SQL_PLAN_STATISTICS_ALL WHERE OPERATION = 'NESTED LOOPS'"), 0);
}

}  // namespace
}  // namespace orvex::simdb
