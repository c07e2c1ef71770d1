// The literal SQL finder: prefix groups, the pool's summary, the members of
// a group and the checks of the two limits.

#include <gmock/gmock.h>

#include "sennic/access_pattern/tests/access_fixture.h"
#include "sennic/access_pattern/w_sql_literal.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Literal : public AccessTest {
 protected:
  // `n` statements "select * from t where id = <k>" with their own plans
  // but two, the first also cached on instance 2.
  static void family(const std::string& text, int n) {
    for (int k = 1; k <= n; ++k)
      cursor(text + std::to_string(k), k % 3 == 0 ? 1 : 2, text + std::to_string(k), {{"EXECUTIONS", 1}});
    cursor(text + "1", 2, text + "1", {{"INST_ID", 2}, {"EXECUTIONS", 1}});
  }
  w_sql_literal& open() { return open_sheet<w_sql_literal>("w_sql_literal"); }
};

TEST_F(Literal, SummaryOfAnEmptyPoolHasNoRatios) {
  auto& w = open();
  EXPECT_THAT(values(w.dw_sum, {"cnt_all", "cnt_sql", "cnt_exec1", "plan_rate", "exec1_rate"}),
              ElementsAre("0|0|0||"));
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(Literal, GroupsByPrefixAndListsAGroupsMembersUpToTheLimit) {
  family("select * from t where id = ", 12);
  family("select * from t_x where id = ", 3);
  cursor("q", 7, "select * from t%", {{"EXECUTIONS", 5}});
  auto& w = open();
  EXPECT_THAT(values(w.dw_sum, {"cnt_all", "cnt_sql", "cnt_plan", "cnt_exec1", "plan_rate"}),
              ElementsAre("16|16|3|13|0.1875"));
  drv.set("em_prefix_len", "20");
  drv.set("em_count_limit", "10");
  query();
  EXPECT_THAT(values(w.dw_base, {"prefix", "sql_cnt", "plan_cnt", "sexec"}),
              ElementsAre("select * from t wher|12|2|13"));
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  EXPECT_EQ(w.dw_dtl.rowcount(), 10);
  EXPECT_THAT(totals(w.dw_dtl, {"sql_text", "sql_id"}), ElementsAre("10 |9 "));  // one statement on two instances

  // "%" and "_" in a prefix are characters.
  drv.set("em_prefix_len", "16");
  query();
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  w.dw_base.setitem(1, "prefix", Value("select * from t%"));
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  EXPECT_THAT(values(w.dw_dtl, {"sql_id"}), ElementsAre("q"));
}

TEST_F(Literal, ALimitThatIsNoNumberOrOutOfRangeRetrievesNothing) {
  family("select * from t where id = ", 12);
  auto& w = open();
  for (const char* bad : {"9", "1001", ""}) {
    w.em_count_limit.set_text(bad);
    query();
    EXPECT_EQ(w.dw_base.rowcount(), 0) << bad;
  }
  EXPECT_EQ(message_texts().size(), 3u);
  EXPECT_EQ(message_texts().front(), "Literal SQL: SQL Count Limit 값은 10부터 1000까지의 정수로 입력해주십시오.");
  w.em_count_limit.set_text("1000");
  w.em_prefix_len.set_text("1000");
  query();
  EXPECT_EQ(message_texts().size(), 3u);
}

}  // namespace
}  // namespace orvex::sennic::testing
