// The transaction `sqlnow` on the simulated backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "host/db/transaction.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::db {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const DateTime kNow = DateTime::from_civil(2026, 3, 15, 10, 30, 0);

class Rows : public RowSink {
 public:
  void columns(const std::vector<Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
  std::vector<Column> cols;
  std::vector<std::vector<Value>> rows;
};

Arg number(std::string name, Value v) { return {std::move(name), ArgType::Number, std::move(v), {}}; }
Arg text(std::string name, Value v) { return {std::move(name), ArgType::Text, std::move(v), {}}; }

class Sqlnow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tx.connect("sim:empty", kNow)) << tx.last_error().text; }
  Transaction tx;
};

TEST_F(Sqlnow, ConnectsToTheSimulatedDatabase) {
  EXPECT_TRUE(tx.connected());
  EXPECT_EQ(tx.user(), "SYSTEM");
  Value now, module;
  ASSERT_TRUE(tx.select_into("SELECT SYSDATE, MODULE FROM V$SESSION WHERE SID = SYS_CONTEXT('USERENV', 'SID')", {},
                             {&now, &module}));
  EXPECT_EQ(now, Value(kNow));
  EXPECT_EQ(module, Value("Orvex - Tarsel"));
  EXPECT_EQ(tx.server_name(), "sim:empty");
  tx.disconnect();
  EXPECT_FALSE(tx.connected());
  Rows rows;
  EXPECT_FALSE(tx.retrieve("SELECT 1 FROM DUAL", {}, rows));
  EXPECT_EQ(tx.last_error().code, 3114);
}

TEST_F(Sqlnow, VersionAndClockThroughTheBackend) {
  EXPECT_EQ(tx.version(), "19");
  ASSERT_TRUE(tx.execute("UPDATE SIM$SETTING SET VALUE = '11' WHERE NAME = 'db_version'"));
  EXPECT_EQ(tx.version(), "11");

  const DateTime later = kNow.add_seconds(3600 * 26 + 61);
  ASSERT_TRUE(tx.set_clock(later)) << tx.last_error().text;
  Value now;
  ASSERT_TRUE(tx.select_into("SELECT SYSDATE FROM DUAL", {}, {&now}));
  EXPECT_EQ(now, Value(later));

  tx.disconnect();
  EXPECT_EQ(tx.version(), "");
  EXPECT_FALSE(tx.set_clock(kNow));
  EXPECT_EQ(tx.last_error().code, 3114);
}

TEST(SqlnowConnect, SetsTheModuleOfAnExistingFileAndRejectsUnknownSpecs) {
  const std::filesystem::path dir = orvex::unique_temp_folder("orvex_tx");
  const std::string name = (dir / "tx.db").string();
  const std::string target = std::string("sim:") + name;
  {
    Transaction tx;
    ASSERT_TRUE(tx.connect(target));
    EXPECT_TRUE(tx.execute("UPDATE SIM$SETTING SET VALUE = 'SQL*Plus' WHERE NAME = 'module'"));
  }
  Transaction tx;
  ASSERT_TRUE(tx.connect(target));
  Value module;
  ASSERT_TRUE(tx.select_into("SELECT SYS_CONTEXT('USERENV', 'MODULE') FROM DUAL", {}, {&module}));
  EXPECT_EQ(module, Value("Orvex - Tarsel"));
  std::filesystem::remove_all(dir);

  EXPECT_EQ(tx.server_name(), target);
  tx.disconnect();
  EXPECT_EQ(tx.server_name(), "");

  Transaction bad;
  EXPECT_FALSE(bad.connect("oracle://nowhere"));
  EXPECT_EQ(bad.server_name(), "");
  EXPECT_EQ(bad.last_error().code, 12154);
  EXPECT_FALSE(bad.connected());
  EXPECT_FALSE(bad.connect("sim:/nonexistent-dir/x.db"));
  EXPECT_NE(bad.last_error().code, 0);
}

TEST_F(Sqlnow, RetrievesTypedRowsWithNames) {
  Rows rows;
  ASSERT_TRUE(tx.retrieve("SELECT :n * 2 AS twice, :t || '!' AS shout, SYSDATE - :days AS earlier FROM DUAL",
                          {number("n", Value(21)), text("t", Value("hey")), number("days", Value(1))}, rows))
      << tx.last_error().text;
  ASSERT_EQ(rows.cols.size(), 3u);
  EXPECT_EQ(rows.cols[0].name, "TWICE");
  EXPECT_EQ(rows.cols[0].type, ValueType::Number);
  EXPECT_EQ(rows.cols[1].type, ValueType::Text);
  EXPECT_EQ(rows.cols[2].type, ValueType::DateTime);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][0], Value(42));
  EXPECT_EQ(rows.rows[0][1], Value("hey!"));
  EXPECT_EQ(rows.rows[0][2], Value(kNow.add_days(-1)));
  // Date-time and text-list arguments.
  Rows list;
  Arg names{"names", ArgType::TextList, Value(), {Value("DUAL"), Value("GV$SESSION")}};
  Arg at{"at", ArgType::DateTime, Value(kNow), {}};
  ASSERT_TRUE(tx.retrieve("SELECT COUNT(*) FROM DUAL WHERE 'DUAL' IN (:names) AND :at = SYSDATE", {names, at}, list));
  EXPECT_EQ(list.rows[0][0], Value(1));
}

TEST_F(Sqlnow, SelectIntoLeavesTargetsWithoutARow) {
  Value a("kept"), b(7);
  EXPECT_TRUE(tx.select_into("SELECT 'x', 1 FROM DUAL WHERE 1 = 0", {}, {&a, &b}));
  EXPECT_EQ(a, Value("kept"));
  EXPECT_EQ(b, Value(7));
  EXPECT_FALSE(tx.select_into("SELECT 'x' FROM DUAL CONNECT BY LEVEL <= 2", {}, {&a}));
  EXPECT_EQ(tx.last_error().code, 1422);
  EXPECT_EQ(a, Value("kept"));
  EXPECT_TRUE(tx.select_into("SELECT 'x', NULL FROM DUAL", {}, {&a, &b}));
  EXPECT_EQ(a, Value("x"));
  EXPECT_TRUE(b.is_null());
  EXPECT_EQ(tx.last_error().code, 0);
}

TEST_F(Sqlnow, ErrorsBecomeFalseAndTheLastError) {
  Rows rows;
  EXPECT_FALSE(tx.retrieve("SELECT * FROM GV$NOSUCH", {}, rows));
  EXPECT_EQ(tx.last_error().code, 942);
  EXPECT_THAT(tx.last_error().text, HasSubstr("ORA-00942: table or view"));
  EXPECT_FALSE(tx.execute("BEGIN NO_SUCH.PROC; END;"));
  EXPECT_EQ(tx.last_error().code, 6550);
  EXPECT_TRUE(tx.execute("COMMIT"));
  EXPECT_EQ(tx.last_error().code, 0);
  // A sink that throws does not take the transaction down with it.
  class Throws : public RowSink {
    void columns(const std::vector<Column>&) override {}
    void row(std::vector<Value>&&) override { throw std::runtime_error("grid full"); }
  } throws;
  EXPECT_FALSE(tx.retrieve("SELECT 1 FROM DUAL", {}, throws));
  EXPECT_THAT(tx.last_error().text, HasSubstr("grid full"));
  Value one;
  EXPECT_TRUE(tx.select_into("SELECT 1 FROM DUAL", {}, {&one}));
  EXPECT_EQ(one, Value(1));
}

TEST_F(Sqlnow, AnonymousBlocksAndLargeTexts) {
  std::string big(100000, 'x');
  big += "끝";
  std::vector<Var> in = {{"t", Value(big)}};
  ASSERT_TRUE(tx.execute("CREATE TABLE BIG (T CLOB)"));
  ASSERT_TRUE(tx.execute("INSERT INTO BIG (T) VALUES (:t)", in)) << tx.last_error().text;
  Value back;
  ASSERT_TRUE(tx.select_into("SELECT T FROM BIG", {}, {&back}));
  EXPECT_EQ(back, Value(big));
  std::vector<Var> vars = {{"m", Value()}, {"a", Value()}};
  ASSERT_TRUE(tx.execute("BEGIN DBMS_APPLICATION_INFO.READ_MODULE(module_name => :m, action_name => :a); END;", vars))
      << tx.last_error().text;
  EXPECT_EQ(vars[0].value, Value("Orvex - Tarsel"));
  EXPECT_TRUE(vars[1].value.is_null());
}

}  // namespace
}  // namespace orvex::db
