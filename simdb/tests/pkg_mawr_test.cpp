// PKG_MAWR.MAWR_SETTING as the installed package behaves: each value judged
// in its range, Oracle's errors word for word, the settings stored and the
// job's interval set; the call fails where the user has no such package.

#include <gtest/gtest.h>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using namespace simdb::testing;

class PkgMawr : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    db->execute("INSERT INTO USER_OBJECTS (OBJECT_NAME, OBJECT_TYPE) VALUES ('PKG_MAWR', 'PACKAGE')");
    db->execute("INSERT INTO MAWR_CONTROL (SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN) VALUES (1, 7, 3, 30)");
    db->execute(
        "INSERT INTO DBA_SCHEDULER_JOBS (OWNER, JOB_NAME, ENABLED, STATE, REPEAT_INTERVAL)"
        " VALUES ('SYSTEM', 'JOB_MAWR_CREATE_SNAPSHOT', 'TRUE', 'SCHEDULED', 'FREQ=HOURLY;INTERVAL=1')");
  }
  // The call's error text, "" when it runs.
  std::string call(const std::string& values) {
    std::string text;
    error_of(*db, "BEGIN PKG_MAWR.MAWR_SETTING(" + values + "); END;", &text);
    return text;
  }
  std::unique_ptr<Database> db;
};

TEST_F(PkgMawr, RefusesANullOrOutOfRangeValueNamingIt) {
  const struct {
    const char* values;
    const char* error;
  } cases[] = {
      {"NULL, 7, 3, 30", "ORA-20001: SNAP_INTERVAL must be a whole number from 1 to 999 (null given)"},
      {"0, 7, 3, 30", "ORA-20001: SNAP_INTERVAL must be a whole number from 1 to 999 (0 given)"},
      {"1000, 7, 3, 30", "ORA-20001: SNAP_INTERVAL must be a whole number from 1 to 999 (1000 given)"},
      {"1, 0, 3, 30", "ORA-20001: SNAP_STORE must be a whole number from 1 to 999 (0 given)"},
      {"1, 7, 4, 30", "ORA-20001: SNAP_LEVEL must be a whole number from 1 to 3 (4 given)"},
      {"1, 7, 0, 30", "ORA-20001: SNAP_LEVEL must be a whole number from 1 to 3 (0 given)"},
      {"1, 7, 3, 9", "ORA-20001: SNAP_TOPN must be a whole number from 10 to 999 (9 given)"},
      {"1, 7, 3, 2.5", "ORA-20001: SNAP_TOPN must be a whole number from 10 to 999 (2.5 given)"},
      {"1, 7, 3, NULL", "ORA-20001: SNAP_TOPN must be a whole number from 10 to 999 (null given)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    EXPECT_EQ(call(c.values), c.error);
    EXPECT_EQ(rows_of(*db, "SELECT * FROM MAWR_CONTROL"), (std::vector<std::string>{"1|7|3|30"}));
  }
}

TEST_F(PkgMawr, StoresTheFourValuesAndSetsTheJobsInterval) {
  EXPECT_EQ(call("6, 999, 1, 10"), "");
  EXPECT_EQ(rows_of(*db, "SELECT * FROM MAWR_CONTROL"), (std::vector<std::string>{"6|999|1|10"}));
  EXPECT_EQ(rows_of(*db, "SELECT REPEAT_INTERVAL FROM DBA_SCHEDULER_JOBS"),
            (std::vector<std::string>{"FREQ=HOURLY;INTERVAL=6;BYMINUTE=0;BYSECOND=0"}));
  // A settings table without its row gets one.
  db->execute("DELETE FROM MAWR_CONTROL");
  EXPECT_EQ(call("2, 14, 2, 50"), "");
  EXPECT_EQ(rows_of(*db, "SELECT * FROM MAWR_CONTROL"), (std::vector<std::string>{"2|14|2|50"}));
}

TEST_F(PkgMawr, ResolvesAsTheUsersName) {
  db->execute("DELETE FROM DBA_OBJECTS");
  EXPECT_EQ(call("1, 7, 3, 30"),
            "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'PKG_MAWR.MAWR_SETTING' must be declared");
  // Another owner's package behind the user's synonym: that owner's job.
  db->execute("INSERT INTO USER_OBJECTS (OBJECT_NAME, OBJECT_TYPE) VALUES ('PKG_MAWR', 'SYNONYM')");
  db->execute("INSERT INTO USER_SYNONYMS (SYNONYM_NAME, TABLE_OWNER, TABLE_NAME) VALUES ('PKG_MAWR', 'OPS_MON', 'PKG_MAWR')");
  db->execute(
      "INSERT INTO DBA_SCHEDULER_JOBS (OWNER, JOB_NAME, ENABLED, STATE, REPEAT_INTERVAL)"
      " VALUES ('OPS_MON', 'JOB_MAWR_CREATE_SNAPSHOT', 'TRUE', 'SCHEDULED', 'FREQ=HOURLY;INTERVAL=1')");
  EXPECT_EQ(call("3, 7, 3, 30"), "");
  EXPECT_EQ(rows_of(*db, "SELECT OWNER, REPEAT_INTERVAL FROM DBA_SCHEDULER_JOBS ORDER BY OWNER"),
            (std::vector<std::string>{"OPS_MON|FREQ=HOURLY;INTERVAL=3;BYMINUTE=0;BYSECOND=0",
                                      "SYSTEM|FREQ=HOURLY;INTERVAL=1"}));
}

}  // namespace
}  // namespace orvex::simdb
