// A button in a total line: drawn once below the rows, clicked as row 0,
// also when the grid holds no rows, or for a row the grid holds (a summary
// band after its row), never for one it does not hold.

#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {
namespace {

ObjectDef panel() {
  return {.name = "d_test_panel",
          .columns = {{.name = "value_string", .header = "Value"},
                      {.name = "count_all", .type = Type::Number, .header = "Count"}},
          .totals = {{{.under = "value_string", .button = "b_close"},
                      {.under = "count_all", .name = "total", .expr = "sum(count_all for all)"}}}};
}

TEST(TotalButton, IsDrawnOnceAndClickedAsRowZeroWithOrWithoutRowsOrForARowHeld) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(panel()), 1) << (dw.problems().empty() ? "" : dw.problems()[0]);
  std::vector<std::string> events;
  dw.on_buttonclicked = [&](long row, const std::string& b) { events.push_back(std::to_string(row) + " " + b); };

  EXPECT_EQ(dw.total_lines(), (std::vector<std::vector<std::string>>{{"[b_close]", "0"}}));
  EXPECT_TRUE(dw.button_shown(0, "b_close"));
  EXPECT_TRUE(dw.click_button(0, "b_close"));
  EXPECT_FALSE(dw.button_shown(1, "b_close"));  // no row 1 yet
  EXPECT_FALSE(dw.click_button(1, "b_close"));
  dw.append_row({Value("A"), Value(2)});
  EXPECT_TRUE(dw.button_shown(1, "b_close"));
  EXPECT_TRUE(dw.click_button(1, "b_close"));
  EXPECT_FALSE(dw.click_button(2, "b_close"));
  EXPECT_TRUE(dw.click_button(0, "b_close"));
  EXPECT_EQ(dw.total_lines(), (std::vector<std::vector<std::string>>{{"[b_close]", "2"}}));
  EXPECT_EQ(events, (std::vector<std::string>{"0 b_close", "1 b_close", "0 b_close"}));

  ObjectDef both = panel();
  both.totals[0][0].expr = "1";
  DataWindow bad;
  bad.set_dataobject(both);
  EXPECT_FALSE(bad.problems().empty());
}

}  // namespace
}  // namespace orvex::dw
