// The alert log sheet: the period it opens on, no retrieval at opening, the
// conditions of the query as a table (ORA- and its case, the message text
// with its case, blanks and wildcards, both bounds with fractions of a
// second), the line ends, the order within a second, the count, and the
// message edit retrieving at once.

#include "halvard/instance/w_ins_alert_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using app::testing::kClock;

class AlertLogSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    entry(1, 0, "08:00:00.000", "Completed: ALTER DATABASE OPEN\r\nStarting background process");
    entry(1, 1, "09:00:00.000", "Thread 1 advanced to log sequence 5 (LGWR switch)\n  Current log# 2 seq# 5");
    entry(1, 4, "09:10:00.000", "resize 50% done, padded run\rof the file");
    entry(1, 5, "10:00:00.250", "ORA-00060: Deadlock detected");
    entry(1, 3, "10:00:00.750", "ora-00060 written in small letters");
    entry(1, 9, "10:30:00.400", "ORA-01555: snapshot too old");
    entry(1, 2, "09:30:00.000", "ORA-12170: TNS:Connect timeout occurred", "tnslsnr");
    entry(2, 7, "09:40:00.000", "ORA-04031: unable to allocate");
  }
  static void entry(int inst, int indx, const char* time, const char* text, const char* component = "rdbms") {
    exec("INSERT INTO GV$DIAG_ALERT_EXT (INST_ID, INDX, ORIGINATING_TIMESTAMP, MESSAGE_TEXT, COMPONENT_ID, "
         "PROCESS_ID) VALUES (:i, :x, TO_TIMESTAMP('2026-03-15 ' || :t, 'YYYY-MM-DD HH24:MI:SS.FF3'), :m, :c, 'p')",
         {{"i", inst}, {"x", indx}, {"t", time}, {"m", text}, {"c", component}});
  }
  w_ins_alert_log& open() { return open_sheet<w_ins_alert_log>("w_ins_alert_log"); }
};

TEST_F(AlertLogSheet, OpensOnTodaySoFarWithoutReading) {
  w_ins_alert_log& w = open();
  EXPECT_EQ(w.title(), "Alert Log");  // its menu item's
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-15 00:00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 10:30:00");
  EXPECT_TRUE(w.cbx_err_yn.checked());
  EXPECT_EQ(w.sle_msg.text(), "");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  query();
  EXPECT_THAT(values(w.dw_base, {"indx"}), ElementsAre("5"));
  EXPECT_THAT(totals(w.dw_base, {"log_time"}), ElementsAre("1"));
}

TEST_F(AlertLogSheet, ConditionsOfTheSearch) {
  struct Case {
    bool errors_only;
    const char* text;
    const char* from;
    const char* to;
    std::vector<std::string> indexes;
  };
  const char* const day = "2026-03-15 00:00:00";
  const char* const now = "2026-03-15 10:30:00";
  const std::vector<Case> cases{
      {true, "", day, now, {"5"}},                      // upper-case ORA- only; a fraction past the end is out
      {false, "", day, now, {"0", "1", "4", "3", "5"}},  // in time order, the same second by index
      {false, "Deadlock", day, now, {"5"}},
      {false, "deadlock", day, now, {}},                 // the case counts
      {false, "50_ done", day, now, {"4"}},              // "_" is any one character
      {false, "%done", day, now, {"4"}},
      {false, " padded ", day, now, {"4"}},
      {false, "detected ", day, now, {}},               // a blank counts too
      {true, "small", day, now, {}},
      {false, "", "2026-03-15 09:00:00", "2026-03-15 09:00:00", {"1"}},  // both bounds included
      {false, "", "2026-03-15 09:00:00", "2026-03-15 10:00:00", {"1", "4"}},  // 10:00:00.250 is after it
      {false, "", "2026-03-15 10:00:01", "2026-03-15 10:00:00", {}},      // a start after the end
      {false, "", "", now, {}},                                           // an emptied bound finds nothing
      {true, "", day, "2026-03-15 10:30:01", {"5", "9"}},
  };
  w_ins_alert_log& w = open();
  for (const Case& c : cases) {
    drv.check("cbx_err_yn", c.errors_only);
    drv.set("em_fr_tm", c.from);
    drv.set("em_to_tm", c.to);
    drv.set("sle_msg", "-");
    drv.set("sle_msg", c.text);  // committing the text reads at once
    EXPECT_EQ(values(w.dw_base, {"indx"}), c.indexes) << c.errors_only << " '" << c.text << "' " << c.from << " "
                                                       << c.to;
    EXPECT_THAT(totals(w.dw_base, {"log_time"}), ElementsAre(std::to_string(c.indexes.size())));
  }
}

TEST_F(AlertLogSheet, LineEndsTimesAndChangesThatWaitForTheNextQuery) {
  w_ins_alert_log& w = open();
  drv.check("cbx_err_yn", false);
  EXPECT_EQ(w.dw_base.rowcount(), 0);  // the box alone reads nothing
  query();
  ASSERT_EQ(w.dw_base.rowcount(), 5);
  EXPECT_EQ(w.dw_base.getitem(1, "message_text").to_string(),
            "Completed: ALTER DATABASE OPEN\r\nStarting background process");
  EXPECT_EQ(w.dw_base.getitem(2, "message_text").to_string(),
            "Thread 1 advanced to log sequence 5 (LGWR switch)\r\n  Current log# 2 seq# 5");
  EXPECT_EQ(w.dw_base.getitem(3, "message_text").to_string(), "resize 50% done, padded run\rof the file");
  // Whole seconds shown, the entries of one second by their index.
  EXPECT_EQ(w.dw_base.display_text(4, "log_time"), "2026-03-15 10:00:00");
  EXPECT_EQ(w.dw_base.display_text(4, "indx"), "3 ");
  EXPECT_EQ(w.dw_base.display_text(5, "indx"), "5 ");
  EXPECT_EQ(w.dw_base.display_text(1, "indx"), " ");
  drv.set("em_fr_tm", "2026-03-15 09:30:00");
  EXPECT_EQ(w.dw_base.rowcount(), 5);
}

}  // namespace
}  // namespace orvex::halvard
