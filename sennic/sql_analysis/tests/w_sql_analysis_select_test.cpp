// The retrieval of the SQL analysis sheet beyond its cursor list: the
// title, the SQL text and the calling program (once per SQL ID), the SQL
// tuning worksheet record found or proposed, the ADVISOR privilege, the
// periods of the opening record and the history list's order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/sql_tuning_store.h"
#include "sennic/sql_analysis/tests/sql_analysis_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using testing::kSqlId;
using testing::kSqlText;

class SqlAnalysisSelect : public testing::SqlAnalysisSheet {};

TEST_F(SqlAnalysisSelect, TheTextAndTheCallerAreLoadedOncePerSqlId) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  EXPECT_EQ(w.title(), base_title() + " - " + kSqlId);
  EXPECT_EQ(w.mle_sql.text(), kSqlText);
  EXPECT_EQ(w.sle_pgm_name.text(), "APP.PKG_ORDER (PACKAGE BODY:125 line)");

  // The same SQL ID again, as history: neither is fetched again.
  exec("UPDATE GV$SQL SET SQL_FULLTEXT = 'changed', PROGRAM_ID = 0");
  drv.click("rb_hist");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 2);
  EXPECT_EQ(w.mle_sql.text(), kSqlText);
  EXPECT_EQ(w.sle_pgm_name.text(), "APP.PKG_ORDER (PACKAGE BODY:125 line)");

  // No rows: base title, text and caller emptied; the SQL ID again with
  // rows fetches both anew.
  drv.set("sle_sql_id", "nosuchsqlid00");
  query();
  EXPECT_EQ(w.title(), base_title());
  EXPECT_EQ(w.mle_sql.text(), "");
  EXPECT_EQ(w.sle_pgm_name.text(), "");
  drv.set("sle_sql_id", kSqlId);
  query();
  EXPECT_EQ(w.mle_sql.text(), "changed");
  EXPECT_EQ(w.sle_pgm_name.text(), "");  // no caller left in the shared pool
}

TEST_F(SqlAnalysisSelect, PeriodsOfTenAndEightDigitsAreTakenAsAnHourAndADay) {
  struct Case {
    const char* fr;
    const char* to;
    const char* fr_shown;
    const char* to_shown;
  };
  const Case cases[] = {{"202603150900", "202603151000", "2026-03-15 09:00", "2026-03-15 10:00"},
                        {"2026031509", "2026031510", "2026-03-15 09:00", "2026-03-15 10:00"},
                        {"20260315", "20260316", "2026-03-15 00:00", "2026-03-16 00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fr);
    rt::runtime().reset();
    w_sql_analysis& w = open_with(kSqlId, "HIST", c.fr, c.to);
    EXPECT_EQ(w.em_fr_tm.text(), c.fr_shown);
    EXPECT_EQ(w.em_to_tm.text(), c.to_shown);
    EXPECT_EQ(w.dw_base.rowcount(), 2);
  }
}

TEST_F(SqlAnalysisSelect, APeriodAcrossAYearEndListsDecemberFirstAndProposesTheLatestInterval) {
  // Late December on instance 1, early January on instance 2, and the
  // fixture's own interval in March outside the period.
  snapshot(500, 1, DateTime::from_civil(2025, 12, 31, 23, 0, 0));
  snapshot(501, 2, DateTime::from_civil(2026, 1, 1, 0, 0, 0));
  for (const auto& [snap, inst, gets] : {std::tuple{500, 1, 100}, std::tuple{501, 2, 300}})
    insert("DBA_HIST_SQLSTAT", {{"SNAP_ID", snap}, {"DBID", dbid_}, {"INSTANCE_NUMBER", inst}, {"SQL_ID", kSqlId},
                                {"PLAN_HASH_VALUE", 1111}, {"EXECUTIONS_DELTA", 1}, {"BUFFER_GETS_DELTA", gets},
                                {"PARSING_SCHEMA_NAME", inst == 2 ? "JAN" : "DEC"}});
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "HIST", "202512310000", "202601012359");
  EXPECT_THAT(values(w.dw_base, {"fr_dts", "inst_id"}), ElementsAre("12-31 23:00|1", "01-01 00:00|2"));
  EXPECT_EQ(w.dw_tun.getitem(1, "avg_gets"), Value(300));
  EXPECT_EQ(w.dw_tun.getitem(1, "biz_name"), Value("JAN"));
}

TEST_F(SqlAnalysisSelect, WithTheWorksheetOnARecordIsProposedOrShownAsStored) {
  app::gb_sql_tuning = true;
  rt::runtime().set_client_now(DateTime::from_civil(2026, 3, 16, 14, 5, 0));
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  EXPECT_TRUE(w.tp_tun.visible());
  EXPECT_TRUE(w.cb_call_sta.visible());
  // The proposal: the last row's averages and schema, the caller as name.
  EXPECT_EQ(w.st_sql_file.text(), "");
  EXPECT_EQ(values(w.dw_tun, {"sql_uid", "sql_id", "sql_status", "collect_type", "sort_order", "collect_date",
                              "avg_time", "avg_gets", "biz_name", "sql_name"}),
            std::vector<std::string>{"|" + std::string(kSqlId) +
                                     "|Collect|Extract|90000|2026-03-16 00:00:00|1.5|100|APP|"
                                     "APP.PKG_ORDER (PACKAGE BODY:125 line)"});

  // Stored, then found: nothing of it is overwritten, and the path of its
  // SQL text file is shown whether the file exists or not.
  w.dw_tun.setitem(1, "sql_name", "Order search");
  ASSERT_EQ(app::f_com_tun_sql_set(kSqlId, w.dw_tun, 1), 1);
  exec("UPDATE GV$SQL SET BUFFER_GETS = 999999");
  query();
  EXPECT_EQ(w.dw_tun.getitem(1, "sql_name"), Value("Order search"));
  EXPECT_EQ(w.dw_tun.getitem(1, "avg_gets"), Value(100));
  EXPECT_EQ(w.st_sql_file.text(), app::root_file_path + "tuning\\" + app::gs_db_section + "\\SQL\\SQL001-" + kSqlId +
                                      ".sql");

  // A SQL ID without rows or record: only the SQL ID and the day.
  drv.set("sle_sql_id", "nosuchsqlid00");
  query();
  EXPECT_EQ(values(w.dw_tun, {"sql_id", "collect_date", "avg_time", "avg_gets", "biz_name", "sql_name"}),
            std::vector<std::string>{"nosuchsqlid00|2026-03-16 00:00:00||||"});
  EXPECT_EQ(w.st_sql_file.text(), "");
}

TEST_F(SqlAnalysisSelect, WithTheWorksheetOffThePageAndTheAdvisorAreHiddenAndNothingIsLookedUp) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  EXPECT_FALSE(w.tp_tun.visible());
  EXPECT_FALSE(w.cb_call_sta.visible());
  EXPECT_EQ(w.dw_tun.rowcount(), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "tuning"));
  EXPECT_EQ(w.tab_dtl.selecttab(5), -1);
}

TEST_F(SqlAnalysisSelect, TheAdvisorButtonFollowsTheSessionUsersAdvisorGrantThroughItsRoles) {
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "DIRECT_USER"}, {"PRIVILEGE", "ADVISOR"}});
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "TUNING_ROLE"}, {"PRIVILEGE", "ADVISOR"}});
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "PLAIN_USER"}, {"PRIVILEGE", "CREATE SESSION"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "ROLE_USER"}, {"GRANTED_ROLE", "TUNING_ROLE"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "MONITOR_ROLE"}, {"GRANTED_ROLE", "TUNING_ROLE"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "NESTED_USER"}, {"GRANTED_ROLE", "MONITOR_ROLE"}});
  insert("DBA_ROLE_PRIVS", {{"GRANTEE", "PLAIN_USER"}, {"GRANTED_ROLE", "CONNECT"}});
  struct Case {
    const char* user;
    bool enabled;
  };
  const Case cases[] = {{"DIRECT_USER", true}, {"ROLE_USER", true},  {"NESTED_USER", true},
                        {"PLAIN_USER", false}, {"direct_user", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    rt::runtime().reset();
    exec("UPDATE SIM$SETTING SET VALUE = :u WHERE NAME = 'user'", {{"u", Value(c.user)}});
    app::gb_sql_tuning = false;  // tested whatever the worksheet's switch
    w_sql_analysis& w = open_with(kSqlId, "NOW");
    EXPECT_EQ(w.cb_call_sta.enabled(), c.enabled);
  }
}

}  // namespace
}  // namespace orvex::sennic
