// The package model registry end to end: functions in SQL, table functions,
// object attributes, anonymous blocks with binds, and DBMS_XPLAN.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

// A package for the tests: the registry takes it with one call.
Package test_package() {
  Package p;
  p.name = "ORVEX_TEST";
  Routine greet;
  greet.name = "GREET";
  greet.params = {param("WHO", ValueType::Text), param("PUNCT", ValueType::Text, Value("!"))};
  greet.function = [](Database&, Args& a) { return Value("hello " + a[0].as_text() + a[1].as_text()); };
  Routine numbers;
  numbers.kind = Routine::TableFunction;
  numbers.name = "NUMBERS";
  numbers.params = {param("N", ValueType::Number)};
  numbers.columns = {{"N", ValueType::Number}, {"AT", ValueType::DateTime}};
  numbers.table = [](Database& db, Args& a) {
    Rows rows;
    for (int i = 1; i <= static_cast<int>(a[0].as_number()); ++i)
      rows.push_back({Value(i), Value(db.statement_now().add_days(i))});
    return rows;
  };
  Routine split;
  split.name = "SPLIT";
  split.params = {param("TEXT", ValueType::Text)};
  split.columns = {{"HEAD", ValueType::Text}, {"REST", ValueType::Text}};
  split.object = [](Database&, Args& a) {
    const std::string t = a[0].as_text();
    const std::size_t at = t.find(' ');
    return Args{Value(t.substr(0, at)), Value(at == std::string::npos ? "" : t.substr(at + 1))};
  };
  Routine bump;
  bump.kind = Routine::Procedure;
  bump.name = "BUMP";
  bump.params = {param("BY", ValueType::Number), param("COUNTER", ValueType::Number, ParamMode::InOut),
                 param("NOTE", ValueType::Text, ParamMode::Out)};
  bump.procedure = [](Database&, Args& a) {
    a[1] = Value(a[1].as_number() + a[0].as_number());
    a[2] = Value("bumped by " + a[0].to_string());
  };
  Routine fail;
  fail.kind = Routine::Procedure;
  fail.name = "FAIL";
  fail.procedure = [](Database&, Args&) { raise(20001, "the model refused"); };
  Routine refuse;
  refuse.kind = Routine::TableFunction;
  refuse.name = "REFUSE";
  refuse.columns = {{"OUTPUT", ValueType::Text}};
  refuse.table = [](Database&, Args&) -> Rows { raise(20002, "no report for these snapshots"); };
  p.routines = {greet, numbers, split, bump, fail, refuse};
  p.constants = {{"LIMIT_HIGH", Value(3)}};
  return p;
}

class Packages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { register_package(test_package()); }
  void SetUp() override { db = open_empty(); }
  std::unique_ptr<Database> db;
};

TEST_F(Packages, FunctionsInSql) {
  EXPECT_THAT(rows_of(*db, "SELECT ORVEX_TEST.GREET('you'), ORVEX_TEST.GREET(PUNCT => '?', WHO => :w) FROM DUAL",
                      {Bind::text("w", Value("me"))}),
              ElementsAre("hello you!|hello me?"));
  EXPECT_THAT(rows_of(*db, "SELECT ORVEX_TEST.SPLIT('a b c').HEAD, ORVEX_TEST.SPLIT('a b c').REST FROM DUAL"),
              ElementsAre("a|b c"));
  EXPECT_THAT(rows_of(*db, "SELECT ORVEX_TEST.LIMIT_HIGH * 2 FROM DUAL"), ElementsAre("6"));
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT ORVEX_TEST.GREET(NOBODY => 1) FROM DUAL", &text), 6553);
  EXPECT_THAT(text, HasSubstr("PLS-00306"));
  EXPECT_EQ(error_of(*db, "SELECT ORVEX_TEST.GREET() FROM DUAL"), 6553);
  EXPECT_EQ(error_of(*db, "SELECT ORVEX_TEST.NOPE(1) FROM DUAL"), 904);
  EXPECT_EQ(error_of(*db, "SELECT ORVEX_TEST.SPLIT('a').NOPE FROM DUAL"), 904);
}

TEST_F(Packages, TableFunctionsInTable) {
  Result r = db->query("SELECT T.N, T.AT FROM TABLE(ORVEX_TEST.NUMBERS(N => :n)) T ORDER BY T.N DESC",
                       {Bind::number("n", Value(2))});
  EXPECT_THAT(rows_of(r), ElementsAre("2|2026-03-17 10:30:00", "1|2026-03-16 10:30:00"));
  EXPECT_EQ(r.columns[1].type, ValueType::DateTime);
  // Arguments may come from an earlier table of the same FROM.
  EXPECT_THAT(rows_of(*db, "SELECT G.LVL, COUNT(*) FROM (SELECT LEVEL LVL FROM DUAL CONNECT BY LEVEL <= 3) G, "
                           "TABLE(ORVEX_TEST.NUMBERS(G.LVL)) X GROUP BY G.LVL ORDER BY 1"),
              ElementsAre("1|1", "2|2", "3|3"));
  EXPECT_EQ(error_of(*db, "SELECT * FROM TABLE(ORVEX_TEST.GREET('x'))"), 3001);
  // A branch whose guard is false never calls its function; one that runs
  // reports the model's error.
  EXPECT_THAT(rows_of(*db, "SELECT OUTPUT FROM TABLE(ORVEX_TEST.REFUSE()) WHERE :item = 'ASH' "
                           "UNION ALL SELECT 'awr' FROM DUAL WHERE :item = 'AWR'",
                      {Bind::text("item", Value("AWR"))}),
              ElementsAre("awr"));
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT OUTPUT FROM TABLE(ORVEX_TEST.REFUSE())", &text), 20002) << text;
}

TEST_F(Packages, AnonymousBlocksCallProceduresWithBinds) {
  std::vector<Var> vars = {{"by", Value(2)}, {"counter", Value(40)}, {"note", Value()}};
  db->execute("BEGIN ORVEX_TEST.BUMP(BY => :by, COUNTER => :counter, NOTE => :note); END;", vars);
  EXPECT_EQ(vars[1].value, Value(42));
  EXPECT_EQ(vars[2].value, Value("bumped by 2"));
  // Positional arguments, a local variable and a function result read into a bind.
  std::vector<Var> out = {{"result", Value()}, {"who", Value("team")}};
  db->execute(
      "DECLARE\n"
      "  v VARCHAR2(100);\n"
      "  n NUMBER := 1;\n"
      "  note VARCHAR2(30);\n"
      "BEGIN\n"
      "  ORVEX_TEST.BUMP(10, n, note);\n"
      "  v := ORVEX_TEST.GREET(WHO => :who) || ' ' || n || ' ' || note;\n"
      "  :result := v;\n"
      "  NULL;\n"
      "  COMMIT;\n"
      "END;",
      out);
  EXPECT_EQ(out[0].value, Value("hello team! 11 bumped by 10"));
}

TEST_F(Packages, BlockErrorsComeAsOracles) {
  struct Case {
    const char* block;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"BEGIN ORVEX_TEST.NOPE(1); END;", 6550, "PLS-00201: identifier 'ORVEX_TEST.NOPE' must be declared"},
      {"BEGIN ORVEX_TEST.GREET('x'); END;", 6550, "PLS-00221"},
      {"BEGIN ORVEX_TEST.BUMP(1); END;", 6550, "PLS-00306"},
      {"BEGIN ORVEX_TEST.BUMP(1, 2, 'x'); END;", 6550, "PLS-00363"},
      {"BEGIN\n  ORVEX_TEST.FAIL;\nEND;", 20001, "the model refused"},
      {"DECLARE v VARCHAR2(3); BEGIN v := 'toolong'; END;", 6502, "character string buffer too small"},
      {"DECLARE n NUMBER; BEGIN n := 'x'; END;", 6502, "numeric or value error"},
      {"BEGIN\n  x := 1;\nEND;", 6550, "line 2, column 3"},
      {"BEGIN END;", 6550, "PLS-00103"},
      {"BEGIN NULL; EXCEPTION WHEN OTHERS THEN NULL; END;", 3001, "EXCEPTION"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(error_of(*db, c.block, &text), c.code) << c.block << ": " << text;
    EXPECT_THAT(text, HasSubstr(c.text)) << c.block;
  }
  // A query cannot retrieve a block.
  EXPECT_THROW(db->query("BEGIN NULL; END;"), OraError);
}

TEST_F(Packages, SetModuleMovesTheSessionsModule) {
  std::vector<Var> vars = {{"m", Value("Other Tool")}, {"a", Value("step 1")}};
  db->execute("BEGIN DBMS_APPLICATION_INFO.SET_MODULE(module_name => :m, action_name => :a); END;", vars);
  EXPECT_THAT(rows_of(*db, "SELECT MODULE, ACTION, SYS_CONTEXT('USERENV', 'MODULE') FROM GV$SESSION"),
              ElementsAre("Other Tool|step 1|Other Tool"));
  std::vector<Var> read = {{"m", Value()}, {"a", Value()}};
  db->execute("BEGIN DBMS_APPLICATION_INFO.READ_MODULE(:m, :a); END;", read);
  EXPECT_EQ(read[0].value, Value("Other Tool"));
}

class Xplan : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    std::vector<Var> none;
    db->execute(
        "INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT, PLAN_HASH_VALUE) VALUES "
        "(1, '7zq3k1vx2m9ab', 0, 'select * from emp where empno = :b1', 'select * from emp where empno = :b1', "
        "2949544139)",
        none);
    db->execute(
        "INSERT INTO GV$SQL_PLAN (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, PARENT_ID, DEPTH, OPERATION, "
        "OPTIONS, OBJECT_NAME, CARDINALITY, BYTES, COST, IO_COST, TIME, ACCESS_PREDICATES, FILTER_PREDICATES) VALUES "
        "(1, '7zq3k1vx2m9ab', 0, 2949544139, 0, NULL, 0, 'SELECT STATEMENT', NULL, NULL, NULL, NULL, 1, NULL, NULL, "
        "NULL, NULL),"
        "(1, '7zq3k1vx2m9ab', 0, 2949544139, 1, 0, 1, 'TABLE ACCESS', 'BY INDEX ROWID', 'EMP', 1, 38, 1, 1, 1, NULL, "
        "'\"ENAME\" IS NOT NULL'),"
        "(1, '7zq3k1vx2m9ab', 0, 2949544139, 2, 1, 2, 'INDEX', 'UNIQUE SCAN', 'PK_EMP', 1, NULL, 0, 0, NULL, "
        "'\"EMPNO\"=:B1', NULL)",
        none);
  }
  std::vector<std::string> plan(const std::string& format) {
    std::vector<std::string> out;
    Result r = db->query("SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR(:s, :c, :f))",
                         {Bind::text("s", Value("7zq3k1vx2m9ab")), Bind::number("c", Value(0)),
                          Bind::text("f", Value(format))});
    for (const auto& row : r.rows) out.push_back(row[0].is_null() ? "" : row[0].as_text());
    return out;
  }
  std::unique_ptr<Database> db;
};

TEST_F(Xplan, DisplayCursorPrintsOraclesLayout) {
  EXPECT_THAT(plan("TYPICAL"),
              ElementsAre("SQL_ID  7zq3k1vx2m9ab, child number 0",
                          "-------------------------------------",
                          "select * from emp where empno = :b1",
                          "",
                          "Plan hash value: 2949544139",
                          "",
                          "--------------------------------------------------------------------------------------",
                          "| Id  | Operation                   | Name   | Rows  | Bytes | Cost (%CPU)| Time     |",
                          "--------------------------------------------------------------------------------------",
                          "|   0 | SELECT STATEMENT            |        |       |       |     1 (100)|          |",
                          "|*  1 |  TABLE ACCESS BY INDEX ROWID| EMP    |     1 |    38 |     1   (0)| 00:00:01 |",
                          "|*  2 |   INDEX UNIQUE SCAN         | PK_EMP |     1 |       |     0   (0)|          |",
                          "--------------------------------------------------------------------------------------",
                          "",
                          "Predicate Information (identified by operation id):",
                          "---------------------------------------------------",
                          "",
                          "   1 - filter(\"ENAME\" IS NOT NULL)",
                          "   2 - access(\"EMPNO\"=:B1)",
                          ""));
}

TEST_F(Xplan, BasicFormatAndMissingCursor) {
  EXPECT_THAT(plan("BASIC"),
              ElementsAre("EXPLAINED SQL STATEMENT:", "------------------------", "select * from emp where empno = :b1",
                          "", "Plan hash value: 2949544139", "", "----------------------------------------------",
                          "| Id  | Operation                   | Name   |",
                          "----------------------------------------------",
                          "|   0 | SELECT STATEMENT            |        |",
                          "|   1 |  TABLE ACCESS BY INDEX ROWID| EMP    |",
                          "|   2 |   INDEX UNIQUE SCAN         | PK_EMP |",
                          "----------------------------------------------", ""));
  EXPECT_THAT(rows_of(*db, "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('nosuchsqlid00', 1))"),
              ElementsAre("SQL_ID: nosuchsqlid00, child number: 1 cannot be found"));
  // Only the current instance's cursors.
  db->set_setting("inst_id", "2");
  EXPECT_EQ(rows_of(*db, "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('7zq3k1vx2m9ab'))").size(), 1u);
}

// A second cursor of the same SQL on instance 2, in both plan views, and
// DISPLAY on them from a session on instance 1.
class XplanDisplay : public Xplan {
 protected:
  void SetUp() override {
    Xplan::SetUp();
    std::vector<Var> none;
    db->execute(
        "INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT, PLAN_HASH_VALUE) VALUES "
        "(2, '7zq3k1vx2m9ab', 1, 'select * from emp where empno = :b1', 'select * from emp where empno = :b1', "
        "3956160932)",
        none);
    for (const char* view : {"GV$SQL_PLAN", "GV$SQL_PLAN_STATISTICS_ALL"})
      db->execute(std::string("INSERT INTO ") + view +
                      " (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, PARENT_ID, DEPTH, OPERATION, OPTIONS, "
                      "OBJECT_NAME, CARDINALITY, BYTES, COST, IO_COST, TIME, FILTER_PREDICATES) VALUES "
                      "(2, '7zq3k1vx2m9ab', 1, 3956160932, 0, NULL, 0, 'SELECT STATEMENT', NULL, NULL, NULL, NULL, "
                      "3, NULL, NULL, NULL),"
                      "(2, '7zq3k1vx2m9ab', 1, 3956160932, 1, 0, 1, 'TABLE ACCESS', 'FULL', 'EMP', 1, 38, 3, 3, 1, "
                      "'\"EMPNO\"=:B1')",
                  none);
  }
  std::vector<std::string> display(const Value& table, const Value& filter, const std::string& format = "TYPICAL") {
    return rows_of(*db, "SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY(:t, NULL, :f, :p))",
                   {Bind::text("t", table), Bind::text("f", Value(format)), Bind::text("p", filter)});
  }
  // The cursor's DISPLAY_CURSOR text, as a session on its own instance sees it.
  std::vector<std::string> display_cursor_on(const std::string& inst, double child,
                                             const std::string& format = "TYPICAL") {
    db->set_setting("inst_id", inst);
    auto out = rows_of(*db, "SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('7zq3k1vx2m9ab', :c, :f))",
                       {Bind::number("c", Value(child)), Bind::text("f", Value(format))});
    db->set_setting("inst_id", "1");
    return out;
  }
};

TEST_F(XplanDisplay, ReadsAnyInstancesPlanInTheCursorsLayout) {
  const Value node2("inst_id = 2 and sql_id = '7zq3k1vx2m9ab' and child_number = 1");
  const auto plan = display(Value("GV$SQL_PLAN_STATISTICS_ALL"), node2);
  ASSERT_GE(plan.size(), 11u);
  EXPECT_EQ(plan[0], "SQL_ID  7zq3k1vx2m9ab, child number 1");
  EXPECT_EQ(plan[4], "Plan hash value: 3956160932");
  EXPECT_EQ(plan[10], "|*  1 |  TABLE ACCESS FULL| EMP  |     1 |    38 |     3   (0)| 00:00:01 |");
  EXPECT_EQ(plan, display_cursor_on("2", 1));
  EXPECT_EQ(display(Value("gv$sql_plan"), node2, "BASIC"), display_cursor_on("2", 1, "BASIC"));
  // The V$ forms hold the current instance's cursors only.
  EXPECT_EQ(display(Value("V$SQL_PLAN"), Value("sql_id = '7zq3k1vx2m9ab'")), display_cursor_on("1", 0));
  EXPECT_THAT(display(Value("V$SQL_PLAN_STATISTICS_ALL"), Value("child_number = 1")),
              ElementsAre("Error: cannot fetch last explain plan from V$SQL_PLAN_STATISTICS_ALL"));
  // Without a filter, every cursor of the view, one block each.
  const auto all = display(Value("GV$SQL_PLAN"), Value());
  EXPECT_EQ(std::count(all.begin(), all.end(), "Plan hash value: 2949544139"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Plan hash value: 3956160932"), 1);
}

TEST_F(XplanDisplay, AQuoteInTheFilterIsData) {
  std::vector<Var> none;
  db->execute(
      "INSERT INTO GV$SQL_PLAN (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, DEPTH, OPERATION) VALUES "
      "(2, 'ab''cd', 0, 17, 0, 0, 'SELECT STATEMENT')",
      none);
  const auto plan = display(Value("GV$SQL_PLAN"), Value("sql_id = 'ab''cd'"));
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan[0], "SQL_ID  ab'cd, child number 0");
  EXPECT_EQ(std::count(plan.begin(), plan.end(), "Plan hash value: 17"), 1);
  EXPECT_THAT(display(Value("GV$SQL_PLAN"), Value("sql_id = 'x'' or ''1'' = ''1'")),
              ElementsAre("Error: cannot fetch last explain plan from GV$SQL_PLAN"));
}

TEST_F(XplanDisplay, RefusesOtherTablesAndMalformedFilters) {
  struct Case {
    Value table, filter, statement_id;
    int code;
    std::string text;
  };
  const Value plan_view("GV$SQL_PLAN");
  const std::vector<Case> cases = {
      {Value(), Value(), Value(), 942, "table or view \"PLAN_TABLE\" does not exist"},
      {Value("GV$SQL"), Value(), Value(), 942, "table or view \"GV$SQL\" does not exist"},
      {Value("sys.dba_users"), Value(), Value(), 942, "table or view \"SYS\".\"DBA_USERS\" does not exist"},
      {plan_view, Value("sql_id ="), Value(), 936, ""},
      {plan_view, Value("(sql_id = 'x'"), Value(), 907, ""},
      {plan_view, Value("no_such_column = 1"), Value(), 904, "\"NO_SUCH_COLUMN\": invalid identifier"},
      {plan_view, Value("sql_id = 'x"), Value(), -1, ""},
      {plan_view, Value("1 = 1) UNION ALL SELECT * FROM GV$SQL_PLAN WHERE (1 = 1"), Value(), 933, ""},
      {plan_view, Value("1 = 1; DELETE FROM GV$SQL"), Value(), 911, ""},
      {plan_view, Value("sql_id = :inst"), Value(), 1008, ""},
      {plan_view, Value(), Value("st1"), 904, "\"STATEMENT_ID\": invalid identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.to_string() + " / " + c.filter.to_string());
    try {
      db->query("SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY(:t, :s, 'TYPICAL', :p))",
                {Bind::text("t", c.table), Bind::text("s", c.statement_id), Bind::text("p", c.filter)});
      ADD_FAILURE() << "no error";
    } catch (const OraError& e) {
      if (c.code > 0) {
        EXPECT_EQ(e.code(), c.code) << e.what();
      }
      if (!c.text.empty()) {
        EXPECT_EQ(e.message(), c.text);
      }
    }
  }
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM GV$SQL"), ElementsAre("2"));
}

}  // namespace
}  // namespace orvex::simdb
