// The feature usage sheet: every feature at opening with its long details,
// the client filter of the name (either case, a quote), the current-use
// radios and the detected box, the "n / N" totals following the filter,
// the selection, and two quick changes whose posted filters both read the
// controls as they stand.

#include "halvard/instance/w_ins_db_feature_usage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;

// Six rows go in before a test opens the sheet, because the sheet retrieves at opening. They
// differ in current use, detected count and version, so a filter or total that reads the wrong
// column gives a different answer.
class FeatureUsageSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    feature("Real-Time SQL Monitoring", "19.0.0.0.0", "TRUE", 40);
    feature("SQL Tuning Advisor", "19.0.0.0.0", "FALSE", 12);
    feature("Partitioning (user)", "19.0.0.0.0", "TRUE", 52, std::string(5000, 'p'));
    feature("Partitioning (user)", "12.2.0.1.0", "FALSE", 104);
    feature("Label Security", "19.0.0.0.0", "FALSE", 0);
    feature("O'Reilly Option", "19.0.0.0.0", "TRUE", 0);
  }
  static void feature(const char* name, const char* version, const char* used, double usages,
                      const std::string& info = "") {
    app::testing::Fields f{{"NAME", name}, {"VERSION", version}, {"CURRENTLY_USED", used}, {"DETECTED_USAGES", usages}};
    // Without details the column is left out of the insert altogether, so the row has no value
    // there.
    if (!info.empty()) f["FEATURE_INFO"] = Value(info);
    insert("DBA_FEATURE_USAGE_STATISTICS", f);
  }
  w_ins_db_feature_usage& open() { return open_sheet<w_ins_db_feature_usage>("w_ins_db_feature_usage"); }
  static std::vector<std::string> names(const w_ins_db_feature_usage& w) {
    return values(w.dw_base, {"name", "version"}, " ");
  }
};

TEST_F(FeatureUsageSheet, EveryFeatureAtOpeningWithItsDetailsAndTotals) {
  w_ins_db_feature_usage& w = open();
  EXPECT_TRUE(w.sle_feature_name.has_focus());
  EXPECT_EQ(w.dw_base.rowcount(), 6);
  // Names sort ascending whatever the insert order: this row went in fifth. Within one name, 19
  // comes before 12.2.
  EXPECT_EQ(names(w)[0], "Label Security 19.0.0.0.0");
  // A feature under two versions: a row each, next to each other.
  EXPECT_EQ(names(w)[2], "Partitioning (user) 19.0.0.0.0");
  EXPECT_EQ(names(w)[3], "Partitioning (user) 12.2.0.1.0");
  // Rows count from 1 here but from 0 in the vector of names, so row 3 is names(w)[2], the one
  // seeded with 5000 characters. A shortened text would fail.
  EXPECT_EQ(w.dw_base.getitem(3, "feature_info").to_string().size(), 5000u);
  // In use are Monitoring, Partitioning 19 and O'Reilly, 3 of 6; detected above zero are 40, 12,
  // 52 and 104, 4 of 6.
  EXPECT_THAT(totals(w.dw_base, {"currently_used", "detected_usages"}), ElementsAre("3 / 6|4 / 6"));
}

TEST_F(FeatureUsageSheet, FiltersAndTotalsFollowTheControls) {
  struct Case {
    const char* name;
    bool used_now, detected;
    std::vector<std::string> rows;
    const char* totals;
  };
  // A quote in the name must stay part of the searched text: o'r finds one row, and the text
  // shaped like a condition finds none. The last case clears all three controls, so a condition
  // left over from an earlier case would show as missing rows.
  const std::vector<Case> cases{
      {"sql", false, false, {"Real-Time SQL Monitoring 19.0.0.0.0", "SQL Tuning Advisor 19.0.0.0.0"}, "1 / 2|2 / 2"},
      {"SQL", true, false, {"Real-Time SQL Monitoring 19.0.0.0.0"}, "1 / 1|1 / 1"},
      {"", true, false,
       {"O'Reilly Option 19.0.0.0.0", "Partitioning (user) 19.0.0.0.0", "Real-Time SQL Monitoring 19.0.0.0.0"},
       "3 / 3|2 / 3"},
      {"", false, true,
       {"Partitioning (user) 19.0.0.0.0", "Partitioning (user) 12.2.0.1.0", "Real-Time SQL Monitoring 19.0.0.0.0",
        "SQL Tuning Advisor 19.0.0.0.0"},
       "2 / 4|4 / 4"},
      {"o'r", false, false, {"O'Reilly Option 19.0.0.0.0"}, "1 / 1|0 / 1"},
      {"x') > 0 OR (1 = 1", false, false, {}, "0 / 0|0 / 0"},
      {"", false, false,
       {"Label Security 19.0.0.0.0", "O'Reilly Option 19.0.0.0.0", "Partitioning (user) 19.0.0.0.0",
        "Partitioning (user) 12.2.0.1.0", "Real-Time SQL Monitoring 19.0.0.0.0", "SQL Tuning Advisor 19.0.0.0.0"},
       "3 / 6|4 / 6"},
  };
  w_ins_db_feature_usage& w = open();
  for (const Case& c : cases) {
    drv.click(c.used_now ? "rb_used_true" : "rb_used_all");
    drv.check("cbx_detected_usages", c.detected);
    // The dash makes the next set a change even when the box already holds that text, as between
    // the third and fourth cases, which both have an empty name.
    drv.set("sle_feature_name", "-");
    drv.set("sle_feature_name", c.name);
    EXPECT_EQ(names(w), c.rows) << c.name;
    EXPECT_THAT(totals(w.dw_base, {"currently_used", "detected_usages"}), ElementsAre(c.totals)) << c.name;
    EXPECT_EQ(selected_rows(w.dw_base), w.dw_base.rowcount() ? std::vector<long>{1} : std::vector<long>{}) << c.name;
  }
}

TEST_F(FeatureUsageSheet, TwoQuickChangesBothReadTheControlsAsTheyStand) {
  w_ins_db_feature_usage& w = open();
  // Filters posted by the clicks wait until this action ends. Without the wrapper the first could
  // run before the second click, and the test would no longer show that a late filter reads both
  // controls.
  rt::runtime().user_action([&] {
    w.rb_used_true.user_click();
    w.cbx_detected_usages.user_click();
    // Both filters are queued, none has run yet.
    EXPECT_EQ(w.dw_base.rowcount(), 6);
  });
  EXPECT_EQ(w.dw_base.filter_text(), "(1 = 1) AND currently_used = 'TRUE' AND Detected_Usages > 0");
  // Both conditions must hold: O'Reilly is in use but has 0 detected usages, and SQL Tuning
  // Advisor has 12 but is not in use.
  EXPECT_THAT(names(w), ElementsAre("Partitioning (user) 19.0.0.0.0", "Real-Time SQL Monitoring 19.0.0.0.0"));
}

}  // namespace
}  // namespace orvex::halvard
