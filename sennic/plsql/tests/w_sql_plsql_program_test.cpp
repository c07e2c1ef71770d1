// The PL/SQL program sheet on seeded fixtures: its default period, the
// three grids in "NOW" and "HIST", the history merge, the calling blocks,
// the program choice and the row actions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/app/w_com_search.h"
#include "host/app/w_com_showtext.h"
#include "host/db/sim_backend.h"
#include "sennic/plsql/tests/plsql_fixture.h"
#include "sennic/sql_analysis/w_sql_analysis.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PlsqlProgram = PlsqlTest;

// The cases take the first and last seconds of a day, a week that crosses 29 February (3 March
// less 7 days is 25 February) and one that crosses the new year. The time of day must not move
// either end of the period.
TEST_F(PlsqlProgram, OpensOnTheServersDaysWithoutRetrieving) {
  struct Case {
    DateTime server;
    const char* fr;
    const char* to;
  };
  for (const Case& c : {Case{DateTime::from_civil(2024, 3, 15, 0, 0, 1), "2024-03-08 00:00", "2024-03-15 23:59"},
                        Case{DateTime::from_civil(2024, 3, 15, 23, 59, 58), "2024-03-08 00:00", "2024-03-15 23:59"},
                        Case{DateTime::from_civil(2024, 3, 3, 12, 0, 0), "2024-02-25 00:00", "2024-03-03 23:59"},
                        Case{DateTime::from_civil(2025, 1, 2, 0, 30, 0), "2024-12-26 00:00", "2025-01-02 23:59"}}) {
    // Four sheets are opened in one test, so each case starts from a fresh runtime and sets both
    // clocks again.
    rt::runtime().reset();
    // The workstation is a day behind the server.
    rt::runtime().set_client_now(c.server.add_days(-1));
    set_clock(c.server);
    program(1, "PKG_A", "PACKAGE BODY");
    auto& w = open();
    EXPECT_EQ(w.em_fr_tm.text(), c.fr);
    EXPECT_EQ(w.em_to_tm.text(), c.to);
    EXPECT_EQ(w.is_data_cls, "NOW");
    EXPECT_TRUE(w.rb_now.checked());
    EXPECT_TRUE(w.cbx_pgm_ret.checked());
    EXPECT_EQ(w.sle_program_name.text(), "");
    EXPECT_TRUE(w.sle_program_name.has_focus());
    // The hidden history grids are checked along with the visible ones; a seeded program alone
    // must not fill any of them.
    for (const app::uo_datawindow* g : {&w.dw_base, &w.dw_pgm, &w.dw_sql, &w.dw_pgm_hist, &w.dw_sql_hist})
      EXPECT_EQ(g->rowcount(), 0) << g->name();
    EXPECT_FALSE(w.dw_sql_hist.visible());
    EXPECT_FALSE(w.dw_pgm_hist.visible());
  }
}

// Both ends of the period are inclusive to the second. Instance 1 of "inside" was active exactly
// at 23:59:00 and counts, while 23:59:30 and 23:59:59 on the day before the period do not. The two
// instances left add up to 10 + 30 = 40 executions and 5 + 5 = 10 seconds, so 0.25 seconds per
// execution, and the row shows the lower line, 12, and the lesser schema, ABE.
TEST_F(PlsqlProgram, NowListsTheCursorsActiveInThePeriodToTheSecondOnEachInstance) {
  program(500, "PKG_A", "PACKAGE BODY");
  const DateTime last_minute = DateTime::from_civil(2024, 3, 15, 23, 59, 0);
  cursor(1, "inside", 500, 40, last_minute, {{"COMMAND_TYPE", 2}, {"PARSING_SCHEMA_NAME", "ZED"}});
  cursor(2, "inside", 500, 12, kDay, {{"PARSING_SCHEMA_NAME", "ABE"}, {"EXECUTIONS", 30}, {"COMMAND_TYPE", 2}});
  // Its third instance's cursor was last active after the period.
  cursor(3, "inside", 500, 5, last_minute.add_seconds(30), {{"EXECUTIONS", 1000}, {"COMMAND_TYPE", 2}});
  cursor(1, "late", 500, 60, last_minute.add_seconds(30));
  cursor(1, "early", 500, 70, DateTime::from_civil(2024, 3, 7, 23, 59, 59));
  // A cursor parsed but not executed has no divisor: its totals still show, its averages are null.
  // Type 99 has no name in AUDIT_ACTIONS.
  cursor(1, "parsed", 500, 80, kDay, {{"EXECUTIONS", 0}, {"COMMAND_TYPE", 99}});
  cursor(1, "other", 501, 1, kDay);
  auto& w = open();
  choose(w, "PKG_A", 500);

  EXPECT_THAT(values(w.dw_sql, {"sql_id", "program_line", "command_type", "sexec", "stime", "atime", "schema_name"}),
              ElementsAre("inside|12|INSERT|40|10|0.25|ABE", "parsed|80||0|5||APP"));
  EXPECT_EQ(w.dw_sql.getitem(2, "agets"), Value());
  EXPECT_EQ(w.dw_sql.getitem(2, "arows"), Value());
  EXPECT_THAT(shown(w.dw_sql).front(),
              "12 |inside|SQL|INSERT|1|03-01 08:00|03-15 23:59|40 |0.25 |50 |5 |1 |10 |2,000 |200 |40 |ABE|svc|"
              "SELECT inside FROM DUAL");
  // The null averages of "parsed" add nothing to the sums, so atime stays 0.25 and agets 50. The
  // executions have no sum, hence the blank at the end.
  EXPECT_THAT(totals(w.dw_sql, {"sql_id", "atime", "agets", "stime", "sgets", "sexec"}),
              ElementsAre("2|0.25 |50 |15 |3,000 |"));
  // The information row sums every cursor of the program, whatever its
  // time, and shows the greatest parsing schema.
  EXPECT_THAT(shown(w.dw_base),
              ElementsAre("APP|PKG_A|2023-01-02 03:04:05|4 |1,060 |30 |2024-03-01 08:00:00|15 |ZED|500"));
  // The information row above counts four SQL IDs (inside, late, early, parsed) and 10 + 30 + 1000
  // + 10 + 10 + 0 = 1,060 executions in 6 x 5 = 30 seconds. The band below it carries further
  // values of the same program, among them the last active time, 23:59:30, which lies past the
  // period.
  EXPECT_THAT(totals(w.dw_base, {"owner", "object_name", "created", "sql_cnt", "sum_exec", "fr_time", "schema_name"}),
              ElementsAre("VALID|PACKAGE BODY|2024-02-01 08:00:00|Get DDL|Source|2024-03-15 23:59:30|svc"));
  EXPECT_EQ(w.dw_sql_hist.rowcount(), 0);
}

// The information row depends on the object, not on its cursors: without any cursor the count is 0
// and the other figures are null. The source button still works, since owner, name and type are
// there.
TEST_F(PlsqlProgram, InformationShowsTheProgramWhoseSqlLeftTheSharedPool) {
  program(600, "P_GONE", "PROCEDURE");
  auto& w = open();
  choose(w, "P_GONE", 600);
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_THAT(values(w.dw_base, {"owner", "object_name", "object_type", "sql_cnt", "sum_exec", "fr_time", "days"}),
              ElementsAre("APP|P_GONE|PROCEDURE|0|||"));
  EXPECT_EQ(w.dw_sql.rowcount(), 0);
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_source"));
  auto& viewer = window<app::w_com_showtext>("w_com_showtext");
  EXPECT_EQ(viewer.is_source, "DBA_SOURCE");
  EXPECT_EQ(viewer.is_arg1 + "." + viewer.is_arg2 + " " + viewer.is_arg3, "APP.P_GONE PROCEDURE");
}

// Three SQL IDs, two with repository rows in the period: the snapshot of
// 00:00 and one of another database are taken, one that began a minute
// before the period is not.
class PlsqlHistory : public PlsqlTest {
 protected:
  void SetUp() override {
    PlsqlTest::SetUp();
    program(500, "PKG_A", "PACKAGE BODY");
    // Last active on 2024-01-01, these lie far outside the period, so a list that applied the
    // period to them would come back empty. The digit of each ID serves as its program line and
    // fixes the order of the rows.
    for (const char* id : {"s1", "s2", "s3"}) cursor(1, id, 500, id[1] - '0', DateTime::from_civil(2024, 1, 1));
    block("b1", "BEGIN PKG_A.RUN(:1); END;");
    block("b2", "BEGIN PKG_A.STOP; END;");
    block("b3", "BEGIN PKG_A.WAIT; END;");
    const DateTime start = DateTime::from_civil(2024, 3, 8);
    snapshot(1, start.add_seconds(-60));
    snapshot(2, start);
    snapshot(3, start.add_seconds(3600), 2);
    snapshot(4, start.add_days(1), 1, 99);
    // Snapshot 1 carries 1,000 executions per SQL ID, so counting it by mistake would show in
    // every merged row. Without it s1 comes to 4 + 6 = 10, s2 to 10, b1 to 4 and b2 to 1.
    for (const char* id : {"s1", "s2", "b1", "b2"}) sqlstat(1, id, 1000);
    for (const char* id : {"s1", "b1"}) sqlstat(2, id, 4);
    sqlstat(3, "s1", 6, 2);
    sqlstat(4, "s2", 10, 1, 99);
    sqlstat(3, "b2", 1, 2);
  }
};

// The line, type and text of a cursor stay as the list retrieved them; the figures, times, schema
// and module come from the repository. For s1, snapshots 2 and 3 give two plans, 10 executions, 20
// seconds and a span from the start of the first to the end of the second, 02:00. s3 has no
// history and keeps only its identity.
TEST_F(PlsqlHistory, MergesTheRepositoryIntoEveryCursorAndBlanksTheRest) {
  auto& w = open();
  drv.click("rb_hist");
  EXPECT_EQ(w.dw_sql.rowcount(), 0);  // the data class alone retrieves nothing
  choose(w, "PKG_A", 500);

  // Every cursor is listed, whatever its time.
  EXPECT_THAT(values(w.dw_sql, {"sql_id", "program_line", "command_type", "sql_text", "plan_count", "fr_time",
                                "to_time", "schema_name", "module", "atime", "agets", "aread", "arows", "sexec",
                                "stime", "sgets", "sread", "srows"}),
              ElementsAre("s1|1|SELECT|SELECT s1 FROM DUAL|2|2024-03-08 00:00:00|2024-03-08 02:00:00|HIST|batch|2|50|"
                          "5|3|10|20|500|50|30",
                          "s2|2|SELECT|SELECT s2 FROM DUAL|1|2024-03-09 00:00:00|2024-03-09 01:00:00|HIST|batch|2|50|"
                          "5|3|10|20|500|50|30",
                          "s3|3|SELECT|SELECT s3 FROM DUAL||||||||||||||"));
  // arows and srows are not among the columns merged into the blocks' grid, so they keep the
  // retrieved values, 20 rows over 10 executions being 2, even for b3, which has no history.
  EXPECT_THAT(values(w.dw_pgm, {"sql_id", "sexec", "stime", "schema_name", "arows", "srows"}),
              ElementsAre("b1|4|8|HIST|2|20", "b2|1|2|HIST|2|20", "b3||||2|20"));
  EXPECT_EQ(w.dw_sql_hist.rowcount(), 2);
  EXPECT_EQ(w.dw_pgm_hist.rowcount(), 2);
}

// An empty history is a normal result: the rows are blanked and no message appears. The unchecked
// box empties the blocks' grid instead of retrieving it.
TEST_F(PlsqlHistory, WithoutAnyHistoryEveryRowIsBlankedAndUncheckedBlocksAreEmptied) {
  exec("DELETE FROM DBA_HIST_SQLSTAT");
  auto& w = open();
  drv.click("rb_hist");
  drv.check("cbx_pgm_ret", false);
  choose(w, "PKG_A", 500);
  EXPECT_THAT(values(w.dw_sql, {"sql_id", "sexec", "stime", "fr_time", "schema_name"}),
              ElementsAre("s1||||", "s2||||", "s3||||"));
  EXPECT_EQ(w.dw_pgm.rowcount(), 0);
  EXPECT_THAT(message_texts(), IsEmpty());
}

TEST_F(PlsqlHistory, AFailedHistoryRetrievalShowsItsErrorAndBlanksEveryRow) {
  // Renaming the table, rather than emptying it, makes the history statement itself fail. It goes
  // straight to the SQLite handle, past the sheet's connection.
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  ASSERT_EQ(sqlite3_exec(h, "ALTER TABLE DBA_HIST_SQLSTAT RENAME TO GONE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto& w = open();
  drv.click("rb_hist");
  choose(w, "PKG_A", 500);
  EXPECT_THAT(values(w.dw_sql, {"sql_id", "sexec", "schema_name"}), ElementsAre("s1||", "s2||", "s3||"));
  EXPECT_THAT(values(w.dw_pgm, {"sql_id", "sexec"}), ElementsAre("b1|", "b2|", "b3|"));
  // One message for each of the two history retrievals; the failure of the first does not stop the
  // second.
  ASSERT_EQ(message_texts().size(), 2u);
  EXPECT_EQ(message_texts().front().rfind("DataWindow Error: ORA-", 0), 0u) << message_texts().front();
}

// One SQL ID more than the 1,000 expressions Oracle long allowed in an IN list, so the history has
// to be read in parts and put together again without losing or repeating a row.
TEST_F(PlsqlHistory, AThousandAndOneSqlIdsAllFindTheirHistory) {
  exec("INSERT INTO GV$SQLAREA (INST_ID, SQL_ID, PROGRAM_ID, \"PROGRAM_LINE#\", SQL_TEXT, COMMAND_TYPE, "
       "EXECUTIONS, LAST_ACTIVE_TIME) SELECT 1, 'm' || LEVEL, 700, LEVEL, 'SELECT 1 FROM DUAL', 3, 1, SYSDATE "
       "FROM DUAL CONNECT BY LEVEL <= 1001");
  // The executions equal the number in the ID, m37 having 37, while every cursor was seeded with
  // 1. A row left unmerged or given another row's history is therefore caught by the count below,
  // save that m1 would pass unmerged.
  exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, EXECUTIONS_DELTA, "
       "ELAPSED_TIME_DELTA) SELECT 2, 1, 1, 'm' || LEVEL, LEVEL, 0 FROM DUAL CONNECT BY LEVEL <= 1001");
  program(700, "PKG_BIG", "PACKAGE BODY");
  auto& w = open();
  drv.click("rb_hist");
  choose(w, "PKG_BIG", 700);
  ASSERT_EQ(w.dw_sql.rowcount(), 1001);
  EXPECT_THAT(message_texts(), IsEmpty());
  EXPECT_EQ(w.dw_sql_hist.rowcount(), 1001);
  long merged = 0;
  for (long r = 1; r <= w.dw_sql.rowcount(); ++r) {
    const std::string id = w.dw_sql.getitem(r, "sql_id").to_string();
    merged += w.dw_sql.getitem(r, "sexec") == Value(std::stod(id.substr(1)));
  }
  EXPECT_EQ(merged, 1001);
}

TEST_F(PlsqlHistory, TheFindCarriesTheSqlIdAsALiteral) {
  cursor(1, "x' or '1' = '1", 500, 9, DateTime::from_civil(2024, 1, 1));
  auto& w = open();
  drv.click("rb_hist");
  choose(w, "PKG_A", 500);
  ASSERT_EQ(w.dw_sql.rowcount(), 4);
  EXPECT_EQ(w.dw_sql.getitem(w.dw_sql.rowcount(), "sexec"), Value());
}

// The text is compared without regard to case, and a letter or digit next to the name makes it
// another name, as in P10 and XP1. A mention in a comment inside the block counts; one after the
// closing END, or outside a BEGIN and END, does not. The last two cases are not of type 47 and are
// left out.
TEST_F(PlsqlProgram, CallingBlocksNameTheProgramAsAWholeNameInUpperCase) {
  struct Case {
    const char* text;
    int command_type;
    bool listed;
  };
  const std::vector<Case> cases = {
      {"BEGIN APP.P1(:1); END;", 47, true},
      {"begin p1; end;", 47, true},
      {"DECLARE x NUMBER; BEGIN x := P1.F(2);\nEND;", 47, true},
      {"BEGIN /* runs P1 */ NULL; END;", 47, true},
      {"BEGIN P10; END;", 47, false},
      {"BEGIN XP1; END;", 47, false},
      {"BEGIN NULL; END; -- P1", 47, false},
      {"P1;", 47, false},
      {"CALL P1()", 170, false},
      {"SELECT P1.F(1) FROM DUAL", 3, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) block("k" + std::to_string(i), cases[i].text, cases[i].command_type);
  // With "_" read as a wildcard, P_1 would find PX1 as well, so u2 would be listed.
  block("u1", "BEGIN P_1; END;");
  block("u2", "BEGIN PX1; END;");
  program(1, "P1", "PROCEDURE");
  program(2, "P_1", "PROCEDURE");
  auto& w = open();
  choose(w, "P1", 1);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].listed) expected.push_back("k" + std::to_string(i));
  std::vector<std::string> got = values(w.dw_pgm, {"sql_id"});
  // The order of the grid is not under test. Sorting matches the order of `expected` because the
  // ten IDs k0 to k9 have one digit each; k10 would sort before k2.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  // "_" is a character of the name, not a wildcard.
  choose(w, "P_1", 2);
  EXPECT_THAT(values(w.dw_pgm, {"sql_id"}), ElementsAre("u1"));
  // The footer has no height: no total line.
  EXPECT_THAT(w.dw_pgm.total_lines(), IsEmpty());
  EXPECT_EQ(w.dw_pgm.describe("compute_1.expression"), "rowcount()");
}

class PlsqlChoice : public PlsqlTest {
 protected:
  // The names give each kind of match: "P_R" and "ORD" begin one object each, "PKG_ORDER" two.
  // Object 10, the package without its body, gets no cursor, so choosing it by mistake would leave
  // the SQL list empty.
  void SetUp() override {
    PlsqlTest::SetUp();
    program(10, "PKG_ORDER", "PACKAGE");
    program(11, "PKG_ORDER", "PACKAGE BODY");
    program(12, "ORDERS", "TABLE");
    program(13, "P_RUN", "PROCEDURE");
    cursor(1, "q13", 13, 4, kDay);
    cursor(1, "q11", 11, 4, kDay);
  }

  // Answers the pick list with the entry of that text (none: cancel); the
  // entries it offered and the text it opened on.
  void answer(const std::string& entry) {
    // The handler runs later, when the sheet opens the list, so it must be set before the text is
    // entered. It holds its own copy of `entry` but writes into the fixture.
    rt::runtime().set_modal_handler("w_com_search", [this, entry](rt::Window& win) {
      auto& list = dynamic_cast<app::w_com_search&>(win);
      offered = list.entries();
      opened_on = list.sle_text.text();
      ++lists;
      if (entry.empty()) list.cb_cancel.user_click();
      else EXPECT_TRUE(list.choose(entry));
    });
  }
  std::vector<std::string> offered;
  std::string opened_on;
  int lists = 0;
};

TEST_F(PlsqlChoice, ATypedNameOfOneObjectRetrievesAtOnce) {
  auto& w = open();
  // Should the list open against expectation, it is cancelled and counted rather than left
  // waiting.
  answer("");
  drv.set("sle_program_name", "P_R");
  EXPECT_EQ(lists, 0);
  EXPECT_EQ(w.sle_program_name.text(), "P_RUN");
  EXPECT_EQ(w.is_program_name, "P_RUN");
  EXPECT_EQ(w.id_program_id, Value(13));
  EXPECT_THAT(values(w.dw_sql, {"sql_id"}), ElementsAre("q13"));
  // Any object type counts: a table is taken as the program.
  drv.set("sle_program_name", "ORD");
  EXPECT_EQ(w.id_program_id, Value(12));
  EXPECT_THAT(values(w.dw_base, {"object_name", "object_type"}), ElementsAre("ORDERS|TABLE"));
}

TEST_F(PlsqlChoice, NoOrTwoMatchesOpenThePickListOnTheTypedText) {
  auto& w = open();
  answer("PKG_ORDER");
  // A leftover in a slot the pick does not use shows that the whole record is cleared, not just
  // the name and the ID.
  app::gst_parm.str.set(5, "left");
  drv.set("sle_program_name", "PKG_ORDER");  // the package and its body
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(opened_on, "PKG_ORDER");
  EXPECT_THAT(offered, ElementsAre("PKG_ORDER"));  // offered by its body
  EXPECT_EQ(w.is_program_name, "PKG_ORDER");
  EXPECT_EQ(w.id_program_id, Value(11));
  EXPECT_EQ(app::gst_parm.str.upperbound(), 0);  // cleared after the pick
  EXPECT_THAT(values(w.dw_sql, {"sql_id"}), ElementsAre("q11"));

  // Lower case finds no object as typed; the list takes it in upper case.
  answer("");
  app::gst_parm.str.set(1, "kept");
  // The lookup compares the case as typed and counts 0. After the cancel the edit keeps the typed
  // text while the chosen program and its rows stay as they were.
  drv.set("sle_program_name", "pkg_o");
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(opened_on, "pkg_o");
  EXPECT_THAT(offered, ElementsAre("PKG_ORDER"));
  EXPECT_EQ(w.sle_program_name.text(), "pkg_o");
  EXPECT_EQ(w.id_program_id, Value(11));
  EXPECT_EQ(app::gst_parm.str.value(1), Value("kept"));  // a cancel leaves the record
  EXPECT_EQ(w.dw_sql.rowcount(), 1);

  // An emptied edit changes nothing.
  drv.set("sle_program_name", "");
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(w.id_program_id, Value(11));
}

// Each action must take its arguments from the row clicked and from the sheet's state at that
// moment, not from the last retrieval.
TEST_F(PlsqlChoice, RowActionsHandOverTheRowAndTheShownPeriod) {
  auto& w = open();
  choose(w, "PKG_ORDER", 11);
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_get_ddl"));
  auto& ddl = window<app::w_com_showtext>("w_com_showtext");
  EXPECT_EQ(ddl.is_source, "GET_DDL");
  EXPECT_EQ(ddl.is_arg1 + "." + ddl.is_arg2 + " " + ddl.is_arg3, "APP.PKG_ORDER PACKAGE BODY");

  ASSERT_TRUE(w.dw_sql.user_menu(1, "SQLTEXT"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("GV$SQL"));
  drv.click("w_sql_plsql_program.rb_hist");  // takes effect at once for the drill-downs
  ASSERT_TRUE(w.dw_sql.user_menu(1, "SQLTEXT"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("DBA_HIST_SQLTEXT"));

  // The period is changed without a new retrieval, and the analysis must still receive the new
  // one. The 13:45 shows that hours and minutes survive the hand-over.
  drv.set("w_sql_plsql_program.em_fr_tm", "2024-03-01 00:00");
  drv.set("w_sql_plsql_program.em_to_tm", "2024-03-02 13:45");
  ASSERT_TRUE(w.dw_sql.user_click_button(1, "b_sql"));
  auto& analysis = window<w_sql_analysis>("w_sql_analysis");
  EXPECT_EQ(analysis.sle_sql_id.text(), "q11");
  EXPECT_TRUE(analysis.rb_hist.checked());
  EXPECT_EQ(analysis.em_fr_tm.text(), "2024-03-01 00:00");
  EXPECT_EQ(analysis.em_to_tm.text(), "2024-03-02 13:45");
}

// The rows given are 0, 1 and 3, all outside an empty grid, and they arrive both by clicks and by
// events. The click itself is accepted, yet no window may open.
TEST_F(PlsqlChoice, ActionsOnAGridWithoutRowsDoNothing) {
  auto& w = open();
  choose(w, "NOSUCH", 99);
  ASSERT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_TRUE(w.dw_base.user_click_button(0, "b_source"));
  w.dw_sql.trigger_event("ue_callmenu", {Value("SQLSTAT"), Value(1)});
  w.dw_pgm.trigger_event("ue_callmenu", {Value("SQLTEXT"), Value(0)});
  w.dw_pgm.trigger_event("buttonclicked", {Value(3), Value(0), Value("b_sql")});
  EXPECT_THAT(opened_besides("w_sql_plsql_program"), IsEmpty());
}

TEST_F(PlsqlChoice, AnIncompletePeriodIsNamedAndNothingIsRetrieved) {
  auto& w = open();
  choose(w, "PKG_ORDER", 11);
  ASSERT_EQ(w.dw_sql.rowcount(), 1);
  // An emptied edit no longer yields a complete date and time. The program is switched to 13
  // before the retrieval, so any grid that was still refreshed would show q13 or object 13.
  w.em_to_tm.set_text("");
  w.id_program_id = Value(13);
  w.ue_select();
  EXPECT_THAT(message_texts(),
              ElementsAre("PL/SQL Program: 조회 기간의 종료 일시를 yyyy-mm-dd hh:mm 형식으로 모두 입력해주십시오."));
  EXPECT_THAT(values(w.dw_sql, {"sql_id"}), ElementsAre("q11"));
  EXPECT_THAT(values(w.dw_base, {"object_id"}), ElementsAre("11"));
}

}  // namespace
}  // namespace orvex::sennic::testing
