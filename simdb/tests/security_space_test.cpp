// Object grants and the tablespaces: the views take rows in an empty
// database, their V$ forms show the session's instance only, and the demo's
// grants, tablespaces, metrics and usage history agree with its users,
// roles, files, segments and snapshots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::rows_of;

TEST(SecuritySpaceViews, TakeRowsAndTheVFormsShowTheSessionsInstance) {
  auto db = testing::open_empty();
  for (const char* sql : {
           "INSERT INTO DBA_TAB_PRIVS (GRANTEE, OWNER, TABLE_NAME, PRIVILEGE) VALUES ('APP_RO', 'APP', 'T', 'SELECT')",
           "INSERT INTO DBA_TABLESPACES (TABLESPACE_NAME, BLOCK_SIZE, CONTENTS) VALUES ('TEMP', 8192, 'TEMPORARY')",
           "INSERT INTO DBA_TEMP_FILES (FILE_ID, TABLESPACE_NAME, BYTES, STATUS) VALUES (1, 'TEMP', 1048576, 'ONLINE')",
           "INSERT INTO DBA_TABLESPACE_USAGE_METRICS (TABLESPACE_NAME, USED_SPACE, TABLESPACE_SIZE, USED_PERCENT) "
           "VALUES ('TEMP', 12, 128, 9.375)",
           "INSERT INTO GV$TABLESPACE (INST_ID, TS#, NAME) VALUES (1, 3, 'TEMP'), (2, 3, 'TEMP')",
           "INSERT INTO GV$TEMPSEG_USAGE (INST_ID, TABLESPACE, CONTENTS, BLOCKS) VALUES "
           "(1, 'TEMP', 'TEMPORARY', 64), (2, 'TEMP', 'TEMPORARY', 32)",
           "INSERT INTO DBA_HIST_TBSPC_SPACE_USAGE (SNAP_ID, DBID, TABLESPACE_ID, TABLESPACE_SIZE, "
           "TABLESPACE_USEDSIZE, RTIME) VALUES (7, 1, 3, 128, 12, '03/15/2026 10:00:00')",
       })
    db->execute(sql);
  EXPECT_THAT(rows_of(*db, "SELECT GRANTEE, PRIVILEGE FROM DBA_TAB_PRIVS"), ElementsAre("APP_RO|SELECT"));
  EXPECT_THAT(rows_of(*db, "SELECT TABLESPACE_NAME, USED_PERCENT FROM DBA_TABLESPACE_USAGE_METRICS"),
              ElementsAre("TEMP|9.375"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, TS# FROM V$TABLESPACE"), ElementsAre("1|3"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, BLOCKS FROM V$TEMPSEG_USAGE"), ElementsAre("1|64"));
  EXPECT_THAT(rows_of(*db, "SELECT RTIME FROM DBA_HIST_TBSPC_SPACE_USAGE WHERE TABLESPACE_ID = 3"),
              ElementsAre("03/15/2026 10:00:00"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM DBA_TEMP_FILES"), ElementsAre("1"));
}

class DemoSecuritySpace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = open_demo(DateTime::from_civil(2026, 3, 17, 14, 25, 9)).release(); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static std::vector<std::string> rows(const std::string& sql) { return rows_of(*db_, sql); }
  static Database* db_;
};
Database* DemoSecuritySpace::db_ = nullptr;

TEST_F(DemoSecuritySpace, GrantsNameUsersRolesAndObjectsThatExist) {
  // Every grantee is a user, a role granted somewhere, or PUBLIC; every
  // object granted on exists.
  EXPECT_THAT(rows("SELECT DISTINCT T.GRANTEE FROM DBA_TAB_PRIVS T WHERE T.GRANTEE <> 'PUBLIC' "
                   "AND T.GRANTEE NOT IN (SELECT USERNAME FROM DBA_USERS) "
                   "AND T.GRANTEE NOT IN (SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS)"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT T.OWNER || '.' || T.TABLE_NAME FROM DBA_TAB_PRIVS T WHERE NOT EXISTS ("
                   "SELECT 1 FROM DBA_OBJECTS O WHERE O.OWNER = T.OWNER AND O.OBJECT_NAME = T.TABLE_NAME)"),
              IsEmpty());
  // RPT_USER reads the sales tables through an application role inside the
  // reporting role.
  EXPECT_THAT(rows("SELECT GRANTEE || '>' || GRANTED_ROLE FROM DBA_ROLE_PRIVS "
                   "WHERE GRANTED_ROLE IN ('REPORTING', 'SALES_READ') ORDER BY 1"),
              ElementsAre("REPORTING>SALES_READ", "RPT_USER>REPORTING", "SYS>SALES_READ", "WEB_RO>SALES_READ"));
}

TEST_F(DemoSecuritySpace, TablespacesHoldTheFilesSegmentsAndMetrics) {
  // Every file and segment lies in a tablespace of DBA_TABLESPACES, and each
  // tablespace has a number and usage metrics.
  EXPECT_THAT(rows("SELECT DISTINCT TABLESPACE_NAME FROM DBA_DATA_FILES WHERE TABLESPACE_NAME NOT IN "
                   "(SELECT TABLESPACE_NAME FROM DBA_TABLESPACES) UNION SELECT DISTINCT TABLESPACE_NAME FROM "
                   "DBA_SEGMENTS WHERE TABLESPACE_NAME NOT IN (SELECT TABLESPACE_NAME FROM DBA_TABLESPACES)"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT T.TABLESPACE_NAME FROM DBA_TABLESPACES T WHERE NOT EXISTS (SELECT 1 FROM "
                   "DBA_TABLESPACE_USAGE_METRICS M WHERE M.TABLESPACE_NAME = T.TABLESPACE_NAME) OR NOT EXISTS ("
                   "SELECT 1 FROM V$TABLESPACE V WHERE V.NAME = T.TABLESPACE_NAME)"),
              IsEmpty());
  // The used space covers the segments (data files) or the temporary
  // segments in use (temp files), and stays within the size.
  EXPECT_THAT(rows("SELECT M.TABLESPACE_NAME FROM DBA_TABLESPACE_USAGE_METRICS M JOIN DBA_TABLESPACES T "
                   "ON T.TABLESPACE_NAME = M.TABLESPACE_NAME WHERE M.USED_SPACE > M.TABLESPACE_SIZE OR "
                   "M.USED_SPACE < NVL((SELECT SUM(S.BLOCKS) FROM DBA_SEGMENTS S "
                   "WHERE S.TABLESPACE_NAME = M.TABLESPACE_NAME), 0) OR (T.CONTENTS = 'TEMPORARY' AND "
                   "M.USED_SPACE <> NVL((SELECT SUM(U.BLOCKS) FROM GV$TEMPSEG_USAGE U "
                   "WHERE U.TABLESPACE = M.TABLESPACE_NAME), 0))"),
              IsEmpty());
  EXPECT_THAT(rows("SELECT TABLESPACE_NAME, COUNT(*) FROM DBA_TEMP_FILES GROUP BY TABLESPACE_NAME"),
              ElementsAre("TEMP|2"));
  EXPECT_THAT(rows("SELECT SEGMENT_TYPE, TABLESPACE_NAME FROM DBA_SEGMENTS WHERE SEGMENT_TYPE LIKE 'LOB%' "
                   "ORDER BY 1"),
              ElementsAre("LOBINDEX|FIN_DATA", "LOBSEGMENT|FIN_DATA"));
}

TEST_F(DemoSecuritySpace, UsageHistoryIsOneSampleASnapshotGrowingToToday) {
  // Every snapshot has a sample of every tablespace; a permanent
  // tablespace's use grows from the oldest sample to the newest, which
  // equals today's metric.
  EXPECT_THAT(rows("SELECT COUNT(*) FROM (SELECT DISTINCT SNAP_ID FROM DBA_HIST_SNAPSHOT) S WHERE "
                   "(SELECT COUNT(*) FROM DBA_HIST_TBSPC_SPACE_USAGE H WHERE H.SNAP_ID = S.SNAP_ID) <> "
                   "(SELECT COUNT(*) FROM DBA_TABLESPACES)"),
              ElementsAre("0"));
  EXPECT_THAT(rows("SELECT MIN(SUBSTR(RTIME, 1, 10)) || ' ' || MAX(SUBSTR(RTIME, 1, 10)) "
                   "FROM DBA_HIST_TBSPC_SPACE_USAGE"),
              ElementsAre("03/09/2026 03/17/2026"));
  EXPECT_THAT(rows("SELECT MIN(H.TABLESPACE_USEDSIZE) || '<' || MAX(H.TABLESPACE_USEDSIZE) || '=' || "
                   "MAX(M.USED_SPACE) FROM DBA_HIST_TBSPC_SPACE_USAGE H JOIN V$TABLESPACE V ON V.TS# = "
                   "H.TABLESPACE_ID JOIN DBA_TABLESPACE_USAGE_METRICS M ON M.TABLESPACE_NAME = V.NAME "
                   "WHERE V.NAME = 'FIN_DATA'"),
              ElementsAre("512026<566400=566400"));
}

}  // namespace
}  // namespace orvex::simdb
