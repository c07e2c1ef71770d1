// The manual snapshot sheet: its opening state, the exclusion and option
// boxes, the snapshot statements on a small fixture, the press cycle with its
// deltas and rates, new segments and statements, the pages' filters and
// limits, and the sizes the tab and grids follow.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/manual_snapshot/tests/manual_snapshot_fixture.h"
#include "host/app/globals.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Opening must send nothing to the database: the statement counter is read before open() and
// compared again at the end, after the boxes were clicked. The "(off)" pages come from
// ue_postopen, which fires the exclusion boxes' clicked handlers so that their initial state
// reaches the pages.
TEST_F(ManualSnapshot, OpensWithItsFormAndQueriesNothing) {
  const auto before = app::sqlnow.statements();
  auto& w = open();
  EXPECT_EQ(app::sqlnow.statements(), before);
  EXPECT_EQ(w.title(), "Manual AWR Create");
  EXPECT_EQ(w.sle_file_path.text(), app::root_file_path + "report");
  EXPECT_TRUE(w.sle_file_path.display_only());
  EXPECT_EQ(w.em_limit.text(), "100");
  EXPECT_FALSE(w.cbx_value_check.checked());
  EXPECT_TRUE(w.cbx_stat_prime.checked());
  EXPECT_FALSE(w.dw_base.visible());
  std::vector<std::string> pages;
  for (rt::TabPage* p : w.tb_rs.pages()) pages.push_back(p->text() + (p->enabled() ? "" : " (off)"));
  EXPECT_THAT(pages, ElementsAre("DB Time", "Statistics", "Event", "Metrics", "Resource", "Segment (off)", "SQL (off)"));
  // Metrics and Resource share one data object. ue_postopen changes the formats of the Resource
  // grid alone, which is why the two differ here.
  EXPECT_EQ(w.dw_res_rs->describe("begin_value.format"), "#,##0 ");
  EXPECT_EQ(w.dw_mtr_rs->describe("begin_value.format"), "#,##0.00 ");
  // Each box enables its pages at once, with no snapshot.
  drv.check("cbx_exc_seg", false);
  drv.check("cbx_exc_mtr", true);
  EXPECT_TRUE(w.tp_seg.enabled());
  EXPECT_FALSE(w.tp_mtr.enabled());
  EXPECT_FALSE(w.tp_res.enabled());
  EXPECT_EQ(app::sqlnow.statements(), before);
}

// The fixture covers how rows get into the snapshot: a statistic without a value and an event
// never waited for are listed with 0, while the Idle event is left out although its wait is the
// largest.
TEST_F(ManualSnapshot, TheStatisticsStatementListsEveryClass) {
  // Times come out divided by a million and rounded: 12.6e6 gives 13, 0.4e6 gives 0 and the wait
  // of 3.5e6 gives 4.
  time_model(1, "DB time", 12.6e6);
  time_model(1, "parse time elapsed", 0.4e6);
  statname(1, 1, "execute count");
  statname(1, 2, "logons cumulative");  // no value row
  // This name comes out of the snapshot without its apostrophe, as "users calls".
  statname(1, 3, "user's calls");
  sysstat(1, 1, 500);
  sysstat(1, 3, 7);
  event(1, 10, "db file sequential read", "User I/O");
  event(1, 11, "log buffer space", "Configuration");  // never waited
  event(1, 12, "SQL*Net message from client", "Idle");
  waited(1, 10, "db file sequential read", 3.5e6);
  waited(1, 12, "SQL*Net message from client", 9e9);
  auto& w = open();
  press();
  // The snapshot grid holds them by instance, name and class.
  EXPECT_THAT(rows(w.dw_sta_fr, {"cls", "inst_id", "name", "value_total", "prim_yn", "end_time", "value_delta"}),
              ElementsAre("SYS_TIME_MODEL|1|DB time|13|1||", "SYSTEM_EVENT|1|db file sequential read|4|1||",
                          "SYSSTAT|1|execute count|500|1||", "SYSTEM_EVENT|1|log buffer space|0|1||",
                          "SYSSTAT|1|logons cumulative|0|1||", "SYS_TIME_MODEL|1|parse time elapsed|0|0||",
                          "SYSSTAT|1|users calls|7|0||"));
  // With the default options: the prime rows of each class, no event yet.
  EXPECT_THAT(rows(*w.dw_tim_rs, {"name"}), ElementsAre("DB time"));
  EXPECT_THAT(rows(*w.dw_sta_rs, {"name"}), ElementsAre("execute count", "logons cumulative"));
  // The Event page asks for value_delta > 0, and after a single press the deltas are still null,
  // so even the wait of 4 is not shown.
  EXPECT_THAT(rows(*w.dw_evn_rs, {"name"}), IsEmpty());
  drv.check("cbx_stat_prime", false);
  EXPECT_THAT(rows(*w.dw_sta_rs, {"name"}), ElementsAre("execute count", "logons cumulative", "users calls"));
  // The box adds "value_delta > 0" to the filter; null deltas fail it, so the page empties without
  // another press.
  drv.check("cbx_value_check", true);
  EXPECT_THAT(rows(*w.dw_sta_rs, {"name"}), IsEmpty());
}

// A table of presses on one instance, each figure worked out by hand.
TEST_F(ManualSnapshot, EachPressComparesWithTheSnapshotBefore) {
  statname(1, 1, "execute count");
  sysstat(1, 1, 1000);
  time_model(1, "DB time", 100e6);
  auto& w = open();
  // An empty field between the bars is a null, so a row that ends in "1000||" has neither a delta
  // nor a rate.
  auto stat = [&] { return rows(*w.dw_sta_rs, {"begin_time", "end_time", "value_total", "value_delta", "value_per_sec"}); };
  press();  // first: the begin snapshot alone
  EXPECT_THAT(stat(), ElementsAre("2026-03-15 10:30:00||1000||"));
  later(300);
  exec("UPDATE GV$SYSSTAT SET VALUE = 1600 WHERE INST_ID = 1");
  // The time model is shown in seconds: 160 - 100 = 60, and 60 / 300 = 0.2 per second.
  exec("UPDATE GV$SYS_TIME_MODEL SET VALUE = 160000000 WHERE INST_ID = 1");
  press();  // second: 600 in 300 s
  EXPECT_THAT(stat(), ElementsAre("2026-03-15 10:30:00|2026-03-15 10:35:00|1000|600|2"));
  EXPECT_THAT(rows(*w.dw_tim_rs, {"value_delta", "value_per_sec"}), ElementsAre("60|0.2"));
  later(60);
  exec("UPDATE GV$SYSSTAT SET VALUE = 1300 WHERE INST_ID = 1");  // fell: kept negative
  press();  // third: from the second snapshot
  // value_total is the begin snapshot's total, here the 1600 of the second press: 1300 - 1600 =
  // -300, and -300 / 60 = -5.
  EXPECT_THAT(stat(), ElementsAre("2026-03-15 10:35:00|2026-03-15 10:36:00|1600|-300|-5"));
  // Two presses in one second: the delta is written, the rate stays empty.
  exec("UPDATE GV$SYSSTAT SET VALUE = 1310 WHERE INST_ID = 1");
  // The clock was not moved since the last press, so the interval is zero seconds and per_second
  // returns null instead of dividing.
  press();
  EXPECT_THAT(stat(), ElementsAre("2026-03-15 10:36:00|2026-03-15 10:36:00|1300|10|"));
  // cb_snap_clicked switches redraw off while it fills the grids; a page left that way would stay
  // frozen.
  EXPECT_TRUE(w.dw_sta_rs->redraw());
}

// A change of two whole counters is exact in every digit, also past fifteen
// and when the counter fell; a change of two fractions keeps fifteen digits,
// as a decimal subtraction gives it.
TEST_F(ManualSnapshot, DeltasOfWholeCountersAreExactInEveryDigit) {
  struct Case {
    double begin, end;
    const char* delta;
    const char* shown;
  };
  statname(1, 1, "redo size");
  sysstat(1, 1, 0);
  cursor(1, "aaaaaaaaaaaaa", 1, 10.1e6);
  auto& w = open();
  drv.check("cbx_exc_sql", false);
  // Each case calls this twice: the first press captures c.begin, the second makes that the begin
  // snapshot and compares c.end with it.
  auto counter = [&](double value) {
    exec("UPDATE GV$SYSSTAT SET VALUE = :v", {{"v", Value(value)}});
    later(60);
    press();
  };
  // Each change has sixteen digits, one more than the fraction path of difference() would keep.
  for (const Case& c : {Case{0, 1234567890123456, "1234567890123456", "1,234,567,890,123,456 "},
                        Case{1234567890123456, 5, "-1234567890123451", "-1,234,567,890,123,451 "},
                        Case{1, 9007199254740992, "9007199254740991", "9,007,199,254,740,991 "}}) {
    counter(c.begin);
    counter(c.end);
    EXPECT_THAT(rows(*w.dw_sta_rs, {"value_delta"}), ElementsAre(c.delta)) << c.begin << " -> " << c.end;
    EXPECT_THAT(shown(*w.dw_sta_rs), ElementsAre(HasSubstr(std::string("|") + c.shown + "|")));
  }
  // Executions go from 1 to 2, a whole change; elapsed time goes from 10.1 to 12.3, which must
  // show as 2.2 after rounding to fifteen digits.
  exec("UPDATE GV$SQLAREA SET EXECUTIONS = 2, ELAPSED_TIME = 12300000");
  later(60);
  press();
  EXPECT_THAT(rows(*w.dw_sql_rs, {"exec_delta", "time_delta"}), ElementsAre("1|2.2"));
}

TEST_F(ManualSnapshot, AnEmptyEndSnapshotKeepsTheBeginSnapshot) {
  statname(1, 1, "execute count");
  sysstat(1, 1, 1000);
  auto& w = open();
  press();
  // Without the names the statement returns no row, so the end grid is empty after the next press
  // and nothing may replace the begin snapshot.
  exec("DELETE FROM GV$STATNAME");
  later(60);
  press();
  EXPECT_THAT(rows(*w.dw_sta_rs, {"end_time", "value_total", "value_delta"}), ElementsAre("|1000|"));
  statname(1, 1, "execute count");
  exec("UPDATE GV$SYSSTAT SET VALUE = 1120 WHERE INST_ID = 1");
  later(60);
  press();  // from the same begin snapshot, 120 s before
  EXPECT_THAT(rows(*w.dw_sta_rs, {"begin_time", "value_delta", "value_per_sec"}),
              ElementsAre("2026-03-15 10:30:00|120|1"));
}

TEST_F(ManualSnapshot, AnInstanceThatJoinsIsSearchedInFull) {
  statname(1, 1, "execute count");
  sysstat(1, 1, 10);
  auto& w = open();
  press();
  later(60);
  statname(2, 1, "execute count");  // joins between the first two presses
  sysstat(2, 1, 50);
  // Instance 2 has no begin row yet and is skipped in this press. Its 50 becomes a begin total
  // when the third press turns the snapshots, which gives 80 - 50 = 30.
  press();
  later(60);
  exec("UPDATE GV$SYSSTAT SET VALUE = 80 WHERE INST_ID = 2");
  press();
  EXPECT_THAT(rows(*w.dw_sta_rs, {"inst_id", "value_delta"}), ElementsAre("1|0", "2|30"));
}

TEST_F(ManualSnapshot, MetricsShowBothReadingsWithTheirNamesAsTheyAre) {
  for (auto [inst, value] : {std::pair{1, 40.0}, std::pair{2, 10.0}})
    insert("GV$SYSMETRIC", {{"INST_ID", inst}, {"GROUP_ID", 3}, {"METRIC_NAME", "Host CPU Utilization (%)"},
                            {"VALUE", value}});
  // The same instance and name in another group: its value 1 must not appear beside or instead of
  // the 40 of group 3.
  insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 2}, {"METRIC_NAME", "Host CPU Utilization (%)"}, {"VALUE", 1}});
  insert("GV$SGA", {{"INST_ID", 1}, {"NAME", "Bob's Buffers"}, {"VALUE", 1234567}});
  auto& w = open();
  press();
  later(60);
  exec("UPDATE GV$SYSMETRIC SET VALUE = 55 WHERE INST_ID = 1 AND GROUP_ID = 3");
  exec("UPDATE GV$SGA SET VALUE = 2345678");
  press();
  EXPECT_THAT(rows(*w.dw_mtr_rs, {"inst_id", "begin_value", "end_value"}), ElementsAre("1|40|55", "2|10|10"));
  // Here the apostrophe stays in the name, unlike in the statistics snapshot, and the values have
  // no decimals.
  EXPECT_THAT(shown(*w.dw_res_rs), ElementsAre("2026-03-15 10:30:00|2026-03-15 10:31:00|1|Bob's Buffers|1,234,567 |2,345,678 "));
}

TEST_F(ManualSnapshot, SegmentsAddUpAndNewOnesComeWithTheirTotals) {
  object(1, "APP", "ORDERS", "TABLE PARTITION");
  object(2, "APP", "ORDERS", "TABLE PARTITION");
  object(3, "APP", "IDLE_T", "TABLE");
  object(4, "O'NEIL", "NEW_T", "TABLE");
  // Objects 1 and 2 have the same owner, name and type, so their values are added across the
  // instances: 100 + 50 = 150.
  segstat(1, 1, "logical reads", 100);
  segstat(2, 2, "logical reads", 50);
  segstat(1, 3, "logical reads", 0);  // all zero: absent
  auto& w = open();
  drv.check("cbx_exc_seg", false);
  press();
  EXPECT_THAT(rows(w.dw_seg_fr, {"owner", "object_name", "lgio_total"}), ElementsAre("APP|ORDERS|150"));
  later(60);
  // The sum for ORDERS goes from 150 to 130 + 50 = 180, a delta of 30.
  exec("UPDATE GV$SEGSTAT SET VALUE = 130 WHERE \"OBJ#\" = 1");
  segstat(1, 4, "row lock waits", 3);
  press();
  // NEW_T was first seen at 10:31, yet it carries the begin time of the other rows, and its whole
  // total of 3 is its delta.
  EXPECT_THAT(rows(*w.dw_seg_rs, {"begin_time", "end_time", "owner", "lgio_delta", "lock_delta", "lock_total"}),
              ElementsAre("2026-03-15 10:30:00|2026-03-15 10:31:00|APP|30|0|0",
                          "2026-03-15 10:30:00|2026-03-15 10:31:00|O'NEIL|0|3|3"));
  EXPECT_THAT(totals(*w.dw_seg_rs, {"object_name"}), ElementsAre("2"));
  later(60);
  // NEW_T goes from 3 to 4. ORDERS did not change, so its deltas are 0 and the page's filter hides
  // it.
  exec("UPDATE GV$SEGSTAT SET VALUE = 4 WHERE \"OBJ#\" = 4");
  press();  // the apostrophe's object finds its begin row
  EXPECT_THAT(rows(*w.dw_seg_rs, {"owner", "lock_delta"}), ElementsAre("O'NEIL|1"));
}

TEST_F(ManualSnapshot, AStatementGetsEachInstancesOwnDeltas) {
  object(77, "APP", "PKG_ORDER", "PACKAGE BODY");
  cursor(1, "aaaaaaaaaaaaa", 10, 1e6, 77);
  cursor(2, "aaaaaaaaaaaaa", 100, 2e6);
  auto& w = open();
  drv.check("cbx_exc_sql", false);
  press();
  EXPECT_THAT(rows(w.dw_sql_fr, {"inst_id", "program_id", "program_name", "first_load_time"}),
              ElementsAre("1|77|APP.PKG_ORDER (PACKAGE BODY)|2026-03-15 09:00:00", "2|||2026-03-15 09:00:00"));
  later(60);
  exec("UPDATE GV$SQLAREA SET EXECUTIONS = 15, ELAPSED_TIME = 1500000 WHERE INST_ID = 1");
  exec("UPDATE GV$SQLAREA SET EXECUTIONS = 130, ELAPSED_TIME = 2250000 WHERE INST_ID = 2");
  cursor(1, "bbbbbbbbbbbbb", 4, 1e5);
  cursor(3, "bbbbbbbbbbbbb", 6, 2e5);
  press();
  // The order is by time_delta, largest first. exec_total is the begin total for the known
  // statement (10 and 100) and the statement's own first total for the new one (6 and 4).
  EXPECT_THAT(rows(*w.dw_sql_rs, {"sql_id", "inst_id", "exec_delta", "time_delta", "exec_total"}),
              ElementsAre("aaaaaaaaaaaaa|1|5|0.5|10", "aaaaaaaaaaaaa|2|30|0.25|100", "bbbbbbbbbbbbb|3|6|0.2|6",
                          "bbbbbbbbbbbbb|1|4|0.1|4"));
  // The limit keeps the first rows the page's filter shows.
  for (auto [limit, shown_rows] : {std::pair{"0", 0L}, std::pair{"3", 3L}, std::pair{"5", 4L}, std::pair{"", 4L}}) {
    // Four rows pass the filter: 0 hides them all, 3 cuts one off, 5 is more than there are, and
    // an empty text means no limit.
    w.em_limit.set_text(limit);
    w.em_limit.trigger_event("modified");
    EXPECT_EQ(w.dw_sql_rs->rowcount(), shown_rows) << "limit " << limit;
  }
}

TEST_F(ManualSnapshot, TheTabAndItsGridsFollowTheSheet) {
  auto& w = open();
  w.resize(0, 4000, 3000);
  // 87 is the tab's x of 37 plus a margin of 50, and 182 its y of 132 plus 50. The grids take off
  // a further 100 in width and 150 in height.
  EXPECT_EQ(w.tb_rs.width(), 4000 - 87);
  EXPECT_EQ(w.tb_rs.height(), 3000 - 182);
  EXPECT_EQ(w.dw_sql_rs->width(), 4000 - 187);
  EXPECT_EQ(w.dw_tim_rs->height(), 3000 - 332);
  // The hidden snapshot grids are not among result_grids(), so they keep their design width.
  EXPECT_EQ(w.dw_sta_fr.width(), 654);
}

}  // namespace
}  // namespace orvex::halvard::testing
