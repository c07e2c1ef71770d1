// The pages of the current state and the current-data objects on seeded
// fixtures: the instance catalogue, objects per user, the segment folding,
// the top SQL and the statistics ages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/summary/tests/summary_fixture.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using app::testing::Fields;
using app::testing::kClock;

// Fixture that runs one data object at a time through a bare grid, without the sheet. A test seeds
// dictionary and repository rows with the static helpers, calls run() with the object's arguments,
// and then reads the grid as text. The seeding has to come before run(), because the grid holds
// the rows of its last retrieval.
class SummaryPages : public SummaryTest {
 protected:
  // Points the grid at the object, connects it and retrieves, in that order: the transaction is
  // set again after the object changes. A failed retrieval is reported with the object's name but
  // does not stop the test, so the count is returned either way.
  long run(const char* object, const std::vector<dw::ArgValue>& args) {
    grid.set_dataobject(object);
    grid.settransobject(app::sqlnow);
    const long n = grid.retrieve_with(args);
    EXPECT_FALSE(grid.retrieve_failed()) << object;
    return n;
  }
  // The instance page's line of that label, as "inst1|inst2|inst3".
  std::string item(const char* name) {
    // Rows count from 1, so a result of 0 or below means no such line. "missing" therefore differs
    // from "||", which is a line that exists with three empty values. The label is pasted into the
    // expression, so it must not contain a single quote.
    const long r = grid.find("item_name = '" + std::string(name) + "'", 1, grid.rowcount());
    if (r <= 0) return "missing";
    return grid.getitem(r, "inst1").to_string() + "|" + grid.getitem(r, "inst2").to_string() + "|" +
           grid.getitem(r, "inst3").to_string();
  }
  static void parameter(int inst, const char* name, const char* value) {
    insert("GV$SYSTEM_PARAMETER", {{"INST_ID", inst}, {"NAME", name}, {"VALUE", value}});
  }
  // Without a lock date the column receives a null Value, as for an account that was never locked.
  static void user(const char* name, const char* tablespace, const char* status, DateTime created,
                   Value lock_date = Value()) {
    insert("DBA_USERS", {{"USERNAME", name}, {"DEFAULT_TABLESPACE", tablespace}, {"ACCOUNT_STATUS", status},
                         {"CREATED", Value(created)}, {"LOCK_DATE", lock_date}});
  }
  static void object(const char* owner, const char* name, const char* type) {
    insert("DBA_OBJECTS", {{"OWNER", owner}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}});
  }
  // The extra columns arrive by value and the two keys are written last, so a caller cannot
  // override the owner or the name. Columns not given stay out of the insert.
  static void table(const char* owner, const char* name, Fields more = {}) {
    more["OWNER"] = owner;
    more["TABLE_NAME"] = name;
    insert("DBA_TABLES", more);
  }
  dw::DataWindowControl grid{"grid"};
};

// --- the instance page ----------------------------------------------------------

class InstancePage : public SummaryPages {
 protected:
  // The base set-up runs first because the update below needs an existing database row, and
  // because instance 1 comes from there; only 2 and 3 are added here.
  void SetUp() override {
    SummaryPages::SetUp();
    exec("UPDATE \"V$DATABASE\" SET NAME = 'PROD', CREATED = :c, LOG_MODE = 'ARCHIVELOG'",
         {{"c", Value(DateTime::from_civil(2020, 1, 2))}});
    instance(2);
    instance(3);
    // The three instances get equal figures, so that a test sees a difference just where it seeds
    // one. The two SGA parts add up to 4096 Mb, of which the buffers are 3072, or 75 percent.
    for (int i : {1, 2, 3}) {
      insert("GV$VERSION", {{"INST_ID", i}, {"BANNER", "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0"}});
      parameter(i, "db_block_size", "8192");
      insert("GV$OSSTAT", {{"INST_ID", i}, {"STAT_NAME", "PHYSICAL_MEMORY_BYTES"}, {"VALUE", 16384.0 * 1048576}});
      insert("GV$SGA", {{"INST_ID", i}, {"NAME", "Database Buffers"}, {"VALUE", 3072.0 * 1048576}});
      insert("GV$SGA", {{"INST_ID", i}, {"NAME", "Fixed Size"}, {"VALUE", 1024.0 * 1048576}});
      insert("GV$PGASTAT", {{"INST_ID", i}, {"NAME", "aggregate PGA target parameter"}, {"VALUE", 1024.0 * 1048576}});
    }
    // Instance 2 alone has a row for this parameter. The other two have none and are expected to
    // show TRUE, so the page must supply a default.
    parameter(2, "_optim_peek_user_binds", "FALSE");
    insert("DBA_HIST_WR_CONTROL", {{"DBID", kDbid}, {"SNAP_INTERVAL", "+000000000 01:00:00.000000"},
                                   {"RETENTION", "+000000008 00:00:00.000000"}});
    // Instance 1 every hour from 10:00 for eight days, and a second database's
    // snapshots of instance 1 between; instance 3 never snapshotted.
    snapshots(1, DateTime::from_civil(2026, 3, 2, 10), 8 * 24, 1);
    // These start 20 minutes off the hourly ones. Mixing the databases would produce gaps of 20
    // and 40 minutes and spoil the expected interval of 60, while the count still rises from 192
    // to 195.
    snapshots(1, DateTime::from_civil(2026, 3, 2, 10, 20), 3, 1001, 60, 2000);
    snapshots(2, DateTime::from_civil(2026, 3, 5), 2, 5001);
    // The half megabyte in the segment size tests the rounding: 254.5 is shown as 255, and 255 of
    // 1000 is 25.5, shown as 26. The unrounded size would give 25.45 and so 25.
    insert("DBA_DATA_FILES", {{"FILE_ID", 1}, {"BYTES", 1000.0 * 1048576}});
    insert("DBA_SEGMENTS", {{"OWNER", "APP"}, {"SEGMENT_NAME", "T"}, {"BYTES", 254.5 * 1048576}});
  }
};

// An argument of 0 switches its instance off but keeps the column in place, so instance 3 never
// slides into the gap left by 2.
TEST_F(InstancePage, ColumnsStayWithTheirInstance) {
  const struct {
    int n1, n2, n3;
    const char* host;
  } cases[] = {{1, 0, 3, "db1||db3"}, {0, 2, 0, "|db2|"}, {1, 2, 3, "db1|db2|db3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(run("d_ins_db_summary_report_ins", {c.n1, c.n2, c.n3}), 36);
    EXPECT_EQ(item("Host Name"), c.host);
  }
  // With no instance chosen the page has no lines at all, instead of 36 lines with empty values.
  EXPECT_EQ(run("d_ins_db_summary_report_ins", {0, 0, 0}), 0);
}

TEST_F(InstancePage, TheCatalogueOfFacts) {
  run("d_ins_db_summary_report_ins", {1, 2, 3});
  EXPECT_EQ(item("DB Name"), "PROD|PROD|PROD");
  EXPECT_EQ(item("DB Create Date"), "2020-01-02|2020-01-02|2020-01-02");
  EXPECT_EQ(item("DB Version"), "19.0.0.0.0 (EE)|19.0.0.0.0 (EE)|19.0.0.0.0 (EE)");
  EXPECT_EQ(item("Bind Peeking"), "TRUE|FALSE|TRUE");
  EXPECT_EQ(item("Cardinality Feedback"), "TRUE|TRUE|TRUE");
  EXPECT_EQ(item("DB Block Size(Kb)"), "8|8|8");
  // The parameter is not seeded, so the line must still be there with empty cells; a dropped line
  // would read "missing".
  EXPECT_EQ(item("Parameter-Memory Target(Mb)"), "||");
  EXPECT_EQ(item("Real-SGA Size(Mb)"), "4096|4096|4096");
  EXPECT_EQ(item("DB Memory Rate(%)"), "31|31|31");  // (4096 + 1024) / 16384
  EXPECT_EQ(item("Buffer Cache(%)"), "75|75|75");
  // The configured interval and retention are stored once per database, yet instance 3 shows
  // neither, because it has no snapshots.
  EXPECT_EQ(item("설정-수집주기(분)"), "60|60|");
  EXPECT_EQ(item("설정-보관주기(일)"), "8|8|");
  EXPECT_EQ(item("실제-스냅샷수"), "195|2|");       // the second database's three count too
  EXPECT_EQ(item("실제-수집주기(분)"), "60|60|");   // never across the two databases
  EXPECT_EQ(item("실제-보관주기(일)"), "8|0|");
  // File and segment sizes belong to the whole database, so the same figure repeats in each chosen
  // instance's column.
  EXPECT_EQ(item("할당량(Mb:Data File)"), "1000|1000|1000");
  EXPECT_EQ(item("사용량(Mb:Segment)"), "255|255|255");
  EXPECT_EQ(item("사용률(%)"), "26|26|26");
  // Checks that these six groups occur; neither their order nor the presence of further groups is
  // tested.
  EXPECT_THAT(rows(grid, {"item_type"}), IsSupersetOf({"Instance", "Parameter", "Memory", "CPU", "AWR", "Data Size"}));
}

TEST_F(InstancePage, VersionTenAndADailySnapshotInterval) {
  // On version 10 the two lines stay but the cell of instance 2 is empty, which is different from
  // FALSE. Instances 1 and 3 keep their version and their TRUE.
  exec("UPDATE \"GV$INSTANCE\" SET VERSION = '10.2.0.5.0' WHERE INST_ID = 2");
  // Hours and minutes are zero here, so the expected 1440 can come from the day part alone: 1 * 24
  // * 60.
  exec("UPDATE DBA_HIST_WR_CONTROL SET SNAP_INTERVAL = '+000000001 00:00:00.000000'");
  run("d_ins_db_summary_report_ins", {1, 2, 3});
  EXPECT_EQ(item("Cardinality Feedback"), "TRUE||TRUE");
  EXPECT_EQ(item("Adaptive Cursor Sharing"), "TRUE||TRUE");
  // An interval of one day counts its day.
  EXPECT_EQ(item("설정-수집주기(분)"), "1440|1440|");
}

// --- the object page ------------------------------------------------------------

TEST_F(SummaryPages, ObjectsPerUserInTheirOrder) {
  // The creation date of the database is the border between "After DB" and "Before DB" in the
  // expected rows.
  exec("UPDATE \"V$DATABASE\" SET CREATED = :c", {{"c", Value(DateTime::from_civil(2020, 1, 1))}});
  const DateTime after = DateTime::from_civil(2021, 5, 1);
  const DateTime before = DateTime::from_civil(2019, 5, 1);
  // The users are inserted out of their expected order. Those created after the database come
  // first, with ADMIN and AUX behind the others because their default tablespaces are SYSTEM and
  // SYSAUX; OLD and SYS, created before it or with it, come last.
  user("APP", "APP_DATA", "OPEN", after);
  user("ADMIN", "SYSTEM", "OPEN", after);
  user("AUX", "SYSAUX", "OPEN", after);
  user("OLD", "USERS", "OPEN", before);
  user("LOCKED", "APP_DATA", "LOCKED", after, Value(DateTime::from_civil(2025, 1, 1)));
  user("GONE", "APP_DATA", "EXPIRED & LOCKED", after);
  user("SYS", "SYSTEM", "OPEN", DateTime::from_civil(2020, 1, 1));  // with the database: before
  // PUBLIC has no row in DBA_USERS but still gets a line, the first one, with its creation and
  // status empty.
  object("PUBLIC", "DUAL", "SYNONYM");
  object("PUBLIC", "REMOTE", "DATABASE LINK");
  object("APP", "ORDERS", "TABLE");
  // Four partitions share the name of one table. They go into the partition count as 4, and ORDERS
  // still counts once among the 3 tables.
  for (const char* p : {"P1", "P2", "P3", "P4"}) insert("DBA_OBJECTS", {{"OWNER", "APP"}, {"OBJECT_NAME", "ORDERS"},
                                                                     {"SUBOBJECT_NAME", p},
                                                                     {"OBJECT_TYPE", "TABLE PARTITION"}});
  object("APP", "ITEMS", "TABLE");
  object("APP", "LINES", "TABLE");
  // Specification and body are two objects but are expected as one package.
  object("APP", "PKG", "PACKAGE");
  object("APP", "PKG", "PACKAGE BODY");
  // An owner that is neither a user nor PUBLIC gets no line.
  object("NOBODY", "X", "TABLE");
  // 1572864 bytes are 1.5 Mb, shown as 2.
  insert("DBA_SEGMENTS", {{"OWNER", "APP"}, {"SEGMENT_NAME", "ORDERS"}, {"BYTES", 1572864}});

  run("d_ins_db_summary_report_obj", {1});
  EXPECT_THAT(rows(grid, {"username", "create_time", "account_status", "data_size", "cnt_tab", "cnt_tab_part",
                          "cnt_pkg", "cnt_syn", "cnt_dblink"}),
              ElementsAre("PUBLIC|||||||1|1", "APP|After DB|OPEN|2|3|4|1||", "LOCKED|After DB|LOCKED||||||",
                          "GONE|After DB|EXPIRED & LOCKED||||||", "ADMIN|After DB|OPEN||||||",
                          "AUX|After DB|OPEN||||||", "OLD|Before DB|OPEN||||||", "SYS|Before DB|OPEN||||||"));
  EXPECT_THAT(totals(grid, {"username", "data_size", "cnt_tab", "cnt_tab_part"}), ElementsAre("8|2 |3 |4 "));
  // A null size displays as an empty string, without the trailing blank that the format adds to a
  // number.
  EXPECT_EQ(grid.display_text(1, "data_size"), "");
  EXPECT_EQ(grid.display_text(2, "data_size"), "2 ");
  EXPECT_EQ(grid.display_text(2, "create_dt"), "2021-05-01");
  // Without the data size every row's is empty.
  run("d_ins_db_summary_report_obj", {0});
  EXPECT_THAT(rows(grid, {"data_size"}), ::testing::Each(""));
}

// --- the segment page ------------------------------------------------------------

TEST_F(SummaryPages, SegmentsFoldIntoTheirTables) {
  const DateTime b = DateTime::from_civil(2026, 3, 10, 10);
  snapshot(1, 1, b, b.add_seconds(3600));
  table("APP", "ORDERS");
  table("APP", "DOCS");
  insert("DBA_TAB_COMMENTS", {{"OWNER", "APP"}, {"TABLE_NAME", "ORDERS"}, {"COMMENTS", "주문"}});
  // The index has another owner than its table, so the folding has to follow TABLE_OWNER and
  // TABLE_NAME; going by the index owner would leave IDX with a line of its own.
  insert("DBA_INDEXES", {{"OWNER", "IDX"}, {"INDEX_NAME", "ORDERS_PK"}, {"INDEX_TYPE", "NORMAL"},
                         {"TABLE_OWNER", "APP"}, {"TABLE_NAME", "ORDERS"}});
  insert("DBA_LOBS", {{"OWNER", "APP"}, {"TABLE_NAME", "DOCS"}, {"SEGMENT_NAME", "SYS_LOB0001$$"}});
  seg_object(1, "APP", "ORDERS", "TABLE PARTITION", "P1");
  seg_object(2, "APP", "ORDERS", "TABLE PARTITION", "P2");
  seg_object(3, "IDX", "ORDERS_PK", "INDEX");
  // The LOB segment is found through DBA_LOBS and its reads go to DOCS. The LOB partition below
  // has the same segment name but keeps its own line under that name.
  seg_object(4, "APP", "SYS_LOB0001$$", "LOB");
  seg_object(5, "APP", "SYS_LOB0001$$", "LOB PARTITION", "LP1");
  // This table is no longer in DBA_TABLES, yet its history is still listed under the recorded
  // owner and name.
  seg_object(6, "OLD", "DROPPED_T", "TABLE");
  // The first three objects fold into ORDERS: logical reads 100 + 200 + 50 = 350, physical 10 + 20
  // + 5 = 35, block changes 5 + 5 + 0 = 10, lock waits 1 + 1 + 0 = 2.
  seg_stat(1, 1, 1, 100, 10, 5, 1);
  seg_stat(1, 1, 2, 200, 20, 5, 1);
  seg_stat(1, 1, 3, 50, 5, 0, 0);
  seg_stat(1, 1, 4, 40, 4);
  seg_stat(1, 1, 5, 30, 3);
  seg_stat(1, 1, 6, 20, 2);
  seg_stat(1, 1, 7, 999, 9);  // no name in the repository: left out
  // Period, times and three instances are followed by the row limit 20 and the logical and
  // physical read totals. Against 700, 350 reads are 50 percent and 40 are 5.7; the physical total
  // of 0 leaves that share empty instead of dividing by zero.
  const std::vector<dw::ArgValue> args = {"20260310", "20260310", "0000", "2359", 1, 0, 0, 20, 700, 0};
  run("d_ins_db_summary_report_seg", args);
  EXPECT_THAT(rows(grid, {"no", "owner", "table_name", "entity_name", "logical_reads", "logical_reads_rate",
                          "physical_reads", "physical_reads_rate", "db_block_changes", "row_lock_waits"}),
              ElementsAre("1|APP|ORDERS|주문|350|50|35||10|2", "2|APP|DOCS||40|5.7|4||0|0",
                          "3|APP|SYS_LOB0001$$||30|4.3|3||0|0", "4|OLD|DROPPED_T||20|2.9|2||0|0"));
  std::vector<dw::ArgValue> none = args;
  // Position 7 is the row limit, and 0 means no rows, not unlimited.
  none[7] = 0;
  EXPECT_EQ(run("d_ins_db_summary_report_seg", none), 0);
  // A share above 100 percent is shown as computed.
  std::vector<dw::ArgValue> small = args;
  small[8] = 100;
  run("d_ins_db_summary_report_seg", small);
  EXPECT_EQ(grid.getitem(1, "logical_reads_rate").to_string(), "350");

  // The same folding on the current statistics.
  const auto current = [](const char* owner, const char* name, const char* type, const char* stat, double v) {
    // The current view has one row per statistic, whereas a history row carries several, so a
    // statistic without a row comes out empty and not as 0.
    insert("GV$SEGMENT_STATISTICS", {{"INST_ID", 1}, {"OWNER", owner}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type},
                                     {"STATISTIC_NAME", stat}, {"VALUE", v}});
  };
  current("APP", "ORDERS", "TABLE PARTITION", "logical reads", 70);
  current("IDX", "ORDERS_PK", "INDEX", "logical reads", 30);
  current("IDX", "ORDERS_PK", "INDEX", "physical reads", 3);
  current("APP", "SYS_LOB0001$$", "LOB", "logical reads", 10);
  // Belongs to an instance that is not chosen; counting it would lift ORDERS from 100 to 600.
  insert("GV$SEGMENT_STATISTICS", {{"INST_ID", 2}, {"OWNER", "APP"}, {"OBJECT_NAME", "ORDERS"},
                                   {"OBJECT_TYPE", "TABLE"}, {"STATISTIC_NAME", "logical reads"}, {"VALUE", 500}});
  run("d_ins_db_summary_report_seg_now", {1, 0, 0, 20, 200, 0});
  EXPECT_THAT(rows(grid, {"owner", "table_name", "logical_reads", "logical_reads_rate", "physical_reads"}),
              ElementsAre("APP|ORDERS|100|50|3", "APP|DOCS|10|5|"));
}

// --- the top SQL page ------------------------------------------------------------

TEST_F(SummaryPages, TopSqlSumsSharesAndDays) {
  const DateTime b = DateTime::from_civil(2026, 3, 10, 10);
  // Begins at 23:30 on the ninth and ends at midnight. It gives the first snapshot of the period a
  // value to subtract from.
  snapshot(1, 1, b.add_seconds(-10.5 * 3600), b.add_seconds(-10 * 3600));  // the day before: the predecessor
  snapshot(2, 1, b, b.add_seconds(3600));
  snapshot(3, 1, b.add_days(2), b.add_days(2).add_seconds(3600));
  // DB time is cumulative and in microseconds, so the period has 10 + 10 = 20 seconds. The 36
  // seconds of "heavy" make 1.8 of that, and the 1 second of "idle" makes 0.05.
  time_model(1, 1, "DB time", 1000e6);
  time_model(2, 1, "DB time", 1010e6);
  time_model(3, 1, "DB time", 1020e6);
  sqlstat(2, 1, "heavy", 4, 30e6, 10e6);  // 30 seconds against 10 of DB time
  // No executions here, but the time still counts: 36 seconds over 4 executions are 9 each, and
  // the wait is 36 less 11 of CPU, or 25. The tenth to the twelfth count as 3 days although the
  // eleventh has no snapshot, hence 1.3 executions a day.
  sqlstat(3, 1, "heavy", 0, 6e6, 1e6);
  // Never executed, so the averages per execution are empty rather than a division by zero. It has
  // no SQL text either and must still be listed.
  sqlstat(2, 1, "idle", 0, 1e6);
  insert("DBA_HIST_SQLTEXT", {{"DBID", kDbid}, {"SQL_ID", "heavy"}, {"SQL_TEXT", "select 1"}});
  // The same statement has a text under two databases. One of them is shown, and the statement
  // must not appear twice.
  insert("DBA_HIST_SQLTEXT", {{"DBID", kDbid + 1}, {"SQL_ID", "heavy"}, {"SQL_TEXT", "select 2"}});
  run("d_ins_db_summary_report_sql", {"20260310", "20260312", "0000", "2359", 1, 0, 0, 20});
  EXPECT_THAT(rows(grid, {"no", "sql_id", "time_rt", "sexec", "stime", "swait", "atime", "arows", "term_days",
                          "aexec_per_day", "sql_text"}),
              ElementsAre("1|heavy|1.8|4|36|25|9|3|3|1.3|select 2", "2|idle|0.05|0|1|1|||1|0|"));
  EXPECT_EQ(grid.display_text(1, "time_rt"), "180.0% ");
  EXPECT_EQ(grid.display_text(1, "fr_dtm"), "2026-03-10 10:00");
  // The last snapshot runs from 10:00 to 11:00, so the end shown is its beginning.
  EXPECT_EQ(grid.display_text(1, "to_dtm"), "2026-03-12 10:00");
  EXPECT_THAT(totals(grid, {"sql_id", "time_rt"}), ElementsAre("2|185.0%"));
  EXPECT_EQ(run("d_ins_db_summary_report_sql", {"20260310", "20260312", "0000", "2359", 1, 0, 0, 1}), 1);
  EXPECT_EQ(run("d_ins_db_summary_report_sql", {"20260310", "20260312", "0000", "2359", 1, 0, 0, 0}), 0);

  // Current: only the chosen instance's cursors, executed ones only.
  const auto cursor = [](int inst, const char* sql_id, double execs, double elapsed) {
    // Times are in microseconds. The first load on the fourteenth and the activity on the
    // fifteenth give the 2 days expected below.
    insert("GV$SQL", {{"INST_ID", inst}, {"SQL_ID", sql_id}, {"CHILD_NUMBER", 0}, {"EXECUTIONS", execs},
                      {"ELAPSED_TIME", elapsed}, {"CPU_TIME", elapsed / 2}, {"SQL_TEXT", std::string("text ") + sql_id},
                      {"FIRST_LOAD_TIME", "2026-03-14/09:00:00"}, {"LAST_ACTIVE_TIME", Value(kClock)}});
  };
  instance(2);
  cursor(1, "a", 2, 4e6);
  cursor(2, "a", 100, 400e6);
  // Has more elapsed time than "a" and would lead the list if cursors without executions were let
  // in.
  cursor(1, "never", 0, 9e6);
  // The current value is used as it stands, without a predecessor: 4 of 8 seconds are 0.5.
  insert("GV$SYS_TIME_MODEL", {{"INST_ID", 1}, {"STAT_NAME", "DB time"}, {"VALUE", 8e6}});
  run("d_ins_db_summary_report_sql_now", {1, 0, 0, 20});
  EXPECT_THAT(rows(grid, {"sql_id", "time_rt", "sexec", "stime", "atime", "term_days", "sql_text"}),
              ElementsAre("a|0.5|2|4|2|2|text a"));
}

// --- the statistics page -----------------------------------------------------------

TEST_F(SummaryPages, StatisticsCountsAndAges) {
  set_clock(DateTime::from_civil(2026, 3, 15, 10, 30));
  // The five accounts test which owners are listed. SYSTEM is left out, and so is a locked account
  // on USERS; an open account on USERS and a locked one on APP_DATA each keep a line, even without
  // tables.
  user("APP", "APP_DATA", "OPEN", DateTime::from_civil(2021, 1, 1));
  user("EMPTY", "USERS", "OPEN", DateTime::from_civil(2021, 1, 1));
  user("LOCKED_USERS", "USERS", "LOCKED", DateTime::from_civil(2021, 1, 1), Value(DateTime::from_civil(2025, 1, 1)));
  user("LOCKED_APP", "APP_DATA", "LOCKED", DateTime::from_civil(2021, 1, 1), Value(DateTime::from_civil(2025, 1, 1)));
  user("SYSTEM", "SYSTEM", "OPEN", DateTime::from_civil(2021, 1, 1));
  // Ages are counted in calendar months without the time of day: 23:00 on 15 February is a month
  // old at 10:30 on 15 March. Six months falls into term_1y, not term_6m, and the five tables
  // spread over the bands as 2, 1, 0, 1 and 1.
  const struct {
    const char* name;
    DateTime analyzed;
  } ages[] = {
      {"MONTH", DateTime::from_civil(2026, 2, 15, 23, 0)},    // a month to the day: 1
      {"DAY_LATER", DateTime::from_civil(2026, 2, 16, 0, 0)}, // below a month
      {"FUTURE", DateTime::from_civil(2026, 4, 1)},           // below a month
      {"HALF_YEAR", DateTime::from_civil(2025, 9, 15)},       // 6
      {"OLD", DateTime::from_civil(2024, 1, 1)},              // above 11
  };
  for (const auto& a : ages)
    table("APP", a.name, {{"LAST_ANALYZED", Value(a.analyzed)}, {"NUM_ROWS", 10}, {"SAMPLE_SIZE", 5}});
  // Zero rows sampled out of zero count as a full sample. The table has no analysis date, so it
  // adds nothing to stat_exist.
  table("APP", "ZERO", {{"NUM_ROWS", 0}, {"SAMPLE_SIZE", 0}, {"PARTITIONED", "YES"}, {"USER_STATS", "YES"}});
  // An unknown row count is neither zero rows nor a full sample.
  table("APP", "NO_ROWS_KNOWN");
  insert("DBA_TAB_STATISTICS", {{"OWNER", "APP"}, {"TABLE_NAME", "OLD"}, {"OBJECT_TYPE", "TABLE"},
                                {"STATTYPE_LOCKED", "ALL"}});
  // The second lock is on a partition of the same table, so the count of locked tables stays at 1.
  insert("DBA_TAB_STATISTICS", {{"OWNER", "APP"}, {"TABLE_NAME", "OLD"}, {"PARTITION_NAME", "P1"},
                                {"OBJECT_TYPE", "PARTITION"}, {"STATTYPE_LOCKED", "ALL"}});
  // Two columns with many buckets still make one table. The single bucket of the column in OLD
  // does not count as a histogram.
  for (const char* c : {"A", "B"})
    insert("DBA_TAB_COLUMNS", {{"OWNER", "APP"}, {"TABLE_NAME", "MONTH"}, {"COLUMN_NAME", c}, {"NUM_BUCKETS", 254}});
  insert("DBA_TAB_COLUMNS", {{"OWNER", "APP"}, {"TABLE_NAME", "OLD"}, {"COLUMN_NAME", "C"}, {"NUM_BUCKETS", 1}});

  run("d_ins_db_summary_report_stat", {});
  EXPECT_THAT(rows(grid, {"owner", "tab_cnt", "part_cnt", "stat_exist", "stat_locked", "user_stat", "sample_100",
                          "zero_row", "bucket_created", "term_1m", "term_3m", "term_6m", "term_1y", "term_1y_over"}),
              ElementsAre("APP|7|1|5|1|1|1|1|1|2|1|0|1|1", "EMPTY|0|0|0|0|0|0|0|0|0|0|0|0|0",
                          "LOCKED_APP|0|0|0|0|0|0|0|0|0|0|0|0|0"));
  EXPECT_EQ(grid.display_text(2, "tab_cnt"), " ");  // no digits for 0
  EXPECT_THAT(totals(grid, {"tab_cnt", "stat_exist", "term_1m"}), ElementsAre("7 |5 |2 "));
}

}  // namespace
}  // namespace orvex::halvard::testing
