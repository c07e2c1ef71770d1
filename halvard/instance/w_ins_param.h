#pragma once
// w_ins_param: every instance's parameters (d_ins_db_param) and resource
// limits (d_ins_db_param_resource_limit), narrowed on the client by a part
// of the name, the default and modified flags, the memory and optimizer
// classes and the instances ticked; the limits by the instances only. The
// filter stays on the grids across a refresh.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_param : public app::w_zr_basesheet {
 public:
  rt::SingleLineEdit sle_name{"sle_name"};
  rt::StaticText st_1{"st_1"};
  rt::CheckBox cbx_def{"cbx_def"};
  rt::CheckBox cbx_mod{"cbx_mod"};
  rt::CheckBox cbx_node1{"cbx_node1"};
  rt::CheckBox cbx_node2{"cbx_node2"};
  rt::CheckBox cbx_node3{"cbx_node3"};
  app::uo_datawindow dw_limit{"dw_limit"};
  rt::StaticText st_2{"st_2"};
  rt::CheckBox cbx_memory{"cbx_memory"};
  rt::CheckBox cbx_opt{"cbx_opt"};
  rt::GroupBox gb_node{"gb_node"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void ue_postopen() override;
  void ue_select() override;
  void ue_filter() override;
  void filter_control_changed() { trigger_event("ue_filter"); }
};

}  // namespace orvex::halvard
