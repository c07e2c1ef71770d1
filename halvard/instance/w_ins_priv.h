#pragma once
// w_ins_priv ("Security"): who holds what in the connected database, on the
// four pages of tab_base: a user's system privileges (tp_usp), a user's
// object privileges (tp_uop), the holders of a system privilege (tp_spu) and
// the holders of a privilege on one object (tp_opu).
//
// The selected page's code ("USP", "UOP", "SPU", "OPU") is kept in
// is_data_cls; the host's retrieve request runs the base sheet's ue_select
// and then the selected page's own ue_select alone. Each page's ue_select
// writes its criteria back in capitals and retrieves its grid; the "..."
// buttons pick a user or a privilege from the host's pick list and query at
// once, a cancelled pick changing nothing.
//
// tp_opu also counts the users who hold the matching ANY privilege directly
// (shown as "Direct"), and empties its grid when the owner or the object is
// not found, so that no rows stand under the name of another object.

#include <string>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::halvard {

class w_ins_priv : public app::w_zr_basesheet {
 public:
  // The selected page's code; it names no data class here.
  std::string is_data_cls;

  rt::Tab tab_base{"tab_base"};

  rt::TabPage tp_usp{"tp_usp"};
  rt::CommandButton cb_2{"cb_2"};
  rt::CommandButton cb_1{"cb_1"};
  rt::SingleLineEdit sle_usp_priv{"sle_usp_priv"};
  rt::StaticText st_4{"st_4"};
  rt::SingleLineEdit sle_usp_user{"sle_usp_user"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_usp{"dw_usp"};

  rt::TabPage tp_uop{"tp_uop"};
  rt::CommandButton cb_3{"cb_3"};
  rt::StaticText st_7{"st_7"};
  rt::SingleLineEdit sle_uop_object{"sle_uop_object"};
  rt::SingleLineEdit sle_uop_owner{"sle_uop_owner"};
  rt::StaticText st_6{"st_6"};
  rt::SingleLineEdit sle_uop_user{"sle_uop_user"};
  rt::StaticText st_5{"st_5"};
  app::uo_datawindow dw_uop{"dw_uop"};

  rt::TabPage tp_spu{"tp_spu"};
  rt::CommandButton cb_5{"cb_5"};
  rt::CommandButton cb_4{"cb_4"};
  rt::SingleLineEdit sle_spu_user{"sle_spu_user"};
  rt::StaticText st_9{"st_9"};
  rt::StaticText st_8{"st_8"};
  app::uo_datawindow dw_spu{"dw_spu"};
  rt::SingleLineEdit sle_spu_priv{"sle_spu_priv"};

  rt::TabPage tp_opu{"tp_opu"};
  rt::SingleLineEdit sle_opu_object{"sle_opu_object"};
  rt::StaticText st_12{"st_12"};
  rt::SingleLineEdit sle_opu_user{"sle_opu_user"};
  rt::StaticText st_11{"st_11"};
  rt::SingleLineEdit sle_opu_owner{"sle_opu_owner"};
  rt::StaticText st_10{"st_10"};
  app::uo_datawindow dw_opu{"dw_opu"};
  rt::RadioButton rb_execute{"rb_execute"};
  rt::RadioButton rb_alter{"rb_alter"};
  rt::RadioButton rb_delete{"rb_delete"};
  rt::RadioButton rb_update{"rb_update"};
  rt::RadioButton rb_insert{"rb_insert"};
  rt::RadioButton rb_select{"rb_select"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void destroy() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void ue_postopen() override;
  void ue_select() override;
  void tab_base_selectionchanged(int oldindex, int newindex);

  // The pages' own ue_select.
  void tp_usp_ue_select();
  void tp_uop_ue_select();
  void tp_spu_ue_select();
  void tp_opu_ue_select();

  void cb_1_clicked() { search("USERNAME", sle_usp_user, tp_usp); }
  void cb_2_clicked() { search("PRIVILEGE", sle_usp_priv, tp_usp); }
  void cb_3_clicked() { search("USERNAME", sle_uop_user, tp_uop); }
  void cb_4_clicked() { search("PRIVILEGE", sle_spu_priv, tp_spu); }
  void cb_5_clicked() { search("USERNAME", sle_spu_user, tp_spu); }

 private:
  // A search button: the pick list of the kind from the edit's text; a pick
  // goes into the edit, clears gst_parm and queries the page at once.
  void search(const char* kind, rt::SingleLineEdit& edit, rt::TabPage& page);
};

}  // namespace orvex::halvard
