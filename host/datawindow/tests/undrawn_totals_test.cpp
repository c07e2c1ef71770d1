// The lines of a band of zero height: their fields are there for
// expressions and describe, but no total line is drawn and their buttons
// cannot be clicked.

#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {
namespace {

TEST(UndrawnTotals, KeepTheirFieldsButDrawNoLine) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(ObjectDef{
                .name = "d_test_undrawn",
                .columns = {{.name = "sql_id", .header = "SQL ID"},
                            {.name = "stime", .type = Type::Number, .header = "Sum Time"}},
                .totals = {{{.under = "sql_id", .name = "shown_count", .expr = "rowcount()"}}},
                .undrawn_totals = {{{.under = "sql_id", .name = "compute_1", .expr = "rowcount()"},
                                    {.under = "stime", .name = "compute_4", .expr = "sum(stime for all)",
                                     .format = "#,##0 "},
                                    {.under = "stime", .button = "b_hidden"}}},
            }),
            1)
      << (dw.problems().empty() ? "" : dw.problems()[0]);
  dw.append_row({Value("a"), Value(2)});
  dw.append_row({Value("b"), Value(3.5)});
  EXPECT_EQ(dw.total_lines(), (std::vector<std::vector<std::string>>{{"2", ""}}));
  EXPECT_EQ(dw.describe("compute_4.expression compute_4.format"), "sum(stime for all)\n#,##0 ");
  EXPECT_EQ(dw.describe("Evaluate('compute_4 + compute_1', 1)"), "7.5");
  EXPECT_FALSE(dw.button_shown(0, "b_hidden"));
  EXPECT_FALSE(dw.click_button(0, "b_hidden"));

  // Its names count with every other name of the object.
  DataWindow twice;
  twice.set_dataobject(ObjectDef{.name = "d_test_twice",
                                 .columns = {{.name = "sql_id"}},
                                 .undrawn_totals = {{{.under = "sql_id", .name = "sql_id", .expr = "1"}}}});
  EXPECT_FALSE(twice.problems().empty());
}

}  // namespace
}  // namespace orvex::dw
