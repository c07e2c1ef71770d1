/*
 * Runs a cursor list and five detail pages for one SQL ID, loading a page's data when it is
 * needed. ue_select takes over the typed SQL ID, refreshes the bind summary, retrieves the list,
 * then the SQL text and the worksheet record. A row change reaches dw_base_rowfocuschanged, which
 * loads the plan, ASH or bind page that is_active_tab names; a page or plan format change posts
 * the same event, so loading has one path. is_data_cls decides the list's dataobject, its
 * arguments and the key columns read from its rows, so it has to change together with the
 * dataobject. The copy buttons are shared by several pages and choose their action by
 * is_active_tab.
 */
#include "sennic/sql_analysis/w_sql_analysis.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/query.h"
#include "host/app/shell_open.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/sys_privilege.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"
#include "host/runtime/keys.h"
#include "host/runtime/runtime.h"
#include "host/runtime/text_file.h"
#include "sennic/sql_analysis/sql_analysis_caller.sql.h"

namespace orvex::sennic {

namespace {

// A size as the form's 16-bit integers hold it.
int i16(long v) { return static_cast<std::int16_t>(v); }

// A period text of the opening record as "yyyymmddhhmm": ten digits are an
// hour (minute 00), eight a day (00:00).
Value full_period(const Value& text) {
  // A null or a value that isn't text has no digits to complete and goes back as it came.
  if (!text.is_text()) return text;
  const std::string& t = text.as_text();
  // Both the digit test and the length must fit before anything is appended: "2024011509" becomes
  // "202401150900" and "20240115" becomes "202401150000". A twelve-digit text is complete already
  // and, like an empty one, falls through unchanged.
  const bool digits = t.find_first_not_of("0123456789") == std::string::npos;
  if (digits && t.size() == 10) return Value(t + "00");
  if (digits && t.size() == 8) return Value(t + "0000");
  return text;
}

// A bind value as the copies write it: null and the text NULL are empty.
std::string copied_value(const Value& v) {
  // The comparison is exact, so a bind that really holds the four capitals NULL is copied as empty
  // too, while "null" in small letters is kept.
  const std::string t = v.to_string();
  return v.is_null() || t == "NULL" ? std::string() : t;
}

}  // namespace

// The form's look: bold advisor button and tab captions, the search
// controls in the Hangul face, grey group captions, `st_sql_file` as a link,
// and every strip control drawn over the tab control.
void w_sql_analysis::look() {
  const long grey = rt::rgb(128, 128, 128);
  st_2.set_alignment(rt::Alignment::Right);
  for (rt::EditMask* e : {&em_fr_tm, &em_to_tm}) e->set_autoskip(true).set_alignment(rt::Alignment::Center);
  cb_call_sta.set_font(rt::bold_font());
  tab_dtl.set_font(rt::bold_font());
  tab_dtl.set_raggedright(true).set_focusonbuttondown(true);
  sle_pgm_name.set_backcolor(rt::kButtonFaceColor);
  st_3.set_font(rt::Font{.textsize = 8});
  st_1.set_font(rt::bold_font(10)).set_alignment(rt::Alignment::Center);
  for (rt::Control* c : std::initializer_list<rt::Control*>{&st_find, &sle_text, &cb_find})
    c->set_font(rt::malgun_gothic_font());
  for (rt::Control* c : std::initializer_list<rt::Control*>{&gb_1, &gb_plan_display, &gb_4, &st_plan_display})
    c->set_textcolor(grey);
  // The label's present font is copied and only the underline switched on, so its face and size
  // stay as they were.
  rt::Font link = st_sql_file.font();
  link.underline = true;
  st_sql_file.set_font(link).set_textcolor(rt::kLinkColor);
  // These are the background controls. Whatever else controls() returns is raised, so a button
  // newly added to the strip comes to the front by itself, but a new frame or panel meant to lie
  // behind the others has to be listed here.
  const std::initializer_list<const rt::Control*> underneath{&gb_1, &gb_plan_display, &gb_4, &tab_dtl, &st_1, &dw_base};
  for (rt::Control* c : controls())
    if (std::find(underneath.begin(), underneath.end(), c) == underneath.end()) c->set_bringtotop(true);
}

// Builds the form in a fixed order: controls and pages, then dataobjects, then look(), then the
// handlers. look() walks controls(), so a control added after it would miss the raising; the
// handlers come last, so the initial checks and texts are set before a handler of this class is
// attached.
void w_sql_analysis::create() {
  w_zr_basesheet::create();
  set_tag("SQL Analysis");
  set_design_size(6766, 2896);
  is_org_window_title = "SQL Analysis";

  add(st_2, {.text = "SQL ID :", .x = 46, .y = 64, .width = 238, .height = 64});
  add(sle_sql_id, {.x = 302, .y = 56, .width = 635, .height = 80});
  add(rb_now, {.text = "현재(GV$)", .x = 2336, .y = 60, .width = 366, .height = 72});
  // The initial checks repeat the defaults of the fields they stand for: this one is_data_cls
  // "HIST", and rb_t below is_plan_disp_type "TYPICAL". Change a default in both places, because
  // no click handler runs to bring them together.
  add(rb_hist, {.text = "이력(AWR)", .x = 2711, .y = 60, .width = 347, .height = 72}).set_checked(true);
  add(em_fr_tm, {.x = 1001, .y = 56, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true);
  add(em_to_tm, {.x = 1673, .y = 56, .width = 599, .height = 80})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true);
  add(rb_b, {.text = "Basic", .x = 4233, .y = 1292, .width = 219, .height = 68});
  add(rb_t, {.text = "Typical", .x = 4448, .y = 1292, .width = 261, .height = 68}).set_checked(true);
  add(rb_a, {.text = "Advanced", .x = 4713, .y = 1292, .width = 315, .height = 68});
  add(cb_copy, {.text = "Copy SQL Text", .x = 1783, .y = 1272, .width = 571, .height = 92});
  add(cb_call_sta, {.text = "SQL Tuning Advisor", .x = 4864, .y = 24, .width = 622, .height = 124, .enabled = false});
  add(cbx_dup_except, {.text = "Eliminate Duplicated Bind Variables ", .x = 3611, .y = 1280, .width = 942,
                       .height = 72})
      .set_checked(true);
  add(sle_pgm_name, {.x = 3104, .y = 64, .width = 1737, .height = 84});
  add(st_3, {.text = "PL/SQL Program Name", .x = 3122, .y = 4, .width = 544, .height = 56});
  add(gb_1, {.text = "Data 구분", .x = 2304, .y = 0, .width = 786, .height = 148});
  add(gb_plan_display, {.x = 4215, .y = 1248, .width = 850, .height = 120});
  add(tab_dtl, {.x = 41, .y = 1272, .width = 5362, .height = 1348});
  const rt::Design page{.x = 18, .y = 104, .width = 5326, .height = 1228};
  // The five pages share one rectangle; the copy differs in its caption alone.
  auto page_with = [&](const char* caption) {
    rt::Design d = page;
    d.text = caption;
    return d;
  };
  const rt::Font text_font = rt::fixedsys_font();
  tab_dtl.add_page(tp_sql, page_with("SQL Text"));
  tp_sql.add(mle_sql, {.x = 0, .y = 8, .width = 2162, .height = 704}).set_font(text_font);
  for (rt::MultiLineEdit* e : {&mle_sql, &mle_plan})
    e->set_hscrollbar(true).set_vscrollbar(true).set_autohscroll(true).set_autovscroll(true);
  tab_dtl.add_page(tp_plan, page_with("SQL PLAN"));
  // Lies at the same corner as mle_plan and starts hidden. Both are handed to f_com_sqlplan, and
  // cb_find_clicked asks which of them shows by testing mle_plan's visibility.
  tp_plan.add(dw_plan_now, {.x = 0, .y = 0, .width = 1678, .height = 988, .visible = false});
  tp_plan.add(dw_plan, {.x = 1106, .y = 616, .width = 1097, .height = 132});
  tp_plan.add(mle_plan, {.x = 0, .y = 0, .width = 2162, .height = 704}).set_font(text_font);
  tab_dtl.add_page(tp_ash, page_with("ASH"));
  tp_ash.add(dw_ash, {.x = 0, .y = 0, .width = 1678, .height = 516});
  tab_dtl.add_page(tp_bind, page_with("Bind Variable"));
  tp_bind.add(dw_bind_data, {.x = 2834, .y = 0, .width = 2231, .height = 988, .visible = false});
  tp_bind.add(dw_bind, {.x = 0, .y = 0, .width = 3095, .height = 516});
  tab_dtl.add_page(tp_tun, page_with("SQL Tuning"));
  tp_tun.add(dw_tun, {.x = 0, .y = 0, .width = 3456, .height = 1180});
  add(st_find, {.text = "Search :", .x = 2405, .y = 1284, .width = 210, .height = 64});
  add(sle_text, {.x = 2610, .y = 1272, .width = 1193, .height = 88});
  add(cb_find, {.text = "Find (F3)", .x = 3817, .y = 1272, .width = 293, .height = 92});
  add(st_1, {.text = "~", .x = 1595, .y = 68, .width = 82, .height = 64});
  add(cb_copy2, {.text = "Apply SQL Tuning + SQL Text", .x = 2377, .y = 1272, .width = 850, .height = 92,
                 .visible = false});
  add(st_plan_display, {.text = "Plan Display Type", .x = 5074, .y = 1284, .width = 517, .height = 72});
  add(st_sql_file, {.x = 3287, .y = 1288, .width = 2546, .height = 56});
  add(cbx_show_bind, {.text = "Show Bind Variable Summary", .x = 5499, .y = 52, .width = 910, .height = 76});
  add(dw_bind_sum, {.x = 3685, .y = 180, .width = 2441, .height = 508, .visible = false});
  add(gb_4, {.text = "기간", .x = 974, .y = 0, .width = 1317, .height = 148});

  dw_base.move(23, 152);
  dw_base.resize(4379, 1108);
  dw_base.set_dataobject("d_sql_analysis_list");
  dw_base.ib_vresize = false;
  dw_plan_now.set_dataobject("d_com_plan_now");
  dw_plan.set_dataobject("d_sql_analysis_plan");
  dw_ash.set_dataobject("d_sql_analysis_ash");
  dw_bind_data.set_dataobject("d_sql_analysis_bind_data");
  dw_bind.set_dataobject("d_sql_analysis_bind");
  dw_tun.set_dataobject("d_sql_tuning_modify");
  dw_tun.ib_rowselect = false;
  dw_tun.ib_settransobject = false;
  dw_tun.ib_column_click_sort = false;
  dw_bind_sum.set_dataobject("d_sql_analysis_bind_sum");
  look();

  bind(rb_now, "clicked", &w_sql_analysis::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_analysis::rb_hist_clicked);
  // One handler serves the three radios. The pointer r is captured by value because the loop
  // variable is gone when the click comes; the radio it points to is a member of the sheet.
  for (rt::RadioButton* r : {&rb_b, &rb_t, &rb_a})
    r->on("clicked", [this, r](const rt::Args&) -> long {
      rb_plan_display_clicked(*r);
      return 0;
    });
  bind(tab_dtl, "selectionchanged", &w_sql_analysis::tab_dtl_selectionchanged);
  bind(cb_copy, "clicked", &w_sql_analysis::cb_copy_clicked);
  bind(cb_copy2, "clicked", &w_sql_analysis::cb_copy2_clicked);
  bind(cb_call_sta, "clicked", &w_sql_analysis::cb_call_sta_clicked);
  bind(cb_find, "clicked", &w_sql_analysis::cb_find_clicked);
  bind(cbx_show_bind, "clicked", &w_sql_analysis::cbx_show_bind_clicked);
  bind(st_sql_file, "clicked", &w_sql_analysis::st_sql_file_clicked);
  bind(dw_ash, "buttonclicked", &w_sql_analysis::dw_ash_buttonclicked);
  bind(dw_bind, "buttonclicked", &w_sql_analysis::dw_bind_buttonclicked);
  extend(dw_tun, "itemchanged", &w_sql_analysis::dw_tun_itemchanged);
  bind(dw_bind_data, "buttonclicked", &w_sql_analysis::dw_bind_data_buttonclicked);
}

// Fills the search strip either from the opening record or, without one, from the database's date.
// It retrieves nothing itself: ue_select later reads what is set here.
void w_sql_analysis::open() {
  w_zr_basesheet::open();

  if (app::gst_parm.str.upperbound() >= 1) {
    // A slot past the record's end reads as null.
    const Value sql_id = app::gst_parm.str.value(1);
    // The field and sle_sql_id get the same text, so the first ue_select sees no change of SQL ID
    // unless the user edits the box before it.
    is_sql_id = sql_id.to_string();
    is_data_cls = app::gst_parm.str.value(2);
    const Value ls_fr_tm = full_period(app::gst_parm.str.value(3));
    const Value ls_to_tm = full_period(app::gst_parm.str.value(4));

    sle_sql_id.set_text(is_sql_id);
    // Does by hand what rb_now_clicked would do, since the data class came from the record and not
    // from a click. A null or "HIST" class needs nothing here: create() has set up the history
    // list and its radio.
    if (is_now()) {
      dw_base.change_dataobject("d_sql_analysis_list_now");
      rb_now.set_checked(true);
      rb_hist.set_checked(false);
      em_fr_tm.set_enabled(false);
      em_to_tm.set_enabled(false);
      dw_bind.modify("child_number_t.text='Child Number'");
    }
    // The mask puts the twelve digits into the edit's format: "202401150900" becomes "2024-01-15
    // 09:00". That is why shorter periods are completed by full_period first.
    em_fr_tm.set_text(rt::String(ls_fr_tm, "@@@@-@@-@@ @@:@@").to_string());
    em_to_tm.set_text(rt::String(ls_to_tm, "@@@@-@@-@@ @@:@@").to_string());

    // Comes after the four slots have been read, so nothing here depends on what the record holds
    // afterwards.
    app::f_com_parm_init();
  } else {
    // Today by the database's clock, 00:00 to 23:59.
    Value ld_fr_tm, ld_to_tm;
    app::sqlnow.select_into("SELECT TRUNC(SYSDATE), TRUNC(SYSDATE) + 1 - 1 / 24 / 60 FROM DUAL", {},
                            {&ld_fr_tm, &ld_to_tm});
    em_fr_tm.set_text(rt::String(ld_fr_tm, "yyyy-mm-dd hh:mm").to_string());
    em_to_tm.set_text(rt::String(ld_to_tm, "yyyy-mm-dd hh:mm").to_string());
  }
}

// Finishes the setup that depends on the database version and on the user's rights, neither of
// which create() looks at.
void w_sql_analysis::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  dw_plan.settransobject(app::sqlnow);
  dw_plan.set_visible(false);
  // The version's dataobject is put in before settransobject, so that the transaction is given to
  // the one that will be retrieved.
  if (app::gi_db_version == 10) dw_ash.set_dataobject("d_sql_analysis_ash_10g");
  dw_ash.settransobject(app::sqlnow);

  // Two separate gates apply to the advisor button: the tuning option decides whether it shows,
  // the privilege below whether it can be pressed. The worksheet page depends on the option alone.
  cb_call_sta.set_visible(app::gb_sql_tuning);
  tp_tun.set_visible(app::gb_sql_tuning);

  // The ADVISOR privilege of the session's user, however it is granted. A
  // failed query leaves the button disabled.
  cb_call_sta.set_enabled(app::f_com_has_sys_privilege("ADVISOR"));

  // The sheet starts on page 1, and the duplicate box belongs to the bind page;
  // tab_dtl_selectionchanged brings it back there.
  cbx_dup_except.set_visible(false);
}

// Retrieves the sheet for the SQL ID in sle_sql_id. The order matters: compare with the old SQL
// ID, take over the new one, refresh the bind summary, then the list, and last the title, text and
// worksheet record that depend on the list's rows.
void w_sql_analysis::ue_select() {
  // The menu is needed further down for the window title. Testing it first makes the method fail
  // before it has changed anything on the sheet.
  if (menuid() == nullptr) throw rt::RuntimeError(rt::kNullObjectReference, "the sheet has no menu");
  rt::Menu& lm_zr_sheet = *menuid();
  // The value distribution is of one SQL ID's bind position: another SQL ID
  // takes it away.
  if (sle_sql_id.text() != is_sql_id) {
    dw_bind_data.reset();
    dw_bind_data.set_visible(false);
  }
  // Must come after the comparison above, which needs the previous SQL ID, and before the bind
  // summary and the list, which retrieve by this field.
  is_sql_id = sle_sql_id.text();

  // The bind summary follows the SQL ID before the list's new row loads
  // the page showing, so that a bind page loaded now gets this SQL ID's
  // counts.
  cbx_show_bind.trigger_event("clicked");

  // The two list dataobjects take different arguments: the current one just the SQL ID, the
  // history one the period in front of it. This is why a switch of is_data_cls has to swap the
  // dataobject as well.
  const long ll_rows = is_now() ? dw_base.retrieve(is_sql_id)
                                : dw_base.retrieve(rt::DateTimeOf(em_fr_tm.text()),
                                                   rt::DateTimeOf(em_to_tm.text()), is_sql_id);

  is_org_window_title = lm_zr_sheet.item("m_sql.m_sql_analysis").text();
  if (ll_rows > 0) {
    set_keyed_title(is_sql_id);
    // The text and the caller depend on the SQL ID alone, so retrieving the same one again, say
    // for another period, skips both queries.
    if (is_sql_id != is_prev_sql_id) {
      app::f_com_sqltext(is_sql_id, mle_sql);
      Value ls_pgm_name;
      app::sqlnow.select_into(sql_analysis_caller_sql, {app::bind_arg("as_sql_id", db::ArgType::Text, is_sql_id)},
                              {&ls_pgm_name});
      sle_pgm_name.set_text(ls_pgm_name.to_string());
      is_prev_sql_id = is_sql_id;
    }
  } else {
    set_keyed_title("");
    mle_sql.set_text("");
    sle_pgm_name.set_text("");
    // Forgetting the SQL ID makes the next successful retrieval load the text again. If X is
    // found, then X with a period without rows, then X found once more, the third run must refill
    // the fields emptied here.
    is_prev_sql_id = "";
  }

  if (app::gb_sql_tuning) {
    // A result of 1 means the worksheet has a record for this SQL ID, and the link is built from
    // its sql_uid. For any other result, row 1 of dw_tun is prefilled as a new record, which is
    // stored once the user presses the page's command.
    if (app::f_com_tun_sql_get(is_sql_id, dw_tun, 1) == 1) {
      st_sql_file.set_text(app::tuning_sql_folder_text() + dw_tun.getitemstring(1, "sql_uid").to_string() + "-" +
                           is_sql_id + ".sql");
    } else {
      st_sql_file.set_text("");
      dw_tun.setitem(1, "sql_id", is_sql_id);
      dw_tun.setitem(1, "collect_date", Value(rt::runtime().client_now().date_part()));
      // The averages and the schema are taken from the list's last row, not from the selected one.
      // An empty list leaves the three columns as they are.
      const long ll_last = dw_base.rowcount();
      if (ll_last > 0) {
        dw_tun.setitem(1, "avg_time", dw_base.getitemnumber(ll_last, "atime"));
        dw_tun.setitem(1, "avg_gets", dw_base.getitemnumber(ll_last, "agets"));
        dw_tun.setitem(1, "biz_name", dw_base.getitemstring(ll_last, "schema_name"));
      }
      // The caller's name is a proposal: it is put in if there is one and the record has no
      // sql_name yet.
      if (!app::f_com_isnull(sle_pgm_name.text()) && app::f_com_isnull(dw_tun.getitemstring(1, "sql_name")))
        dw_tun.setitem(1, "sql_name", sle_pgm_name.text());
    }
  }
  // A retrieval while the worksheet page shows decides its buttons again.
  if (is_active_tab == 5) wf_worksheet_buttons();
}

// F3 repeats the Find button, but while that button is hidden, as on pages 3 to 5, the key does
// nothing more than the base class gives it.
void w_sql_analysis::key(long key, unsigned long keyflags) {
  w_zr_basesheet::key(key, keyflags);
  if (cb_find.visible() && key == static_cast<long>(rt::KeyCode::F3)) cb_find.trigger_event("clicked");
}

void w_sql_analysis::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // The tab control is sized first because the sizes below are read from it. With the design
  // values, a window 6766 wide gives 6766 - 41 - 50 = 6675 for the tab control, 6625 for the text
  // edits and 6575 for the grids.
  tab_dtl.set_width(i16(newwidth - tab_dtl.x() - 50));
  tab_dtl.set_height(i16(newheight - tab_dtl.y() - 50));
  // Each size from the tab control's, read back for every assignment.
  mle_sql.set_width(i16(tab_dtl.width() - 50));
  mle_sql.set_height(i16(tab_dtl.height() - 50));
  mle_plan.set_width(i16(tab_dtl.width() - 50));
  mle_plan.set_height(i16(tab_dtl.height() - 50));
  for (app::uo_datawindow* g : {&dw_plan_now, &dw_ash, &dw_bind}) {
    g->set_width(i16(tab_dtl.width() - 100));
    g->set_height(i16(tab_dtl.height() - 150));
  }
  dw_bind_data.set_height(i16(tab_dtl.height() - 160));
  dw_tun.set_width(i16(tab_dtl.width() - 100));
  dw_tun.set_height(i16(tab_dtl.height() - 150));
}

// Switches the sheet to the current cursors; the rows themselves come with the next ue_select. The
// period edits are disabled because that retrieval passes no period.
void w_sql_analysis::rb_now_clicked() {
  is_data_cls = "NOW";
  if (dw_base.change_dataobject("d_sql_analysis_list_now")) dw_bind.modify("child_number_t.text='Child Number'");
  em_fr_tm.set_enabled(false);
  em_to_tm.set_enabled(false);
}

void w_sql_analysis::rb_hist_clicked() {
  is_data_cls = "HIST";
  // The bind grid's heading follows the list, because the key passed for its rows is a plan hash
  // value here and a child number under "NOW". It is rewritten when change_dataobject reports
  // true.
  if (dw_base.change_dataobject("d_sql_analysis_list")) dw_bind.modify("child_number_t.text='Plan Hash Value'");
  em_fr_tm.set_enabled(true);
  em_to_tm.set_enabled(true);
}

// --- the detail pages ---------------------------------------------------------

void w_sql_analysis::dw_base_rowfocuschanged(long currentrow) {
  w_zr_basesheet::dw_base_rowfocuschanged(currentrow);
  // The row comes from the list's selection, not from currentrow, so the posted calls and real row
  // changes work alike. Without a selected row the page keeps what it shows.
  const long ll_row = dw_base.getselectedrow(0);
  if (ll_row <= 0) return;

  const Value ls_sql_id = dw_base.getitemstring(ll_row, "sql_id");
  const std::int16_t li_inst_id = integer_of<std::int16_t>(dw_base.getitemnumber(ll_row, "inst_id"));
  switch (is_active_tab) {
    case 2: {
      // The plan is looked up by child number among the current cursors and by plan hash value in
      // the history; the one variable carries either, and is_data_cls tells f_com_sqlplan which it
      // is.
      const Value ld_plan_hash_value = dw_base.getitemnumber(ll_row, is_now() ? "cn" : "phv");
      app::f_com_sqlplan(is_data_cls, ls_sql_id, ld_plan_hash_value, is_plan_disp_type, li_inst_id, mle_plan,
                         dw_plan_now);
      break;
    }
    case 3: {
      // The keys that don't apply to the data class stay 0: "NOW" passes a child number with
      // snapshot and database 0, the history the reverse.
      std::int32_t ll_child_number = 0, ll_snap_id = 0;
      Value ld_dbid = 0;
      if (is_now()) {
        ll_child_number = integer_of<std::int32_t>(dw_base.getitemnumber(ll_row, "cn"));
      } else {
        ld_dbid = dw_base.getitemnumber(ll_row, "dbid");
        ll_snap_id = integer_of<std::int32_t>(dw_base.getitemnumber(ll_row, "snap_id"));
      }
      dw_ash.retrieve(is_data_cls, ls_sql_id, ll_child_number, ll_snap_id, ld_dbid, li_inst_id);
      break;
    }
    case 4: {
      app::uo_datawindow& lbdw_data = dw_bind;
      Value ld_child_number = 0, ld_dbid = 0;
      std::int32_t ll_snap_id = 0;
      if (is_now()) {
        ld_child_number = dw_base.getitemnumber(ll_row, "cn");
      } else {
        ld_child_number = dw_base.getitemnumber(ll_row, "phv");
        ld_dbid = dw_base.getitemnumber(ll_row, "dbid");
        ll_snap_id = integer_of<std::int32_t>(dw_base.getitemnumber(ll_row, "snap_id"));
      }
      const std::string ls_dup_except = cbx_dup_except.checked() ? "Y" : "N";
      const long lbl_cnt = lbdw_data.retrieve(is_data_cls, ls_sql_id, ld_child_number, ll_snap_id, ld_dbid,
                                              li_inst_id, ls_dup_except);
      // The counts below come from dw_bind_sum, which is filled while this box is ticked.
      // ue_select refreshes it before the list for that reason.
      if (!cbx_show_bind.checked()) return;
      const long lbl_cnt_sum = dw_bind_sum.rowcount();
      if (lbl_cnt_sum <= 0) return;
      // Joins the summary to the captured binds by position. A bind row with position 3 searches
      // for "position= 3" and takes over the three figures of the row found; several captures of
      // one position get the same figures, and a position missing from the summary is passed over.
      for (long lbl_row = 1; lbl_row <= lbl_cnt; ++lbl_row) {
        const long lbl_find = dw_bind_sum.find(
            "position= " + rt::String(lbdw_data.getitemnumber(lbl_row, "position")).to_string(), 1, lbl_cnt_sum);
        if (lbl_find <= 0) continue;
        lbdw_data.setitem(lbl_row, "cnt_all", dw_bind_sum.getitemnumber(lbl_find, "count_all"));
        lbdw_data.setitem(lbl_row, "cnt_not_null", dw_bind_sum.getitemnumber(lbl_find, "count_not_null"));
        lbdw_data.setitem(lbl_row, "rate_not_null", dw_bind_sum.getitemnumber(lbl_find, "rate_not_null"));
      }
      break;
    }
    default:
      break;
  }
}

void w_sql_analysis::rb_plan_display_clicked(rt::RadioButton& radio) {
  // The radio's caption is the format's name, so "Typical" is stored as "TYPICAL". Renaming a
  // caption would change what f_com_sqlplan receives.
  is_plan_disp_type = rt::upper(radio.text());
  dw_base.post_event("rowfocuschanged", {Value(dw_base.getselectedrow(0))});
}

// Sets the strip above the pages for the new page, then has the page loaded. What belongs to a
// single page or changes its meaning is hidden first, and the page's case shows its own part
// again.
void w_sql_analysis::tab_dtl_selectionchanged(long, long newindex) {
  // Set before the event at the end is posted, since dw_base_rowfocuschanged chooses what to load
  // by it.
  is_active_tab = static_cast<int>(newindex);
  for (rt::Control* c : std::initializer_list<rt::Control*>{&cb_copy2, &st_sql_file, &st_plan_display,
                                                             &gb_plan_display, &rb_a, &rb_b, &rb_t})
    c->set_visible(false);
  const auto search = [this](bool on) {
    st_find.set_visible(on);
    sle_text.set_visible(on);
    cb_find.set_visible(on);
  };
  switch (is_active_tab) {
    case 1:
      cb_copy.set_visible(true);
      cb_copy.set_text("Copy SQL Text");
      // The worksheet page may have left this shared button disabled, so the pages that need it
      // enable it again.
      cb_copy.set_enabled(true);
      cbx_dup_except.set_visible(false);
      search(true);
      break;
    case 2:
      cb_copy.set_visible(false);
      cbx_dup_except.set_visible(false);
      search(true);
      for (rt::Control* c : std::initializer_list<rt::Control*>{&st_plan_display, &gb_plan_display, &rb_a, &rb_b,
                                                                 &rb_t})
        c->set_visible(true);
      break;
    case 3:
      cb_copy.set_visible(false);
      cbx_dup_except.set_visible(false);
      search(false);
      break;
    case 4:
      cb_copy.set_visible(true);
      cb_copy.set_text("Copy Bind Value");
      cb_copy.set_enabled(true);
      cb_copy2.set_visible(true);
      cb_copy2.set_text("Copy Bind Value Format");
      cb_copy2.set_enabled(true);
      cbx_dup_except.set_visible(true);
      search(false);
      break;
    case 5:
      cb_copy.set_visible(true);
      cb_copy.set_text("Apply SQL Tuning");
      cb_copy2.set_visible(true);
      cb_copy2.set_text("Apply SQL Tuning + SQL Text");
      cbx_dup_except.set_visible(false);
      search(false);
      // Here the buttons depend on the list having rows, so their state is worked out and not
      // simply set to enabled.
      wf_worksheet_buttons();
      st_sql_file.set_visible(true);
      break;
    default:
      break;
  }
  dw_base.post_event("rowfocuschanged", {Value(dw_base.getselectedrow(0))});
}

void w_sql_analysis::wf_worksheet_buttons() {
  const bool rows = dw_base.rowcount() > 0;
  cb_copy.set_enabled(rows);
  cb_copy2.set_enabled(rows);
}

// --- the commands --------------------------------------------------------------

std::string w_sql_analysis::wf_bind_lines(bool with_names) {
  app::uo_datawindow& ldw_bind = dw_bind;
  ldw_bind.setredraw(false);
  long li_row = 0;
  if (!cbx_dup_except.checked()) {
    // Read before the filter, because filtering changes the row numbers. The number is used again
    // once the filter is gone and the grid is sorted anew.
    li_row = ldw_bind.getselectedrow(0);
    ldw_bind.setfilter("rn = 1");
    ldw_bind.filter();
    ldw_bind.sort();
  }
  std::string ls_text;
  // rowcount() now counts the filtered rows, so the captures removed by the filter don't reach the
  // text.
  for (long li_idx = 1; li_idx <= ldw_bind.rowcount(); ++li_idx) {
    if (li_idx > 1) ls_text += enter;
    if (with_names) ls_text += ldw_bind.getitemstring(li_idx, "var_name2").to_string() + " => ";
    ls_text += copied_value(ldw_bind.getitemstring(li_idx, "bind_value"));
  }
  rt::runtime().set_clipboard(ls_text);
  if (!cbx_dup_except.checked()) {
    ldw_bind.setfilter("");
    ldw_bind.filter();
    ldw_bind.sort();
    // The selection is cleared before the remembered row is selected, so that one row is marked as
    // before and not a second one besides.
    ldw_bind.selectrow(0, false);
    if (li_row > 0) ldw_bind.selectrow(li_row, true);
  }
  ldw_bind.setredraw(true);
  return ls_text;
}

void w_sql_analysis::cb_copy_clicked() {
  switch (is_active_tab) {
    case 1:
      // The copy works on the selection, so the whole text is selected first; it stays selected
      // afterwards.
      mle_sql.selecttext(1, rt::Len(mle_sql.text()).as_number());
      mle_sql.copy();
      break;
    case 4:
      wf_bind_lines(false);
      break;
    case 5:
      // The SQL ID is the list's; an empty list has none to store under.
      ii_tun_set = 0;
      if (dw_base.rowcount() < 1) return;
      ii_tun_set = app::f_com_tun_sql_set(dw_base.getitemstring(1, "sql_id"), dw_tun, 1);
      break;
    default:
      break;
  }
}

void w_sql_analysis::cb_copy2_clicked() {
  if (is_active_tab == 4) {
    wf_bind_lines(true);
  } else if (is_active_tab == 5 && dw_base.rowcount() > 0) {
    // Runs the other button's worksheet action first. The store leaves its result in ii_tun_set,
    // and the file writer then takes the file name from the record as it stands after the store.
    cb_copy.trigger_event("clicked");
    wf_write_sql_file();
  }
}

// Writes the statement beside its worksheet record, under sql_uid, a hyphen and sql_id: a uid 12
// and a SQL ID abc give "12-abc.sql". A missing name, a refused name and a failed write end in the
// one message below, each with its own reason.
void w_sql_analysis::wf_write_sql_file() {
  const std::string ls_sql_uid = dw_tun.getitemstring(1, "sql_uid").to_string();
  const std::string ls_sql_id = dw_tun.getitemstring(1, "sql_id").to_string();
  const std::string ls_folder = app::tuning_sql_folder_text();
  const std::string ls_name = ls_sql_uid + "-" + ls_sql_id + ".sql";
  const std::string ls_path = ls_folder + ls_name;
  std::string reason;
  if (ls_sql_uid.empty() || ls_sql_id.empty()) {
    // A store that failed has said why; the missing name is its outcome.
    if (ii_tun_set < 0) return;
    reason = std::string("레코드에 ") + (ls_sql_uid.empty() ? "SQL UID가" : "SQL ID가") + " 없습니다";
  } else {
    try {
      // The names come from the record: they must name a file of the
      // worksheet folder.
      const std::filesystem::path file = app::app_file(ls_folder, ls_name);
      if (rt::write_text_file(file, mle_sql.text(), rt::TextEncoding::Utf16LE, &reason)) {
        // The link gets the path once the file has been written, so after a failure it still shows
        // what it showed before.
        st_sql_file.set_text(ls_path);
        return;
      }
    } catch (const rt::RuntimeError& e) {
      reason = e.what();
    }
  }
  rt::runtime().messagebox("SQL Analysis", "SQL Text 파일을 저장할 수 없습니다.\n" + ls_path + ": " + reason,
                           rt::Icon::StopSign);
}

// Puts a script on the clipboard that purges one cursor from the shared pool; nothing is run here.
// PURGE names the cursor by address and hash value in one string, so address 00AB and hash value
// 123 give '00AB, 123'. The closing slash on its own line makes SQL*Plus execute the block.
void w_sql_analysis::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name != "b_copy") return;
  const std::string ls_address = dw_base.getitemstring(row, "address").to_string();
  const Value ld_hash_value = dw_base.getitemnumber(row, "hash_value");
  const std::string ls_hash_value = rt::String(ld_hash_value).to_string();
  std::string ls_script = "BEGIN" + std::string(enter);
  ls_script += "    SYS.DBMS_SHARED_POOL.PURGE('" + ls_address + ", " + ls_hash_value + "', 'C');" + enter;
  ls_script += "END;" + std::string(enter);
  ls_script += "/";
  rt::runtime().set_clipboard(ls_script);
}

void w_sql_analysis::cb_call_sta_clicked() {
  const long ll_row = dw_base.getselectedrow(0);
  if (ll_row <= 0) return;
  const Value ls_sql_id = dw_base.getitemstring(ll_row, "sql_id");
  // The current cursors belong to no snapshot, so a null goes in place of snap_id.
  app::open_sql_advisor(ls_sql_id, is_data_cls, is_now() ? Value() : dw_base.getitemnumber(ll_row, "snap_id"));
}

// Finds the next match, ignoring case, and selects it. In "select a from a" a search for "a"
// selects position 8 and continues from 9, then finds 15 and continues from 16; the third press
// finds nothing, drops the selection and returns to 1, so a fourth starts from the top.
void w_sql_analysis::cb_find_clicked() {
  rt::MultiLineEdit* edit = nullptr;
  if (is_active_tab == 1) edit = &mle_sql;
  else if (is_active_tab == 2 && mle_plan.visible()) edit = &mle_plan;
  if (edit == nullptr) return;

  const Value ls_text = rt::Upper(edit->text());
  const Value ls_find = rt::Upper(sle_text.text());
  ii_len = static_cast<int>(rt::Len(sle_text.text()).as_number());
  // An empty search text is treated as not found, without calling Pos.
  const long p = ii_len > 0 ? static_cast<long>(rt::Pos(ls_text, ls_find, ii_pos).as_number()) : 0;
  if (p > 0) {
    edit->selecttext(p, ii_len);
    edit->setfocus();
    ii_pos = static_cast<int>(p + ii_len);
  } else {
    edit->selecttext(edit->selectedstart(), 0);
    edit->setfocus();
    ii_pos = 1;
  }
}

// Keeps the summary in step with is_sql_id. ue_select triggers this handler as well, so it must
// work from the box's present state and not assume that it has just changed.
void w_sql_analysis::cbx_show_bind_clicked() {
  if (cbx_show_bind.checked()) {
    dw_bind_sum.retrieve(is_sql_id);
    dw_bind_sum.set_visible(true);
  } else {
    dw_bind_sum.reset();
    dw_bind_sum.set_visible(false);
  }
}

unsigned long w_sql_analysis::shellexecutea(unsigned long, const std::string&, const std::string& lpfile,
                                            const std::string&, const std::string&, int) {
  // Cleared first, so that a reason left by an earlier file can't appear with this one. The two
  // results lie on either side of 32, the limit the Windows function uses for success.
  is_open_error.clear();
  return app::shell_open(lpfile, &is_open_error) ? 42 : 2;
}

void w_sql_analysis::st_sql_file_clicked() {
  const std::string ls_file = st_sql_file.text();
  // ue_select empties the label when the SQL ID has no worksheet record, and then there is no file
  // to open.
  if (app::f_com_isnull(ls_file)) return;
  if (shellexecutea(0, "open", ls_file, "", "", 10) <= 32)
    rt::runtime().messagebox("SQL Analysis", "파일을 열 수 없습니다.\n" + ls_file + ": " + is_open_error,
                             rt::Icon::Exclamation);
}

void w_sql_analysis::dw_ash_buttonclicked(long row, long, std::string dwo_name) {
  if (row < 1) return;
  if (dwo_name != "b_session" && dwo_name != "b_blocking") return;
  const long ll_row = dw_base.getselectedrow(0);
  if (ll_row <= 0) return;
  const Value fr = dw_base.getitemdatetime(ll_row, "fr_dtm");
  const Value to = dw_base.getitemdatetime(ll_row, "to_dtm");
  // A session is looked up on the instance of the list's row. A blocking session may run on
  // another instance, so its instance is read from the sample itself; the period is that of the
  // list's row in both cases.
  if (dwo_name == "b_session")
    app::open_ana_ash(is_data_cls, fr, to, dw_base.getitemnumber(ll_row, "inst_id"),
                      dw_ash.getitemnumber(row, "session_id"));
  else
    app::open_ana_ash(is_data_cls, fr, to, dw_ash.getitemnumber(row, "blocking_inst_id"),
                      dw_ash.getitemnumber(row, "blocking_session"));
}

void w_sql_analysis::dw_tun_itemchanged(long row, std::string dwo_name, std::string data) {
  if (dwo_name != "sql_status") return;
  if (data == "Tuning" || data == "Apply") {
    // A date already there is kept, so going from "Tuning" to "Apply" leaves the day on which the
    // tuning began. A status not named in either branch leaves the date alone.
    if (dw_tun.getitemdatetime(row, "tun_date").is_null())
      dw_tun.setitem(row, "tun_date", Value(rt::runtime().client_now().date_part()));
  } else if (data == "Collect" || data == "Analysis" || data == "Hold") {
    if (!dw_tun.getitemdatetime(row, "tun_date").is_null()) dw_tun.setitem(row, "tun_date", Value());
  }
}

void w_sql_analysis::dw_bind_buttonclicked(long row, long, std::string dwo_name) {
  if (row < 1 || dwo_name != "b_data") return;
  const std::int32_t ll_position = integer_of<std::int32_t>(dw_bind.getitemnumber(row, "position"));
  // Retrieves by the sheet's SQL ID and the bind's position. The panel then stays open until its
  // close button is pressed or ue_select finds another SQL ID in the box.
  dw_bind_data.retrieve(is_sql_id, ll_position);
  dw_bind_data.set_visible(true);
}

void w_sql_analysis::dw_bind_data_buttonclicked(long, long, std::string dwo_name) {
  if (dwo_name == "b_close") dw_bind_data.set_visible(false);
}

ORVEX_WINDOW_HANDED_OVER(w_sql_analysis, "a SQL ID", "every SQL list (in w_mon_session the row button b_sql)")

}  // namespace orvex::sennic
