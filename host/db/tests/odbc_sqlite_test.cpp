// The ODBC backend's plumbing through SQLite's ODBC driver on a file:
// binds, types in and out, texts, errors, and a grid retrieval that shows
// what the simulator shows on the same rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"
#include "host/db/tests/odbc_fixture.h"
#include "host/db/transaction.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::db {
namespace {

using ::testing::ElementsAre;

class Rows : public RowSink {
 public:
  void columns(const std::vector<Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
  std::vector<Column> cols;
  std::vector<std::vector<Value>> rows;
};

Arg number(std::string name, Value v) { return {std::move(name), ArgType::Number, std::move(v), {}}; }
Arg text(std::string name, Value v) { return {std::move(name), ArgType::Text, std::move(v), {}}; }
Arg stamp(std::string name, Value v) { return {std::move(name), ArgType::DateTime, std::move(v), {}}; }
Arg list(std::string name, std::vector<Value> items) {
  return {std::move(name), ArgType::TextList, {}, std::move(items)};
}

class OdbcSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::installed(testing::kSqliteDriver)) << "SQLite's ODBC driver is missing: run scripts/setup";
    ASSERT_TRUE(tx.connect(file.target())) << tx.last_error().text;
  }
  Rows query(std::string_view sql, const std::vector<Arg>& args = {}) {
    Rows r;
    EXPECT_TRUE(tx.retrieve(sql, args, r)) << sql << ": " << tx.last_error().text;
    return r;
  }
  void exec(std::string_view sql, std::vector<Var> vars = {}) {
    EXPECT_TRUE(tx.execute(sql, vars)) << sql << ": " << tx.last_error().text;
  }

  testing::SqliteFile file;
  Transaction tx;
};

TEST_F(OdbcSqlite, ConnectsAsARealDatabase) {
  EXPECT_TRUE(tx.connected());
  Value one;
  ASSERT_TRUE(tx.select_into("SELECT 1 + 1", {}, {&one})) << tx.last_error().text;
  EXPECT_EQ(one, Value(2));
  EXPECT_EQ(tx.server_name(), "");  // the string names neither DBQ nor Server
  // The server's version as its driver reports it; its clock is its own.
  EXPECT_EQ(tx.version().rfind("3.", 0), 0u) << tx.version();
  EXPECT_FALSE(tx.set_clock(DateTime::from_civil(2026, 12, 27, 10, 0, 0)));
  EXPECT_EQ(tx.last_error().text, "a real database keeps its own clock, which cannot be set");
  Transaction fixed;
  EXPECT_FALSE(fixed.connect(file.target(), DateTime::from_civil(2026, 12, 27, 10, 0, 0)));
  EXPECT_EQ(fixed.last_error().text, "a real database keeps its own clock, which cannot be set");
}

TEST_F(OdbcSqlite, BindsByNameInOrderRepeatedAndExpandedLists) {
  // Each occurrence is its own marker, in the order of the text, whatever
  // the order of the arguments.
  Rows r = query(
      "SELECT :b AS b, :a AS a, :b || ':a' AS again, 'x' IN (:l) AS listed, 'q' IN (:l) AS unlisted, "
      "1 IN (:none) AS in_empty",
      {number("a", 1), text("B", "bee"), list("l", {"w", "x", "y"}), list("none", {})});
  ASSERT_EQ(r.rows.size(), 1u);
  // A whole number binds as its digits to NUMERIC; with no column to type
  // it, SQLite's driver hands the digits back as they came.
  EXPECT_THAT(r.rows[0], ElementsAre(Value("bee"), Value("1"), Value("bee:a"), Value(1), Value(0), Value()));

  Rows missing;
  EXPECT_FALSE(tx.retrieve("SELECT :nobody", {number("a", 1)}, missing));
  EXPECT_EQ(tx.last_error().code, 1008);
  EXPECT_EQ(tx.last_error().text, "ORA-01008: not all variables bound");
}

TEST_F(OdbcSqlite, NullsAndEmptyTextsBindAsNull) {
  Rows r = query("SELECT :e IS NULL, :n IS NULL, :d IS NULL, :t IS NULL, :blank IS NULL",
                 {text("e", ""), text("n", Value()), stamp("d", ""), number("t", Value()), text("blank", " ")});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_THAT(r.rows[0], ElementsAre(Value(1), Value(1), Value(1), Value(1), Value(0)));
  // Oracle has no empty text: one fetched is null.
  EXPECT_THAT(query("SELECT '' AS e").rows[0], ElementsAre(Value()));
}

TEST_F(OdbcSqlite, DatesAnd64BitIntegersRoundTripExactly) {
  exec(
      "CREATE TABLE snap (snap_id INTEGER, dbid INTEGER, plan_hash_value NUMERIC, begin_time TIMESTAMP, "
      "end_time TIMESTAMP, ratio REAL)");
  const DateTime begin = DateTime::from_civil(2026, 12, 27, 9, 59, 58);
  // SQLite's driver keeps a timestamp's fraction to the millisecond.
  const DateTime end = DateTime::from_civil(2026, 12, 31, 23, 59, 59, 123000);
  const double snap = 4503599627370497.0;  // 2^52 + 1: exact in a double, lost in a float
  exec("INSERT INTO snap VALUES (:snap, :dbid, :phv, :b, :e, :r)", {{"snap", Value(snap)},
                                                                    {"dbid", Value(3774581396.0)},
                                                                    {"phv", Value(4294967295.0)},
                                                                    {"b", Value(begin)},
                                                                    {"e", Value(end)},
                                                                    {"r", Value(0.1)}});
  Rows r = query("SELECT snap_id, dbid, plan_hash_value, begin_time, end_time, ratio FROM snap WHERE snap_id = :s",
                 {number("s", snap)});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_THAT(r.rows[0],
              ElementsAre(Value(snap), Value(3774581396.0), Value(4294967295.0), Value(begin), Value(end), Value(0.1)));
  // The columns' names and types come from the driver's description.
  ASSERT_EQ(r.cols.size(), 6u);
  EXPECT_EQ(r.cols[0].name, "SNAP_ID");
  EXPECT_EQ(r.cols[0].type, ValueType::Number);
  EXPECT_EQ(r.cols[2].type, ValueType::Number);
  EXPECT_EQ(r.cols[3].type, ValueType::DateTime);
  EXPECT_EQ(r.cols[5].type, ValueType::Number);
  // A date bound as text is read as a date; a bad one is Oracle's error.
  EXPECT_EQ(query("SELECT COUNT(*) FROM snap WHERE begin_time = :b", {stamp("b", "2026-12-27 09:59:58")}).rows[0][0],
            Value(1));
  Rows bad;
  EXPECT_FALSE(tx.retrieve("SELECT :n", {number("n", "12x")}, bad));
  EXPECT_EQ(tx.last_error().code, 1722);
}

TEST_F(OdbcSqlite, NumbersBindInFormsEveryOracleDriverTakes) {
  exec("CREATE TABLE nums (id INTEGER, n NUMERIC)");
  testing::expect_numbers_bind_in_oracle_forms(tx);
}

TEST_F(OdbcSqlite, TextsAreUtf8LongTextsWholeAndBytesAsHex) {
  exec("CREATE TABLE notes (id INTEGER, body TEXT, raw BLOB)");
  // Hangul in the statement, in a bound value and in a name; a text far
  // longer than one read, with a character outside the BMP at every step.
  std::string longer;
  while (longer.size() < 200000) longer += "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80 abc ";
  std::vector<Var> vars = {{"body", Value(longer)}};
  exec("INSERT INTO notes VALUES (1, '\xEC\x84\xB8\xEC\x85\x98 :not_a_bind', x'00ff10ab')");
  exec("INSERT INTO notes VALUES (2, :body, NULL)", vars);
  Rows r = query(
      "SELECT id, body AS \"\xEB\xB3\xB8\xEB\xAC\xB8\", raw FROM notes WHERE body LIKE :k || '%' OR id = 2 "
      "ORDER BY id",
      {text("k", "\xEC\x84\xB8")});
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.cols[1].name, "\xEB\xB3\xB8\xEB\xAC\xB8");
  EXPECT_EQ(r.rows[0][1], Value("\xEC\x84\xB8\xEC\x85\x98 :not_a_bind"));
  EXPECT_EQ(r.rows[0][2], Value("00FF10AB"));
  EXPECT_EQ(r.rows[1][1].as_text().size(), longer.size());
  EXPECT_EQ(r.rows[1][1], Value(longer));
  EXPECT_EQ(r.rows[1][2], Value());
}

TEST_F(OdbcSqlite, AStatementErrorKeepsTheDriversNumberAndText) {
  Rows r;
  EXPECT_FALSE(tx.retrieve("SELECT * FROM no_such_table", {}, r));
  EXPECT_EQ(tx.last_error().code, 1);
  EXPECT_EQ(tx.last_error().text, "no such table: no_such_table (1)");
  EXPECT_FALSE(tx.execute("CREATE TABLE"));
  EXPECT_EQ(tx.last_error().code, 1);
  EXPECT_EQ(tx.last_error().text, "incomplete input (1)");
  // The connection serves on.
  EXPECT_EQ(query("SELECT 7").rows[0][0], Value(7));
  EXPECT_EQ(tx.last_error().code, 0);
}

TEST_F(OdbcSqlite, TheGridShowsWhatTheSimulatorShowsOnTheSameRows) {
  // One statement both databases run as written.
  const dw::ObjectDef def{
      .name = "d_test_odbc_snapshot",
      .sql =
          "SELECT snap_id, dbid, instance_number, begin_interval_time, end_interval_time, snap_timezone "
          "FROM dba_hist_snapshot WHERE dbid = :ai_dbid AND instance_number IN (:as_inst) ORDER BY snap_id",
      .args = {{"ai_dbid", dw::Type::Number}, {"as_inst", dw::Type::TextList}},
      .columns =
          {
              {.name = "snap_id", .type = dw::Type::Number, .header = "Snap ID", .format = "#,##0"},
              {.name = "dbid", .type = dw::Type::Number, .header = "DBID"},
              {.name = "instance_number", .type = dw::Type::Number, .header = "Inst"},
              {.name = "begin_interval_time",
               .type = dw::Type::DateTime,
               .header = "Begin",
               .format = "yyyy-mm-dd hh:mm"},
              {.name = "end_interval_time",
               .type = dw::Type::DateTime,
               .header = "End",
               .format = "yyyy-mm-dd hh:mm:ss"},
              {.name = "snap_timezone", .header = "Zone"},
          },
  };
  Transaction sim;
  ASSERT_TRUE(sim.connect("sim:empty")) << sim.last_error().text;
  exec(
      "CREATE TABLE dba_hist_snapshot (snap_id INTEGER, dbid INTEGER, instance_number INTEGER, "
      "begin_interval_time TIMESTAMP, end_interval_time TIMESTAMP, snap_timezone TEXT)");
  const DateTime t0 = DateTime::from_civil(2026, 12, 27, 9, 0, 0);
  const struct {
    double snap, inst;
    int minutes;
    Value zone;
  } rows[] = {{40001, 1, 0, "+09:00"},
              {40002, 2, 60, "\xEC\x84\x9C\xEC\x9A\xB8"},
              {40003, 3, 120, Value()},
              {39999, 1, -60, ""}};
  for (const auto& row : rows)
    for (Transaction* t : {&tx, &sim}) {
      std::vector<Var> vars = {{"s", Value(row.snap)},
                               {"d", Value(3774581396.0)},
                               {"i", Value(row.inst)},
                               {"b", Value(t0.add_seconds(row.minutes * 60))},
                               {"e", Value(t0.add_seconds(row.minutes * 60 + 3599))},
                               {"z", row.zone}};
      ASSERT_TRUE(
          t->execute("INSERT INTO dba_hist_snapshot (snap_id, dbid, instance_number, begin_interval_time, "
                     "end_interval_time, snap_timezone) VALUES (:s, :d, :i, :b, :e, :z)",
                     vars))
          << t->last_error().text;
    }
  auto shown = [&](Transaction& t) {
    dw::DataWindow grid;
    grid.set_dataobject(def);
    grid.settransobject(t);
    EXPECT_EQ(grid.retrieve(3774581396.0, std::vector<std::string>{"1", "2"}), 3) << t.last_error().text;
    return grid.rows_as_displayed();
  };
  const auto on_odbc = shown(tx);
  EXPECT_EQ(on_odbc, shown(sim));
  ASSERT_EQ(on_odbc.size(), 3u);
  EXPECT_THAT(on_odbc[0], ElementsAre("39,999", "3774581396", "1", "2026-12-27 08:00", "2026-12-27 08:59:59", ""));
  EXPECT_THAT(on_odbc[2], ElementsAre("40,002", "3774581396", "2", "2026-12-27 10:00", "2026-12-27 10:59:59",
                                      "\xEC\x84\x9C\xEC\x9A\xB8"));
}

}  // namespace
}  // namespace orvex::db
