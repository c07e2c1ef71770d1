// The resource monitor: the summary, the details of the current instance,
// the metric graph's last hour, the process list and its filter, the metric
// pick list and auto refresh.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_search.h"
#include "tolmar/resource/tests/resource_fixture.h"
#include "tolmar/resource/w_mon_res.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kCpu = "Host CPU Utilization (%)";

class ResourceMonitor : public ResourceTest {
 protected:
  w_mon_res& open() { return open_sheet<w_mon_res>("w_mon_res"); }

  // Two instances with memory, CPU samples and metric names.
  void two_instances() {
    instance(2);
    memory(1, 20000, 12000, 1000, 65536);
    memory(2, 20000, 12000, 2000, 65536);
    current(1, 2, kCpu, at(10, 28, 7), 40);
    current(1, 3, kCpu, at(10, 29, 34), 62.34);  // the newest of instance 1
    current(2, 3, kCpu, at(10, 29, 40), 10);
    for (const char* m : {"Database Time Per Sec", kCpu, "CPU Usage Per Sec"})
      insert("GV$METRICNAME", {{"INST_ID", 1}, {"GROUP_ID", 2}, {"METRIC_NAME", m}, {"METRIC_UNIT", std::string("unit of ") + m}});
  }
};

TEST_F(ResourceMonitor, TheSummaryShowsEachInstancesNewestCpuMemorySessionsAndLocks) {
  two_instances();
  instance(3);
  current(3, 3, kCpu, at(10, 29, 40), 50);  // no GV$SGA rows: drops out
  for (int sid : {10, 11, 12}) session({{"INST_ID", 1}, {"SID", sid}, {"STATUS", sid == 12 ? "INACTIVE" : "ACTIVE"}});
  session({{"INST_ID", 1}, {"SID", 2}, {"TYPE", "BACKGROUND"}});
  // The same session and object twice is one lock.
  for (const auto& [sid, obj] : {std::pair{10, 501}, {10, 501}, {11, 501}, {11, 502}})
    insert("GV$LOCKED_OBJECT", {{"INST_ID", 1}, {"SESSION_ID", sid}, {"OBJECT_ID", obj}});
  w_mon_res& w = open();
  // Instance 1 without the current session (its own row is there too);
  // instance 2 with none: empty counts.
  EXPECT_THAT(shown(w.dw_base), ElementsAre("1|62.3 %|50.4 %|2 |3 ", "2|10.0 %|51.9 %||"));
  EXPECT_EQ(w.st_now.text(), "2026-03-15 10:30:00");
  EXPECT_EQ(w.dw_base.getitemdatetime(1, "fr_time"), Value(at(10, 29, 34)));
  // Each bar is its column's width times the share.
  EXPECT_NEAR(w.dw_base.bar_width(1, "r_cpu_usage"), 805 * 0.6234, 1e-9);
  EXPECT_NEAR(w.dw_base.bar_width(2, "r_memory_usage"), 800 * (34000.0 / 65536), 1e-9);
}

TEST_F(ResourceMonitor, DetailsFollowTheCurrentRowAndTheFirstRowAfterARefresh) {
  two_instances();
  insert("GV$PGASTAT", {{"INST_ID", 2}, {"NAME", "total PGA inuse"}, {"VALUE", 1500.0 * 1048576}});
  insert("GV$PROCESS", {{"INST_ID", 2}, {"PID", 5}, {"PGA_ALLOC_MEM", 3.0 * 1048576}, {"PGA_USED_MEM", 2.0 * 1048576}});
  w_mon_res& w = open();
  EXPECT_EQ(w.ii_inst_id, 1);
  EXPECT_THAT(shown(w.dw_mem), ElementsAre("65,536 |SGA|Database Buffers|20,000 |30.5 % ",
                                           "65,536 |SGA|Variable Size|12,000 |18.3 % ",
                                           "65,536 |PGA|total PGA allocated|1,000 |1.5 % "));
  EXPECT_THAT(totals(w.dw_mem, {"db_mem", "mem_rate"}), ElementsAre("33,000 |50.4 % "));

  w.dw_base.user_select_row(2);
  EXPECT_EQ(w.ii_inst_id, 2);
  EXPECT_THAT(shown(w.dw_pga), ElementsAre("PGASTAT|2,000 |1,500 ", "PROCESS|3 |2 ", "PROCESS_MEMORY||",
                                           "SESSTAT (PGA)||", "SESSTAT (UGA)||"));
  // A refresh goes back to the first row's instance.
  query();
  EXPECT_EQ(w.ii_inst_id, 1);
  EXPECT_EQ(w.dw_pga.getitem(1, "alc_size"), Value(1000));
}

TEST_F(ResourceMonitor, TheMetricGraphMergesMinuteAndShortSamplesOfTheLastHour) {
  two_instances();
  struct Case {
    const char* what;
    std::vector<std::tuple<int, DateTime, double>> samples;  // group, begin, value
    std::vector<std::string> points;
  };
  const std::vector<Case> cases{
      {"minute samples begun before the first short one, then the short ones",
       {{2, at(10, 27, 7), 1}, {2, at(10, 28, 7), 2}, {3, at(10, 28, 4), 3}, {3, at(10, 28, 19), 4},
        {2, at(10, 29, 7), 5}},
       {"10 27 07=1", "10 28 04=3", "10 28 19=4"}},
      {"no short sample: every minute sample (not none)",
       {{2, at(10, 27, 7), 1}, {2, at(10, 28, 7), 2}},
       {"10 27 07=1", "10 28 07=2"}},
      {"the hour starts at the minute an hour ago; other groups are left out",
       {{2, at(9, 29, 59), 1}, {2, at(9, 30, 0), 2}, {5, at(10, 1, 0), 3}},
       {"09 30 00=2"}},
  };
  for (const Case& c : cases) {
    exec("DELETE FROM SIM$SYSMETRIC_HISTORY");
    for (const auto& [group, begin, value] : c.samples) sample(1, group, kCpu, begin, value);
    w_mon_res& w = open();
    EXPECT_EQ(points(w.dw_cpu_grp), c.points) << c.what;
    w.close();
  }
}

TEST_F(ResourceMonitor, TheLowerGridSwitchesBetweenTheMetricGraphAndTheProcessList) {
  two_instances();
  sample(1, 2, "Database Time Per Sec", at(10, 20, 7), 250);
  for (int pid : {2, 3, 4, 5}) {
    insert("GV$PROCESS", {{"INST_ID", 1},
                          {"PID", pid},
                          {"ADDR", "P" + std::to_string(pid)},
                          {"BACKGROUND", pid == 2 ? Value("1") : Value()},
                          {"PGA_ALLOC_MEM", pid * 1048576.0},
                          {"PGA_USED_MEM", 1048576.0}});
    if (pid != 5) session({{"INST_ID", 1}, {"SID", 100 + pid}, {"PADDR", "P" + std::to_string(pid)},
                           {"STATUS", pid == 3 ? "ACTIVE" : "INACTIVE"}});
  }
  insert("GV$PROCESS", {{"INST_ID", 1}, {"PID", 9}, {"PGA_ALLOC_MEM", 0}});  // holds no PGA
  w_mon_res& w = open();
  EXPECT_EQ(w.dw_pga_grp.dataobject(), "d_mon_res_metric_grp");
  EXPECT_EQ(w.dw_pga_grp.describe("gr_1.values.label"), "CentiSeconds Per Second");
  EXPECT_EQ(points(w.dw_pga_grp).size(), 1u);

  drv.click("cbx_process");
  EXPECT_EQ(w.dw_pga_grp.dataobject(), "d_mon_res_pga_process");
  EXPECT_TRUE(w.st_pga_dtl.visible() && w.cbx_bg.visible());
  EXPECT_FALSE(w.sle_stat_name.visible() || w.cb_stat_name.visible() || w.st_metric_unit.visible());
  // Background processes filtered out; the counts cover the rows shown.
  EXPECT_THAT(values(w.dw_pga_grp, {"pid"}), ElementsAre("3", "4", "5"));
  const std::vector<std::string> under{"alloc_mem", "pid", "background", "sid", "status"};
  EXPECT_THAT(totals(w.dw_pga_grp, under), ElementsAre("12 |3||2|1"));
  drv.click("cbx_bg");
  EXPECT_THAT(totals(w.dw_pga_grp, under), ElementsAre("14 |4|1|3|1"));

  // Back to the graph: the metric is kept, the label is the stored one until
  // the next row change sets the unit again.
  drv.click("cbx_process");
  EXPECT_EQ(w.dw_pga_grp.dataobject(), "d_mon_res_metric_grp");
  EXPECT_EQ(w.is_metric_name, "Database Time Per Sec");
  EXPECT_EQ(w.dw_pga_grp.describe("gr_1.values.label"), "Value");
  w.dw_base.user_select_row(2);
  EXPECT_EQ(w.dw_pga_grp.describe("gr_1.values.label"), "CentiSeconds Per Second");
}

TEST_F(ResourceMonitor, TypedTextCompletesFromTheMetricNamesAndThePickListSetsTheMetric) {
  two_instances();
  sample(1, 2, kCpu, at(10, 20, 7), 33);
  w_mon_res& w = open();
  std::vector<std::string> listed;
  rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& win) {
    auto& list = dynamic_cast<app::w_com_search&>(win);
    listed = list.entries();
    list.cb_cancel.user_click();
  });
  // One metric name holds it: the box completes, nothing else changes.
  drv.set("sle_stat_name", "utiliz");
  EXPECT_EQ(w.sle_stat_name.text(), kCpu);
  EXPECT_EQ(w.is_metric_name, "Database Time Per Sec");
  EXPECT_TRUE(listed.empty());
  // Several: the pick list opens on the text; cancelling changes nothing.
  drv.set("sle_stat_name", "cpu");
  EXPECT_THAT(listed, ElementsAre("CPU Usage Per Sec", kCpu));
  EXPECT_EQ(w.st_metric_unit.text(), "CentiSeconds Per Second");
  // None (a statistic's name is no metric): nothing happens.
  listed.clear();
  drv.set("sle_stat_name", "session pga memory");
  EXPECT_EQ(w.sle_stat_name.text(), "session pga memory");
  EXPECT_TRUE(listed.empty());

  rt::runtime().set_modal_handler("w_com_search", [](rt::Window& win) {
    EXPECT_TRUE(dynamic_cast<app::w_com_search&>(win).choose(kCpu));
  });
  drv.set("sle_stat_name", "");
  drv.click("cb_stat_name");
  EXPECT_EQ(w.sle_stat_name.text(), kCpu);
  EXPECT_EQ(w.st_metric_unit.text(), std::string("unit of ") + kCpu);
  EXPECT_EQ(w.is_metric_name, kCpu);
  EXPECT_EQ(w.dw_pga_grp.describe("gr_1.values.label"), std::string("unit of ") + kCpu);
  EXPECT_THAT(points(w.dw_pga_grp), ElementsAre("10 20 07=33"));
  EXPECT_TRUE(app::gst_parm.str.empty());
}

TEST_F(ResourceMonitor, AutoRefreshReadsTheIntervalWhenTickedAndNeedsOne) {
  two_instances();
  w_mon_res& w = open();
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 60);
  drv.set("em_sec", "5");
  EXPECT_EQ(w.timer_interval(), 60);
  const std::uint64_t before = app::sqlnow.statements();
  drv.wait(60);
  // A refresh: the summary and the details of its first row.
  EXPECT_EQ(app::sqlnow.statements() - before, 5u);
  drv.check("cbx_auto", false);
  EXPECT_EQ(w.timer_interval(), 0);
  for (const char* text : {"", "0"}) {
    drv.set("em_sec", text);
    drv.check("cbx_auto", true);
    EXPECT_EQ(w.timer_interval(), 0) << text;
    drv.check("cbx_auto", false);
  }
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(ResourceMonitor, TableOnRowsThatNameNoObjectOpensNothing) {
  two_instances();
  sample(1, 2, kCpu, at(10, 20, 7), 33);
  w_mon_res& w = open();
  ASSERT_GT(w.dw_cpu_grp.rowcount(), 0);
  ASSERT_GT(w.dw_mem.rowcount(), 0);
  EXPECT_TRUE(w.dw_cpu_grp.user_menu(1, "TABLE"));
  EXPECT_TRUE(w.dw_mem.user_menu(1, "TABLE"));
  EXPECT_TRUE(opened_besides("w_mon_res").empty());
  EXPECT_TRUE(message_texts().empty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
