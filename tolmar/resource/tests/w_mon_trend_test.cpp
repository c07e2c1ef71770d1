// The trend dashboard: node arguments, the last hour's merge and rounding
// of sample times, each trend's rule, the shared service graphs, the extra
// trend's radios, the graph-type command and what a refresh costs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_graph_type.h"
#include "tolmar/resource/tests/resource_fixture.h"
#include "tolmar/resource/w_mon_trend.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kCpu = "Host CPU Utilization (%)";
constexpr const char* kTps = "User Transaction Per Sec";

class TrendDashboard : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    instance(2);
    instance(3);
  }
  w_mon_trend& open() { return open_sheet<w_mon_trend>("w_mon_trend"); }
};

TEST_F(TrendDashboard, WithoutNodesEveryDisplayIsEmpty) {
  current(1, 3, kCpu, at(10, 29, 34), 25);
  session({{"INST_ID", 1}, {"SID", 10}});
  sample(1, 2, kCpu, at(10, 20, 7), 25);
  w_mon_trend& w = open();
  EXPECT_EQ(w.st_time.text(), "2026-03-15 10:29:49");
  for (const char* box : {"cbx_node1", "cbx_node2", "cbx_node3"}) drv.check(box, false);
  query();
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_EQ(w.dw_base.form_lines(1), (std::vector<std::vector<std::string>>{{"1", ""}, {"2", ""}, {"3", ""}}));
  EXPECT_EQ(w.dw_base.bar_width(1, "r_cpu_usage1"), 0);
  EXPECT_EQ(w.st_time.text(), "");
  EXPECT_THAT(shown(w.dw_sess), ElementsAre("||", "||", "||"));
  for (app::uo_datawindow* g : {&w.dw_cpu_trend, &w.dw_tps_trend, &w.dw_metric_trend, &w.dw_dbtime_ps})
    EXPECT_EQ(g->rowcount(), 0) << g->name();
}

TEST_F(TrendDashboard, TheCpuStripAndSessionCountsOfTheChosenInstances) {
  current(2, 3, kCpu, at(10, 29, 40), 62);
  current(2, 2, kCpu, at(10, 28, 23), 99);  // a minute sample: not the strip's
  const Fields app{{"SCHEMANAME", "APP"}, {"EVENT", "SQL*Net message from client"}};
  const auto with = [&](Fields f) {
    f.insert(app.begin(), app.end());
    return f;
  };
  session(with({{"INST_ID", 1}, {"SID", 10}, {"STATUS", "INACTIVE"}}));
  session(with({{"INST_ID", 2}, {"SID", 11}, {"BLOCKING_SESSION", 12}}));
  session(with({{"INST_ID", 2}, {"SID", 12}, {"STATUS", "INACTIVE"}}));
  session({{"INST_ID", 2}, {"SID", 13}, {"SCHEMANAME", "SYS"}, {"EVENT", "jobq slave wait"}});
  session(with({{"INST_ID", 2}, {"SID", 14}, {"TYPE", "BACKGROUND"}}));
  w_mon_trend& w = open();
  EXPECT_EQ(w.dw_base.form_lines(1), (std::vector<std::vector<std::string>>{{"1", ""}, {"2", "62.0%"}, {"3", ""}}));
  // 62 % of the 1001-unit frame: the bar stays inside it.
  EXPECT_NEAR(w.dw_base.bar_width(1, "r_cpu_usage2"), 620.62, 1e-9);
  // The current session (instance 1) is not counted; a count of 0 is empty.
  EXPECT_THAT(shown(w.dw_sess), ElementsAre("1 | | ", "2 |1 |1 ", "||"));
}

TEST_F(TrendDashboard, ShortSamplesRoundToTheirIntervalAndMinuteSamplesStopWhereTheyBegin) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, DateTime>> samples;  // instance, group, begin
    std::vector<std::string> labels;
    bool no_cpu = false;  // the CPU trend shows nothing: no short sample to stop its minute samples at
  };
  const std::vector<Case> cases{
      {"15 seconds: 08, 23, 38 to the next quarter, 53 to second 0 of its own minute",
       {{1, 3, at(10, 28, 8)}, {1, 3, at(10, 28, 23)}, {1, 3, at(10, 28, 38)}, {1, 3, at(10, 28, 53)}},
       {"10 28 00", "10 28 15", "10 28 30", "10 28 45"}},
      {"minute samples rounded before the first short time, none after",
       {{1, 2, at(10, 25, 41)}, {1, 2, at(10, 26, 29)}, {1, 2, at(10, 26, 41)}, {1, 3, at(10, 27, 15)},
        {1, 2, at(10, 27, 41)}},
       {"10 26", "10 27", "10 27 15"}},
      {"a minute sample's half minute rounds up", {{1, 2, at(10, 26, 30)}, {1, 2, at(10, 27, 29)}, {1, 3, at(10, 28, 15)}},
       {"10 27", "10 28 15"}},
      {"instances' samples that round alike are one point; the earliest short time of any",
       {{1, 3, at(10, 28, 4)}, {2, 3, at(10, 28, 12)}, {2, 2, at(10, 27, 23)}},
       {"10 27", "10 28 00", "10 28 15"}},
      {"no short sample: every minute sample already past, none for the CPU",
       {{1, 2, at(10, 28, 7)}, {1, 2, at(10, 29, 7)}, {1, 2, at(10, 29, 55)}},
       {"10 28", "10 29"},
       true},
      {"the hour begins at the minute an hour ago",
       {{1, 2, at(9, 29, 59)}, {1, 2, at(9, 30, 0)}, {1, 3, at(10, 29, 15)}},
       {"09 30", "10 29 15"}},
  };
  for (const Case& c : cases) {
    exec("DELETE FROM SIM$SYSMETRIC_HISTORY");
    for (const auto& [inst, group, begin] : c.samples) {
      sample(inst, group, kCpu, begin, 10);
      sample(inst, group, kTps, begin, 10);
    }
    w_mon_trend& w = open();
    for (app::uo_datawindow* g : {&w.dw_cpu_trend, &w.dw_tps_trend}) {
      std::vector<std::string> labels;
      for (const std::string& p : points(*g)) labels.push_back(p.substr(0, p.find('=')));
      const bool none = c.no_cpu && g == &w.dw_cpu_trend;
      EXPECT_EQ(labels, none ? std::vector<std::string>{} : c.labels) << c.what << " in " << g->name();
    }
    w.close();
  }
  // 5 seconds for the services: 57 to 55, 58 to second 0 of its own minute.
  exec("DELETE FROM SIM$SYSMETRIC_HISTORY");
  service(1, 10, "APP", at(10, 29, 2), 1, 1000);
  service(1, 10, "APP", at(10, 29, 3), 1, 1000);
  service(1, 10, "APP", at(10, 29, 57), 1, 1000);
  service(1, 10, "APP", at(10, 28, 58), 1, 1000);
  w_mon_trend& w = open();
  std::vector<std::string> labels;
  for (const std::string& p : points(w.dw_call_ps)) labels.push_back(p.substr(0, p.find('=')));
  EXPECT_THAT(labels, ElementsAre("10 28 00", "10 29 00", "10 29 05", "10 29 55"));
}

TEST_F(TrendDashboard, EachTrendAveragesOrSumsByItsMetric) {
  // Instances 1 and 2 at 10:28, instance 2 alone at 10:29.
  struct Metric {
    const char* name;
    double v1, v2, v2_alone;
  };
  const Metric metrics[] = {{kCpu, 20, 40, 30},
                            {kTps, 100, 50, 70},
                            {"Database Wait Time Ratio", 30, 50, 60},
                            {"Response Time Per Txn", 200, 400, 500},
                            {"Average Active Sessions", 3, 4, 5}};
  for (const Metric& m : metrics) {
    sample(1, 3, m.name, at(10, 28, 0), m.v1);
    sample(2, 3, m.name, at(10, 28, 0), m.v2);
    sample(2, 3, m.name, at(10, 29, 0), m.v2_alone);
  }
  w_mon_trend& w = open();
  EXPECT_THAT(points(w.dw_cpu_trend), ElementsAre("10 28 00=30", "10 29 00=30"));
  EXPECT_THAT(points(w.dw_tps_trend), ElementsAre("10 28 00=150", "10 29 00=70"));
  const auto extra = [&](const char* radio) {
    drv.click(radio);
    return points(w.dw_metric_trend);
  };
  EXPECT_THAT(extra("rb_wait_ratio"), ElementsAre("10 28 00=40", "10 29 00=60"));
  EXPECT_EQ(w.dw_metric_trend.describe("gr_1.values.dispattr.format"), "#,##0");
  // A ratio is never summed: the average over the instances present, in seconds.
  EXPECT_THAT(extra("rb_time"), ElementsAre("10 28 00=3", "10 29 00=5"));
  EXPECT_EQ(w.dw_metric_trend.describe("gr_1.values.dispattr.format"), "#,##0.000000");
  EXPECT_THAT(extra("rb_sess"), ElementsAre("10 28 00=7", "10 29 00=5"));
  EXPECT_EQ(w.dw_metric_trend.describe("gr_1.values.dispattr.format"), "#,##0.00");
  EXPECT_EQ(w.dw_metric_trend.getitem(1, "metric_unit"), Value());
  // A radio retrieves for the nodes ticked now; the other graphs wait for a refresh.
  drv.check("cbx_node1", false);
  EXPECT_THAT(extra("rb_wait_ratio"), ElementsAre("10 28 00=50", "10 29 00=60"));
  EXPECT_THAT(points(w.dw_tps_trend), ElementsAre("10 28 00=150", "10 29 00=70"));
}

TEST_F(TrendDashboard, TheServiceGraphsShareOneSetOfRows) {
  service(1, 6, "APP", at(10, 27, 7), 100, 2000);
  service(2, 6, "APP", at(10, 27, 23), 300, 6000);
  service(1, 6, "SYS$BACKGROUND", at(10, 27, 7), 1000, 100000);  // left out
  service(1, 6, "IDLE", at(10, 28, 7), 0, 5000);                  // no calls
  w_mon_trend& w = open();
  // DB time per second summed, in seconds (20 + 180 centiseconds); per call
  // weighted by the calls: (100 x 2000 + 300 x 6000) / 400 / 1e6 = 0.005 s,
  // and none without calls.
  EXPECT_THAT(points(w.dw_dbtime_ps), ElementsAre("10 27=2", "10 28=0"));
  EXPECT_THAT(points(w.dw_call_ps), ElementsAre("10 27=400", "10 28=0"));
  EXPECT_EQ(points(w.dw_dbtime_pc).front(), "10 27=0.005");
  EXPECT_EQ(w.dw_dbtime_pc.getitem(2, "dbtimepercall"), Value());
  EXPECT_EQ(w.dw_dbtime_pc.describe("gr_1.values.dispattr.format"), "#,##0.0000");
}

TEST_F(TrendDashboard, ExtraTrendOffEmptiesItsGraphUntilTickedAgain) {
  sample(1, 2, "Logical Reads Per Sec", at(10, 20, 7), 5000);
  w_mon_trend& w = open();
  EXPECT_EQ(w.dw_metric_trend.rowcount(), 1);
  drv.check("cbx_metric_trend", false);
  EXPECT_EQ(w.dw_metric_trend.rowcount(), 0);
  drv.click("rb_exec");
  query();
  EXPECT_EQ(w.dw_metric_trend.rowcount(), 0);
  drv.click("rb_gets");
  drv.check("cbx_metric_trend", true);
  EXPECT_EQ(w.dw_metric_trend.rowcount(), 1);
}

TEST_F(TrendDashboard, ARefreshRunsSixStatementsFiveWithoutTheExtraTrend) {
  w_mon_trend& w = open();
  std::uint64_t before = app::sqlnow.statements();
  query();
  EXPECT_EQ(app::sqlnow.statements() - before, 6u);
  drv.check("cbx_metric_trend", false);
  before = app::sqlnow.statements();
  query();
  EXPECT_EQ(app::sqlnow.statements() - before, 5u);
  // The timer refreshes the same way, with the interval read at ticking.
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 60);
  before = app::sqlnow.statements();
  drv.wait(60);
  EXPECT_EQ(app::sqlnow.statements() - before, 5u);
  drv.set("em_sec", "");
  drv.check("cbx_auto", false);
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 0);
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(TrendDashboard, TheGraphTypeOfTheCpuGraphGoesToAllSix) {
  w_mon_trend& w = open();
  const auto types = [&] {
    std::vector<std::string> out;
    for (app::uo_datawindow* g :
         {&w.dw_cpu_trend, &w.dw_tps_trend, &w.dw_metric_trend, &w.dw_dbtime_ps, &w.dw_call_ps, &w.dw_dbtime_pc})
      out.push_back(g->describe("gr_1.graphtype"));
    return out;
  };
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& win) {
    EXPECT_TRUE(dynamic_cast<app::w_com_graph_type&>(win).choose("Line"));
  });
  rt::runtime().user_action([] { app::frame().changegraphtype(); });
  EXPECT_EQ(types(), std::vector<std::string>(6, "12"));
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& win) {
    auto& chooser = dynamic_cast<app::w_com_graph_type&>(win);
    chooser.ddlb_type.user_pick("Pie");
    chooser.cb_cancel.user_click();
  });
  rt::runtime().user_action([] { app::frame().changegraphtype(); });
  EXPECT_EQ(types(), std::vector<std::string>(6, "12"));
  // The CPU graph's rows name no object: "TABLE" opens nothing.
  sample(1, 3, kCpu, at(10, 20, 7), 25);
  query();
  EXPECT_TRUE(w.dw_cpu_trend.user_menu(1, "TABLE"));
  EXPECT_THAT(opened_besides("w_mon_trend"), ElementsAre("w_com_graph_type", "w_com_graph_type"));
  EXPECT_TRUE(rt::runtime().errors().empty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
