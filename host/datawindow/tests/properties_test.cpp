// describe and modify: header texts, visibility, graph properties, the
// query text and evaluation of an expression.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {
namespace {

ObjectDef snapshots() {
  return {
      .name = "d_test_snapshots",
      .sql = "SELECT snap_id, inst_id, begin_interval_time, db_time FROM dba_hist_snapshot",
      .columns =
          {
              {.name = "snap_id", .type = Type::Number, .header = "Snap\rId"},
              {.name = "inst_id", .type = Type::Number, .header = "Inst"},
              {.name = "begin_interval_time", .type = Type::DateTime, .header = "Begin", .shown = false},
              {.name = "db_time", .type = Type::Number, .header = "DB\r\nTime", .format = "#,##0.0"},
          },
      .computed = {{.name = "compute_1", .expr = "db_time * 2"}},
      .layout = {"snap_id", "inst_id", "db_time"},
      .filter = "inst_id > 0",
      .graphs = {{.name = "gr_1", .category = "snap_id", .values = "sum(db_time for graph)", .values_label = "Value"}},
  };
}

class Properties : public ::testing::Test {
 protected:
  void SetUp() override {
    dw.set_dataobject(snapshots());
    const DateTime t = DateTime::from_civil(2026, 3, 1, 10, 0, 0);
    dw.append_row({11, 1, Value::datetime(t), 1.5});
    dw.append_row({12, 2, Value::datetime(t.add_seconds(3600)), 2.5});
    dw.append_row({10, 1, Value::datetime(t.add_seconds(-3600)), Value()});
  }
  DataWindow dw;
};

TEST_F(Properties, DescribeAnswersEachProperty) {
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"snap_id_t.text", "Snap\rId"},
      {"DB_TIME_T.Text", "DB\r\nTime"},
      {"db_time.visible", "1"},
      {"db_time.id", "4"},
      {"db_time.format", "#,##0.0"},
      {"db_time.coltype", "number"},
      {"begin_interval_time.coltype", "datetime"},
      {"inst_id.format", "[general]"},
      {"compute_1.expression", "db_time * 2"},
      {"gr_1.graphtype", "7"},
      {"gr_1.title", ""},
      {"gr_1.values.label", "Value"},
      {"datawindow.table.select", "SELECT snap_id, inst_id, begin_interval_time, db_time FROM dba_hist_snapshot"},
      {"datawindow.table.filter", "inst_id > 0"},
      {"datawindow.table.sort", "?"},
      {"snap_id.id inst_id.id", "1\n2"},
      {"nosuch_t.text", "!"},
      {"snap_id.nosuch", "!"},
      {"gr_2.title", "!"},
      {"snap_id", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(dw.describe(c.request), c.answer);
  }
}

TEST_F(Properties, EvaluateGivesTheValueOfAnExpressionAsText) {
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"Evaluate('Min(begin_interval_time for all)', 0)", "2026-03-01 09:00:00"},
      {"Evaluate('Max(snap_id for all) - 1', 0)", "11"},
      {"evaluate(\"sum(db_time for all)\", 0)", "4"},
      {"Evaluate('snap_id', 2)", "12"},
      {"Evaluate('compute_1', 1)", "3"},
      {"Evaluate('if(IsNull(db_time), ~'none~', ~'some~')', 3)", "none"},
      {"Evaluate('db_time', 3)", ""},
      {"Evaluate('snap_id', 9)", ""},
      {"Evaluate('snap_id +', 1)", "!"},
      {"Evaluate('nosuch', 1)", "!"},
      {"Evaluate('snap_id')", "!"},
      {"Evaluate('snap_id', 1)x", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(dw.describe(c.request), c.answer);
  }
}

TEST_F(Properties, ModifySetsHeaderVisibilityGraphAndQuery) {
  EXPECT_EQ(dw.modify("db_time_t.text='Database~r~nTime' gr_1.title=\"SQL 비교 : Elapsed\" gr_1.graphtype=12"), "");
  EXPECT_EQ(dw.describe("db_time_t.text"), "Database\r\nTime");
  EXPECT_EQ(dw.shown_headers(), (std::vector<std::string>{"Snap Id", "Inst", "Database Time"}));
  EXPECT_EQ(dw.describe("gr_1.title"), "SQL 비교 : Elapsed");
  EXPECT_EQ(dw.graph_data().type, 12);

  EXPECT_EQ(dw.modify("inst_id.visible=0"), "");
  EXPECT_EQ(dw.describe("inst_id.visible"), "0");
  EXPECT_EQ(dw.shown_headers(), (std::vector<std::string>{"Snap Id", "Database Time"}));
  EXPECT_EQ(dw.modify("inst_id.visible='1'"), "");
  EXPECT_EQ(dw.shown_headers().size(), 3u);

  // A visibility expression blanks the cell in rows where it is false.
  EXPECT_EQ(dw.modify("db_time.visible='1~tdb_time > 2'"), "");
  EXPECT_EQ(dw.describe("db_time.visible"), "1\tdb_time > 2");
  EXPECT_EQ(dw.display_text(1, "db_time"), "");
  EXPECT_EQ(dw.display_text(2, "db_time"), "2.5");

  EXPECT_EQ(dw.modify("db_time.format='0.00'"), "");
  EXPECT_EQ(dw.display_text(2, "db_time"), "2.50");
  EXPECT_EQ(dw.modify("compute_1.expression='db_time * 10'"), "");
  EXPECT_EQ(dw.describe("Evaluate('compute_1', 1)"), "15");

  EXPECT_EQ(dw.modify("datawindow.table.select='SELECT 1 FROM DUAL'"), "");
  EXPECT_EQ(dw.describe("datawindow.table.select"), "SELECT 1 FROM DUAL");
}

TEST(Geometry, DescribeAndModifyReachTheObjectsPlaceAndSize) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(ObjectDef{
                .name = "d_test_geometry",
                .columns = {{.name = "sql_text", .header = "Text", .geometry = {.x = 1294, .y = 4, .width = 4030, .height = 1050},
                             .header_geometry = {.x = 1294, .width = 300, .height = 64}}},
                .computed = {{.name = "compute_1", .expr = "1", .geometry = {.x = 9, .width = 380}}},
            }),
            1);
  EXPECT_EQ(dw.describe("sql_text.x sql_text.y sql_text.width sql_text.height"), "1294\n4\n4030\n1050");
  EXPECT_EQ(dw.describe("sql_text_t.width compute_1.x compute_1.width compute_1.height"), "300\n9\n380\n0");
  EXPECT_EQ(dw.modify("sql_text.height=800 sql_text.width='3000' sql_text_t.x=10 compute_1.y=-5"), "");
  EXPECT_EQ(dw.describe("sql_text.height sql_text.width sql_text_t.x compute_1.y"), "800\n3000\n10\n-5");
  for (const char* bad : {"sql_text.width=-1", "sql_text.height=tall", "sql_text.x=1.5"})
    EXPECT_NE(dw.modify(bad).find("bad"), std::string::npos) << bad;
  EXPECT_EQ(dw.describe("sql_text.width nosuch.width"), "3000\n!");
}

TEST(Geometry, ARowButtonHasACaptionAndAPlaceAsTheOtherObjects) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(ObjectDef{
                .name = "d_test_button_geometry",
                .columns = {{.name = "sql_id", .header = "SQL ID"}},
                .buttons = {{.name = "b_text", .text = "Text", .geometry = {.x = 400, .y = 4, .width = 150, .height = 60}},
                            {.name = "b_sql"}},
            }),
            1);
  dw.append_row({"a1"});
  EXPECT_EQ(dw.describe("b_text.text b_text.x b_text.width b_sql.text"), "Text\n400\n150\n");
  EXPECT_EQ(dw.rows_as_displayed(), (std::vector<std::vector<std::string>>{{"a1", "Text", "[b_sql]"}}));
  EXPECT_EQ(dw.modify("b_text.x=420"), "");
  EXPECT_EQ(dw.describe("b_text.x"), "420");
}

TEST(Geometry, PlaceColumnsGivesCellsAndHeadersTheTablesPlaces) {
  const ObjectDef def = place_columns({.name = "d_test_place",
                                       .columns = {{.name = "total"}, {.name = "name"}},
                                       .computed = {{.name = "compute_1", .expr = "1"}}},
                                      {{"name", 9, 500}, {"total", 520, 300, 4}, {"compute_1", 830, 100}},
                                      {.y = 4, .height = 60}, {.y = 8, .height = 56});
  const Geometry name = def.columns[1].geometry, total_header = def.columns[0].header_geometry;
  EXPECT_EQ(std::vector<int>({name.x, name.y, name.width, name.height}), std::vector<int>({9, 4, 500, 60}));
  EXPECT_EQ(std::vector<int>({total_header.x, total_header.y, total_header.width, total_header.height}),
            std::vector<int>({516, 8, 304, 56}));
  EXPECT_EQ(def.computed[0].geometry.x, 830);
  EXPECT_THROW(place_columns(def, {{"nosuch", 0, 1}}, {}, {}), std::invalid_argument);
}

TEST(FreeFormProperties, ANamedLabelFieldWinsOverTheHeaderNameOfItsColumn) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(ObjectDef{
                .name = "d_test_panel",
                .style = Style::FreeForm,
                .columns = {{.name = "sql_name"}, {.name = "anal_memo"}},
                .computed = {{.name = "sql_name_t", .expr = "'SQL name : '"}},
                .form = {{{.name = "sql_name_t"}, {.name = "sql_name"}}, {{.text = "Memo : "}, {.name = "anal_memo"}}},
            }),
            1);
  dw.append_row({"ORDER_LOAD", "slow"});
  EXPECT_EQ(dw.form_lines(1), (std::vector<std::vector<std::string>>{{"SQL name : ", "ORDER_LOAD"}, {"Memo : ", "slow"}}));
  EXPECT_EQ(dw.modify("sql_name.visible='0' sql_name_t.visible='0'"), "");
  EXPECT_EQ(dw.describe("sql_name_t.visible sql_name.visible sql_name_t.type"), "0\n0\ncompute");
  EXPECT_EQ(dw.form_lines(1), (std::vector<std::vector<std::string>>{{"Memo : ", "slow"}}));
  EXPECT_EQ(dw.modify("anal_memo.visible='0'"), "");
  EXPECT_EQ(dw.form_lines(1), (std::vector<std::vector<std::string>>{{"Memo : "}}));
}

TEST_F(Properties, ModifyRefusesWhatItCannotSetAndStopsThere) {
  struct Case {
    const char* request;
    const char* reason;
  } cases[] = {
      {"gr_1.graphtype=99", "bad graph type"},
      {"gr_1.graphtype=seven", "bad graph type"},
      {"nosuch.visible=0", "unknown object"},
      {"snap_id.nosuch=1", "unknown object"},
      {"snap_id.visible=2", "bad visible value"},
      {"snap_id.visible='1~tnosuch > 0'", "snap_id.visible"},
      {"compute_1.expression='db_time *'", "compute_1.expression"},
      {"gr_1.title='open", "unterminated"},
      {"gr_1.title", "expected name=value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const std::string reason = dw.modify(c.request);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  EXPECT_NE(dw.modify("gr_1.title='first' nosuch.text='x' gr_1.graphtype=3"), "");
  EXPECT_EQ(dw.describe("gr_1.title"), "first");
  EXPECT_EQ(dw.describe("gr_1.graphtype"), "7");
  EXPECT_EQ(dw.describe("snap_id.visible"), "1");
  EXPECT_EQ(dw.describe("compute_1.expression"), "db_time * 2");
}

}  // namespace
}  // namespace orvex::dw
