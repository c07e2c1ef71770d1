// The repository analysis sheet: its form and layout, opening, the period
// and the three top lists, the snapshot list, the hourly graph and the two
// hand-overs, on small seeded repositories.

#include "halvard/repository/w_ins_mawr_analysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/repository/tests/mawr_fixture.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/w_com_graph_type.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::MawrTest;

class MawrAnalysis : public MawrTest {
 protected:
  void SetUp() override {
    MawrTest::SetUp();
    set_clock(DateTime::from_civil(2026, 12, 3, 14, 30, 0));
    object("SYSTEM", "MAWR_CONTROL", "TABLE");
  }

  w_ins_mawr_analysis& open() { return open_sheet<w_ins_mawr_analysis>("w_ins_mawr_analysis"); }

  // A snapshot of an hour of a day of December 2026, in both views, with
  // its "DB time", "DB CPU" and read statistics unless left out.
  struct Snap {
    long id;
    int day;
    int hour;
    Value db_time = 100.0;
    Value db_cpu = 40.0;
    Value logical = 1000.0;
    Value physical = 100.0;
  };
  static void snap(const Snap& s) {
    char date[9], hour[3];
    std::snprintf(date, sizeof date, "202612%02d", s.day);
    std::snprintf(hour, sizeof hour, "%02d", s.hour);
    const DateTime fr = DateTime::from_civil(2026, 12, s.day, s.hour, 0, 0);
    const DateTime to = DateTime::from_civil(2026, 12, s.day, s.hour, 59, 59);
    insert("AWR_SNAP", {{"SNAP_ID", s.id}, {"FR_TIME", fr}, {"TO_TIME", to}, {"SNAP_DATE", date},
                        {"SNAP_HOUR", hour}, {"SNAP_DAY", "THU"}, {"ELAP_TIME", 3599.0}});
    insert("AWR_STAT", {{"SNAP_ID", s.id}, {"FR_TIME", fr}, {"TO_TIME", to}, {"SNAP_DATE", date},
                        {"SNAP_HOUR", hour}, {"SNAP_DAY", "THU"}, {"ELAP_TIME", 3599.0}, {"DB_TIME", s.db_time},
                        {"CPU_TIME", s.db_cpu}, {"CPU_USAGE", 10.0 * s.hour + s.day}});
    auto stat = [&](const char* type, const char* name, const Value& v) {
      if (v.is_null()) return;
      insert("MAWR_SYSSTAT", {{"SNAP_ID", s.id}, {"STAT_TYPE", type}, {"STAT_NAME", name}, {"VALUE", v}});
    };
    stat("TIME", "DB time", s.db_time);
    stat("TIME", "DB CPU", s.db_cpu);
    stat("STAT", "session logical reads", s.logical);
    stat("STAT", "physical reads", s.physical);
  }
  static void sql(long snap_id, const char* sql_id, const Value& elapsed, const Value& execs = 2.0,
                  const char* module = "APP") {
    insert("MAWR_SQLSTAT", {{"SNAP_ID", snap_id}, {"SQL_ID", sql_id}, {"EXECUTIONS", execs},
                            {"ROWS_PROCESSED", 10.0}, {"ELAPSED_TIME", elapsed}, {"CPU_TIME", 1.0},
                            {"BUFFER_GETS", 7.0}, {"DISK_READS", 3.0}, {"MODULE", module}});
  }
  static void seg(long snap_id, const char* owner, const char* name, double logical) {
    insert("MAWR_SEGSTAT", {{"SNAP_ID", snap_id}, {"TABLE_OWNER", owner}, {"TABLE_NAME", name},
                            {"LOGICAL_READS", logical}, {"PHYSICAL_READS", 10.0}, {"DB_BLOCK_CHANGES", 1.0},
                            {"ROW_LOCK_WAITS", 0.0}});
  }
  static void event(long snap_id, double id, const char* name, double wait) {
    insert("MAWR_SYSSTAT",
           {{"SNAP_ID", snap_id}, {"STAT_TYPE", "EVENT"}, {"STAT_ID", id}, {"STAT_NAME", name}, {"VALUE", wait}});
  }

  static void period(w_ins_mawr_analysis& w, const char* fr_dt, const char* to_dt, const char* fr_tm,
                     const char* to_tm, const char* topn = "30") {
    w.em_fr_dt.set_text(fr_dt);
    w.em_to_dt.set_text(to_dt);
    w.em_fr_tm.set_text(fr_tm);
    w.em_to_tm.set_text(to_tm);
    w.em_topn.set_text(topn);
  }
};

TEST_F(MawrAnalysis, Smoke) {
  snap({1, 1, 9});
  snap({2, 1, 10});
  sql(1, "a", 5.0);
  sql(2, "b", 7.0);
  seg(1, "APP", "T1", 5);
  event(1, 11, "db file sequential read", 30);
  auto& w = open();
  period(w, "2026-12-01", "2026-12-03", "00", "23");
  query();
  for (auto& l : shown(w.dw_base)) std::cerr << l << "\n";
  for (auto& l : shown(*w.idw_sql)) std::cerr << l << "\n";
  for (auto& l : shown(*w.idw_tab)) std::cerr << l << "\n";
  for (auto& l : shown(*w.idw_evt)) std::cerr << l << "\n";
  w.dw_base.user_double_click_row(1, "cpu_usage");
  for (auto& l : values(*w.idw_grp, {"hr", "db_time"})) std::cerr << l << "\n";
  std::cerr << w.idw_grp->describe("gr_1.title") << "\n";
  for (auto& m : message_texts()) std::cerr << m << "\n";
}

}  // namespace
}  // namespace orvex::halvard
