// The maintenance task sheet: the client/task join and its sort, the
// windows of the current task's group and its client's history following
// the current row, the durations in hours, the weekday, and an empty task
// list emptying both lower grids.

#include "halvard/scheduler/w_ins_scheduler_autotask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const DateTime kSat = DateTime::from_civil(2026, 3, 14, 6, 0, 0);  // a Saturday

class AutotaskSheet : public app::testing::SheetTest {
 protected:
  static void client(const char* name, const char* group) {
    insert("DBA_AUTOTASK_CLIENT", {{"CLIENT_NAME", name}, {"STATUS", "ENABLED"}, {"WINDOW_GROUP", group}});
  }
  static void task(const char* client, const char* name, const char* last_try_duration = nullptr) {
    app::testing::Fields f{{"CLIENT_NAME", client}, {"TASK_NAME", name}, {"STATUS", "ENABLED"}};
    if (last_try_duration) {
      f["LAST_TRY_DURATION"] = last_try_duration;
      f["LAST_TRY_DATE"] = Value(kSat.add_seconds(0.75));
    }
    insert("DBA_AUTOTASK_TASK", f);
  }
  static void window(const char* group, const char* name, const char* duration, Value last_start) {
    insert("DBA_SCHEDULER_WINGROUP_MEMBERS", {{"WINDOW_GROUP_NAME", group}, {"WINDOW_NAME", name}});
    insert("DBA_SCHEDULER_WINDOWS", {{"WINDOW_NAME", name}, {"DURATION", duration}, {"LAST_START_DATE", last_start}});
  }
  static void history(const char* client, const char* window, DateTime start, const char* duration) {
    insert("DBA_AUTOTASK_CLIENT_HISTORY", {{"CLIENT_NAME", client},
                                           {"WINDOW_NAME", window},
                                           {"WINDOW_START_TIME", Value(start)},
                                           {"WINDOW_DURATION", duration},
                                           {"WINDOW_END_TIME", Value(start.add_days(1))},
                                           {"JOBS_CREATED", 2}});
  }
  void SetUp() override {
    SheetTest::SetUp();
    client("sql tuning advisor", "GRP_SQ");
    client("auto optimizer stats collection", "GRP_OS");
    client("lonely client", "GRP_NONE");  // no task: not listed
    task("sql tuning advisor", "AUTO_SQL_TUNING_PROG");
    task("auto optimizer stats collection", "gather_stats_prog", "0 00:43:45.4");
    task("auto optimizer stats collection", "auto_index_prog");
    task("orphan client", "orphan_prog");  // no client: not listed
    insert("DBA_SCHEDULER_WINDOW_GROUPS", {{"WINDOW_GROUP_NAME", "GRP_OS"}, {"ENABLED", "TRUE"}, {"COMMENTS", "os"}});
    insert("DBA_SCHEDULER_WINDOW_GROUPS", {{"WINDOW_GROUP_NAME", "GRP_SQ"}, {"ENABLED", "TRUE"}});  // no members
    window("GRP_OS", "FRIDAY_WINDOW", "0 04:00:00", Value(kSat.add_seconds(-8 * 3600)));
    window("GRP_OS", "SATURDAY_WINDOW", "1 02:00:00", Value(kSat));
    window("GRP_OS", "NEW_WINDOW", "1 02:30:00", Value());  // never started
    history("auto optimizer stats collection", "FRIDAY_WINDOW", kSat.add_days(-8).add_seconds(16 * 3600), "1 02:30:00");
    history("auto optimizer stats collection", "SATURDAY_WINDOW", kSat.add_days(-7), "0 20:00:00");
    history("auto optimizer stats collection", "SATURDAY_WINDOW", kSat, "1 02:00:00");
    history("sql tuning advisor", "SATURDAY_WINDOW", kSat, "0 04:00:00");
  }
  w_ins_scheduler_autotask& open() { return open_sheet<w_ins_scheduler_autotask>("w_ins_scheduler_autotask"); }
};

TEST_F(AutotaskSheet, TasksWithTheirClientsAndTheFirstRowsWindowsAndHistory) {
  w_ins_scheduler_autotask& w = open();
  EXPECT_EQ(w.title(), "Scheduler Auto Task");
  EXPECT_EQ(w.st_1.shown_text(), "<Client & Task>");
  EXPECT_EQ(w.st_2.shown_text(), "<Window Group & Window>");
  EXPECT_THAT(values(w.dw_base, {"client_name", "task_name", "window_group"}),
              ElementsAre("auto optimizer stats collection|auto_index_prog|GRP_OS",
                          "auto optimizer stats collection|gather_stats_prog|GRP_OS",
                          "sql tuning advisor|AUTO_SQL_TUNING_PROG|GRP_SQ"));
  EXPECT_EQ(w.dw_base.display_text(2, "last_try_duration"), "2,625 ");  // 43 min 45.4 s
  EXPECT_EQ(w.dw_base.display_text(2, "last_try_date"), "2026-03-14 06:00:00");
  EXPECT_EQ(w.dw_base.display_text(1, "last_try_date"), "");

  // The group's windows, latest start first, the never started last; the
  // group's columns once; the whole duration in hours.
  EXPECT_THAT(values(w.dw_window, {"window_name", "start_day", "duration_hour"}),
              ElementsAre("SATURDAY_WINDOW|SAT|26", "FRIDAY_WINDOW|FRI|4", "NEW_WINDOW||26.5"));
  EXPECT_EQ(w.dw_window.display_text(3, "duration_hour"), "27 ");
  EXPECT_EQ(w.dw_window.display_text(2, "window_group_name"), "");
  EXPECT_EQ(w.dw_window.display_text(3, "last_start_date"), "");

  // The client's history, latest start first.
  EXPECT_THAT(values(w.dw_hist, {"window_name", "start_day", "duration_hour"}),
              ElementsAre("SATURDAY_WINDOW|SAT|26", "SATURDAY_WINDOW|SAT|20", "FRIDAY_WINDOW|FRI|26.5"));
  EXPECT_THAT(shown(w.dw_hist), ElementsAre("auto optimizer stats collection|SATURDAY_WINDOW|SAT|2026-03-14 06:00:00|"
                                            "2026-03-15 06:00:00|26 |2||",
                                            "||SAT|2026-03-07 06:00:00|2026-03-08 06:00:00|20 |2||",
                                            "|FRIDAY_WINDOW|FRI|2026-03-06 22:00:00|2026-03-07 22:00:00|27 |2||"));
}

TEST_F(AutotaskSheet, EveryMoveReloadsBothLowerGrids) {
  w_ins_scheduler_autotask& w = open();
  // The same client's other task: both grids read again, the same rows.
  auto statements = app::sqlnow.statements();
  ASSERT_TRUE(w.dw_base.user_select_row(2));
  EXPECT_EQ(app::sqlnow.statements(), statements + 2);
  EXPECT_EQ(w.dw_window.rowcount(), 3);
  EXPECT_EQ(w.dw_hist.rowcount(), 3);
  // A group without members, a client with history.
  ASSERT_TRUE(w.dw_base.user_select_row(3));
  EXPECT_EQ(w.dw_window.rowcount(), 0);
  EXPECT_THAT(values(w.dw_hist, {"client_name"}), ElementsAre("sql tuning advisor"));
  // A client without history.
  exec("DELETE FROM DBA_AUTOTASK_CLIENT_HISTORY WHERE CLIENT_NAME = 'sql tuning advisor'");
  ASSERT_TRUE(w.dw_base.user_select_row(1));
  ASSERT_TRUE(w.dw_base.user_select_row(3));
  EXPECT_EQ(w.dw_hist.rowcount(), 0);
  EXPECT_THAT(message_texts(), IsEmpty());
}

TEST_F(AutotaskSheet, ARetrievalWithoutTasksEmptiesTheLowerGrids) {
  w_ins_scheduler_autotask& w = open();
  ASSERT_GT(w.dw_hist.rowcount(), 0);
  exec("DELETE FROM DBA_AUTOTASK_TASK");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.dw_window.rowcount(), 0);
  EXPECT_EQ(w.dw_hist.rowcount(), 0);
}

}  // namespace
}  // namespace orvex::halvard
