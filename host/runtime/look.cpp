#include "host/runtime/look.h"

namespace orvex::rt {

const char* alignment_name(Alignment a) {
  static const char* const kNames[] = {"left", "center", "right"};
  return kNames[static_cast<int>(a)];
}

const char* border_style_name(BorderStyle b) {
  switch (b) {
    case BorderStyle::None: return "none";
    case BorderStyle::ShadowBox: return "shadowbox";
    case BorderStyle::Box: return "box";
    case BorderStyle::Lowered: return "lowered";
    case BorderStyle::Raised: return "raised";
  }
  return "none";
}

const char* pitch_name(FontPitch p) {
  static const char* const kNames[] = {"default", "fixed", "variable"};
  return kNames[static_cast<int>(p)];
}

const char* family_name(FontFamily f) {
  static const char* const kNames[] = {"anyfont", "roman", "swiss", "modern", "script", "decorative"};
  return kNames[static_cast<int>(f)];
}

}  // namespace orvex::rt
