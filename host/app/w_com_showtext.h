#pragma once
// `w_com_showtext`: the host's text viewer. Opened with a text parameter
// naming where the text comes from:
//   "GV$SQL", "DBA_HIST_SQLTEXT": the SQL text of the SQL ID in gst_parm.str 1
//     (GV$SQL's SQL_FULLTEXT, or the workload repository's SQL_TEXT);
//   "DBA_SOURCE": the source of the stored program owner, name, type in
//     gst_parm.str 1 to 3, its lines in order;
//   "GET_DDL": the DDL of the object owner, name, type in str 1 to 3 through
//     DBMS_METADATA.GET_DDL, else built from the dictionary (DBA_SOURCE for
//     a program, DBA_TAB_COLUMNS for a table).
//   "TEXT": the text in gst_parm.str 1 itself (f_com_showtext).
// The text shows in the multi-line edit `mle_text`; the title says what it is.
// The window reads the record in `open` and clears it.

#include <string>

#include "host/runtime/controls.h"
#include "host/runtime/window.h"

namespace orvex::app {

class w_com_showtext : public rt::Window {
 public:
  rt::StaticText st_title{"st_title"};
  rt::MultiLineEdit mle_text{"mle_text"};
  rt::CommandButton cb_copy{"cb_copy"};
  rt::CommandButton cb_close{"cb_close"};

  void create() override;
  void open() override;
  void cb_copy_clicked();
  void cb_close_clicked();

  // What was asked for: the source kind and the names read from gst_parm.
  std::string is_source, is_arg1, is_arg2, is_arg3;
};

// The text a source kind gives for the arguments; null when none.
Value showtext_text(const std::string& source, const std::string& arg1, const std::string& arg2,
                    const std::string& arg3);

}  // namespace orvex::app
