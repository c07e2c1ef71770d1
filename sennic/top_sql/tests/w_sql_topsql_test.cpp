#include "sennic/top_sql/w_sql_topsql.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/f_com_replace.h"
#include "host/app/globals.h"
#include "host/app/w_com_showtext.h"
#include "sennic/top_sql/tests/top_sql_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

DateTime at(int d, int h, int mo = 3, int y = 2026) { return DateTime::from_civil(y, mo, d, h, 0, 0); }

class TopSql : public testing::RepositoryTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  // Today (the 15th) on instances 1 and 2: the margin snapshot 100 at
  // 23:00 yesterday (instance 1), and 101 at 00:00 and 102 at 01:00. DB
  // time of the valid snapshots: 600 + 400 (instance 1) and 200 (instance
  // 2, its predecessor read by key from 21:00 yesterday): 1200 seconds.
  void seed_day() {
    snapshot(100, 1, at(14, 23), 1000e6);
    snapshot(101, 1, at(15, 0), 1600e6);
    snapshot(102, 1, at(15, 1), 2000e6);
    snapshot(100, 2, at(14, 21), 500e6);
    snapshot(101, 2, at(15, 0), 700e6);
    sqlstat(100, 1, "a", 100, 900e6, 900e6, 1);  // margin: never counted
    sqlstat(101, 1, "a", 2, 300e6, 100e6, 1000, {{"MODULE", "App"}});
    sqlstat(101, 2, "a", 1, 60e6, 60e6, 5000, {{"PLAN_HASH_VALUE", 2000}, {"MODULE", "Batch"}});
    sqlstat(102, 1, "b", 10, 120e6, 20e6, 200000);
    sqlstat(102, 1, "c", 0, 10e6, 10e6, 10, {{"PARSING_SCHEMA_NAME", "SYS"}});
    sqltext("a", "SELECT A FROM T");
    sqltext("b", "MERGE INTO T USING S ON (1 = 1) WHEN MATCHED THEN UPDATE SET X = 1", 189);
    insert("AUDIT_ACTIONS", {{"ACTION", 3}, {"NAME", "SELECT"}});
  }

  w_sql_topsql& open() { return open_sheet<w_sql_topsql>("w_sql_topsql"); }
  std::vector<std::string> opened() { return opened_besides("w_sql_topsql"); }
};

TEST_F(TopSql, OpensOnTodayWithTheDefaultsAndRetrievesNothing) {
  w_sql_topsql& w = open();
  EXPECT_EQ(w.em_fr_dt.text(), "2026-03-15");
  EXPECT_EQ(w.em_to_dt.text(), "2026-03-15");
  EXPECT_EQ(w.ddlb_sort.text(), "Time");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.dw_dtl.rowcount(), 1);
  EXPECT_TRUE(w.cbx_node3.checked());
  EXPECT_EQ(w.is_data_cls, "HIST");
}

TEST_F(TopSql, RanksTheValidSnapshotsByEachMeasure) {
  seed_day();
  w_sql_topsql& w = open();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Time", "a b c"},      {"Exec", "b a c"}, {"CPU", "a b c"},  {"Gets", "b a c"},
      {"Wait", "a b c"},      {"Average Time", "a b c"},
  };
  for (const auto& [item, order] : cases) {
    drv.pick("ddlb_sort", item);
    query();
    std::string got;
    for (const std::string& s : values(w.dw_base, {"sql_id"})) got += (got.empty() ? "" : " ") + s;
    EXPECT_EQ(got, order) << item;
  }
  drv.pick("ddlb_sort", "Time");
  query();
  // Two instances and two plans of "a" summed; the margin left out.
  EXPECT_THAT(values(w.dw_base, {"no", "sql_id", "sexec", "stime", "phv", "module", "command_type", "sql_text"}),
              ElementsAre("1|a|3|360|2000|Batch|SELECT|SELECT A FROM T",
                          "2|b|10|120|1000||MERGE|MERGE INTO T USING S ON (1 = 1) WHEN MATCHED THEN UPDATE SET X = 1",
                          "3|c|0|10|1000||"  "|"));
  EXPECT_THAT(values(w.dw_base, {"time_rt", "atime", "agets"}), ElementsAre("0.3|120|2000", "0.1|12|20000",
                                                                            "0.00833333333333333||"));
  EXPECT_THAT(totals(w.dw_base, {"sql_id", "time_rt"}), ElementsAre("3|40.8%"));
}

TEST_F(TopSql, KeepsTheDailyWindowHalfOpenAndTheLimit) {
  seed_day();
  w_sql_topsql& w = open();
  drv.set("em_fr_tm", "01:00");
  drv.set("em_to_tm", "02:00");
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("b", "c"));
  drv.set("em_fr_tm", "00:00");
  drv.set("em_to_tm", "01:00");
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("a"));
  drv.set("em_to_tm", "23:59");
  drv.set("em_limit_rows", "1");
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("a"));
  drv.set("em_limit_rows", "");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  // A night window matches nothing.
  drv.set("em_limit_rows", "100");
  drv.set("em_fr_tm", "22:00");
  drv.set("em_to_tm", "02:00");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(TopSql, TakesDbTimeAsTheCounterLessItsPredecessor) {
  struct Snap {
    double id;
    DateTime begin;
    double counter;
    double dbid = 0;  // 0: the database's own
  };
  struct Case {
    const char* name;
    std::vector<Snap> snaps;  // of instance 1; snapshot 11 holds the statement
    const char* share;        // of 50 s in snapshot 11
  };
  const std::vector<Case> cases = {
      {"predecessor in the margin", {{10, at(14, 23), 100e6}, {11, at(15, 0), 300e6}}, "0.25"},
      {"predecessor by key", {{10, at(14, 20), 100e6}, {11, at(15, 0), 300e6}}, "0.25"},
      {"a missed snapshot before, out of the margin", {{9, at(14, 20), 100e6}, {11, at(15, 0), 300e6}}, "0.25"},
      {"another database's snapshot between",
       {{9, at(14, 20), 100e6}, {10, at(14, 21), 250e6, 77}, {11, at(15, 0), 300e6}},
       "0.25"},
      {"restart", {{10, at(14, 23), 900e6}, {11, at(15, 0), 200e6}}, "0.25"},
      {"none earlier", {{11, at(15, 0), 200e6}}, "0.25"},
      {"unchanged counter", {{10, at(14, 23), 300e6}, {11, at(15, 0), 300e6}, {12, at(15, 1), 500e6}}, "0.25"},
      {"no DB time", {{10, at(14, 23), 300e6}, {11, at(15, 0), 300e6}}, ""},
  };
  for (const Case& c : cases) {
    exec("DELETE FROM DBA_HIST_SNAPSHOT");
    exec("DELETE FROM DBA_HIST_SYS_TIME_MODEL");
    exec("DELETE FROM DBA_HIST_SQLSTAT");
    for (const Snap& s : c.snaps) snapshot(s.id, 1, s.begin, s.counter, s.dbid);
    sqlstat(11, 1, "a", 1, 50e6, 10e6, 1);
    rt::runtime().reset();
    w_sql_topsql& w = open();
    query();
    ASSERT_EQ(w.dw_base.rowcount(), 1) << c.name;
    EXPECT_EQ(w.dw_base.getitem(1, "time_rt").to_string(), c.share) << c.name;
  }
}

TEST_F(TopSql, RanksTheSharedPoolPerInstance) {
  for (int inst : {1, 2})
    insert("GV$SQLAREA", {{"INST_ID", inst}, {"SQL_ID", "s"}, {"EXECUTIONS", inst * 10}, {"ELAPSED_TIME", inst * 1e6},
                          {"CPU_TIME", 0}, {"SQL_TEXT", "SELECT S FROM T"},
                          {"FIRST_LOAD_TIME", "2026-03-15/08:00:00"},
                          {"LAST_ACTIVE_TIME", Value(DateTime::from_civil(2026, 3, 15, inst == 1 ? 9 : 10, 0, 0))}});
  w_sql_topsql& w = open();
  drv.click("rb_now");
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_topsql_list_now");
  drv.set("em_to_tm", "10:00");
  drv.check("cbx_inc_text", false);
  query();
  // Each instance on its own counters; the end minute itself included, the
  // text always returned.
  EXPECT_THAT(values(w.dw_base, {"no", "inst_id", "sexec", "sql_text"}),
              ElementsAre("1|2|20|SELECT S FROM T", "2|1|10|SELECT S FROM T"));
  drv.set("em_to_tm", "09:59");
  query();
  EXPECT_THAT(values(w.dw_base, {"inst_id"}), ElementsAre("1"));
}

TEST_F(TopSql, LeavesTheTextOutWhenNotAsked) {
  seed_day();
  w_sql_topsql& w = open();
  drv.check("cbx_inc_text", false);
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id", "command_type", "sql_text"}), ElementsAre("a|SELECT|", "b|MERGE|", "c||"));
}

TEST_F(TopSql, FiltersWithPlainNumbersAndTheHostsTerm) {
  seed_day();
  w_sql_topsql& w = open();
  query();
  drv.check("cbx_avg_time", true);
  drv.check("cbx_avg_gets", true);
  // "10000" shows as "10,000"; the filter reads the number.
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1 and atime >= 0.1 and agets >= 10000");
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("b"));
  EXPECT_THAT(totals(w.dw_base, {"sql_id", "time_rt"}), ElementsAre("1|10.0%"));
  drv.check("cbx_avg_gets", false);
  drv.check("cbx_avg_time", false);
  drv.check("cbx_except_nonbiz_sql", true);
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1");
  EXPECT_FALSE(w.dw_base.nonbiz_term().empty());
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("a", "b"));
  drv.check("cbx_except_nonbiz_sql", false);
  EXPECT_TRUE(w.dw_base.nonbiz_term().empty());
  EXPECT_EQ(w.dw_base.rowcount(), 3);
  drv.set("em_avg_time", "");
  drv.check("cbx_avg_time", true);
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1 and atime >= 0");
}

TEST_F(TopSql, KeepsTheTickedFiltersAcrossADataClassSwap) {
  seed_day();
  w_sql_topsql& w = open();
  drv.check("cbx_except_nonbiz_sql", true);
  drv.check("cbx_avg_time", true);
  drv.click("rb_now");
  EXPECT_EQ(w.dw_base.sheet_filter(), "1 = 1 and atime >= 0.1");
  EXPECT_FALSE(w.dw_base.nonbiz_term().empty());
  drv.click("rb_now");  // chosen already: nothing changes
  drv.click("rb_hist");
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_topsql_list");
  EXPECT_FALSE(w.dw_base.nonbiz_term().empty());
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("a", "b"));
}

TEST_F(TopSql, ThePanelHidesTheWorksheetFieldsWithTheirLabelsWhileTheWorksheetIsOff) {
  const bool saved = app::gb_sql_tuning;
  for (const bool on : {true, false}) {
    app::gb_sql_tuning = on;
    w_sql_topsql& w = open();
    const std::string shown = on ? "1" : "0";
    EXPECT_EQ(w.dw_dtl.describe("sql_name.visible sql_status.visible sql_name_t.visible sql_status_t.visible"),
              shown + "\n" + shown + "\n" + shown + "\n" + shown);
    std::vector<std::string> labels;
    for (const std::vector<std::string>& line : w.dw_dtl.form_lines(1)) labels.push_back(line.front());
    if (on)
      EXPECT_THAT(labels, ElementsAre("Schema : ", "Module : ", "Action : ", "SQL name : ", "SQL status : ",
                                      "Analysis   \rMemo : ", "Tuning   \rMemo : ", ""));
    else
      EXPECT_THAT(labels, ElementsAre("Schema : ", "Module : ", "Action : ", "Analysis   \rMemo : ",
                                      "Tuning   \rMemo : ", ""));
    w.close();
  }
  app::gb_sql_tuning = saved;
}

TEST_F(TopSql, ResizingKeepsThePanelsTextBoxBesideTheFieldsAndAsHighAsThePanel) {
  w_sql_topsql& w = open();
  EXPECT_EQ(w.dw_dtl.describe("sql_text.x sql_text.width sql_text.height"), "1294\n4030\n1050");
  for (const auto& [width, height] : {std::pair{7000, 4000}, std::pair{5000, 2600}}) {
    w.resize(0, width, height);
    EXPECT_EQ(w.dw_dtl.describe("sql_text.width sql_text.height"),
              std::to_string(w.dw_dtl.width() - 1300) + "\n" + std::to_string(w.dw_dtl.height() - 50))
        << width << " x " << height;
  }
  EXPECT_EQ(w.dw_dtl.describe("sql_text.x schema_name.width"), "1294\n878");  // nothing else moves
}

TEST_F(TopSql, FillsThePanelOrTheHistoryOfTheCurrentRow) {
  seed_day();
  sqlstat(102, 1, "a", 1, 5e6, 1e6, 10, {{"PLAN_HASH_VALUE", 3000}});
  w_sql_topsql& w = open();
  query();
  EXPECT_EQ(w.sle_sql_id.text(), "a");
  EXPECT_THAT(values(w.dw_dtl, {"schema_name", "module", "sql_text"}), ElementsAre("APP|Batch|SELECT A FROM T"));
  w.dw_base.user_select_row(2);
  EXPECT_EQ(w.sle_sql_id.text(), "b");
  drv.check("cbx_show_dtl", true);
  EXPECT_TRUE(w.dw_sql.visible());
  EXPECT_FALSE(w.dw_dtl.visible());
  EXPECT_EQ(w.dw_sql.rowcount(), 0);  // loaded at the next row change
  w.dw_base.user_select_row(1);
  EXPECT_THAT(values(w.dw_sql, {"snap_dts", "inst_id", "phv", "sexec"}),
              ElementsAre("03-15 00:00|1|1000|2", "03-15 00:00|2|2000|1", "03-15 01:00|1|3000|1"));
  EXPECT_THAT(totals(w.dw_sql, {"sexec", "stime"}), ElementsAre("4 |365 "));
  // A retrieval without rows empties the SQL ID and the history.
  drv.set("em_fr_dt", "2026-03-01");
  drv.set("em_to_dt", "2026-03-01");
  query();
  EXPECT_EQ(w.sle_sql_id.text(), "");
  EXPECT_EQ(w.dw_sql.rowcount(), 0);
}

TEST_F(TopSql, OrdersTheHistoryByTimeAcrossAYearEnd) {
  snapshot(1, 1, at(31, 23, 12, 2025), 0);
  snapshot(2, 1, at(1, 0, 1, 2026), 0);
  sqlstat(1, 1, "y", 1, 1e6, 1e6, 1);
  sqlstat(2, 1, "y", 1, 1e6, 1e6, 1);
  w_sql_topsql& w = open();
  drv.set("em_fr_dt", "2025-12-31");
  drv.set("em_to_dt", "2026-01-01");
  drv.check("cbx_show_dtl", true);
  query();
  EXPECT_THAT(values(w.dw_sql, {"snap_dts"}), ElementsAre("12-31 23:00", "01-01 00:00"));
}

TEST_F(TopSql, HandsTheRowToTheTextViewerAndToSqlAnalysis) {
  seed_day();
  w_sql_topsql& w = open();
  query();
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  ASSERT_THAT(opened(), ElementsAre("w_com_showtext"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("DBA_HIST_SQLTEXT"));

  drv.set("w_sql_topsql.em_fr_tm", "09:00");
  drv.set("w_sql_topsql.em_to_tm", "18:00");
  drv.set("w_sql_topsql.em_fr_dt", "2026-03-13");
  ASSERT_TRUE(w.dw_base.user_double_click_row(2));
  EXPECT_EQ(opened().back(), "w_sql_analysis");
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("b"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_hist", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-13 09:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 18:00"));

  // Row 0 (a double-click on the header) hands nothing over.
  const std::size_t before = opened().size();
  rt::runtime().user_action([&] { w.dw_base.trigger_event("doubleclicked", {0, ""}); });
  EXPECT_EQ(opened().size(), before);
}

TEST_F(TopSql, HandsTheSharedPoolsRowsOverAsCurrentData) {
  insert("GV$SQLAREA", {{"INST_ID", 1}, {"SQL_ID", "s"}, {"EXECUTIONS", 1}, {"ELAPSED_TIME", 1e6}, {"CPU_TIME", 0},
                        {"SQL_TEXT", "SELECT S FROM T"}, {"LAST_ACTIVE_TIME", Value(at(15, 9))}});
  w_sql_topsql& w = open();
  drv.click("rb_now");
  query();
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("GV$SQL"));
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
}

TEST(FComReplace, ReplacesEveryOccurrence) {
  EXPECT_EQ(app::f_com_replace(Value("I/O WAIT"), Value("/"), Value("")), Value("IO WAIT"));
  EXPECT_EQ(app::f_com_replace(Value("AVERAGE TIME"), Value(" "), Value("")), Value("AVERAGETIME"));
  EXPECT_EQ(app::f_com_replace(Value("aaa"), Value("a"), Value("aa")), Value("aaaaaa"));
  EXPECT_EQ(app::f_com_replace(Value("abc"), Value(""), Value("x")), Value("abc"));
  EXPECT_TRUE(app::f_com_replace(Value(), Value("a"), Value("b")).is_null());
}

}  // namespace
}  // namespace orvex::sennic
