// The colour numbers as CSS colours, and the look each kind of control
// starts with.

#include <gtest/gtest.h>

#include <memory>

#include "host/runtime/colour.h"
#include "host/runtime/controls.h"
#include "host/runtime/tests/runtime_fixture.h"

namespace orvex::rt {
namespace {

TEST(ColourToCss, EveryKindOfColourNumberReadsAsItsCssColour) {
  struct Case {
    long colour;
    const char* css;
  };
  const Case cases[] = {
      // RGB, red in the low byte.
      {0, "#000000"},
      {255, "#ff0000"},
      {8388608, "#000080"},
      {8421504, "#808080"},
      {8421376, "#008080"},
      {12639424, "#c0dcc0"},
      {16777215, "#ffffff"},
      // The runtime's own codes.
      {33554432, "#000000"},
      {67108864, "#d4d0c8"},
      {268435456, "#808080"},
      {536870912, "transparent"},
      {1073741824, "#ffffff"},
      // The operating system's colour numbers, then the link colours.
      {134217728, "#d4d0c8"},
      {134217728 + 8, "#000000"},
      {134217742, "#ffffff"},
      {134217728 + 15, "#d4d0c8"},
      {134217728 + 24, "#ffffe1"},
      {134217856, "#0000ff"},
      {134217857, "#ff0000"},
      {134217859, "#800080"},
      // Theme faces: the button-face flag over an RGB.
      {79416533, "#d5ccbb"},
      {79741120, "#c0c0c0"},
      {80263581, "#9db9c8"},
      // Numbers that name no colour.
      {134217728 + 31, "inherit"},
      {134217728 + 200, "inherit"},
      {-1, "inherit"},
      {16777216, "inherit"},
  };
  for (const Case& c : cases) EXPECT_EQ(colour_to_css(c.colour), c.css) << c.colour;
}

TEST_F(RuntimeTest, EachKindStartsWithItsOwnBackgroundBorderAndFocusRectangle) {
  struct Case {
    std::unique_ptr<Control> control;
    long backcolor;
    BorderStyle border;
    bool focusrectangle;
  };
  Case cases[] = {
      {std::make_unique<StaticText>("st_1"), kButtonFaceColor, BorderStyle::None, false},
      {std::make_unique<CheckBox>("cbx_1"), kButtonFaceColor, BorderStyle::None, true},
      {std::make_unique<CommandButton>("cb_1"), kButtonFaceColor, BorderStyle::None, true},
      {std::make_unique<SingleLineEdit>("sle_1"), kWindowBackgroundColor, BorderStyle::Lowered, true},
      {std::make_unique<EditMask>("em_1"), kWindowBackgroundColor, BorderStyle::Lowered, true},
      {std::make_unique<MultiLineEdit>("mle_1"), kWindowBackgroundColor, BorderStyle::Lowered, true},
      {std::make_unique<DropDownListBox>("ddlb_1"), kWindowBackgroundColor, BorderStyle::Lowered, true},
      {std::make_unique<DatePicker>("dp_1"), kWindowBackgroundColor, BorderStyle::Lowered, true},
      {std::make_unique<Tab>("tab_1"), kTabFaceColor, BorderStyle::None, true},
      {std::make_unique<TabPage>("tp_1"), kTabFaceColor, BorderStyle::None, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.control->backcolor(), c.backcolor) << c.control->name();
    EXPECT_EQ(c.control->borderstyle(), c.border) << c.control->name();
    EXPECT_EQ(c.control->focusrectangle(), c.focusrectangle) << c.control->name();
    EXPECT_EQ(c.control->textcolor(), kWindowTextColor) << c.control->name();
  }
  // A single-line edit scrolls sideways as the user types; a multi-line one
  // wraps unless the form says otherwise.
  EXPECT_TRUE(SingleLineEdit("sle_2").autohscroll());
  EXPECT_FALSE(MultiLineEdit("mle_2").autohscroll());
}

TEST_F(RuntimeTest, TheLookIsApartFromTheStateButBothAreProperties) {
  EditMask em("em_sec");
  em.apply({.text = "60", .x = 5, .y = 6, .width = 210, .height = 88, .taborder = 10});
  em.set_autoskip(true).set_font(bold_font(10));
  const Properties state = em.state_properties();
  const Properties look = em.look_properties();
  const auto has = [](const Properties& p, const char* name) {
    for (const auto& [n, v] : p)
      if (n == name) return true;
    return false;
  };
  for (const char* name : {"x", "width", "taborder", "weight", "backcolor", "borderstyle", "autoskip"}) {
    EXPECT_TRUE(has(look, name)) << name;
    EXPECT_FALSE(has(state, name)) << name;
  }
  for (const char* name : {"name", "text", "enabled", "mask", "spin"}) {
    EXPECT_TRUE(has(state, name)) << name;
    EXPECT_FALSE(has(look, name)) << name;
  }
  EXPECT_EQ(em.property("weight")->to_string(), "700");
  EXPECT_EQ(em.property("textsize")->to_string(), "10");
  EXPECT_EQ(em.property("autoskip")->to_string(), "true");
}

}  // namespace
}  // namespace orvex::rt
