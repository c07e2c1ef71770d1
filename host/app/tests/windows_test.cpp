// The host's own windows: the text viewer, the table information view and
// the ASH analysis sheet, each opened as the sheets open them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/library.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_ana_ash.h"
#include "host/app/w_com_graph_type.h"
#include "host/app/w_com_showtext.h"
#include "host/app/w_com_table_info.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/object_def.h"

namespace orvex::app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using TextViewer = SheetTest;

// The viewer as a drill-down opens it, on a SQL or on a stored object.
w_com_showtext& sql_viewer(const std::string& sql_id, const std::string& source) {
  rt::runtime().user_action([&] { open_sql_text(sql_id, source); });
  auto* w = dynamic_cast<w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
  if (!w) throw std::runtime_error("the viewer did not open");
  return *w;
}

TEST_F(TextViewer, ShowsTheSqlTextOfTheSqlIdAndClearsTheRecord) {
  exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT) VALUES "
       "(1, 'g4pkmrqrgxg3b', 0, 'select *', 'select * from dept where deptno = :1')");
  exec("INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) VALUES (1, 'aged0000000aa', 'select old from history')");
  w_com_showtext& w = sql_viewer("g4pkmrqrgxg3b", "GV$SQL");
  EXPECT_EQ(w.mle_text.text(), "select * from dept where deptno = :1");
  EXPECT_EQ(w.title(), "SQL Text - g4pkmrqrgxg3b");
  EXPECT_EQ(gst_parm.str.upperbound(), 0);
  drv.click("w_com_showtext.cb_copy");
  EXPECT_EQ(rt::runtime().clipboard(), "select * from dept where deptno = :1");
  drv.click("w_com_showtext.cb_close");

  EXPECT_EQ(sql_viewer("aged0000000aa", "DBA_HIST_SQLTEXT").mle_text.text(), "select old from history");
}

TEST_F(TextViewer, ShowsSourceAndDdlFromTheDictionary) {
  exec("INSERT INTO DBA_SOURCE (OWNER, NAME, TYPE, LINE, TEXT) VALUES "
       "('APP', 'PKG_ORDER', 'PACKAGE', 2, '  PROCEDURE place;\n'), ('APP', 'PKG_ORDER', 'PACKAGE', 1, "
       "'PACKAGE pkg_order AS\n'), ('APP', 'PKG_ORDER', 'PACKAGE', 3, 'END;')");
  exec("INSERT INTO DBA_TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, "
       "DATA_SCALE, NULLABLE, COLUMN_ID, CHAR_LENGTH) VALUES "
       "('SCOTT', 'EMP', 'EMPNO', 'NUMBER', 22, 4, 0, 'N', 1, NULL), "
       "('SCOTT', 'EMP', 'ENAME', 'VARCHAR2', 10, NULL, NULL, 'Y', 2, 10)");
  const auto show = [&](const std::string& source, const std::string& owner, const std::string& name,
                        const std::string& type) {
    rt::runtime().user_action([&] { open_object_text(source, owner, name, type); });
    w_com_showtext& w = window<w_com_showtext>("w_com_showtext");
    const std::string text = w.mle_text.text();
    w.close();
    return text;
  };
  EXPECT_EQ(show("DBA_SOURCE", "APP", "PKG_ORDER", "PACKAGE"), "PACKAGE pkg_order AS\n  PROCEDURE place;\nEND;\n");
  EXPECT_EQ(show("GET_DDL", "APP", "PKG_ORDER", "PACKAGE"),
            "CREATE OR REPLACE PACKAGE pkg_order AS\n  PROCEDURE place;\nEND;\n");
  EXPECT_EQ(show("GET_DDL", "SCOTT", "EMP", "TABLE"),
            "CREATE TABLE \"SCOTT\".\"EMP\"\n(\n  \"EMPNO\" NUMBER(4) NOT NULL,\n  \"ENAME\" VARCHAR2(10)\n)");
  EXPECT_EQ(show("DBA_SOURCE", "APP", "NOTHING", "PACKAGE"), "");
  // A quote in a name is data: it finds nothing and breaks nothing.
  EXPECT_EQ(show("DBA_SOURCE", "APP' OR '1'='1", "PKG_ORDER", "PACKAGE"), "");
}

using TableInfo = SheetTest;

TEST_F(TableInfo, TableFunctionOpensTheViewOnTheTable) {
  exec("INSERT INTO DBA_TABLES (OWNER, TABLE_NAME, TABLESPACE_NAME, PARTITIONED, NUM_ROWS, BLOCKS, AVG_ROW_LEN, "
       "LAST_ANALYZED) VALUES ('SCOTT', 'EMP', 'USERS', 'NO', 14, 5, 38, DATE '2026-03-01')");
  exec("INSERT INTO DBA_TABLES (OWNER, TABLE_NAME, NUM_ROWS) VALUES ('HR', 'EMP', 999)");
  exec("INSERT INTO DBA_TAB_COLUMNS (OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, "
       "DATA_SCALE, NULLABLE, COLUMN_ID, NUM_DISTINCT, CHAR_LENGTH) VALUES "
       "('SCOTT', 'EMP', 'ENAME', 'VARCHAR2', 10, NULL, NULL, 'Y', 2, 14, 10), "
       "('SCOTT', 'EMP', 'EMPNO', 'NUMBER', 22, 4, 0, 'N', 1, 14, NULL), "
       "('SCOTT', 'EMP', 'SAL', 'NUMBER', 22, 7, 2, 'Y', 3, 12, NULL)");
  exec("INSERT INTO DBA_INDEXES (OWNER, INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, UNIQUENESS, STATUS, BLEVEL) "
       "VALUES ('SCOTT', 'PK_EMP', 'NORMAL', 'SCOTT', 'EMP', 'UNIQUE', 'VALID', 0), "
       "('SCOTT', 'EMP_X1', 'NORMAL', 'SCOTT', 'EMP', 'NONUNIQUE', 'VALID', 1)");
  exec("INSERT INTO DBA_IND_COLUMNS (INDEX_OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION) "
       "VALUES ('SCOTT', 'PK_EMP', 'SCOTT', 'EMP', 'EMPNO', 1), ('SCOTT', 'EMP_X1', 'SCOTT', 'EMP', 'SAL', 2), "
       "('SCOTT', 'EMP_X1', 'SCOTT', 'EMP', 'ENAME', 1)");
  rt::runtime().user_action([] { f_com_table(Value("SCOTT"), Value("EMP")); });
  auto* w = dynamic_cast<w_com_table_info*>(frame().active_sheet());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "Table Information - SCOTT.EMP");
  EXPECT_EQ(gst_parm.str.upperbound(), 0);
  ASSERT_EQ(w->dw_base.rowcount(), 1);
  EXPECT_EQ(w->dw_base.getitem(1, "num_rows"), Value(14));
  EXPECT_EQ(w->dw_base.display_text(1, "last_analyzed"), "2026-03-01 00:00:00");
  ASSERT_EQ(w->dw_columns.rowcount(), 3);
  EXPECT_EQ(w->dw_columns.getitem(1, "column_name"), Value("EMPNO"));
  EXPECT_EQ(w->dw_columns.getitem(1, "data_type"), Value("NUMBER(4)"));
  EXPECT_EQ(w->dw_columns.getitem(2, "data_type"), Value("VARCHAR2(10)"));
  EXPECT_EQ(w->dw_columns.getitem(3, "data_type"), Value("NUMBER(7,2)"));
  ASSERT_EQ(w->dw_indexes.rowcount(), 2);
  EXPECT_EQ(w->dw_indexes.getitem(1, "index_name"), Value("EMP_X1"));
  EXPECT_EQ(w->dw_indexes.getitem(1, "index_columns"), Value("ENAME, SAL"));
  EXPECT_EQ(w->dw_indexes.getitem(2, "index_columns"), Value("EMPNO"));
  // Another table from the edits: the user's text is a bound value.
  drv.set("sle_owner", "hr");
  drv.click("cb_retrieve");
  EXPECT_EQ(w->dw_base.getitem(1, "num_rows"), Value(999));
  EXPECT_EQ(w->dw_columns.rowcount(), 0);
}

class AshSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORCL2', 'OPEN')");
    exec("INSERT INTO DBA_USERS (USERNAME, USER_ID) VALUES ('SCOTT', 101), ('APP', 102)");
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE) VALUES ('SCOTT', 'EMP', 5001, 'TABLE')");
    // Samples in memory: 10:00 to 10:29 on both instances; SID 40123 is
    // above what a 16-bit slot holds.
    exec("INSERT INTO GV$ACTIVE_SESSION_HISTORY (INST_ID, SAMPLE_ID, SAMPLE_TIME, SESSION_ID, SESSION_SERIAL#, "
         "USER_ID, SQL_ID, SESSION_STATE, EVENT, BLOCKING_SESSION, CURRENT_OBJ#, MODULE) VALUES "
         "(1, 1, TIMESTAMP '2026-03-15 10:00:00', 40123, 7, 101, 'sql_a', 'WAITING', 'enq: TX - row lock contention', "
         "55, 5001, 'app'), "
         "(1, 2, TIMESTAMP '2026-03-15 10:10:00', 40123, 7, 101, 'sql_a', 'ON CPU', NULL, NULL, NULL, 'app'), "
         "(2, 3, TIMESTAMP '2026-03-15 10:20:00', 77, 9, 102, 'sql_b', 'WAITING', 'db file sequential read', NULL, "
         "NULL, 'batch'), "
         "(1, 4, TIMESTAMP '2026-03-15 08:00:00', 40123, 7, 101, 'sql_a', 'ON CPU', NULL, NULL, NULL, 'app')");
    exec("INSERT INTO DBA_HIST_ACTIVE_SESS_HISTORY (SNAP_ID, DBID, INSTANCE_NUMBER, SAMPLE_ID, SAMPLE_TIME, "
         "SESSION_ID, SESSION_SERIAL#, USER_ID, SQL_ID, SESSION_STATE) VALUES "
         "(10, 1, 1, 100, TIMESTAMP '2026-03-14 12:00:00', 40123, 7, 101, 'sql_h', 'ON CPU')");
  }
  w_ana_ash& sheet() {
    auto* w = dynamic_cast<w_ana_ash*>(frame().active_sheet());
    if (!w) throw std::runtime_error("no ASH sheet");
    return *w;
  }
  std::vector<std::string> samples() {
    std::vector<std::string> out;
    uo_datawindow& dw = sheet().dw_base;
    for (long r = 1; r <= dw.rowcount(); ++r)
      out.push_back(dw.display_text(r, "sample_time") + " " + dw.getitem(r, "inst_id").to_string() + " " +
                    dw.getitem(r, "sid").to_string() + " " + dw.getitem(r, "username").to_string());
    return out;
  }
};

TEST_F(AshSheet, OpensOnTheHandedOverSessionAndPeriod) {
  rt::runtime().user_action([] {
    open_ana_ash("NOW", Value(DateTime::from_civil(2026, 3, 15, 9, 30)), Value(kClock), 1, 40123);
  });
  w_ana_ash& w = sheet();
  EXPECT_EQ(w.title(), "Active Session History");
  EXPECT_EQ(gst_parm.num.upperbound(), 0);
  EXPECT_TRUE(w.cbx_node1.checked());
  EXPECT_FALSE(w.cbx_node2.checked());
  EXPECT_EQ(w.sle_session_id.text(), "40123");
  EXPECT_EQ(w.em_fr_time.text(), "2026-03-15 09:30:00");
  EXPECT_THAT(samples(), ElementsAre("2026-03-15 10:10:00 1 40123 SCOTT", "2026-03-15 10:00:00 1 40123 SCOTT"));
  EXPECT_EQ(w.dw_base.getitem(2, "object_name"), Value("EMP"));

  // The filters narrow it at the next retrieval.
  drv.check("cbx_waiting", true);
  frame().select();
  EXPECT_THAT(samples(), ElementsAre("2026-03-15 10:00:00 1 40123 SCOTT"));
  drv.check("cbx_waiting", false);
  drv.set("sle_session_id", "");
  drv.check("cbx_node2", true);
  drv.set("sle_event_name", "Sequential");
  frame().select();
  EXPECT_THAT(samples(), ElementsAre("2026-03-15 10:20:00 2 77 APP"));
}

TEST_F(AshSheet, WithoutARecordShowsTheLastHourOfEveryInstance) {
  rt::runtime().user_action([] { frame().ue_new("w_ana_ash"); });
  w_ana_ash& w = sheet();
  EXPECT_TRUE(w.rb_now.checked());
  EXPECT_TRUE(w.cbx_node1.checked() && w.cbx_node2.checked());
  EXPECT_FALSE(w.cbx_node3.enabled());
  EXPECT_EQ(w.em_fr_time.text(), "2026-03-15 09:30:00");
  EXPECT_EQ(w.em_to_time.text(), "2026-03-15 10:30:00");
  EXPECT_EQ(samples().size(), 3u);
}

TEST_F(AshSheet, HistoryReadsTheRepository) {
  rt::runtime().user_action([] {
    open_ana_ash("HIST", Value(DateTime::from_civil(2026, 3, 14)),
                 Value(DateTime::from_civil(2026, 3, 14, 23, 59, 59)), 1, 40123);
  });
  EXPECT_TRUE(sheet().rb_hist.checked());
  EXPECT_THAT(samples(), ElementsAre("2026-03-14 12:00:00 1 40123 SCOTT"));
  EXPECT_EQ(sheet().dw_base.getitem(1, "sql_id"), Value("sql_h"));
}

}  // namespace
}  // namespace orvex::app::testing

namespace orvex::app::testing {
namespace {

const dw::Registrar d_test_graph{{
    .name = "d_test_graph",
    .sql = "SELECT INST_ID, INSTANCE_NAME FROM GV$INSTANCE",
    .columns = {{.name = "inst_id", .type = dw::Type::Number}, {.name = "instance_name", .type = dw::Type::Text}},
    .graphs = {{.name = "gr_1", .type = 7, .category = "instance_name", .values = "sum(inst_id for graph)"}},
}};

const dw::Registrar d_test_sessions{{
    .name = "d_test_sessions",
    .sql = "SELECT INST_ID, SID FROM GV$SESSION",
    .columns = {{.name = "inst_id", .type = dw::Type::Number}, {.name = "sid", .type = dw::Type::Number}},
}};

class w_test_popup : public w_zr_basesheet {
 public:
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_sessions");
  }
};
ORVEX_WINDOW(w_test_popup)

using GraphType = SheetTest;

TEST_F(GraphType, SetsTheGraphTypeUnlessCancelled) {
  uo_datawindow dw("dw_graph");
  dw.set_dataobject("d_test_graph");
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& w) {
    auto& g = dynamic_cast<w_com_graph_type&>(w);
    EXPECT_EQ(g.ddlb_type.text(), "Column");
    g.ddlb_type.user_pick("Line");
    g.cb_ok.user_click();
  });
  EXPECT_EQ(open_graph_type(dw), 1);
  EXPECT_EQ(dw.describe("gr_1.graphtype"), "12");
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& w) {
    auto& g = dynamic_cast<w_com_graph_type&>(w);
    g.ddlb_type.user_pick("Pie");
    g.cb_cancel.user_click();
  });
  EXPECT_EQ(open_graph_type(dw), 0);
  EXPECT_EQ(dw.describe("gr_1.graphtype"), "12");
  uo_datawindow plain("dw_plain");
  plain.set_dataobject("d_test_sessions");
  EXPECT_EQ(open_graph_type(plain), -1);
}

TEST_F(AshSheet, AshFromThePopupMenuOpensTheRowsSessionForTheLastHour) {
  exec("INSERT INTO GV$SESSION (INST_ID, SID, \"SERIAL#\", USERNAME, TYPE) VALUES (1, 40123, 7, 'SCOTT', 'USER')");
  auto& w = drv.open_as<w_test_popup>("w_test_popup");
  const long row = w.dw_base.find("sid = 40123", 1, w.dw_base.rowcount());
  ASSERT_GT(row, 0);
  ASSERT_TRUE(w.dw_base.user_menu(row, "ASH"));
  w_ana_ash& ash = sheet();
  EXPECT_EQ(ash.sle_session_id.text(), "40123");
  EXPECT_EQ(ash.em_fr_time.text(), "2026-03-15 09:30:00");
  EXPECT_EQ(ash.em_to_time.text(), "2026-03-15 10:30:00");
  EXPECT_THAT(samples(), ElementsAre("2026-03-15 10:10:00 1 40123 SCOTT", "2026-03-15 10:00:00 1 40123 SCOTT"));
}

using Connect = SheetTest;

TEST_F(Connect, GlobalsComeFromTheDatabase) {
  EXPECT_EQ(gi_db_version, 19);
  EXPECT_EQ(gs_node_count, "1");
  EXPECT_FALSE(gs_db_section.empty());
  exec("UPDATE SIM$SETTING SET VALUE = '10' WHERE NAME = 'db_version'");
  ASSERT_TRUE(connect_database("sim:empty"));
  EXPECT_EQ(gi_db_version, 19);  // a new empty database
  std::string error;
  EXPECT_FALSE(connect_database("oracle:nowhere", std::nullopt, &error));
  EXPECT_THAT(error, HasSubstr("oracle:nowhere"));
}

}  // namespace
}  // namespace orvex::app::testing
