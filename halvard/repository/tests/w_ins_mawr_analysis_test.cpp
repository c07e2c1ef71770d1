// The repository analysis sheet: its form and layout, opening, the period
// and the three top lists, the snapshot list, the hourly graph and the two
// hand-overs, on small seeded repositories.

#include "halvard/repository/w_ins_mawr_analysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "halvard/repository/tests/mawr_fixture.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/w_com_graph_type.h"
#include "host/app/w_com_table_info.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::MawrTest;

class MawrAnalysis : public MawrTest {
 protected:
  void SetUp() override {
    MawrTest::SetUp();
    // The fixed clock is what the opening test reads back as 2026-12-03 in both date edits.
    set_clock(DateTime::from_civil(2026, 12, 3, 14, 30, 0));
    // Makes the repository present for each test of this class; the opening test deletes the row
    // again to see the sheet without one.
    object("SYSTEM", "MAWR_CONTROL", "TABLE");
  }

  w_ins_mawr_analysis& open() { return open_sheet<w_ins_mawr_analysis>("w_ins_mawr_analysis"); }

  // A snapshot of an hour of a day of December 2026, in both views, with
  // its "DB time", "DB CPU" and read statistics unless left out.
  struct Snap {
    long id;
    int day;
    int hour;
    // Value() and 0.0 are different cases: a null leaves the statistic's row out, which drops the
    // snapshot from the lists that need it, while a zero keeps the snapshot and makes the total 0.
    Value db_time = 100.0;
    Value db_cpu = 40.0;
    Value logical = 1000.0;
    Value physical = 100.0;
  };
  static void snap(const Snap& s) {
    // Sized for eight and two digits plus the terminator, so day and hour must stay within two
    // digits.
    char date[9], hour[3];
    std::snprintf(date, sizeof date, "202612%02d", s.day);
    std::snprintf(hour, sizeof hour, "%02d", s.hour);
    // The hour ends at 59:59, which matches the 3599 seconds stored as ELAP_TIME. The weekday is
    // THU whatever the day.
    const DateTime fr = DateTime::from_civil(2026, 12, s.day, s.hour, 0, 0);
    const DateTime to = DateTime::from_civil(2026, 12, s.day, s.hour, 59, 59);
    insert("AWR_SNAP", {{"SNAP_ID", s.id}, {"FR_TIME", fr}, {"TO_TIME", to}, {"SNAP_DATE", date},
                        {"SNAP_HOUR", hour}, {"SNAP_DAY", "THU"}, {"ELAP_TIME", 3599.0}});
    // CPU_USAGE is built from hour and day so that an expected value tells its snapshot: hour 9 of
    // day 1 gives 91, hour 10 of day 2 gives 102.
    insert("AWR_STAT", {{"SNAP_ID", s.id}, {"FR_TIME", fr}, {"TO_TIME", to}, {"SNAP_DATE", date},
                        {"SNAP_HOUR", hour}, {"SNAP_DAY", "THU"}, {"ELAP_TIME", 3599.0}, {"DB_TIME", s.db_time},
                        {"CPU_TIME", s.db_cpu}, {"CPU_USAGE", 10.0 * s.hour + s.day}});
    // Skips nulls altogether, since a row with an empty VALUE would not be the same as a missing
    // statistic.
    auto stat = [&](const char* type, const char* name, const Value& v) {
      if (v.is_null()) return;
      insert("MAWR_SYSSTAT", {{"SNAP_ID", s.id}, {"STAT_TYPE", type}, {"STAT_NAME", name}, {"VALUE", v}});
    };
    stat("TIME", "DB time", s.db_time);
    stat("TIME", "DB CPU", s.db_cpu);
    stat("STAT", "session logical reads", s.logical);
    stat("STAT", "physical reads", s.physical);
  }
  // Amounts other than elapsed time and executions are fixed per row, so expected sums follow from
  // the number of rows: two rows give 14 gets, 6 reads and 20 processed rows. A null elapsed time
  // is stored as null.
  static void sql(long snap_id, const char* sql_id, const Value& elapsed, const Value& execs = 2.0,
                  const char* module = "APP") {
    insert("MAWR_SQLSTAT", {{"SNAP_ID", snap_id}, {"SQL_ID", sql_id}, {"EXECUTIONS", execs},
                            {"ROWS_PROCESSED", 10.0}, {"ELAPSED_TIME", elapsed}, {"CPU_TIME", 1.0},
                            {"BUFFER_GETS", 7.0}, {"DISK_READS", 3.0}, {"MODULE", module}});
  }
  // Physical reads are fixed at 10, which is 10 % of a single snapshot's default of 100.
  static void seg(long snap_id, const char* owner, const char* name, double logical) {
    insert("MAWR_SEGSTAT", {{"SNAP_ID", snap_id}, {"TABLE_OWNER", owner}, {"TABLE_NAME", name},
                            {"LOGICAL_READS", logical}, {"PHYSICAL_READS", 10.0}, {"DB_BLOCK_CHANGES", 1.0},
                            {"ROW_LOCK_WAITS", 0.0}});
  }
  // The event number goes into STAT_ID, which the wait event test uses both for the cut among
  // equal times and for finding the wait class.
  static void event(long snap_id, double id, const char* name, double wait) {
    insert("MAWR_SYSSTAT",
           {{"SNAP_ID", snap_id}, {"STAT_TYPE", "EVENT"}, {"STAT_ID", id}, {"STAT_NAME", name}, {"VALUE", wait}});
  }

  // Fills the edits without retrieving; query() has to follow for the grids to change.
  static void period(w_ins_mawr_analysis& w, const char* fr_dt, const char* to_dt, const char* fr_tm,
                     const char* to_tm, const char* topn = "30") {
    w.em_fr_dt.set_text(fr_dt);
    w.em_to_dt.set_text(to_dt);
    w.em_fr_tm.set_text(fr_tm);
    w.em_to_tm.set_text(to_tm);
    w.em_topn.set_text(topn);
  }
};

TEST_F(MawrAnalysis, FormAndLayout) {
  w_ins_mawr_analysis w;
  w.create();
  EXPECT_EQ(w.title(), "DB Time");
  EXPECT_FALSE(w.ib_start_retrieve);
  EXPECT_TRUE(w.ib_change_graph_type);
  // The design text "0000-00-00" is no date: the edit holds none.
  EXPECT_TRUE(w.em_fr_dt.value().is_null());
  EXPECT_EQ(w.day_of(w.em_to_dt), "");
  EXPECT_EQ(w.em_fr_tm.text(), "00");
  EXPECT_EQ(w.em_to_tm.text(), "23");
  EXPECT_EQ(w.em_topn.text(), "30");
  // Spinning down from 30 by far more than 30 stops at 1, the edit's lower bound.
  EXPECT_TRUE(w.em_topn.user_spin(-100));
  EXPECT_EQ(w.em_topn.text(), "1");
  EXPECT_TRUE(w.rb_sum.checked());
  EXPECT_FALSE(w.rb_avg.checked() || w.rb_min.checked() || w.rb_max.checked());
  EXPECT_EQ(w.gb_node.text(), "Graph Summay Type");
  EXPECT_EQ(w.gb_1.text(), "TOP N");
  std::vector<std::string> captions;
  for (rt::TabPage* p : w.tab_dtl.pages()) captions.push_back(p->text());
  EXPECT_THAT(captions, ElementsAre("Graph", "TOP SQL", "Table", "Wait Event"));
  EXPECT_FALSE(w.dw_grp.has_callmenu());
  EXPECT_FALSE(w.dw_sql.ib_settransobject || w.dw_tab.ib_settransobject || w.dw_evt.ib_settransobject);
  EXPECT_EQ(w.dw_base.describe("elap_time_t.Text"), "Elap Time\rTotal");
  EXPECT_EQ(w.dw_base.shown_headers().front(), "Snap Id");
  // The button takes its place in the layout after "no" and "sql_id", hence index 2 counted from
  // 0.
  EXPECT_EQ(w.dw_sql.shown_names()[2], "b_sql");
  EXPECT_EQ(w.dw_grp.describe("gr_1.title"), "");
  // Before open the page grids are not reached: only the tab follows.
  w.resize(0, 4000, 2500);
  EXPECT_EQ(w.tab_dtl.width(), 3923);
  EXPECT_EQ(w.dw_sql.width(), 3301);
}

TEST_F(MawrAnalysis, ResizeSizesTheTabAndEveryPageGrid) {
  auto& w = open();
  // The tab is 77 narrower than the sheet (4000 gives 3923) and ends 50 above its bottom (2500 -
  // 1160 - 50 = 1290). The page grids are another 100 narrower and 150 lower: 3823 by 1140. The
  // second call, with another first argument, follows the same sums: 4100 gives 3923 and 2400
  // gives 1040.
  w.resize(0, 4000, 2500);
  EXPECT_EQ(w.tab_dtl.x(), 27);
  EXPECT_EQ(w.tab_dtl.y(), 1160);
  EXPECT_EQ(w.tab_dtl.width(), 3923);
  EXPECT_EQ(w.tab_dtl.height(), 1290);
  for (dw::DataWindowControl* g : {w.idw_grp, w.idw_sql, w.idw_tab, w.idw_evt}) {
    EXPECT_EQ(g->width(), 3823);
    EXPECT_EQ(g->height(), 1140);
  }
  w.resize(2, 4100, 2400);
  EXPECT_EQ(w.idw_evt->width(), 3923);
  EXPECT_EQ(w.idw_evt->height(), 1040);
}

TEST_F(MawrAnalysis, OpeningTakesTheDatabaseDateAndBindsOnlyAPresentRepository) {
  {
    // The inner scope ends the use of this reference before the runtime is reset and a second
    // sheet is opened.
    auto& w = open();
    EXPECT_EQ(w.em_fr_dt.text(), "2026-12-03");
    EXPECT_EQ(w.em_to_dt.text(), "2026-12-03");
    EXPECT_EQ(w.idw_grp, &w.dw_grp);
    EXPECT_EQ(w.idw_evt, &w.dw_evt);
    EXPECT_THAT(message_texts(), IsEmpty());
    for (dw::DataWindowControl* g : {static_cast<dw::DataWindowControl*>(&w.dw_base), w.idw_grp, w.idw_sql,
                                     w.idw_tab, w.idw_evt})
      EXPECT_TRUE(g->bound()) << g->name();
    EXPECT_EQ(w.dw_base.rowcount(), 0);
    w.close();
  }
  rt::runtime().reset();
  exec("DELETE FROM DBA_OBJECTS");
  // Without the repository the sheet still fills its dates and page pointers; what it leaves out
  // is binding the page grids, and it says so in one message.
  auto& w = open();
  EXPECT_THAT(message_texts(), ElementsAre("확인: Manual AWR을 사용할 수 없는 환경입니다"));
  EXPECT_EQ(w.em_fr_dt.text(), "2026-12-03");
  EXPECT_EQ(w.idw_sql, &w.dw_sql);
  for (dw::DataWindowControl* g : {w.idw_grp, w.idw_sql, w.idw_tab, w.idw_evt})
    EXPECT_FALSE(g->bound()) << g->name();
}

TEST_F(MawrAnalysis, ThePeriodIsADayRangeWithADailyHourWindow) {
  // Each day gets six numbers in the order of the hours: day 1 holds 1 to 6, day 2 holds 7 to 12,
  // day 3 holds 13 to 18. Hour 09 is third in its day, so on day 2 it is 6 + 3 = 9.
  long id = 0;
  for (int day : {1, 2, 3})
    for (int hour : {0, 8, 9, 10, 11, 23}) snap({++id, day, hour});
  auto& w = open();
  struct Case {
    const char *fr_dt, *to_dt, *fr_tm, *to_tm;
    std::vector<std::string> snaps;
  };
  // The hour window applies to each day, so 09 to 10 over three days picks two snapshots a day. It
  // does not wrap over midnight: 22 to 02 finds nothing, although hours 23 and 0 exist. A reversed
  // date range is empty too.
  const Case cases[] = {
      {"2026-12-01", "2026-12-03", "09", "10", {"3", "4", "9", "10", "15", "16"}},
      {"2026-12-02", "2026-12-02", "00", "23", {"7", "8", "9", "10", "11", "12"}},
      {"2026-12-03", "2026-12-03", "23", "23", {"18"}},
      {"2026-12-01", "2026-12-01", "22", "02", {}},
      {"2026-12-03", "2026-12-01", "00", "23", {}},
      {"2026-12-04", "2026-12-05", "00", "23", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fr_dt) + ".." + c.to_dt + " " + c.fr_tm + ".." + c.to_tm);
    period(w, c.fr_dt, c.to_dt, c.fr_tm, c.to_tm);
    query();
    EXPECT_EQ(values(w.dw_base, {"snap_id"}), c.snaps);
    // The top lists read the same snapshots: the CPU row sums their CPU.
    if (c.snaps.empty()) {
      // Without a counted snapshot not even the CPU row appears, unlike a top N of 0, which keeps
      // it.
      EXPECT_EQ(w.idw_evt->rowcount(), 0);
    } else {
      EXPECT_THAT(values(*w.idw_evt, {"event_name", "wait_time"}),
                  ElementsAre("DB CPU|" + std::to_string(40 * c.snaps.size())));
    }
  }
}

TEST_F(MawrAnalysis, TopSqlRanksCutsAndAverages) {
  snap({1, 1, 9});
  snap({2, 1, 10});
  snap({3, 1, 11, Value()});  // no "DB time": its statements do not count
  // The two rows of "c" add up to 40 and so tie with "a" and "b"; the SQL ID then gives the order
  // a, b, c.
  sql(1, "c", 30.0);
  sql(2, "c", 10.0, 2.0, "ZMOD");
  sql(1, "b", 40.0);
  sql(1, "a", 40.0);
  sql(1, "e", 5.0, 0.0);
  sql(2, "n", Value());  // an empty sum ranks first
  sql(3, "x", 999.0);
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  struct Case {
    const char* topn;
    std::vector<std::string> rows;
  };
  // A top N of 0 and one that is not a number both give an empty list, not the full one.
  const Case cases[] = {{"30", {"1|n", "2|a", "3|b", "4|c", "5|e"}},
                        {"2", {"1|n", "2|a"}},
                        {"1", {"1|n"}},
                        {"0", {}},
                        {"x", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topn);
    w.em_topn.set_text(c.topn);
    query();
    EXPECT_EQ(values(*w.idw_sql, {"no", "sql_id"}), c.rows);
  }
  w.em_topn.set_text("30");
  // Row "c" below follows from its two rows: 40 of 200 is 20 %, wait is (40 - 2 CPU) / 4 = 9.5,
  // rows are 20 / 4 = 5. Gets of 14 / 4 = 3.5 and reads of 6 / 4 = 1.5 are rounded by the format
  // to 4 and 2.
  query();
  // DB time 200 over the two counted snapshots; c: 40 over 4 executions.
  EXPECT_EQ(shown(*w.idw_sql)[3],
            "4 |c|SQL||4 |40 |20.00 % |10.000 |9.500 |5 |4 |2 |14 |6 |20 |||||ZMOD||");
  // No executions: sums shown, averages empty.
  EXPECT_EQ(values(*w.idw_sql, {"stime", "atime", "await", "arows", "agets", "aread"})[4], "5|||||");
  // Row 1, counted from 1 here, is "n": its empty sum gives an empty share, not 0.
  EXPECT_EQ(w.idw_sql->getitem(1, "db_time_rt"), Value());
}

TEST_F(MawrAnalysis, ZeroTotalsLeaveTheRatiosEmpty) {
  // The statistics exist with value 0, so the snapshot counts and the rows are listed; a share of
  // a zero total has no value and stays empty instead of failing the query.
  snap({1, 1, 9, 0.0, 0.0, 0.0, 0.0});
  sql(1, "a", 5.0);
  seg(1, "APP", "T1", 5);
  event(1, 11, "log file sync", 3);
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  query();
  EXPECT_THAT(values(*w.idw_sql, {"sql_id", "db_time_rt"}), ElementsAre("a|"));
  EXPECT_THAT(values(*w.idw_tab, {"table_name", "logical_reads_rt", "physical_reads_rt"}), ElementsAre("T1||"));
  EXPECT_THAT(values(*w.idw_evt, {"event_name", "wait_time_rt"}), ElementsAre("log file sync|", "DB CPU|"));
}

TEST_F(MawrAnalysis, TopTablesRankByReadsThenOwnerAndNameAndCarryTheirComment) {
  snap({1, 1, 9});
  // Table HIDDEN of this snapshot would lead the list with 5000 reads if the snapshot counted.
  snap({2, 1, 10, 100.0, 40.0, Value(), 100.0});  // no logical reads: not counted
  // The shares are taken of the first snapshot alone: 500 of 1000 logical reads is 50.0 %, 50 is
  // 5.0 %, and 10 of 100 physical reads is 10.0 %. The three tables with 50 reads fall into the
  // order A.Y, A.Z, B.T.
  seg(1, "B", "T", 50);
  seg(1, "A", "Z", 50);
  seg(1, "A", "Y", 50);
  seg(1, "C", "BIG", 500);
  seg(2, "D", "HIDDEN", 5000);
  insert("DBA_TAB_COMMENTS", {{"OWNER", "A"}, {"TABLE_NAME", "Y"}, {"TABLE_TYPE", "TABLE"}, {"COMMENTS", "주문"}});
  // A comment row holding null must look the same as no comment row, which is the case of B.T and
  // C.BIG.
  insert("DBA_TAB_COMMENTS", {{"OWNER", "A"}, {"TABLE_NAME", "Z"}, {"TABLE_TYPE", "TABLE"}, {"COMMENTS", Value()}});
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  query();
  EXPECT_THAT(shown(*w.idw_tab), ElementsAre("1 |C|BIG||500 |50.0 %|10 |10.0 %|1 | ", "2 |A|Y|주문|50 |5.0 %|10 |10.0 %|1 | ",
                                             "3 |A|Z||50 |5.0 %|10 |10.0 %|1 | ", "4 |B|T||50 |5.0 %|10 |10.0 %|1 | "));
  // The cut comes after the ties are settled, so of the three equal tables A.Y is the one kept.
  w.em_topn.set_text("2");
  query();
  EXPECT_THAT(values(*w.idw_tab, {"no", "table_owner", "table_name", "entity_name"}),
              ElementsAre("1|C|BIG|", "2|A|Y|주문"));
}

TEST_F(MawrAnalysis, WaitEventsKeepNMinusOneAndPlaceTheCpuRowByItsTime) {
  snap({1, 1, 9, 100.0, 25.0});
  snap({2, 1, 10, 100.0, Value()});  // no "DB CPU": left out of the page
  // Three events share the time 20, with numbers running against their names: listed together they
  // go by name (b, c, z), while a cut among them keeps the lower numbers.
  event(1, 30, "b wait", 20);
  event(1, 20, "c wait", 20);
  event(1, 10, "z wait", 20);
  event(1, 40, "big wait", 90);
  event(1, 50, "small wait", 1);
  event(2, 60, "hidden wait", 500);
  // Of these three rows only the first gives a class: "c wait" is registered under number 99
  // instead of 20, and "big wait" under instance 2. Neither near match may fill the class or
  // double a row.
  insert("GV$EVENT_NAME", {{"INST_ID", 1}, {"EVENT_ID", 10}, {"NAME", "z wait"}, {"WAIT_CLASS", "User I/O"}});
  insert("GV$EVENT_NAME", {{"INST_ID", 1}, {"EVENT_ID", 99}, {"NAME", "c wait"}, {"WAIT_CLASS", "Other"}});
  insert("GV$EVENT_NAME", {{"INST_ID", 2}, {"EVENT_ID", 40}, {"NAME", "big wait"}, {"WAIT_CLASS", "Other"}});
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  struct Case {
    const char* topn;
    std::vector<std::string> rows;
  };
  // A top N of 4 keeps three events and adds the CPU row, which stands second because its 25 lies
  // between 90 and 20. With 1 or 0 no event is left and the CPU row stands alone. Shares are of
  // the first snapshot's DB time: 90 of 100 is 0.9.
  const Case cases[] = {
      {"30", {"big wait|90|0.9||40", "DB CPU|25|0.25||", "b wait|20|0.2||30", "c wait|20|0.2||20",
              "z wait|20|0.2|User I/O|10", "small wait|1|0.01||50"}},
      // The cut falls among equal times: the event numbers decide (10, 20).
      {"4", {"big wait|90|0.9||40", "DB CPU|25|0.25||", "c wait|20|0.2||20", "z wait|20|0.2|User I/O|10"}},
      {"1", {"DB CPU|25|0.25||"}},
      {"0", {"DB CPU|25|0.25||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topn);
    w.em_topn.set_text(c.topn);
    query();
    EXPECT_EQ(values(*w.idw_evt, {"event_name", "wait_time", "wait_time_rt", "wait_class", "event_id"}), c.rows);
  }
  // The grid still holds the last case, top N 0; the stored 0.25 is shown as 25.0 %.
  EXPECT_THAT(shown(*w.idw_evt), ElementsAre("DB CPU|25 |25.0 % ||"));
}

TEST_F(MawrAnalysis, TheSnapshotListTotalsAveragesAndSuppressesRepeats) {
  snap({1, 1, 9, 100.0});
  snap({2, 1, 9, 50.0});
  snap({3, 1, 10, Value()});
  snap({4, 2, 10, 20.0});
  auto& w = open();
  period(w, "2026-12-01", "2026-12-02", "00", "23");
  query();
  // The second row still holds its date, weekday and hour; the blanks in the next check are a
  // matter of display.
  EXPECT_EQ(values(w.dw_base, {"snap_date", "snap_day", "snap_hour"})[1], "20261201|THU|09");
  // A repeat is judged within its group: row 3 shows hour 10 because the hour changed, and row 4
  // shows hour 10 again because its date is new.
  EXPECT_THAT(shown(w.dw_base),
              ElementsAre("1 |20261201|THU|09|2026-12-01 09:00:00|2026-12-01 09:59:59|3,599 |100 |40 |||||91.0 ||||||",
                          "2 ||||2026-12-01 09:00:00|2026-12-01 09:59:59|3,599 |50 |40 |||||91.0 ||||||",
                          "3 |||10|2026-12-01 10:00:00|2026-12-01 10:59:59|3,599 ||40 |||||101.0 ||||||",
                          "4 |20261202|THU|10|2026-12-02 10:00:00|2026-12-02 10:59:59|3,599 |20 |40 |||||102.0 ||||||"));
  // Elapsed time is 4 x 3599 = 14,396 and averages 3,599. DB time adds 100, 50 and 20, passing
  // over the empty one. Transactions have no values at all, and their total reads 0 instead of
  // empty.
  EXPECT_THAT(totals(w.dw_base, {"elap_time", "db_time", "cpu_time", "transactions"}),
              ElementsAre("14,396 |170 |160 |0 ", "3,599 |||"));
}

TEST_F(MawrAnalysis, TheGraphAggregatesTheClickedMeasureByHour) {
  snap({1, 1, 9});
  snap({2, 2, 9});
  snap({3, 2, 10});
  // Hour 11 lies outside the window 09 to 10, so this snapshot must not reach the graph.
  snap({4, 3, 11});
  auto& w = open();
  period(w, "2026-12-01", "2026-12-03", "09", "10");
  query();
  // Changing the edits after the retrieval: the graph reads them anew.
  w.em_fr_dt.set_text("2026-12-01");
  w.em_to_dt.set_text("2026-12-02");
  // Collects the hours that carry a value, since the grid has a row for each of the 24 hours. The
  // value is read from "db_time" whichever measure was clicked: the graph grid uses that one
  // column for them all.
  auto hours = [&] {
    std::vector<std::string> out;
    for (long r = 1; r <= w.idw_grp->rowcount(); ++r)
      if (!w.idw_grp->getitem(r, "db_time").is_null())
        out.push_back(w.idw_grp->getitem(r, "hr").to_string() + "=" + w.idw_grp->getitem(r, "db_time").to_string());
    return out;
  };
  struct Case {
    rt::RadioButton* radio;
    const char* column;
    std::vector<std::string> values;
    const char* title;
  };
  // Hour 09 has the CPU usages 91 and 92, hence 183, 91.5, 91 and 92 for the four aggregates; hour
  // 10 has the single value 102. A click on a column that is no measure, such as snap_hour or
  // fr_time, falls back to DB time. A measure without data still sets its title but fills no hour.
  const Case cases[] = {
      {&w.rb_sum, "cpu_usage", {"09=183", "10=102"}, "CPU Usage(%)"},
      {&w.rb_avg, "cpu_usage", {"09=91.5", "10=102"}, "CPU Usage(%)"},
      {&w.rb_min, "cpu_usage", {"09=91", "10=102"}, "CPU Usage(%)"},
      {&w.rb_max, "cpu_usage", {"09=92", "10=102"}, "CPU Usage(%)"},
      {&w.rb_sum, "snap_hour", {"09=200", "10=100"}, "DB Time Total"},
      {&w.rb_sum, "fr_time", {"09=200", "10=100"}, "DB Time Total"},
      {&w.rb_sum, "elap_time", {"09=7198", "10=3599"}, "Elap Time Total"},
      {&w.rb_sum, "transactions", {}, "Transactions Total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The aggregate is chosen before the double-click because the double-click is what draws the
    // graph.
    c.radio->user_click();
    ASSERT_TRUE(w.dw_base.user_double_click_row(1, c.column));
    EXPECT_EQ(w.idw_grp->rowcount(), 24);
    EXPECT_EQ(w.idw_grp->getitem(1, "hr"), Value("00"));
    EXPECT_EQ(w.idw_grp->getitem(24, "hr"), Value("23"));
    EXPECT_EQ(hours(), c.values);
    EXPECT_EQ(w.idw_grp->describe("gr_1.title"), c.title);
  }
  // No aggregate chosen, or a measure no column names: 24 empty hours.
  for (rt::RadioButton* r : {&w.rb_sum, &w.rb_avg, &w.rb_min, &w.rb_max}) r->set_checked(false);
  w.dw_base.user_double_click_row(1, "cpu_usage");
  EXPECT_EQ(w.idw_grp->rowcount(), 24);
  EXPECT_THAT(hours(), IsEmpty());
  w.rb_sum.user_click();
  // The handler is called directly here, with a name that belongs to no measure of the snapshot
  // list.
  w.dw_base_doubleclicked(1, "compute_1");
  EXPECT_EQ(w.idw_grp->rowcount(), 24);
  EXPECT_THAT(hours(), IsEmpty());
  // The header or the area below the rows changes nothing.
  w.dw_base.user_double_click_row(1, "db_time");
  w.dw_base_doubleclicked(0, "db_time");
  EXPECT_EQ(w.idw_grp->describe("gr_1.title"), "DB Time Total");
  EXPECT_EQ(hours(), (std::vector<std::string>{"09=200", "10=100"}));
}

TEST_F(MawrAnalysis, TheGraphTypeCommandOpensTheChooserOnTheGraph) {
  auto& w = open();
  // The handler has to be registered before the command runs, because it makes the choice while
  // the modal chooser is open.
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& win) {
    EXPECT_TRUE(dynamic_cast<app::w_com_graph_type&>(win).choose("Line"));
  });
  w.ue_changegraphtype();
  EXPECT_EQ(w.idw_grp->describe("gr_1.graphtype"), "12");
}

TEST_F(MawrAnalysis, EachTopSqlRowGetsItsWorksheetStatus) {
  namespace fs = std::filesystem;
  const fs::path root = orvex::unique_temp_folder("orvex_mawr_analysis_status");
  // The sheet looks for worksheets below this root, under tuning, the database section and SQL, so
  // root and section must both be set before the query.
  app::set_root_directory(root);
  app::gs_db_section = "PRODDB";
  fs::create_directories(root / "tuning" / "PRODDB" / "SQL");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // sheet reads it. Its SQL_ID line ties it to row "b"; "a" has no worksheet and keeps an empty
  // status.
  std::ofstream(root / "tuning" / "PRODDB" / "SQL" / "SQL001.sql") << "SQL_UID=SQL001\nSQL_ID=b\nSQL_STATUS=Tuning\n";
  snap({1, 1, 9});
  sql(1, "a", 5.0);
  sql(1, "b", 7.0);
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  query();
  EXPECT_THAT(values(*w.idw_sql, {"sql_id", "sql_status"}), ElementsAre("b|Tuning", "a|"));
  fs::remove_all(root);
}

TEST_F(MawrAnalysis, TheHandOversReadTheEditsAtTheClick) {
  snap({1, 1, 9});
  sql(1, "a", 9.0);
  sql(1, "b", 5.0);
  seg(1, "APP", "ORDERS", 9);
  seg(1, "APP", "ITEMS", 5);
  auto& w = open();
  period(w, "2026-12-01", "2026-12-01", "00", "23");
  query();
  // Makes row 1 current while the button is clicked on row 2: the "b" expected below shows that
  // the clicked row counts, not the current one.
  w.idw_sql->scrolltorow(1);
  w.em_fr_dt.set_text("2026-12-05");
  w.em_fr_tm.set_text("09");
  w.em_to_dt.set_text("2026-12-06");
  w.em_to_tm.set_text("11");
  // Pages are numbered from 1, so 2 is "TOP SQL" and the 3 further down is "Table".
  w.tab_dtl.user_select(2);
  ASSERT_TRUE(w.dw_sql.user_click_button(2, "b_sql"));
  EXPECT_EQ(app::gst_parm.str.get(1).value_or("?"), "b");
  EXPECT_EQ(app::gst_parm.str.get(2).value_or("?"), "NOW");
  // The start hour is taken from its first minute and the end hour to its last: "09" becomes 0900
  // and "11" becomes 1159.
  EXPECT_EQ(app::gst_parm.str.get(3).value_or("?"), "202612050900");
  EXPECT_EQ(app::gst_parm.str.get(4).value_or("?"), "202612061159");

  auto opened = [] { return rt::runtime().windows_opened().size(); };
  const auto before = opened();
  // A marker in the shared parameters: a hand-over that went ahead would replace it with a SQL ID.
  app::gst_parm.str.set(1, "kept");
  w.em_to_dt.set_text("");
  // With the end date empty a valid row hands nothing over; row 0 stands for a click outside the
  // rows.
  w.dw_sql_buttonclicked(1, 0, "b_sql");
  w.dw_sql_buttonclicked(0, 0, "b_sql");
  EXPECT_EQ(opened(), before);
  EXPECT_EQ(app::gst_parm.str.get(1).value_or("?"), "kept");

  w.tab_dtl.user_select(3);
  // The end date is still empty, yet the table window opens: this hand-over needs the owner and
  // name of the clicked row, not the period.
  ASSERT_TRUE(w.dw_tab.user_double_click_row(2, "logical_reads"));
  EXPECT_EQ(opened(), before + 1);
  EXPECT_EQ(rt::runtime().windows_opened().back().class_name, "w_com_table_info");
  auto& info = window<app::w_com_table_info>("w_com_table_info");
  EXPECT_EQ(info.sle_owner.text(), "APP");
  EXPECT_EQ(info.sle_table.text(), "ITEMS");
  // Brings the sheet back to the front, since the table window opened over it.
  rt::runtime().activate(w);
  w.dw_tab_doubleclicked(0, "table_name_t");
  EXPECT_EQ(opened(), before + 1);
}

}  // namespace
}  // namespace orvex::halvard
