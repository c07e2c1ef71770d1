// The program on a real database's target: what a user sees when the
// connection cannot be made, and the scenario command `sql` through an ODBC
// driver (SQLite's, on a file of the test's own).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "apps/orvex/login.h"
#include "apps/orvex/program.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Outcome {
  int rc;
  std::string out, err;
};

Outcome run(const std::string& db, const std::string& script = {}) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int rc = run_program({"--db", db, "run"}, in, out, err);
  return {rc, out.str(), err.str()};
}

TEST(OdbcTarget, AConnectionThatCannotBeMadeIsOneClearLineAndExitCodeOne) {
  const struct {
    std::string db, says;
    const char* driver_manager = nullptr;
  } cases[] = {
      {"odbc:NO_SUCH_SOURCE_OF_ORVEX", "Data source name not found"},
      {"odbc:Driver=/no/such/libdriver.so;DBQ=db1:1521/orcl", "Can't open lib '/no/such/libdriver.so'"},
      {"odbc:DSN=ORCL;PWD=hunter2", "must not hold the password"},
      {"odbc:ORCL", "no ODBC driver manager (/no/such/libodbc.so.2): install unixODBC",
       "/no/such/libodbc.so.2"},
  };
  for (const auto& c : cases) {
    if (c.driver_manager) setenv("ORVEX_ODBC_DRIVER_MANAGER", c.driver_manager, 1);
    const Outcome o = run(c.db);
    unsetenv("ORVEX_ODBC_DRIVER_MANAGER");
    EXPECT_EQ(o.rc, 1) << c.db;
    EXPECT_EQ(o.out, "") << c.db;
    EXPECT_THAT(o.err, StartsWith("orvex: cannot connect to odbc:")) << c.db;
    EXPECT_THAT(o.err, HasSubstr(c.says)) << c.db;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_THAT(o.err, Not(HasSubstr("hunter2")));
  }
}

TEST(OdbcTarget, ThePasswordComesFromTheEnvironmentOnlyWhenAUserLogsOn) {
  setenv("ORVEX_PASSWORD", "from-env", 1);
  Options o;
  o.db = "odbc:Driver=x;DBQ=h:1521/s";
  EXPECT_EQ(login_for(o).password, "");  // the data source holds what it needs
  o.user = "system";
  EXPECT_EQ(login_for(o).user, "system");
  EXPECT_EQ(login_for(o).password, "from-env");
  o.user.clear();
  o.db = "odbc:Driver=x;UID=scott";
  EXPECT_EQ(login_for(o).password, "from-env");
  o.db = "sim";
  o.user = "system";
  EXPECT_EQ(login_for(o).password, "");
  unsetenv("ORVEX_PASSWORD");
}

TEST(OdbcTarget, WaitingLeavesARealDatabasesClockAlone) {
  ASSERT_THAT(std::string(ORVEX_SQLITE_ODBC_DRIVER), Not(HasSubstr("NOTFOUND"))) << "run scripts/setup test";
  const std::string dir = orvex::unique_temp_folder("orvex_wait_odbc").string();
  // SQLite stands in for Oracle's DUAL with a table whose SYSDATE is a column.
  const Outcome o = run(std::string("odbc:Driver=") + ORVEX_SQLITE_ODBC_DRIVER + ";Database=" + dir + "/t.db",
                        "sql CREATE TABLE DUAL (SYSDATE TIMESTAMP)\n"
                        "sql INSERT INTO DUAL VALUES ('2026-12-27 10:00:00')\n"
                        "wait 5\n"
                        "wait 1\n"
                        "sql SELECT SYSDATE FROM DUAL\n");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(o.rc, 0) << o.out << o.err;
  EXPECT_EQ(o.out, "ok\nok\nSYSDATE\n2026-12-27 10:00:00\n");
}

TEST(OdbcTarget, SqlRunsAsWrittenAndPrintsAsOnTheSimulator) {
  ASSERT_THAT(std::string(ORVEX_SQLITE_ODBC_DRIVER), Not(HasSubstr("NOTFOUND"))) << "run scripts/setup test";
  const std::string dir = orvex::unique_temp_folder("orvex_sql_odbc").string();
  const std::string common =
      "sql INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, SNAP_TIMEZONE) "
      "VALUES (40001, 3774581396, 1, '\xEC\x84\x9C\xEC\x9A\xB8')\n"
      "sql INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, SNAP_TIMEZONE) "
      "VALUES (40002, 3774581396, 2, NULL)\n"
      "sql SELECT SNAP_ID, DBID, INSTANCE_NUMBER, SNAP_TIMEZONE, SNAP_ID * 0.25 AS QUARTER, -1 AS M "
      "FROM DBA_HIST_SNAPSHOT ORDER BY SNAP_ID\n";
  const Outcome real =
      run(std::string("odbc:Driver=") + ORVEX_SQLITE_ODBC_DRIVER + ";Database=" + dir + "/t.db",
          "sql CREATE TABLE DBA_HIST_SNAPSHOT (SNAP_ID INTEGER, DBID INTEGER, INSTANCE_NUMBER INTEGER, "
          "SNAP_TIMEZONE TEXT)\n" +
              common);
  const Outcome sim = run("sim:empty", common);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(real.rc, 0) << real.out << real.err;
  EXPECT_EQ(real.out, "ok\n" + sim.out);
  EXPECT_EQ(sim.out,
            "ok\nok\nSNAP_ID\tDBID\tINSTANCE_NUMBER\tSNAP_TIMEZONE\tQUARTER\tM\n"
            "40001\t3774581396\t1\t\xEC\x84\x9C\xEC\x9A\xB8\t10000.25\t-1\n"
            "40002\t3774581396\t2\t\t10000.5\t-1\n");
}

}  // namespace
}  // namespace orvex::cli
