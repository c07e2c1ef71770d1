#include "sennic/top_sql/w_sql_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "host/app/w_com_search.h"
#include "sennic/top_sql/tests/top_sql_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kRefused = "확인: 포함 Text나 SQL_ID, Program ID 중 적어도 하나는 입력해야합니다!!!";

class SqlSearch : public testing::RepositoryTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    RepositoryTest::SetUp();
    insert("DBA_OBJECTS",
           {{"OWNER", "APP"}, {"OBJECT_NAME", "PKG_ORDER"}, {"OBJECT_TYPE", "PACKAGE BODY"}, {"OBJECT_ID", 5001}});
    insert("DBA_OBJECTS",
           {{"OWNER", "APP"}, {"OBJECT_NAME", "PKG_ORDER"}, {"OBJECT_TYPE", "PACKAGE"}, {"OBJECT_ID", 5000}});
    const std::string long_text = "SELECT /* " + std::string(1000, 'x') + " */ TAIL_MARK FROM T";
    cursor("q1", "SELECT ORDER_ID FROM ORDERS", {{"MODULE", "OrderService"}, {"PROGRAM_ID", 5001}});
    cursor("q2", "select order_id from orders", {{"MODULE", Value()}});
    cursor("q3", "SELECT * FROM GV$SQL WHERE SQL_ID = :1", {});
    cursor("q4", "LOCK TABLE ORDERS IN EXCLUSIVE MODE", {});
    cursor("q5", "BEGIN PKG_ORDER.RUN; END; -- LOCK TABLE", {{"PROGRAM_ID", 0}});
    cursor("q6", long_text, {});
    // Last active at the minute of the period's end, and 30 seconds later.
    cursor("q7", "SELECT EDGE FROM T", {{"LAST_ACTIVE_TIME", Value(DateTime::from_civil(2026, 3, 15, 11, 30, 0))}});
    cursor("q8", "SELECT EDGE FROM U", {{"LAST_ACTIVE_TIME", Value(DateTime::from_civil(2026, 3, 15, 11, 30, 30))}});
  }

  void cursor(const std::string& sql_id, const std::string& text, app::testing::Fields more) {
    more.try_emplace("LAST_ACTIVE_TIME", Value(app::testing::kClock.add_seconds(-600)));
    more.try_emplace("PARSING_SCHEMA_NAME", "APP");
    more.try_emplace("FIRST_LOAD_TIME", "2026-03-15/08:00:00");
    more["INST_ID"] = 1;
    more["CHILD_NUMBER"] = 0;
    more["SQL_ID"] = sql_id;
    more["SQL_FULLTEXT"] = text;
    more["SQL_TEXT"] = text.substr(0, 1000);
    more["EXECUTIONS"] = 2;
    more["ELAPSED_TIME"] = 3e6;
    more["CPU_TIME"] = 1e6;
    insert("GV$SQL", more);
  }

  w_sql_search& open() { return open_sheet<w_sql_search>("w_sql_search"); }
  std::vector<std::string> search(w_sql_search& w) {
    drv.click("w_sql_search.cb_scan");
    return values(w.dw_base, {"sql_id"});
  }
};

TEST_F(SqlSearch, OpensOnTheLastWeekWithTheFilterOn) {
  set_clock(DateTime::from_civil(2026, 3, 10, 23, 30, 0));
  w_sql_search& w = open();
  EXPECT_EQ(w.em_fr_dt.text(), "2026-03-03 00:00");
  EXPECT_EQ(w.em_to_dt.text(), "2026-03-11 00:30");
  EXPECT_FALSE(w.dw_base.nonbiz_term().empty());
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(SqlSearch, RefusesASearchWithoutTextSqlIdOrProgram) {
  w_sql_search& w = open();
  drv.set("sle_incl_text2", "ORDERS");
  drv.set("sle_module", "Order");
  drv.click("cb_scan");
  EXPECT_THAT(message_texts(), ElementsAre(kRefused));
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(SqlSearch, MatchesEachCriterionAsTyped) {
  w_sql_search& w = open();
  drv.check("cbx_except_nonbiz_sql", false);
  const std::vector<std::pair<std::vector<std::pair<const char*, const char*>>, std::vector<std::string>>> cases = {
      {{{"sle_incl_text1", "ORDER"}}, {"q1", "q5"}},                 // no case folding
      {{{"sle_incl_text1", "order"}}, {"q2"}},
      {{{"sle_incl_text1", "O_DER_ID"}}, {"q1"}},                    // "_" any one character
      {{{"sle_incl_text1", "TAIL_MARK"}}, {"q6"}},                   // past the first 1,000 characters
      {{{"sle_incl_text1", "EDGE"}}, {"q7"}},                        // the end minute, not 30 s after
      {{{"sle_incl_text1", "ORDER"}, {"sle_expt_text1", "%"}}, {}},  // "%" excludes everything
      {{{"sle_incl_text1", "ORDER"}, {"sle_module", "*"}}, {"q5"}},  // "*": no module
      {{{"sle_incl_text1", "ORDER"}, {"sle_module", "Order"}}, {"q1"}},
      {{{"sle_sql_id", "q7"}}, {"q7"}},
      {{{"sle_incl_text1", "EDGE"}, {"sle_schema_name", "AP"}}, {"q7"}},
      {{{"sle_incl_text1", "LOCK TABLE"}}, {"q5"}},                  // only a text that begins with it is left out
      {{{"sle_incl_text1", "GV$SQL"}}, {}},
  };
  for (const auto& [fields, expected] : cases) {
    for (const char* e : {"sle_incl_text1", "sle_expt_text1", "sle_module", "sle_sql_id", "sle_schema_name"})
      drv.set(e, "");
    for (const auto& [control, text] : fields) drv.set(control, text);
    drv.set("em_to_dt", "2026-03-15 11:30");
    std::vector<std::string> got = search(w);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << fields.front().second;
  }
}

TEST_F(SqlSearch, FiltersByTheProgramPickedAndRefusesOneTypedByHand) {
  w_sql_search& w = open();
  drv.check("cbx_except_nonbiz_sql", false);
  std::vector<std::string> listed;
  rt::runtime().set_modal_handler("w_com_search", [&](rt::Window& win) {
    auto& list = dynamic_cast<app::w_com_search&>(win);
    listed = list.entries();
    EXPECT_TRUE(list.choose("APP.PKG_ORDER"));
  });
  drv.set("sle_object_name", "app.pkg");
  drv.click("cb_object_name");
  EXPECT_THAT(listed, ElementsAre("APP.PKG_ORDER"));  // the package body alone
  EXPECT_EQ(w.sle_object_name.text(), "APP.PKG_ORDER");
  EXPECT_EQ(w.id_object_id, 5001);
  drv.check("cbx_pgm", true);
  EXPECT_THAT(search(w), ElementsAre("q1"));
  EXPECT_EQ(w.dw_base.getitem(1, "program_name").to_string(), "APP.PKG_ORDER (PACKAGE BODY)");

  drv.set("sle_object_name", "APP.PKG_OTHER");
  search(w);
  EXPECT_EQ(message_texts().back(), "확인: Program은 \"...\" 버튼으로 선택해주십시오!!!");
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("q1"));

  // The radios empty the name, so the id no longer filters.
  drv.click("rb_hist");
  drv.click("rb_now");
  EXPECT_EQ(w.sle_object_name.text(), "");
  drv.set("sle_incl_text1", "ORDER");
  EXPECT_THAT(search(w), ElementsAre("q5", "q1"));  // by text
}

TEST_F(SqlSearch, SearchesTheRepositoryPerStatisticsRow) {
  snapshot(1, 1, DateTime::from_civil(2026, 3, 14, 23, 0, 0));
  snapshot(2, 1, DateTime::from_civil(2026, 3, 15, 9, 0, 0));
  snapshot(3, 1, DateTime::from_civil(2026, 3, 15, 11, 30, 0));
  for (double s : {1.0, 2.0, 3.0}) sqlstat(s, 1, "h1", 1, 2e6, 1e6, 10);
  sqlstat(2, 1, "h1", 1, 2e6, 1e6, 10, {{"PLAN_HASH_VALUE", 2000}});
  sqlstat(2, 1, "h2", 1, 2e6, 1e6, 10);
  sqltext("h1", "SELECT HIST FROM T " + std::string(1200, 'y'));
  sqltext("h2", "BEGIN SELECT HIST FROM T; END;", 47);
  w_sql_search& w = open();
  drv.click("rb_hist");
  drv.set("sle_incl_text1", "HIST");
  drv.set("em_fr_dt", "2026-03-15 00:00");
  drv.set("em_to_dt", "2026-03-15 11:30");
  search(w);
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_search_list");
  EXPECT_FALSE(w.dw_base.nonbiz_term().empty());
  // A row per statistics row; the PL/SQL block never; the interval that
  // began before the from bound left out, the one at the to bound kept.
  EXPECT_THAT(values(w.dw_base, {"sql_id", "fr_dts", "phv"}),
              ElementsAre("h1|03-15 09:00:00|1000", "h1|03-15 09:00:00|2000", "h1|03-15 11:30:00|1000"));
  EXPECT_EQ(rt::char_count(w.dw_base.getitem(1, "sql_text").to_string()), 1000u);
  // The drill-down hands over the class of the rows shown.
  drv.click("rb_now");
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_sql"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_hist", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-15 00:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 11:30"));
}

TEST_F(SqlSearch, OpensTheTextAndTheAnalysisOfACurrentRow) {
  w_sql_search& w = open();
  drv.set("sle_sql_id", "q1");
  drv.key("sle_sql_id", "Enter");
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  EXPECT_EQ(rt::runtime().windows_opened().back().class_name, "w_com_showtext");
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("GV$SQL"));
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
}

}  // namespace
}  // namespace orvex::sennic
