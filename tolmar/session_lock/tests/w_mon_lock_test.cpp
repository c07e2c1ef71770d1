// The lock sheet: the per-lock and per-object views, the lock-mode names,
// what both leave out, the switch between the views, and the drill-downs to
// the SQL text, the SQL analysis and the table of a locked object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "host/app/w_com_showtext.h"
#include "host/app/w_com_table_info.h"
#include "host/datawindow/datawindow.h"
#include "tolmar/session_lock/tests/lock_data.h"
#include "tolmar/session_lock/w_mon_lock.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class LockSheet : public LockData {
 protected:
  w_mon_lock& open() { return open_sheet<w_mon_lock>("w_mon_lock"); }
  static std::vector<std::string> opened() { return opened_besides("w_mon_lock"); }
};

TEST_F(LockSheet, PerLockViewListsTxAndTmLocksOfUserSessionsButTheOwn) {
  w_mon_lock& w = open();
  auto& dw = w.dw_base;
  EXPECT_EQ(dw.dataobject(), "d_mon_lock_list");
  EXPECT_TRUE(w.rb_lock.checked());
  EXPECT_FALSE(w.rb_object.checked());
  EXPECT_EQ(w.gb_2.text(), "조회구분");
  EXPECT_EQ(w.rb_lock.text(), "Lock");
  EXPECT_EQ(w.rb_object.text(), "Lock Object");

  // By instance, SID and lock type. Left out: the AE lock, the background
  // session 1:2, the querying session 1:1187, and 1:40 and 1:42, whose six
  // values are the querying session's where both sides have one. 1:41 runs
  // another module and stays.
  EXPECT_THAT(values(dw, {"inst_id", "session_id", "lock_type"}),
              ElementsAre("1|20|TM", "1|20|TX", "1|21|TM", "1|21|TX", "1|41|TX", "2|30|TM", "2|31|TM", "2|31|TM",
                          "2|31|TM"));
  EXPECT_THAT(values(dw, {"inst_id", "session_id", "lock_type", "mode_held", "mode_requested", "blocking_others"}),
              UnorderedElementsAre("1|20|TM|Row-X (SX)|None|Not Blocking", "1|20|TX|Exclusive|None|Blocking",
                                   "1|21|TM|Row-X (SX)|None|Not Blocking", "1|21|TX|None|Exclusive|Not Blocking",
                                   "1|41|TX|Exclusive|None|Not Blocking", "2|30|TM|Row-X (SX)|None|Global",
                                   "2|31|TM|Share|None|Not Blocking", "2|31|TM|Row-S (SS)|None|Not Blocking",
                                   "2|31|TM|S/Row-X (SSX)|None|Not Blocking"));

  // A TX lock: the transaction id from ID1 and ID2, no object (though an
  // object has ID1 as its id). A TM lock: its object, no transaction id.
  const long tx = row_of(dw, {{"session_id", 20}, {"lock_type", "TX"}});
  EXPECT_EQ(values(dw, {"xidusn", "xidslot", "xidsqn", "object_owner", "object_name", "object_type"})[tx - 1],
            "7|33|1234|||");
  const long tm = row_of(dw, {{"session_id", 20}, {"lock_type", "TM"}});
  EXPECT_EQ(values(dw, {"xidusn", "xidslot", "xidsqn", "object_owner", "object_name", "object_type"})[tm - 1],
            "|||SCOTT|EMP|TABLE");
  EXPECT_EQ(dw.getitemnumber(tx, "last_convert"), Value(300));
  EXPECT_EQ(dw.getitemstring(tx, "sql_id"), Value("upd0sql000020"));
  const long waiter = row_of(dw, {{"session_id", 21}, {"lock_type", "TX"}});
  EXPECT_EQ(dw.display_text(waiter, "blocking_instance"), "1");
  EXPECT_EQ(dw.display_text(waiter, "blocking_session"), "20 ");
  EXPECT_EQ(dw.display_text(waiter, "event"), "enq: TX - row lock contention");

  // Repeated values of the leading columns are blank.
  EXPECT_EQ(dw.display_text(2, "inst_id"), "");
  EXPECT_EQ(dw.display_text(2, "session_id"), "");
  EXPECT_EQ(dw.display_text(2, "status"), "");
  EXPECT_EQ(dw.display_text(2, "lock_type"), "TX");
  EXPECT_EQ(dw.display_text(2, "username"), "SCOTT");
  EXPECT_EQ(dw.display_text(3, "session_id"), "21 ");
  EXPECT_EQ(dw.display_text(3, "lock_type"), "TM");

  EXPECT_THAT(dw.shown_headers(),
              ElementsAre("Inst Id", "Session Id", "Status", "State", "Lock Type", "Mode Held", "Mode Requested",
                          "Object Owner", "Object Name", "Object Type", "Username", "Event", "Blocking Others",
                          "Blocking Inst ID", "Blocking Session", "SQL ID", "C/N", "Schemaname", "Machine", "Program",
                          "Module", "Action", "Xidusn", "Xidslot", "Xidsqn", "Osuser", "Terminal", "Logon Time"));
  const auto lines = dw.total_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][1], "9");
}

TEST_F(LockSheet, LockModesAndBlockValuesByNameAndOtherwiseAsTheirNumber) {
  exec("DELETE FROM GV$LOCK");
  const char* const names[] = {"None", "Null", "Row-S (SS)", "Row-X (SX)", "Share", "S/Row-X (SSX)", "Exclusive", "7"};
  const char* const blocks[] = {"Not Blocking", "Blocking", "Global", "3"};
  for (int mode = 0; mode <= 7; ++mode) lock(1, 20, "TM", 9000 + mode, 0, mode, 7 - mode, mode % 4);
  w_mon_lock& w = open();
  auto& dw = w.dw_base;
  ASSERT_EQ(dw.rowcount(), 8);
  std::vector<std::string> got, want;
  for (long r = 1; r <= dw.rowcount(); ++r)
    got.push_back(dw.getitemstring(r, "mode_held").to_string() + "/" +
                  dw.getitemstring(r, "mode_requested").to_string() + "/" +
                  dw.getitemstring(r, "blocking_others").to_string());
  for (int mode = 0; mode <= 7; ++mode)
    want.push_back(std::string(names[mode]) + "/" + names[7 - mode] + "/" + blocks[mode % 4]);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);

  // The per-object view names its locked mode the same way.
  exec("DELETE FROM GV$LOCKED_OBJECT");
  for (int mode = 0; mode <= 7; ++mode) {
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES ('M', 'T" +
         std::to_string(mode) + "', " + std::to_string(9100 + mode) + ", 'TABLE')");
    locked_object(1, 20, 9100 + mode, mode);
  }
  drv.click("rb_object");
  query();
  std::vector<std::string> modes;
  for (long r = 1; r <= dw.rowcount(); ++r) modes.push_back(dw.getitemstring(r, "locked_mode").to_string());
  EXPECT_THAT(modes, ElementsAre("None", "Null", "Row-S (SS)", "Row-X (SX)", "Share", "S/Row-X (SSX)", "Exclusive",
                                 "7"));
}

TEST_F(LockSheet, PerObjectViewFoldsPartitionsAndLeavesOutTheSameSessions) {
  w_mon_lock& w = open();
  auto& dw = w.dw_base;
  drv.click("rb_object");
  // The choice takes effect at the next retrieval.
  EXPECT_EQ(dw.dataobject(), "d_mon_lock_list");
  query();
  EXPECT_EQ(dw.dataobject(), "d_mon_lock_object_list");

  // By owner, name, type, instance and session. HR.SALES: two partitions
  // held by 2:30 in one mode are one row, its type cut to five characters.
  EXPECT_THAT(values(dw, {"object_owner", "object_name", "object_type", "locked_mode", "inst_id", "session_id",
                        "process"}),
              ElementsAre("APP|ORD_CLU|CLUST|S/Row-X (SSX)|2|31|4242", "HR|SALES|TABLE|Row-X (SX)|2|30|4242",
                          "SCOTT|EMP|TABLE|Row-X (SX)|1|20|9001", "SCOTT|EMP|TABLE|Row-X (SX)|1|21|9002",
                          "SCOTT|EMP|TABLE|Row-X (SX)|1|41|4242"));
  EXPECT_EQ(dw.getitemnumber(3, "serial"), Value(120));
  EXPECT_EQ(dw.getitemstring(3, "command"), Value("UPDATE"));
  EXPECT_EQ(dw.getitemstring(3, "sql_id"), Value("upd0sql000020"));
  EXPECT_EQ(values(dw, {"xidusn", "xidslot", "xidsqn"})[0], "9|2|77");
  EXPECT_EQ(dw.getitemstring(4, "blocking_session_status"), Value("VALID"));
  EXPECT_EQ(dw.display_text(4, "object_owner"), "");
  EXPECT_EQ(dw.display_text(4, "object_name"), "");
  EXPECT_EQ(dw.display_text(4, "inst_id"), "");
  EXPECT_EQ(dw.display_text(4, "session_id"), "21 ");
  EXPECT_EQ(dw.total_lines()[0][0], "5");

  // Retrieving again with the same choice keeps the object (and with it a
  // filter set on the grid); the other choice changes it back.
  dw.setfilter("session_id = 20");
  dw.filter();
  query();
  EXPECT_EQ(dw.rowcount(), 1);
  drv.click("rb_lock");
  query();
  EXPECT_EQ(dw.dataobject(), "d_mon_lock_list");
  EXPECT_EQ(dw.rowcount(), 9);
}

TEST_F(LockSheet, SqlTextAndSqlAnalysisOfTheSessionsSql) {
  set_clock(DateTime::from_civil(2026, 3, 15, 0, 30, 0));
  w_mon_lock& w = open();
  auto& dw = w.dw_base;
  const long tx = row_of(dw, {{"session_id", 20}, {"lock_type", "TX"}});
  ASSERT_TRUE(dw.user_menu(tx, "SQLTEXT"));
  ASSERT_THAT(opened(), ElementsAre("w_com_showtext"));
  EXPECT_EQ(rt::runtime().windows_opened().back().parm, Value("GV$SQL"));
  auto* text = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mle_text.text(), "UPDATE EMP SET SAL = SAL + 1");

  // Today by the database clock, whatever the hour.
  ASSERT_TRUE(dw.user_menu(tx, "SQLSTAT"));
  EXPECT_THAT(opened(), ElementsAre("w_com_showtext", "w_sql_analysis"));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("upd0sql000020"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-03-15 00:00"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 23:59"));

  // 2:30 has no SQL ID.
  const long hr = row_of(dw, {{"session_id", 30}});
  ASSERT_TRUE(dw.user_menu(hr, "SQLTEXT"));
  ASSERT_TRUE(dw.user_menu(hr, "SQLSTAT"));
  EXPECT_EQ(opened().size(), 2u);
}

TEST_F(LockSheet, TableOpensTheLockedTableOrTheTableOfALockedIndex) {
  struct Case {
    bool per_object;
    Fields row;           // the row's key
    const char* owner;    // null: nothing opens
    const char* table;
  };
  const std::vector<Case> cases = {
      {false, {{"session_id", 20}, {"lock_type", "TM"}}, "SCOTT", "EMP"},
      {false, {{"session_id", 20}, {"lock_type", "TX"}}, nullptr, nullptr},  // no object
      {false, {{"object_name", "ORD_IX"}}, "APP", "ORDERS"},                  // an index: its table
      {false, {{"object_name", "GONE_IX"}}, nullptr, nullptr},                // not in DBA_INDEXES
      {false, {{"object_name", "ORD_CLU"}}, nullptr, nullptr},                // a cluster
      {true, {{"object_name", "SALES"}}, "HR", "SALES"},                      // partitions: the table
      {true, {{"object_name", "ORD_CLU"}}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.begin()->second.to_string());
    rt::runtime().reset();
    w_mon_lock& w = open();
    if (c.per_object) {
      drv.click("rb_object");
      query();
    }
    const long r = row_of(w.dw_base, c.row);
    ASSERT_GT(r, 0);
    ASSERT_TRUE(w.dw_base.user_menu(r, "TABLE"));
    if (c.owner == nullptr) {
      EXPECT_THAT(opened(), IsEmpty());
      continue;
    }
    EXPECT_THAT(opened(), ElementsAre("w_com_table_info"));
    auto* info = dynamic_cast<app::w_com_table_info*>(rt::runtime().find_window("w_com_table_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->sle_owner.text(), c.owner);
    EXPECT_EQ(info->sle_table.text(), c.table);
  }
}

TEST_F(LockSheet, ARowBelowOneDoesNothing) {
  w_mon_lock& w = open();
  for (const char* type : {"SQLTEXT", "SQLSTAT", "TABLE"}) {
    rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {type, 0}); });
    rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {type, -1}); });
    rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {type, Value()}); });
  }
  EXPECT_THAT(opened(), IsEmpty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
