#pragma once
// `w_com_table_info`: the table information view that f_com_table opens.
// It shows one table of the dictionary, owner and name from gst_parm.str 1
// and 2: its statistics (DBA_TABLES) in `dw_table`, its columns
// (DBA_TAB_COLUMNS) in `dw_columns` and its indexes with their columns
// (DBA_INDEXES, DBA_IND_COLUMNS) in `dw_indexes`. The owner and name edits
// let the user look up another table (`cb_retrieve`, or Enter).

#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::app {

class w_com_table_info : public w_zr_basesheet {
 public:
  rt::StaticText st_owner{"st_owner"};
  rt::SingleLineEdit sle_owner{"sle_owner"};
  rt::StaticText st_table{"st_table"};
  rt::SingleLineEdit sle_table{"sle_table"};
  rt::CommandButton cb_retrieve{"cb_retrieve"};
  uo_datawindow dw_columns{"dw_columns"};
  uo_datawindow dw_indexes{"dw_indexes"};

  void create() override;
  void open() override;
  void ue_select() override;
  void cb_retrieve_clicked();
};

}  // namespace orvex::app
