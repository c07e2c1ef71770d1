// The history pages' queries on seeded repositories: which snapshots each
// page counts, the increments of cumulative counters, the measured time and
// the per-second values, and the top-five lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/summary/tests/summary_fixture.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;

const DateTime kDay = DateTime::from_civil(2026, 3, 10);

class SummaryHistory : public SummaryTest {
 protected:
  // Snapshots of `minutes` from `first` for `count` intervals, each adding
  // one second of DB time per second, half of it CPU, one execution of
  // "sqla" and one logical read of APP.T1.
  void repository(int inst, DateTime first, int count, double minutes, double first_id = 1, double dbid = kDbid) {
    seg_object(1, "APP", "T1", "TABLE", nullptr, dbid);
    for (int i = 0; i < count; ++i) {
      const DateTime b = first.add_seconds(i * minutes * 60);
      const double id = first_id + i;
      snapshot(id, inst, b, b.add_seconds(minutes * 60), dbid);
      time_model(id, inst, "DB time", (i + 1) * minutes * 60e6, dbid);
      time_model(id, inst, "DB CPU", (i + 1) * minutes * 30e6, dbid);
      sqlstat(id, inst, "sqla", 1, minutes * 60e6, 0, dbid);
      seg_stat(id, inst, 1, 1, 0, 0, 0, dbid);
    }
  }

  long run(const char* object, const std::vector<dw::ArgValue>& args) {
    grid.set_dataobject(object);
    grid.settransobject(app::sqlnow);
    const long n = grid.retrieve_with(args);
    EXPECT_FALSE(grid.retrieve_failed()) << object;
    return n;
  }

  Value per_line(const char* name, const char* column = "val_tot") {
    const long r = grid.find("stat_disp_name = '" + std::string(name) + "'", 1, grid.rowcount());
    return r > 0 ? grid.getitem(r, column) : Value("missing");
  }

  // What each history page counts for a period: the performance page's
  // measured seconds ("-" without rows), the hours of the DB time page with
  // a value, the segment page's logical reads and the top SQL page's
  // executions of the one statement (0 without rows).
  std::string counts(const char* fr_dt, const char* to_dt, const char* fr_tm, const char* to_tm, Value n1 = 1,
                     Value n2 = 0, Value n3 = 0) {
    std::string out;
    if (run("d_ins_db_summary_report_per", {fr_dt, to_dt, fr_tm, to_tm, n1, n2, n3}) <= 0) {
      out = "-";
    } else {
      out = per_line("측정시간").to_string();
    }
    run("d_ins_db_summary_report_time_ps", {fr_dt, to_dt, fr_tm, to_tm, n1, n2, n3});
    EXPECT_EQ(grid.rowcount(), 24);
    int hours = 0;
    for (long r = 1; r <= grid.rowcount(); ++r)
      if (!grid.getitem(r, "cpu_time").is_null()) ++hours;
    out += "|" + std::to_string(hours);
    run("d_ins_db_summary_report_seg", {fr_dt, to_dt, fr_tm, to_tm, n1, n2, n3, 20, 0, 0});
    out += "|" + (grid.rowcount() > 0 ? grid.getitem(1, "logical_reads").to_string() : std::string("0"));
    run("d_ins_db_summary_report_sql", {fr_dt, to_dt, fr_tm, to_tm, n1, n2, n3, 20});
    out += "|" + (grid.rowcount() > 0 ? grid.getitem(1, "sexec").to_string() : std::string("0"));
    return out;
  }

  dw::DataWindowControl grid{"grid"};
};

TEST_F(SummaryHistory, EachPageCountsItsSnapshots) {
  const struct {
    const char* fixture;
    const char* fr_tm;
    const char* to_tm;
    const char* counts;  // measured seconds | hours | segment reads | executions
  } cases[] = {
      // The whole day: the snapshot ending at midnight after it counts; the
      // one ending at its own midnight is only the predecessor.
      {"hourly", "0000", "2359", "86400|24|24|24"},
      {"hourly", "0900", "1800", "32400|9|9|9"},
      {"hourly", "0900", "0900", "|0|0|0"},
      {"hourly", "2200", "0200", "-|0|0|0"},
      {"half-hour", "0000", "2359", "86400|24|48|48"},
      {"half-hour", "0900", "1800", "32400|9|18|18"},
      // Hourly snapshots at half past: 17:30 to 18:30 begins in the window
      // (segment, top SQL) but ends after it (performance, DB time).
      {"half past", "0900", "1800", "28800|8|9|9"},
  };
  for (const auto& c : cases) {
    exec("DELETE FROM DBA_HIST_SNAPSHOT");
    exec("DELETE FROM DBA_HIST_SYS_TIME_MODEL");
    exec("DELETE FROM DBA_HIST_SQLSTAT");
    exec("DELETE FROM DBA_HIST_SEG_STAT");
    exec("DELETE FROM DBA_HIST_SEG_STAT_OBJ");
    const std::string f = c.fixture;
    if (f == "hourly") repository(1, kDay.add_seconds(-4 * 3600), 32, 60);
    if (f == "half-hour") repository(1, kDay.add_seconds(-4 * 3600), 64, 30);
    if (f == "half past") repository(1, kDay.add_seconds(-3.5 * 3600), 32, 60);
    EXPECT_EQ(counts("20260310", "20260310", c.fr_tm, c.to_tm), c.counts) << f << " " << c.fr_tm << "-" << c.to_tm;
  }
}

TEST_F(SummaryHistory, AWindowOfEqualBoundsLeavesTheFixedLinesEmpty) {
  repository(1, kDay.add_seconds(-4 * 3600), 32, 60);
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0900", "0900", 1, 0, 0});
  EXPECT_THAT(rows(grid, {"stat_no", "stat_disp_name", "val_tot", "val_memo"}),
              ElementsAre("1|일자 (From ~ To)||2026.03.10(TUE) - 2026.03.10(TUE)", "2|시간 (From ~ To)||09시00분 - 09시00분",
                          "3|측정시간||", "13|Wait Time||", "41|CPU Usage||", "42|SGA Usage||DB Buffer Cache/Total SGA",
                          "43|PGA Usage||", "51|||Event 1", "52|||Event 2", "53|||Event 3", "54|||Event 4",
                          "55|||Event 5"));
}

TEST_F(SummaryHistory, IncrementsRunWithinOneDatabaseAndInstance) {
  // Two databases in one repository, their snapshot ids interleaved; the
  // first snapshot of each is the predecessor only.
  for (int i = 0; i < 3; ++i) {
    const DateTime b = kDay.add_seconds((8 + i) * 3600);
    snapshot(1 + 2 * i, 1, b, b.add_seconds(3600), 1000);
    snapshot(2 + 2 * i, 1, b, b.add_seconds(3600), 2000);
    time_model(1 + 2 * i, 1, "DB time", (1000 + 100 * i) * 1e6, 1000);
    time_model(2 + 2 * i, 1, "DB time", (5000 + 100 * i) * 1e6, 2000);
    time_model(1 + 2 * i, 1, "DB CPU", 0, 1000);
    time_model(2 + 2 * i, 1, "DB CPU", 0, 2000);
    sqlstat(1 + 2 * i, 1, "sqla", 1, 100e6, 0, 1000);
  }
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0900", "1100", 1, 0, 0});
  EXPECT_EQ(per_line("DB time").to_string(), "400");
  run("d_ins_db_summary_report_sql", {"20260310", "20260310", "0900", "1100", 1, 0, 0, 20});
  EXPECT_EQ(grid.getitem(1, "time_rt").to_string(), "0.5");  // 200 of 400 seconds
  run("d_ins_db_summary_report_time_ps", {"20260310", "20260310", "0900", "1100", 1, 0, 0});
  // Each hour: 200 seconds of DB time over the 7200 seconds that instance
  // 1's snapshots of the hour span.
  EXPECT_EQ(grid.getitem(10, "wait_time").to_string(), "0.028");
}

TEST_F(SummaryHistory, ARestartOrAMissingPredecessorCountsTheWholeValue) {
  const double values[] = {100, 200, 50, 150};  // a restart before the third
  for (int i = 0; i < 4; ++i) {
    const DateTime b = kDay.add_seconds((8 + i) * 3600);
    snapshot(1 + i, 1, b, b.add_seconds(3600));
    time_model(1 + i, 1, "DB time", values[i] * 1e6);
    sysstat(1 + i, 1, "user commits", values[i]);
  }
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0900", "1200", 1, 0, 0});
  EXPECT_EQ(per_line("DB time").to_string(), "250");  // 100 + 50 + 100
  EXPECT_EQ(per_line("Transactions").to_string(), "250");
  // From 08:00 the first counted snapshot has no predecessor in the pool.
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0800", "1200", 1, 0, 0});
  EXPECT_EQ(per_line("DB time").to_string(), "350");
}

TEST_F(SummaryHistory, TheMeasuredTimeCountsThePeriodOnceFromTheLowestChosenInstance) {
  repository(2, kDay.add_seconds(-4 * 3600), 32, 60, 1);
  repository(3, kDay.add_seconds(-4 * 3600), 32, 60, 101);
  for (int i = 0; i < 32; ++i) {
    sysstat(1 + i, 2, "session logical reads", (i + 1) * 3600.0);
    sysstat(101 + i, 3, "session logical reads", (i + 1) * 3600.0);
  }
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0000", "2359", 0, 2, 3});
  EXPECT_EQ(per_line("측정시간").to_string(), "86400");
  EXPECT_EQ(per_line("Logical Reads").to_string(), "172800");
  EXPECT_EQ(per_line("Logical Reads", "val_ps").to_string(), "2");
  EXPECT_EQ(per_line("DB time", "val_prcnt").to_string(), "100");
}

TEST_F(SummaryHistory, PerSecondValuesAreTheHoursRate) {
  const struct {
    const char* what;
    int inst;
    int days;
    double minutes;
    Value n1;
    const char* cpu_time;  // hour "09"
  } cases[] = {
      {"one day, hourly, instance 1", 1, 1, 60, 1, "0.5"},
      {"seven days", 1, 7, 60, 1, "0.5"},
      {"half-hour snapshots", 1, 1, 30, 1, "0.5"},
      {"without node 1", 2, 1, 60, 0, "0.5"},
  };
  for (const auto& c : cases) {
    for (const char* t : {"DBA_HIST_SNAPSHOT", "DBA_HIST_SYS_TIME_MODEL", "DBA_HIST_SQLSTAT", "DBA_HIST_SEG_STAT",
                          "DBA_HIST_SEG_STAT_OBJ"})
      exec(std::string("DELETE FROM ") + t);
    const int count = static_cast<int>((c.days * 24 + 8) * 60 / c.minutes);
    repository(c.inst, kDay.add_seconds(-4 * 3600), count, c.minutes);
    const std::string to = c.days == 7 ? "20260316" : "20260310";
    run("d_ins_db_summary_report_time_ps", {"20260310", to, "0000", "2359", c.n1, 2, 0});
    EXPECT_EQ(grid.getitem(10, "hrs").to_string(), "09");
    EXPECT_EQ(grid.getitem(10, "cpu_time").to_string(), c.cpu_time) << c.what;
    EXPECT_EQ(grid.getitem(10, "wait_time").to_string(), "0.5") << c.what;
    EXPECT_EQ(grid.getitem(10, "sql1").to_string(), "1") << c.what;
  }
}

TEST_F(SummaryHistory, AnEventOrStatementOfAnotherInstanceStillShows) {
  repository(1, kDay.add_seconds(-4 * 3600), 32, 60, 1);
  snapshots(2, kDay.add_seconds(-4 * 3600), 32, 101);
  for (int i = 0; i < 32; ++i) {
    event(101 + i, 2, "gc cr request", (i + 1) * 360e6, "Cluster");
    sqlstat(101 + i, 2, "only2", 1, 720e6, 0);
  }
  run("d_ins_db_summary_report_time_ps", {"20260310", "20260310", "0000", "2359", 1, 2, 0});
  EXPECT_EQ(grid.getitem(10, "wait1").to_string(), "0.1");  // 360 seconds an hour
  EXPECT_EQ(grid.getitem(10, "sql1").to_string(), "1");  // "sqla" of instance 1
  EXPECT_EQ(grid.getitem(10, "sql2").to_string(), "0.2");
}

TEST_F(SummaryHistory, TopFivesWithFewerEntries) {
  repository(1, kDay.add_seconds(-4 * 3600), 32, 60);
  // Three events on instance 1; one only on instance 2, which has no snapshot
  // of its own in the period of instance 1 but is chosen.
  for (int i = 0; i < 32; ++i) {
    event(1 + i, 1, "db file sequential read", (i + 1) * 600e6);
    event(1 + i, 1, "log file sync", (i + 1) * 300e6, "Commit");
    event(1 + i, 1, "latch free", (i + 1) * 300e6, "Other");
    event(1 + i, 1, "SQL*Net message from client", (i + 1) * 3000e6, "Idle");
    sysstat(1 + i, 1, "session logical reads", (i + 1) * 10.0);
  }
  run("d_ins_db_summary_report_per", {"20260310", "20260310", "0000", "2359", 1, 0, 0});
  EXPECT_THAT(rows(grid, {"stat_no", "stat_disp_name", "val_tot", "val_prcnt", "val_memo"}),
              ::testing::IsSupersetOf({"51|db file sequential read|14400|16.7|Event 1 (User I/O)",
                                       "54||||Event 4", "55||||Event 5", "61|APP.T1(TABLE)|24|10|Segment 1",
                                       "62||||Segment 2"}));
  run("d_ins_db_summary_report_time_ps", {"20260310", "20260310", "0000", "2359", 1, 0, 0});
  // Two events share rank 2: both add into wait2; wait3 to wait5 stay empty.
  EXPECT_EQ(grid.getitem(1, "wait1").to_string(), "0.167");
  EXPECT_EQ(grid.getitem(1, "wait2").to_string(), "0.167");
  EXPECT_TRUE(grid.getitem(1, "wait3").is_null());
  EXPECT_TRUE(grid.getitem(1, "sql2").is_null());
}

}  // namespace
}  // namespace orvex::halvard::testing
