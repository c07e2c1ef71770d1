#pragma once
// `m_zr_frame`: the menu of the frame and of every sheet. Its items under
// m_mon, m_sql and m_ins open the sheets (the item m_<area>_<topic> opens
// w_<area>_<topic> through the frame's ue_new), and their texts title some
// sheets: `m_mon.m_mon_sql` titles w_mon_sql, `m_sql.m_sql_analysis`
// w_sql_analysis, `m_sql.m_sql_advisor` w_sql_advisor.

#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/window.h"

namespace orvex::app {

class m_zr_frame : public rt::Menu {
 public:
  m_zr_frame();
};

// The sheets the menu opens, as (item path, window class, text), in menu order.
struct MenuSheet {
  std::string item;       // "m_mon.m_mon_session"
  std::string window;     // "w_mon_session"
  std::string text;       // "Session Monitor"
};
const std::vector<MenuSheet>& menu_sheets();
// The text of the menu item that opens a window class; "" when none does.
std::string menu_text_of(std::string_view window_class);

}  // namespace orvex::app
