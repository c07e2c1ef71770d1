#pragma once
// The platform's colour numbers and their CSS colours.
//
// A colour is stored as one 32-bit number:
// - below 16777216 an RGB value, red in the low byte: R + G*256 + B*65536
//   (8388608 is dark blue, 8421504 grey, 12639424 light green);
// - 33554432 the window-text colour, 67108864 the button-face colour,
//   268435456 the application workspace, 536870912 transparent (no fill of
//   its own), 1073741824 the window background;
// - 134217728 + n the operating system's colour number n (134217742 the
//   highlight text), and above those the runtime's link colours
//   (134217856 a link, 134217857 a link under the pointer, 134217858 an
//   active link, 134217859 a visited link);
// - 67108864 + an RGB value: a face colour of the runtime's theme (79416533,
//   the face every tab control and tab page carries), drawn as that RGB.

#include <string>

namespace orvex::rt {

inline constexpr long kWindowTextColor = 33554432;
inline constexpr long kButtonFaceColor = 67108864;
inline constexpr long kAppWorkspaceColor = 268435456;
inline constexpr long kTransparentColor = 536870912;
inline constexpr long kWindowBackgroundColor = 1073741824;
inline constexpr long kSystemColorBase = 134217728;
inline constexpr long kLinkColor = kSystemColorBase + 128;
inline constexpr long kTabFaceColor = 79416533;

// An RGB value as the platform stores it.
constexpr long rgb(int red, int green, int blue) { return red + green * 256L + blue * 65536L; }

// The CSS colour a number stands for: "#rrggbb", or "transparent"; a
// number that names no colour reads "inherit" (the element keeps the
// colour around it).
std::string colour_to_css(long colour);

}  // namespace orvex::rt
