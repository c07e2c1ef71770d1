// The summary report sheet: its opening state and layout, the arguments and
// order of its retrievals, the read totals it hands to the segment page, and
// the two data classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "halvard/summary/tests/summary_fixture.h"
#include "host/app/globals.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using app::testing::kClock;

// Drives the whole sheet: tests open it, change its controls or click its buttons, start the query
// and inspect the page grids. The clock and the instances are seeded before open() where a test
// needs others than the defaults, since the opening state depends on them.
class SummarySheet : public SummaryTest {
 protected:
  void TearDown() override {
    // The setting is global to the process and would otherwise carry over into the next test.
    app::gb_show_segment_size = false;
    SummaryTest::TearDown();
  }
  static std::string day(const rt::DatePicker& dp) { return dp.text(); }
};

TEST_F(SummarySheet, OpensOnTheDefaultWeekInHistoryWithoutRetrieving) {
  // The clock is fixed before opening because the default period is derived from it: the seven
  // days that end yesterday, here the 8th to the 14th.
  set_clock(DateTime::from_civil(2024, 3, 15, 10, 30));
  auto& w = open();
  EXPECT_EQ(w.is_data_cls, "HIST");
  EXPECT_TRUE(w.rb_hist.checked());
  EXPECT_FALSE(w.rb_now.checked());
  EXPECT_EQ(day(w.dp_fr_dt), "2024-03-08");
  EXPECT_EQ(day(w.dp_to_dt), "2024-03-14");
  EXPECT_EQ(w.em_fr_tm.text(), "00:00");
  EXPECT_EQ(w.em_to_tm.text(), "23:59");
  EXPECT_EQ(w.em_limit_rows.text(), "20");
  EXPECT_TRUE(w.cbx_node1.checked());
  // The fixture starts with instance 1 alone, so the box of the second has nothing to select.
  EXPECT_FALSE(w.cbx_node2.enabled());
  EXPECT_FALSE(w.dw_base.visible());
  EXPECT_FALSE(w.hpb_stat.visible());
  EXPECT_EQ(w.tab_dtl.selectedtab(), 1);
  EXPECT_EQ(w.idw_per->dataobject(), "d_ins_db_summary_report_per");
  EXPECT_EQ(w.idw_seg->dataobject(), "d_ins_db_summary_report_seg");
  EXPECT_EQ(w.idw_sql->dataobject(), "d_ins_db_summary_report_sql");
  // A retrieval that found nothing would also leave 0 rows, so the record of arguments is checked
  // as well.
  for (dw::DataWindowControl* g : w.page_grids()) {
    EXPECT_EQ(g->rowcount(), 0) << g->name();
    EXPECT_TRUE(g->retrieval_args().empty()) << g->name() << " was retrieved";
  }
  // The pickers refuse a day outside 1800-01-01 to 2999-12-31.
  w.dp_fr_dt.set_value(DateTime::from_civil(1799, 12, 31));
  EXPECT_EQ(day(w.dp_fr_dt), "2024-03-08");
  // The limits themselves are allowed, and a refused day leaves the previous one standing.
  w.dp_fr_dt.set_value(DateTime::from_civil(1800, 1, 1));
  EXPECT_EQ(day(w.dp_fr_dt), "1800-01-01");
  w.dp_to_dt.set_value(DateTime::from_civil(3000, 1, 1));
  EXPECT_EQ(day(w.dp_to_dt), "2024-03-14");
}

TEST_F(SummarySheet, TheDataSizeBoxFollowsTheHostSetting) {
  // Three states are possible, and a setting that was never given counts as off.
  const struct {
    std::optional<bool> setting;
    bool ticked;
  } cases[] = {{true, true}, {false, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    app::gb_show_segment_size = c.setting;
    auto& w = open();
    EXPECT_EQ(w.cbx_show_data_size.checked(), c.ticked) << c.setting.value_or(false);
    w.close();
    drv.drain();
  }
}

TEST_F(SummarySheet, ResizeLaysOutTheTabAndThePageGrids) {
  auto& w = open();
  // The tab is 68 narrower and 282 lower than the window, and the grids are another 100 and 150
  // smaller: 900 gives 832 and then 732, 700 gives 418 and then 268. Results below zero become 0,
  // as for 82 - 100 in the second case.
  const struct {
    int width, height, tab_w, tab_h, grid_w, grid_h;
  } cases[] = {{900, 700, 832, 418, 732, 268}, {150, 300, 82, 18, 0, 0}, {50, 100, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    w.resize(0, c.width, c.height);
    EXPECT_EQ(w.tab_dtl.width(), c.tab_w);
    EXPECT_EQ(w.tab_dtl.height(), c.tab_h);
    for (dw::DataWindowControl* g : w.page_grids()) {
      EXPECT_EQ(g->width(), c.grid_w) << g->name();
      EXPECT_EQ(g->height(), c.grid_h) << g->name();
    }
  }
  // Before `open` the references hold nothing: only the tab control follows.
  w_ins_db_summary_report fresh;
  // Created but not opened, so the resize must cope with page references that are still null. The
  // grid keeps its width of 3328, where an opened sheet would have set 732.
  fresh.create();
  fresh.resize(0, 900, 700);
  EXPECT_EQ(fresh.tab_dtl.width(), 832);
  EXPECT_EQ(fresh.dw_ins.width(), 3328);
}

TEST_F(SummarySheet, EachObjectReceivesItsArgumentsInBothClasses) {
  // The sheet needs all three instances before it opens, so that the three boxes stand for
  // existing ones.
  instance(2);
  instance(3);
  set_clock(DateTime::from_civil(2024, 3, 15, 10, 30));
  auto& w = open();
  // An unticked node is passed as 0 in its own position, 09:05 becomes 0905 and an empty row limit
  // becomes 0. The segment page ends with two read totals, 0 here. Current data carries no period,
  // and its empty entry for the fifth grid means that it was not retrieved.
  const struct {
    const char* data_cls;
    bool node1, node2, node3, data_size;
    const char* fr_tm;
    const char* limit;
    std::vector<std::string> args;  // ins, obj, sta, per, tps, seg, sql
  } cases[] = {
      {"HIST", false, true, false, true, "09:05", "20",
       {"0|2|0", "1", "", "20240308|20240314|0905|2359|0|2|0", "20240308|20240314|0905|2359|0|2|0",
        "20240308|20240314|0905|2359|0|2|0|20|0|0", "20240308|20240314|0905|2359|0|2|0|20"}},
      {"HIST", true, true, true, false, "00:00", "", 
       {"1|2|3", "0", "", "20240308|20240314|0000|2359|1|2|3", "20240308|20240314|0000|2359|1|2|3",
        "20240308|20240314|0000|2359|1|2|3|0|0|0", "20240308|20240314|0000|2359|1|2|3|0"}},
      {"NOW", false, true, false, false, "00:00", "7",
       {"0|2|0", "0", "", "0|2|0", "", "0|2|0|7|0|0", "0|2|0|7"}},
  };
  for (const auto& c : cases) {
    w.is_data_cls = c.data_cls;
    w.cbx_node1.set_checked(c.node1);
    w.cbx_node2.set_checked(c.node2);
    w.cbx_node3.set_checked(c.node3);
    w.cbx_show_data_size.set_checked(c.data_size);
    w.em_fr_tm.set_text(c.fr_tm);
    w.em_limit_rows.set_text(c.limit);
    // Without this the fifth grid would still show its arguments from the history round before,
    // and the skipped retrieval could not be recognised.
    for (dw::DataWindowControl* g : w.page_grids()) {
      g->settransobject(app::sqlnow);
      g->retrieve_with({});  // clears the record of the last arguments
    }
    w.ue_select();
    std::vector<std::string> got;
    for (dw::DataWindowControl* g : {w.idw_ins, w.idw_obj, w.idw_sta, w.idw_per, w.idw_tps, w.idw_seg, w.idw_sql})
      got.push_back(args_of(*g));
    EXPECT_EQ(got, c.args) << c.data_cls << " " << c.fr_tm << " '" << c.limit << "'";
    if (std::string(c.data_cls) == "NOW") {
      EXPECT_EQ(w.idw_tps->rowcount(), 0);
    }
  }
}

TEST_F(SummarySheet, PagesAreRetrievedInTheirFixedOrder) {
  auto& w = open();
  // The handlers hold a reference to this log, so it must outlive each query below. They return 0
  // to let the retrieval go on.
  std::vector<std::string> log;
  for (dw::DataWindowControl* g : w.page_grids())
    g->on("retrievestart", [&log, g](const rt::Args&) {
      log.push_back(g->name());
      return 0L;
    });
  query();
  // The segment page has to come after the performance page, because it takes its read totals from
  // those rows.
  EXPECT_THAT(log, ElementsAre("dw_ins", "dw_obj", "dw_sta", "dw_per", "dw_tps", "dw_seg", "dw_sql"));
  log.clear();
  w.is_data_cls = "now";  // anything but "HIST" is current data
  query();
  EXPECT_THAT(log, ElementsAre("dw_ins", "dw_obj", "dw_sta", "dw_per", "dw_seg", "dw_sql"));
}

// A performance object with the same arguments whose rows are given.
dw::ObjectDef performance_lines(const char* object, const std::string& rows) {
  // Works on a copy, so the registered definition stays unchanged. The arguments are kept and the
  // SQL alone is replaced.
  dw::ObjectDef d = dw::find_object(object);
  d.name = "t_summary_per_lines";
  // The condition 1 = 0 yields no rows but still describes the eight columns, which the object
  // needs in order to retrieve.
  d.sql = rows.empty() ? "SELECT 1 AS STAT_NO, 'x' AS STAT_TYPE, 'x' AS STAT_DISP_NAME, 'x' AS STAT_UNIT, 1 AS VAL_TOT,"
                         " 1 AS VAL_PRCNT, 1 AS VAL_PS, 'x' AS VAL_MEMO FROM DUAL WHERE 1 = 0"
                       : rows;
  return d;
}

// The total is pasted in as SQL text, so "NULL" produces a real null instead of a string.
std::string line(int no, const char* name, const char* total) {
  return std::string("SELECT ") + std::to_string(no) + " AS STAT_NO, 'System Statistics' AS STAT_TYPE, '" + name +
         "' AS STAT_DISP_NAME, 'Blocks' AS STAT_UNIT, " + total +
         " AS VAL_TOT, NULL AS VAL_PRCNT, NULL AS VAL_PS, NULL AS VAL_MEMO FROM DUAL";
}

TEST_F(SummarySheet, TheReadTotalsComeFromThePerformanceRowsOfTheSameRun) {
  auto& w = open();
  const std::string logical = line(31, "Logical Reads", "1000000");
  const std::string physical = line(32, "Physical Reads", "50000");
  // A missing line gives 0, while a line without a value passes its null on. The row for DB time
  // checks that the totals are picked by line and not by position.
  const struct {
    const char* what;
    std::string rows;
    const char* totals;
  } cases[] = {
      {"found", logical + " UNION ALL " + physical, "1000000|50000"},
      {"logical missing", line(11, "DB time", "5") + " UNION ALL " + physical, "0|50000"},
      {"logical empty", line(31, "Logical Reads", "NULL") + " UNION ALL " + physical, "null|50000"},
      {"no rows", "", "0|0"},
  };
  for (const char* data_cls : {"HIST", "NOW"}) {
    const bool hist = std::string(data_cls) == "HIST";
    for (const auto& c : cases) {
      w.is_data_cls = data_cls;
      w.idw_per->set_dataobject(
          performance_lines(hist ? "d_ins_db_summary_report_per" : "d_ins_db_summary_report_per_now", c.rows));
      w.idw_per->settransobject(app::sqlnow);
      w.idw_seg->set_dataobject(hist ? "d_ins_db_summary_report_seg" : "d_ins_db_summary_report_seg_now");
      w.idw_seg->settransobject(app::sqlnow);
      w.ue_select();
      const std::string args = args_of(*w.idw_seg);
      // Compares the tail alone, since the arguments in front of the totals differ between history
      // and current data.
      EXPECT_EQ(args.substr(args.size() - std::string(c.totals).size()), c.totals) << data_cls << " " << c.what;
    }
  }
}

TEST_F(SummarySheet, TheRadioButtonsSwapObjectsAndSetThePeriodWithoutRetrieving) {
  // Instance 2 started later than the first one, so its time becomes the start of the current
  // period, cut to the minute: 08:05:30 shows as 08:05.
  instance(2, DateTime::from_civil(2026, 3, 10, 8, 5, 30));
  auto& w = open();
  // A period away from the default makes it visible later whether it was kept or replaced.
  period(w, DateTime::from_civil(2026, 2, 1), DateTime::from_civil(2026, 2, 3), "09:00", "18:00");
  query();
  const long ins_rows = w.idw_ins->rowcount();
  // With no rows at all, the later check that they were kept would prove nothing.
  ASSERT_GT(ins_rows, 0);

  drv.click("rb_now");
  EXPECT_EQ(w.is_data_cls, "NOW");
  EXPECT_EQ(w.idw_per->dataobject(), "d_ins_db_summary_report_per_now");
  EXPECT_EQ(w.idw_seg->dataobject(), "d_ins_db_summary_report_seg_now");
  EXPECT_EQ(w.idw_sql->dataobject(), "d_ins_db_summary_report_sql_now");
  // Swapping the object empties this grid, whereas the instance grid has the same object in both
  // classes.
  EXPECT_EQ(w.idw_per->rowcount(), 0);
  EXPECT_EQ(w.idw_ins->rowcount(), ins_rows);  // kept: no retrieval
  for (rt::Control* c : std::initializer_list<rt::Control*>{&w.dp_fr_dt, &w.dp_to_dt, &w.em_fr_tm, &w.em_to_tm})
    EXPECT_FALSE(c->enabled()) << c->name();
  // The latest start-up of all instances and the database's minute.
  EXPECT_EQ(w.dp_fr_dt.text(), "2026-03-10");
  EXPECT_EQ(w.em_fr_tm.text(), "08:05");
  EXPECT_EQ(w.dp_to_dt.text(), "2026-03-15");
  EXPECT_EQ(w.em_to_tm.text(), "10:30");

  // A second click refreshes the time and keeps the rows of the grids.
  query();
  const long per_rows = w.idw_per->rowcount();
  ASSERT_GT(per_rows, 0);
  // Moving the clock by 20 minutes shows that the click reads the time again: 10:30 becomes 10:50.
  set_clock(kClock.add_seconds(20 * 60));
  drv.click("rb_now");
  EXPECT_EQ(w.em_to_tm.text(), "10:50");
  EXPECT_EQ(w.idw_per->rowcount(), per_rows);

  // Back in history: the default period, not the one entered before.
  drv.click("rb_hist");
  EXPECT_EQ(w.is_data_cls, "HIST");
  EXPECT_EQ(w.idw_per->dataobject(), "d_ins_db_summary_report_per");
  EXPECT_EQ(w.idw_per->rowcount(), 0);
  EXPECT_TRUE(w.dp_fr_dt.enabled());
  EXPECT_EQ(w.dp_fr_dt.text(), "2026-03-08");
  EXPECT_EQ(w.dp_to_dt.text(), "2026-03-14");
  EXPECT_EQ(w.em_fr_tm.text(), "00:00");
  EXPECT_EQ(w.em_to_tm.text(), "23:59");

  // A second click on history restores the default period and keeps the rows.
  query();
  const long hist_rows = w.idw_per->rowcount();
  period(w, DateTime::from_civil(2026, 1, 1), DateTime::from_civil(2026, 1, 2), "01:00", "02:00");
  drv.click("rb_hist");
  EXPECT_EQ(w.dp_fr_dt.text(), "2026-03-08");
  EXPECT_EQ(w.em_fr_tm.text(), "00:00");
  EXPECT_EQ(w.idw_per->rowcount(), hist_rows);
}

TEST_F(SummarySheet, AStartUpQueryThatGivesNothingLeavesThePeriodAsItIs) {
  auto& w = open();
  // With no instance rows there is no start-up time to take. The switch to current data still
  // happens and the period is still locked, but its values stay at the defaults.
  exec("DELETE FROM \"GV$INSTANCE\"");
  drv.click("rb_now");
  EXPECT_EQ(w.is_data_cls, "NOW");
  EXPECT_EQ(w.dp_fr_dt.text(), "2026-03-08");
  EXPECT_EQ(w.em_fr_tm.text(), "00:00");
  EXPECT_FALSE(w.dp_fr_dt.enabled());
}

TEST_F(SummarySheet, PageGridsArePlainControlsWithoutMenu) {
  auto& w = open();
  for (dw::DataWindowControl* g : w.page_grids()) {
    EXPECT_FALSE(g->has_callmenu()) << g->name();
    // The cast gives null for an object that is not of this class or derived from it, so a plain
    // grid must yield null.
    EXPECT_EQ(dynamic_cast<app::uo_datawindow*>(g), nullptr) << g->name();
  }
  EXPECT_THAT(w.tab_dtl.pages().size(), 7u);
}

}  // namespace
}  // namespace orvex::halvard::testing
