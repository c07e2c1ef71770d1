#pragma once
// How a control or a grid object looks: its font, the alignment of its
// text and its border. Colours are numbers (colour.h).

#include <string>

namespace orvex::rt {

// How a control's text lies in it.
enum class Alignment { Left, Center, Right };

// A font. By default "Tahoma" at 9 points, normal weight (400; bold is
// 700), neither italic nor underlined, ANSI character set (0; Hangul is
// 129), variable pitch, Swiss family.
enum class FontPitch { Default, Fixed, Variable };
enum class FontFamily { AnyFont, Roman, Swiss, Modern, Script, Decorative };
struct Font {
  std::string facename = "Tahoma";
  int textsize = 9;  // points
  int weight = 400;
  int charset = 0;
  FontPitch pitch = FontPitch::Variable;
  FontFamily family = FontFamily::Swiss;
  bool italic = false;
  bool underline = false;
};

inline constexpr int kBoldWeight = 700;
inline constexpr int kHangulCharset = 129;

// "Tahoma" in bold.
inline Font bold_font(int points = 9) { return Font{.textsize = points, .weight = kBoldWeight}; }
// The Hangul faces the forms use: "맑은 고딕" for captions, "굴림체" (fixed
// pitch) for the rows of the grids.
inline Font malgun_gothic_font(int points = 9) {
  return Font{.facename = "맑은 고딕", .textsize = points, .charset = kHangulCharset, .family = FontFamily::Modern};
}
inline Font gulimche_font(int points = 9) {
  return Font{.facename = "굴림체", .textsize = points, .charset = kHangulCharset, .pitch = FontPitch::Fixed,
              .family = FontFamily::Modern};
}

// "Fixedsys", the fixed-pitch face of SQL and plan texts, so that plan
// columns line up.
inline Font fixedsys_font() {
  return Font{.facename = "Fixedsys", .charset = kHangulCharset, .pitch = FontPitch::Fixed, .family = FontFamily::Modern};
}

// A control's border, numbered as the platform stores it: none, a box with
// a drop shadow, a plain box, a sunken (lowered) 3-D edge, a raised one.
enum class BorderStyle { None = 0, ShadowBox = 1, Box = 2, Lowered = 5, Raised = 6 };

const char* alignment_name(Alignment a);
const char* border_style_name(BorderStyle b);
const char* pitch_name(FontPitch p);
const char* family_name(FontFamily f);

}  // namespace orvex::rt
