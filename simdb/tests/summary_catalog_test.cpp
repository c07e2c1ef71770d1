// The database row per instance, the per-instance V$ forms of the version,
// NLS and metric-summary views, and the repository and dictionary tables
// the database summary reads, each written in an empty database.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "simdb/demo/demo.h"

namespace orvex::simdb {
namespace {

using ::testing::ElementsAre;
using namespace simdb::testing;

class SummaryCatalog : public ::testing::Test {
 protected:
  void SetUp() override { db = open_empty(); }
  void exec(const std::string& sql) {
    std::vector<Var> none;
    db->execute(sql, none);
  }
  std::unique_ptr<Database> db;
};

TEST_F(SummaryCatalog, DatabaseIsOneRowForEachInstance) {
  exec("DELETE FROM V$DATABASE");
  exec("DELETE FROM GV$INSTANCE");
  exec("INSERT INTO V$DATABASE (DBID, NAME, CREATED) VALUES (77, 'ORCL', TO_DATE('2020-01-02', 'YYYY-MM-DD'))");
  exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER) VALUES (1, 1), (3, 3)");
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, DBID, NAME, CREATED FROM GV$DATABASE ORDER BY INST_ID"),
              ElementsAre("1|77|ORCL|2020-01-02 00:00:00", "3|77|ORCL|2020-01-02 00:00:00"));
  exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER) VALUES (2, 2)");
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM GV$DATABASE"), ElementsAre("3"));
}

TEST_F(SummaryCatalog, VFormsShowTheSessionsInstanceOnly) {
  exec("INSERT INTO GV$VERSION (INST_ID, BANNER) VALUES (1, 'one'), (2, 'two')");
  exec("INSERT INTO GV$NLS_PARAMETERS (INST_ID, PARAMETER, VALUE) VALUES "
       "(1, 'NLS_CHARACTERSET', 'AL32UTF8'), (2, 'NLS_CHARACTERSET', 'JA16SJIS')");
  exec("INSERT INTO GV$SYSMETRIC_SUMMARY (INST_ID, GROUP_ID, METRIC_NAME, AVERAGE, BEGIN_TIME) VALUES "
       "(1, 2, 'Host CPU Utilization (%)', 12.5, SYSDATE - 1/24), (2, 2, 'Host CPU Utilization (%)', 40, SYSDATE)");
  EXPECT_THAT(rows_of(*db, "SELECT BANNER FROM V$VERSION"), ElementsAre("one"));
  EXPECT_THAT(rows_of(*db, "SELECT VALUE FROM V$NLS_PARAMETERS"), ElementsAre("AL32UTF8"));
  EXPECT_THAT(rows_of(*db, "SELECT AVERAGE, BEGIN_TIME FROM V$SYSMETRIC_SUMMARY"),
              ElementsAre("12.5|2026-03-15 09:30:00"));
}

TEST_F(SummaryCatalog, RepositoryAndDictionaryTablesTakeRows) {
  const char* const inserts[][2] = {
      {"INSERT INTO DBA_HIST_SYSSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_NAME, VALUE) "
       "VALUES (10, 1, 1, 'physical reads', 500)",
       "SELECT SNAP_ID, STAT_NAME, VALUE FROM DBA_HIST_SYSSTAT"},
      {"INSERT INTO DBA_HIST_SYSTEM_EVENT (SNAP_ID, DBID, INSTANCE_NUMBER, EVENT_NAME, WAIT_CLASS, TOTAL_WAITS, "
       "TIME_WAITED_MICRO) VALUES (10, 1, 1, 'log file sync', 'Commit', 4, 8000)",
       "SELECT EVENT_NAME, WAIT_CLASS, TOTAL_WAITS, TIME_WAITED_MICRO FROM DBA_HIST_SYSTEM_EVENT"},
      {"INSERT INTO DBA_HIST_SYSMETRIC_SUMMARY (SNAP_ID, DBID, INSTANCE_NUMBER, GROUP_ID, METRIC_NAME, AVERAGE, "
       "END_TIME) VALUES (10, 1, 1, 2, 'Host CPU Utilization (%)', 7, TO_DATE('2026-03-15 09:00', "
       "'YYYY-MM-DD HH24:MI'))",
       "SELECT METRIC_NAME, AVERAGE, END_TIME FROM DBA_HIST_SYSMETRIC_SUMMARY"},
      {"INSERT INTO DBA_HIST_SGA (SNAP_ID, DBID, INSTANCE_NUMBER, NAME, VALUE) VALUES (10, 1, 1, 'Fixed Size', 9)",
       "SELECT NAME, VALUE FROM DBA_HIST_SGA"},
      {"INSERT INTO DBA_HIST_PGASTAT (SNAP_ID, DBID, INSTANCE_NUMBER, NAME, VALUE) "
       "VALUES (10, 1, 1, 'total PGA allocated', 3)",
       "SELECT NAME, VALUE FROM DBA_HIST_PGASTAT"},
      {"INSERT INTO DBA_HIST_SEG_STAT (SNAP_ID, DBID, INSTANCE_NUMBER, \"OBJ#\", DB_BLOCK_CHANGES_DELTA, "
       "ROW_LOCK_WAITS_DELTA) VALUES (10, 1, 1, 500, 64, 2)",
       "SELECT \"OBJ#\", DB_BLOCK_CHANGES_DELTA, ROW_LOCK_WAITS_DELTA FROM DBA_HIST_SEG_STAT"},
      {"INSERT INTO DBA_USERS (USERNAME, ACCOUNT_STATUS, LOCK_DATE, EXPIRY_DATE) VALUES ('OLD', "
       "'EXPIRED & LOCKED', TO_DATE('2026-01-05', 'YYYY-MM-DD'), TO_DATE('2025-12-31', 'YYYY-MM-DD'))",
       "SELECT USERNAME, ACCOUNT_STATUS, LOCK_DATE, EXPIRY_DATE FROM DBA_USERS"},
      {"INSERT INTO DBA_HIST_WR_CONTROL (DBID, SNAP_INTERVAL, RETENTION) "
       "VALUES (1, NUMTODSINTERVAL(30, 'MINUTE'), NUMTODSINTERVAL(8, 'DAY'))",
       "SELECT EXTRACT(MINUTE FROM SNAP_INTERVAL), EXTRACT(DAY FROM RETENTION) FROM DBA_HIST_WR_CONTROL"},
      {"INSERT INTO DBA_TAB_COMMENTS (OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS) VALUES ('APP', 'ORDERS', 'TABLE', "
       "'Orders taken')",
       "SELECT OWNER, TABLE_NAME, COMMENTS FROM DBA_TAB_COMMENTS"},
      {"INSERT INTO DBA_LOBS (OWNER, TABLE_NAME, COLUMN_NAME, SEGMENT_NAME, PARTITIONED) "
       "VALUES ('APP', 'DOCS', 'BODY', 'SYS_LOB0000012345C00002$$', 'NO')",
       "SELECT TABLE_NAME, COLUMN_NAME, SEGMENT_NAME, PARTITIONED FROM DBA_LOBS"},
      {"INSERT INTO DBA_TAB_STATISTICS (OWNER, TABLE_NAME, OBJECT_TYPE, NUM_ROWS, LAST_ANALYZED, STATTYPE_LOCKED, "
       "STALE_STATS) VALUES ('APP', 'ORDERS', 'TABLE', 100, TO_DATE('2026-02-15', 'YYYY-MM-DD'), 'ALL', 'YES')",
       "SELECT TABLE_NAME, NUM_ROWS, LAST_ANALYZED, STATTYPE_LOCKED, STALE_STATS FROM DBA_TAB_STATISTICS"},
  };
  const char* const expected[] = {
      "10|physical reads|500",
      "log file sync|Commit|4|8000",
      "Host CPU Utilization (%)|7|2026-03-15 09:00:00",
      "Fixed Size|9",
      "total PGA allocated|3",
      "500|64|2",
      "OLD|EXPIRED & LOCKED|2026-01-05 00:00:00|2025-12-31 00:00:00",
      "30|8",
      "APP|ORDERS|Orders taken",
      "DOCS|BODY|SYS_LOB0000012345C00002$$|NO",
      "ORDERS|100|2026-02-15 00:00:00|ALL|YES",
  };
  for (std::size_t i = 0; i < std::size(inserts); ++i) {
    SCOPED_TRACE(inserts[i][1]);
    exec(inserts[i][0]);
    EXPECT_THAT(rows_of(*db, inserts[i][1]), ElementsAre(expected[i]));
  }
}

TEST(SummaryCatalogDemo, EveryInstanceHasTheDatabaseItsBannerAndItsNlsSettings) {
  auto db = open_demo(test_now());
  EXPECT_THAT(rows_of(*db, "SELECT D.INST_ID, D.NAME FROM GV$DATABASE D ORDER BY 1"),
              ElementsAre("1|PRODDB", "2|PRODDB", "3|PRODDB"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, COUNT(*) FROM GV$VERSION "
                           "WHERE BANNER LIKE '%Enterprise Edition%' GROUP BY INST_ID ORDER BY 1"),
              ElementsAre("1|1", "2|1", "3|1"));
  EXPECT_THAT(rows_of(*db, "SELECT INST_ID, VALUE FROM GV$NLS_PARAMETERS "
                           "WHERE PARAMETER = 'NLS_CHARACTERSET' ORDER BY 1"),
              ElementsAre("1|AL32UTF8", "2|AL32UTF8", "3|AL32UTF8"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*), EXTRACT(HOUR FROM MAX(W.SNAP_INTERVAL)), "
                           "EXTRACT(DAY FROM MAX(W.RETENTION)) FROM DBA_HIST_WR_CONTROL W, V$DATABASE D "
                           "WHERE W.DBID = D.DBID"),
              ElementsAre("1|1|8"));
}

}  // namespace
}  // namespace orvex::simdb
