// Connection strings: a data source name, the log-on added, a password
// never taken from nor shown in them.

#include "host/db/odbc_connection.h"

#include <gtest/gtest.h>

namespace orvex::db {
namespace {

TEST(OdbcConnection, TheLogOnReplacesTheStringsUserAndAddsThePassword) {
  const struct {
    std::string connection;
    Login login;
    std::string driver_gets;
  } cases[] = {
      {"DSN=ORCL", {}, "DSN=ORCL"},
      {"DSN=ORCL", {"system", "manager"}, "DSN=ORCL;UID=system;PWD=manager"},
      {"Driver=X; uid = scott ;DBQ=h:1521/s", {"system", "p"}, "Driver=X;DBQ=h:1521/s;UID=system;PWD=p"},
      {"Driver=X;UID=scott", {"", "tiger"}, "Driver=X;UID=scott;PWD=tiger"},
      // A value with ';', braces or outer blanks is braced, '}' doubled.
      {"Driver={My Driver; 19};DBQ=x", {"a b", "p;w{d}} "}, "Driver={My Driver; 19};DBQ=x;UID=a b;PWD={p;w{d}}}} }"},
  };
  for (const auto& c : cases) EXPECT_EQ(odbc_with_login(c.connection, c.login), c.driver_gets) << c.connection;
}

TEST(OdbcConnection, NamesUsersAndPasswordsAsTheDriverReadsThem) {
  EXPECT_EQ(odbc_connection_string("ORCL"), "DSN=ORCL");
  EXPECT_EQ(odbc_connection_string("Driver=X;DBQ=h"), "Driver=X;DBQ=h");
  EXPECT_EQ(odbc_connection_user("Driver=X;UID={sc;ott}"), "sc;ott");
  EXPECT_EQ(odbc_connection_user("Driver=X;User=hr"), "hr");
  EXPECT_EQ(odbc_connection_user("ORCL"), "");
  EXPECT_TRUE(odbc_holds_password("Driver=X;pwd=1"));
  EXPECT_TRUE(odbc_holds_password("Driver=X;Password={a;b}"));
  EXPECT_FALSE(odbc_holds_password("Driver={PWD=1};DBQ=x"));
  EXPECT_EQ(odbc_masked("Driver=X;PWD={se;cret};DBQ=h"), "Driver=X;PWD=********;DBQ=h");
  EXPECT_EQ(odbc_masked("Driver=X;;DBQ=h"), "Driver=X;;DBQ=h");
}

TEST(OdbcConnection, NamesTheServerWithoutTheRestOfTheString) {
  const struct {
    const char* connection;
    const char* server;
  } cases[] = {
      {"ORCL", "ORCL"},
      {"Driver=X;DBQ=db1:1521/ORCL;UID=hr;PWD=secret", "db1:1521/ORCL"},
      {"Driver=X;Server={a;b};Port=5432", "a;b"},
      {"Driver=X;server=h;dbq=q", "q"},  // DBQ before SERVER, any case
      {"Driver=X;UID=hr;PWD=secret", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(odbc_connection_server(c.connection), c.server) << c.connection;
}

}  // namespace
}  // namespace orvex::db
