/*
 * Each action on this sheet reads the date, hour and top-N edits afresh and hands them on as query
 * arguments, so a changed edit takes effect only with the next retrieval, double-click or button.
 * create builds the controls and wires the events; open must follow, because it sets the idw_
 * pointers that ue_select and the graph handlers dereference without a check. ue_select loads the
 * list and three of the tab pages, while the graph page is filled separately, from a double-click
 * on the list. day_of turns both date edits into the day text that the queries share.
 */
#include "halvard/repository/w_ins_mawr_analysis.h"

#include <cstdint>

#include "halvard/repository/mawr_repository.h"
#include "host/app/f_com_replace.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/w_com_graph_type.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

// Turns a null Value into an empty string, so the results of the runtime's string functions can be
// held and joined as plain std::string.
std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

// The layout's arithmetic is the 16-bit integer arithmetic of the form.
int i16(long v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// Columns that say when a snapshot was taken rather than what it measured. The graph cannot plot
// them, so dw_base_doubleclicked falls back to DB_TIME for these names. The match is exact and in
// lower case.
bool is_identity_column(const std::string& name) {
  return name == "snap_id" || name == "snap_date" || name == "snap_day" || name == "snap_hour" ||
         name == "fr_time" || name == "to_time";
}

}  // namespace

std::string w_ins_mawr_analysis::day_of(const rt::EditMask& em) {
  // The edit's date as its mask reads the text; an edit without one (its
  // design text, or emptied) gives no day rather than 1900-01-01.
  const Value d = em.value();
  if (d.is_null()) return {};
  return text_of(rt::String(d, "yyyymmdd"));
}

void w_ins_mawr_analysis::create() {
  w_zr_basesheet::create();
  set_title("DB Time");
  set_design_size(5211, 2948);
  ib_start_retrieve = false;
  ib_change_graph_type = true;
  dw_base.move(27, 156);
  dw_base.resize(3241, 996);
  dw_base.set_dataobject("d_ins_mawr_analysis_list");
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;

  add(st_1, {.text = "Date :", .x = 64, .y = 56, .width = 174, .height = 56}).set_alignment(rt::Alignment::Right);
  add(st_2, {.text = "Hour :", .x = 1189, .y = 56, .width = 174, .height = 56}).set_alignment(rt::Alignment::Right);
  add(em_fr_dt, {.text = "0000-00-00", .x = 247, .y = 44, .width = 411, .height = 84, .taborder = 10})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true)
      .set_alignment(rt::Alignment::Center);
  add(em_to_dt, {.text = "0000-00-00", .x = 745, .y = 44, .width = 411, .height = 84, .taborder = 20})
      .set_mask(rt::MaskType::Date, "yyyy-MM-DD")
      .set_spin(true)
      .set_autoskip(true)
      .set_alignment(rt::Alignment::Center);
  add(em_fr_tm, {.text = "00", .x = 1371, .y = 44, .width = 192, .height = 84, .taborder = 30})
      .set_mask(rt::MaskType::Time, "HH")
      .set_spin(true)
      .set_autoskip(true)
      .set_alignment(rt::Alignment::Center);
  add(em_to_tm, {.text = "23:59", .x = 1659, .y = 44, .width = 192, .height = 84, .taborder = 40})
      .set_mask(rt::MaskType::Time, "HH")
      .set_spin(true)
      .set_autoskip(true)
      .set_alignment(rt::Alignment::Center);
  // Sum starts checked, so the first double-click on the list already has an aggregate to send.
  add(rb_sum, {.text = "Sum", .x = 1934, .y = 56, .width = 197, .height = 72}).set_checked(true);
  add(rb_avg, {.text = "Avg", .x = 2149, .y = 56, .width = 197, .height = 72});
  add(rb_max, {.text = "Max", .x = 2578, .y = 56, .width = 197, .height = 72});
  // Min is added after Max but placed to its left (x 2363 against 2578), so the buttons read Sum,
  // Avg, Min, Max on screen.
  add(rb_min, {.text = "Min", .x = 2363, .y = 52, .width = 197, .height = 72});
  add(gb_node, {.text = "Graph Summay Type", .x = 1911, .y = 0, .width = 901, .height = 140, .taborder = 10})
      .set_textcolor(8421504);  // RGB(128, 128, 128)
  add(em_topn, {.text = "30", .x = 2875, .y = 52, .width = 238, .height = 72, .taborder = 60})
      .set_mask(rt::MaskType::Numeric, "##0")
      .set_spin(true)
      .set_minmax("1~1000")
      .set_alignment(rt::Alignment::Center);
  add(gb_1, {.text = "TOP N", .x = 2853, .y = 0, .width = 311, .height = 140, .taborder = 20});
  add(st_10, {.text = "~", .x = 649, .y = 40, .width = 110, .height = 56})
      .set_alignment(rt::Alignment::Center)
      .set_font(rt::bold_font(12));
  add(st_11, {.text = "~", .x = 1563, .y = 48, .width = 101, .height = 56})
      .set_alignment(rt::Alignment::Center)
      .set_font(rt::bold_font(12));
  add(tab_dtl, {.x = 27, .y = 1160, .width = 3959, .height = 1564, .taborder = 30}).set_raggedright(true).set_focusonbuttondown(true);

  tab_dtl.add_page(tp_grp, {.text = "Graph", .x = 18, .y = 104, .width = 3922, .height = 1444});
  tp_grp.add(dw_grp, {.x = 0, .y = 0, .width = 3328, .height = 1408});
  dw_grp.set_dataobject("d_ins_mawr_analysis_grp");
  tab_dtl.add_page(tp_sql, {.text = "TOP SQL", .x = 18, .y = 104, .width = 3922, .height = 1444});
  tp_sql.add(dw_sql, {.x = 0, .y = 12, .width = 3301, .height = 1424});
  dw_sql.set_dataobject("d_ins_mawr_analysis_sql");
  dw_sql.ib_settransobject = false;
  tab_dtl.add_page(tp_tab, {.text = "Table", .x = 18, .y = 104, .width = 3922, .height = 1444});
  tp_tab.add(dw_tab, {.x = 5, .y = 12, .width = 3301, .height = 1424});
  dw_tab.set_dataobject("d_ins_mawr_analysis_tab");
  dw_tab.ib_settransobject = false;
  tab_dtl.add_page(tp_evt, {.text = "Wait Event", .x = 18, .y = 104, .width = 3922, .height = 1444});
  tp_evt.add(dw_evt, {.x = 0, .y = 12, .width = 3301, .height = 1424});
  dw_evt.set_dataobject("d_ins_mawr_analysis_evt");
  dw_evt.ib_settransobject = false;

  // These handlers are not virtual in the base sheet and must be bound by event name. The list's
  // double-click needs no line here, since dw_base_doubleclicked overrides the base sheet's own
  // method.
  bind(dw_sql, "buttonclicked", &w_ins_mawr_analysis::dw_sql_buttonclicked);
  bind(dw_tab, "doubleclicked", &w_ins_mawr_analysis::dw_tab_doubleclicked);
  bind(tab_dtl, "selectionchanged", &w_ins_mawr_analysis::tab_dtl_selectionchanged);
}

void w_ins_mawr_analysis::destroy() { w_zr_basesheet::destroy(); }

void w_ins_mawr_analysis::open() {
  w_zr_basesheet::open();
  const Value ldt_sysdate = app::f_com_sysdate(0);
  // The text has the same year-month-day layout as the edits' date mask, because set_text takes
  // text and not a date. Both edits get the same value, so the period starts out as a single day.
  const std::string ls_sysdate = text_of(rt::String(ldt_sysdate, "yyyy-mm-dd"));
  em_fr_dt.set_text(ls_sysdate);
  em_to_dt.set_text(ls_sysdate);
  // The pointers are set before the repository check and whatever its result, so later code that
  // goes through them finds the grids even when they stay unbound.
  idw_grp = &dw_grp;
  idw_sql = &dw_sql;
  idw_tab = &dw_tab;
  idw_evt = &dw_evt;
  if (mawr_exist() == 1) {
    dw_base.settransobject(app::sqlnow);
    idw_grp->settransobject(app::sqlnow);
    idw_sql->settransobject(app::sqlnow);
    idw_tab->settransobject(app::sqlnow);
    idw_evt->settransobject(app::sqlnow);
  } else {
    rt::runtime().messagebox("확인", "Manual AWR을 사용할 수 없는 환경입니다");
  }
}

void w_ins_mawr_analysis::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // The tab fills the window from its own corner, less a margin of 50: with a new width of 4100
  // and the tab at x 27, it becomes 4100 - 27 - 50 = 4023 wide.
  tab_dtl.set_width(i16(static_cast<long>(newwidth) - tab_dtl.x() - 50));
  tab_dtl.set_height(i16(static_cast<long>(newheight) - tab_dtl.y() - 50));
  // Before open the page-grid references are not set yet.
  for (dw::DataWindowControl* g : {idw_grp, idw_sql, idw_tab, idw_evt}) {
    if (g == nullptr) continue;
    // The grids take their size from the tab, so the tab has to be sized first. A tab 4023 wide
    // gives grids 3923 wide; the larger deduction in height, 150, leaves room for the tab
    // headings.
    g->set_width(i16(static_cast<long>(tab_dtl.width()) - 100));
    g->set_height(i16(static_cast<long>(tab_dtl.height()) - 150));
  }
}

void w_ins_mawr_analysis::ue_select() {
  // A date edit without a date gives an empty string here, and it is passed to the queries as it
  // is; only the SQL button refuses an empty day.
  const std::string ls_fr_dt = day_of(em_fr_dt);
  const std::string ls_to_dt = day_of(em_to_dt);
  const std::string ls_fr_tm = em_fr_tm.text();
  const std::string ls_to_tm = em_to_tm.text();
  const Value topn = rt::Integer(Value(em_topn.text()));
  // A null number becomes 0, since the queries take a plain number and not a Value.
  const long li_topn = topn.is_null() ? 0 : static_cast<long>(topn.as_number());

  // The list covers the whole period and takes four arguments; the three ranked grids take the
  // top-N limit as a fifth. The order of the arguments has to match the one declared in each
  // dataobject.
  dw_base.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm);
  idw_sql->retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, static_cast<double>(li_topn));
  idw_tab->retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, static_cast<double>(li_topn));
  idw_evt->retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, static_cast<double>(li_topn));

  // The tuning state is looked up row by row and written into the grid after the retrieval, which
  // costs one call per listed SQL: a top N of 30 means up to 30 calls. Rows count from 1, and an
  // empty grid skips the loop.
  for (long li_row = 1; li_row <= idw_sql->rowcount(); ++li_row) {
    const Value ls_sql_id = idw_sql->getitem(li_row, "sql_id");
    idw_sql->setitem(li_row, "sql_status", app::f_com_tun_sql_get_value(ls_sql_id, Value("SQL_STATUS")));
  }
}

void w_ins_mawr_analysis::ue_changegraphtype() {
  w_zr_basesheet::ue_changegraphtype();
  app::open_graph_type(*idw_grp);
}

void w_ins_mawr_analysis::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  // Row numbers start at 1, so a double-click that hit no data row ends here, after the base sheet
  // has had its turn.
  if (row < 1) return;
  const std::string ls_fr_dt = day_of(em_fr_dt);
  const std::string ls_to_dt = day_of(em_to_dt);
  const std::string ls_fr_tm = em_fr_tm.text();
  const std::string ls_to_tm = em_to_tm.text();
  std::string ls_sum_type;
  // The chosen button becomes the aggregate's name for the graph query; with no button checked the
  // name stays empty.
  if (rb_sum.checked())
    ls_sum_type = "SUM";
  else if (rb_avg.checked())
    ls_sum_type = "AVG";
  else if (rb_min.checked())
    ls_sum_type = "MIN";
  else if (rb_max.checked())
    ls_sum_type = "MAX";
  // The clicked column's name, in upper case, is the statistic to graph. A click on snap_hour
  // gives DB_TIME, and the title below is then read from db_time_t, the heading of that column.
  const std::string ls_stat_name =
      is_identity_column(dwo_name) ? std::string("DB_TIME") : text_of(rt::Upper(Value(dwo_name)));
  // Relies on the list's naming rule that a column's heading is the column name in lower case plus
  // "_t". Carriage returns in the heading become spaces to suit a graph title.
  const std::string ls_column_text =
      text_of(app::f_com_replace(Value(dw_base.describe(text_of(rt::Lower(Value(ls_stat_name))) + "_t.Text")),
                                 Value("\r"), Value(" ")));
  // gr_1 is the graph's name inside the grid's dataobject; renaming it there would break this
  // line.
  idw_grp->modify("gr_1.title=" + dw::modify_value(ls_column_text));
  idw_grp->retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, ls_stat_name, ls_sum_type);
}

void w_ins_mawr_analysis::dw_sql_buttonclicked(long row, long, std::string dwo_name) {
  if (row < 1 || dwo_name != "b_sql") return;
  const std::string fr_dt = day_of(em_fr_dt);
  const std::string to_dt = day_of(em_to_dt);
  // A date edit without a date would hand over a period without its day.
  if (fr_dt.empty() || to_dt.empty()) return;
  // The hour edits supply only the hour, so the minutes are added to cover the last hour in full:
  // hours 09 and 18 end the two texts in 0900 and 1859.
  const std::string ls_fr_dtm = fr_dt + em_fr_tm.text() + "00";
  const std::string ls_to_dtm = to_dt + em_to_tm.text() + "59";
  const Value ls_sql_id = rt::String(dw_sql.getitem(row, "sql_id"));
  app::f_com_sql(ls_sql_id, Value("NOW"), Value(ls_fr_dtm), Value(ls_to_dtm));
}

void w_ins_mawr_analysis::dw_tab_doubleclicked(long row, std::string) {
  if (row < 1) return;
  // The owner goes along with the name because tables in different schemas may share a name.
  const Value ls_table_owner = rt::String(dw_tab.getitem(row, "table_owner"));
  const Value ls_table_name = rt::String(dw_tab.getitem(row, "table_name"));
  app::f_com_table(ls_table_owner, ls_table_name);
}

// Changing pages loads nothing: ue_select has filled the SQL, table and event grids together, and
// the graph waits for a double-click on the list.
void w_ins_mawr_analysis::tab_dtl_selectionchanged(long, long) {}

ORVEX_WINDOW(w_ins_mawr_analysis)

}  // namespace orvex::halvard
