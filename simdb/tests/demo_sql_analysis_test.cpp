// What the SQL analysis sheet reads of the demo agrees with the rest of it:
// bind captures of the cursors and of the repository's history, the way of
// the users to the ADVISOR privilege, the data files the sessions wait on,
// the programs that issue the cursors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::rows_of;

const DateTime kNow = DateTime::from_civil(2026, 12, 27, 10, 0, 0);

class DemoSqlAnalysis : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = Database::open("", kNow).release();
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static std::vector<std::string> rows(const std::string& sql) { return rows_of(*db_, sql); }

 private:
  static Database* db_;
};

Database* DemoSqlAnalysis::db_ = nullptr;

TEST_F(DemoSqlAnalysis, CursorBindsAreCapturedPerPositionBeforeTheCursorWasLastActive) {
  // The update of the inventory: three binds, numbers, captured once.
  EXPECT_THAT(rows("SELECT NAME, POSITION, DATATYPE_STRING, WAS_CAPTURED FROM GV$SQL_BIND_CAPTURE "
                   "WHERE SQL_ID = 'da585vfcb4bq3' AND INST_ID = 1 ORDER BY POSITION"),
              ElementsAre(":B3|1|NUMBER|YES", ":B2|2|NUMBER|YES", ":B1|3|NUMBER|YES"));
  // A name used twice has two positions, the second naming the first.
  EXPECT_THAT(rows("SELECT POSITION, DUP_POSITION FROM GV$SQL_BIND_CAPTURE WHERE SQL_ID = '6uxmxz5u20z5m' "
                   "AND INST_ID = 1 AND NAME = ':B2' ORDER BY POSITION"),
              ElementsAre("3|<null>", "5|3"));
  EXPECT_THAT(rows("SELECT DISTINCT DATATYPE_STRING FROM GV$SQL_BIND_CAPTURE WHERE SQL_ID = 'gaz95duj7vmuy' "
                   "AND POSITION > 1"),
              ElementsAre("DATE"));
  // Every capture belongs to a cached child and was taken before it was last active.
  EXPECT_THAT(rows("SELECT B.SQL_ID FROM GV$SQL_BIND_CAPTURE B LEFT JOIN GV$SQL S ON S.INST_ID = B.INST_ID "
                   "AND S.SQL_ID = B.SQL_ID AND S.CHILD_NUMBER = B.CHILD_NUMBER "
                   "WHERE S.SQL_ID IS NULL OR B.LAST_CAPTURED > S.LAST_ACTIVE_TIME "
                   "OR B.LAST_CAPTURED < S.LAST_ACTIVE_TIME - 1 / 24"),
              IsEmpty());
}

TEST_F(DemoSqlAnalysis, RepositoryCapturesBelongToTheSnapshotsThatKeepTheSqlId) {
  EXPECT_THAT(rows("SELECT B.SNAP_ID FROM DBA_HIST_SQLBIND B JOIN DBA_HIST_SNAPSHOT S ON S.SNAP_ID = B.SNAP_ID "
                   "AND S.DBID = B.DBID AND S.INSTANCE_NUMBER = B.INSTANCE_NUMBER "
                   "WHERE NOT EXISTS (SELECT 1 FROM DBA_HIST_SQLSTAT Q WHERE Q.SNAP_ID = B.SNAP_ID "
                   "AND Q.DBID = B.DBID AND Q.INSTANCE_NUMBER = B.INSTANCE_NUMBER AND Q.SQL_ID = B.SQL_ID) "
                   "OR B.LAST_CAPTURED < S.BEGIN_INTERVAL_TIME OR B.LAST_CAPTURED > S.END_INTERVAL_TIME"),
              IsEmpty());
  // The busy update's three positions over its snapshots: some values
  // missing, none of a number.
  EXPECT_THAT(rows("SELECT POSITION, NAME, CASE WHEN COUNT(*) > 50 THEN 'many' END, "
                   "CASE WHEN COUNT(VALUE_STRING) < COUNT(*) THEN 'gaps' END FROM DBA_HIST_SQLBIND "
                   "WHERE SQL_ID = 'da585vfcb4bq3' GROUP BY POSITION, NAME ORDER BY POSITION"),
              ElementsAre("1|:B3|many|gaps", "2|:B2|many|gaps", "3|:B1|many|gaps"));
  // The base tables show the same captures.
  EXPECT_THAT(rows("SELECT COUNT(*) FROM SYS.WRH$_SQLSTAT Q JOIN SYS.WRH$_SQL_BIND_METADATA M "
                   "ON M.SQL_ID = Q.SQL_ID AND M.DBID = Q.DBID "
                   "WHERE DBMS_SQLTUNE.EXTRACT_BIND(Q.BIND_DATA, M.POSITION).VALUE_STRING IS NOT NULL "
                   "AND Q.SQL_ID = 'da585vfcb4bq3'"),
              rows("SELECT COUNT(*) FROM DBA_HIST_SQLBIND B JOIN DBA_HIST_SQLSTAT Q ON Q.SNAP_ID = B.SNAP_ID "
                   "AND Q.DBID = B.DBID AND Q.INSTANCE_NUMBER = B.INSTANCE_NUMBER AND Q.SQL_ID = B.SQL_ID "
                   "WHERE B.VALUE_STRING IS NOT NULL AND B.SQL_ID = 'da585vfcb4bq3'"));
}

TEST_F(DemoSqlAnalysis, AdvisorIsHeldDirectlyThroughARoleAndThroughARoleOfARole) {
  // The grantees that reach ADVISOR in at most three steps of roles.
  EXPECT_THAT(rows("SELECT DISTINCT U.G FROM ("
                   "SELECT GRANTEE AS G, GRANTEE AS R FROM DBA_SYS_PRIVS "
                   "UNION SELECT R1.GRANTEE, R1.GRANTED_ROLE FROM DBA_ROLE_PRIVS R1 "
                   "UNION SELECT R1.GRANTEE, R2.GRANTED_ROLE FROM DBA_ROLE_PRIVS R1 "
                   "JOIN DBA_ROLE_PRIVS R2 ON R2.GRANTEE = R1.GRANTED_ROLE) U "
                   "JOIN DBA_SYS_PRIVS P ON P.GRANTEE = U.R AND P.PRIVILEGE = 'ADVISOR' "
                   "WHERE U.G IN ('SYSTEM', 'OPS_MON', 'DBSNMP', 'SALES_APP', 'RPT_USER') ORDER BY 1"),
              ElementsAre("DBSNMP", "OPS_MON", "SYSTEM"));
  EXPECT_THAT(rows("SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS WHERE GRANTEE = 'OPS_MON' "
                   "AND GRANTED_ROLE IN (SELECT GRANTEE FROM DBA_SYS_PRIVS WHERE PRIVILEGE = 'ADVISOR')"),
              IsEmpty());  // not through a role it holds directly
  EXPECT_THAT(rows("SELECT VALUE FROM SIM$SETTING WHERE NAME = 'user'"), ElementsAre("SYSTEM"));
}

TEST_F(DemoSqlAnalysis, TheFilesWaitedOnAndTheProgramsOfTheCursorsAreInTheDictionary) {
  EXPECT_THAT(rows("SELECT DISTINCT A.CURRENT_FILE# FROM GV$ACTIVE_SESSION_HISTORY A "
                   "WHERE A.CURRENT_FILE# > 0 AND NOT EXISTS (SELECT 1 FROM DBA_DATA_FILES F "
                   "WHERE F.FILE_ID = A.CURRENT_FILE#) "
                   "UNION SELECT DISTINCT H.CURRENT_FILE# FROM DBA_HIST_ACTIVE_SESS_HISTORY H "
                   "WHERE H.CURRENT_FILE# > 0 AND NOT EXISTS (SELECT 1 FROM DBA_DATA_FILES F "
                   "WHERE F.FILE_ID = H.CURRENT_FILE#)"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT TABLESPACE_NAME || ' (' || FILE_NAME || ')' FROM DBA_DATA_FILES WHERE FILE_ID = 7"),
              ElementsAre("APP_DATA (+DATA/PRODDB/DATAFILE/app_data.262.1102345859)"));
  EXPECT_THAT(rows("SELECT A.SQL_ID FROM GV$SQLAREA A WHERE A.PROGRAM_ID > 0 AND NOT EXISTS "
                   "(SELECT 1 FROM DBA_OBJECTS O WHERE O.OBJECT_ID = A.PROGRAM_ID)"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT O.OWNER || '.' || O.OBJECT_NAME || ' (' || O.OBJECT_TYPE || ':' || "
                   "TO_CHAR(A.PROGRAM_LINE#) || ' line)' FROM GV$SQLAREA A JOIN DBA_OBJECTS O "
                   "ON O.OBJECT_ID = A.PROGRAM_ID WHERE A.SQL_ID = 'da585vfcb4bq3' AND A.INST_ID = 1"),
              ElementsAre("SALES_APP.PKG_ORDER (PACKAGE BODY:212 line)"));
}

}  // namespace
}  // namespace orvex::simdb
