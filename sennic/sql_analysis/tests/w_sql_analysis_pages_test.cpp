// The SQL analysis sheet's lower half: the form as created, the strip
// controls of each page, the loading of the page showing for the list's
// selected row with each data class's keys, the plan display radios, the
// bind counts from the summary, and the size rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sennic/sql_analysis/tests/sql_analysis_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using testing::kSqlId;

// ASH samples and binds for every cursor of the fixture: each row of the
// current list and of the history list has its own.
class SqlAnalysisPages : public testing::SqlAnalysisSheet {
 protected:
  void SetUp() override {
    SqlAnalysisSheet::SetUp();
    const DateTime t = app::testing::kClock;
    for (const auto& [inst, child, event] : {std::tuple{1, 0, "now 1/0"}, std::tuple{2, 1, "now 2/1"},
                                             std::tuple{2, 0, "now 2/0"}})
      insert("GV$ACTIVE_SESSION_HISTORY", {{"INST_ID", inst}, {"SQL_ID", kSqlId}, {"SQL_CHILD_NUMBER", child},
                                           {"SAMPLE_TIME", Value(t)}, {"SESSION_ID", 10}, {"EVENT", event},
                                           {"BLOCKING_SESSION", 17}, {"BLOCKING_INST_ID", 3}});
    for (const auto& [inst, snap, event] : {std::tuple{1, 40001, "hist 1"}, std::tuple{2, 40001, "hist 2"},
                                            std::tuple{2, 40002, "hist 2 other snapshot"}})
      insert("DBA_HIST_ACTIVE_SESS_HISTORY", {{"DBID", dbid_}, {"INSTANCE_NUMBER", inst}, {"SNAP_ID", snap},
                                              {"SQL_ID", kSqlId}, {"SAMPLE_TIME", Value(t)}, {"SESSION_ID", 10},
                                              {"EVENT", event}});
    for (const auto& [inst, child, value] : {std::tuple{1, 0, "now 1/0"}, std::tuple{2, 1, "now 2/1"}})
      insert("GV$SQL_BIND_CAPTURE", {{"INST_ID", inst}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", child},
                                     {"NAME", ":B1"}, {"POSITION", 1}, {"VALUE_STRING", value}});
    for (int inst : {1, 2})
      insert("DBA_HIST_SQLBIND", {{"DBID", dbid_}, {"INSTANCE_NUMBER", inst}, {"SNAP_ID", 40001},
                                  {"SQL_ID", kSqlId}, {"NAME", ":B1"}, {"POSITION", 1},
                                  {"VALUE_STRING", "hist " + std::to_string(inst)}});
    // The plan of each cursor and of each kept plan, one line naming it.
    for (const auto& [inst, child] : {std::pair{1, 0}, std::pair{2, 1}})
      insert("GV$SQL_PLAN_STATISTICS_ALL",
             {{"INST_ID", inst}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", child}, {"ID", 0}, {"DEPTH", 0},
              {"OPERATION", "CURSOR " + std::to_string(inst) + "/" + std::to_string(child)}});
    for (int phv : {1111, 2222})
      insert("DBA_HIST_SQL_PLAN", {{"DBID", dbid_}, {"SQL_ID", kSqlId}, {"PLAN_HASH_VALUE", phv}, {"ID", 0},
                                   {"DEPTH", 0}, {"OPERATION", "PLAN " + std::to_string(phv)}});
  }

  static std::string first(const app::uo_datawindow& g, const char* column) {
    return g.rowcount() > 0 ? g.getitem(1, column).to_string() : "(none)";
  }
  static bool plan_names(const w_sql_analysis& w, const std::string& what) {
    return w.mle_plan.text().find(what) != std::string::npos;
  }
};

TEST_F(SqlAnalysisPages, AtCreationTheFormStandsAsDesigned) {
  w_sql_analysis& w = open_with(kSqlId, "HIST");
  EXPECT_EQ(w.controls().size(), 1u + 27u);  // dw_base, then the sheet's 27
  EXPECT_EQ(w.tab_dtl.selectedtab(), 1);
  EXPECT_THAT(std::vector<std::string>({w.tab_dtl.page(1)->text(), w.tab_dtl.page(2)->text(),
                                        w.tab_dtl.page(3)->text(), w.tab_dtl.page(4)->text(),
                                        w.tab_dtl.page(5)->text()}),
              ElementsAre("SQL Text", "SQL PLAN", "ASH", "Bind Variable", "SQL Tuning"));
  EXPECT_TRUE(w.rb_hist.checked() && w.rb_t.checked() && w.cbx_dup_except.checked());
  EXPECT_FALSE(w.cbx_show_bind.checked() || w.dw_bind_sum.visible() || w.cb_copy2.visible());
  EXPECT_FALSE(w.cb_call_sta.enabled());  // no ADVISOR grant in the fixture
  EXPECT_FALSE(w.cbx_dup_except.visible());
  EXPECT_FALSE(w.dw_plan.visible() || w.dw_plan_now.visible() || w.dw_bind_data.visible());
  EXPECT_EQ(w.dw_ash.dataobject(), "d_sql_analysis_ash");
  EXPECT_EQ(w.dw_bind.describe("child_number_t.text"), "Plan Hash Value");
  // The radios of each group exclude each other.
  drv.tab("tab_dtl", 2);
  drv.click("rb_a");
  EXPECT_THAT(std::vector<bool>({w.rb_b.checked(), w.rb_t.checked(), w.rb_a.checked(), w.rb_hist.checked()}),
              ElementsAre(false, false, true, true));
}

TEST_F(SqlAnalysisPages, EachPageArrangesTheStripControls) {
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  struct Case {
    long page;
    const char* copy;  // nullptr: hidden
    const char* copy2;
    bool dup, search, plan, file;
  };
  const Case cases[] = {
      {3, nullptr, nullptr, false, false, false, false},
      {2, nullptr, nullptr, false, true, true, false},
      {1, "Copy SQL Text", nullptr, false, true, false, false},
      {4, "Copy Bind Value", "Copy Bind Value Format", true, false, false, false},
      {5, "Apply SQL Tuning", "Apply SQL Tuning + SQL Text", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    drv.tab("tab_dtl", c.page);
    EXPECT_EQ(w.is_active_tab, c.page);
    EXPECT_EQ(w.cb_copy.visible(), c.copy != nullptr);
    if (c.copy) {
      EXPECT_EQ(w.cb_copy.text(), c.copy);
    }
    EXPECT_EQ(w.cb_copy2.visible(), c.copy2 != nullptr);
    if (c.copy2) {
      EXPECT_EQ(w.cb_copy2.text(), c.copy2);
    }
    EXPECT_EQ(w.cbx_dup_except.visible(), c.dup);
    for (rt::Control* s : std::initializer_list<rt::Control*>{&w.st_find, &w.sle_text, &w.cb_find})
      EXPECT_EQ(s->visible(), c.search) << s->name();
    for (rt::Control* p : std::initializer_list<rt::Control*>{&w.st_plan_display, &w.gb_plan_display, &w.rb_b,
                                                               &w.rb_t, &w.rb_a})
      EXPECT_EQ(p->visible(), c.plan) << p->name();
    EXPECT_EQ(w.st_sql_file.visible(), c.file);
  }
  // F3 finds only where the search shows: on page 5 it does nothing.
  w.sle_text.set_text("FROM");
  drv.key("", "F3");
  EXPECT_EQ(w.ii_pos, 1);
  drv.tab("tab_dtl", 1);
  drv.key("", "F3");
  EXPECT_GT(w.ii_pos, 1);
}

TEST_F(SqlAnalysisPages, TheWorksheetButtonsNeedRowsAndTheOtherPagesEnableTheirs) {
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with("nosuchsqlid00", "NOW");
  drv.tab("tab_dtl", 5);
  EXPECT_FALSE(w.cb_copy.enabled() || w.cb_copy2.enabled());
  // A retrieval with rows while the page shows decides again, and so does one without.
  drv.set("sle_sql_id", kSqlId);
  query();
  EXPECT_TRUE(w.cb_copy.enabled() && w.cb_copy2.enabled());
  drv.set("sle_sql_id", "nosuchsqlid00");
  query();
  EXPECT_FALSE(w.cb_copy.enabled() || w.cb_copy2.enabled());
  w.cb_copy.trigger_event("clicked");  // never against an empty list
  EXPECT_FALSE(std::filesystem::exists(worksheet() / "SQL001.sql"));
  drv.tab("tab_dtl", 1);
  EXPECT_TRUE(w.cb_copy.enabled());
  drv.tab("tab_dtl", 4);
  EXPECT_TRUE(w.cb_copy.enabled() && w.cb_copy2.enabled());
}

TEST_F(SqlAnalysisPages, OnlyThePageShowingIsLoadedForTheSelectedRowWithItsDataClasssKeys) {
  struct Case {
    const char* data_cls;
    long row;
    const char* ash;   // the first sample's event
    const char* bind;  // the first bind value
    const char* plan;  // what the plan text names
  };
  const Case cases[] = {
      {"NOW", 1, "now 1/0", "now 1/0", "CURSOR 1/0"},
      {"NOW", 2, "now 2/1", "now 2/1", "CURSOR 2/1"},
      {"HIST", 1, "hist 1", "hist 1", "PLAN 1111"},
      {"HIST", 2, "hist 2", "hist 2", "PLAN 2222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data_cls) + " row " + std::to_string(c.row));
    rt::runtime().reset();
    w_sql_analysis& w = open_with(kSqlId, c.data_cls);
    w.dw_base.user_select_row(c.row);
    // Page 1 shows: nothing else is loaded.
    EXPECT_EQ(w.dw_ash.rowcount(), 0);
    EXPECT_EQ(w.dw_bind.rowcount(), 0);
    EXPECT_EQ(w.mle_plan.text(), "");
    drv.tab("tab_dtl", 3);
    EXPECT_EQ(first(w.dw_ash, "event"), c.ash);
    EXPECT_EQ(w.dw_bind.rowcount(), 0);
    drv.tab("tab_dtl", 4);
    EXPECT_EQ(first(w.dw_bind, "bind_value"), c.bind);
    drv.tab("tab_dtl", 2);
    EXPECT_TRUE(plan_names(w, c.plan)) << w.mle_plan.text();
  }
}

TEST_F(SqlAnalysisPages, ARowChangeReloadsThePageShowingOnlyAndTheOthersWhenTurnedTo) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 3);
  EXPECT_EQ(first(w.dw_ash, "event"), "now 1/0");
  w.dw_base.user_select_row(2);
  EXPECT_EQ(first(w.dw_ash, "event"), "now 2/1");
  drv.tab("tab_dtl", 1);
  w.dw_base.user_select_row(1);
  EXPECT_EQ(first(w.dw_ash, "event"), "now 2/1");  // kept until shown again
  drv.tab("tab_dtl", 3);
  EXPECT_EQ(first(w.dw_ash, "event"), "now 1/0");
  // A list emptied by the data-class switch leaves the pages as they were.
  drv.click("rb_hist");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  drv.tab("tab_dtl", 4);
  drv.tab("tab_dtl", 3);
  EXPECT_EQ(first(w.dw_ash, "event"), "now 1/0");
  EXPECT_EQ(w.dw_bind.describe("child_number_t.text"), "Plan Hash Value");
  drv.click("rb_now");
  EXPECT_EQ(w.dw_bind.describe("child_number_t.text"), "Child Number");
}

TEST_F(SqlAnalysisPages, On10gTheAshPageReadsTheVariantWithTheSamplesOwnInstance) {
  app::gi_db_version = 10;
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  EXPECT_EQ(w.dw_ash.dataobject(), "d_sql_analysis_ash_10g");
  w.dw_base.user_select_row(2);
  drv.tab("tab_dtl", 3);
  ASSERT_EQ(first(w.dw_ash, "event"), "now 2/1");
  EXPECT_EQ(w.dw_ash.getitem(1, "blocking_inst_id"), Value(2));  // its blocker was on instance 3
}

TEST_F(SqlAnalysisPages, ThePlanRadiosChooseTheDisplayTypeAndReloadThePlan) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 2);
  EXPECT_EQ(w.is_plan_disp_type, "TYPICAL");
  EXPECT_TRUE(plan_names(w, "| Rows  |"));
  drv.click("rb_b");
  EXPECT_EQ(w.is_plan_disp_type, "BASIC");
  EXPECT_TRUE(plan_names(w, "EXPLAINED SQL STATEMENT:"));
  drv.click("rb_a");
  drv.click("rb_a");  // again: the plan is loaded once more
  EXPECT_EQ(w.is_plan_disp_type, "ADVANCED");
  w.dw_base.user_select_row(2);
  EXPECT_TRUE(plan_names(w, "CURSOR 2/1"));
  query();
  EXPECT_EQ(w.is_plan_disp_type, "ADVANCED");  // lasts across rows and retrievals
}

TEST_F(SqlAnalysisPages, TheBindPageTakesTheSummarysCountsOfTheSqlIdJustRetrieved) {
  // A second SQL ID whose repository holds many captures of position 1.
  cursor({{"SQL_ID", "zzzzzzzzzzzzz"}, {"INST_ID", 1}, {"CHILD_NUMBER", 0},
          {"LAST_ACTIVE_TIME", Value(app::testing::kClock)}});
  insert("GV$SQL_BIND_CAPTURE", {{"INST_ID", 1}, {"SQL_ID", "zzzzzzzzzzzzz"}, {"CHILD_NUMBER", 0},
                                 {"NAME", ":B1"}, {"POSITION", 1}, {"VALUE_STRING", "7"}});
  for (int i = 0; i < 3; ++i)
    insert("DBA_HIST_SQLBIND", {{"DBID", dbid_}, {"INSTANCE_NUMBER", 1}, {"SNAP_ID", 40001 + i},
                                {"SQL_ID", "zzzzzzzzzzzzz"}, {"NAME", ":B1"}, {"POSITION", 1},
                                {"VALUE_STRING", i == 0 ? Value() : Value("7")}});
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 4);
  EXPECT_EQ(w.dw_bind.display_text(1, "cnt_all"), "");  // the summary is not shown
  drv.check("cbx_show_bind", true);
  EXPECT_TRUE(w.dw_bind_sum.visible());
  EXPECT_EQ(w.dw_bind.display_text(1, "cnt_all"), "");  // ticking alone fills nothing
  drv.tab("tab_dtl", 1);
  drv.tab("tab_dtl", 4);
  EXPECT_EQ(values(w.dw_bind, {"cnt_all", "cnt_not_null", "rate_not_null"}), std::vector<std::string>{"2|2|1"});
  EXPECT_EQ(w.dw_bind.display_text(1, "rate_not_null"), "100.0 % ");

  drv.set("sle_sql_id", "zzzzzzzzzzzzz");
  query();
  EXPECT_EQ(values(w.dw_bind, {"bind_value", "cnt_all", "cnt_not_null"}), std::vector<std::string>{"7|3|2"});
  EXPECT_EQ(w.dw_bind.display_text(1, "rate_not_null"), "66.7 % ");
  drv.check("cbx_show_bind", false);
  EXPECT_FALSE(w.dw_bind_sum.visible());
  EXPECT_EQ(w.dw_bind_sum.rowcount(), 0);
}

TEST_F(SqlAnalysisPages, TheTabControlAndItsPagesFollowTheSheetsSize) {
  app::gb_sql_tuning = false;  // the hidden page is sized all the same
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  const auto sizes = [&]() {
    std::vector<std::string> out;
    for (rt::Control* c : std::initializer_list<rt::Control*>{&w.tab_dtl, &w.mle_sql, &w.mle_plan, &w.dw_plan_now,
                                                               &w.dw_ash, &w.dw_bind, &w.dw_bind_data, &w.dw_tun,
                                                               &w.dw_plan, &w.dw_bind_sum})
      out.push_back(std::to_string(c->width()) + "x" + std::to_string(c->height()));
    return out;
  };
  w.resize(0, 6700, 2800);
  EXPECT_THAT(sizes(), ElementsAre("6609x1478", "6559x1428", "6559x1428", "6509x1328", "6509x1328", "6509x1328",
                                   "2231x1318", "6509x1328", "1097x132", "2441x508"));
  EXPECT_EQ(w.tab_dtl.x(), 41);
  EXPECT_EQ(w.tab_dtl.y(), 1272);
  // No lower bound: below the margins the sizes turn negative as computed.
  w.resize(0, 140, 1371);
  EXPECT_THAT(sizes(), ElementsAre("49x49", "-1x-1", "-1x-1", "-51x-101", "-51x-101", "-51x-101", "2231x-111",
                                   "-51x-101", "1097x132", "2441x508"));
}

}  // namespace
}  // namespace orvex::sennic
