// The metric views and the demo's resources, read through the simulator's
// front: fixture rows come back as written, the demo's samples follow the
// clock, and memory, PGA and sessions agree with each other.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/demo/demo.h"
#include "simdb/front/sim_functions.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using testing::rows_of;

const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 10);

TEST(MetricViews, FixtureRowsComeBackAsWrittenInTheirGvAndVForms) {
  auto db = testing::open_empty();
  std::vector<Var> none;
  db->execute(
      "INSERT INTO GV$SYSMETRIC_HISTORY (INST_ID, BEGIN_TIME, END_TIME, INTSIZE_CSEC, GROUP_ID, METRIC_ID, "
      "METRIC_NAME, VALUE, METRIC_UNIT) VALUES (1, TO_DATE('2026-03-15 10:28:07', 'YYYY-MM-DD HH24:MI:SS'), "
      "TO_DATE('2026-03-15 10:29:07', 'YYYY-MM-DD HH24:MI:SS'), 6000, 2, 2057, 'Host CPU Utilization (%)', 41.5, "
      "'% Busy/(Idle+Busy)')",
      none);
  db->execute(
      "INSERT INTO GV$SYSMETRIC (INST_ID, BEGIN_TIME, END_TIME, GROUP_ID, METRIC_NAME, VALUE) VALUES (2, "
      "TO_DATE('2026-03-15 10:29:45', 'YYYY-MM-DD HH24:MI:SS'), TO_DATE('2026-03-15 10:30:00', "
      "'YYYY-MM-DD HH24:MI:SS'), 3, 'Host CPU Utilization (%)', 12)",
      none);
  db->execute(
      "INSERT INTO GV$SERVICEMETRIC_HISTORY (INST_ID, BEGIN_TIME, GROUP_ID, SERVICE_NAME, CALLSPERSEC, "
      "DBTIMEPERSEC, DBTIMEPERCALL) VALUES (1, TO_DATE('2026-03-15 10:29:55', 'YYYY-MM-DD HH24:MI:SS'), 10, "
      "'APP', 20, 5, 2500)",
      none);
  EXPECT_EQ(rows_of(*db, "SELECT INST_ID, BEGIN_TIME, END_TIME, GROUP_ID, VALUE FROM V$SYSMETRIC_HISTORY"),
            std::vector<std::string>{"1|2026-03-15 10:28:07|2026-03-15 10:29:07|2|41.5"});
  EXPECT_EQ(rows_of(*db, "SELECT INST_ID, VALUE FROM GV$SYSMETRIC"), std::vector<std::string>{"2|12"});
  EXPECT_TRUE(rows_of(*db, "SELECT VALUE FROM V$SYSMETRIC").empty());  // instance 2 is not the current one
  EXPECT_EQ(rows_of(*db, "SELECT SERVICE_NAME, BEGIN_TIME, DBTIMEPERCALL FROM V$SERVICEMETRIC_HISTORY"),
            std::vector<std::string>{"APP|2026-03-15 10:29:55|2500"});
}

TEST(MetricViews, TheWaveIsSmoothAndTheSameForTheSameArguments) {
  EXPECT_EQ(sim_wave(17, 3.25), sim_wave(17, 3.25));
  EXPECT_NE(sim_wave(17, 3.25), sim_wave(18, 3.25));
  for (double t = 0; t < 50; t += 0.125) {
    const double w = sim_wave(99, t);
    EXPECT_GE(w, -1);
    EXPECT_LE(w, 1);
    EXPECT_LT(std::abs(sim_wave(99, t + 0.01) - w), 0.05) << t;
  }
}

class DemoResource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = Database::open("", kNow).release();
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void TearDown() override { db_->set_setting("now", "2026-03-17 14:25:10"); }
  static Database* db_;
};

Database* DemoResource::db_ = nullptr;

TEST_F(DemoResource, SamplesCoverTheLastHourAndMinutesAndFollowTheClock) {
  const std::string per_group =
      "SELECT INST_ID, GROUP_ID, COUNT(*), TO_CHAR(MIN(BEGIN_TIME), 'HH24:MI:SS'), "
      "TO_CHAR(MAX(BEGIN_TIME), 'HH24:MI:SS'), TO_CHAR(MAX(END_TIME), 'HH24:MI:SS') FROM GV$SYSMETRIC_HISTORY "
      "WHERE METRIC_NAME = 'Host CPU Utilization (%)' GROUP BY INST_ID, GROUP_ID ORDER BY 1, 2";
  // Each instance and group at its own second; the newest sample has ended.
  EXPECT_EQ(rows_of(*db_, per_group), (std::vector<std::string>{
                                          "1|2|62|13:23:07|14:24:07|14:25:07",
                                          "1|3|12|14:22:04|14:24:49|14:25:04",
                                          "2|2|62|13:22:23|14:23:23|14:24:23",
                                          "2|3|12|14:22:06|14:24:51|14:25:06",
                                          "3|2|62|13:22:41|14:23:41|14:24:41",
                                          "3|3|12|14:22:02|14:24:47|14:25:02",
                                      }));
  const std::string newest =
      "SELECT TO_CHAR(BEGIN_TIME, 'HH24:MI:SS'), VALUE FROM V$SYSMETRIC WHERE METRIC_NAME = "
      "'Host CPU Utilization (%)' AND GROUP_ID = 3";
  const std::vector<std::string> before = rows_of(*db_, newest);
  db_->set_setting("now", "2026-03-17 14:25:40");
  const std::vector<std::string> after = rows_of(*db_, newest);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].substr(0, 8), "14:25:19");
  // The sample that was newest keeps its value in the history.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT TO_CHAR(BEGIN_TIME, 'HH24:MI:SS'), VALUE FROM V$SYSMETRIC_HISTORY WHERE METRIC_NAME = "
                    "'Host CPU Utilization (%)' AND GROUP_ID = 3 AND TO_CHAR(BEGIN_TIME, 'HH24:MI:SS') = '14:24:49'"),
            before);
}

TEST_F(DemoResource, MemoryPgaAndMetricsAgreeWithTheSessions) {
  // PGA statistics near the processes' sums; SGA and PGA within physical memory.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT P.INST_ID, CASE WHEN S.VALUE BETWEEN P.ALLOC AND P.ALLOC * 1.05 THEN 'near' END, "
                    "CASE WHEN (G.SGA + S.VALUE) < O.VALUE THEN 'fits' END FROM (SELECT INST_ID, "
                    "SUM(PGA_ALLOC_MEM) ALLOC FROM GV$PROCESS GROUP BY INST_ID) P JOIN GV$PGASTAT S ON S.INST_ID = "
                    "P.INST_ID AND S.NAME = 'total PGA allocated' JOIN (SELECT INST_ID, SUM(VALUE) SGA FROM GV$SGA "
                    "GROUP BY INST_ID) G ON G.INST_ID = P.INST_ID JOIN GV$OSSTAT O ON O.INST_ID = P.INST_ID AND "
                    "O.STAT_NAME = 'PHYSICAL_MEMORY_BYTES' ORDER BY 1"),
            (std::vector<std::string>{"1|near|fits", "2|near|fits", "3|near|fits"}));
  // Each process's memory by category adds up to its PGA.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT COUNT(*) FROM GV$PROCESS P JOIN (SELECT INST_ID, PID, SUM(ALLOCATED) A FROM "
                    "GV$PROCESS_MEMORY GROUP BY INST_ID, PID) M ON M.INST_ID = P.INST_ID AND M.PID = P.PID "
                    "WHERE ABS(M.A - P.PGA_ALLOC_MEM) > 1"),
            std::vector<std::string>{"0"});
  // The session count metric stands near the instance's sessions.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT COUNT(*) FROM GV$SYSMETRIC M WHERE M.METRIC_NAME = 'Session Count' AND ABS(M.VALUE - "
                    "(SELECT COUNT(*) FROM GV$SESSION S WHERE S.INST_ID = M.INST_ID)) > 3"),
            std::vector<std::string>{"0"});
  // The two time ratios add up to 100, the CPU stays a percentage.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT COUNT(*) FROM GV$SYSMETRIC_HISTORY W JOIN GV$SYSMETRIC_HISTORY C ON C.INST_ID = "
                    "W.INST_ID AND C.GROUP_ID = W.GROUP_ID AND C.BEGIN_TIME = W.BEGIN_TIME WHERE W.METRIC_NAME = "
                    "'Database Wait Time Ratio' AND C.METRIC_NAME = 'Database CPU Time Ratio' AND "
                    "ABS(W.VALUE + C.VALUE - 100) > 0.001"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rows_of(*db_,
                    "SELECT COUNT(*) FROM GV$SYSMETRIC_HISTORY WHERE METRIC_NAME = 'Host CPU Utilization (%)' AND "
                    "(VALUE < 0 OR VALUE > 100)"),
            std::vector<std::string>{"0"});
  // Metric names: group 2 for every metric with samples, group 3 for those
  // the short views show (database time per second among them).
  EXPECT_EQ(rows_of(*db_,
                    "SELECT GROUP_ID, COUNT(*) FROM V$METRICNAME WHERE METRIC_NAME IN ('Database Time Per Sec', "
                    "'Host CPU Utilization (%)') GROUP BY GROUP_ID ORDER BY 1"),
            (std::vector<std::string>{"2|2", "3|2"}));
}

// A service whose sessions are all held in one long call makes no calls
// while its DB time grows, so its time per call is left at 0; the calls
// per second are rounded to three decimals, which a long call multiplies.
TEST_F(DemoResource, ServicesHaveMinuteAndFiveSecondSamples) {
  EXPECT_EQ(rows_of(*db_,
                    "SELECT GROUP_ID, COUNT(DISTINCT SERVICE_NAME), MIN(INTSIZE_CSEC), "
                    "SUM(CASE WHEN CALLSPERSEC > 0 AND ABS(DBTIMEPERSEC - CALLSPERSEC * DBTIMEPERCALL / 10000) > "
                    "0.01 + 0.0005 * DBTIMEPERCALL / 10000 "
                    "THEN 1 ELSE 0 END) "
                    "FROM V$SERVICEMETRIC_HISTORY GROUP BY GROUP_ID ORDER BY 1"),
            (std::vector<std::string>{"6|5|6000|0", "10|5|500|0"}));
}

}  // namespace
}  // namespace orvex::simdb
