/*
 * Shows one PL/SQL program with the anonymous blocks that call it and the SQL it contains. A typed
 * name or the pick list sets the program's name and ID and then triggers ue_select, which checks
 * the period and fills the three visible grids. In "HIST" the two lists are retrieved first and
 * merge_history then overwrites their figures from hidden history grids, matched by SQL ID. The
 * radio buttons only set is_data_cls, which the next retrieval and the row actions read.
 */
#include "sennic/plsql/w_sql_plsql_program.h"

#include <algorithm>

#include "host/app/f_com_search.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/query.h"
#include "host/datawindow/expression.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::sennic {

namespace {

const char* const kTitle = "PL/SQL Program";

// The columns the history merge writes, in the order it writes them.
const std::vector<std::string> kSqlMerged = {"plan_count", "fr_time", "to_time", "schema_name", "module",
                                             "atime",      "agets",   "aread",   "arows",       "sexec",
                                             "stime",      "sgets",   "sread",   "srows"};
// Unlike kSqlMerged this leaves out plan_count, arows and srows, which keep their retrieved
// values. A name listed here must exist in both the list and its history grid, since the merge
// reads and writes under the same name.
const std::vector<std::string> kPgmMerged = {"fr_time", "to_time", "schema_name", "module", "atime", "agets",
                                             "aread",   "sexec",   "stime",       "sgets",  "sread"};

}  // namespace

void w_sql_plsql_program::create() {
  w_zr_basesheet::create();
  set_tag(kTitle);
  set_title(kTitle);
  set_design_size(5266, 2324);
  set_minbox(false);
  set_clientedge(true);
  // No program is chosen when the sheet opens, so there is nothing to retrieve yet.
  ib_start_retrieve = false;

  add(st_2, {.text = "Program Name :", .x = 50, .y = 40, .width = 411, .height = 72});
  add(sle_program_name, {.x = 480, .y = 36, .width = 1097, .height = 84, .taborder = 20});
  add(st_1, {.text = "<Program Info>", .x = 37, .y = 160, .width = 635, .height = 56}).set_font(rt::bold_font());
  add(st_3, {.text = "<Program SQL>", .x = 27, .y = 908, .width = 635, .height = 56}).set_font(rt::bold_font());
  add(dw_sql, {.x = 27, .y = 968, .width = 3095, .height = 900, .taborder = 20});
  dw_sql.set_dataobject("d_sql_plsql_program_sql_now");
  dw_sql.ib_vresize = true;
  dw_sql.ib_hresize = true;
  // The checked button has to agree with the starting value of is_data_cls, which changes only
  // when a button is clicked.
  add(rb_now, {.text = "현재(GV$)", .x = 3067, .y = 60, .width = 366, .height = 72}).set_checked(true);
  add(rb_hist, {.text = "이력(AWR)", .x = 3442, .y = 60, .width = 347, .height = 72});
  add(em_fr_tm, {.x = 1733, .y = 56, .width = 599, .height = 80, .taborder = 30})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_tm, {.x = 2405, .y = 56, .width = 599, .height = 80, .taborder = 40})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(cb_object_name, {.text = "...", .x = 1577, .y = 40, .width = 87, .height = 80, .taborder = 50});
  add(dw_sql_hist, {.x = 3355, .y = 1016, .width = 594, .height = 744, .visible = false, .taborder = 30});
  dw_sql_hist.set_dataobject("d_sql_plsql_program_sql_hist");
  add(st_5, {.text = "<Program>", .x = 27, .y = 472, .width = 635, .height = 56}).set_font(rt::bold_font());
  add(dw_pgm, {.x = 27, .y = 532, .width = 3099, .height = 360, .taborder = 20});
  dw_pgm.set_dataobject("d_sql_plsql_program_pgm_now");
  dw_pgm.ib_hresize = true;
  add(dw_pgm_hist, {.x = 3323, .y = 476, .width = 571, .height = 480, .visible = false, .taborder = 40});
  // The same data object as dw_sql_hist: history is looked up by SQL ID alone, so one query serves
  // cursors and blocks, and a change to it affects both merges.
  dw_pgm_hist.set_dataobject("d_sql_plsql_program_sql_hist");
  add(cbx_pgm_ret, {.text = "Program 수행기록 조회", .x = 695, .y = 460, .width = 640, .height = 72})
      .set_checked(true);
  add(gb_1, {.text = "Data 구분", .x = 3035, .width = 786, .height = 148});
  add(st_4, {.text = "~", .x = 2322, .y = 68, .width = 82, .height = 64}).set_font(rt::bold_font());
  add(gb_4, {.text = "기간", .x = 1705, .width = 1317, .height = 148});

  // dw_base comes from the base sheet, so it is placed and adjusted here rather than added. It
  // shows a single program, hence no row selection and no scrolling.
  dw_base.move(37, 220);
  dw_base.resize(3643, 236);
  dw_base.set_dataobject("d_sql_plsql_program_info");
  dw_base.ib_vresize = false;
  dw_base.ib_rowselect = false;
  dw_base.hsplitscroll = false;
  dw_base.livescroll = false;
  dw_base.controlmenu = dw_base.hscrollbar = dw_base.vscrollbar = false;

  bind(sle_program_name, "modified", &w_sql_plsql_program::sle_program_name_modified);
  bind(cb_object_name, "clicked", &w_sql_plsql_program::cb_object_name_clicked);
  bind(rb_now, "clicked", &w_sql_plsql_program::rb_now_clicked);
  bind(rb_hist, "clicked", &w_sql_plsql_program::rb_hist_clicked);
  bind(dw_sql, "buttonclicked", &w_sql_plsql_program::dw_sql_buttonclicked);
  bind(dw_pgm, "buttonclicked", &w_sql_plsql_program::dw_pgm_buttonclicked);
  bind(dw_sql, "ue_callmenu", &w_sql_plsql_program::dw_sql_ue_callmenu);
  bind(dw_pgm, "ue_callmenu", &w_sql_plsql_program::dw_pgm_ue_callmenu);
}

void w_sql_plsql_program::open() {
  w_zr_basesheet::open();
  // The seven whole days before today and today up to 23:59, by the
  // database server's clock.
  Value ldt_fr_tm, ldt_to_tm;
  // One statement yields both ends, so they rest on the same SYSDATE even around midnight. 1 / 24
  // / 60 is one minute: on 15 March the end is 16 March 00:00 less a minute, 15 March 23:59.
  app::sqlnow.select_into("SELECT TRUNC(SYSDATE) - 7, TRUNC(SYSDATE) + 1 - 1 / 24 / 60 FROM DUAL", {},
                          {&ldt_fr_tm, &ldt_to_tm});
  em_fr_tm.set_text(rt::String(ldt_fr_tm, "yyyy-mm-dd hh:mm").to_string());
  em_to_tm.set_text(rt::String(ldt_to_tm, "yyyy-mm-dd hh:mm").to_string());
  sle_program_name.setfocus();
}

// Returns false after naming the first incomplete end, the start before the end. fr may already be
// written by then, so callers use the two values only on true.
bool w_sql_plsql_program::read_period(Value& fr, Value& to) {
  for (const auto& [edit, out, name] : {std::tuple{&em_fr_tm, &fr, "시작"}, std::tuple{&em_to_tm, &to, "종료"}}) {
    const Value v = edit->value();
    if (!v.is_stamp()) {
      rt::runtime().messagebox(kTitle,
                               std::string("조회 기간의 ") + name +
                                   " 일시를 yyyy-mm-dd hh:mm 형식으로 모두 입력해주십시오.",
                               rt::Icon::Exclamation);
      return false;
    }
    *out = Value::datetime(v.as_datetime());
  }
  return true;
}

// The period is checked before any grid is touched, so a refused period leaves the earlier results
// whole.
void w_sql_plsql_program::ue_select() {
  Value ldt_fr_tm, ldt_to_tm;
  if (!read_period(ldt_fr_tm, ldt_to_tm)) return;

  // Neither period nor data class is passed: the information row covers all of the program's
  // cursors.
  dw_base.retrieve(id_program_id);

  if (cbx_pgm_ret.checked()) {
    // Redrawing stays off until the merge is done; otherwise the shared pool's figures would flash
    // up before the history replaces them.
    dw_pgm.setredraw(false);
    // Blocks are found by the program's name in their text, while the SQL list below goes by the
    // program's ID. The two fields must therefore describe the same object.
    const long ll_now_cnt = dw_pgm.retrieve(Value(is_program_name), Value(is_data_cls), ldt_fr_tm, ldt_to_tm);
    if (is_data_cls == "HIST" && ll_now_cnt > 0)
      merge_history(dw_pgm, dw_pgm_hist, ll_now_cnt, ldt_fr_tm, ldt_to_tm, kPgmMerged);
    dw_pgm.setredraw(true);
  } else {
    // Without this the blocks of the program chosen before would remain beside the new one's SQL.
    dw_pgm.reset();
  }

  dw_sql.setredraw(false);
  const long ll_now_cnt = dw_sql.retrieve(id_program_id, Value(is_data_cls), ldt_fr_tm, ldt_to_tm);
  if (is_data_cls == "HIST" && ll_now_cnt > 0)
    merge_history(dw_sql, dw_sql_hist, ll_now_cnt, ldt_fr_tm, ldt_to_tm, kSqlMerged);
  dw_sql.setredraw(true);
}

// Fills hist for all the SQL IDs and returns its row count, or a negative number as soon as one
// part fails. A list longer than kHistoryPart is cut up: kHistoryPart + 1 IDs take two retrievals,
// the second with a single ID.
long w_sql_plsql_program::hist_retrieve(app::uo_datawindow& hist, const std::vector<Value>& sql_ids,
                                        const Value& fr, const Value& to) {
  if (sql_ids.size() <= kHistoryPart) return hist.retrieve(sql_ids, fr, to);
  // Each part's rows are gathered aside, since each retrieval replaces the
  // grid's rows, and come back together at the end.
  dw::DataWindow gathered;
  // The same data object gives both sides the same columns, which the row copies rely on.
  gathered.set_dataobject(hist.dataobject());
  for (std::size_t first = 0; first < sql_ids.size(); first += kHistoryPart) {
    const std::size_t last = std::min(sql_ids.size(), first + kHistoryPart);
    const std::vector<Value> part(sql_ids.begin() + static_cast<std::ptrdiff_t>(first),
                                  sql_ids.begin() + static_cast<std::ptrdiff_t>(last));
    const long n = hist.retrieve(part, fr, to);
    // A failed part ends the whole reading; what was gathered is dropped, so the caller does not
    // merge half a history.
    if (n < 0) return n;
    if (n > 0) hist.rowscopy(1, n, dw::Buffer::Primary, gathered, 0, dw::Buffer::Primary);
  }
  // hist still holds the rows of the last part, which are among the gathered ones too and would
  // otherwise appear twice.
  hist.reset();
  if (gathered.rowcount() > 0)
    gathered.rowscopy(1, gathered.rowcount(), dw::Buffer::Primary, hist, 0, dw::Buffer::Primary);
  return hist.rowcount();
}

// Overwrites the given columns in the first `rows` rows of list and leaves its other columns
// alone. `rows` is the count the list's own retrieval has just returned.
void w_sql_plsql_program::merge_history(app::uo_datawindow& list, app::uo_datawindow& hist, long rows,
                                        const Value& fr, const Value& to, const std::vector<std::string>& columns) {
  std::vector<Value> lsa_sql_id;
  lsa_sql_id.reserve(static_cast<std::size_t>(rows));
  for (long r = 1; r <= rows; ++r) lsa_sql_id.push_back(list.getitemstring(r, "sql_id"));
  const long ll_hist_cnt = hist_retrieve(hist, lsa_sql_id, fr, to);

  // A row whose SQL ID the repository holds nothing for in the period shows
  // no figures rather than the shared pool's, which would pass for the
  // period's; so does every row when the history could not be read.
  for (long r = 1; r <= rows; ++r) {
    const Value& ls_sql_id = lsa_sql_id[static_cast<std::size_t>(r - 1)];
    long ll_hist_row = 0;
    // The search runs only over rows that exist, and a null SQL ID is not searched for. quote_text
    // turns the ID into a literal, so a quote inside it cannot alter the expression.
    if (ll_hist_cnt > 0 && !ls_sql_id.is_null())
      ll_hist_row = hist.find("sql_id = " + dw::quote_text(ls_sql_id.to_string()), 1, ll_hist_cnt);
    for (const std::string& c : columns) {
      if (ll_hist_row > 0) {
        list.setitem(r, c, hist.getitem(ll_hist_row, c));
      } else {
        list.setitem(r, c, Value());
      }
    }
  }
}

void w_sql_plsql_program::sle_program_name_modified() {
  const std::string ls_program_name = sle_program_name.text();
  if (app::f_com_isnull(Value(ls_program_name))) return;
  Value ll_count = 0, ls_found, ld_program_id;
  // The aggregates return one row even when nothing matches, with a count of 0. The two MAX values
  // belong to the same object only when the count is 1: "P_R" gives P_RUN with its ID, while a
  // package and its body count as two.
  app::sqlnow.select_into(
      "SELECT COUNT(*) AS OBJECT_COUNT, MAX(OBJECT_NAME), MAX(OBJECT_ID) FROM DBA_OBJECTS "
      "WHERE OBJECT_NAME LIKE :as_program_name || '%'",
      {app::bind_arg("as_program_name", db::ArgType::Text, Value(ls_program_name))},
      {&ll_count, &ls_found, &ld_program_id});
  if (ll_count.is_number() && ll_count.as_number() == 1) {
    sle_program_name.set_text(ls_found.to_string());
    is_program_name = ls_found.to_string();
    id_program_id = ld_program_id;
    trigger_event("ue_select");
  } else {
    // None or several: the pick list opens on the text still in the edit.
    cb_object_name.trigger_event("clicked");
  }
}

void w_sql_plsql_program::cb_object_name_clicked() {
  // The list names each program by its bare name, which the calling blocks'
  // text is searched for.
  app::f_com_search("PROGRAMNAME", Value(sle_program_name.text()), Value(""), app::ProgramNames::Bare);
  // The list answers through two globals: the message tells whether a choice was made, and the
  // parameter record holds the name in slot 1 and the object ID in slot 2. On a cancel the method
  // leaves before touching either the program or the record.
  const Value ls_data(rt::runtime().message().string_parm);
  if (app::f_com_isnull(ls_data)) return;
  const std::string name = app::gst_parm.str.value(1).is_null() ? "" : app::gst_parm.str.value(1).to_string();
  sle_program_name.set_text(name);
  is_program_name = name;
  id_program_id = rt::Dec(app::gst_parm.str.value(2));
  // Cleared only after both slots have been read, and before ue_select starts.
  app::f_com_parm_init();
  trigger_event("ue_select");
}

// Nothing is retrieved here: the rows on screen keep their figures until the next ue_select, while
// the row actions follow the new data class at once.
void w_sql_plsql_program::rb_now_clicked() {
  if (rb_now.checked()) is_data_cls = "NOW";
}

void w_sql_plsql_program::rb_hist_clicked() {
  if (rb_hist.checked()) is_data_cls = "HIST";
}

void w_sql_plsql_program::dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) {
  w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
  if (dwo_name != "b_source" && dwo_name != "b_get_ddl") return;
  // The buttons stand in the summary band, after the one row: a click there
  // acts on that row. Without a row there is nothing to show.
  if (row == 0) row = dw_base.rowcount();
  if (row < 1 || row > dw_base.rowcount()) return;
  app::open_object_text(dwo_name == "b_source" ? "DBA_SOURCE" : "GET_DDL", dw_base.getitemstring(row, "owner"),
                        dw_base.getitemstring(row, "object_name"), dw_base.getitemstring(row, "object_type"));
}

void w_sql_plsql_program::list_buttonclicked(app::uo_datawindow& grid, long row, const std::string& dwo_name) {
  // The button takes the same path as the menu entry, so the row check and the hand-over exist
  // once, in list_callmenu.
  if (dwo_name == "b_sql") grid.trigger_event("ue_callmenu", {Value("SQLSTAT"), Value(row)});
}

void w_sql_plsql_program::dw_sql_buttonclicked(long row, long, std::string dwo_name) {
  list_buttonclicked(dw_sql, row, dwo_name);
}

void w_sql_plsql_program::dw_pgm_buttonclicked(long row, long, std::string dwo_name) {
  list_buttonclicked(dw_pgm, row, dwo_name);
}

void w_sql_plsql_program::list_callmenu(app::uo_datawindow& grid, const std::string& as_calltype, long al_row) {
  // Only these two entries depend on this sheet's data class or period; the others go to the
  // shared menu handling.
  if (as_calltype != "SQLTEXT" && as_calltype != "SQLSTAT") {
    callmenu(grid, as_calltype, al_row);
    return;
  }
  // A row the grid does not hold (an empty grid) hands nothing over.
  if (al_row < 1 || al_row > grid.rowcount()) return;
  const Value ls_sql_id = grid.getitemstring(al_row, "sql_id");
  const std::string ls_data_cls = is_data_cls;
  // The text needs no period, so it opens even while a date is incomplete.
  if (as_calltype == "SQLTEXT") {
    app::open_sql_text(ls_sql_id, ls_data_cls == "NOW" ? "GV$SQL" : "DBA_HIST_SQLTEXT");
    return;
  }
  Value fr, to;
  // The edits are read again, so the analysis gets the period shown now, which may differ from the
  // one last retrieved. An incomplete one is reported and nothing opens.
  if (!read_period(fr, to)) return;
  // The period travels as digits: 2024-03-02 13:45 becomes 202403021345.
  app::f_com_sql(ls_sql_id, Value(ls_data_cls), rt::String(fr, "yyyymmddhhmm"), rt::String(to, "yyyymmddhhmm"));
}

void w_sql_plsql_program::dw_sql_ue_callmenu(std::string as_calltype, long al_row) {
  list_callmenu(dw_sql, as_calltype, al_row);
}

void w_sql_plsql_program::dw_pgm_ue_callmenu(std::string as_calltype, long al_row) {
  list_callmenu(dw_pgm, as_calltype, al_row);
}

ORVEX_WINDOW(w_sql_plsql_program)

}  // namespace orvex::sennic
