// The SQL Tuning Advisor sheet's opening: what the hand-over puts into the
// parameter record, which it reads and does not clear.

#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "sennic/tuning/w_sql_advisor.h"
#include "host/app/query.h"

namespace orvex::sennic {
namespace {

// Drives the advisor sheet through a simulated database and user interface, from its opening to a
// full tuning run. Three fixtures share the work: a bare one for the hand-over, one that seeds
// privileges and two plans for the runs, and a bare one for the layout. A test fills the parameter
// record or calls the typed opener, lets the sheet open, clicks as a user would, then reads the
// controls and the task tables. Tests that open the sheet repeatedly reset the runtime in between;
// the rows in the simulated tables outlast that reset.
class SqlAdvisor : public app::testing::SheetTest {};

TEST_F(SqlAdvisor, TakesTheSqlIdTheDataClassAndTheSnapshotOfTheHandOver) {
  struct Case {
    const char* what;
    std::vector<const char*> str;
    std::int64_t snap;
    // A null Value stands for a hand-over that carries no data class.
    Value data_cls;
    bool hist;
  };
  const std::vector<Case> cases = {
      {"history, a snapshot id past 32767", {"a1b2c3d4e5f6g", "HIST"}, 40001, Value("HIST"), true},
      {"current data", {"a1b2c3d4e5f6g", "NOW"}, 7, Value("NOW"), false},
      {"the SQL ID alone", {"a1b2c3d4e5f6g"}, 7, Value(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting and emptying the record keeps the preceding case's second text out of the shorter
    // hand-over, whose upper bound must come out as 1.
    rt::runtime().reset();
    app::f_com_parm_init();
    // The record's slots count from 1: text 1 is the SQL ID, text 2 the data class, number 1 the
    // snapshot.
    for (std::size_t i = 0; i < c.str.size(); ++i) app::gst_parm.str.set(static_cast<long>(i) + 1, c.str[i]);
    app::gst_parm.num.set(1, c.snap);
    auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
    EXPECT_EQ(w.is_sql_id, "a1b2c3d4e5f6g");
    EXPECT_EQ(w.sle_sql_id.text(), "a1b2c3d4e5f6g");
    EXPECT_EQ(w.is_data_cls, c.data_cls);
    EXPECT_EQ(w.rb_hist.checked(), c.hist);
    EXPECT_EQ(w.rb_now.checked(), !c.hist);
    // The snapshot is handed over in each case but taken only for history: 40001 stays 40001,
    // while the 7 beside "NOW" or a missing class gives 0.
    EXPECT_EQ(w.il_snap_id, c.hist ? c.snap : 0);
    EXPECT_EQ(app::gst_parm.str.upperbound(), static_cast<long>(c.str.size()));  // not cleared
  }
}

TEST_F(SqlAdvisor, OpenedWithoutARecordShowsCurrentData) {
  auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
  // With no record at all the class is "NOW" itself, whereas a record with only a SQL ID leaves it
  // null; the radio buttons look the same in both.
  EXPECT_EQ(w.is_data_cls, Value("NOW"));
  EXPECT_TRUE(w.rb_now.checked());
  EXPECT_EQ(w.sle_sql_id.text(), "");
  EXPECT_EQ(w.title(), app::menu_text_of("w_sql_advisor"));
  EXPECT_TRUE(message_texts().empty());
}

TEST_F(SqlAdvisor, TheTypedOpenerFillsTheRecordAsTheSheetReadsIt) {
  app::open_sql_advisor("a1b2c3d4e5f6g", "HIST", 123456);
  // The window is looked up only after the pending work has run, as the opener does not hand back
  // the sheet.
  drv.drain();
  auto& hist = window<w_sql_advisor>("w_sql_advisor");
  EXPECT_EQ(hist.il_snap_id, 123456);
  EXPECT_TRUE(hist.rb_hist.checked());
  rt::runtime().reset();
  // A leftover number is planted so that the check below can tell a cleared record from one that
  // merely was not written.
  app::gst_parm.num.set(1, 99);
  app::open_sql_advisor("a1b2c3d4e5f6g", "NOW", 123456);
  drv.drain();
  EXPECT_EQ(app::gst_parm.num.upperbound(), 0);  // cleared, and no snapshot for current data
  EXPECT_TRUE(window<w_sql_advisor>("w_sql_advisor").rb_now.checked());
}

}  // namespace
}  // namespace orvex::sennic

namespace orvex::sennic {
namespace {

// A user who holds ADVISOR through a role, and a statement with two plans
// in the cursor cache: 111 the latest and slower, 222 faster, with outlines.
class AdvisorRun : public app::testing::SheetTest {
 protected:
  // SYSTEM gets ADVISOR by way of the DBA role, so the run button is usable in the tests that
  // click it.
  void SetUp() override {
    SheetTest::SetUp();
    insert("DBA_ROLE_PRIVS", {{"GRANTEE", "SYSTEM"}, {"GRANTED_ROLE", "DBA"}});
    insert("DBA_SYS_PRIVS", {{"GRANTEE", "DBA"}, {"PRIVILEGE", "ADVISOR"}});
    // Elapsed times are in microseconds and totals over the executions. Plan 111 gives 8000000 / 4
    // = 2 s and 4000 / 4 = 1000 gets per execution; plan 222 gives 5000000 / 10 = 0.5 s and 100
    // gets. The run's expected statistics rest on these figures.
    exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, EXECUTIONS, ELAPSED_TIME, BUFFER_GETS,"
         " LAST_ACTIVE_TIME, PARSING_SCHEMA_NAME, SQL_TEXT, SQL_FULLTEXT) VALUES"
         " (1, 'a1b2c3d4e5f6g', 0, 111, 4, 8000000, 4000, SYSDATE, 'APP', 'SELECT 1', 'SELECT 1'),"
         " (1, 'a1b2c3d4e5f6g', 1, 222, 10, 5000000, 1000, SYSDATE - 1, 'APP', 'SELECT 1', 'SELECT 1')");
    // Only plan 222 carries an outline, so the hints expected later can come from no other plan.
    // Two hints are wrapped in CDATA and one is plain text, so both forms have to be read.
    exec("INSERT INTO GV$SQL_PLAN (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, DEPTH, OPERATION, OTHER_XML)"
         " VALUES (1, 'a1b2c3d4e5f6g', 0, 111, 0, 0, 'SELECT STATEMENT', NULL),"
         " (1, 'a1b2c3d4e5f6g', 1, 222, 0, 0, 'SELECT STATEMENT', '<other_xml><outline_data>"
         "<hint><![CDATA[INDEX(@\"SEL$1\" \"T\"@\"SEL$1\" (\"T\".\"ID\"))]]></hint>"
         "<hint><![CDATA[OUTLINE_LEAF(@\"SEL$1\")]]></hint><hint>ALL_ROWS</hint></outline_data></other_xml>')");
  }
  // A snapshot of 0 is passed on as null, meaning none.
  w_sql_advisor& open_on(const char* sql_id, const char* data_cls, std::int64_t snap = 0) {
    app::open_sql_advisor(sql_id, data_cls, snap ? Value(snap) : Value());
    drv.drain();
    return window<w_sql_advisor>("w_sql_advisor");
  }
  // The owner is part of each entry because two users may hold tasks of the same name.
  static std::vector<std::string> tasks() {
    std::vector<std::string> out;
    app::QueryRows r;
    app::query_rows("SELECT OWNER || ':' || TASK_NAME FROM DBA_ADVISOR_TASKS ORDER BY 1", {}, r);
    for (const auto& row : r.rows) out.push_back(row[0].to_string());
    return out;
  }
};

TEST_F(AdvisorRun, TheGateEnablesTheRunForAdvisorHoweverGranted) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> roles;  // grantee, role
    const char* grantee;                                     // of ADVISOR
    bool enabled;
  };
  // In the third case SCOTT holds R1, R1 holds R2 and only R2 holds ADVISOR, so a look at the
  // user's direct roles alone would not find it.
  const std::vector<Case> cases = {
      {"directly", {}, "SCOTT", true},
      {"through a role", {{"SCOTT", "R1"}}, "R1", true},
      {"through a role of a role", {{"SCOTT", "R1"}, {"R1", "R2"}}, "R2", true},
      {"to PUBLIC", {}, "PUBLIC", true},
      {"to another user", {}, "BLAKE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    // The grants of the fixture and of the preceding case must go first, or they could enable the
    // button in place of the grant under test.
    exec("DELETE FROM DBA_ROLE_PRIVS");
    exec("DELETE FROM DBA_SYS_PRIVS");
    exec("UPDATE SIM$SETTING SET VALUE = 'SCOTT' WHERE NAME = 'user'");
    for (const auto& [grantee, role] : c.roles) insert("DBA_ROLE_PRIVS", {{"GRANTEE", grantee}, {"GRANTED_ROLE", role}});
    insert("DBA_SYS_PRIVS", {{"GRANTEE", c.grantee}, {"PRIVILEGE", "ADVISOR"}});
    // The sheet opens after the grants are in place, since the button's state is checked straight
    // after opening.
    auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
    EXPECT_EQ(w.cb_run_sta.enabled(), c.enabled);
  }
}

TEST_F(AdvisorRun, TheTaskNameDescriptionAndCreationFollowTheDataClass) {
  struct Case {
    Value data_cls;
    std::int64_t snap;
    const char* name;
    const char* description;
  };
  // Only the exact text "HIST" selects the repository's name and description; null and lower-case
  // "hist" both fall to the current-data form.
  const std::vector<Case> cases = {
      {Value("NOW"), 0, "TUNTASK_x_SQL", "Tuning Task for SQL_ID x in V$SQL"},
      {Value("HIST"), 40001, "TUNTASK_x_AWR", "Tuning Task for SQL_ID x in AWR"},
      {Value(), 0, "TUNTASK_x_SQL", "Tuning Task for SQL_ID x in V$SQL"},
      {Value("hist"), 0, "TUNTASK_x_SQL", "Tuning Task for SQL_ID x in V$SQL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_cls.to_string());
    rt::runtime().reset();
    app::f_com_parm_init();
    app::gst_parm.str.set(1, "x");
    if (!c.data_cls.is_null()) app::gst_parm.str.set(2, c.data_cls.to_string());
    app::gst_parm.num.set(1, c.snap);
    auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
    EXPECT_EQ(w.task_name("x"), c.name);
    EXPECT_EQ(w.task_description("x"), c.description);
  }
  // A repository run covers the interval ending at the snapshot, 64-bit.
  insert("DBA_HIST_SQLSTAT", {{"DBID", 1}, {"SNAP_ID", 40001}, {"INSTANCE_NUMBER", 1}, {"SQL_ID", "h1"},
                              {"PLAN_HASH_VALUE", 7}, {"EXECUTIONS_DELTA", 1}, {"ELAPSED_TIME_DELTA", 10}});
  // The database id must match the DBID of the statistics row just inserted.
  exec("UPDATE SIM$SETTING SET VALUE = '1' WHERE NAME = 'dbid'");
  rt::runtime().reset();
  auto& h = open_on("h1", "HIST", 40001);
  drv.click("cb_run_sta");
  // The message text is evaluated only when the check fails, so indexing the empty list does no
  // harm on success.
  EXPECT_TRUE(message_texts().empty()) << message_texts()[0];
  app::QueryRows r;
  app::query_rows("SELECT BEGIN_SNAP, END_SNAP FROM SIM$SQLTUNE_TASK", {}, r);
  ASSERT_EQ(r.rows.size(), 1u);
  // Snapshot 40001 is the end of the interval, and the one before it, 40000, is the beginning.
  EXPECT_EQ(r.rows[0][0], Value(40000));
  EXPECT_EQ(r.rows[0][1], Value(40001));
  EXPECT_EQ(h.title(), "SQL Tuning Advisor - h1");
}

TEST_F(AdvisorRun, ARunShowsTheReportTheStatisticsAndTheProfilesHints) {
  auto& w = open_on("a1b2c3d4e5f6g", "NOW");
  EXPECT_EQ(w.cb_copy.text(), "Copy Report");
  drv.click("cb_run_sta");
  EXPECT_TRUE(message_texts().empty());
  EXPECT_NE(w.mle_sql.text().find("Tuning Task Name   : TUNTASK_a1b2c3d4e5f6g_SQL\r\n"), std::string::npos);
  EXPECT_EQ(w.mle_sql.text().find("\n\n"), std::string::npos);  // CR LF breaks only
  // The hints keep the outline's order and are joined by single blanks inside one hint comment.
  EXPECT_EQ(w.mle_plan.text(),
            "/*+ INDEX(@\"SEL$1\" \"T\"@\"SEL$1\" (\"T\".\"ID\")) OUTLINE_LEAF(@\"SEL$1\") ALL_ROWS */");
  EXPECT_EQ(values(w.dw_ash, {"plan_id", "plan_hash_value", "elapsed_time", "buffer_gets"}),
            (std::vector<std::string>{"1|111|2|1000", "2|222|0.5|100"}));
  // The difference line: first minus second.
  EXPECT_EQ(totals(w.dw_ash, {"elapsed_time", "buffer_gets"}), (std::vector<std::string>{"1.5000 |900 "}));
  EXPECT_EQ(values(w.dw_base, {"task_name", "status"}),
            (std::vector<std::string>{"TUNTASK_a1b2c3d4e5f6g_SQL|COMPLETED"}));
  EXPECT_EQ(w.title(), "SQL Tuning Advisor - a1b2c3d4e5f6g");

  // The copy follows the page.
  drv.tab("tab_dtl", 2);
  EXPECT_EQ(w.cb_copy.text(), "Copy Hints");
  drv.click("cb_copy");
  EXPECT_EQ(rt::runtime().clipboard(), w.mle_plan.text());
  drv.tab("tab_dtl", 3);
  // The third page holds a grid and not a text, and the copy button is hidden there.
  EXPECT_FALSE(w.cb_copy.visible());

  // A second run drops the first task and makes it anew; another user's task
  // of the same name, and another SQL ID's, stay.
  exec("INSERT INTO DBA_ADVISOR_TASKS (OWNER, TASK_ID, TASK_NAME, ADVISOR_NAME) VALUES"
       " ('BLAKE', 9, 'TUNTASK_a1b2c3d4e5f6g_SQL', 'SQL Tuning Advisor')");
  // The list is read again so that it includes the other user's task: two rows with the same task
  // name.
  query();
  ASSERT_EQ(w.dw_base.rowcount(), 2);
  drv.click("cb_run_sta");
  EXPECT_TRUE(message_texts().empty());
  EXPECT_EQ(tasks(), (std::vector<std::string>{"BLAKE:TUNTASK_a1b2c3d4e5f6g_SQL", "SYSTEM:TUNTASK_a1b2c3d4e5f6g_SQL"}));

  // Auto Drop leaves the pages, and a list without this user's task.
  drv.check("cbx_auto_drop", true);
  drv.click("cb_run_sta");
  EXPECT_EQ(tasks(), (std::vector<std::string>{"BLAKE:TUNTASK_a1b2c3d4e5f6g_SQL"}));
  // Dropping the task must not empty what the run has already put on the pages.
  EXPECT_FALSE(w.mle_plan.text().empty());
  EXPECT_EQ(w.dw_ash.rowcount(), 2);
}

TEST_F(AdvisorRun, AFailedCreationEmptiesThePagesAndSaysWhy) {
  auto& w = open_on("a1b2c3d4e5f6g", "NOW");
  drv.click("cb_run_sta");
  // The pages must be filled first, or finding them empty after the failed run would prove
  // nothing.
  ASSERT_FALSE(w.mle_sql.text().empty());
  // Another SQL ID, not in the cursor cache.
  drv.set("sle_sql_id", "zzzzzzzzzzzzz");
  drv.click("cb_run_sta");
  EXPECT_EQ(message_texts(),
            (std::vector<std::string>{"SQL Tuning Advisor: ORA-13780: SQL statement does not exist."}));
  EXPECT_EQ(w.mle_sql.text(), "");
  EXPECT_EQ(w.mle_plan.text(), "");
  EXPECT_EQ(w.dw_ash.rowcount(), 0);
  // The earlier SQL ID's task was not in the run's own name: it stays.
  EXPECT_EQ(tasks(), (std::vector<std::string>{"SYSTEM:TUNTASK_a1b2c3d4e5f6g_SQL"}));
  EXPECT_EQ(w.title(), "SQL Tuning Advisor");
  // The SQL ID is a bound value, never part of the block's text.
  drv.set("sle_sql_id", "x', TASK_NAME => 'y'); END; --");
  drv.click("cb_run_sta");
  // Messages add up over the test, so the second failure is at index 1; the assertion stops the
  // test before a shorter list is indexed.
  ASSERT_EQ(message_texts().size(), 2u);
  EXPECT_EQ(message_texts()[1], "SQL Tuning Advisor: ORA-13780: SQL statement does not exist.");
}

TEST_F(AdvisorRun, WithoutAProfileTheHintsPageIsEmptyAndTheDifferenceIsTheFirstPlans) {
  // With the faster plan gone the run has one row of statistics, and the second term of each
  // difference is 0: 2 - 0 gives 2.0000 and 1000 - 0 gives 1,000.
  exec("DELETE FROM GV$SQL WHERE PLAN_HASH_VALUE = 222");
  auto& w = open_on("a1b2c3d4e5f6g", "NOW");
  drv.click("cb_run_sta");
  EXPECT_EQ(w.mle_plan.text(), "");
  EXPECT_EQ(totals(w.dw_ash, {"elapsed_time", "buffer_gets"}), (std::vector<std::string>{"2.0000 |1,000 "}));
  w.dw_ash.reset();
  // On an empty grid both sums are 0; the time's format still writes 0.0000, while "#,### " leaves
  // just its trailing blank.
  EXPECT_EQ(totals(w.dw_ash, {"elapsed_time", "buffer_gets"}), (std::vector<std::string>{"0.0000 | "}));
}

}  // namespace
}  // namespace orvex::sennic

namespace orvex::sennic {
namespace {

class AdvisorLayout : public app::testing::SheetTest {};

TEST_F(AdvisorLayout, TheDetailTabAndItsPagesFollowTheSheetsSize) {
  auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
  // The smaller size comes second, so the controls must shrink again and not only grow. At 5000 by
  // 3000 the tab is 5000 - 27 - 50 = 4923 wide and 3000 - 508 - 50 = 2442 high.
  for (auto [width, height] : {std::pair{5000, 3000}, {3000, 1800}}) {
    SCOPED_TRACE(width);
    drv.resize(width, height);
    EXPECT_EQ(w.tab_dtl.x(), 27);
    EXPECT_EQ(w.tab_dtl.y(), 508);
    EXPECT_EQ(w.tab_dtl.width(), width - 27 - 50);
    EXPECT_EQ(w.tab_dtl.height(), height - 508 - 50);
    for (rt::Control* e : std::initializer_list<rt::Control*>{&w.mle_sql, &w.mle_plan}) {
      EXPECT_EQ(e->width(), w.tab_dtl.width() - 50);
      EXPECT_EQ(e->height(), w.tab_dtl.height() - 50);
    }
    // The grids leave a wider margin than the text edits: 4823 by 2292 at the larger size, against
    // 4873 by 2392.
    for (rt::Control* g : std::initializer_list<rt::Control*>{&w.dw_plan_now, &w.dw_ash, &w.dw_bind}) {
      EXPECT_EQ(g->width(), w.tab_dtl.width() - 100);
      EXPECT_EQ(g->height(), w.tab_dtl.height() - 150);
    }
    // The copy button's position and the task list's height stay fixed at both sizes.
    EXPECT_EQ(w.cb_copy.x(), 1824);
    EXPECT_EQ(w.dw_base.height(), 320);
  }
  EXPECT_FALSE(w.dw_plan.visible());
  EXPECT_FALSE(w.tp_bind.visible());
}

}  // namespace
}  // namespace orvex::sennic
