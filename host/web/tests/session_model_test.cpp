// A grid's columns as the page draws them: at the object's places and
// widths by the one unit rule, else after each other and as wide as their
// content (measured anew when the rows change), with their looks and the
// bands' heights.
#include "host/web/session_model.h"

#include <gtest/gtest.h>

#include "host/runtime/runtime.h"

namespace orvex::web {
namespace {

const Json& column(const Json& grid, const std::string& name) {
  for (const Json& c : grid["columns"])
    if (c["name"] == name) return c;
  ADD_FAILURE() << "no column " << name;
  static const Json none;
  return none;
}

class GridModelTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::runtime().reset(); }
  void TearDown() override { rt::runtime().reset(); }
  Json model(const dw::ObjectDef& def) {
    grid.set_dataobject(def);
    return control_model(grid);
  }
  dw::DataWindowControl grid{"dw_list"};
};

TEST_F(GridModelTest, AColumnWithAGeometryStandsWhereTheObjectPutsIt) {
  dw::ObjectDef def{.name = "d_placed",
                    .columns = {{.name = "sid", .header = "SID", .geometry = {.x = 100, .y = 8, .width = 640, .height = 60},
                                 .header_geometry = {.x = 96, .width = 704}}},
                    .bands = {.header = 120, .detail = 80}};
  const Json m = model(def);
  const Json& sid = column(m, "sid");
  EXPECT_EQ(sid["x"], 22);           // 100 units * 7/32
  EXPECT_EQ(sid["width"], 140);      // 640 units * 7/32
  EXPECT_EQ(sid["header_x"], 21);
  EXPECT_EQ(sid["header_width"], 154);
  EXPECT_EQ(sid["y"], 2);        // 8 units / 4
  EXPECT_EQ(sid["height"], 15);  // 60 units / 4
  EXPECT_FALSE(sid.contains("header_height"));  // the header text fills its band
  EXPECT_EQ(m["bands"]["header"], 30);  // 120 units / 4
  EXPECT_EQ(m["bands"]["detail"], 20);
}

TEST_F(GridModelTest, WithoutAWidthAColumnIsAsWideAsItsWidestText) {
  dw::ObjectDef def{.name = "d_measured",
                    .columns = {{.name = "sql_id", .header = "SQL ID"},
                                {.name = "event", .header = "Event"},
                                {.name = "owner", .header = "Object\r\nOwner Name"}},
                    .buttons = {{.name = "b_sql", .header = "SQL"}, {.name = "b_text", .text = "Text", .header = "Text"}},
                    .data = {{"7h35uxf5uhmm1", "db file sequential read", "SYS"},
                             {"gccj3gn3cpg5b", "SQL*Net message to client", "업무"}}};
  const Json m = model(def);
  // Cells are in 굴림체, a fixed face: half an em (6 pixels at 9 points) a
  // Latin character, a whole one a Hangul syllable; the padding is 8.
  EXPECT_EQ(column(m, "sql_id")["width"], 13 * 6 + 8);
  EXPECT_EQ(column(m, "event")["width"], 25 * 6 + 8);
  // A header wider than the values sets the width: its longest line.
  EXPECT_GT(column(m, "owner")["width"].get<int>(), 3 * 6 + 8);
  EXPECT_EQ(column(m, "owner")["header"], Json({"Object", "Owner Name"}));
  // Each stands after the one before.
  EXPECT_EQ(column(m, "sql_id")["x"], 0);
  EXPECT_EQ(column(m, "event")["x"], column(m, "sql_id")["width"]);
  EXPECT_EQ(column(m, "owner")["x"].get<int>(), column(m, "event")["x"].get<int>() + column(m, "event")["width"].get<int>());
  // A button shows its own caption; one without is drawn blank under its
  // header, as the platform draws it.
  EXPECT_FALSE(column(m, "b_sql").contains("caption"));
  EXPECT_EQ(column(m, "b_text")["caption"], "Text");
  EXPECT_EQ(column(m, "b_sql")["kind"], "button");

  // The rows change: the width follows them.
  grid.setitem(1, "sql_id", Value(std::string(30, 'x')));
  EXPECT_EQ(column(control_model(grid), "sql_id")["width"], 30 * 6 + 8);
  grid.setitem(1, "sql_id", Value("업무 일지"));
  grid.setitem(2, "sql_id", Value("x"));
  EXPECT_EQ(column(control_model(grid), "sql_id")["width"], 4 * 12 + 6 + 8);
}

TEST_F(GridModelTest, EachColumnCarriesItsLooksAndTheObjectsDefaults) {
  dw::Look red_bold{.font = rt::bold_font(10), .color = rt::rgb(255, 0, 0), .background = rt::rgb(255, 255, 224)};
  dw::ObjectDef def{.name = "d_looks",
                    .columns = {{.name = "plain", .header = "Plain"},
                                {.name = "own", .header = "Own", .align = dw::Align::Right,
                                 .header_align = dw::Align::Left, .look = red_bold, .header_look = red_bold}}};
  def.bands.header_color = rt::rgb(0, 0, 128);
  const Json m = model(def);
  const Json& plain = column(m, "plain");
  EXPECT_EQ(plain["look"]["font"]["face"], "굴림체");
  EXPECT_EQ(plain["look"]["background"], "transparent");
  EXPECT_EQ(plain["header_look"]["font"]["face"], "Tahoma");
  EXPECT_EQ(plain["header_look"]["background"], "#c0dcc0");
  EXPECT_EQ(plain["header_align"], "center");
  const Json& own = column(m, "own");
  EXPECT_EQ(own["align"], "right");
  EXPECT_EQ(own["header_align"], "left");
  EXPECT_EQ(own["look"]["font"]["weight"], 700);
  EXPECT_EQ(own["look"]["font"]["size"], 10);
  EXPECT_EQ(own["look"]["color"], "#ff0000");
  EXPECT_EQ(own["header_look"]["background"], "#ffffe0");
  EXPECT_EQ(m["bands"]["header_color"], "#000080");
}

}  // namespace
}  // namespace orvex::web
