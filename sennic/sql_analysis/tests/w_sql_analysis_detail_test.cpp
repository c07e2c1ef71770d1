// The SQL analysis sheet's detail pages at their edges: what the ASH
// buttons hand over in each case, the value distribution of one SQL ID, the
// search past the first 32,767 characters and from page to page, the
// worksheet apply when its store fails, and the worksheet page's status
// rule as the user picks statuses in the form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/parameter.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/w_ana_ash.h"
#include "sennic/sql_analysis/tests/sql_analysis_fixture.h"

namespace orvex::sennic {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kSqlId;

class SqlAnalysisDetail : public testing::SqlAnalysisSheet {
 protected:
  // What the ASH sheet opened with after a press of `button` in row 1 of
  // dw_ash: its class, period, SID and the instance boxes ticked; "none"
  // when it did not open.
  std::vector<std::string> press(w_sql_analysis& w, const char* button) {
    if (!w.dw_ash.user_click_button(1, button)) return {"cannot press"};
    if (rt::runtime().find_window("w_ana_ash") == nullptr) return {"none"};
    auto& ash = window<app::w_ana_ash>("w_ana_ash");
    std::vector<std::string> out = {ash.is_data_cls, ash.em_fr_time.text(), ash.em_to_time.text(),
                                    ash.sle_session_id.text()};
    for (rt::CheckBox* b : {&ash.cbx_node1, &ash.cbx_node2, &ash.cbx_node3})
      if (b->checked()) out.push_back(b->name());
    ash.close();
    drv.drain();
    rt::runtime().activate(w);
    return out;
  }
};

TEST_F(SqlAnalysisDetail, TheAshButtonsHandOverTheCursorsPeriodAndTheSessionOrItsBlocker) {
  for (int inst : {1, 2, 3}) insert("GV$INSTANCE", {{"INST_ID", inst}, {"INSTANCE_NUMBER", inst}});
  // History: instance 2's interval of 09:00, one sample blocked from
  // instance 3 by a SID beyond 16 bits.
  insert("DBA_HIST_ACTIVE_SESS_HISTORY",
         {{"SNAP_ID", 40001}, {"DBID", dbid_}, {"INSTANCE_NUMBER", 2}, {"SQL_ID", kSqlId},
          {"SAMPLE_TIME", Value(DateTime::from_civil(2026, 3, 15, 9, 10, 7))}, {"SESSION_ID", 70000},
          {"BLOCKING_SESSION", 32768}, {"BLOCKING_INST_ID", 3}});
  w_sql_analysis& w = open_with(kSqlId, "HIST");
  ASSERT_EQ(w.dw_base.rowcount(), 2);
  w.dw_base.user_select_row(2);
  drv.tab("tab_dtl", 3);
  ASSERT_EQ(w.dw_ash.rowcount(), 1);
  // Whole minutes of the interval; the session on the cursor's instance,
  // the blocker on its own.
  EXPECT_THAT(press(w, "b_session"),
              ElementsAre("HIST", "2026-03-15 09:00:00", "2026-03-15 10:00:00", "70000", "cbx_node2"));
  EXPECT_THAT(press(w, "b_blocking"),
              ElementsAre("HIST", "2026-03-15 09:00:00", "2026-03-15 10:00:00", "32768", "cbx_node3"));

}

TEST_F(SqlAnalysisDetail, ANullPeriodAndNullSessionReachTheAshSheetAsNulls) {
  exec("UPDATE GV$SQL SET FIRST_LOAD_TIME = NULL");
  insert("GV$ACTIVE_SESSION_HISTORY", {{"INST_ID", 2}, {"SQL_ID", kSqlId}, {"SQL_CHILD_NUMBER", 1},
                                       {"SAMPLE_TIME", Value(app::testing::kClock)}});
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  w.dw_base.user_select_row(2);
  drv.tab("tab_dtl", 3);
  ASSERT_EQ(w.dw_ash.rowcount(), 1);
  const std::vector<std::string> handed = press(w, "b_session");
  ASSERT_GE(handed.size(), 4u);
  EXPECT_EQ(handed[0], "NOW");
  EXPECT_EQ(handed[1], "");  // no start
  EXPECT_EQ(handed[2], "2026-03-15 10:20:00");
  EXPECT_EQ(handed[3], "");  // no session

  app::struct_parameter p;
  p.num.set_null(2);
  EXPECT_TRUE(p.num.value(1) == Value(0));  // a slot passed over holds its empty value
  EXPECT_TRUE(p.num.value(2).is_null());
  EXPECT_FALSE(p.num.get(2).has_value());
}

TEST_F(SqlAnalysisDetail, APressThatReadsNothingLeavesTheRecordAsItWas) {
  insert("GV$ACTIVE_SESSION_HISTORY", {{"INST_ID", 1}, {"SQL_ID", kSqlId}, {"SQL_CHILD_NUMBER", 0},
                                       {"SAMPLE_TIME", Value(app::testing::kClock)}, {"SESSION_ID", 12}});
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 3);
  ASSERT_EQ(w.dw_ash.rowcount(), 1);
  struct Case {
    const char* what;
    long row;
    const char* object;
    bool deselect;
  };
  const Case cases[] = {{"outside a row", 0, "b_session", false},
                        {"another object", 1, "session_id", false},
                        {"no selected cursor", 1, "b_blocking", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.deselect) w.dw_base.selectrow(0, false);
    app::gst_parm.str.set(1, "an earlier hand-over");
    app::gst_parm.num.set(3, 7);
    rt::runtime().user_action([&] { w.dw_ash.trigger_event("buttonclicked", {Value(c.row), Value(0), Value(c.object)}); });
    EXPECT_EQ(app::gst_parm.str.value(1), Value("an earlier hand-over"));
    EXPECT_EQ(app::gst_parm.num.upperbound(), 3);
    EXPECT_EQ(rt::runtime().find_window("w_ana_ash"), nullptr);
  }
  app::f_com_parm_init();
}

TEST_F(SqlAnalysisDetail, TheDistributionBelongsToOneSqlIdAndStaysAcrossRowsAndPages) {
  insert("GV$SQL_BIND_CAPTURE", {{"INST_ID", 1}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", 0}, {"NAME", ":B1"},
                                 {"POSITION", 1}, {"VALUE_STRING", "1"}});
  insert("GV$SQL_BIND_CAPTURE", {{"INST_ID", 2}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", 1}, {"NAME", ":B1"},
                                 {"POSITION", 1}, {"VALUE_STRING", "2"}});
  // Position 1 captured four times: the text NULL, no value, 5 twice; and
  // under a second name once, which the summary lists apart.
  for (const Value& v : {Value("NULL"), Value(), Value("5"), Value("5")})
    insert("DBA_HIST_SQLBIND", {{"DBID", dbid_}, {"INSTANCE_NUMBER", 1}, {"SNAP_ID", 40001}, {"SQL_ID", kSqlId},
                                {"NAME", ":B1"}, {"POSITION", 1}, {"VALUE_STRING", v}});
  insert("DBA_HIST_SQLBIND", {{"DBID", dbid_}, {"INSTANCE_NUMBER", 2}, {"SNAP_ID", 40001}, {"SQL_ID", kSqlId},
                              {"NAME", ":ZZ"}, {"POSITION", 1}, {"VALUE_STRING", "9"}});
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.check("cbx_show_bind", true);
  EXPECT_THAT(values(w.dw_bind_sum, {"position", "name", "count_all", "count_not_null", "rate_not_null"}),
              ElementsAre("1|:B1|4|2|0.5", "1|:ZZ|1|1|1"));
  drv.tab("tab_dtl", 4);
  // The page's counts come from the name that sorts first.
  EXPECT_THAT(values(w.dw_bind, {"cnt_all", "cnt_not_null", "rate_not_null"}), ElementsAre("4|2|0.5"));

  ASSERT_TRUE(w.dw_bind.user_click_button(1, "b_data"));
  // Each value's share of the position's five captures, under either name;
  // within a name the captures without a value come last.
  EXPECT_THAT(shown(w.dw_bind_data),
              ElementsAre("1|5|2|40.0 % ", "|NULL|1|20.0 % ", "||1|20.0 % ", "|9|1|20.0 % "));
  // Another cursor row, another page: the panel stays as it was.
  w.dw_base.user_select_row(2);
  drv.tab("tab_dtl", 1);
  drv.tab("tab_dtl", 4);
  EXPECT_TRUE(w.dw_bind_data.visible());
  EXPECT_EQ(w.dw_bind_data.rowcount(), 4);
  // The same SQL ID retrieved again keeps it; another SQL ID takes it away.
  query();
  EXPECT_TRUE(w.dw_bind_data.visible());
  drv.set("sle_sql_id", "other");
  query();
  EXPECT_FALSE(w.dw_bind_data.visible());
  EXPECT_EQ(w.dw_bind_data.rowcount(), 0);
}

TEST_F(SqlAnalysisDetail, TheSearchFindsPastThe16BitRangeAndGoesOnInThePlanFromTheLastHit) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  // 40,000 characters, then the word at the text's very end.
  w.mle_sql.set_text(std::string(40000, 'x') + " FROM");
  drv.set("sle_text", "from");
  drv.click("cb_find");
  EXPECT_EQ(w.mle_sql.selectedstart(), 40002);
  EXPECT_EQ(w.mle_sql.selectedlength(), 4);
  EXPECT_EQ(w.ii_pos, 40006);
  // The plan page goes on from there: a plan shorter than that has no hit,
  // and the search starts over.
  drv.tab("tab_dtl", 2);
  w.mle_plan.set_text("SELECT STATEMENT\r\n TABLE ACCESS FULL FROM_T");
  drv.click("cb_find");
  EXPECT_EQ(w.mle_plan.selectedlength(), 0);
  EXPECT_EQ(w.ii_pos, 1);
  EXPECT_TRUE(w.mle_plan.has_focus());
  drv.click("cb_find");
  EXPECT_EQ(w.mle_plan.selectedtext(), "FROM");
  EXPECT_EQ(w.mle_plan.selectedstart(), 38);
}

TEST_F(SqlAnalysisDetail, AStoreThatFailsIsSaidOnceAndTheFileStillFollowsAKnownSqlUid) {
  app::gb_sql_tuning = true;
  // A file where the worksheet folder should be: the store cannot write.
  std::filesystem::create_directories(worksheet().parent_path());
  std::ofstream(worksheet()) << "not a folder";
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 5);
  drv.click("cb_copy2");
  ASSERT_EQ(message_texts().size(), 1u);  // the store's, not the file's as well
  EXPECT_EQ(w.st_sql_file.text(), "");

  // A record that has its SQL UID: the failed store does not keep the file
  // from being tried, and its own failure is said.
  w.dw_tun.setitem(1, "sql_uid", "SQL007");
  drv.click("cb_copy2");
  ASSERT_EQ(message_texts().size(), 3u);
  EXPECT_THAT(message_texts()[2], AllOf(HasSubstr("SQL Text 파일을 저장할 수 없습니다.\n"),
                                         HasSubstr("SQL007-" + std::string(kSqlId) + ".sql: ")));
}

TEST_F(SqlAnalysisDetail, AFailedWriteKeepsTheOlderAnsiFile) {
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 5);
  // A name the folder holds, with no room beside it for the new text's
  // temporary file (names end at 255 bytes).
  const std::string long_id(240, 'q');
  w.dw_tun.setitem(1, "sql_id", long_id);
  w.dw_tun.setitem(1, "sql_uid", "SQL001");
  const std::filesystem::path file = worksheet() / ("SQL001-" + long_id + ".sql");
  std::filesystem::create_directories(worksheet());
  std::ofstream(file) << "an ANSI text";
  drv.click("cb_copy2");
  EXPECT_EQ(bytes_of(file), "an ANSI text");
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_THAT(message_texts()[0], HasSubstr(".sql: File name too long"));
}

TEST_F(SqlAnalysisDetail, ThePickedStatusKeepsTheTuningDateInStep) {
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 5);
  const Value today = Value(rt::runtime().client_now().date_part());
  const Value earlier = Value(DateTime::from_civil(2026, 1, 2, 0, 0, 0));
  struct Step {
    const char* status;  // the item picked
    Value date_before;
    Value date_after;
  };
  const Step steps[] = {
      {"Tuning", Value(), today},          // an empty date gets today's
      {"Apply", earlier, earlier},         // a date is kept
      {"Apply", Value(), today},
      {"Hold", earlier, Value()},          // cleared
      {"Collect", earlier, Value()},
      {"Analysis", earlier, Value()},
      {"Finish", Value(), Value()},        // unchanged
      {"Finish", earlier, earlier},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.status) + " from " + s.date_before.to_string());
    w.dw_tun.setitem(1, "tun_date", s.date_before);
    ASSERT_TRUE(w.dw_tun.user_edit(1, "sql_status", s.status));
    EXPECT_EQ(w.dw_tun.getitem(1, "sql_status"), Value(s.status));
    EXPECT_EQ(w.dw_tun.getitem(1, "tun_date"), s.date_after);
  }
  // Another field leaves the date alone; the codes are compared exactly.
  w.dw_tun.setitem(1, "tun_date", Value());
  ASSERT_TRUE(w.dw_tun.user_edit(1, "tun_memo", "Tuning"));
  EXPECT_TRUE(w.dw_tun.getitem(1, "tun_date").is_null());
  w.dw_tun_itemchanged(1, "sql_status", "tuning");
  EXPECT_TRUE(w.dw_tun.getitem(1, "tun_date").is_null());
  // The user cannot type a SQL UID, nor pick a status the list lacks.
  EXPECT_FALSE(w.dw_tun.user_can_edit("sql_uid"));
  EXPECT_FALSE(w.dw_tun.user_edit(1, "sql_uid", "SQL123"));
  EXPECT_FALSE(w.dw_tun.user_edit(1, "sql_status", "Done"));
  EXPECT_EQ(w.dw_tun.getitem(1, "sql_status"), Value("Finish"));
}

}  // namespace
}  // namespace orvex::sennic
