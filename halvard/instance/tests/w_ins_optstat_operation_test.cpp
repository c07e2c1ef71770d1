// The statistics operations sheet: the default period and exclude text,
// the exclude text retrieving at once, the include text in either case,
// both ends of the period, a period that ends before it starts, running
// operations, the numbering and the count.

#include "halvard/instance/w_ins_optstat_operation.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using app::testing::kClock;

// The rows sit on and just beside the edges of the default period, which runs from midnight seven
// days before the clock's date up to the clock itself.
class OperationSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    const DateTime week_start = DateTime::from_civil(2026, 3, 8);
    // The fraction does not reach the sheet: the end reads 00:01:35 and the duration 95.
    op(1, "gather_database_stats (auto)", "", week_start, week_start.add_seconds(95.4));  // at the start
    op(2, "gather_table_stats", "APP.ORDERS", week_start.add_seconds(30), week_start.add_seconds(42));
    op(3, "GATHER_TABLE_STATS", "APP.ITEMS", week_start.add_days(2), week_start.add_days(2).add_seconds(3));
    op(4, "purge_stats", "", week_start.add_seconds(-1), week_start.add_seconds(10));  // a second too early
    op(5, "gather_schema_stats", "APP", kClock, kClock.add_seconds(1));               // at the end
    // An operation still running has no end, so both its end and its duration show blank.
    op(6, "gather_database_stats (auto)", "", kClock.add_seconds(-1200), Value());    // running
  }
  void op(int id, const char* name, const char* target, DateTime start, Value end) {
    // The sheet shows no id, so a test finds a row again by its start time. Start times must
    // therefore differ between operations, or the later one would take over the entry.
    id_at[Value(start).to_string()] = std::to_string(id);
    app::testing::Fields f{{"ID", id}, {"OPERATION", name}, {"START_TIME", Value(start)}, {"END_TIME", end}};
    // An empty target is left out of the insert, so the row has none.
    if (*target) f["TARGET"] = target;
    insert("DBA_OPTSTAT_OPERATIONS", f);
  }
  void op(int id, const char* name, const char* target, DateTime start, DateTime end) {
    op(id, name, target, start, Value(end));
  }
  std::map<std::string, std::string> id_at;  // start time -> id
  w_ins_optstat_operation& open() { return open_sheet<w_ins_optstat_operation>("w_ins_optstat_operation"); }
};

TEST_F(OperationSheet, DefaultsLeaveTableOperationsOut) {
  w_ins_optstat_operation& w = open();
  EXPECT_EQ(w.title(), "Optimizer Statistics Operations");  // its menu item's
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-08 00:00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 10:30:00");
  EXPECT_EQ(w.sle_exc_oper.text(), "table");
  // Opening only fills in the controls; rows come with the first query.
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  query();
  // Operations 2 and 3 fall to the exclude text, in lower and upper case alike, and 4 starts one
  // second before the period. The rest are numbered from the newest.
  EXPECT_THAT(shown(w.dw_base),
              ElementsAre("1|gather_schema_stats|APP|2026-03-15 10:30:00|2026-03-15 10:30:01|1 ",
                          "2|gather_database_stats (auto)||2026-03-15 10:10:00||",
                          "3|gather_database_stats (auto)||2026-03-08 00:00:00|2026-03-08 00:01:35|95 "));
  EXPECT_THAT(totals(w.dw_base, {"compute_1"}), ElementsAre("3"));
}

TEST_F(OperationSheet, SearchTexts) {
  struct Case {
    const char* include;
    const char* exclude;
    const char* from;
    const char* to;
    std::vector<std::string> ids;
  };
  const char* const from = "2026-03-08 00:00:00";
  const char* const to = "2026-03-15 10:30:00";
  // A percent sign in the include text works as a wildcard and the match may end before the name
  // does: gather_%_stats finds all but the purge, and excluding table then drops 2 and 3. The last
  // case ends exactly at the start of operation 1 and still includes it.
  const std::vector<Case> cases{
      {"", "", from, to, {"5", "6", "3", "2", "1"}},
      {"table", "", from, to, {"3", "2"}},
      {"TABLE", "", from, to, {"3", "2"}},
      {"", "AUTO", from, to, {"5", "3", "2"}},
      {"gather_%_stats", "table", from, to, {"5", "6", "1"}},
      {"", "", "2026-03-15 10:30:01", to, {}},
      {"", "", "2026-03-07 23:59:59", "2026-03-08 00:00:00", {"1", "4"}},
  };
  w_ins_optstat_operation& w = open();
  for (const Case& c : cases) {
    // The exclude text has to come last, since committing it retrieves with whatever the other
    // three controls hold at that moment.
    drv.set("em_fr_tm", c.from);
    drv.set("em_to_tm", c.to);
    drv.set("sle_inc_oper", c.include);
    drv.set("sle_exc_oper", "-");
    drv.set("sle_exc_oper", c.exclude);  // committing the exclude text reads at once
    std::vector<std::string> ids;
    // A start time that was not seeded gives an empty id here, which then fails the comparison.
    for (const std::string& start : values(w.dw_base, {"start_time"})) ids.push_back(id_at[start]);
    EXPECT_EQ(ids, c.ids) << c.include << "/" << c.exclude << " " << c.from;
  }
}

}  // namespace
}  // namespace orvex::halvard
