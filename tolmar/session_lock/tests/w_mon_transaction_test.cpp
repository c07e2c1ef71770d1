// The transaction sheet: the open transactions of user sessions with their
// undo, I/O, age by the database clock, enqueue and waited-on object, what
// it leaves out, and the table drill-down.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/w_com_table_info.h"
#include "tolmar/session_lock/tests/lock_data.h"
#include "tolmar/session_lock/w_mon_transaction.h"

namespace orvex::tolmar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class TransactionSheet : public LockData {
 protected:
  w_mon_transaction& open() { return open_sheet<w_mon_transaction>("w_mon_transaction"); }
  static std::vector<std::string> opened() { return opened_besides("w_mon_transaction"); }
};

TEST_F(TransactionSheet, ListsTheTransactionsOfUserSessionsButTheOwn) {
  w_mon_transaction& w = open();
  auto& dw = w.dw_base;
  EXPECT_EQ(dw.dataobject(), "d_mon_transaction_list");
  // Left out: the background session 1:2, and 1:40 and 1:42, whose six
  // values are the querying session's where both sides have one.
  EXPECT_THAT(sessions(dw), UnorderedElementsAre("1:20", "2:30", "2:31", "1:41"));

  const long r = row_of(dw, 1, 20);
  const auto cell = [&](const char* name) { return dw.display_text(r, name); };
  EXPECT_EQ(cell("username"), "SCOTT");
  EXPECT_EQ(cell("machine"), "APPSRV01");
  EXPECT_EQ(cell("status"), "ACTIVE");
  EXPECT_EQ(cell("used_ublk"), "1,200 ");
  EXPECT_EQ(cell("used_urec"), "35,000 ");
  EXPECT_EQ(cell("log_io"), "1,234,567 ");
  EXPECT_EQ(cell("start_dat"), "2026-03-15 10:28:00");
  EXPECT_EQ(cell("elap_time"), "120 ");
  EXPECT_EQ(cell("lock_type"), "TX");
  EXPECT_EQ(cell("xidusn") + cell("xidslot") + cell("xidsqn"), "7 33 1234 ");
  EXPECT_EQ(cell("ubafil") + cell("ubablk") + cell("ubasqn") + cell("ubarec"), "3 1780 410 12 ");
  // 1:20 waits on no row.
  EXPECT_EQ(cell("object_owner") + cell("object_name") + cell("object_type"), "");

  // Without an enqueue row the transaction is listed, its lock type empty;
  // the waited-on object's type is shown whole.
  const long hr = row_of(dw, 2, 30);
  EXPECT_TRUE(dw.getitem(hr, "lock_type").is_null());
  EXPECT_EQ(dw.getitemstring(hr, "object_owner"), Value("HR"));
  EXPECT_EQ(dw.getitemstring(hr, "object_name"), Value("SALES"));
  EXPECT_EQ(dw.getitemstring(hr, "object_type"), Value("TABLE PARTITION"));
  // Seconds to the nearest whole one.
  EXPECT_EQ(dw.getitemnumber(row_of(dw, 2, 31), "elap_time"), Value(0));

  EXPECT_THAT(dw.shown_headers(),
              ElementsAre("Inst Id", "User Name", "Session ID", "Machine", "Status", "Used Undo Block",
                          "Used Undo Record", "Logical I/O", "Physical I/O", "Consistent Gets", "Consistent Changes",
                          "Start Time", "Elapsed Time", "Lock Type", "Object Owner", "Object Name", "Object Type",
                          "Xidusn", "Xidslot", "Xidsqn", "Ubafil", "Ubablk", "Ubasqn", "Ubarec"));
  EXPECT_EQ(dw.total_lines()[0][1], "4");
}

TEST_F(TransactionSheet, ElapsedTimeFollowsTheDatabaseClock) {
  w_mon_transaction& w = open();
  set_clock(kClock.add_seconds(30));
  query();
  EXPECT_EQ(w.dw_base.getitemnumber(row_of(w.dw_base, 1, 20), "elap_time"), Value(150));
}

TEST_F(TransactionSheet, TableOpensTheTableOfTheWaitedOnObject) {
  struct Case {
    int inst, sid;
    const char* owner;  // null: nothing opens
    const char* table;
  };
  const std::vector<Case> cases = {
      {2, 30, "HR", "SALES"},    // a table partition
      {2, 31, "APP", "ORDERS"},  // an index partition: the index's table
      {1, 20, nullptr, nullptr},  // waits on no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inst) + ":" + std::to_string(c.sid));
    rt::runtime().reset();
    w_mon_transaction& w = open();
    const long r = row_of(w.dw_base, c.inst, c.sid);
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

TEST_F(TransactionSheet, SqlCallTypesAndRowsBelowOneDoNothing) {
  w_mon_transaction& w = open();
  const long r = row_of(w.dw_base, 2, 30);
  ASSERT_TRUE(w.dw_base.user_menu(r, "SQLTEXT"));
  ASSERT_TRUE(w.dw_base.user_menu(r, "SQLSTAT"));
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"TABLE", 0}); });
  rt::runtime().user_action([&] { w.dw_base.trigger_event("ue_callmenu", {"TABLE", Value()}); });
  EXPECT_THAT(opened(), IsEmpty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

}  // namespace
}  // namespace orvex::tolmar::testing
