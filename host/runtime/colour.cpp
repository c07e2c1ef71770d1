#include "host/runtime/colour.h"

#include <cstdio>

namespace orvex::rt {

namespace {

std::string hex(long rgb_value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(rgb_value & 255),
                static_cast<int>((rgb_value >> 8) & 255), static_cast<int>((rgb_value >> 16) & 255));
  return buf;
}

// The operating system's colour numbers 0 to 30 in the classic desktop
// scheme (grey 3-D faces, navy title bars), as CSS. These are what the
// forms were laid out against, so a sheet keeps its contrast on any
// desktop the browser runs on.
constexpr const char* kSystemColours[] = {
    "#d4d0c8",  // 0 scroll bar
    "#3a6ea5",  // 1 desktop
    "#0a246a",  // 2 active title bar
    "#808080",  // 3 inactive title bar
    "#d4d0c8",  // 4 menu
    "#ffffff",  // 5 window background
    "#000000",  // 6 window frame
    "#000000",  // 7 menu text
    "#000000",  // 8 window text
    "#ffffff",  // 9 title bar text
    "#d4d0c8",  // 10 active border
    "#d4d0c8",  // 11 inactive border
    "#808080",  // 12 application workspace
    "#0a246a",  // 13 highlight
    "#ffffff",  // 14 highlight text
    "#d4d0c8",  // 15 button face
    "#808080",  // 16 button shadow
    "#808080",  // 17 grey text
    "#000000",  // 18 button text
    "#d4d0c8",  // 19 inactive title bar text
    "#ffffff",  // 20 button highlight
    "#404040",  // 21 3-D dark shadow
    "#d4d0c8",  // 22 3-D light
    "#000000",  // 23 tooltip text
    "#ffffe1",  // 24 tooltip background
    "#b5b5b5",  // 25 (unnamed)
    "#000080",  // 26 hot-tracked item
    "#a6caf0",  // 27 active title gradient
    "#c0c0c0",  // 28 inactive title gradient
    "#0a246a",  // 29 menu highlight
    "#d4d0c8",  // 30 menu bar
};

// The runtime's link colours, after the operating system's numbers.
constexpr const char* kLinkColours[] = {
    "#0000ff",  // 128 link
    "#ff0000",  // 129 link under the pointer
    "#ff0000",  // 130 active link
    "#800080",  // 131 visited link
};

}  // namespace

std::string colour_to_css(long colour) {
  constexpr long kRgbLimit = 16777216;
  if (colour >= 0 && colour < kRgbLimit) return hex(colour);
  switch (colour) {
    case kWindowTextColor: return kSystemColours[8];
    case kButtonFaceColor: return kSystemColours[15];
    case kAppWorkspaceColor: return kSystemColours[12];
    case kTransparentColor: return "transparent";
    case kWindowBackgroundColor: return kSystemColours[5];
    default: break;
  }
  if (colour > kButtonFaceColor && colour < kButtonFaceColor + kRgbLimit) return hex(colour - kButtonFaceColor);
  const long n = colour - kSystemColorBase;
  constexpr long kSystemCount = sizeof kSystemColours / sizeof kSystemColours[0];
  constexpr long kLinkCount = sizeof kLinkColours / sizeof kLinkColours[0];
  if (n >= 0 && n < kSystemCount) return kSystemColours[n];
  if (n >= 128 && n < 128 + kLinkCount) return kLinkColours[n - 128];
  return "inherit";
}

}  // namespace orvex::rt
