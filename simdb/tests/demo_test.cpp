// The demo instance checked with plain SQLite queries over the schema files:
// same clock, same rows; every reference between views resolves.

#include "simdb/demo/demo.h"
#include "simdb/front/sql_parser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::simdb {
namespace {

// Builds an in-memory SQLite database from the schema's .sql files, has seed_demo fill it, and
// queries the tables directly. Db does the building: it quotes names containing '#', passes the
// text through sqlite_ddl and runs it, then offers rows(), number() and dump() for reading.
// DemoTest seeds a fresh Db before each test, while the plain Demo tests do their own seeding, to
// compare clocks, start from existing rows or make the seeding fail. Times are stored as day
// numbers, so limits taken from the clock are pasted into the SQL from kNow.days(). The schema
// path is relative, so the tests must run from the source root.
const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);

// Oracle's column names with '#' must be quoted for plain SQLite; the schema
// files quote them, and a name a file left bare is quoted here.
std::string quote_hash_names(const std::string& sql) {
  std::string out;
  // '$' and '#' count as part of a name, so GV$SESSION and SERIAL# are each read as one word.
  auto name_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
  };
  // Each pass copies one piece, from i up to end: a comment, a quoted text, a word or a single
  // other character.
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    std::size_t end = i + 1;
    // Comments are copied untouched; an apostrophe in one would otherwise seem to open a literal
    // and hide the names after it.
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      end = sql.find('\n', i);
    } else if (c == '"' || c == '\'') {
      // Quoted text is copied with its quotes, so a name that is already quoted does not get a
      // second pair. A doubled quote inside it is read as two quoted pieces in a row, which copies
      // the same characters.
      end = sql.find(c, i + 1);
      if (end != std::string::npos) ++end;
    } else if (name_char(c)) {
      while (end < sql.size() && name_char(sql[end])) ++end;
      const std::string word = sql.substr(i, end - i);
      // SERIAL# REAL becomes "SERIAL#" REAL; words without '#' stay bare.
      out += word.find('#') != std::string::npos ? "\"" + word + "\"" : word;
      i = end;
      continue;
    }
    // Reached with npos when a comment on the last line has no newline or a quote is never closed;
    // the rest of the text is then copied as it is.
    if (end == std::string::npos) end = sql.size();
    out.append(sql, i, end - i);
    i = end;
  }
  return out;
}

// Owns one SQLite connection. Copying is disabled because two objects would close the same handle.
class Db {
 public:
  Db() {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    std::vector<std::filesystem::path> files;
    // Throws if the directory does not exist; the EXPECT below reports the case where it exists
    // but holds no .sql file.
    for (const auto& entry : std::filesystem::directory_iterator("simdb/schema")) {
      if (entry.path().extension() == ".sql") files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting makes the files run in the order of
    // their names on every machine.
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "tests run from the source root";
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream text;
      text << in.rdbuf();
      // Quoting comes before the conversion, so sqlite_ddl receives names with '#' already in
      // quotes.
      exec(sqlite_ddl(quote_hash_names(text.str())));
    }
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  sqlite3* get() const { return db_; }

  void exec(const std::string& sql) const {
    char* err = nullptr;
    // sqlite3_exec runs all the statements in the text, so a whole schema file goes through in one
    // call, and it stops at the first error.
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql;
    // SQLite allocates the message, so it must be freed with SQLite's own function; passing null
    // when there was no error does nothing.
    sqlite3_free(err);
  }

  // Rows as texts, a null as "<null>".
  std::vector<std::vector<std::string>> rows(const std::string& sql) const {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    // When preparing fails, stmt stays null: the loop is skipped, finalizing null does nothing,
    // and the caller gets no rows along with the reported error.
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_) << "\n"
        << sql;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        // The text is copied at once because SQLite's pointer is valid only until the next step or
        // finalize. SQLite writes a whole REAL value with a decimal, which is why expected ids
        // read "1.0".
        row.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  double number(const std::string& sql) const {
    const auto r = rows(sql);
    EXPECT_EQ(r.size(), 1u) << sql;
    // No row or a null gives a number below every bound used here, so the caller's comparison
    // fails as well. Any other text must start with a number, or std::stod throws.
    return r.empty() || r[0][0] == "<null>" ? -1e300 : std::stod(r[0][0]);
  }

  // Every table with its row count and a digest of all its cells, in a
  // fixed order: two databases with the same rows give the same text.
  std::string dump() const {
    std::string out;
    for (const auto& t : rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
      sqlite3_stmt* stmt = nullptr;
      // Ordering by rowid makes the digest depend on the order of insertion too, not just on the
      // set of rows.
      const std::string sql = "SELECT * FROM \"" + t[0] + "\" ORDER BY rowid";
      EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
      // The digest takes in one byte at a time by exclusive or and multiplication, so both the
      // bytes and their order affect it. Overflow simply wraps, as unsigned arithmetic is defined
      // to do.
      std::uint64_t digest = 0xCBF29CE484222325ULL;
      long long count = 0;
      while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        ++count;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          const unsigned char* text = sqlite3_column_text(stmt, i);
          // A null is digested as the single byte 1, which sets it apart from an empty text, which
          // adds no byte of its own.
          for (const unsigned char* c = text ? text : reinterpret_cast<const unsigned char*>("\x01"); *c; ++c) {
            digest = (digest ^ *c) * 0x100000001B3ULL;
          }
          // Closes each cell with a separator, so that the cells "ab", "c" and the cells "a", "bc"
          // are digested as different bytes.
          digest = (digest ^ 0x1F) * 0x100000001B3ULL;
        }
      }
      sqlite3_finalize(stmt);
      out += t[0] + " " + std::to_string(count) + " " + std::to_string(digest) + "\n";
    }
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// gtest builds a new fixture for each test, so every test gets its own database, seeded just
// before it runs, and may change it freely.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override { seed_demo(db.get(), kNow); }
  Db db;
};

TEST(Demo, SameClockGivesSameRowsAndTimesMoveWithTheClock) {
  Db a, b, later;
  seed_demo(a.get(), kNow);
  seed_demo(b.get(), kNow);
  seed_demo(later.get(), kNow.add_days(1));
  const std::string dump = a.dump();
  // dump() writes a table's name, a space and its row count, so this asks for a count that starts
  // with 2, such as 250. A demo of 300 sessions would need another pattern here.
  EXPECT_NE(dump.find("GV$SESSION 2"), std::string::npos) << dump;
  EXPECT_EQ(dump, b.dump());

  // A day later the same sessions logged on a day later, and ran the same SQL.
  const std::string q =
      "SELECT INST_ID, SID, \"SERIAL#\", SQL_ID, PREV_SQL_ID, LOGON_TIME FROM \"GV$SESSION\" ORDER BY "
      "INST_ID, SID";
  const auto now_rows = a.rows(q), later_rows = later.rows(q);
  // ASSERT is required because the loop uses the same index in both lists.
  ASSERT_EQ(now_rows.size(), later_rows.size());
  for (std::size_t i = 0; i < now_rows.size(); ++i) {
    // The first five columns are the ids and SQL ids, which must not depend on the clock; column 5
    // is the logon time.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(now_rows[i][c], later_rows[i][c]);
    // Times are in days, so one day later is a difference of 1.0. The tolerance of 1e-6 of a day
    // is about 0.09 seconds.
    EXPECT_NEAR(std::stod(later_rows[i][5]) - std::stod(now_rows[i][5]), 1.0, 1e-6);
  }
}

TEST_F(DemoTest, InstancesAndDatabaseDescribeTheCluster) {
  EXPECT_EQ(
      db.rows(
          "SELECT INST_ID, INSTANCE_NAME, HOST_NAME, VERSION, STATUS FROM \"GV$INSTANCE\" ORDER BY INST_ID"),
      (std::vector<std::vector<std::string>>{{"1.0", "PRODDB1", "dbnode1", "19.0.0.0.0", "OPEN"},
                                             {"2.0", "PRODDB2", "dbnode2", "19.0.0.0.0", "OPEN"},
                                             {"3.0", "PRODDB3", "dbnode3", "19.0.0.0.0", "OPEN"}}));
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"V$DATABASE\" WHERE NAME = 'PRODDB'"), 1);
  // The left join keeps a session whose instance does not exist, so that it counts as a violation.
  // Every other session must have logged on between its instance's start and now, and a background
  // one must name its own host in its program.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SESSION\" S LEFT JOIN \"GV$INSTANCE\" I ON I.INST_ID = S.INST_ID "
                "WHERE I.INST_ID IS NULL OR S.LOGON_TIME < I.STARTUP_TIME OR S.LOGON_TIME > " +
                std::to_string(kNow.days()) +
                " OR (S.TYPE = 'BACKGROUND' AND S.PROGRAM NOT LIKE 'oracle@' || I.HOST_NAME || ' (%)')"),
      0);
  // Startup times lie days before the clock.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$INSTANCE\" WHERE STARTUP_TIME > " +
                      std::to_string(kNow.days() - 2)),
            0);
}

TEST_F(DemoTest, EverySqlOfASessionIsCachedOnItsInstanceWithAPlan) {
  // Runs the same two checks for the current and for the previous statement. "S." is put in front,
  // and the text is cut at the comma: the first entry gives S.SQL_ID and S.SQL_CHILD_NUMBER, where
  // + 2 skips the comma and the space.
  for (const char* which : {"SQL_ID, S.SQL_CHILD_NUMBER", "PREV_SQL_ID, S.PREV_CHILD_NUMBER"}) {
    const std::string cur = std::string("S.") + which;
    const std::string id = cur.substr(0, cur.find(','));
    const std::string child = cur.substr(cur.find(',') + 2);
    // The cursor must be on the session's own instance; the same statement cached on another one
    // does not count.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE " + id +
                        " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM \"GV$SQL\" Q WHERE Q.INST_ID = S.INST_ID "
                        "AND Q.SQL_ID = " +
                        id + " AND Q.CHILD_NUMBER = " + child + ")"),
              0)
        << which;
    EXPECT_EQ(
        db.number("SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE " + id +
                  " IS NOT NULL AND NOT EXISTS (SELECT 1 FROM \"GV$SQL_PLAN\" P WHERE P.INST_ID = S.INST_ID "
                  "AND P.SQL_ID = " +
                  id + " AND P.CHILD_NUMBER = " + child + " AND P.ID = 0 AND P.COST IS NOT NULL)"),
        0)
        << which;
  }
  // Sessions without a statement are exempt above, so these two bounds make sure that enough
  // sessions have one and that some moved from one statement to another.
  EXPECT_GT(db.number("SELECT COUNT(DISTINCT SQL_ID) FROM \"GV$SESSION\""), 20);
  EXPECT_GT(
      db.number("SELECT COUNT(*) FROM \"GV$SESSION\" WHERE SQL_ID IS NOT NULL AND PREV_SQL_ID <> SQL_ID"), 0);
}

// A parent must have a smaller id than its child as well as a depth one less, so walking up
// through PARENT_ID can never go round in a circle.
TEST_F(DemoTest, PlansAreTreesOverTheDictionary) {
  // Every line but the statement line hangs under the line one level up.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" C WHERE C.ID > 0 AND NOT EXISTS ("
                      "SELECT 1 FROM \"GV$SQL_PLAN\" P WHERE P.INST_ID = C.INST_ID AND P.SQL_ID = C.SQL_ID "
                      "AND P.CHILD_NUMBER = C.CHILD_NUMBER AND P.ID = C.PARENT_ID AND P.DEPTH = C.DEPTH - 1 "
                      "AND P.ID < C.ID)"),
            0);
  // On the statement line POSITION repeats the cost, as in Oracle's own plans, instead of giving a
  // place among siblings.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" WHERE ID = 0 AND (DEPTH <> 0 OR PARENT_ID IS NOT NULL "
                "OR OPERATION NOT LIKE '% STATEMENT' OR POSITION <> COST)"),
      0);
  // Command type 3 is Oracle's code for SELECT, so the plan of such a cursor must open with SELECT
  // STATEMENT.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" P JOIN \"GV$SQL\" Q ON Q.INST_ID = P.INST_ID "
                      "AND Q.SQL_ID = P.SQL_ID AND Q.CHILD_NUMBER = P.CHILD_NUMBER "
                      "WHERE P.ID = 0 AND Q.COMMAND_TYPE = 3 AND P.OPERATION <> 'SELECT STATEMENT'"),
            0);
  // Each cursor with a plan has exactly one plan, named by its plan hash.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM \"GV$SQL\" Q WHERE Q.PLAN_HASH_VALUE <> 0 AND 1 <> (SELECT COUNT(*) "
          "FROM \"GV$SQL_PLAN\" P WHERE P.INST_ID = Q.INST_ID AND P.SQL_ID = Q.SQL_ID "
          "AND P.CHILD_NUMBER = Q.CHILD_NUMBER AND P.ID = 0 AND P.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE)"),
      0);
  // Lines on the application's objects name objects the dictionary holds.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" P WHERE P.OBJECT_OWNER NOT IN ('SYS') "
                      "AND NOT EXISTS (SELECT 1 FROM DBA_OBJECTS O WHERE O.OBJECT_ID = P.\"OBJECT#\" "
                      "AND O.OWNER = P.OBJECT_OWNER AND O.OBJECT_NAME = P.OBJECT_NAME)"),
            0);
  // Plans with no predicates or partition bounds would satisfy the rules above, so these minimums
  // make sure the demo keeps providing them.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" WHERE ACCESS_PREDICATES IS NOT NULL"), 20);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" WHERE FILTER_PREDICATES IS NOT NULL"), 10);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL_PLAN\" WHERE PARTITION_START IS NOT NULL"), 5);
  // Every index on a plan maps to its table.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM \"GV$SQL_PLAN\" P WHERE P.OPERATION = 'INDEX' AND NOT EXISTS ("
          "SELECT 1 FROM DBA_INDEXES I WHERE I.OWNER = P.OBJECT_OWNER AND I.INDEX_NAME = P.OBJECT_NAME)"),
      0);
}

TEST_F(DemoTest, CursorFiguresAreConsistent) {
  // CPU time and waits must fit in the elapsed time together: with 100 elapsed and 40 on the CPU,
  // the four waits may add up to 60 at most. MAX with two arguments is SQLite's scalar form, so a
  // cursor with no executions may still have its one parse call. The GLOB pattern is
  // case-sensitive and accepts the digits and the lower-case letters except e, i, l and o.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SQL\" WHERE CPU_TIME > ELAPSED_TIME OR DISK_READS > BUFFER_GETS "
                "OR USER_IO_WAIT_TIME + CLUSTER_WAIT_TIME + CONCURRENCY_WAIT_TIME + APPLICATION_WAIT_TIME "
                "> ELAPSED_TIME - CPU_TIME OR EXECUTIONS < USERS_EXECUTING OR PARSE_CALLS < 1 "
                "OR PARSE_CALLS > MAX(EXECUTIONS, 1) OR PARSING_SCHEMA_NAME <> UPPER(PARSING_SCHEMA_NAME) "
                "OR LENGTH(SQL_ID) <> 13 OR SQL_ID GLOB '*[^0-9abcdfghjkmnpqrstuvwxyz]*' "
                "OR SQL_TEXT <> SUBSTR(SQL_FULLTEXT, 1, 1000)"),
      0);
  // A statement may appear on several instances and as several children, but one SQL_ID must go
  // with one text and one hash value everywhere.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM (SELECT SQL_ID FROM \"GV$SQL\" GROUP BY SQL_ID "
                      "HAVING COUNT(DISTINCT SQL_FULLTEXT) > 1 OR COUNT(DISTINCT HASH_VALUE) > 1)"),
            0);
  // A cursor was loaded before the sessions that show it started it, and
  // after its instance started; sessions ran SQL after they logged on.
  const std::string loaded = "(JULIANDAY(REPLACE(Q.FIRST_LOAD_TIME, '/', ' ')) - 2440587.5)";
  // FIRST_LOAD_TIME is text with a slash between date and time, which JULIANDAY does not accept,
  // hence the REPLACE; the subtraction then brings the result to the day scale of the other times.
  // A session with no start time yields null in the comparison and is not counted.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SESSION\" S JOIN \"GV$SQL\" Q ON Q.INST_ID = S.INST_ID "
                "AND ((Q.SQL_ID = S.SQL_ID AND Q.CHILD_NUMBER = S.SQL_CHILD_NUMBER AND S.SQL_EXEC_START < " +
                loaded +
                ") OR (Q.SQL_ID = S.PREV_SQL_ID AND Q.CHILD_NUMBER = S.PREV_CHILD_NUMBER AND "
                "S.PREV_EXEC_START < " +
                loaded + "))"),
      0);
  // The 1e-9 of a day allows for rounding: a double the size of a present-day Julian day number
  // has steps of about 5e-10, so two equal moments may differ slightly after the conversion.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SQL\" Q JOIN \"GV$INSTANCE\" I ON I.INST_ID = Q.INST_ID WHERE " +
                loaded + " < I.STARTUP_TIME OR Q.LAST_ACTIVE_TIME < " + loaded +
                " - 1e-9 OR Q.LAST_ACTIVE_TIME > " + std::to_string(kNow.days() + 1e-9)),
      0);
  // Comparisons with a null start time yield null, so sessions that show no statement pass.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SESSION\" WHERE SQL_EXEC_START < LOGON_TIME "
                      "OR PREV_EXEC_START < LOGON_TIME OR SQL_EXEC_START > " +
                      std::to_string(kNow.days() + 1e-9)),
            0);
  // The users executing a cursor are the sessions running it.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SQL\" Q WHERE Q.USERS_EXECUTING <> (SELECT COUNT(*) FROM "
                      "\"GV$SESSION\" S WHERE S.INST_ID = Q.INST_ID AND S.SQL_ID = Q.SQL_ID "
                      "AND S.SQL_CHILD_NUMBER = Q.CHILD_NUMBER)"),
            0);
  // Recursive SQL of SYS and the tools' SQL stand beside the applications'.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL\" WHERE PARSING_SCHEMA_NAME = 'SYS'"), 3);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL\" WHERE MODULE = 'Orvex - Tarsel'"), 1);
  // At least one statement needs a second child cursor; if every child number were 0, joins that
  // left out CHILD_NUMBER would go unnoticed.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM \"GV$SQL\" WHERE CHILD_NUMBER = 1"), 0);
}

TEST_F(DemoTest, WaitedOnObjectsExistButTheOneDroppedSinceAndDiffer) {
  // The condition >= 0 leaves out the -1 of sessions that wait on no object. DISTINCT counts
  // object ids, so several sessions may wait on the one id the dictionary does not know, but a
  // second unknown id fails.
  EXPECT_EQ(
      db.number("SELECT COUNT(DISTINCT \"ROW_WAIT_OBJ#\") FROM \"GV$SESSION\" S WHERE \"ROW_WAIT_OBJ#\" >= 0 "
                "AND NOT EXISTS (SELECT 1 FROM DBA_OBJECTS O WHERE O.OBJECT_ID = S.\"ROW_WAIT_OBJ#\")"),
      1);
  // The column is never null and never below -1, and a session in an idle wait must hold -1.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE \"ROW_WAIT_OBJ#\" < -1 OR \"ROW_WAIT_OBJ#\" IS NULL "
          "OR (WAIT_CLASS = 'Idle' AND \"ROW_WAIT_OBJ#\" <> -1)"),
      0);
  // At least one session must wait on an object of each of these types, partitions and
  // subpartitions included.
  for (const char* type : {"TABLE", "TABLE PARTITION", "INDEX", "INDEX SUBPARTITION"}) {
    EXPECT_GT(db.number(std::string("SELECT COUNT(*) FROM \"GV$SESSION\" S JOIN DBA_OBJECTS O "
                                    "ON O.OBJECT_ID = S.\"ROW_WAIT_OBJ#\" WHERE O.OBJECT_TYPE = '") +
                        type + "'"),
              0)
        << type;
  }
  // An index waited on maps to its table.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM \"GV$SESSION\" S JOIN DBA_OBJECTS O ON O.OBJECT_ID = S.\"ROW_WAIT_OBJ#\" "
          "WHERE O.OBJECT_TYPE LIKE 'INDEX%' AND NOT EXISTS (SELECT 1 FROM DBA_INDEXES I "
          "WHERE I.OWNER = O.OWNER AND I.INDEX_NAME = O.OBJECT_NAME)"),
      0);
}

// The chain: one head on one instance blocking a session on each of two
// instances, one of which blocks a third.
void expect_blocking_chain(const Db& db) {
  // Starts from every session that blocks another but is not blocked itself, then adds the
  // sessions each one blocks, one level at a time, carrying the head's identity down. A session is
  // matched by instance and SID together, as a SID can occur on several instances.
  const std::string tree =
      "WITH RECURSIVE T(INST_ID, SID, LVL, HEAD_INST, HEAD_SID) AS ("
      " SELECT S.INST_ID, S.SID, 0, S.INST_ID, S.SID FROM \"GV$SESSION\" S"
      "  WHERE S.BLOCKING_SESSION IS NULL AND EXISTS (SELECT 1 FROM \"GV$SESSION\" B"
      "   WHERE B.BLOCKING_INSTANCE = S.INST_ID AND B.BLOCKING_SESSION = S.SID)"
      " UNION ALL SELECT S.INST_ID, S.SID, T.LVL + 1, T.HEAD_INST, T.HEAD_SID FROM \"GV$SESSION\" S"
      "  JOIN T ON S.BLOCKING_INSTANCE = T.INST_ID AND S.BLOCKING_SESSION = T.SID) ";
  // Level 0 is the one head, level 1 its two waiters, and level 2 the session that waits for one
  // of those.
  EXPECT_EQ(db.rows(tree + "SELECT LVL, COUNT(*) FROM T GROUP BY LVL ORDER BY LVL"),
            (std::vector<std::vector<std::string>>{{"0", "1"}, {"1", "2"}, {"2", "1"}}));
  EXPECT_EQ(db.number(tree + "SELECT COUNT(DISTINCT INST_ID) FROM T"), 2);
  // The two direct waiters must be on different instances, so at least one of them is blocked from
  // another instance.
  EXPECT_EQ(db.number(tree + "SELECT COUNT(DISTINCT INST_ID) FROM T WHERE LVL = 1"), 2);
  // Every blocked session is in the tree, waits on a row of a table and
  // names the head as its final blocker.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$SESSION\" WHERE BLOCKING_SESSION IS NOT NULL"), 3);
  // The levels below the head hold 2 + 1 = 3 sessions, equal to the total just counted, so no
  // blocked session lies outside the tree. One in a closed loop would have no head and be missing
  // here.
  EXPECT_EQ(
      db.number(tree +
                "SELECT COUNT(*) FROM T JOIN \"GV$SESSION\" S ON S.INST_ID = T.INST_ID AND S.SID = T.SID "
                "JOIN DBA_OBJECTS O ON O.OBJECT_ID = S.\"ROW_WAIT_OBJ#\" AND O.OBJECT_TYPE = 'TABLE' "
                "WHERE T.LVL > 0 AND S.EVENT = 'enq: TX - row lock contention' "
                "AND S.WAIT_CLASS = 'Application' AND S.STATE = 'WAITING' "
                "AND S.BLOCKING_SESSION_STATUS = 'VALID' AND S.FINAL_BLOCKING_INSTANCE = T.HEAD_INST "
                "AND S.FINAL_BLOCKING_SESSION = T.HEAD_SID AND S.STATUS = 'ACTIVE'"),
      3);
}

TEST_F(DemoTest, BlockingChainHasThreeLevelsAcrossTwoInstances) { expect_blocking_chain(db); }

// The link is instance plus address: PADDR on the session and ADDR on the process.
TEST_F(DemoTest, ProcessesMatchSessions) {
  // A session's process is the one row at its instance and address.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE 1 < (SELECT COUNT(*) FROM \"GV$PROCESS\" P "
                "WHERE P.INST_ID = S.INST_ID AND P.ADDR = S.PADDR)"),
      0);
  // The expected list is exact, so some session must lack a process and every such session must be
  // KILLED. An empty result fails as well.
  EXPECT_EQ(
      db.rows(
          "SELECT DISTINCT S.STATUS FROM \"GV$SESSION\" S WHERE NOT EXISTS (SELECT 1 FROM \"GV$PROCESS\" P "
          "WHERE P.INST_ID = S.INST_ID AND P.ADDR = S.PADDR)"),
      (std::vector<std::vector<std::string>>{{"KILLED"}}));
  // The reverse direction: each process except the PSEUDO ones belongs to exactly one session.
  EXPECT_EQ(
      db.number("SELECT COUNT(*) FROM \"GV$PROCESS\" P WHERE P.PROGRAM <> 'PSEUDO' AND 1 <> (SELECT COUNT(*) "
                "FROM \"GV$SESSION\" S WHERE S.INST_ID = P.INST_ID AND S.PADDR = P.ADDR)"),
      0);
  // Looks for repeated PIDs, SPIDs and SIDs within an instance in one query. Null SPIDs are left
  // out because GROUP BY would gather them into one group and report them as duplicates.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM (SELECT INST_ID, PID FROM \"GV$PROCESS\" GROUP BY INST_ID, PID "
          "HAVING COUNT(*) > 1 UNION ALL SELECT INST_ID, SPID FROM \"GV$PROCESS\" WHERE SPID IS NOT NULL "
          "GROUP BY INST_ID, SPID HAVING COUNT(*) > 1 UNION ALL SELECT INST_ID, SID FROM \"GV$SESSION\" "
          "GROUP BY INST_ID, SID HAVING COUNT(*) > 1)"),
      0);
  // Used memory fits in allocated memory, which fits in the maximum, and what can be freed is part
  // of the unused rest: with 3 used of 5 allocated, between 0 and 2.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$PROCESS\" WHERE NOT (PGA_USED_MEM <= PGA_ALLOC_MEM "
                      "AND PGA_ALLOC_MEM <= PGA_MAX_MEM AND PGA_FREEABLE_MEM <= PGA_ALLOC_MEM - PGA_USED_MEM "
                      "AND PGA_FREEABLE_MEM >= 0)"),
            0);
  // In SQLite a comparison yields 0 or 1, so <> between the two brackets means that one side calls
  // the process a background one and the other does not.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"GV$PROCESS\" P JOIN \"GV$SESSION\" S ON S.INST_ID = P.INST_ID "
                      "AND S.PADDR = P.ADDR WHERE (S.TYPE = 'BACKGROUND') <> (P.BACKGROUND = '1')"
                      " OR (S.TYPE = 'BACKGROUND' AND S.PROCESS <> P.SPID)"),
            0);
}

TEST_F(DemoTest, HoldsTheSessionsTheSheetsAndTheirTestsNeed) {
  // Both bounds are inclusive, so equal ones demand an exact value and 0, 0 means that no such row
  // may exist.
  struct Case {
    const char* what;
    std::string query;
    double min, max;
  };
  // GLOB is used where case matters, because SQLite's LIKE ignores it for ASCII letters and could
  // not tell APP from app. In the logon share, SUM over a comparison counts the rows where it
  // holds, and 1.0 * avoids integer division: 180 of 200 gives 0.9.
  const Case cases[] = {
      {"a few hundred sessions", "SELECT COUNT(*) FROM \"GV$SESSION\"", 200, 600},
      {"every instance busy", "SELECT MIN(N) FROM (SELECT COUNT(*) N FROM \"GV$SESSION\" GROUP BY INST_ID)",
       60, 300},
      {"no row for the querying session",
       "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE INST_ID = 1 AND SID = 1187", 0, 0},
      {"SID 100 on more than one instance",
       "SELECT COUNT(DISTINCT INST_ID) FROM \"GV$SESSION\" WHERE SID = 100", 2, 3},
      {"active and inactive users",
       "SELECT MIN(N) FROM (SELECT COUNT(*) N FROM \"GV$SESSION\" WHERE TYPE = 'USER' GROUP BY STATUS "
       "HAVING STATUS IN ('ACTIVE', 'INACTIVE'))",
       20, 1000},
      {"killed and sniped",
       "SELECT COUNT(DISTINCT STATUS) FROM \"GV$SESSION\" WHERE STATUS IN ('KILLED', 'SNIPED')", 2, 2},
      {"a GoldenGate extract",
       "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE MODULE = 'GoldenGate' AND PROGRAM LIKE 'extract@%'", 1, 5},
      {"background processes on every instance",
       "SELECT COUNT(DISTINCT INST_ID) FROM \"GV$SESSION\" WHERE TYPE = 'BACKGROUND' AND USERNAME IS NULL "
       "AND PROGRAM LIKE 'oracle@dbnode_ (LGWR)'",
       3, 3},
      {"idle job-queue slaves on every instance",
       "SELECT COUNT(DISTINCT INST_ID) FROM \"GV$SESSION\" WHERE SCHEMANAME = 'SYS' AND EVENT = 'jobq slave "
       "wait' "
       "AND TYPE = 'USER'",
       3, 3},
      {"the system's own sessions", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE MODULE = 'Orvex - Tarsel'", 2,
       10},
      {"names in upper case",
       "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE USERNAME <> UPPER(USERNAME) OR SCHEMANAME <> "
       "UPPER(SCHEMANAME) "
       "OR SCHEMANAME IS NULL",
       0, 0},
      {"users whose name starts with SC", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE USERNAME LIKE 'SC%'", 1,
       100},
      {"machines with APP in upper case", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE MACHINE GLOB '*APP*'", 1,
       100},
      {"machines with app in lower case", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE MACHINE GLOB '*app*'", 1,
       200},
      {"modules with APP in upper case", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE MODULE GLOB '*APP*'", 1,
       100},
      {"latch waits", "SELECT COUNT(*) FROM \"GV$SESSION\" WHERE EVENT LIKE 'latch%' AND STATE = 'WAITING'",
       1, 50},
      {"one wait class per event",
       "SELECT COUNT(*) FROM (SELECT EVENT FROM \"GV$SESSION\" GROUP BY EVENT HAVING COUNT(DISTINCT "
       "WAIT_CLASS) > 1)",
       0, 0},
      {"user sessions mostly logged on within seven days",
       "SELECT 1.0 * SUM(LOGON_TIME >= " + std::to_string(kNow.days() - 7) +
           ") / COUNT(*) FROM \"GV$SESSION\" WHERE TYPE = 'USER'",
       0.8, 0.99},
      {"the entry PL/SQL of a session is a procedure of the dictionary",
       "SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE S.PLSQL_ENTRY_OBJECT_ID IS NOT NULL AND NOT EXISTS "
       "(SELECT 1 "
       "FROM DBA_PROCEDURES P WHERE P.OBJECT_ID = S.PLSQL_ENTRY_OBJECT_ID "
       "AND P.SUBPROGRAM_ID = S.PLSQL_ENTRY_SUBPROGRAM_ID)",
       0, 0},
      {"the PL/SQL being executed is a procedure of the dictionary",
       "SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE S.PLSQL_OBJECT_ID IS NOT NULL AND NOT EXISTS (SELECT 1 "
       "FROM DBA_PROCEDURES P WHERE P.OBJECT_ID = S.PLSQL_OBJECT_ID AND P.SUBPROGRAM_ID = "
       "S.PLSQL_SUBPROGRAM_ID)",
       0, 0},
      {"sessions in user packages",
       "SELECT COUNT(*) FROM \"GV$SESSION\" S JOIN DBA_PROCEDURES P ON P.OBJECT_ID = S.PLSQL_ENTRY_OBJECT_ID "
       "AND P.SUBPROGRAM_ID = S.PLSQL_ENTRY_SUBPROGRAM_ID WHERE P.OWNER <> 'SYS' AND P.PROCEDURE_NAME IS NOT "
       "NULL",
       3, 200},
      {"sessions in SYS's packages",
       "SELECT COUNT(*) FROM \"GV$SESSION\" S JOIN DBA_PROCEDURES P ON P.OBJECT_ID = S.PLSQL_OBJECT_ID "
       "AND P.SUBPROGRAM_ID = S.PLSQL_SUBPROGRAM_ID WHERE P.OWNER = 'SYS'",
       1, 10},
      {"command codes named in AUDIT_ACTIONS",
       "SELECT COUNT(*) FROM \"GV$SESSION\" S WHERE NOT EXISTS (SELECT 1 FROM AUDIT_ACTIONS A "
       "WHERE A.ACTION = S.COMMAND)",
       0, 0},
  };
  for (const Case& c : cases) {
    // A query that yields null comes back from number() as a huge negative value and so fails the
    // lower bound. The text in c.what tells which case failed.
    const double v = db.number(c.query);
    EXPECT_GE(v, c.min) << c.what;
    EXPECT_LE(v, c.max) << c.what;
  }
}

TEST(Demo, KeepsTheRowsTheBaseSeedingWrote) {
  // The base seeding writes instance 1, the database and the current
  // session; here the current session sits where the demo would put the
  // first blocked session.
  Db db;
  // These rows are in place before the seeding and collide with it on purpose: instance 1, the
  // database row, SID 644 and process id 40 are all taken.
  db.exec(
      "INSERT INTO \"GV$INSTANCE\" (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME) VALUES (1, 1, 'orcl');"
      "INSERT INTO \"V$DATABASE\" (DBID, NAME) VALUES (42, 'ORCL');"
      "INSERT INTO \"GV$SESSION\" (INST_ID, SID, \"SERIAL#\", PADDR, USERNAME, MODULE, TYPE) "
      "VALUES (1, 644, 7, 'CURRENT', 'OPS_MON', 'Orvex - Tarsel', 'USER');"
      "INSERT INTO \"GV$PROCESS\" (INST_ID, ADDR, PID, SPID) VALUES (1, 'CURRENT', 40, '4242');");
  seed_demo(db.get(), kNow);
  // The existing row for instance 1 is renamed from orcl to PRODDB1, and no second row for that
  // instance is added.
  EXPECT_EQ(
      db.rows("SELECT INST_ID, INSTANCE_NAME FROM \"GV$INSTANCE\" ORDER BY INST_ID"),
      (std::vector<std::vector<std::string>>{{"1.0", "PRODDB1"}, {"2.0", "PRODDB2"}, {"3.0", "PRODDB3"}}));
  // The database likewise keeps its DBID of 42 and changes its name.
  EXPECT_EQ(db.rows("SELECT DBID, NAME FROM \"V$DATABASE\""),
            (std::vector<std::vector<std::string>>{{"42.0", "PRODDB"}}));
  // The session that was there keeps its serial number and user, so the demo has to leave SID 644
  // on instance 1 alone.
  EXPECT_EQ(db.rows("SELECT \"SERIAL#\", USERNAME FROM \"GV$SESSION\" WHERE INST_ID = 1 AND SID = 644"),
            (std::vector<std::vector<std::string>>{{"7.0", "OPS_MON"}}));
  // Finds a seeded session or process that reused an SID or a PID already present on its instance.
  EXPECT_EQ(
      db.number(
          "SELECT COUNT(*) FROM (SELECT 1 FROM \"GV$SESSION\" GROUP BY INST_ID, SID HAVING COUNT(*) > 1 "
          "UNION ALL SELECT 1 FROM \"GV$PROCESS\" GROUP BY INST_ID, PID HAVING COUNT(*) > 1)"),
      0);
  // The chain must keep its full shape although one of its usual places was taken.
  expect_blocking_chain(db);
}

TEST(Demo, FailsWholeOnAnIncompleteSchema) {
  // Opens a bare connection, since Db would create the whole schema and the failure could not
  // happen.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // Creates a single table, so the seeding can begin with the instances but finds no table for the
  // rest.
  ASSERT_EQ(
      sqlite3_exec(db,
                   "CREATE TABLE \"GV$INSTANCE\" (INST_ID REAL, INSTANCE_NUMBER REAL, INSTANCE_NAME TEXT, "
                   "HOST_NAME TEXT, VERSION TEXT, STARTUP_TIME REAL, STATUS TEXT, PARALLEL TEXT, "
                   "\"THREAD#\" REAL, ARCHIVER TEXT, LOGINS TEXT, DATABASE_STATUS TEXT, INSTANCE_ROLE TEXT, "
                   "ACTIVE_STATE TEXT, CON_ID REAL)",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_THROW(seed_demo(db, kNow), std::runtime_error);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"GV$INSTANCE\"", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // Whatever was written to the one existing table before the failure must be gone again: all of
  // the demo is stored or none of it.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
  // The statement has to be finalized before the close below, as sqlite3_close refuses to close a
  // connection that still has one.
  sqlite3_finalize(stmt);
  // SQLite turns autocommit off inside a transaction, so a value other than 0 shows that the
  // failed seeding ended its own.
  EXPECT_NE(sqlite3_get_autocommit(db), 0) << "no transaction left open";
  sqlite3_close(db);
}

}  // namespace
}  // namespace orvex::simdb
