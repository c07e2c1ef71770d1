// The SQL analysis sheet's commands: the SQL text and bind copies, the
// purge block, the worksheet apply with the SQL text file, the file link,
// the text search, the bind value distribution and the hand-overs to the
// SQL Tuning Advisor and the ASH sheet.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/sql_tuning_store.h"
#include "host/app/w_ana_ash.h"
#include "sennic/sql_analysis/tests/sql_analysis_fixture.h"
#include "sennic/tuning/w_sql_advisor.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kSqlId;
using testing::kSqlText;

class SqlAnalysisCommands : public testing::SqlAnalysisSheet {
 protected:
  // Captures of the current cursor on instance 1 (row 1 of the list).
  void binds(const std::vector<std::pair<const char*, Value>>& name_values) {
    long position = 0;
    for (const auto& [name, value] : name_values)
      insert("GV$SQL_BIND_CAPTURE", {{"INST_ID", 1}, {"SQL_ID", kSqlId}, {"CHILD_NUMBER", 0}, {"NAME", name},
                                     {"POSITION", ++position}, {"VALUE_STRING", value}});
  }
  w_sql_analysis& on_bind_page(bool dup_except) {
    w_sql_analysis& w = open_with(kSqlId, "NOW");
    drv.tab("tab_dtl", 4);
    drv.check("cbx_dup_except", dup_except);
    drv.tab("tab_dtl", 1);
    drv.tab("tab_dtl", 4);
    return w;
  }
  std::string clipboard() const { return rt::runtime().clipboard(); }
};

TEST_F(SqlAnalysisCommands, CopySqlTextPutsTheWholeTextAndLeavesItSelected) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.click("cb_copy");
  EXPECT_EQ(clipboard(), kSqlText);
  EXPECT_EQ(w.mle_sql.selectedstart(), 1);
  EXPECT_EQ(w.mle_sql.selectedlength(), static_cast<long>(std::string(kSqlText).size()));
}

TEST_F(SqlAnalysisCommands, BindValuesCopyAsLinesWithNullAndTheTextNullEmpty) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> binds;
    const char* values;
    const char* formatted;
  };
  const std::vector<Case> cases = {
      {"three values", {{":B1", "1"}, {":B10", Value()}, {":B2", "ABC"}}, "1\r\n\r\nABC",
       ":B1  => 1\r\n:B10 => \r\n:B2  => ABC"},
      {"the text NULL", {{":B1", "NULL"}, {":B2", "x"}}, "\r\nx", ":B1 => \r\n:B2 => x"},
      {"one row", {{":NAME", "KIM%"}}, "KIM%", ":NAME => KIM%"},
      {"none", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    exec("DELETE FROM GV$SQL_BIND_CAPTURE");
    binds(c.binds);
    w_sql_analysis& w = on_bind_page(true);
    ASSERT_EQ(w.dw_bind.rowcount(), static_cast<long>(c.binds.size()));
    rt::runtime().set_clipboard("before");
    drv.click("cb_copy");
    EXPECT_EQ(clipboard(), c.values);
    drv.click("cb_copy2");
    EXPECT_EQ(clipboard(), c.formatted);
  }
}

TEST_F(SqlAnalysisCommands, WithDuplicatesShownTheCopyTakesTheFirstCaptureOfEachNameAndRestoresTheGrid) {
  // Five captures: :B1 at positions 1, 3 and 5, :B2 at 2 and 4.
  binds({{":B1", "a"}, {":B2", "b"}, {":B1", "c"}, {":B2", "d"}, {":B1", "e"}});
  w_sql_analysis& w = on_bind_page(false);
  ASSERT_EQ(w.dw_bind.rowcount(), 5);
  w.dw_bind.selectrow(0, false);
  w.dw_bind.selectrow(4, true);
  drv.click("cb_copy");
  EXPECT_EQ(clipboard(), "a\r\nb");
  EXPECT_EQ(w.dw_bind.rowcount(), 5);
  EXPECT_EQ(w.dw_bind.filteredcount(), 0);
  EXPECT_THAT(selected_rows(w.dw_bind), ElementsAre(4));
  EXPECT_TRUE(w.dw_bind.redraw());
  drv.click("cb_copy2");
  EXPECT_EQ(clipboard(), ":B1 => a\r\n:B2 => b");
  EXPECT_THAT(selected_rows(w.dw_bind), ElementsAre(4));
  // Ticked after the page was loaded: every loaded capture, untouched.
  drv.check("cbx_dup_except", true);
  drv.click("cb_copy");
  EXPECT_EQ(clipboard(), "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_THAT(selected_rows(w.dw_bind), ElementsAre(4));
}

TEST_F(SqlAnalysisCommands, ThePurgeBlockNamesTheCursorByAddressAndHashValue) {
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  ASSERT_TRUE(w.dw_base.user_click_button(2, "b_copy"));
  EXPECT_EQ(clipboard(),
            "BEGIN\r\n    SYS.DBMS_SHARED_POOL.PURGE('00000000A1B2C3D4, 3735928559', 'C');\r\nEND;\r\n/");
  drv.click("rb_hist");
  query();
  EXPECT_FALSE(w.dw_base.user_click_button(1, "b_copy"));  // the history list has none
}

TEST_F(SqlAnalysisCommands, TheAdvisorGetsTheSelectedRowsSqlIdClassAndSnapshot) {
  insert("DBA_SYS_PRIVS", {{"GRANTEE", "SYSTEM"}, {"PRIVILEGE", "ADVISOR"}});
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "HIST");
  ASSERT_TRUE(w.cb_call_sta.enabled());
  w.dw_base.user_select_row(2);
  drv.click("cb_call_sta");
  auto& hist = window<w_sql_advisor>("w_sql_advisor");
  EXPECT_EQ(hist.is_sql_id, kSqlId);
  EXPECT_TRUE(hist.rb_hist.checked());
  EXPECT_EQ(hist.il_snap_id, 40001);  // past 32767, intact
  EXPECT_EQ(app::gst_parm.num.value(1), Value(40001));

  hist.close();
  drv.drain();
  rt::runtime().activate(w);
  drv.click("rb_now");
  query();
  app::gst_parm.num.set(1, 5);
  drv.click("cb_call_sta");
  auto& now = window<w_sql_advisor>("w_sql_advisor");
  EXPECT_TRUE(now.rb_now.checked());
  EXPECT_EQ(now.il_snap_id, 0);
  EXPECT_EQ(app::gst_parm.num.upperbound(), 0);  // cleared; no snapshot for current data
}

TEST_F(SqlAnalysisCommands, TheAshButtonsOpenTheSessionsOrTheBlockersHistoryForTheRowsPeriod) {
  insert("GV$ACTIVE_SESSION_HISTORY", {{"INST_ID", 2}, {"SQL_ID", kSqlId}, {"SQL_CHILD_NUMBER", 1},
                                       {"SAMPLE_TIME", Value(app::testing::kClock)}, {"SESSION_ID", 40000},
                                       {"BLOCKING_SESSION", 33000}, {"BLOCKING_INST_ID", 3}});
  for (int inst : {2, 3}) insert("GV$INSTANCE", {{"INST_ID", inst}, {"INSTANCE_NUMBER", inst}});
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  w.dw_base.user_select_row(2);
  drv.tab("tab_dtl", 3);
  ASSERT_EQ(w.dw_ash.rowcount(), 1);
  // What the ASH sheet opened with: its class, period, SID and instance box.
  const auto handed_over = [&](const char* button) {
    EXPECT_TRUE(w.dw_ash.user_click_button(1, button));
    auto& ash = window<app::w_ana_ash>("w_ana_ash");
    std::vector<std::string> out = {ash.is_data_cls, ash.em_fr_time.text(), ash.em_to_time.text(),
                                    ash.sle_session_id.text()};
    for (rt::CheckBox* b : {&ash.cbx_node1, &ash.cbx_node2, &ash.cbx_node3})
      if (b->checked()) out.push_back(b->name());
    ash.close();
    drv.drain();
    rt::runtime().activate(w);
    return out;
  };
  EXPECT_THAT(handed_over("b_session"),
              ElementsAre("NOW", "2026-03-14 08:00:00", "2026-03-15 10:20:00", "40000", "cbx_node2"));
  EXPECT_THAT(handed_over("b_blocking"),
              ElementsAre("NOW", "2026-03-14 08:00:00", "2026-03-15 10:20:00", "33000", "cbx_node3"));
  // Without a selected row in the list, nothing opens.
  w.dw_base.selectrow(0, false);
  EXPECT_TRUE(w.dw_ash.user_click_button(1, "b_session"));
  EXPECT_THAT(opened_besides("w_sql_analysis"), ElementsAre("w_ana_ash", "w_ana_ash"));
}

TEST_F(SqlAnalysisCommands, TheApplyStoresTheRecordAndWritesTheSqlTextFileInUtf16) {
  app::gb_sql_tuning = true;
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.tab("tab_dtl", 5);
  // The user's own edit of the text is what the file holds.
  w.mle_sql.set_text("SELECT 1\r\n  FROM DUAL -- 가");
  const std::string file = "SQL001-" + std::string(kSqlId) + ".sql";
  std::filesystem::create_directories(worksheet());
  std::ofstream(worksheet() / file) << "an older ANSI text without a mark";
  drv.click("cb_copy2");
  EXPECT_EQ(w.dw_tun.getitem(1, "sql_uid"), Value("SQL001"));
  std::string utf16 = "\xFF\xFE";  // the byte-order mark, then each character in two bytes
  for (char c : std::string("SELECT 1\r\n  FROM DUAL -- ")) utf16 += std::string{c, '\0'};
  utf16 += std::string("\x00\xAC", 2);
  EXPECT_EQ(bytes_of(worksheet() / file), utf16);
  EXPECT_EQ(w.st_sql_file.text(), app::tuning_sql_folder_text() + file);
  EXPECT_EQ(app::f_com_tun_sql_get_value(kSqlId, "SQL_ID"), Value(kSqlId));
  EXPECT_TRUE(message_texts().empty());

  // The link opens the file with the user's program.
  drv.click("st_sql_file");
  EXPECT_THAT(rt::runtime().host_calls(), ElementsAre("shell_open: " + (worksheet() / file).string()));
}

TEST_F(SqlAnalysisCommands, AFileThatCannotBeWrittenIsSaidAndTheLinkStaysAsItWas) {
  app::gb_sql_tuning = true;
  // A SQL ID that would name a file in another folder.
  cursor({{"SQL_ID", "..\\up"}, {"INST_ID", 1}, {"CHILD_NUMBER", 0},
          {"LAST_ACTIVE_TIME", Value(app::testing::kClock)}});
  w_sql_analysis& w = open_with("..\\up", "NOW");
  drv.tab("tab_dtl", 5);
  w.st_sql_file.set_text("as before");
  drv.click("cb_copy2");
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_THAT(message_texts()[0], HasSubstr("SQL001-..\\up.sql: \""));
  EXPECT_EQ(w.st_sql_file.text(), "as before");
  EXPECT_FALSE(std::filesystem::exists(worksheet().parent_path() / "up.sql"));

  // A write that fails: a folder stands where the file would go.
  drv.set("sle_sql_id", kSqlId);
  query();
  std::filesystem::create_directories(worksheet() / ("SQL002-" + std::string(kSqlId) + ".sql"));
  drv.click("cb_copy2");
  ASSERT_EQ(message_texts().size(), 2u);
  EXPECT_THAT(message_texts()[1], HasSubstr(".sql: Is a directory"));
  EXPECT_EQ(w.st_sql_file.text(), "");

  // A link to a file that is not there says so, and opens nothing.
  w.st_sql_file.set_text(app::tuning_sql_folder_text() + "SQL009-x.sql");
  drv.click("st_sql_file");
  ASSERT_EQ(message_texts().size(), 3u);
  EXPECT_THAT(message_texts()[2], HasSubstr("파일을 열 수 없습니다.\n" + app::tuning_sql_folder_text() + "SQL009-x.sql: 파일이 없습니다"));
  EXPECT_TRUE(rt::runtime().host_calls().empty());
  w.st_sql_file.set_text("");
  drv.click("st_sql_file");
  EXPECT_EQ(message_texts().size(), 3u);
}

TEST_F(SqlAnalysisCommands, FindCyclesThroughTheMatchesIgnoringCase) {
  exec("UPDATE GV$SQL SET SQL_FULLTEXT = 'SELECT 1 FROM A' || CHR(13) || CHR(10) || 'UNION SELECT 2 FROM B'");
  w_sql_analysis& w = open_with(kSqlId, "NOW");
  drv.set("sle_text", "from");
  std::vector<long> starts;
  for (int i = 0; i < 4; ++i) {
    drv.click("cb_find");
    starts.push_back(w.mle_sql.selectedlength() > 0 ? w.mle_sql.selectedstart() : 0);
  }
  EXPECT_THAT(starts, ElementsAre(10, 33, 0, 10));
  EXPECT_TRUE(w.mle_sql.has_focus());
  // Across the line break, its two characters included.
  drv.set("sle_text", "a\r\nunion");
  drv.click("cb_find");
  EXPECT_EQ(w.mle_sql.selectedtext(), "A\r\nUNION");
  // The plan page searches the plan from where the SQL text's search stopped.
  drv.tab("tab_dtl", 2);
  const int pos = w.ii_pos;
  w.mle_plan.set_visible(false);
  drv.click("cb_find");
  EXPECT_EQ(w.ii_pos, pos);
}

TEST_F(SqlAnalysisCommands, TheDistributionShowsAPositionsValuesAndClosesOnItsButton) {
  binds({{":B1", "1"}});
  for (const char* v : {"5", "5", "NULL"})
    insert("DBA_HIST_SQLBIND", {{"DBID", dbid_}, {"INSTANCE_NUMBER", 1}, {"SNAP_ID", 40001}, {"SQL_ID", kSqlId},
                                {"NAME", ":B1"}, {"POSITION", 1}, {"VALUE_STRING", v}});
  w_sql_analysis& w = on_bind_page(true);
  ASSERT_TRUE(w.dw_bind.user_click_button(1, "b_data"));
  EXPECT_TRUE(w.dw_bind_data.visible());
  EXPECT_THAT(values(w.dw_bind_data, {"value_string", "count_all"}), ElementsAre("5|2", "NULL|1"));
  ASSERT_TRUE(w.dw_bind_data.user_click_button(0, "b_close"));
  EXPECT_FALSE(w.dw_bind_data.visible());
  EXPECT_EQ(w.dw_bind_data.rowcount(), 2);  // its rows stay
  // A position the repository never captured: an empty panel, still closable.
  exec("UPDATE GV$SQL_BIND_CAPTURE SET POSITION = 9");
  drv.tab("tab_dtl", 1);
  drv.tab("tab_dtl", 4);
  ASSERT_TRUE(w.dw_bind.user_click_button(1, "b_data"));
  EXPECT_EQ(w.dw_bind_data.rowcount(), 0);
  EXPECT_TRUE(w.dw_bind_data.user_click_button(0, "b_close"));
  EXPECT_FALSE(w.dw_bind_data.visible());
}

}  // namespace
}  // namespace orvex::sennic
