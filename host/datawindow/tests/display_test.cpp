// What the user sees of a grid: headers, formatted cells, suppressed
// repeats, code tables and check boxes, row buttons, computed fields, total
// lines, colours, graphs, and the user's clicks.

#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {
namespace {

using Lines = std::vector<std::vector<std::string>>;

TotalLine node_line(int node, const char* wait_class, const char* label) {
  const std::string n = std::to_string(node);
  const std::string count = "sum(if(wait_class = '" + std::string(wait_class) + "', 1, 0))";
  return {
      {.under = "inst_id", .text = "Node" + n + ":"},
      {.under = "status", .expr = "sum(if(inst_id = " + n + ", 1, 0))", .format = "#,###  "},
      {.under = "event",
       .expr = "'" + std::string(label) + "' + String(" + count + ", '#,###')",
       .visible = count + " > 0",
       .color = "RGB(255, 0, 0)"},
      {.under = "pga_alloc_mem", .expr = "sum(if(inst_id = " + n + ", pga_alloc_mem, 0))", .format = "#,##0 "},
  };
}

// A session list with the traits of the monitor's list: hidden columns,
// headers with line breaks, trailing blanks in formats, buttons shown by
// expression, a display order of its own, suppression in a stated order and
// three total lines.
ObjectDef session_list() {
  return {
      .name = "d_test_session_list",
      .columns =
          {
              {.name = "inst_id", .type = Type::Number, .header = "Inst", .align = Align::Center},
              {.name = "status", .header = "Status", .align = Align::Center},
              {.name = "event", .header = "Event"},
              {.name = "username", .header = "User\rName"},
              {.name = "row_wait_obj", .header = "Row Wait\r\nObject"},
              {.name = "row_wait_obj_id", .type = Type::Number, .shown = false},
              {.name = "sql_id", .header = "SQL ID", .align = Align::Center},
              {.name = "sid",
               .type = Type::Number,
               .header = "SID",
               .format = "### ",
               .align = Align::Right,
               .color = "if(IsNull(blocking_session), RGB(255, 0, 0), RGB(0, 0, 255))"},
              {.name = "serial", .type = Type::Number, .header = "Serial", .format = "### ", .align = Align::Right},
              {.name = "blocking_session", .type = Type::Number, .header = "Blk SID", .format = "### "},
              {.name = "wait_class", .header = "Wait Class", .shown = false},
              {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,##0 "},
              {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]"},
              {.name = "pga_alloc_mem", .type = Type::Number, .header = "PGA Alloc", .format = "#,##0.00 "},
          },
      .buttons =
          {
              {.name = "b_table", .header = "Table", .visible = "not IsNull(row_wait_obj)"},
              {.name = "b_sql", .header = "SQL", .visible = "not IsNull(sql_id)"},
              {.name = "b_session", .header = "Session", .visible = "not IsNull(blocking_session)"},
              {.name = "b_copy", .header = "Copy Kill Script"},
          },
      .layout = {"inst_id", "status", "event", "username", "row_wait_obj", "b_table", "sql_id", "b_sql", "sid",
                 "serial", "blocking_session", "b_session", "wait_time", "logon_time", "pga_alloc_mem", "b_copy"},
      .sort = "inst_id A, status A, event A, username A, row_wait_obj A, sql_id A, sid A, serial A",
      .suppress = {"inst_id", "status", "event", "username", "row_wait_obj", "sql_id", "sid"},
      .totals = {node_line(1, "Application", "Application : "), node_line(2, "Cluster", "Cluster     : "),
                 node_line(3, "Concurrency", "Concurrency : ")},
  };
}

const char* const kLock = "enq: TX - row lock contention";

DateTime at(int h, int m) { return DateTime::from_civil(2026, 3, 2, h, m, 0); }

void load_sessions(DataWindow& dw) {
  // inst, status, event, user, object, object id, sql, sid, serial, blocker, class, wait, logon, pga
  dw.append_row({2, "INACTIVE", kLock, "HR", "HR.JOBS", 7002, "5qgz1p0cut7mx", 21, 9, Value(), "Concurrency", 7,
                 Value::datetime(at(10, 0)), 1024.4});
  dw.append_row({1, "ACTIVE", kLock, "SCOTT", "SCOTT.EMP", 7001, "9babjv8yq8ru3", 103, 5, 102, "Application", 1234,
                 Value::datetime(at(9, 5)), 2.25});
  dw.append_row({1, "INACTIVE", kLock, "SCOTT", Value(), Value(), Value(), 102, 7, Value(), "Idle", 0,
                 Value::datetime(at(8, 0)), 10});
  dw.append_row({2, "INACTIVE", "SQL*Net message from client", "HR", Value(), Value(), "5qgz1p0cut7mx", 20, 3,
                 Value(), "Idle", 2, Value::datetime(at(7, 30)), 0.6});
  dw.append_row({1, "ACTIVE", kLock, "SCOTT", "SCOTT.EMP", 7001, "9babjv8yq8ru3", 101, 11, 102, "Application", 125,
                 Value::datetime(at(9, 0)), 1.5});
}

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dw.set_dataobject(session_list()), 1);
    ASSERT_EQ(dw.problems(), std::vector<std::string>{});
    load_sessions(dw);
    ASSERT_EQ(dw.sort(), 1);
  }
  DataWindow dw;
};

TEST_F(Display, HeadersInDisplayOrderWithLineBreaksAsOneBlank) {
  EXPECT_EQ(dw.shown_headers(),
            (std::vector<std::string>{"Inst", "Status", "Event", "User Name", "Row Wait Object", "Table", "SQL ID",
                                      "SQL", "SID", "Serial", "Blk SID", "Session", "Wait Time", "Logon Time",
                                      "PGA Alloc", "Copy Kill Script"}));
  EXPECT_EQ(dw.shown_names().front(), "inst_id");
  EXPECT_EQ(dw.shown_names().back(), "b_copy");
}

TEST_F(Display, CellsAreFormattedSuppressedAndButtonsShownByExpression) {
  // A change in an earlier suppressed column shows the later ones again:
  // row 3 changes status, so its event and user show although they repeat
  // row 2's; the last row changes event, so its user and SQL ID show.
  const Lines expected = {
      {"1", "ACTIVE", kLock, "SCOTT", "SCOTT.EMP", "[b_table]", "9babjv8yq8ru3", "[b_sql]", "101 ", "11 ", "102 ",
       "[b_session]", "125 ", "2026-03-02 09:00:00", "1.50 ", "[b_copy]"},
      {"", "", "", "", "", "[b_table]", "", "[b_sql]", "103 ", "5 ", "102 ", "[b_session]", "1,234 ",
       "2026-03-02 09:05:00", "2.25 ", "[b_copy]"},
      {"", "INACTIVE", kLock, "SCOTT", "", "", "", "", "102 ", "7 ", "", "", "0 ", "2026-03-02 08:00:00", "10.00 ",
       "[b_copy]"},
      {"2", "INACTIVE", "SQL*Net message from client", "HR", "", "", "5qgz1p0cut7mx", "[b_sql]", "20 ", "3 ", "",
       "", "2 ", "2026-03-02 07:30:00", "0.60 ", "[b_copy]"},
      {"", "", kLock, "HR", "HR.JOBS", "[b_table]", "5qgz1p0cut7mx", "[b_sql]", "21 ", "9 ", "", "", "7 ",
       "2026-03-02 10:00:00", "1,024.40 ", "[b_copy]"},
  };
  EXPECT_EQ(dw.rows_as_displayed(), expected);
  EXPECT_EQ(dw.display_text(2, "SID"), "103 ");
  EXPECT_EQ(dw.display_text(2, "row_wait_obj_id"), "7001");  // a hidden column still formats
  EXPECT_EQ(dw.display_text(9, "sid"), "");
  EXPECT_THROW(dw.display_text(1, "no_such"), std::out_of_range);
}

TEST_F(Display, SuppressionFollowsTheRowsShownAfterAFilter) {
  dw.setfilter("sid <> 101");
  dw.filter();
  const Lines rows = dw.rows_as_displayed();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "1");          // the first row shows every value
  EXPECT_EQ(rows[0][2], kLock);
  EXPECT_EQ(rows[0][8], "103 ");
}

TEST_F(Display, TotalLinesCountTheRowsShownAndHideZeroWaitClassLines) {
  EXPECT_EQ(dw.total_lines(), (Lines{
                                  {"Node1:", "3  ", "Application : 2", "", "", "", "", "", "", "", "", "", "", "",
                                   "14 ", ""},
                                  {"Node2:", "2  ", "", "", "", "", "", "", "", "", "", "", "", "", "1,025 ", ""},
                                  {"Node3:", "  ", "Concurrency : 1", "", "", "", "", "", "", "", "", "", "", "",
                                   "0 ", ""},
                              }));
  EXPECT_EQ(dw.total_color(0, "event"), 255);
  EXPECT_EQ(dw.total_color(0, "status"), std::nullopt);

  dw.setfilter("inst_id = 1");
  dw.filter();
  const Lines totals = dw.total_lines();
  EXPECT_EQ(totals[0][1], "3  ");
  EXPECT_EQ(totals[1][1], "  ");  // zero under "#,###  ": no digits, the blanks stay
  EXPECT_EQ(totals[1][14], "0 ");
  EXPECT_EQ(totals[2][2], "");  // the Concurrency session is filtered out
  EXPECT_EQ(totals[0][14], "14 ");
}

TEST_F(Display, ColourExpressionsAreEvaluatedPerRow) {
  EXPECT_EQ(dw.text_color(1, "sid"), 255 * 65536);  // blocked: blue
  EXPECT_EQ(dw.text_color(3, "sid"), 255);          // not blocked: red
  EXPECT_EQ(dw.text_color(1, "serial"), std::nullopt);
}

TEST_F(Display, HiddenRowButtonCannotBeClicked) {
  std::vector<std::string> events;
  dw.on_clicked = [&](long row, const std::string& o) { events.push_back("clicked " + std::to_string(row) + " " + o); };
  dw.on_buttonclicked = [&](long row, const std::string& b) {
    events.push_back("buttonclicked " + std::to_string(row) + " " + b);
  };
  dw.on_rowfocuschanged = [&](long row) { events.push_back("rowfocuschanged " + std::to_string(row)); };

  EXPECT_TRUE(dw.button_shown(1, "b_session"));
  EXPECT_FALSE(dw.button_shown(3, "b_session"));
  EXPECT_FALSE(dw.click_button(3, "b_session"));
  EXPECT_FALSE(dw.click_button(3, "b_table"));
  EXPECT_FALSE(dw.click_button(9, "b_copy"));
  EXPECT_FALSE(dw.click_button(1, "sid"));
  EXPECT_TRUE(events.empty());

  EXPECT_TRUE(dw.click_button(3, "b_copy"));
  EXPECT_TRUE(dw.click(4, "username"));
  EXPECT_TRUE(dw.doubleclick(4, "sid"));
  EXPECT_EQ(events, (std::vector<std::string>{"clicked 3 b_copy", "buttonclicked 3 b_copy", "rowfocuschanged 4",
                                              "clicked 4 username", "clicked 4 sid"}));
  EXPECT_EQ(dw.getrow(), 4);  // the button click did not move the current row

  ASSERT_EQ(dw.modify("b_copy.visible=0"), "");
  EXPECT_FALSE(dw.click_button(3, "b_copy"));
}

TEST_F(Display, DoubleClickRaisesClickedThenDoubleclicked) {
  std::vector<std::string> events;
  dw.on_clicked = [&](long, const std::string&) { events.push_back("clicked"); };
  dw.on_doubleclicked = [&](long row, const std::string& o) {
    events.push_back("doubleclicked " + std::to_string(row) + " " + o);
  };
  EXPECT_TRUE(dw.doubleclick(2, "event"));
  EXPECT_FALSE(dw.doubleclick(6, "event"));
  EXPECT_EQ(events, (std::vector<std::string>{"clicked", "doubleclicked 2 event"}));
}

ObjectDef edit_styles() {
  return {
      .name = "d_test_styles",
      .columns =
          {
              {.name = "direct", .header = "Direct", .checkbox = CheckBox{.on = "Y", .off = "N"}},
              {.name = "pk_yn", .type = Type::Number, .checkbox = CheckBox{.on = "1", .off = "0"}},
              {.name = "sql_status", .header = "SQL\rStatus", .codes = code_table("Collect\tC/Analysis\tA/")},
              {.name = "ratio", .type = Type::Number, .format = "#,##0.00 % ", .visible = "ratio > 0"},
          },
      .computed =
          {
              {.name = "compute_1", .expr = "GetRow()", .header = "No", .header_name = "t_1", .format = "#,##0"},
              {.name = "share", .expr = "ratio / sum(ratio for all)", .format = "0.0%"},
          },
      .layout = {"compute_1", "direct", "pk_yn", "sql_status", "ratio", "share"},
      .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .format = "#,##0"},
                  {.under = "direct", .text = "rows"}}},
  };
}

TEST(DisplayStyles, CheckBoxesCodeTablesComputedFieldsAndFooter) {
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(edit_styles()), 1);
  ASSERT_EQ(dw.problems(), std::vector<std::string>{});
  dw.append_row({"Y", 1, "C", 0.25});
  dw.append_row({"N", 0, "Z", 0.75});
  dw.append_row({Value(), Value(), Value(), -0.5});
  EXPECT_EQ(dw.shown_headers(), (std::vector<std::string>{"No", "Direct", "", "SQL Status", "", ""}));
  EXPECT_EQ(dw.rows_as_displayed(), (Lines{
                                         {"1", "[x]", "[x]", "Collect", "25.00 % ", "50.0%"},
                                         {"2", "[ ]", "[ ]", "Z", "75.00 % ", "150.0%"},
                                         {"3", "[ ]", "[ ]", "", "", "-100.0%"},
                                     }));
  EXPECT_EQ(dw.total_lines(), (Lines{{"3", "rows", "", "", "", ""}}));
  dw.setfilter("ratio > 0.5");
  dw.filter();
  EXPECT_EQ(dw.total_lines()[0][0], "1");
  EXPECT_EQ(dw.display_text(1, "compute_1"), "1");
  EXPECT_EQ(dw.display_text(1, "share"), "100.0%");
}

TEST(DisplayGraph, CategoriesSeriesAndValuesFromTheRowsShown) {
  ObjectDef def{
      .name = "d_test_graph",
      .columns = {{.name = "dts"}, {.name = "sql_id"}, {.name = "val", .type = Type::Number}},
      .graphs = {{.name = "gr_1",
                  .category = "dts",
                  .series = "sql_id",
                  .values = "sum(val for graph)",
                  .title = "SQL 비교",
                  .category_label = "(일자)",
                  .values_label = "(Second)",
                  .values_format = "#,##0.000"}},
  };
  DataWindow dw;
  ASSERT_EQ(dw.set_dataobject(def), 1);
  ASSERT_EQ(dw.problems(), std::vector<std::string>{});
  dw.append_row({"20260301", "a1", 1});
  dw.append_row({"20260301", "b2", 2});
  dw.append_row({"20260302", "a1", 3});
  dw.append_row({"20260302", "a1", 4});
  const GraphData g = dw.graph_data();
  EXPECT_EQ(g.type, 7);
  EXPECT_EQ(g.title, "SQL 비교");
  EXPECT_EQ(g.categories, (std::vector<std::string>{"20260301", "20260302"}));
  EXPECT_EQ(g.series, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_EQ(g.values, (std::vector<std::vector<Value>>{{1, 7}, {2, Value()}}));
  EXPECT_THROW(dw.graph_data("gr_2"), std::out_of_range);

  dw.setfilter("sql_id = 'a1'");
  dw.filter();
  EXPECT_EQ(dw.graph_data().series, std::vector<std::string>{"a1"});

  // A day whose rows hold no value (no samples, no executions under an
  // average) has no value: a gap, not 0; a zero that was measured stays.
  dw.setfilter("");
  dw.filter();
  dw.append_row({"20260303", "a1", Value()});
  dw.append_row({"20260303", "a1", Value()});
  dw.append_row({"20260304", "a1", Value()});
  dw.append_row({"20260304", "a1", 0});
  EXPECT_EQ(dw.graph_data().values[0], (std::vector<Value>{1, 7, Value(), 0}));
}

}  // namespace
}  // namespace orvex::dw
