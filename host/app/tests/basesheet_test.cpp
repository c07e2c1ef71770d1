// The base sheet's lifecycle, grid binding, resize flags and titles; its
// default drill-downs, auto refresh and change of a grid's object; the
// frame's ue_new, active sheet and query command; the menu's titles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/library.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_ana_ash.h"
#include "host/app/w_com_showtext.h"
#include "host/app/w_com_table_info.h"
#include "host/app/w_zr_basesheet.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/object_def.h"

namespace orvex::app::testing {
namespace {

// What the test windows' scripts did, in order.
std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
void note(std::string s) { trace().push_back(std::move(s)); }

using ::testing::ElementsAre;

const dw::Registrar d_test_dual{{
    .name = "d_test_dual",
    .sql = "SELECT DUMMY FROM DUAL",
    .columns = {{.name = "dummy", .type = dw::Type::Text}},
}};

// A sheet that notes its events and whether its grids were bound when
// ue_select ran.
class w_test_sheet : public w_zr_basesheet {
 public:
  uo_datawindow dw_detail{"dw_detail"};
  uo_datawindow dw_unbound{"dw_unbound"};

  w_test_sheet() { is_org_window_title = "Test Sheet"; }
  void create() override {
    w_zr_basesheet::create();
    note("create");
    set_design_size(2000, 1000);
    dw_base.move(0, 100);
    dw_base.resize(1000, 500);
    dw_base.set_dataobject("d_test_dual");
    add(dw_detail, {.x = 0, .y = 700, .width = 800, .height = 200});
    dw_detail.set_dataobject("d_test_dual");
    add(dw_unbound, {.x = 1200, .y = 100, .width = 500, .height = 500});
    dw_unbound.set_dataobject("d_test_dual");
    dw_unbound.ib_settransobject = false;
  }
  void open() override {
    w_zr_basesheet::open();
    note("open");
    // A grid whose object changes after the base sheet's open is bound
    // again before the first retrieval.
    dw_detail.set_dataobject("d_test_dual");
  }
  void ue_postopen() override {
    w_zr_basesheet::ue_postopen();
    note("ue_postopen");
  }
  void ue_select() override {
    note("ue_select");
    note("base " + std::to_string(dw_base.retrieve()) + " detail " + std::to_string(dw_detail.retrieve()) +
         " unbound " + std::to_string(dw_unbound.retrieve()));
  }
};
ORVEX_WINDOW(w_test_sheet)

class w_test_noretrieve : public w_zr_basesheet {
 public:
  w_test_noretrieve() { ib_start_retrieve = false; }
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_dual");
  }
  void ue_postopen() override { note("ue_postopen"); }
  void ue_select() override { note("ue_select"); }
};
ORVEX_WINDOW(w_test_noretrieve)

class w_test_basesel : public w_zr_basesheet {
 public:
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_dual");
  }
};
ORVEX_WINDOW(w_test_basesel)

// A sheet whose list the user types into: d_com_str_list has no statement.
class w_test_lines : public w_zr_basesheet {
 public:
  w_test_lines() { ib_start_retrieve = false; }
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_com_str_list");
  }
  void ue_postopen() override {
    w_zr_basesheet::ue_postopen();
    dw_base.insertrow(0);
  }
};
ORVEX_WINDOW(w_test_lines)

class BaseSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    trace().clear();
  }
};

TEST_F(BaseSheet, OpensInOrderAndBindsGridsBeforeTheFirstSelect) {
  w_zr_basesheet* w = dynamic_cast<w_zr_basesheet*>(frame().ue_new("w_test_sheet"));
  ASSERT_NE(w, nullptr);
  // ue_postopen and ue_select are posted: they run when the queue drains.
  EXPECT_THAT(trace(), ElementsAre("create", "open"));
  drv.drain();
  EXPECT_THAT(trace(), ElementsAre("create", "open", "ue_postopen", "ue_select", "base 1 detail 1 unbound -1"));
  EXPECT_EQ(w->title(), "Test Sheet");
  ASSERT_NE(w->menu(), nullptr);
  EXPECT_EQ(w->menu()->item("m_mon.m_mon_sql").text(), "SQL Run Measurement");
  EXPECT_EQ(w->menu()->item("m_sql.m_sql_analysis").text(), "SQL Analysis");
}

TEST_F(BaseSheet, WithoutStartRetrieveNoSelectRunsButTheGridsAreBound) {
  auto& w = drv.open_as<w_test_noretrieve>("w_test_noretrieve");
  EXPECT_THAT(trace(), ElementsAre("ue_postopen"));
  EXPECT_EQ(w.dw_base.retrieve(), 1);
  // The frame's query command runs it.
  EXPECT_TRUE(frame().select());
  EXPECT_THAT(trace(), ElementsAre("ue_postopen", "ue_select"));
}

TEST_F(BaseSheet, TheBaseSelectRetrievesDwBaseAndTheTitleDefaultsToSheet) {
  auto& w = drv.open_as<w_test_basesel>("w_test_basesel");
  EXPECT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_EQ(w.title(), "Sheet");
  EXPECT_EQ(w.is_org_window_title, "Sheet");
}

TEST_F(BaseSheet, TheBaseSelectKeepsTheLinesOfAGridWithoutStatement) {
  auto& w = drv.open_as<w_test_lines>("w_test_lines");
  ASSERT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_TRUE(w.dw_base.getitem(1, "str").is_null());  // a new line holds no value
  ASSERT_TRUE(w.dw_base.user_edit(1, "str", "COMMIT;"));
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 1);
  EXPECT_EQ(w.dw_base.getitem(1, "str"), Value("COMMIT;"));
  EXPECT_TRUE(rt::runtime().messages().empty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(BaseSheet, GridsWithResizeFlagsFollowTheSheet) {
  auto& w = drv.open_as<w_test_sheet>("w_test_sheet");
  w.dw_detail.ib_hresize = true;  // width only
  drv.resize(3000, 1600);
  // dw_base kept its gaps to the right (1000) and bottom (400) edges.
  EXPECT_EQ(w.dw_base.width(), 2000);
  EXPECT_EQ(w.dw_base.height(), 1100);
  EXPECT_EQ(w.dw_detail.width(), 1800);
  EXPECT_EQ(w.dw_detail.height(), 200);
  EXPECT_EQ(w.dw_unbound.width(), 500);
  EXPECT_EQ(w.dw_unbound.height(), 500);
}

TEST_F(BaseSheet, FrameKnowsTheOpenSheetsAndTheActiveOne) {
  auto* first = frame().ue_new("w_test_basesel");
  auto* second = frame().ue_new("w_test_noretrieve");
  drv.drain();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(frame().sheets().size(), 2u);
  EXPECT_EQ(frame().active_sheet(), second);
  trace().clear();
  frame().select();
  EXPECT_THAT(trace(), ElementsAre("ue_select"));
  rt::runtime().activate(*first);
  EXPECT_EQ(frame().active_sheet(), first);
  EXPECT_FALSE(frame().changegraphtype());  // ib_change_graph_type is off
  second->close();
  EXPECT_EQ(frame().sheets().size(), 1u);
}

TEST_F(BaseSheet, UnknownClassIsAClearErrorNotACrash) {
  EXPECT_EQ(frame().ue_new("w_no_such_sheet"), nullptr);
  EXPECT_EQ(frame().trigger_event("ue_new", {Value("w_x; rm -rf")}), -1);
  EXPECT_THAT(message_texts(), ElementsAre("Orvex: \"w_no_such_sheet\" 윈도우가 없습니다.",
                                           "Orvex: \"w_x; rm -rf\" 윈도우가 없습니다."));
  EXPECT_TRUE(rt::runtime().windows().empty());
  EXPECT_FALSE(frame().select());
}

TEST_F(BaseSheet, MenuItemsOpenTheirSheets) {
  drv.open("w_test_basesel");
  drv.menu("m_mon.m_mon_session");  // no such class in this program
  EXPECT_THAT(message_texts(), ElementsAre("Orvex: \"w_mon_session\" 윈도우가 없습니다."));
}

// --- drill-downs ---------------------------------------------------------------

const dw::Registrar d_test_drill{{
    .name = "d_test_drill",
    .sql = "SELECT SQL_ID, INST_ID, SID, OBJECT_OWNER, OBJECT_NAME, OBJECT_TYPE FROM T_DRILL ORDER BY SID",
    .columns = {{.name = "sql_id", .type = dw::Type::Text},
                {.name = "inst_id", .type = dw::Type::Number},
                {.name = "sid", .type = dw::Type::Number},
                {.name = "object_owner", .type = dw::Type::Text},
                {.name = "object_name", .type = dw::Type::Text},
                {.name = "object_type", .type = dw::Type::Text}},
}};

// A list with every key column, on the base sheet's drill-downs.
class w_test_drill : public w_zr_basesheet {
 public:
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_drill");
  }
};
ORVEX_WINDOW(w_test_drill)

// The same list, handing over a period of its own from the repository.
class w_test_drill_hist : public w_test_drill {
 public:
  SqlHandover sql_handover(const uo_datawindow&, long) override {
    return {.data_cls = "HIST", .fr_tm = "202603010000", .to_tm = "202603072359"};
  }
};
ORVEX_WINDOW(w_test_drill_hist)

// Stand-ins for the sheets of the libraries that f_com_sql and open_mon_sql
// open, noting the record as they find it.
std::string record_text() {
  std::string t = "str";
  for (long i = 1; i <= gst_parm.str.upperbound(); ++i) t += " " + gst_parm.str.value(i).to_string();
  t += " num";
  for (long i = 1; i <= gst_parm.num.upperbound(); ++i) t += " " + gst_parm.num.value(i).to_string();
  return t;
}
class w_sql_analysis : public w_zr_basesheet {
 public:
  void open() override { note("w_sql_analysis " + record_text()); }
};
ORVEX_WINDOW(w_sql_analysis)
class w_mon_sql : public w_zr_basesheet {
 public:
  void open() override { note("w_mon_sql " + record_text()); }
};
ORVEX_WINDOW(w_mon_sql)

class DrillDown : public BaseSheet {
 protected:
  void SetUp() override {
    BaseSheet::SetUp();
    exec("CREATE TABLE T_DRILL (SQL_ID VARCHAR2(13), INST_ID NUMBER, SID NUMBER, OBJECT_OWNER VARCHAR2(30), "
         "OBJECT_NAME VARCHAR2(128), OBJECT_TYPE VARCHAR2(30))");
    // Row 1: a SID above 16 bits, an index partition; row 2: no SQL ID, a
    // table subpartition; row 3: a LOB, which is neither.
    exec("INSERT INTO T_DRILL VALUES ('sql_a', 1, 40123, 'SCOTT', 'EMP_PK', 'INDEX PARTITION'), "
         "(NULL, 2, 40124, 'HR', 'SALES', 'TABLE SUBPARTITION'), "
         "('sql_b', 1, 40125, 'APP', 'SYS_LOB0000007001C00002$$', 'LOB')");
    exec("INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME) VALUES ('SCOTT', 'EMP_PK', 'SCOTT', 'EMP')");
  }
  void TearDown() override {
    exec("DROP TABLE T_DRILL");
    BaseSheet::TearDown();
  }
  static void menu(w_zr_basesheet& w, long row, const char* calltype) {
    ASSERT_TRUE(w.dw_base.user_menu(row, calltype)) << calltype;
  }
};

TEST_F(DrillDown, EachCallTypeHandsTheRowOverAsTheOpenedWindowReadsIt) {
  auto& w = drv.open_as<w_test_drill>("w_test_drill");

  menu(w, 1, "SQLTEXT");
  auto& viewer = window<w_com_showtext>("w_com_showtext");
  EXPECT_EQ(viewer.is_source, "GV$SQL");
  EXPECT_EQ(viewer.is_arg1, "sql_a");
  viewer.close();

  // Today by the database clock, in whole days.
  menu(w, 1, "SQLSTAT");
  EXPECT_THAT(trace(), ElementsAre("w_sql_analysis str sql_a NOW 202603150000 202603152359 num"));

  // An index partition opens its table.
  menu(w, 1, "TABLE");
  auto& table = window<w_com_table_info>("w_com_table_info");
  EXPECT_EQ(table.sle_owner.text(), "SCOTT");
  EXPECT_EQ(table.sle_table.text(), "EMP");
  table.close();
  menu(w, 2, "TABLE");
  EXPECT_EQ(window<w_com_table_info>("w_com_table_info").sle_table.text(), "SALES");

  // The last hour of the database clock on the row's session, its SID whole.
  menu(w, 1, "ASH");
  auto& ash = window<w_ana_ash>("w_ana_ash");
  EXPECT_EQ(ash.sle_session_id.text(), "40123");
  EXPECT_EQ(ash.em_fr_time.text(), "2026-03-15 09:30:00");
  EXPECT_EQ(ash.em_to_time.text(), "2026-03-15 10:30:00");
  EXPECT_TRUE(gst_parm.str.empty() && gst_parm.num.empty());
}

TEST_F(DrillDown, NothingOpensWithoutTheRowsKey) {
  auto& w = drv.open_as<w_test_drill>("w_test_drill");
  auto& plain = drv.open_as<w_test_basesel>("w_test_basesel");  // no key column at all
  struct Case {
    w_zr_basesheet* sheet;
    const char* calltype;
    long row;
  };
  const Case cases[] = {
      {&w, "SQLTEXT", 2}, {&w, "SQLSTAT", 2},    // no SQL ID
      {&w, "TABLE", 3},                           // a LOB
      {&w, "SQLTEXT", 4}, {&w, "ASH", 4},        // past the last row
      {&plain, "SQLTEXT", 1}, {&plain, "SQLSTAT", 1}, {&plain, "TABLE", 1}, {&plain, "ASH", 1},
  };
  for (const Case& c : cases) {
    rt::runtime().user_action([&] { c.sheet->dw_base.trigger_event("ue_callmenu", {c.calltype, c.row}); });
    EXPECT_EQ(opened_besides("w_test_drill"), std::vector<std::string>{"w_test_basesel"})
        << c.calltype << " " << c.row;
  }
  EXPECT_THAT(trace(), ::testing::IsEmpty());
  EXPECT_TRUE(rt::runtime().errors().empty());
}

TEST_F(DrillDown, ASheetsHandOverGivesThePeriodAndTheTextsSource) {
  auto& w = drv.open_as<w_test_drill_hist>("w_test_drill_hist");
  menu(w, 1, "SQLSTAT");
  EXPECT_THAT(trace(), ElementsAre("w_sql_analysis str sql_a HIST 202603010000 202603072359 num"));
  menu(w, 1, "SQLTEXT");
  EXPECT_EQ(window<w_com_showtext>("w_com_showtext").is_source, "DBA_HIST_SQLTEXT");
}

TEST_F(DrillDown, TheAshSheetHandsOverItsDataClassAndPeriod) {
  exec("INSERT INTO DBA_HIST_ACTIVE_SESS_HISTORY (SNAP_ID, DBID, INSTANCE_NUMBER, SAMPLE_ID, SAMPLE_TIME, "
       "SESSION_ID, SESSION_SERIAL#, SQL_ID, SESSION_STATE) VALUES "
       "(10, 1, 1, 100, TIMESTAMP '2026-03-14 12:00:00', 40123, 7, 'sql_h', 'ON CPU')");
  rt::runtime().user_action([] {
    open_ana_ash("HIST", Value(DateTime::from_civil(2026, 3, 14, 11)), Value(DateTime::from_civil(2026, 3, 14, 13)),
                 1, 40123);
  });
  auto& ash = window<w_ana_ash>("w_ana_ash");
  ASSERT_EQ(ash.dw_base.rowcount(), 1);
  menu(ash, 1, "SQLSTAT");
  EXPECT_THAT(trace(), ElementsAre("w_sql_analysis str sql_h HIST 202603141100 202603141300 num"));
}

TEST_F(DrillDown, TheMeasurementSheetGetsItsSessionWhole) {
  rt::runtime().user_action([] { open_mon_sql(2, 40123); });
  EXPECT_THAT(trace(), ElementsAre("w_mon_sql str num 2 40123"));
}

// --- auto refresh, keyed title, change of object ---------------------------

class w_test_refresh : public w_zr_basesheet {
 public:
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::EditMask em_sec{"em_sec"};
  w_test_refresh() { is_org_window_title = "Refresh"; }
  void create() override {
    w_zr_basesheet::create();
    add(cbx_auto, {.text = "Auto Refresh"});
    add(em_sec, {.text = "20"});
    auto_refresh(cbx_auto, em_sec, "1~999");
    dw_base.set_dataobject("d_test_dual");
  }
  void ue_select() override { note("ue_select"); }
};
ORVEX_WINDOW(w_test_refresh)

TEST_F(BaseSheet, AutoRefreshSelectsOnEachTickWhileTheBoxIsTicked) {
  auto& w = drv.open_as<w_test_refresh>("w_test_refresh");
  trace().clear();
  drv.check("cbx_auto", true);
  drv.set("em_sec", "5");  // read at the next ticking of the box only
  drv.wait(40);
  EXPECT_EQ(trace().size(), 2u);
  drv.check("cbx_auto", false);
  drv.wait(40);
  EXPECT_EQ(trace().size(), 2u);
  drv.check("cbx_auto", true);
  EXPECT_EQ(w.timer_interval(), 5);
  // The field is the seconds field, spinning within the range.
  EXPECT_EQ(w.em_sec.mask(), "###");
  drv.set("em_sec", "998");
  ASSERT_TRUE(w.em_sec.user_spin(3));
  EXPECT_EQ(w.em_sec.text(), "999");
}

TEST_F(BaseSheet, TheKeyedTitleFollowsTheBaseTitle) {
  auto& w = drv.open_as<w_test_refresh>("w_test_refresh");
  w.set_keyed_title("sid : 40123");
  EXPECT_EQ(w.title(), "Refresh - sid : 40123");
  w.set_keyed_title("");
  EXPECT_EQ(w.title(), "Refresh");
}

TEST_F(DrillDown, ChangingTheObjectBindsTheGridOnlyWhenItChanges) {
  auto& w = drv.open_as<w_test_basesel>("w_test_basesel");
  EXPECT_TRUE(w.dw_base.change_dataobject("d_test_drill"));
  EXPECT_EQ(w.dw_base.retrieve(), 3);
  w.dw_base.deleterow(1);
  EXPECT_FALSE(w.dw_base.change_dataobject("d_test_drill"));
  EXPECT_EQ(w.dw_base.rowcount(), 2);
}

}  // namespace
}  // namespace orvex::app::testing
