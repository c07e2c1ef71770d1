#pragma once
// w_mon_sql: measures what one session does while it runs a SQL statement.
// The session is named by its instance (node) and SID, handed over by the
// session monitor in gst_parm.num 1 and 2 or typed into the two edits. The
// user takes a snapshot of the session's time model, statistics and wait
// events before the run ("1. Begin Snap") and after it ("3. End Snap"); the
// sheet then shows the deltas, with each time figure's and wait event's
// share of the DB time spent in between, and loads the text, the plans and
// the plan statistics of the session's SQL into the tab pages.

#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/controls.h"
#include "host/runtime/value.h"

namespace orvex::tolmar {

class w_mon_sql : public app::w_zr_basesheet {
 public:
  // The session key of the measurement: set by open from the parameters and
  // by every ue_select from the edits; the snapshot buttons read it, never
  // the edits. A record with one element hands over a null SID.
  Value il_node = 0;
  Value il_sid = 0;

  rt::StaticText st_2{"st_2"};
  rt::StaticText st_1{"st_1"};
  rt::EditMask em_node{"em_node"};
  rt::EditMask em_sid{"em_sid"};
  rt::StaticText st_3{"st_3"};
  rt::StaticText st_4{"st_4"};
  rt::StaticText st_5{"st_5"};
  rt::StaticText st_6{"st_6"};
  app::uo_datawindow dw_time{"dw_time"};
  app::uo_datawindow dw_stat{"dw_stat"};
  app::uo_datawindow dw_evnt{"dw_evnt"};
  rt::CommandButton cb_begin{"cb_begin"};
  rt::CommandButton cb_end{"cb_end"};
  app::uo_datawindow dw_time_fr{"dw_time_fr"};
  app::uo_datawindow dw_time_to{"dw_time_to"};
  app::uo_datawindow dw_evnt_fr{"dw_evnt_fr"};
  app::uo_datawindow dw_stat_fr{"dw_stat_fr"};
  app::uo_datawindow dw_evnt_to{"dw_evnt_to"};
  app::uo_datawindow dw_stat_to{"dw_stat_to"};
  rt::Tab tab_sql{"tab_sql"};
  rt::TabPage tp_text{"tp_text"};
  rt::MultiLineEdit mle_text{"mle_text"};
  rt::TabPage tp_plan{"tp_plan"};
  rt::MultiLineEdit mle_plan{"mle_plan"};
  app::uo_datawindow dw_plan{"dw_plan"};
  rt::TabPage tp_xplan{"tp_xplan"};
  rt::MultiLineEdit mle_xplan{"mle_xplan"};
  rt::TabPage tp_stat{"tp_stat"};
  app::uo_datawindow dw_plan_stat{"dw_plan_stat"};
  rt::StaticText st_7{"st_7"};
  rt::CommandButton cb_1{"cb_1"};

  // --- scripts ------------------------------------------------------------
  void create() override;
  void open() override;
  void ue_postopen() override;
  void ue_select() override;
  void resize(unsigned long sizetype, int newwidth, int newheight) override;
  void cb_begin_clicked();
  void cb_end_clicked();

 private:
  enum class Kind { Time, Event, Stat };
  // One block of the measurement: its before, after and result grids and the
  // names of its name and value columns.
  struct Block {
    Kind kind;
    app::uo_datawindow& before;
    app::uo_datawindow& after;
    app::uo_datawindow& result;
    const char* name_column;
    const char* value_column;
  };
  // The matching pass of one block: the after snapshot against the before
  // one, by name, into the result grid, which then gets its own filter and
  // sort. The time model's pass sets the DB time delta before any row is
  // added, so that every row gets its share; the statistics' pass sets the
  // logical reads delta.
  void wf_match(const Block& block, double& ld_elap_sec, double& ld_buffer);
  // The delta of the after grid's row against the before snapshot's rows
  // 1 to `before_rows`.
  Value wf_delta(const Block& block, long row, long before_rows) const;
  // The title: the menu item's text, with the SID when the session was found.
  void wf_set_title();
};

}  // namespace orvex::tolmar
