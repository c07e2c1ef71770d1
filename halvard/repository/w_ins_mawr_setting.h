#pragma once
// w_ins_mawr_setting: the snapshot repository's settings sheet. On opening
// it finds the repository in the log-on user's schema and its owner, ticks
// the indicators (present; collection job enabled) and binds its three
// grids: the settings row (d_ins_mawr_setting_control), the owner's "MAWR"
// tables with their sizes (d_ins_mawr_setting_table) and the stored
// snapshots (d_ins_mawr_setting_snapshot), which the base sheet's run of
// ue_select then loads. Without a repository it says so, binds nothing and
// turns the base sheet's query off. "Modify Setting" sends the edited row to
// PKG_MAWR.MAWR_SETTING (only for the user's own repository); "Manual AWR
// Script 보기" shows the install script of the help folder, the shipped one
// put there first when the folder has none.
//
// A failed settings call shows Oracle's error once and keeps the user's
// edits in the grid; a value the grid refuses, or a grid without its row,
// sends nothing.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_mawr_setting : public app::w_zr_basesheet {
 public:
  app::uo_datawindow dw_table{"dw_table"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_2{"st_2"};
  app::uo_datawindow dw_snap{"dw_snap"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  rt::CommandButton cb_mod{"cb_mod"};
  rt::CheckBox cbx_exist{"cbx_exist"};
  rt::CheckBox cbx_enable{"cbx_enable"};
  rt::CommandButton cb_script{"cb_script"};

  // The repository owner, settled by open; empty when there is none.
  std::string is_mawr_owner;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;
  void cb_mod_clicked();
  void cb_script_clicked();

 private:
  // The declared call of PKG_MAWR.MAWR_SETTING with the four values; false,
  // with Oracle's error, when the database refuses it.
  bool proc_mawr_modify(const Value& li_snap_interval, const Value& li_snap_store, const Value& li_snap_level,
                        const Value& li_snap_topn, std::string& error);
};

}  // namespace orvex::halvard
