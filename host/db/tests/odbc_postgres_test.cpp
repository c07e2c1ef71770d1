// The ODBC backend against a server of its own (PostgreSQL through its ODBC
// driver): the log-on, and a connection that is lost and comes back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"
#include "host/db/tests/odbc_fixture.h"
#include "host/db/transaction.h"

// PostgreSQL's driver keeps a few hundred bytes of a connection that the
// server dropped for the rest of the process; the leak is the driver's.
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }

namespace orvex::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::PostgresServer;

class OdbcPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::installed(testing::kPostgresDriver) && testing::installed(testing::kPostgresBin))
        << "PostgreSQL or its ODBC driver is missing: run scripts/setup test";
    server = std::make_unique<PostgresServer>();
    ASSERT_TRUE(server->start()) << "the PostgreSQL server did not start";
  }
  std::unique_ptr<PostgresServer> server;
};

TEST_F(OdbcPostgres, AWrongPasswordIsAClearErrorThatDoesNotShowIt) {
  Transaction tx;
  const std::string wrong = "Wr0ng;pa55{word}";
  EXPECT_FALSE(tx.connect(server->target(), std::nullopt, {PostgresServer::kUser, wrong}));
  EXPECT_THAT(tx.last_error().text, HasSubstr("password authentication failed for user \"orvex\""));
  EXPECT_THAT(tx.last_error().text, Not(HasSubstr("pa55")));
  EXPECT_THAT(tx.last_error().text, Not(HasSubstr("\n")));
  EXPECT_FALSE(tx.connected());

  // The right one, with ';' and braces in it, logs on; the user named in the
  // connection string serves as well as the log-on's.
  ASSERT_TRUE(tx.connect(server->target() + ";UID=" + PostgresServer::kUser, std::nullopt,
                         {"", PostgresServer::kPassword}))
      << tx.last_error().text;
  EXPECT_EQ(tx.user(), "orvex");
  Value v;
  ASSERT_TRUE(tx.select_into("SELECT 40 + :n", {{"n", ArgType::Number, Value(2), {}}}, {&v})) << tx.last_error().text;
  EXPECT_EQ(v, Value(42));

  // A password written into the connection string is refused, unshown.
  Transaction inline_password;
  EXPECT_FALSE(inline_password.connect(server->target() + ";PWD=" + PostgresServer::kPassword));
  EXPECT_THAT(inline_password.last_error().text, HasSubstr("must not hold the password"));
  EXPECT_THAT(inline_password.last_error().text, Not(HasSubstr("s3cret")));
}

class Rows : public RowSink {
 public:
  void columns(const std::vector<Column>&) override {}
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
  std::vector<std::vector<Value>> rows;
};

TEST_F(OdbcPostgres, NumbersBindInFormsEveryOracleDriverTakes) {
  Transaction tx;
  ASSERT_TRUE(tx.connect(server->target(), std::nullopt, {PostgresServer::kUser, PostgresServer::kPassword}))
      << tx.last_error().text;
  ASSERT_TRUE(tx.execute("CREATE TABLE nums (id NUMERIC, n NUMERIC)")) << tx.last_error().text;
  testing::expect_numbers_bind_in_oracle_forms(tx);
}

TEST_F(OdbcPostgres, ACallReadsAndWritesItsInOutVariables) {
  Transaction tx;
  ASSERT_TRUE(tx.connect(server->target(), std::nullopt, {PostgresServer::kUser, PostgresServer::kPassword}))
      << tx.last_error().text;
  ASSERT_TRUE(tx.execute("CREATE PROCEDURE step(INOUT n NUMERIC, INOUT t TEXT, INOUT d TIMESTAMP, INOUT z TEXT) "
                         "LANGUAGE plpgsql AS $$ BEGIN n := n * 2; t := upper(t) || '\xED\x95\x9C'; "
                         "d := d + interval '1 day'; z := coalesce(z, 'was null'); END $$"))
      << tx.last_error().text;
  const DateTime day = DateTime::from_civil(2026, 12, 27, 10, 0, 0);
  std::vector<Var> vars = {{"n", Value(2147483649.0)}, {"t", Value("abc")}, {"d", Value(day)}, {"z", Value()}};
  ASSERT_TRUE(tx.execute("CALL step(:n, :t, :d, :z)", vars)) << tx.last_error().text;
  EXPECT_EQ(vars[0].value, Value(4294967298.0));
  EXPECT_EQ(vars[1].value, Value("ABC\xED\x95\x9C"));
  EXPECT_EQ(vars[2].value, Value(day.add_days(1)));
  EXPECT_EQ(vars[3].value, Value("was null"));
}

TEST_F(OdbcPostgres, AStoppedServerFailsTheRetrievalAndTheFirstStatementAfterItsReturnReconnects) {
  Transaction tx;
  ASSERT_TRUE(tx.connect(server->target(), std::nullopt, {PostgresServer::kUser, PostgresServer::kPassword}))
      << tx.last_error().text;
  ASSERT_TRUE(tx.execute("CREATE TABLE jobs (n INTEGER, name VARCHAR(20))")) << tx.last_error().text;
  ASSERT_TRUE(tx.execute("INSERT INTO jobs VALUES (1, 'a'), (2, 'b'), (3, 'c')")) << tx.last_error().text;

  dw::DataWindow grid;
  grid.set_dataobject(dw::ObjectDef{
      .name = "d_test_jobs",
      .sql = "SELECT n, name FROM jobs ORDER BY n",
      .columns = {{.name = "n", .type = dw::Type::Number, .header = "N"}, {.name = "name", .header = "Name"}},
  });
  grid.settransobject(tx);
  std::vector<std::string> errors;
  grid.on_dberror = [&](int code, const std::string& text) { errors.push_back(std::to_string(code) + " " + text); };
  ASSERT_EQ(grid.retrieve(), 3);

  ASSERT_TRUE(server->stop());
  EXPECT_EQ(grid.retrieve(), -1);
  EXPECT_EQ(grid.rowcount(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("connection"));
  // While it is down, each statement tries once to reconnect and says so.
  EXPECT_EQ(grid.retrieve(), -1);
  EXPECT_EQ(tx.last_error().code, 3114);
  EXPECT_THAT(tx.last_error().text, HasSubstr("reconnecting failed"));
  EXPECT_THAT(tx.last_error().text, Not(HasSubstr("s3cret")));

  ASSERT_TRUE(server->start());
  EXPECT_EQ(grid.retrieve(), 3) << tx.last_error().text;
  EXPECT_EQ(grid.getitem(3, "name"), Value("c"));
}

}  // namespace
}  // namespace orvex::db
