// The redo-log sheet: the buffer against its parameter, the log files with
// the 10g variant, and the log switches of the month by hour and by day.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/tests/sheet_test.h"
#include "tolmar/sql_run/w_mon_redo_log.h"

namespace orvex::tolmar::testing {
namespace {

using app::testing::Fields;
using app::testing::kClock;

using ::testing::ElementsAre;

class RedoLogTest : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
    version_ = app::gi_db_version;
    for (int inst : {1, 2}) {
      insert("GV$SYSTEM_PARAMETER", {{"INST_ID", inst}, {"NAME", "log_buffer"}, {"VALUE", "16777216"}});
      insert("GV$SYSTEM_PARAMETER", {{"INST_ID", inst}, {"NAME", "processes"}, {"VALUE", "640"}});
      insert("GV$SGA", {{"INST_ID", inst}, {"NAME", "Fixed Size"}, {"VALUE", 8910000}});
      for (int group : {1, 2})
        insert("GV$LOG", {{"INST_ID", inst}, {"GROUP#", group}, {"THREAD#", 1}, {"SEQUENCE#", 40 + group},
                          {"BYTES", 209715200}, {"BLOCKSIZE", 512}, {"MEMBERS", 2}, {"ARCHIVED", "YES"},
                          {"STATUS", group == 2 ? "CURRENT" : "INACTIVE"},
                          {"FIRST_TIME", Value(DateTime::from_civil(2026, 3, 15, 8 + group, 0, 0))},
                          {"NEXT_TIME", group == 2 ? Value() : Value(DateTime::from_civil(2026, 3, 15, 10, 0, 0))}});
    }
    // The SGA holds a little more than the parameter on instance 1.
    insert("GV$SGA", {{"INST_ID", 1}, {"NAME", "Redo Buffers"}, {"VALUE", 17616896}});
    insert("GV$SGA", {{"INST_ID", 2}, {"NAME", "Redo Buffers"}, {"VALUE", 16777216}});
    // One instance's view of the files, two members a group.
    for (int group : {1, 2})
      for (const char* member : {"a", "b"})
        insert("GV$LOGFILE", {{"INST_ID", 1}, {"GROUP#", group}, {"TYPE", "ONLINE"},
                              {"MEMBER", "+REDO/orvx/redo0" + std::to_string(group) + member + ".log"}});
  }
  void TearDown() override {
    app::gi_db_version = version_;
    SheetTest::TearDown();
  }

  // A log switch of instance 1, thread 1 unless given.
  static void log_switch(const std::string& at, int inst = 1, int thread = 1) {
    exec("INSERT INTO GV$LOG_HISTORY (INST_ID, THREAD#, SEQUENCE#, FIRST_TIME) "
         "VALUES (:inst, :thread, 1, TO_DATE(:at, 'YYYY-MM-DD HH24:MI:SS'))",
         {{"inst", inst}, {"thread", thread}, {"at", at}});
  }

  int version_ = 0;
};

TEST_F(RedoLogTest, BufferAndFilesOfEveryInstance) {
  auto& w = open_sheet<w_mon_redo_log>("w_mon_redo_log");
  EXPECT_EQ(w.title(), "Redo Log");
  EXPECT_EQ(w.st_3.text(), "<Log Switch - 최근 1개월간>");
  EXPECT_FALSE(w.dw_base.ib_vresize);
  EXPECT_TRUE(w.dw_file.ib_hresize);
  EXPECT_FALSE(w.dw_file.ib_vresize);
  EXPECT_TRUE(w.dw_hist.ib_vresize && w.dw_hist.ib_hresize);

  EXPECT_THAT(w.dw_base.shown_headers(), ElementsAre("Inst Id", "Log Buffer (Parmeter)", "Log Buffer (SGA)",
                                                     "SGA/ Parameter"));
  // 16.8 MB in the SGA against 16 MB asked for: 105 %.
  EXPECT_THAT(shown(w.dw_base), ElementsAre("1|16 |17 |105 %", "2|16 |16 |100 %"));

  EXPECT_THAT(w.dw_file.shown_headers(), ElementsAre("Inst Id", "Log Group", "Log File", "File Size", "Status",
                                                     "Seq", "Archived", "Block Size", "First Time", "Next Time"));
  EXPECT_THAT(shown(w.dw_file),
              ElementsAre("1|1|+REDO/orvx/redo01a.log|200 |INACTIVE|41 |YES|512 |2026-03-15 09:00:00|2026-03-15 10:00:00",
                          "||+REDO/orvx/redo01b.log|200 |INACTIVE|41 |YES|512 |2026-03-15 09:00:00|2026-03-15 10:00:00",
                          "|2|+REDO/orvx/redo02a.log|200 |CURRENT|42 |YES|512 |2026-03-15 10:00:00|",
                          "||+REDO/orvx/redo02b.log|200 |CURRENT|42 |YES|512 |2026-03-15 10:00:00|"));
}

TEST_F(RedoLogTest, A10gDatabaseShowsTheFilesWithoutBlockSizeAndNextTime) {
  struct Case {
    int version;
    std::string object;
    std::size_t columns;
  };
  for (const Case& c : {Case{10, "d_mon_rego_log_file_10g", 8}, Case{11, "d_mon_rego_log_file", 10},
                        Case{19, "d_mon_rego_log_file", 10}}) {
    SCOPED_TRACE(c.version);
    rt::runtime().reset();
    app::gi_db_version = c.version;
    auto& w = open_sheet<w_mon_redo_log>("w_mon_redo_log");
    EXPECT_EQ(w.dw_file.dataobject(), c.object);
    EXPECT_EQ(w.dw_file.shown_headers().size(), c.columns);
    // Bound again after the swap: the rows are read.
    EXPECT_EQ(w.dw_file.rowcount(), 4);
    EXPECT_EQ(w.dw_file.display_text(1, "first_time"), "2026-03-15 09:00:00");
  }
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(RedoLogTest, SwitchesByHourForYesterdayAndTodayAndByDayBefore) {
  for (int m = 0; m < 60; m += 5) log_switch("2026-03-15 09:" + std::string(m < 10 ? "0" : "") + std::to_string(m) + ":00");
  for (int m = 0; m < 7; ++m) log_switch("2026-03-15 08:0" + std::to_string(m) + ":30");
  log_switch("2026-03-14 00:00:00");  // yesterday's first second: by hour
  for (const char* at : {"2026-03-13 02:00:00", "2026-03-13 10:00:00", "2026-03-13 23:59:59"}) log_switch(at);
  log_switch("2026-03-01 00:00:00");  // the month's first second belongs to the month
  log_switch("2026-02-28 23:59:59");
  log_switch("2026-03-15 10:05:00", 2, 2);

  auto& w = open_sheet<w_mon_redo_log>("w_mon_redo_log");
  EXPECT_THAT(w.dw_hist.shown_headers(), ElementsAre("Inst Id", "발생일시", "Thread", "발생횟수", "발생주기(분)"));
  // Twelve switches in an hour: every 5 minutes; seven: 8.6, shown as 9;
  // three on an earlier day: every 480.
  EXPECT_THAT(shown(w.dw_hist), ElementsAre("1|2026-03-15 09:00:00|1|12 |5 ", "1|2026-03-15 08:00:00|1|7 |9 ",
                                            "1|2026-03-14 00:00:00|1|1 |60 ", "1|2026-03-13 00:00:00|1|3 |480 ",
                                            "1|2026-03-01 00:00:00|1|1 |1,440 ", "2|2026-03-15 10:00:00|2|1 |60 "));
  EXPECT_EQ(w.dw_hist.getitemnumber(2, "term_min"), Value(8.6));
}

TEST_F(RedoLogTest, OnTheMonthsFirstDayOnlyItsOwnHoursShow) {
  set_clock(DateTime::from_civil(2026, 4, 1, 0, 30, 0));
  for (const char* at : {"2026-04-01 00:00:00", "2026-04-01 00:10:00", "2026-03-31 23:50:00", "2026-03-31 12:00:00"})
    log_switch(at);
  auto& w = open_sheet<w_mon_redo_log>("w_mon_redo_log");
  EXPECT_THAT(shown(w.dw_hist), ElementsAre("1|2026-04-01 00:00:00|1|2 |30 "));

  // Nothing switched yet this month.
  exec("DELETE FROM GV$LOG_HISTORY WHERE FIRST_TIME >= TO_DATE('2026-04-01', 'YYYY-MM-DD')");
  query();
  EXPECT_EQ(w.dw_hist.rowcount(), 0);
  EXPECT_EQ(w.dw_file.rowcount(), 4);
}

}  // namespace
}  // namespace orvex::tolmar::testing
