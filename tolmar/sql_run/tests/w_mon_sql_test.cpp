// The measurement sheet: how it is handed a session and finds it, its
// title and layout, and the before/after measurement with its deltas and
// shares of DB time, the SQL's text, plans and plan statistics.
//
// The picture: the measured session 1:123 (SCOTT, running meas0sql00001),
// another session with the same SID on instance 2 (2:123, BATCH) and one
// with a SID above 32767 (2:33000).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/app/m_zr_frame.h"
#include "host/app/tests/sheet_test.h"
#include "tolmar/session_lock/w_mon_session.h"
#include "tolmar/sql_run/w_mon_sql.h"

namespace orvex::tolmar::testing {
namespace {

using app::testing::Fields;
using app::testing::kClock;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::string kSqlId = "meas0sql00001";

// One figure of a snapshot: its name, its value as the view counts it
// (microseconds for times), and for wait events the wait count and class.
struct Figure {
  std::string name;
  double value;
  double waits = 0;
  std::string wait_class = {};
};

struct Counters {
  std::vector<Figure> time, events, stats;
};

// The statistic numbers of the connected instance's V$STATNAME.
const std::vector<std::pair<std::string, int>> kStatNames = {
    {"user calls", 7},           {"session logical reads", 12}, {"consistent gets", 50},
    {"physical reads", 90},      {"session pga memory", 30},    {"redo size", 200},
    {"execute count", 300},
};

int statistic_number(const std::string& name) {
  for (const auto& [n, number] : kStatNames)
    if (n == name) return number;
  throw std::invalid_argument("no statistic " + name);
}

// Before the run.
Counters before_run() {
  return {.time = {{"DB time", 10e6},
                   {"DB CPU", 6e6},
                   {"sql execute elapsed time", 20e6},
                   {"it's time", 1e6},
                   {"parse time elapsed", 3e5}},
          .events = {{"db file sequential read", 1e6, 10, "User I/O"},
                     {"enq: TX - row lock contention", 2e6, 1, "Application"},
                     {"SQL*Net message from client", 9e6, 50, "Idle"}},
          .stats = {{"session logical reads", 1000},
                    {"consistent gets", 900},
                    {"user calls", 10},
                    {"session pga memory", 5e6},
                    {"physical reads", 0},
                    {"redo size", 100}}};
}

// After the run: 4 s of DB time, of which 1 s CPU; "sql execute elapsed
// time" counts more than DB time in all and so stands before it; a wait
// event that is new and longer than the DB time; a statistic that was 0,
// one that fell and one that did not move.
Counters after_run() {
  return {.time = {{"DB time", 14e6},
                   {"DB CPU", 7e6},
                   {"sql execute elapsed time", 22e6},
                   {"it's time", 3e6},
                   {"parse time elapsed", 3e5},
                   {"connection management call elapsed time", 5e5}},
          .events = {{"db file sequential read", 2.5e6, 16, "User I/O"},
                     {"enq: TX - row lock contention", 2e6, 1, "Application"},
                     {"SQL*Net message from client", 30e6, 60, "Idle"},
                     {"log file sync", 5e6, 3, "Commit"}},
          .stats = {{"session logical reads", 1600},
                    {"consistent gets", 1400},
                    {"user calls", 13},
                    {"session pga memory", 4e6},
                    {"physical reads", 20},
                    {"redo size", 100}}};
}

class MeasurementTest : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
    for (const auto& [name, number] : kStatNames)
      insert("GV$STATNAME", {{"INST_ID", 1}, {"STATISTIC#", number}, {"NAME", name}});
    session({{"INST_ID", 1}, {"SID", 123}, {"SERIAL#", 4711}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"},
             {"COMMAND", 3}, {"OSUSER", "scott"}, {"MACHINE", "APPSRV01"}, {"TERMINAL", "pts/3"},
             {"PROGRAM", "sqlplus@APPSRV01"}, {"MODULE", "SQL*Plus"}, {"SQL_ID", kSqlId}, {"SQL_CHILD_NUMBER", 0},
             {"EVENT", "db file sequential read"}, {"WAIT_CLASS", "User I/O"}, {"STATE", "WAITING"},
             {"WAIT_TIME", 0}, {"SECONDS_IN_WAIT", 3}, {"PADDR", "P123"}});
    insert("GV$PROCESS", {{"INST_ID", 1}, {"ADDR", "P123"}, {"PID", 40}, {"SPID", "7001"},
                          {"PGA_ALLOC_MEM", 3145728}, {"PGA_USED_MEM", 1048576}, {"PGA_FREEABLE_MEM", 0},
                          {"PGA_MAX_MEM", 5242880}});
    session({{"INST_ID", 2}, {"SID", 123}, {"SERIAL#", 99}, {"USERNAME", "BATCH"}, {"SCHEMANAME", "BATCH"},
             {"SQL_ID", "other0sql0001"}, {"SQL_CHILD_NUMBER", 0}});
    session({{"INST_ID", 2}, {"SID", 33000}, {"SERIAL#", 5}, {"USERNAME", "HR"}, {"SCHEMANAME", "HR"}});

    insert("GV$SQL", {{"INST_ID", 1}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", 0}, {"PLAN_HASH_VALUE", 2083865914},
                      {"SQL_TEXT", "SELECT COUNT(*) FROM EMP"}, {"SQL_FULLTEXT", "SELECT COUNT(*) FROM EMP"},
                      {"PARSING_SCHEMA_NAME", "SCOTT"}});
    for (const auto& [id, depth, operation, options, object] :
         {std::tuple{0, 0, "SELECT STATEMENT", "", ""}, std::tuple{1, 1, "SORT", "AGGREGATE", ""},
          std::tuple{2, 2, "TABLE ACCESS", "FULL", "EMP"}}) {
      const Fields plan{{"INST_ID", 1},        {"SQL_ID", kSqlId},      {"CHILD_NUMBER", 0},
                        {"ID", id},            {"DEPTH", depth},        {"OPERATION", operation},
                        {"OPTIONS", options},  {"OBJECT_NAME", object}, {"PLAN_HASH_VALUE", 2083865914}};
      insert("GV$SQL_PLAN", plan);
      Fields stat = plan;
      stat.insert({{"LAST_ELAPSED_TIME", 2e6 / (id + 1)}, {"LAST_CR_BUFFER_GETS", 300 / (id + 1)},
                   {"LAST_CU_BUFFER_GETS", 0}, {"LAST_STARTS", 1}});
      insert("GV$SQL_PLAN_STATISTICS_ALL", stat);
    }
    counters(1, 123, before_run());
    // The other session on instance 2 works too, so that a mix-up shows.
    counters(2, 123, {.time = {{"DB time", 9e6}}, .events = {}, .stats = {{"user calls", 4}}});
  }

  // Writes a session's counters as the views show them now.
  static void counters(int inst, int sid, const Counters& c) {
    const std::vector<db::Var> key{{"inst", inst}, {"sid", sid}};
    exec("DELETE FROM GV$SESS_TIME_MODEL WHERE INST_ID = :inst AND SID = :sid", key);
    exec("DELETE FROM GV$SESSION_EVENT WHERE INST_ID = :inst AND SID = :sid", key);
    exec("DELETE FROM GV$SESSTAT WHERE INST_ID = :inst AND SID = :sid", key);
    int stat_id = 1;
    for (const Figure& f : c.time)
      insert("GV$SESS_TIME_MODEL",
             {{"INST_ID", inst}, {"SID", sid}, {"STAT_ID", stat_id++}, {"STAT_NAME", f.name}, {"VALUE", f.value}});
    for (const Figure& f : c.events)
      insert("GV$SESSION_EVENT", {{"INST_ID", inst}, {"SID", sid}, {"EVENT", f.name}, {"TOTAL_WAITS", f.waits},
                                  {"TIME_WAITED_MICRO", f.value}, {"WAIT_CLASS", f.wait_class}});
    for (const Figure& f : c.stats)
      insert("GV$SESSTAT",
             {{"INST_ID", inst}, {"SID", sid}, {"STATISTIC#", statistic_number(f.name)}, {"VALUE", f.value}});
  }

  // Opens the sheet with the record filled as an opener leaves it: the
  // numbers, and a text that some other opener left.
  w_mon_sql& open_on(std::vector<std::int64_t> num, const std::string& str = "") {
    app::f_com_parm_init();
    if (!str.empty()) app::gst_parm.str.set(1, str);
    for (std::size_t i = 0; i < num.size(); ++i) app::gst_parm.num.set(static_cast<long>(i + 1), num[i]);
    return open_sheet<w_mon_sql>("w_mon_sql");
  }

  static std::string base_title() { return app::menu_text_of("w_mon_sql"); }
};

TEST_F(MeasurementTest, TheSessionMonitorHandsOverTheSessionOfTheClickedRow) {
  // The SID above 32767 arrives intact.
  for (const int sid : {123, 33000}) {
    SCOPED_TRACE(sid);
    rt::runtime().reset();
    auto& monitor = open_sheet<w_mon_session>("w_mon_session");
    const long row = monitor.dw_base.find("inst_id = 2 and sid = " + std::to_string(sid), 1,
                                          monitor.dw_base.rowcount());
    ASSERT_GT(row, 0);
    ASSERT_TRUE(monitor.dw_base.user_click_button(row, "b_sql_mon"));

    auto* w = dynamic_cast<w_mon_sql*>(rt::runtime().find_window("w_mon_sql"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->em_node.text(), "2");
    EXPECT_EQ(w->em_sid.text(), std::to_string(sid));
    EXPECT_EQ(w->il_node, Value(2));
    EXPECT_EQ(w->il_sid, Value(sid));
    ASSERT_EQ(w->dw_base.rowcount(), 1);
    EXPECT_EQ(w->dw_base.getitemnumber(1, "inst_id"), Value(2));
    EXPECT_EQ(w->dw_base.getitemnumber(1, "sid"), Value(sid));
    EXPECT_EQ(w->title(), base_title() + " - sid : " + std::to_string(sid));
    EXPECT_EQ(app::gst_parm.num.upperbound(), 0);
  }
}

TEST_F(MeasurementTest, OpeningContract) {
  struct Case {
    std::vector<std::int64_t> num;
    std::string node_text, sid_text, title_suffix;
    long rows;
  };
  const Case cases[] = {
      {{2, 123}, "2", "123", " - sid : 123", 1},
      {{1, 123}, "1", "123", " - sid : 123", 1},
      // The node alone: the SID is null, the edit empty, the query SID 0.
      {{2}, "2", "", "", 0},
      // A session that does not exist.
      {{1, 999}, "1", "999", "", 0},
      {{3, 123}, "3", "123", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node_text + "/" + c.sid_text);
    rt::runtime().reset();
    w_mon_sql& w = open_on(c.num, "left over");
    EXPECT_EQ(w.em_node.text(), c.node_text);
    EXPECT_EQ(w.em_sid.text(), c.sid_text);
    EXPECT_EQ(w.dw_base.rowcount(), c.rows);
    EXPECT_EQ(w.title(), base_title() + c.title_suffix);
    // The record is cleared, its texts with it.
    EXPECT_EQ(app::gst_parm.num.upperbound(), 0);
    EXPECT_EQ(app::gst_parm.str.upperbound(), 0);
  }
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(MeasurementTest, OpenedWithoutASessionWaitsForTheUser) {
  w_mon_sql& w = open_on({}, "for someone else");
  EXPECT_EQ(w.em_node.text(), "1");
  EXPECT_EQ(w.em_sid.text(), "");
  EXPECT_TRUE(w.em_sid.has_focus());
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.title(), base_title());
  EXPECT_EQ(app::gst_parm.str.value(1), Value("for someone else"));

  // The user types the session and queries.
  drv.set("em_node", "2");
  drv.set("em_sid", "0123");
  EXPECT_EQ(w.dw_base.rowcount(), 0);  // the edits alone query nothing
  query();
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_EQ(w.dw_base.getitemstring(1, "username"), Value("BATCH"));
  EXPECT_EQ(w.title(), base_title() + " - sid : 123");

  // An empty SID queries SID 0, which matches none.
  drv.set("em_sid", "");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.il_sid, Value(0));
  EXPECT_EQ(w.title(), base_title());
}

TEST_F(MeasurementTest, FormAndSessionRow) {
  w_mon_sql& w = open_on({1, 123});
  EXPECT_FALSE(w.ib_start_retrieve);
  EXPECT_EQ(w.tag(), "SQL Monitoring");
  EXPECT_EQ(w.cb_begin.text(), "1. Begin Snap (Before SQL Run)");
  EXPECT_EQ(w.cb_1.text(), "2. SQL Run");
  EXPECT_FALSE(w.cb_1.enabled());
  EXPECT_EQ(w.cb_end.text(), "3. End Snap (After SQL Run)");
  EXPECT_EQ(w.st_7.text(), "<SQL, Plan, Statistics>");
  std::vector<std::string> pages;
  for (rt::TabPage* p : w.tab_sql.pages()) pages.push_back(p->text());
  EXPECT_THAT(pages, ElementsAre(" Text", "Plan", "Stat(Text)", "Stat(Grid)"));
  EXPECT_EQ(w.tab_sql.selectedtab(), 1);
  EXPECT_EQ(w.find_path("tab_sql.tp_plan.dw_plan"), &w.dw_plan);
  EXPECT_EQ(w.dw_plan.dataobject(), "d_com_plan_now");
  EXPECT_EQ(w.dw_plan_stat.dataobject(), "d_com_plan_stat");

  EXPECT_THAT(w.dw_base.shown_headers(),
              ElementsAre("Inst Id", "SID", "Serial", "User Name", "Schema Name", "Status", "Command", "SQL ID",
                          "C/N", "Machine", "Terminal", "Program", "Module", "Logon Time", "Blk Inst", "Blk SID",
                          "Wait Time", "Row Wait Object", "Action", "Event", "State", "OS User", "PDML",
                          "Wait Class", "Blocking Session Status", "PID", "SPID", "PGA Alloc", "PGA Used",
                          "PGA Freeable", "PGA Max"));
  EXPECT_EQ(w.dw_base.display_text(1, "command"), "SELECT");
  EXPECT_EQ(w.dw_base.display_text(1, "gv$process_spid"), "7001");
  EXPECT_EQ(w.dw_base.display_text(1, "pga_alloc_mem"), "3.00 ");
  EXPECT_EQ(w.dw_base.display_text(1, "wait_time"), "3 ");
}

TEST_F(MeasurementTest, ResizeLaysOutTheTabControlAndItsPages) {
  w_mon_sql& w = open_on({1, 123});
  drv.resize(5000, 3000);
  EXPECT_EQ(w.tab_sql.x(), 1522);
  EXPECT_EQ(w.tab_sql.y(), 532);
  EXPECT_EQ(w.tab_sql.width(), 5000 - 1572);
  EXPECT_EQ(w.tab_sql.height(), 3000 - 582);
  EXPECT_EQ(w.mle_text.width(), 5000 - 1622);
  EXPECT_EQ(w.mle_text.height(), 3000 - 632);
  for (const rt::Control* c : std::vector<const rt::Control*>{&w.dw_plan, &w.mle_plan, &w.mle_xplan, &w.dw_plan_stat}) {
    SCOPED_TRACE(c->name());
    EXPECT_EQ(c->width(), 5000 - 1672);
    EXPECT_EQ(c->height(), 3000 - 732);
  }
  // A window smaller than the tab control's place leaves it no size.
  drv.resize(1000, 400);
  EXPECT_EQ(w.tab_sql.width(), 0);
  EXPECT_EQ(w.mle_text.height(), 0);
}

TEST_F(MeasurementTest, TwoPressesGiveTheDeltasAndTheirSharesOfDbTime) {
  w_mon_sql& w = open_on({1, 123});
  drv.click("cb_begin");
  counters(1, 123, after_run());
  drv.click("cb_end");

  // Every time figure has its share, those that stand before "DB time" too;
  // 0.5 s of 4 s is 12.5 %, shown as 13.
  EXPECT_THAT(shown(w.dw_time), ElementsAre("DB time|4.000000 |100 ", "it's time|2.000000 |50 ",
                                            "sql execute elapsed time|2.000000 |50 ", "DB CPU|1.000000 |25 ",
                                            "connection management call elapsed time|0.500000 |13 "));
  // A wait longer than the DB time shows above 100; idle waits never show.
  EXPECT_THAT(shown(w.dw_evnt),
              ElementsAre("log file sync|5.000000 |125 ", "db file sequential read|1.500000 |38 "));
  EXPECT_EQ(w.dw_evnt.getitemnumber(2, "time_rate"), Value(37.5));
  // Smallest first; the figure that fell and the one that stayed are gone.
  EXPECT_THAT(shown(w.dw_stat), ElementsAre("user calls|3 ", "physical reads|20 ", "consistent gets|500 ",
                                            "session logical reads|600 "));

  // Red from 50 percent up.
  const long red = 255, black = 0;
  EXPECT_EQ(w.dw_time.text_color(2, "time_rate"), red);
  EXPECT_EQ(w.dw_time.text_color(4, "time_rate"), black);
  EXPECT_EQ(w.dw_evnt.text_color(1, "time_rate"), red);

  // The SQL's text and plans, and the plan statistics against 4 s of DB
  // time and 600 logical reads.
  EXPECT_EQ(w.mle_text.text(), "SELECT COUNT(*) FROM EMP");
  EXPECT_THAT(w.mle_plan.text(), StartsWith("SQL_ID  " + kSqlId + ", child number 0"));
  EXPECT_THAT(w.mle_xplan.text(), StartsWith("SQL_ID  " + kSqlId + ", child number 0"));
  EXPECT_EQ(w.dw_plan.rowcount(), 3);
  ASSERT_EQ(w.dw_plan_stat.rowcount(), 3);
  EXPECT_EQ(w.dw_plan_stat.getitemnumber(1, "time_pct"), Value(50));
  EXPECT_EQ(w.dw_plan_stat.getitemnumber(1, "gets_pct"), Value(50));
  EXPECT_EQ(w.dw_plan_stat.getitemstring(1, "schema_name"), Value("SCOTT"));
  EXPECT_EQ(w.tab_sql.selectedtab(), 4);
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(MeasurementTest, EndWithoutBeginMeasuresFromTheSessionsStart) {
  w_mon_sql& w = open_on({1, 123});
  drv.click("cb_end");
  // Every figure counts from zero; 10 s of DB time in all.
  EXPECT_THAT(shown(w.dw_time), ElementsAre("sql execute elapsed time|20.000000 |200 ", "DB time|10.000000 |100 ",
                                            "DB CPU|6.000000 |60 ", "it's time|1.000000 |10 ",
                                            "parse time elapsed|0.300000 |3 "));
  EXPECT_THAT(shown(w.dw_evnt),
              ElementsAre("enq: TX - row lock contention|2.000000 |20 ", "db file sequential read|1.000000 |10 "));
  EXPECT_THAT(shown(w.dw_stat),
              ElementsAre("user calls|10 ", "redo size|100 ", "consistent gets|900 ", "session logical reads|1,000 ",
                          "session pga memory|5,000,000 "));
}

TEST_F(MeasurementTest, EveryEndPressMeasuresFromTheLastBeginPress) {
  w_mon_sql& w = open_on({1, 123});
  drv.click("cb_begin");
  EXPECT_EQ(w.dw_time_fr.rowcount(), 5);
  EXPECT_EQ(w.dw_time.rowcount(), 0);
  counters(1, 123, after_run());
  drv.click("cb_end");
  drv.click("cb_end");
  EXPECT_EQ(w.dw_time.getitemnumber(1, "time_sec"), Value(4));

  // A new begin press empties the results and starts again from here.
  drv.click("cb_begin");
  EXPECT_EQ(w.dw_time.rowcount(), 0);
  EXPECT_EQ(w.dw_stat.rowcount(), 0);
  Counters later = after_run();
  later.time[0].value += 1e6;  // one more second of DB time, all of it CPU
  later.time[1].value += 1e6;
  counters(1, 123, later);
  drv.click("cb_end");
  EXPECT_THAT(shown(w.dw_time), ElementsAre("DB CPU|1.000000 |100 ", "DB time|1.000000 |100 "));
  // No work in the events and statistics: nothing shows, no rate is set.
  EXPECT_THAT(shown(w.dw_evnt), IsEmpty());
  EXPECT_THAT(shown(w.dw_stat), IsEmpty());
}

TEST_F(MeasurementTest, NoWorkBetweenThePressesLeavesTheResultsEmptyButLoadsTheSql) {
  w_mon_sql& w = open_on({1, 123});
  drv.click("cb_begin");
  drv.click("cb_end");
  EXPECT_EQ(w.dw_time.rowcount(), 0);
  EXPECT_EQ(w.dw_evnt.rowcount(), 0);
  EXPECT_EQ(w.dw_stat.rowcount(), 0);
  EXPECT_EQ(w.mle_text.text(), "SELECT COUNT(*) FROM EMP");
  // Without DB time the plan statistics have no shares.
  ASSERT_EQ(w.dw_plan_stat.rowcount(), 3);
  EXPECT_EQ(w.dw_plan_stat.getitemnumber(1, "time_pct"), Value());
  EXPECT_EQ(w.tab_sql.selectedtab(), 4);
}

TEST_F(MeasurementTest, ASessionThatEndedLeavesTheLastResultsStanding) {
  w_mon_sql& w = open_on({1, 123});
  drv.click("cb_begin");
  counters(1, 123, after_run());
  drv.click("cb_end");
  drv.tab("tab_sql", 1);

  exec("DELETE FROM GV$SESSION WHERE INST_ID = 1 AND SID = 123");
  drv.click("cb_end");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.dw_time.rowcount(), 5);
  EXPECT_EQ(w.mle_text.text(), "SELECT COUNT(*) FROM EMP");
  EXPECT_EQ(w.tab_sql.selectedtab(), 1);

  // Without a session row the begin press does nothing either.
  drv.click("cb_begin");
  EXPECT_EQ(w.dw_time.rowcount(), 5);
}

TEST_F(MeasurementTest, SnapshotsBelongToTheSessionOfTheLastQuery) {
  w_mon_sql& w = open_on({1, 123});
  drv.set("em_node", "2");
  // The edits alone do not change the key: the snapshot is still 1:123's.
  drv.click("cb_begin");
  EXPECT_EQ(w.dw_stat_fr.rowcount(), 6 - 1);  // physical reads is 0
  query();
  EXPECT_EQ(w.il_node, Value(2));
  drv.click("cb_end");
  // 2:123 against 1:123, by name.
  EXPECT_THAT(shown(w.dw_stat), IsEmpty());
  EXPECT_THAT(shown(w.dw_time), IsEmpty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
