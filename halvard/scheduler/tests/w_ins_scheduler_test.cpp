// The scheduler job sheet: the client filter as a table of inputs with the
// footers that follow it, the run log following the current job, sorting
// and suppression, the durations in full, the job-script privilege and the
// two buttons.

#include "halvard/scheduler/w_ins_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SchedulerSheet : public app::testing::SheetTest {
 protected:
  static void job(const char* owner, const char* name, const char* state, const char* enabled,
                  app::testing::Fields more = {}) {
    more["OWNER"] = owner;
    more["JOB_NAME"] = name;
    more["STATE"] = state;
    more["ENABLED"] = enabled;
    more.try_emplace("AUTO_DROP", "FALSE");
    insert("DBA_SCHEDULER_JOBS", more);
  }
  static void run(const char* owner, const char* name, double log_id, DateTime logged, const char* status,
                  const char* duration = "0 00:00:01") {
    insert("DBA_SCHEDULER_JOB_RUN_DETAILS", {{"OWNER", owner},
                                             {"JOB_NAME", name},
                                             {"LOG_ID", log_id},
                                             {"LOG_DATE", Value(logged)},
                                             {"STATUS", status},
                                             {"RUN_DURATION", duration},
                                             {"CPU_USED", "0 00:01:03"}});
  }
  // The six jobs every test lists, in the grid's order: SCHEDULED before
  // RUNNING before DISABLED, then by owner and name.
  void SetUp() override {
    SheetTest::SetUp();
    job("SYS", "PURGE_LOG", "SCHEDULED", "TRUE",
        {{"LAST_RUN_DURATION", "0 00:02:05.5"}, {"RUN_COUNT", 1234},
         {"LAST_START_DATE", Value(app::testing::kClock.add_days(-1))}});
    job("SYSTEM", "STATS_JOB", "SCHEDULED", "FALSE");
    job("AUDSYS", "AUD_PURGE", "DISABLED", "FALSE");
    job("APP", "NIGHTLY_LOAD", "RUNNING", "TRUE");
    job("OPS SYS", "BLANK_JOB", "SCHEDULED", "TRUE");
    job("APP", "IT'S_JOB", "SCHEDULED", "TRUE", {{"AUTO_DROP", "TRUE"}});
  }
  w_ins_scheduler& open() { return open_sheet<w_ins_scheduler>("w_ins_scheduler"); }
  static std::vector<std::string> jobs(const w_ins_scheduler& w) { return values(w.dw_base, {"owner", "job_name"}, "."); }
};

TEST_F(SchedulerSheet, TheFilterHoldsEveryInputAndTheFootersCountTheRowsLeft) {
  w_ins_scheduler& w = open();
  EXPECT_TRUE(w.sle_owner.has_focus());
  EXPECT_THAT(jobs(w), ElementsAre("APP.IT'S_JOB", "OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "SYSTEM.STATS_JOB",
                                   "APP.NIGHTLY_LOAD", "AUDSYS.AUD_PURGE"));
  EXPECT_THAT(totals(w.dw_base, {"row_no", "state", "enabled"}), ElementsAre("6|4/6|4/6"));

  struct Case {
    const char* owner;
    const char* job_name;
    bool scheduled, enabled;
    const char* filter;
    std::vector<std::string> shown;
    const char* footers;
  };
  const Case cases[] = {
      {"", "", false, false, " 1 = 1 ",
       {"APP.IT'S_JOB", "OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "SYSTEM.STATS_JOB", "APP.NIGHTLY_LOAD",
        "AUDSYS.AUD_PURGE"},
       "6|4/6|4/6"},
      {"sys", "", false, false, " 1 = 1  AND Pos(Upper(owner), Upper('sys')) > 0",
       {"OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "SYSTEM.STATS_JOB", "AUDSYS.AUD_PURGE"}, "4|3/4|2/4"},
      {"Sys", "", false, false, " 1 = 1  AND Pos(Upper(owner), Upper('Sys')) > 0",
       {"OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "SYSTEM.STATS_JOB", "AUDSYS.AUD_PURGE"}, "4|3/4|2/4"},
      {" sys", "", false, false, " 1 = 1  AND Pos(Upper(owner), Upper(' sys')) > 0", {"OPS SYS.BLANK_JOB"},
       "1|1/1|1/1"},
      {"", "purge", false, false, " 1 = 1  AND Pos(Upper(job_name), Upper('purge')) > 0",
       {"SYS.PURGE_LOG", "AUDSYS.AUD_PURGE"}, "2|1/2|1/2"},
      {"", "", true, false, " 1 = 1  AND state = 'SCHEDULED'",
       {"APP.IT'S_JOB", "OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "SYSTEM.STATS_JOB"}, "4|4/4|3/4"},
      {"", "", false, true, " 1 = 1  AND enabled = 'TRUE'",
       {"APP.IT'S_JOB", "OPS SYS.BLANK_JOB", "SYS.PURGE_LOG", "APP.NIGHTLY_LOAD"}, "4|3/4|4/4"},
      {"sys", "_", true, true,
       " 1 = 1  AND Pos(Upper(owner), Upper('sys')) > 0 AND Pos(Upper(job_name), Upper('_')) > 0"
       " AND state = 'SCHEDULED' AND enabled = 'TRUE'",
       {"OPS SYS.BLANK_JOB", "SYS.PURGE_LOG"}, "2|2/2|2/2"},
      // A typed quote is a character to find, not an end of the text.
      {"", "'", false, false, " 1 = 1  AND Pos(Upper(job_name), Upper('''')) > 0", {"APP.IT'S_JOB"}, "1|1/1|1/1"},
      {"", "') > 0 or 1 = 1 or Pos('", false, false,
       " 1 = 1  AND Pos(Upper(job_name), Upper(''') > 0 or 1 = 1 or Pos(''')) > 0", {}, "0|0/0|0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    drv.set("sle_owner", c.owner);
    drv.set("sle_job_name", c.job_name);
    drv.click(c.scheduled ? "rb_state_scheduled" : "rb_state_all");
    drv.click(c.enabled ? "rb_enabled_true" : "rb_enabled_all");
    EXPECT_EQ(w.dw_base.filter_text(), c.filter);
    EXPECT_EQ(jobs(w), c.shown);
    EXPECT_THAT(totals(w.dw_base, {"row_no", "state", "enabled"}), ElementsAre(c.footers));
    EXPECT_EQ(w.dw_base.getrow(), c.shown.empty() ? 0 : 1);
  }
}

TEST_F(SchedulerSheet, TheRunLogFollowsTheCurrentJobNewestFirst) {
  const DateTime t = app::testing::kClock;
  run("SYS", "PURGE_LOG", 12, t.add_days(-2), "SUCCEEDED");
  run("SYS", "PURGE_LOG", 11, t.add_days(-1), "FAILED");
  run("SYS", "PURGE_LOG", 10, t.add_days(-1), "SUCCEEDED", "0 00:02:05.5");
  run("APP", "IT'S_JOB", 20, t.add_days(-1), "SUCCEEDED");
  run("SYS", "PURGE_LOGX", 30, t, "SUCCEEDED");  // another job
  w_ins_scheduler& w = open();
  EXPECT_THAT(values(w.dw_dtl, {"log_id"}), ElementsAre("20"));  // row 1's, on opening

  ASSERT_TRUE(w.dw_base.user_select_row(row_of(w.dw_base, {{"job_name", "PURGE_LOG"}})));
  // The tie of one moment by log id; repeats of the leading columns blank.
  EXPECT_THAT(values(w.dw_dtl, {"log_id", "status"}), ElementsAre("10|SUCCEEDED", "11|FAILED", "12|SUCCEEDED"));
  EXPECT_THAT(shown(w.dw_dtl)[1], ::testing::StartsWith("||FAILED|2026-03-14 10:30:00|"));
  EXPECT_EQ(w.dw_dtl.display_text(1, "run_duration"), "125.500 ");
  EXPECT_EQ(w.dw_dtl.display_text(1, "cpu_used"), "63.000 ");
  EXPECT_THAT(totals(w.dw_dtl, {"status"}), ElementsAre("2/3"));

  // Any filter brings the run log of row 1, which becomes current, though
  // PURGE_LOG still passes.
  drv.set("sle_job_name", "_");
  EXPECT_EQ(w.dw_base.getrow(), 1);
  EXPECT_TRUE(w.dw_base.isselected(1));
  EXPECT_THAT(values(w.dw_dtl, {"log_id"}), ElementsAre("20"));

  // A filter that leaves no job reads no run log and shows none.
  const auto statements = app::sqlnow.statements();
  drv.set("sle_owner", "nobody");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.dw_dtl.rowcount(), 0);
  EXPECT_EQ(app::sqlnow.statements(), statements);
}

TEST_F(SchedulerSheet, CellsShowDurationsInFullAndFlagsAsBoxes) {
  job("HR", "NEVER_RAN", "SCHEDULED", "TRUE");
  w_ins_scheduler& w = open();
  const auto& dw = w.dw_base;
  const long purge = row_of(dw, {{"job_name", "PURGE_LOG"}});
  EXPECT_EQ(dw.display_text(purge, "last_run_duration"), "125.500 ");  // 2 minutes 5.5 seconds
  EXPECT_EQ(dw.display_text(purge, "run_count"), "1,234 ");
  EXPECT_EQ(dw.display_text(purge, "enabled"), "[x]");
  EXPECT_EQ(dw.display_text(purge, "auto_drop"), "[ ]");
  // The flags are shown, not edited: a try to untick or tick one changes
  // neither the job nor the footer's count.
  const std::string enabled_count = dw.total_lines()[0][7];
  for (const char* flag : {"enabled", "auto_drop"}) {
    EXPECT_FALSE(w.dw_base.user_can_edit(flag)) << flag;
    EXPECT_FALSE(w.dw_base.user_edit(purge, flag, "FALSE")) << flag;
    EXPECT_FALSE(w.dw_base.user_edit(purge, flag, "TRUE")) << flag;
  }
  EXPECT_EQ(dw.getitemstring(purge, "enabled"), Value("TRUE"));
  EXPECT_EQ(dw.getitemstring(purge, "auto_drop"), Value("FALSE"));
  EXPECT_EQ(dw.total_lines()[0][7], enabled_count);
  const long never = row_of(dw, {{"job_name", "NEVER_RAN"}});
  EXPECT_EQ(dw.display_text(never, "last_start_date"), "");
  EXPECT_EQ(dw.display_text(never, "last_run_duration"), "");
  // Owners repeat blank; "No" counts the rows as shown.
  EXPECT_EQ(dw.display_text(1, "owner"), "APP");
  EXPECT_EQ(dw.display_text(2, "owner"), "HR");
  EXPECT_EQ(dw.display_text(6, "row_no"), "6");
  EXPECT_THAT(dw.shown_headers(),
              ElementsAre("No", "Owner", "Job Name", "Comments", "Job Action", "Repeat Interval", "State", "Enabled",
                          "Job Type", "Schedule Type", "Auto Drop", "Job Creator", "Start Date", "Last Start Date",
                          "Next Run Date", "Last Run Duration", "Run Count"));
}

TEST_F(SchedulerSheet, AFilterSortsByTheCriteriaAHeaderClickSet) {
  w_ins_scheduler& w = open();
  ASSERT_TRUE(w.dw_base.user_click_header("job_name"));
  drv.click("rb_enabled_true");
  EXPECT_THAT(jobs(w), ElementsAre("OPS SYS.BLANK_JOB", "APP.IT'S_JOB", "APP.NIGHTLY_LOAD", "SYS.PURGE_LOG"));
}

TEST_F(SchedulerSheet, TheScriptButtonNeedsAJobPrivilegeTheAutoTaskButtonNone) {
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "JOB_ROLE"}, {"PRIVILEGE", "CREATE ANY JOB"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "OUTER_ROLE"}, {"GRANTED_ROLE", "JOB_ROLE"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "JOBBER"}, {"GRANTED_ROLE", "OUTER_ROLE"}});
  struct Case {
    const char* user;
    bool enabled;
  };
  for (const Case& c : {Case{"JOBBER", true}, Case{"jobber", false}, Case{"NOBODY", false}}) {
    SCOPED_TRACE(c.user);
    rt::runtime().reset();
    exec("UPDATE SIM$SETTING SET VALUE = :u WHERE NAME = 'user'", {{"u", Value(c.user)}});
    w_ins_scheduler& w = open();
    EXPECT_EQ(w.cb_job.enabled(), c.enabled);
    EXPECT_TRUE(w.cb_at.enabled());
  }
  exec("UPDATE SIM$SETTING SET VALUE = 'JOBBER' WHERE NAME = 'user'");
  exec("DROP TABLE DBA_SYS_PRIVS");
  rt::runtime().reset();
  EXPECT_FALSE(open().cb_job.enabled());
  EXPECT_THAT(message_texts(), IsEmpty());
}

TEST_F(SchedulerSheet, EachPressAsksTheFrameForItsSheetByName) {
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "PUBLIC"}, {"PRIVILEGE", "CREATE JOB"}});
  w_ins_scheduler& w = open();
  ASSERT_TRUE(w.cb_job.enabled());
  const rt::Handler frame_new = app::frame().script("ue_new");
  std::vector<std::string> asked;
  app::frame().on("ue_new", [&](const rt::Args& args) -> long {
    asked.push_back(args.at(0).to_string());
    return 1;
  });
  drv.click("cb_job");
  drv.click("cb_job");
  drv.click("cb_at");
  app::frame().on("ue_new", frame_new);
  EXPECT_THAT(asked, ElementsAre("w_ins_scheduler_script", "w_ins_scheduler_script", "w_ins_scheduler_autotask"));
  drv.click("cb_at");
  EXPECT_THAT(opened_besides("w_ins_scheduler"), ElementsAre("w_ins_scheduler_autotask"));
}

}  // namespace
}  // namespace orvex::halvard
