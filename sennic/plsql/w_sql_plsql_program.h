#pragma once
// w_sql_plsql_program: one stored PL/SQL program. The upper grid shows the
// program object with a summary of its SQL in the shared pool, the middle
// one the anonymous blocks in the shared pool that call it, the lower one
// the SQL it issues. In "NOW" the lists hold the cursors last active in the
// period with their shared-pool figures; in "HIST" every cursor, with the
// workload repository's figures over the period merged in by SQL ID (blank
// where the repository holds none for it). A program is chosen by typing
// the beginning of its name or through the program list, and each choice
// retrieves; the data class, the period and "Program 수행기록 조회" take
// effect at the next choice.
//
// Choices beyond the form: the program's own row shows even when none of
// its SQL is in the shared pool; a block calls the program when its text
// names it as a whole name, in any case; a period edit that holds no
// complete date and time is named in a message and nothing is retrieved or
// handed over; the repository's figures are read in parts of at most 1000
// SQL IDs (Oracle's limit of an IN list); row actions on a row the grid does
// not hold do nothing.

#include <string>
#include <vector>

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"

namespace orvex::sennic {

class w_sql_plsql_program : public app::w_zr_basesheet {
 public:
  rt::StaticText st_2{"st_2"};
  rt::SingleLineEdit sle_program_name{"sle_program_name"};
  rt::StaticText st_1{"st_1"};
  rt::StaticText st_3{"st_3"};
  app::uo_datawindow dw_sql{"dw_sql"};
  rt::RadioButton rb_now{"rb_now"};
  rt::RadioButton rb_hist{"rb_hist"};
  rt::EditMask em_fr_tm{"em_fr_tm"};
  rt::EditMask em_to_tm{"em_to_tm"};
  rt::CommandButton cb_object_name{"cb_object_name"};
  app::uo_datawindow dw_sql_hist{"dw_sql_hist"};
  rt::StaticText st_5{"st_5"};
  app::uo_datawindow dw_pgm{"dw_pgm"};
  app::uo_datawindow dw_pgm_hist{"dw_pgm_hist"};
  rt::CheckBox cbx_pgm_ret{"cbx_pgm_ret"};
  rt::GroupBox gb_1{"gb_1"};
  rt::StaticText st_4{"st_4"};
  rt::GroupBox gb_4{"gb_4"};

  // The chosen program: its name (as the dictionary or the program list
  // gives it) and its object id; empty and null until one is chosen.
  std::string is_program_name;
  Value id_program_id;
  // "NOW" or "HIST".
  std::string is_data_cls = "NOW";

  // The most SQL IDs one history retrieval takes: Oracle refuses a longer
  // IN list (ORA-01795).
  static constexpr std::size_t kHistoryPart = 1000;

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_select() override;

  void sle_program_name_modified();
  void cb_object_name_clicked();
  void rb_now_clicked();
  void rb_hist_clicked();
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override;
  void dw_sql_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  void dw_pgm_buttonclicked(long row, long actionreturncode, std::string dwo_name);
  void dw_sql_ue_callmenu(std::string as_calltype, long al_row);
  void dw_pgm_ue_callmenu(std::string as_calltype, long al_row);

 private:
  // The period the edits show; false, with a message naming the edit, when
  // one holds no complete date and time.
  bool read_period(Value& fr, Value& to);
  // Retrieves the hidden grid with the SQL IDs, in parts of at most
  // kHistoryPart; the rows of every part, or -1 when a part fails.
  long hist_retrieve(app::uo_datawindow& hist, const std::vector<Value>& sql_ids, const Value& fr, const Value& to);
  // Replaces the statistics of each row of `list` by the repository's for
  // its SQL ID over the period, or blanks them where the repository has none.
  void merge_history(app::uo_datawindow& list, app::uo_datawindow& hist, long rows, const Value& fr,
                     const Value& to, const std::vector<std::string>& columns);
  void list_buttonclicked(app::uo_datawindow& grid, long row, const std::string& dwo_name);
  void list_callmenu(app::uo_datawindow& grid, const std::string& as_calltype, long al_row);
};

}  // namespace orvex::sennic
