// "Script Generate" and "Script Copy": the checks and their order, the
// values of the job, the repeat interval of each frequency, the layout of
// the block, single quotes doubled, and the copy to the clipboard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/scheduler/tests/script_sheet.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class JobScript : public ScriptSheet {};

// The example job: test_job, the action NULL, enabled, dropped after its
// run, started at once, no memo.
const char kExample[] =
    "BEGIN\r\n"
    "    DBMS_SCHEDULER.CREATE_JOB\r\n"
    "         (JOB_NAME        => 'TEST_JOB'\r\n"
    "         ,JOB_TYPE        => 'PLSQL_BLOCK'\r\n"
    "         ,JOB_ACTION      => 'BEGIN NULL; END;'\r\n"
    "         ,START_DATE      => SYSTIMESTAMP\r\n"
    "         ,ENABLED         => TRUE\r\n"
    "         ,AUTO_DROP       => TRUE\r\n"
    "         );\r\n"
    "END;\r\n"
    "/\r\n";

TEST_F(JobScript, ATemporaryJobGivesTheBlockByteForByte) {
  w_ins_scheduler_script& w = open();
  drv.set("sle_job_name", "test_job");
  lines(w, {"NULL"});
  const std::string script = generate(w);
  EXPECT_EQ(script, kExample);
  EXPECT_EQ(script.size(), 307u);
  EXPECT_THAT(message_texts(), IsEmpty());
  // The same form gives the same text; it replaces the one before.
  EXPECT_EQ(generate(w), kExample);
  drv.set("sle_job_name", "other_job");
  EXPECT_EQ(generate(w).find("TEST_JOB"), std::string::npos);
}

// Counts the lines of the block (each ends in CR LF).
long line_count(const std::string& script) {
  long n = 0;
  for (std::size_t at = script.find("\r\n"); at != std::string::npos; at = script.find("\r\n", at + 2)) ++n;
  return n;
}

TEST_F(JobScript, TheRepeatIntervalAndCommentsLinesComeOnlyWithTheirValues) {
  const struct {
    bool regular;
    const char* memo;
    long lines;
    const char* after_action;   // the parameter of the line after JOB_ACTION
    const char* before_close;   // the parameter of the line before ");"
  } cases[] = {
      {false, "", 11, "START_DATE", "AUTO_DROP"},
      {false, "nightly", 12, "START_DATE", "COMMENTS"},
      {true, "", 12, "REPEAT_INTERVAL", "AUTO_DROP"},
      {true, "nightly", 13, "REPEAT_INTERVAL", "COMMENTS"},
  };
  for (const auto& c : cases) {
    w_ins_scheduler_script& w = open();
    drv.set("sle_job_name", "job");
    lines(w, {"NULL"});
    if (c.regular) regular(w, "DAILY");
    if (*c.memo) drv.set("sle_memo", c.memo);
    const std::string script = generate(w);
    EXPECT_EQ(line_count(script), c.lines) << script;
    // Every line's parameter name starts in column 11, "=>" in column 27.
    std::vector<std::string> names;
    for (std::size_t at = script.find("\r\n") + 2; at < script.size(); at = script.find("\r\n", at) + 2) {
      const std::string line = script.substr(at, script.find("\r\n", at) - at);
      if (line.size() > 10 && line.substr(0, 9) == std::string(9, ' ') && line.find("=>") != std::string::npos) {
        EXPECT_EQ(line.find("=>"), 26u) << line;
        names.push_back(line.substr(10, line.find(' ', 10) - 10));
      }
    }
    const auto action = std::find(names.begin(), names.end(), "JOB_ACTION");
    ASSERT_NE(action, names.end());
    EXPECT_EQ(*(action + 1), c.after_action);
    EXPECT_EQ(names.back(), c.before_close);
    EXPECT_EQ(script.rfind("BEGIN\r\n", 0), 0u);
    EXPECT_EQ(script.substr(script.size() - 22), "         );\r\nEND;\r\n/\r\n");
    w.close();
  }
}

TEST_F(JobScript, TheActionJoinsItsLinesEachEndedBySemicolon) {
  const struct {
    std::vector<std::string> rows;
    const char* action;
  } cases[] = {
      {{"NULL"}, "BEGIN NULL; END;"},
      {{"x := 1", "COMMIT;"}, "BEGIN x := 1; COMMIT; END;"},
      {{"x := 1  "}, "BEGIN x := 1  ; END;"},       // ";" after the blanks
      {{"COMMIT;  "}, "BEGIN COMMIT;   END;"},       // blanks after ";" kept
      {{"   "}, "BEGIN    ; END;"},                 // blanks are text to the host
      {{"  a  'b'  c"}, "BEGIN   a  ''b''  c; END;"},  // as typed, its quotes doubled
  };
  for (const auto& c : cases) {
    w_ins_scheduler_script& w = open();
    drv.set("sle_job_name", "job");
    lines(w, c.rows);
    EXPECT_EQ(line_of(generate(w), "JOB_ACTION"), std::string(",JOB_ACTION      => '") + c.action + "'");
    w.close();
  }
}

TEST_F(JobScript, ALineStillBeingTypedIsPartOfTheAction) {
  w_ins_scheduler_script& w = open();
  drv.set("sle_job_name", "job");
  w.dw_base.set_edit_text(1, "str", "pkg.run");  // typed, not yet accepted
  EXPECT_THAT(generate(w), HasSubstr("'BEGIN pkg.run; END;'"));
}

// The values: the job name upper-cased as typed, the flags, the start.
TEST_F(JobScript, TheJobsValuesAreTakenFromTheForm) {
  w_ins_scheduler_script& w = open();
  drv.set("sle_job_name", " my_job ");
  lines(w, {"NULL"});
  drv.check("cbx_enabled", false);
  drv.check("cbx_auto_drop", false);
  drv.set("sle_memo", "  two blanks  ");
  std::string script = generate(w);
  EXPECT_THAT(script, HasSubstr("(JOB_NAME        => ' MY_JOB '\r\n"));
  EXPECT_EQ(line_of(script, "ENABLED"), ",ENABLED         => FALSE");
  EXPECT_EQ(line_of(script, "AUTO_DROP"), ",AUTO_DROP       => FALSE");
  EXPECT_EQ(line_of(script, "COMMENTS"), ",COMMENTS        => '  two blanks  '");
  EXPECT_EQ(line_of(script, "START_DATE"), ",START_DATE      => SYSTIMESTAMP");

  // The scheduled start: the edit's text exactly, also a time in the past.
  drv.click("rb_start_sched");
  drv.set("em_start_time", "2020-06-19 01:30:00");
  script = generate(w);
  EXPECT_EQ(line_of(script, "START_DATE"),
            ",START_DATE      => CAST(TO_DATE('2020-06-19 01:30:00', 'YYYY-MM-DD HH24:MI:SS') AS TIMESTAMP)");
  // Only the immediate button decides, not whether the edit is enabled.
  w.em_start_time.set_enabled(false);
  EXPECT_THAT(generate(w), HasSubstr("CAST(TO_DATE('2020-06-19 01:30:00'"));
  drv.click("rb_start_immed");
  EXPECT_EQ(line_of(generate(w), "START_DATE"), ",START_DATE      => SYSTIMESTAMP");

  // A regular job always gets FALSE for auto drop.
  drv.click("rb_style_temp");
  EXPECT_EQ(line_of(generate(w), "AUTO_DROP"), ",AUTO_DROP       => TRUE");
  regular(w, "SECONDLY");
  EXPECT_EQ(line_of(generate(w), "AUTO_DROP"), ",AUTO_DROP       => FALSE");
}

TEST_F(JobScript, EveryQuotedValueHasItsQuotesDoubled) {
  w_ins_scheduler_script& w = open();
  drv.set("sle_job_name", "o'brien");
  lines(w, {"pkg.log('start')"});
  drv.set("sle_memo", "it's");
  const std::string script = generate(w);
  EXPECT_THAT(script, HasSubstr("(JOB_NAME        => 'O''BRIEN'\r\n"));
  EXPECT_EQ(line_of(script, "JOB_ACTION"), ",JOB_ACTION      => 'BEGIN pkg.log(''start''); END;'");
  EXPECT_EQ(line_of(script, "COMMENTS"), ",COMMENTS        => 'it''s'");
  // The start time cannot hold a quote through its mask; its text is
  // written through the same rule all the same.
  drv.click("rb_start_sched");
  EXPECT_THAT(generate(w), HasSubstr("TO_DATE('2026-03-15 10:30:00', 'YYYY-MM-DD HH24:MI:SS')"));
}

// --- the checks ---------------------------------------------------------------------

TEST_F(JobScript, TheFirstFailingCheckShowsItsMessageAloneAndKeepsTheScript) {
  const struct {
    const char* name;
    std::vector<std::string> rows;  // empty: every line deleted from the grid
    const char* frequency;          // "": temporary; "-": regular, none chosen
    const char* message;
  } cases[] = {
      {"", {""}, "-", "Job Name: Job Name은 반드시 입력해야 합니다."},
      {"   ", {"NULL"}, "", ""},  // blanks are a name
      {"job", {"NULL", ""}, "-", "Job Action: Job Action은 반드시 입력해야 합니다."},
      {"job", {"", "NULL"}, "", "Job Action: Job Action은 반드시 입력해야 합니다."},
      {"job", {}, "", "Job Action: Job Action은 반드시 입력해야 합니다."},  // no line at all
      {"job", {"NULL"}, "-", "작업주기: 작업주기는 반드시 입력해야 합니다."},
      {"job", {"NULL"}, "YEARLY", "작업주기: 월은 반드시 입력해야 합니다."},  // month before day
      {"job", {"NULL"}, "MONTHLY", "작업주기: 일은 반드시 입력해야 합니다."},
      {"job", {"NULL"}, "WEEKLY", "작업주기: 요일은 반드시 입력해야 합니다."},
      {"job", {"NULL"}, "DAILY", ""},
  };
  for (const auto& c : cases) {
    w_ins_scheduler_script& w = open();
    w.mle_text.set_text("earlier script");
    drv.set("sle_job_name", c.name);
    if (c.rows.empty()) {
      w.dw_base.reset();
    } else {
      lines(w, c.rows);
    }
    if (std::string(c.frequency) == "-") drv.click("rb_style_sched");
    else if (*c.frequency) regular(w, c.frequency);
    const std::string script = generate(w);
    const std::string label = std::string("[") + c.name + "] " + c.frequency;
    if (*c.message) {
      EXPECT_THAT(message_texts(), ElementsAre(c.message)) << label;
      EXPECT_EQ(script, "earlier script") << label;
    } else {
      EXPECT_THAT(message_texts(), IsEmpty()) << label;
      EXPECT_EQ(script.rfind("BEGIN\r\n", 0), 0u) << label;
    }
    w.close();
    rt::runtime().reset();
  }
}

TEST_F(JobScript, TheGeneratorsMessagesShareOneIcon) {
  w_ins_scheduler_script& w = open();
  generate(w);
  drv.set("sle_job_name", "job");
  generate(w);
  drv.click("rb_style_sched");
  lines(w, {"NULL"});
  generate(w);
  const auto& boxes = rt::runtime().messages();
  ASSERT_EQ(boxes.size(), 3u);
  for (const rt::MessageBoxRecord& m : boxes) {
    EXPECT_EQ(m.icon, rt::Icon::Exclamation) << m.title;
    EXPECT_EQ(m.buttons, rt::Buttons::OK) << m.title;
  }
}

// --- the repeat interval --------------------------------------------------------------

TEST_F(JobScript, EachFrequencyWritesItsOwnRule) {
  const struct {
    const char* frequency;
    const char* month;
    const char* day;
    std::vector<const char*> weekdays;  // in the order the user ticks them
    const char *hour, *minute, *second;
    const char* repeat;
  } cases[] = {
      {"YEARLY", "03                MAR", "15", {}, "09", "30", "00",
       "FREQ=YEARLY;BYMONTH=MAR;BYMONTHDAY=15;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"YEARLY", "12                DEC", "31", {}, "00", "00", "00",
       "FREQ=YEARLY;BYMONTH=DEC;BYMONTHDAY=31;BYHOUR=0;BYMINUTE=0;BYSECOND=0"},
      {"YEARLY", "02                FEB", "31", {}, "23", "59", "59",  // no check of the month's length
       "FREQ=YEARLY;BYMONTH=FEB;BYMONTHDAY=31;BYHOUR=23;BYMINUTE=59;BYSECOND=59"},
      {"MONTHLY", "", "05", {}, "09", "30", "00", "FREQ=MONTHLY;BYMONTHDAY=5;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"MONTHLY", "03                MAR", "01", {}, "09", "30", "00",  // the month is not read
       "FREQ=MONTHLY;BYMONTHDAY=1;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"WEEKLY", "", "", {"cbx_day_sat", "cbx_day_mon", "cbx_day_wed"}, "09", "30", "00",
       "FREQ=WEEKLY;BYDAY=MON,WED,SAT;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"WEEKLY", "", "", {"cbx_day_sun", "cbx_day_mon"}, "09", "30", "00",
       "FREQ=WEEKLY;BYDAY=MON,SUN;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"WEEKLY", "", "", {"cbx_day_sat"}, "09", "30", "00", "FREQ=WEEKLY;BYDAY=SAT;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"WEEKLY", "", "",
       {"cbx_day_mon", "cbx_day_tue", "cbx_day_wed", "cbx_day_thu", "cbx_day_fri", "cbx_day_sat", "cbx_day_sun"},
       "09", "30", "00", "FREQ=WEEKLY;BYDAY=MON,TUE,WED,THU,FRI,SAT,SUN;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"DAILY", "", "", {}, "09", "30", "00", "FREQ=DAILY;BYHOUR=9;BYMINUTE=30;BYSECOND=0"},
      {"DAILY", "", "", {}, "", "", "", "FREQ=DAILY;BYHOUR=0;BYMINUTE=0;BYSECOND=0"},  // emptied fields
      {"HOURLY", "", "", {}, "09", "30", "00", "FREQ=HOURLY;BYMINUTE=30;BYSECOND=0"},
      {"MINUTELY", "", "", {}, "09", "30", "00", "FREQ=MINUTELY;BYSECOND=0"},
      {"SECONDLY", "", "", {}, "09", "30", "00", "FREQ=SECONDLY"},
  };
  for (const auto& c : cases) {
    w_ins_scheduler_script& w = open();
    drv.set("sle_job_name", "job");
    lines(w, {"NULL"});
    // Fields another rule reads are filled first, so that a rule shows it
    // does not read them: the month and day of a yearly job, Friday, the hour.
    regular(w, "YEARLY");
    if (*c.month) drv.pick("ddlb_month", c.month);
    if (*c.day) drv.pick("ddlb_date", c.day);
    drv.set("em_hour", c.hour);
    drv.set("em_minute", c.minute);
    drv.set("em_second", c.second);
    regular(w, "WEEKLY");
    for (const char* box : c.weekdays) drv.check(box, true);
    if (c.weekdays.empty()) drv.check("cbx_day_fri", true);
    regular(w, c.frequency);
    EXPECT_EQ(line_of(generate(w), "REPEAT_INTERVAL"), std::string(",REPEAT_INTERVAL => '") + c.repeat + "'")
        << c.frequency << " " << c.month << " " << c.day;
    EXPECT_THAT(message_texts(), IsEmpty()) << c.frequency;
    w.close();
  }
}

TEST_F(JobScript, ATemporaryJobReadsNoScheduleField) {
  w_ins_scheduler_script& w = open();
  drv.set("sle_job_name", "job");
  lines(w, {"NULL"});
  regular(w, "WEEKLY");  // a weekly job without weekdays, then back
  drv.click("rb_style_temp");
  const std::string script = generate(w);
  EXPECT_THAT(message_texts(), IsEmpty());
  EXPECT_THAT(script, Not(HasSubstr("REPEAT_INTERVAL")));
}

// --- Script Copy ------------------------------------------------------------------------

TEST_F(JobScript, ScriptCopyCopiesWhatTheEditHoldsNow) {
  w_ins_scheduler_script& w = open();
  rt::runtime().set_clipboard("before");
  drv.click("cb_3");  // an empty edit: nothing selected, nothing copied
  EXPECT_EQ(rt::runtime().clipboard(), "before");
  EXPECT_EQ(w.mle_text.selectedlength(), 0);

  drv.set("sle_job_name", "test_job");
  lines(w, {"NULL"});
  generate(w);
  drv.click("cb_3");
  EXPECT_EQ(rt::runtime().clipboard(), kExample);
  EXPECT_EQ(w.mle_text.selectedlength(), 307);  // the whole text stays selected

  // The user's edit of the text is what is copied; nothing is generated again.
  drv.set("mle_text", "BEGIN\r\n  -- 작업\r\nEND;");
  drv.click("cb_3");
  EXPECT_EQ(rt::runtime().clipboard(), "BEGIN\r\n  -- 작업\r\nEND;");
  EXPECT_EQ(w.mle_text.selectedtext(), "BEGIN\r\n  -- 작업\r\nEND;");
  EXPECT_THAT(message_texts(), IsEmpty());
}

}  // namespace
}  // namespace orvex::halvard::testing
