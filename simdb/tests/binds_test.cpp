// Binds by name and type, text lists, and bound text as data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using namespace simdb::testing;

// Pins how values supplied apart from the SQL text reach a statement: matched by name, converted
// to their declared type, expanded as lists, and kept as data. SetUp gives each test its own
// database with three rows in B, so a test that inserts cannot disturb the counts of another.
// Queries take Bind objects through rows_of, while execute takes a vector of Var; results are
// compared as text rows whose fields are joined by '|'.
class Binds : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    std::vector<Var> none;
    db->execute("CREATE TABLE B (ID NUMBER, NAME VARCHAR2(40), AT DATE)", none);
    db->execute("INSERT INTO B VALUES (1, 'a', DATE '2026-03-01'), (2, 'b', DATE '2026-03-10'), (3, 'c', NULL)", none);
  }
  std::unique_ptr<Database> db;
};

TEST_F(Binds, ByNameWhateverTheCaseAndRepeated) {
  // With both limits 2 the range keeps only ID 2, and the repeated :lo asks for ID 20, which no
  // row has.
  EXPECT_THAT(rows_of(*db, "SELECT ID FROM B WHERE ID >= :Lo AND ID <= :HI OR ID = :lo * 10 ORDER BY ID",
                      {Bind::number(":lo", Value(2)), Bind::number("hi", Value(2))}),
              ElementsAre("2"));
}

TEST_F(Binds, TypedValues) {
  EXPECT_THAT(rows_of(*db, "SELECT ID FROM B WHERE AT BETWEEN :fr AND :to ORDER BY ID",
                      {Bind::date("fr", Value(DateTime::from_civil(2026, 3, 1))),
                       Bind::date("to", Value(DateTime::from_civil(2026, 3, 9, 23, 59, 59)))}),
              ElementsAre("1"));
  // A number given as text is converted, as Oracle converts it.
  EXPECT_THAT(rows_of(*db, "SELECT NAME FROM B WHERE ID = :id", {Bind::number("id", Value("3"))}), ElementsAre("c"));
  EXPECT_THAT(rows_of(*db, "SELECT :n + 1, :t || '!', :d + 1 FROM DUAL",
                      {Bind::number("n", Value(1.5)), Bind::text("t", Value(7)),
                       Bind::date("d", Value(DateTime::from_civil(2026, 1, 1)))}),
              ElementsAre("2.5|7!|2026-01-02 00:00:00"));
  std::string text;
  EXPECT_EQ(error_of(*db, "SELECT ID FROM B WHERE ID = :x", &text), 1008) << text;
}

TEST_F(Binds, TextListExpandsIntoOneValuePerElement) {
  const auto in_list = [&](std::vector<Value> names) {
    return rows_of(*db, "SELECT ID FROM B WHERE NAME IN (:names) ORDER BY ID",
                   {Bind::text_list("names", std::move(names))});
  };
  EXPECT_THAT(in_list({Value("a"), Value("c")}), ElementsAre("1", "3"));
  EXPECT_THAT(in_list({Value("b")}), ElementsAre("2"));
  EXPECT_THAT(in_list({}), ElementsAre());
  // No bind is supplied here, so the error is the one for an unbound name; the next check does
  // supply a list, which is refused outside IN even with a single element.
  EXPECT_EQ(error_of(*db, "SELECT ID FROM B WHERE NAME = :names"), 1008);
  EXPECT_THROW(db->query("SELECT ID FROM B WHERE NAME = :names", {Bind::text_list("names", {Value("a")})}), OraError);
}

TEST_F(Binds, ATextListCountsByItsElementsInTheInListLimit) {
  const auto names = [](int n) {
    std::vector<Value> out;
    // Only 'a' exists in B; 'n1', 'n2' and so on match nothing, so the count shows whether the
    // list was accepted, not how long it was.
    for (int i = 0; i < n; ++i) out.emplace_back(i == 0 ? std::string("a") : "n" + std::to_string(i));
    return out;
  };
  const auto count = [&](const std::string& list, int n, int* code) {
    try {
      const auto r = rows_of(*db, "SELECT COUNT(*) FROM B WHERE NAME IN (" + list + ")",
                             {Bind::text_list("names", names(n))});
      *code = 0;
      return r;
    } catch (const OraError& e) {
      *code = e.code();
      return std::vector<std::string>{};
    }
  };
  int code = -1;
  EXPECT_THAT(count(":names", 1000, &code), ElementsAre("1"));
  EXPECT_EQ(code, 0);
  // 999 elements plus the literal make 1000, the most one IN list may hold; further down, 1000
  // plus the literal make 1001 and raise ORA-01795.
  EXPECT_THAT(count(":names, 'c'", 999, &code), ElementsAre("2"));
  count(":names", 1001, &code);
  EXPECT_EQ(code, 1795);
  count(":names, 'c'", 1000, &code);
  EXPECT_EQ(code, 1795);
}

TEST_F(Binds, BoundTextIsDataNeverSql) {
  const std::string evil = "x'; DELETE FROM B; --";
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM B WHERE NAME = :n", {Bind::text("n", Value(evil))}), ElementsAre("0"));
  std::vector<Var> vars = {{"n", Value(evil)}};
  db->execute("INSERT INTO B (ID, NAME) VALUES (4, :n)", vars);
  EXPECT_THAT(rows_of(*db, "SELECT NAME FROM B WHERE ID = 4"), ElementsAre(evil));
  // Three seeded rows plus the inserted one: had the DELETE inside the text run, the count would
  // be lower.
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM B"), ElementsAre("4"));
  EXPECT_THAT(rows_of(*db, "SELECT NAME FROM B WHERE NAME LIKE :p", {Bind::text("p", Value("%'; DELETE%"))}),
              ElementsAre(evil));
}

TEST_F(Binds, EmptyTextIsBoundAsNull) {
  // NAME = NULL is unknown for each row, so the three rows come from :n IS NULL alone; an empty
  // string kept as such would give 0.
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM B WHERE NAME = :n OR :n IS NULL", {Bind::text("n", Value(""))}),
              ElementsAre("3"));
}

}  // namespace
}  // namespace orvex::simdb
