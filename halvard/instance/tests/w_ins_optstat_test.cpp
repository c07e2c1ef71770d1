// The optimizer statistics sheet: the preferences on 10 and on later
// versions with the "Modified" markers, the table summary's age classes at
// their edges, zero-row tables, partitions and histograms, an owner without
// tables and an empty owner list, and the log of operations without a
// target with a running one.

#include "halvard/instance/w_ins_optstat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using app::testing::kClock;

// Three business owners and one maintained by Oracle are seeded before each test; tables and
// operations are added by the tests themselves, before they query.
class OptstatSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The version is global and decides which preferences the sheet shows. One test lowers it to
    // 10, so it is set again here.
    app::gi_db_version = 19;
    for (const char* u : {"APP", "FIN", "HR"}) insert("DBA_USERS", {{"USERNAME", u}, {"ORACLE_MAINTAINED", "N"}});
    insert("DBA_USERS", {{"USERNAME", "SYS"}, {"ORACLE_MAINTAINED", "Y"}});
  }
  // A table that was never analysed gets an empty value as its date. The row count is given
  // separately, so a table can hold rows without having statistics.
  static void table(const char* owner, const char* name, const char* stats, double rows, Value analyzed,
                    const char* partitioned = "NO") {
    insert("DBA_TABLES", {{"OWNER", owner},
                          {"TABLE_NAME", name},
                          {"GLOBAL_STATS", stats},
                          {"NUM_ROWS", rows},
                          {"LAST_ANALYZED", analyzed},
                          {"PARTITIONED", partitioned}});
  }
  static void operation(const char* name, const char* target, DateTime start, Value end) {
    // A null target is stored as no value, which is how the sheet's log tells operations on the
    // whole database from those on one object.
    insert("DBA_OPTSTAT_OPERATIONS", {{"OPERATION", name}, {"TARGET", target ? Value(target) : Value()},
                                      {"START_TIME", Value(start)}, {"END_TIME", end}});
  }
  w_ins_optstat& open() { return open_sheet<w_ins_optstat>("w_ins_optstat"); }
};

TEST_F(OptstatSheet, PreferencesBesideTheirDefaultsByVersion) {
  // One preference is moved off its default, so exactly one column should be marked: DEGREE reads
  // NULL in the default row and 4 in the current one.
  exec("BEGIN DBMS_STATS.SET_GLOBAL_PREFS('DEGREE', '4'); END;");
  w_ins_optstat& w = open();
  EXPECT_EQ(w.title(), "Optimizer Statistics");  // its menu item's
  EXPECT_EQ(w.dw_base.rowcount(), 0);  // nothing until asked
  query();
  EXPECT_THAT(shown(w.dw_base),
              ElementsAre("Default Value|FOR ALL COLUMNS SIZE AUTO|AUTO|NULL|DBMS_STATS.AUTO_SAMPLE_SIZE|"
                          "DBMS_STATS.AUTO_CASCADE|DBMS_STATS.AUTO_INVALIDATE|AUTO|FALSE|10|TRUE",
                          "Current Value|FOR ALL COLUMNS SIZE AUTO|AUTO|4|DBMS_STATS.AUTO_SAMPLE_SIZE|"
                          "DBMS_STATS.AUTO_CASCADE|DBMS_STATS.AUTO_INVALIDATE|AUTO|FALSE|10|TRUE"));
  // A single line of eleven cells, the label and ten preferences; the mark stands under the column
  // that differs.
  EXPECT_THAT(w.dw_base.total_lines(), ElementsAre(ElementsAre("", "", "", "Modified", "", "", "", "", "", "", "")));
  // The parameter record is empty again.
  EXPECT_EQ(app::gst_parm.str.upperbound(), 0);
  w.close();

  // The version has to change before the next sheet opens, because that is when the layout for 10
  // is chosen.
  app::gi_db_version = 10;
  // DEGREE is still 4 from the first half of the test, so the older sheet is expected to mark two
  // columns and not one.
  exec("BEGIN DBMS_STATS.SET_PARAM('METHOD_OPT', 'FOR ALL COLUMNS SIZE 1'); END;");
  w_ins_optstat& old = open();
  EXPECT_EQ(old.dw_base.dataobject(), "d_ins_optstat_pref_10");
  query();
  // The layout for 10 has eight cells: the last three preferences of the later one, with the
  // values FALSE, 10 and TRUE, are gone.
  EXPECT_THAT(shown(old.dw_base),
              ElementsAre("Default Value|FOR ALL COLUMNS SIZE AUTO|AUTO|NULL|DBMS_STATS.AUTO_SAMPLE_SIZE|"
                          "DBMS_STATS.AUTO_CASCADE|DBMS_STATS.AUTO_INVALIDATE|AUTO",
                          "Current Value|FOR ALL COLUMNS SIZE 1|AUTO|4|DBMS_STATS.AUTO_SAMPLE_SIZE|"
                          "DBMS_STATS.AUTO_CASCADE|DBMS_STATS.AUTO_INVALIDATE|AUTO"));
  EXPECT_THAT(old.dw_base.total_lines(), ElementsAre(ElementsAre("", "Modified", "", "Modified", "", "", "", "")));
}

TEST_F(OptstatSheet, TableSummaryByOwnerWithItsAgeClasses) {
  const DateTime month_ago = DateTime::from_civil(2026, 2, 15, 10, 30, 0);
  table("APP", "T_MONTH", "YES", 10, Value(month_ago));                  // exactly a month: under one
  // Oracle counts whole months between the same days of the month, whatever
  // the time: a day more is just over a month.
  table("APP", "T_SAME_DAY", "YES", 10, Value(month_ago.add_seconds(-60)));
  // One day past the month, so this table moves from class 00 to class 01.
  table("APP", "T_OVER", "YES", 10, Value(month_ago.add_days(-1)));
  table("APP", "T_SIX", "YES", 10, Value(kClock.add_days(-6)));          // this week
  table("APP", "T_NEVER", "NO", 50, Value());                            // never analysed
  // Zero-row tables still count in an age class: 400 days is over a year, so this one is also in
  // class 12.
  table("APP", "T_ZERO", "YES", 0, Value(kClock.add_days(-400)));        // no rows by its statistics
  table("APP", "T_ZERO_NOSTAT", "NO", 0, Value());                       // no statistics: never zero-row
  // More than 36 months before the clock, so it lands in the last class. It is the one partitioned
  // table of the set.
  table("APP", "T_PART", "YES", 900, Value(DateTime::from_civil(2023, 1, 1)), "YES");
  table("FIN", "LEDGER", "YES", 70, Value(kClock.add_days(-100)));
  table("SYS", "OBJ$", "YES", 70, Value(kClock.add_days(-1)));  // not a business schema
  // Two partitions with statistics still make one table with partition statistics, as the count is
  // of tables.
  insert("DBA_TAB_PARTITIONS", {{"TABLE_OWNER", "APP"}, {"TABLE_NAME", "T_PART"}, {"PARTITION_NAME", "P1"},
                                {"GLOBAL_STATS", "YES"}});
  insert("DBA_TAB_PARTITIONS", {{"TABLE_OWNER", "APP"}, {"TABLE_NAME", "T_PART"}, {"PARTITION_NAME", "P2"},
                                {"GLOBAL_STATS", "YES"}});
  // Two columns with many buckets count as one table with histograms; the single bucket of T_SIX
  // below does not make a histogram.
  for (const char* c : {"A", "B"})
    insert("DBA_TAB_COLUMNS", {{"OWNER", "APP"}, {"TABLE_NAME", "T_PART"}, {"COLUMN_NAME", c}, {"NUM_BUCKETS", 254}});
  // Checks out as follows for APP: 8 tables, 6 with statistics, and classes 00, 01, 12 and 36
  // holding 3, 1, 1 and 1, which add up to those 6. T_SIX is in the week count and in class 00 as
  // well. The 100 days of FIN fall in class 03.
  insert("DBA_TAB_COLUMNS", {{"OWNER", "APP"}, {"TABLE_NAME", "T_SIX"}, {"COLUMN_NAME", "C"}, {"NUM_BUCKETS", 1}});
  w_ins_optstat& w = open();
  query();
  // HR owns no table: no row.
  EXPECT_THAT(values(w.dw_tab, {"owner", "cnt_all", "cnt_global_stat", "cnt_part", "cnt_part_stat", "cnt_col_histo",
                                "cnt_zero_row", "cnt_term_1week", "cnt_term00", "cnt_term01", "cnt_term02",
                                "cnt_term03", "cnt_term06", "cnt_term12", "cnt_term36"}),
              ElementsAre("APP|8|6|1|1|1|1|1|3|1|0|0|0|1|1", "FIN|1|1|0|0|0|0|0|0|0|0|1|0|0|0"));
  // 6 of 8 tables have statistics, 75%; 1 of 8 has zero rows, 12.5%, shown rounded up to 13.
  EXPECT_EQ(w.dw_tab.display_text(1, "compute_1"), "75 %");
  EXPECT_EQ(w.dw_tab.display_text(1, "compute_2"), "13 %");
  // A count of 0 shows as a blank, to keep the grid readable where many classes are empty.
  EXPECT_EQ(w.dw_tab.display_text(1, "cnt_term02"), " ");
  // The shares are worked out again from the sums, 7 / 9 = 78% and 1 / 9 = 11%. An average of the
  // owners' own shares would give 88% for the first.
  EXPECT_THAT(totals(w.dw_tab, {"cnt_all", "cnt_global_stat", "compute_1", "cnt_zero_row", "compute_2",
                                "cnt_term_1week", "cnt_term36"}),
              ElementsAre("9 |7 |78 %|1 |11 %|1|1 "));
}

TEST_F(OptstatSheet, AnEmptyOwnerListGivesNoRowsAndNoError) {
  // No user is left as a business owner, though APP still has a table, so the list passed on to
  // the summary is empty.
  exec("UPDATE DBA_USERS SET ORACLE_MAINTAINED = 'Y'");
  table("APP", "T", "YES", 10, Value(kClock.add_days(-1)));
  w_ins_optstat& w = open();
  query();
  EXPECT_EQ(w.dw_tab.rowcount(), 0);
  EXPECT_FALSE(w.dw_tab.retrieve_failed());
  EXPECT_THAT(message_texts(), IsEmpty());
  // With no tables to divide by, both shares stay blank.
  EXPECT_THAT(totals(w.dw_tab, {"cnt_all", "compute_1", "compute_2"}), ElementsAre(" ||"));
}

TEST_F(OptstatSheet, OperationsWithoutATargetNewestFirst) {
  // 22:00 on the evening before the clock's date, 2026-03-14.
  const DateTime night = kClock.date_part().add_days(-1).add_seconds(22 * 3600);
  // 1830 seconds are 30.5 minutes; the 2490 of the following night are 41.5.
  operation("gather_database_stats (auto)", nullptr, night.add_days(-1), Value(night.add_days(-1).add_seconds(1830)));
  operation("gather_table_stats", "APP.ORDERS", night.add_seconds(60), Value(night.add_seconds(90)));
  operation("gather_database_stats (auto)", nullptr, night, Value(night.add_seconds(2490)));
  operation("gather_database_stats (auto)", nullptr, kClock.add_seconds(-600), Value());  // still running
  w_ins_optstat& w = open();
  query();
  EXPECT_THAT(shown(w.dw_oper), ElementsAre("2026-03-15 10:20:00|||gather_database_stats (auto)",
                                            "2026-03-14 22:00:00|2026-03-14 22:41:30|41.5 |gather_database_stats (auto)",
                                            "2026-03-13 22:00:00|2026-03-13 22:30:30|30.5 |gather_database_stats (auto)"));
  // The bottom line holds the earliest start, the latest known end, the longest duration and the
  // count. The running operation has no end or duration but is counted: 3 rows, and 41.5 is the
  // greater of the two durations, not their sum of 72.
  EXPECT_THAT(totals(w.dw_oper, {"start_time", "end_time", "elap_min", "operation"}),
              ElementsAre("2026-03-13 22:00:00|2026-03-14 22:41:30|41.5 |3 "));
}

}  // namespace
}  // namespace orvex::halvard
