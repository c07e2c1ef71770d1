// The opening contract of the SQL analysis sheet: what f_com_sql hands over
// in the parameter record ("NOW", "HIST", a record shorter than four
// slots), the sheet opened from the menu with an empty record, and the
// retrieval of its cursor list for the SQL ID and period.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sennic/sql_analysis/tests/sql_analysis_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;

using testing::kSqlId;

class SqlAnalysis : public testing::SqlAnalysisSheet {};

TEST_F(SqlAnalysis, OpensOnCurrentCursorsForNow) {
  w_sql_analysis& w = open_with(kSqlId, "NOW", "202603100000", "202603152359");

  EXPECT_EQ(w.sle_sql_id.text(), kSqlId);
  EXPECT_EQ(w.is_data_cls, Value("NOW"));
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_analysis_list_now");
  EXPECT_TRUE(w.rb_now.checked());
  EXPECT_FALSE(w.rb_hist.checked());
  // The period is shown though it is not used.
  EXPECT_FALSE(w.em_fr_tm.enabled() || w.em_to_tm.enabled());
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-10 00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 23:59");
  EXPECT_TRUE(app::gst_parm.str.empty());

  // The base sheet's retrieval after opening lists the cursors, least
  // recently active first.
  ASSERT_EQ(w.dw_base.rowcount(), 2);
  EXPECT_EQ(w.dw_base.getitemnumber(1, "inst_id"), Value(1));
  EXPECT_EQ(w.dw_base.display_text(1, "fr_dts"), "03-14 07:00:00");
  EXPECT_EQ(w.dw_base.display_text(2, "stime"), "6 ");
  EXPECT_EQ(w.dw_base.display_text(2, "atime"), "1.500 ");
  EXPECT_EQ(w.dw_base.display_text(1, "atime"), "");  // no executions, no average
  EXPECT_EQ(w.dw_base.display_text(1, "sexec"), "0 ");
  EXPECT_THAT(totals(w.dw_base, {"sexec", "stime", "scpu", "sgets", "atime"}), ElementsAre("4 |6 |2 |400 |"));
  EXPECT_EQ(w.title(), base_title() + " - " + kSqlId);
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(SqlAnalysis, KeepsTheHistoryStateForAnyOtherClassAndTakesMissingSlotsAsNull) {
  struct Case {
    const char* what;
    int slots;
    const char* data_cls;
    const char* fr_text;
    const char* to_text;
  };
  const std::vector<Case> cases = {
      {"HIST", 4, "HIST", "2026-03-15 09:00", "2026-03-15 10:00"},
      {"an unknown class", 4, "CURRENT", "2026-03-15 09:00", "2026-03-15 10:00"},
      {"the SQL ID alone", 1, nullptr, "", ""},
      {"no period", 2, "NOW", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    app::f_com_parm_init();
    const char* slots[] = {kSqlId, c.data_cls, "202603150900", "202603151000"};
    for (int i = 0; i < c.slots; ++i) app::gst_parm.str.set(i + 1, slots[i]);
    rt::runtime().user_action([] { app::frame().ue_new("w_sql_analysis"); });
    w_sql_analysis& w = sheet();

    EXPECT_EQ(w.sle_sql_id.text(), kSqlId);
    EXPECT_EQ(w.is_data_cls, c.data_cls ? Value(c.data_cls) : Value());
    const bool now = c.data_cls && std::string(c.data_cls) == "NOW";
    EXPECT_EQ(w.dw_base.dataobject(), now ? "d_sql_analysis_list_now" : "d_sql_analysis_list");
    EXPECT_EQ(w.rb_now.checked(), now);
    EXPECT_EQ(w.rb_hist.checked(), !now);
    EXPECT_EQ(w.em_fr_tm.enabled(), !now);
    EXPECT_EQ(w.em_fr_tm.text(), c.fr_text);
    EXPECT_EQ(w.em_to_tm.text(), c.to_text);
    EXPECT_TRUE(app::gst_parm.str.empty());
  }
}

TEST_F(SqlAnalysis, OpenedFromTheMenuTakesTodayByTheDatabaseClock) {
  // The client's clock says otherwise; the database's decides.
  rt::runtime().set_client_now(DateTime::from_civil(2030, 1, 1, 12, 0, 0));
  // A record without texts is not cleared.
  app::gst_parm.num.set(1, 7);
  rt::runtime().user_action([] { app::frame().ue_new("w_sql_analysis"); });
  w_sql_analysis& w = sheet();

  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-15 00:00");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 23:59");
  EXPECT_EQ(w.sle_sql_id.text(), "");
  EXPECT_EQ(w.is_data_cls, Value("HIST"));
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_analysis_list");
  EXPECT_TRUE(w.rb_hist.checked() && w.em_fr_tm.enabled() && w.em_to_tm.enabled());
  EXPECT_EQ(app::gst_parm.num.value(1), Value(7));
  // The empty SQL ID finds nothing: the base title alone.
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.title(), base_title());
}

TEST_F(SqlAnalysis, HistoryListsTheSnapshotIntervalsBeginningWithinThePeriod) {
  const char* kHistSqlId = "h1h2h3h4h5h6h";
  Value dbid;
  ASSERT_TRUE(app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&dbid}));
  // Intervals of instance 1 beginning a minute before the period, at its
  // first and last minute and a minute after it; one of another database.
  const char* begins[] = {"08:59:30", "09:00:40", "09:30:00", "10:00:59", "10:01:00"};
  for (int i = 0; i < 5; ++i) {
    exec("INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME) "
         "VALUES (:snap, :dbid, 1, TO_DATE(:fr, 'YYYY-MM-DD HH24:MI:SS'), "
         "TO_DATE(:fr, 'YYYY-MM-DD HH24:MI:SS') + 1 / 48)",
         {{"snap", Value(100 + i)}, {"dbid", dbid}, {"fr", Value(std::string("2026-03-15 ") + begins[i])}});
    exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE, "
         "PARSING_SCHEMA_NAME, EXECUTIONS_DELTA, ELAPSED_TIME_DELTA, CPU_TIME_DELTA, BUFFER_GETS_DELTA) "
         "VALUES (:snap, :dbid, 1, 'h1h2h3h4h5h6h', 1234567, 'SCOTT', 2, 3000000, 1000000, 50)",
         {{"snap", Value(100 + i)}, {"dbid", dbid}});
  }
  exec("INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME) "
       "VALUES (102, 42, 1, TO_DATE('2026-03-15 09:30', 'YYYY-MM-DD HH24:MI'), "
       "TO_DATE('2026-03-15 10:00', 'YYYY-MM-DD HH24:MI'))");
  exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, EXECUTIONS_DELTA) "
       "VALUES (102, 42, 1, 'h1h2h3h4h5h6h', 9)");

  w_sql_analysis& w = open_with(kHistSqlId, "HIST", "202603150900", "202603151000");
  ASSERT_EQ(w.dw_base.rowcount(), 3) << (rt::runtime().messages().empty() ? "" : rt::runtime().messages()[0].text);
  EXPECT_EQ(w.dw_base.display_text(1, "fr_dts"), "03-15 09:00");
  EXPECT_EQ(w.dw_base.display_text(3, "fr_dts"), "03-15 10:00");
  EXPECT_EQ(w.dw_base.getitemnumber(2, "snap_id"), Value(102));
  EXPECT_EQ(w.dw_base.display_text(2, "atime"), "1.500 ");
  EXPECT_EQ(w.dw_base.display_text(2, "row_no"), "2");
  EXPECT_EQ(w.dw_base.total_lines()[0][0], "3");
  EXPECT_THAT(totals(w.dw_base, {"sexec", "stime", "sgets"}), ElementsAre("6 |9 |150 "));
  EXPECT_EQ(w.title(), base_title() + " - " + kHistSqlId);
}

TEST_F(SqlAnalysis, DataClassRadiosSwitchTheListWithoutRetrieving) {
  rt::runtime().user_action([] { app::frame().ue_new("w_sql_analysis"); });
  w_sql_analysis& w = sheet();
  drv.set("sle_sql_id", kSqlId);
  drv.click("rb_now");
  EXPECT_EQ(w.is_data_cls, Value("NOW"));
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_analysis_list_now");
  EXPECT_FALSE(w.em_fr_tm.enabled() || w.em_to_tm.enabled());
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.title(), base_title());

  query();
  EXPECT_EQ(w.dw_base.rowcount(), 2);
  EXPECT_EQ(w.title(), base_title() + " - " + kSqlId);

  drv.click("rb_hist");
  EXPECT_EQ(w.is_data_cls, Value("HIST"));
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_analysis_list");
  EXPECT_TRUE(w.em_fr_tm.enabled() && w.em_to_tm.enabled());
}

}  // namespace
}  // namespace orvex::sennic
