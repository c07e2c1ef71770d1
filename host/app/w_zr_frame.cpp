#include "host/app/w_zr_frame.h"

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

w_zr_frame::w_zr_frame() : rt::Object("w_zr_frame", "w_zr_frame") {
  on("ue_new", [this](const rt::Args& args) -> long {
    const std::string name = args.empty() ? std::string() : args[0].to_string();
    return ue_new(name) ? 1 : -1;
  });
}

rt::Window* w_zr_frame::open_from_menu(std::string_view class_name) {
  f_com_parm_init();
  return ue_new(class_name);
}

rt::Window* w_zr_frame::ue_new(std::string_view class_name) {
  rt::Runtime& rt = rt::runtime();
  if (!rt.has_window_class(class_name) && !has_window_class(class_name)) {
    rt.messagebox("Orvex", "\"" + std::string(class_name) + "\" 윈도우가 없습니다.", rt::Icon::StopSign);
    return nullptr;
  }
  rt::Window* w = rt.open_window(class_name);
  if (w) rt.activate(*w);
  return w;
}

std::vector<w_zr_basesheet*> w_zr_frame::sheets() const {
  std::vector<w_zr_basesheet*> out;
  for (rt::Window* w : rt::runtime().windows())
    if (auto* s = dynamic_cast<w_zr_basesheet*>(w); s && s->is_open()) out.push_back(s);
  return out;
}

w_zr_basesheet* w_zr_frame::active_sheet() const {
  if (auto* s = dynamic_cast<w_zr_basesheet*>(rt::runtime().active_window()); s && s->is_open()) return s;
  const std::vector<w_zr_basesheet*> open = sheets();
  return open.empty() ? nullptr : open.back();
}

bool w_zr_frame::select() {
  w_zr_basesheet* s = active_sheet();
  if (!s || !s->ib_sel) return false;
  s->trigger_event("ue_select");
  return true;
}

bool w_zr_frame::changegraphtype() {
  w_zr_basesheet* s = active_sheet();
  if (!s || !s->ib_change_graph_type) return false;
  s->trigger_event("ue_changegraphtype");
  return true;
}

w_zr_frame& frame() {
  static w_zr_frame f;
  return f;
}

}  // namespace orvex::app
