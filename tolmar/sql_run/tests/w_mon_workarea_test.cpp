// The work-area sheet: its three views and when it switches between them,
// the non-business SQL filter of the one-pass/multi-pass view, the
// drill-downs of its rows, and the totals and ratios below the grids.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_showtext.h"
#include "tolmar/sql_run/w_mon_workarea.h"

namespace orvex::tolmar::testing {
namespace {

using app::testing::Fields;
using app::testing::kClock;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kMb = 1024 * 1024;

class WorkareaTest : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
  }

  // A work area active now: its session, SQL, policy, sizes in MB, passes.
  static void active(int inst, int sid, const char* sql_id, const char* policy, double size_mb, double tempseg_mb,
                     int passes, Value qcsid = Value()) {
    insert("GV$SQL_WORKAREA_ACTIVE",
           {{"INST_ID", inst}, {"SID", sid}, {"SQL_ID", sql_id}, {"OPERATION_TYPE", "SORT (v2)"},
            {"OPERATION_ID", 2}, {"POLICY", policy}, {"ACTIVE_TIME", 3.4e6}, {"WORK_AREA_SIZE", size_mb * kMb},
            {"EXPECTED_SIZE", size_mb * kMb}, {"ACTUAL_MEM_USED", size_mb * kMb}, {"MAX_MEM_USED", size_mb * kMb},
            {"TEMPSEG_SIZE", tempseg_mb > 0 ? Value(tempseg_mb * kMb) : Value()}, {"NUMBER_PASSES", passes},
            {"QCINST_ID", qcsid.is_null() ? Value() : Value(1)}, {"QCSID", qcsid}});
  }

  // A cached work area that spilled, and optionally its cursor.
  static void spilled(const char* sql_id, int onepass, int multipass, const char* schema, const char* module,
                      bool cursor = true) {
    insert("GV$SQL_WORKAREA",
           {{"INST_ID", 1}, {"SQL_ID", sql_id}, {"CHILD_NUMBER", 0}, {"OPERATION_TYPE", "HASH-JOIN"},
            {"OPERATION_ID", 3}, {"POLICY", "AUTO"}, {"ESTIMATED_OPTIMAL_SIZE", 8 * kMb},
            {"ESTIMATED_ONEPASS_SIZE", kMb}, {"LAST_MEMORY_USED", 2 * kMb}, {"LAST_EXECUTION", "1 PASS"},
            {"LAST_DEGREE", 1}, {"TOTAL_EXECUTIONS", 10}, {"OPTIMAL_EXECUTIONS", 10 - onepass - multipass},
            {"ONEPASS_EXECUTIONS", onepass}, {"MULTIPASSES_EXECUTIONS", multipass}, {"ACTIVE_TIME", 1.25e6},
            {"MAX_TEMPSEG_SIZE", 16 * kMb}, {"LAST_TEMPSEG_SIZE", 4 * kMb}});
    if (cursor)
      insert("GV$SQL", {{"INST_ID", 1}, {"SQL_ID", sql_id}, {"CHILD_NUMBER", 0}, {"EXECUTIONS", 4},
                        {"ELAPSED_TIME", 12.5e6}, {"FIRST_LOAD_TIME", "2026-03-10/08:15:00"},
                        {"LAST_ACTIVE_TIME", Value(DateTime::from_civil(2026, 3, 12, 14, 20, 0))},
                        {"PARSING_SCHEMA_NAME", schema}, {"MODULE", module},
                        {"SQL_TEXT", std::string("SELECT /* ") + sql_id + " */ * FROM T"},
                        {"SQL_FULLTEXT", std::string("SELECT /* ") + sql_id + " */ * FROM T"}});
  }

  static std::vector<std::string> sql_ids(const app::uo_datawindow& dw) {
    std::vector<std::string> out;
    for (long r = 1; r <= dw.rowcount(); ++r) out.push_back(dw.getitemstring(r, "sql_id").to_string());
    return out;
  }
};

TEST_F(WorkareaTest, ActiveViewListsOtherSessionsWorkAreasWithTotals) {
  session({{"INST_ID", 1}, {"SID", 40}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"}, {"COMMAND", 3}});
  session({{"INST_ID", 2}, {"SID", 41}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"}});
  session({{"INST_ID", 1}, {"SID", 42}, {"SCHEMANAME", "SYS"}, {"EVENT", "jobq slave wait"}});
  active(1, 40, "sortsql000001", "AUTO", 10, 0, 0);
  active(2, 41, "pxsql00000001", "MANUAL", 4, 50, 2, 40);  // a slave of 1:40's parallel query
  active(1, 42, "jobsql0000001", "AUTO", 1, 0, 0);         // an idle job-queue slave
  active(1, 1187, "ownsql0000001", "AUTO", 1, 0, 0);       // this connection's own
  active(1, 77, "gonesql000001", "AUTO", 1, 0, 0);         // its session is gone

  auto& w = open_sheet<w_mon_workarea>("w_mon_workarea");
  EXPECT_EQ(w.dw_base.dataobject(), "d_mon_workarea_active");
  EXPECT_TRUE(w.rb_wa_active.checked());
  EXPECT_FALSE(w.cbx_except_nonbiz_sql.visible());
  EXPECT_TRUE(w.cbx_except_nonbiz_sql.checked());
  EXPECT_EQ(w.title(), "테이블목록");

  // The parallel query's work areas stand under its coordinator's; serial
  // ones (no coordinator) after them.
  EXPECT_THAT(sql_ids(w.dw_base), ElementsAre("pxsql00000001", "sortsql000001"));
  EXPECT_EQ(w.dw_base.display_text(2, "command"), "SELECT");
  EXPECT_EQ(w.dw_base.display_text(1, "active_time"), "3 ");
  EXPECT_EQ(w.dw_base.display_text(1, "b_text"), "Text");
  EXPECT_THAT(totals(w.dw_base, {"sid", "policy", "work_area_size", "max_mem_used", "tempseg_size", "number_passes"}),
              ElementsAre("2 |1|14 |14 |50 |1 "));
  const long red = 255;
  EXPECT_EQ(w.dw_base.total_color(0, "policy"), red);
  EXPECT_EQ(w.dw_base.total_color(0, "tempseg_size"), red);

  // Nothing active: no rows and a count of 0.
  exec("DELETE FROM GV$SQL_WORKAREA_ACTIVE");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_THAT(totals(w.dw_base, {"sid", "policy", "work_area_size", "number_passes"}), ElementsAre("0 || | "));
}

TEST_F(WorkareaTest, TheViewChangesOnlyAtTheNextQueryAndCarriesTheNonBusinessFilter) {
  spilled("appsql0000001", 1, 0, "SCOTT", "APP_MAIN");
  spilled("syssql0000001", 0, 2, "SYS", "MMON_SLAVE");
  spilled("toolsql000001", 1, 1, "SCOTT", "Orvex - Tarsel");
  spilled("gonesql000001", 0, 1, "", "", false);  // its cursor left the shared pool
  spilled("optsql0000001", 0, 0, "SCOTT", "APP_MAIN");  // ran optimal only

  auto& w = open_sheet<w_mon_workarea>("w_mon_workarea");
  drv.check("rb_wa", true);
  EXPECT_EQ(w.dw_base.dataobject(), "d_mon_workarea_active");

  // The first retrieval of the view already hides non-business SQL.
  query();
  EXPECT_EQ(w.dw_base.dataobject(), "d_mon_workarea");
  EXPECT_TRUE(w.cbx_except_nonbiz_sql.visible());
  EXPECT_THAT(sql_ids(w.dw_base), ElementsAre("appsql0000001", "gonesql000001"));
  EXPECT_EQ(w.dw_base.display_text(2, "executions"), "");
  EXPECT_EQ(w.dw_base.display_text(1, "first_load_time"), "2026-03-10 08:15:00");
  EXPECT_EQ(w.dw_base.display_text(1, "active_time"), "1.3 ");
  EXPECT_EQ(w.dw_base.display_text(1, "max_tempseg_size"), "16 ");

  // Unticking shows every row without a query.
  exec("DELETE FROM GV$SQL_WORKAREA");
  drv.check("cbx_except_nonbiz_sql", false);
  EXPECT_THAT(sql_ids(w.dw_base), ElementsAre("appsql0000001", "gonesql000001", "syssql0000001", "toolsql000001"));
  EXPECT_EQ(w.dw_base.display_text(3, "inst_id"), "");  // suppressed repeat

  // Away and back: the box hides, then shows with its last state again.
  spilled("syssql0000001", 0, 2, "SYS", "MMON_SLAVE", false);
  drv.check("rb_wa_histogram", true);
  query();
  EXPECT_EQ(w.dw_base.dataobject(), "d_mon_workarea_histogram");
  EXPECT_FALSE(w.cbx_except_nonbiz_sql.visible());
  drv.check("rb_wa", true);
  query();
  EXPECT_TRUE(w.cbx_except_nonbiz_sql.visible());
  EXPECT_FALSE(w.cbx_except_nonbiz_sql.checked());
  EXPECT_THAT(sql_ids(w.dw_base), ElementsAre("syssql0000001"));

  // Ticking it filters at once.
  drv.check("cbx_except_nonbiz_sql", true);
  EXPECT_THAT(sql_ids(w.dw_base), IsEmpty());
}

TEST_F(WorkareaTest, HistogramTotalsAndTheShareOfLargeWorkAreas) {
  const auto bucket = [](int inst, double low, double optimal, double onepass, double multipass) {
    insert("GV$SQL_WORKAREA_HISTOGRAM",
           {{"INST_ID", inst}, {"LOW_OPTIMAL_SIZE", low}, {"HIGH_OPTIMAL_SIZE", low * 2 - 1},
            {"OPTIMAL_EXECUTIONS", optimal}, {"ONEPASS_EXECUTIONS", onepass}, {"MULTIPASSES_EXECUTIONS", multipass},
            {"TOTAL_EXECUTIONS", optimal + onepass + multipass}});
  };
  bucket(1, 2048, 1000, 0, 0);
  bucket(1, 65536, 150, 40, 10);
  bucket(2, 1048576, 50, 0, 0);

  auto& w = open_sheet<w_mon_workarea>("w_mon_workarea");
  drv.check("rb_wa_histogram", true);
  query();
  EXPECT_THAT(shown(w.dw_base), ElementsAre("1|2,048 |4,095 |1,000 | | |1,000 ", "|65,536 |131,071 |150 |40 |10 |200 ",
                                            "2|1,048,576 |2,097,151 |50 | | |50 "));
  const std::vector<std::string> under{"high_optimal_size", "optimal_executions", "onepass_executions",
                                       "multipasses_executions", "total_executions"};
  EXPECT_THAT(totals(w.dw_base, under),
              ElementsAre("All Executions : |1,200 |40 |10 |1,250 ", "64Kb Executions : |200 |40 |10 |250 ",
                          "64Kb Executions(%) : |80.0 % |16.0 % |4.0 % |"));
  const long navy = 128L << 16, magenta = 255 + (255L << 16);
  EXPECT_EQ(w.dw_base.total_color(0, "high_optimal_size"), navy);
  EXPECT_EQ(w.dw_base.total_color(2, "onepass_executions"), magenta);

  // Nothing at 64 KB and above: the share line stays blank.
  exec("DELETE FROM GV$SQL_WORKAREA_HISTOGRAM WHERE LOW_OPTIMAL_SIZE >= 65536");
  query();
  EXPECT_THAT(totals(w.dw_base, under), ElementsAre("All Executions : |1,000 | | |1,000 ",
                                                    "64Kb Executions : |0 |0 |0 |0 ", "64Kb Executions(%) : ||||"));

  // The histogram has no SQL ID: its popup menu opens nothing.
  ASSERT_TRUE(w.dw_base.user_menu(1, "SQLSTAT"));
  ASSERT_TRUE(w.dw_base.user_menu(1, "SQLTEXT"));
  EXPECT_EQ(rt::runtime().windows_opened().size(), 1u);
}

TEST_F(WorkareaTest, RowButtonsOpenTheSqlTextAndTheSqlAnalysisForTheRowsDay) {
  session({{"INST_ID", 1}, {"SID", 40}, {"USERNAME", "SCOTT"}, {"SCHEMANAME", "SCOTT"}});
  active(1, 40, "sortsql000001", "AUTO", 10, 0, 0);
  active(1, 40, "", "AUTO", 1, 0, 0);
  spilled("sortsql000001", 1, 0, "SCOTT", "APP_MAIN");
  spilled("gonesql000001", 1, 0, "", "", false);

  auto& w = open_sheet<w_mon_workarea>("w_mon_workarea");
  ASSERT_EQ(w.dw_base.rowcount(), 2);
  const long with_id = w.dw_base.find("sql_id = 'sortsql000001'", 1, 2);

  // Text: the viewer on the current-data source.
  ASSERT_TRUE(w.dw_base.user_click_button(with_id, "b_text"));
  auto* viewer = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->is_source, "GV$SQL");
  EXPECT_EQ(viewer->mle_text.text(), "SELECT /* sortsql000001 */ * FROM T");
  viewer->close();

  // SQL from the active view: today, by the database's clock. The analysis
  // sheet is not loaded here, so the record stays as f_com_sql filled it.
  ASSERT_TRUE(w.dw_base.user_click_button(with_id, "b_sql"));
  EXPECT_EQ(app::gst_parm.str.value(1), Value("sortsql000001"));
  EXPECT_EQ(app::gst_parm.str.value(2), Value("NOW"));
  EXPECT_EQ(app::gst_parm.str.value(3), Value("202603150000"));
  EXPECT_EQ(app::gst_parm.str.value(4), Value("202603152359"));

  // A row without a SQL ID: neither button does anything.
  app::f_com_parm_init();
  const std::size_t opened = rt::runtime().windows_opened().size();
  ASSERT_TRUE(w.dw_base.user_click_button(3 - with_id, "b_text"));
  ASSERT_TRUE(w.dw_base.user_click_button(3 - with_id, "b_sql"));
  EXPECT_EQ(rt::runtime().windows_opened().size(), opened);
  EXPECT_EQ(app::gst_parm.str.upperbound(), 0);

  // SQL from the one-pass/multi-pass view: the day the work area last ran,
  // whatever its hour.
  drv.check("rb_wa", true);
  query();
  ASSERT_EQ(w.dw_base.getitemstring(2, "sql_id"), Value("sortsql000001"));
  ASSERT_TRUE(w.dw_base.user_click_button(2, "b_sql"));
  EXPECT_EQ(app::gst_parm.str.value(3), Value("202603120000"));
  EXPECT_EQ(app::gst_parm.str.value(4), Value("202603122359"));
  // Its cursor gone, the period is empty, and the text still opens.
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_sql"));
  EXPECT_EQ(app::gst_parm.str.value(1), Value("gonesql000001"));
  EXPECT_EQ(app::gst_parm.str.value(3), Value(""));
  ASSERT_TRUE(w.dw_base.user_click_button(1, "b_text"));
  viewer = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->is_arg1, "gonesql000001");
}

}  // namespace
}  // namespace orvex::tolmar::testing
