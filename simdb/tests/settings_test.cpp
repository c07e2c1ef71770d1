// SIM$SETTING, the empty instance, files and attached owners.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

TEST(EmptyInstance, HoldsTheSchemaAndOnlyTheBasics) {
  auto db = open_empty();
  EXPECT_THAT(rows_of(*db, "SELECT DUMMY FROM DUAL"), ElementsAre("X"));
  EXPECT_THAT(rows_of(*db, "SELECT DBID, NAME FROM V$DATABASE"), ElementsAre("1432998761|ORVX"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, INSTANCE_NAME, VERSION, STATUS FROM GV$INSTANCE"),
              ElementsAre("1|ORVX1|19.0.0.0.0|OPEN"));
  EXPECT_THAT(rows_of(*db, "SELECT INSTANCE_NUMBER FROM V$INSTANCE"), ElementsAre("1"));
  EXPECT_THAT(rows_of(*db,
                      "SELECT INST_ID, SID, SERIAL#, USERNAME, SCHEMANAME, TERMINAL, MACHINE, MODULE, OSUSER, "
                      "TYPE, STATUS, LOGON_TIME FROM GV$SESSION"),
              ElementsAre("1|1187|23417|SYSTEM|SYSTEM|DBA-PC01|CORP\\DBA-PC01|Orvex - Tarsel|dba|USER|ACTIVE|"
                          "2026-03-15 10:30:00"));
  for (const char* view : {"GV$PROCESS", "GV$SQL", "GV$SQL_PLAN", "AUDIT_ACTIONS", "DBA_OBJECTS", "DBA_INDEXES",
                           "DBA_PROCEDURES", "DBA_USERS"})
    EXPECT_THAT(rows_of(*db, std::string("SELECT COUNT(*) FROM ") + view), ElementsAre("0")) << view;
  EXPECT_THAT(rows_of(*db, "SELECT NAME, VALUE FROM SIM$SETTING ORDER BY NAME"),
              ElementsAre("db_version|19", "dbid|1432998761", "host|CORP\\DBA-PC01", "inst_id|1",
                          "module|Orvex - Tarsel", "now|2026-03-15 10:30:00", "os_user|dba", "schema|SYSTEM",
                          "serial|23417", "sid|1187", "terminal|DBA-PC01", "user|SYSTEM"));
}

TEST(Settings, TheCurrentSessionFollowsThem) {
  auto db = open_empty();
  std::vector<Var> none;
  db->execute("UPDATE SIM$SETTING SET VALUE = '2' WHERE NAME = 'inst_id'", none);
  db->execute("UPDATE SIM$SETTING SET VALUE = '42' WHERE NAME = 'sid'", none);
  db->execute("UPDATE SIM$SETTING SET VALUE = 'SCOTT' WHERE NAME = 'user'", none);
  db->execute("UPDATE SIM$SETTING SET VALUE = 'SQL Developer' WHERE NAME = 'module'", none);
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, SID, USERNAME, MODULE FROM GV$SESSION"),
              ElementsAre("2|42|SCOTT|SQL Developer"));
  EXPECT_THAT(rows_of(*db, "SELECT SYS_CONTEXT('USERENV', 'INSTANCE'), SYS_CONTEXT('USERENV', 'SID'), USER, "
                           "SYS_CONTEXT('USERENV', 'MODULE') FROM DUAL"),
              ElementsAre("2|42|SCOTT|SQL Developer"));
  // The row is the session's own: deleted, it comes back at the next statement.
  db->execute("DELETE FROM GV$SESSION", none);
  db->execute("UPDATE SIM$SETTING SET VALUE = '43' WHERE NAME = 'sid'", none);
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, SID FROM GV$SESSION"), ElementsAre("2|43"));
}

TEST(Settings, VersionDbidAndClock) {
  auto db = open_empty();
  // A release's number, or a dotted version, gives Oracle's five numbers.
  for (const auto& [setting, version] : std::vector<std::pair<std::string, std::string>>{
           {"10", "10.2.0.5.0"}, {"10.2.0.5", "10.2.0.5.0"}, {"11", "11.2.0.4.0"}, {"11.2.0.4.0", "11.2.0.4.0"},
           {"12", "12.2.0.1.0"}, {"19", "19.0.0.0.0"}, {"23", "23.0.0.0.0"}}) {
    db->set_setting("db_version", setting);
    EXPECT_THAT(rows_of(*db, "SELECT VERSION FROM V$INSTANCE"), ElementsAre(version)) << setting;
  }
  db->set_setting("dbid", "77");
  EXPECT_THAT(rows_of(*db, "SELECT DBID FROM V$DATABASE"), ElementsAre("77"));
  db->set_setting("now", "2030-01-02 03:04:05");
  EXPECT_THAT(rows_of(*db, "SELECT SYSDATE FROM DUAL"), ElementsAre("2030-01-02 03:04:05"));
  // Empty: the wall clock.
  db->set_setting("now", "");
  const DateTime sysdate = db->query("SELECT SYSDATE FROM DUAL").rows[0][0].as_datetime();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  const DateTime wall = DateTime::from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  EXPECT_LT(std::llabs(sysdate.micros() - wall.micros()), 5 * DateTime::kMicrosPerSecond);
  // A clock that is no date fails every statement clearly.
  EXPECT_THROW(db->set_setting("now", "tomorrow"), OraError);
  EXPECT_THROW(db->query("SELECT SYSDATE FROM DUAL"), OraError);
}

class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/orvex_simdb_XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    path = name;
    std::remove(path.c_str());
  }
  ~TempFile() {
    std::remove(path.c_str());
    std::remove((path + "-MAWR").c_str());
  }
  std::string path;
};

TEST(DatabaseFile, IsCreatedWithTheSchemaAndReopenedAsItIs) {
  TempFile f;
  {
    auto db = Database::open(f.path, test_now());
    std::vector<Var> none;
    db->execute("UPDATE SIM$SETTING SET VALUE = '11' WHERE NAME = 'db_version'", none);
    db->execute("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (3, 'SELECT')", none);
    db->attach("MAWR");
    db->execute("CREATE TABLE MAWR.MAWR_CONTROL (DBID NUMBER, RETENTION NUMBER)", none);
    db->execute("INSERT INTO MAWR.MAWR_CONTROL VALUES (1432998761, 30)", none);
  }
  auto db = Database::open(f.path);
  EXPECT_THAT(rows_of(*db, "SELECT NAME FROM AUDIT_ACTIONS"), ElementsAre("SELECT"));
  EXPECT_THAT(rows_of(*db, "SELECT VALUE FROM SIM$SETTING WHERE NAME = 'db_version'"), ElementsAre("11"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM GV$SESSION"), ElementsAre("1"));
  EXPECT_TRUE(db->is_attached("mawr"));
  EXPECT_THAT(rows_of(*db, "SELECT C.RETENTION FROM MAWR.MAWR_CONTROL C"), ElementsAre("30"));
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DatabaseFile, AFileThisProgramDidNotMakeIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a text file", [](const std::string& p) { std::ofstream(p) << std::string(200, 'x') << "\n"; }},
      {"another program's SQLite database",
       [](const std::string& p) {
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &other), SQLITE_OK);
         sqlite3_exec(other, "CREATE TABLE NOTES (ID INTEGER, BODY TEXT); INSERT INTO NOTES VALUES (1, 'kept')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile f;
    c.make(f.path);
    const std::string before = contents(f.path);
    try {
      Database::open(f.path, test_now());
      ADD_FAILURE() << "opened";
    } catch (const OraError& e) {
      EXPECT_EQ(e.code(), 1122);
      EXPECT_THAT(e.what(), HasSubstr(f.path + " is not a simulated database made by orvex"));
    }
    EXPECT_EQ(contents(f.path), before);
  }
  // An empty file, as a new temporary file is, is a new database.
  TempFile empty;
  std::ofstream(empty.path).close();
  EXPECT_THAT(rows_of(*Database::open(empty.path, test_now()), "SELECT COUNT(*) FROM DUAL"), ElementsAre("1"));
}

TEST(DatabaseFile, IsHeldByOneDatabaseAtATimeAndAnotherWaitsForIt) {
  TempFile f;
  auto first = Database::open(f.path, test_now());
  const auto t0 = std::chrono::steady_clock::now();
  try {
    Database::open(f.path, test_now());
    ADD_FAILURE() << "opened a file another database holds";
  } catch (const OraError& e) {
    EXPECT_EQ(e.code(), 54);
    EXPECT_THAT(e.what(), HasSubstr("another process holds the lock on " + f.path));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));

  // Let go while the other waits: it opens, with what the first wrote.
  first->set_setting("db_version", "11");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.reset();
  });
  std::unique_ptr<Database> second;
  EXPECT_NO_THROW(second = Database::open(f.path));
  release.join();
  ASSERT_TRUE(second);
  EXPECT_THAT(rows_of(*second, "SELECT VALUE FROM SIM$SETTING WHERE NAME = 'db_version'"), ElementsAre("11"));
}

TEST(AttachedOwner, HoldsThatOwnersObjects) {
  auto db = open_empty();
  db->attach("MAWR");
  std::vector<Var> none;
  db->execute("CREATE TABLE MAWR.AWR_SNAP_LOG (SNAP_ID NUMBER, BEGIN_TIME DATE)", none);
  db->execute("INSERT INTO MAWR.AWR_SNAP_LOG VALUES (1, SYSDATE)", none);
  Result r = db->query("SELECT S.SNAP_ID, S.BEGIN_TIME FROM MAWR.AWR_SNAP_LOG S");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.columns[1].type, ValueType::DateTime);
  EXPECT_EQ(error_of(*db, "SELECT * FROM AWR_SNAP_LOG"), 942);
  EXPECT_EQ(error_of(*db, "SELECT * FROM OTHER.AWR_SNAP_LOG"), 942);
  // SYS's objects are the main database's.
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM SYS.DBA_OBJECTS"), ElementsAre("0"));
  EXPECT_THROW(db->attach("bad name; DROP"), OraError);
}

}  // namespace
}  // namespace orvex::simdb
