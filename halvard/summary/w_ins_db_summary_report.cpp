/*
 * Builds a sheet of seven tabbed grids with period, node and row-limit controls, fills the grids
 * from the database and hands six of them to the workbook export. create lays out the controls and
 * binds the clicks; open then points the idw_ references at the grids and binds the transaction,
 * so the scripts that go through those references need open to have run. The two radio buttons set
 * is_data_cls and swap the objects of three grids, and ue_select picks its argument lists by
 * is_data_cls, so class and objects have to change together.
 */
#include "halvard/summary/w_ins_db_summary_report.h"

#include <algorithm>
#include <cstdint>

#include "halvard/summary/w_ins_db_summary_report_startup.sql.h"
#include "halvard/summary/workbook_export.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

// Three grids have a history and a present object. The history one is retrieved with a date and
// time window, the present one without.
constexpr const char* kPerHist = "d_ins_db_summary_report_per";
constexpr const char* kPerNow = "d_ins_db_summary_report_per_now";
constexpr const char* kSegHist = "d_ins_db_summary_report_seg";
constexpr const char* kSegNow = "d_ins_db_summary_report_seg_now";
constexpr const char* kSqlHist = "d_ins_db_summary_report_sql";
constexpr const char* kSqlNow = "d_ins_db_summary_report_sql_now";

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

// A day offset from the database's date into a date picker; a clock that
// gives no answer leaves the picker as it is.
void set_day(rt::DatePicker& dp, double days) {
  // Counts from the database's today: -7 is a week ago, -1 yesterday.
  const Value d = app::f_com_sysdate(days);
  if (d.is_stamp()) dp.set_value(d.as_datetime());
}

// "09:05" as the window bound "0905": the edit's hours and minutes read as a
// time of day. A text that is no time gives an empty bound, which matches no
// snapshot.
std::string window_bound(const rt::EditMask& em) {
  // The edit has no seconds, so ":00" completes the time: "09:05" becomes "09:05:00" and then
  // "0905".
  return text_of(rt::String(rt::Time(Value(em.text() + ":00")), Value("hhmm")));
}

// The text as a 16-bit integer, 0 for a text that is no number.
std::int16_t integer_text(const std::string& text) {
  const Value v = rt::Integer(Value(text));
  return v.is_null() ? std::int16_t{0} : static_cast<std::int16_t>(v.as_number());
}

// A grid's object for the data class: replaced and bound again only where it
// differs, so a grid that keeps its object keeps its rows.
void use_object(dw::DataWindowControl& grid, const char* name) {
  if (grid.dataobject() == name) return;
  grid.set_dataobject(name);
  // A newly set object has to be given the transaction before the next retrieve.
  grid.settransobject(app::sqlnow);
}

// The busy pointer for the rest of a script.
struct BusyPointer {
  // The initialiser sets the busy pointer and keeps the one it replaced; the destructor puts that
  // one back however the script ends.
  rt::Pointer before = rt::runtime().set_pointer(rt::Pointer::HourGlass);
  ~BusyPointer() { rt::runtime().set_pointer(before); }
};

}  // namespace

void w_ins_db_summary_report::create() {
  w_zr_basesheet::create();
  ib_start_retrieve = false;
  set_design_size(3451, 1846);
  // Placed at x 4023, beyond the design width of 3451; open hides it as well.
  dw_base.move(4023, 12);
  dw_base.resize(361, 208);
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;

  add(tab_dtl, {.x = 18, .y = 232, .width = 3383, .height = 1564, .taborder = 20, .bringtotop = true})
      .set_initial_tab(1);
  tab_dtl.set_raggedright(true).set_focusonbuttondown(true);
  struct Page {
    rt::TabPage& page;
    const char* text;
    dw::DataWindowControl& grid;
    const char* object;
    rt::Design at;
  };
  // The order here is the order of the tabs. Performance, Segment and TOP SQL start with their
  // history objects, which has to agree with rb_hist being the checked button below.
  const Page pages[] = {
      {tp_ins, "Instance", dw_ins, "d_ins_db_summary_report_ins", {.x = 0, .y = 0, .width = 3328, .height = 1408, .taborder = 20}},
      {tp_per, "Performance", dw_per, kPerHist, {.x = 5, .y = 0, .width = 3319, .height = 1396, .taborder = 10}},
      {tp_tps, "초당 DB time", dw_tps, "d_ins_db_summary_report_time_ps", {.x = 5, .y = 0, .width = 3319, .height = 1396, .taborder = 30}},
      {tp_obj, "Object", dw_obj, "d_ins_db_summary_report_obj", {.x = 0, .y = 0, .width = 3323, .height = 1436, .taborder = 10}},
      {tp_seg, "Segment", dw_seg, kSegHist, {.x = 0, .y = 0, .width = 3323, .height = 1436, .taborder = 10}},
      {tp_sql, "TOP SQL", dw_sql, kSqlHist, {.x = 0, .y = 12, .width = 3301, .height = 1364, .taborder = 10}},
      {tp_sta, "통계정보", dw_sta, "d_ins_db_summary_report_stat", {.x = 0, .y = 12, .width = 3301, .height = 1364, .taborder = 20}},
  };
  for (const Page& p : pages) {
    tab_dtl.add_page(p.page, {.text = p.text, .x = 18, .y = 104, .width = 3346, .height = 1444});
    p.page.add(p.grid, p.at).set_dataobject(p.object);
    p.grid.set_title("none");
    p.grid.set_titlebar(false);
    p.grid.set_borderstyle(rt::BorderStyle::Lowered);
    p.grid.hscrollbar = p.grid.vscrollbar = p.grid.livescroll = true;
  }

  const rt::Font separator{.textsize = 12, .weight = 700};
  add(st_1, {.text = "Date :", .x = 32, .y = 56, .width = 160, .height = 56});
  add(st_2, {.text = "Time :", .x = 1111, .y = 56, .width = 165, .height = 56});
  add(em_fr_tm, {.text = "00:00", .x = 1280, .y = 44, .width = 265, .height = 84, .taborder = 40})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_tm, {.text = "23:59", .x = 1600, .y = 44, .width = 265, .height = 84, .taborder = 50})
      .set_mask(rt::MaskType::Time, "HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(cbx_node1, {.text = "1", .x = 1925, .y = 56, .width = 110, .height = 52, .taborder = 0});
  add(cbx_node2, {.text = "2", .x = 2048, .y = 56, .width = 110, .height = 52, .taborder = 0});
  add(cbx_node3, {.text = "3", .x = 2171, .y = 56, .width = 110, .height = 52, .taborder = 0});
  add(rb_now, {.text = "현재(GV$)", .x = 2363, .y = 52, .width = 366, .height = 64, .taborder = 0}).set_checked(false);
  add(rb_hist, {.text = "이력(AWR)", .x = 2734, .y = 52, .width = 357, .height = 64, .taborder = 0}).set_checked(true);
  const DateTime earliest = DateTime::from_civil(1800, 1, 1);
  const DateTime latest = DateTime::from_civil(2999, 12, 31);
  add(dp_fr_dt, {.x = 197, .y = 40, .width = 411, .height = 88, .taborder = 80}).set_range(earliest, latest);
  add(dp_to_dt, {.x = 663, .y = 40, .width = 411, .height = 88, .taborder = 90}).set_range(earliest, latest);
  for (rt::DatePicker* dp : {&dp_fr_dt, &dp_to_dt})
    dp->set_todaysection(true).set_todaycircle(true).set_borderstyle(rt::BorderStyle::Lowered);
  add(cbx_show_data_size, {.text = "Show Data Size", .x = 3145, .y = 48, .width = 457, .height = 72, .taborder = 0})
      .set_checked(false);
  add(em_limit_rows, {.text = "20", .x = 3657, .y = 44, .width = 238, .height = 72, .taborder = 40})
      .set_mask(rt::MaskType::Numeric, "##0")
      .set_spin(true)
      .set_minmax("1~1000");
  add(st_12, {.text = "개", .x = 3904, .y = 56, .width = 64, .height = 56});
  add(cb_report, {.text = "Excel Report Create", .x = 2331, .y = 140, .width = 786, .height = 88, .taborder = 50});
  // Lies over the tab control, which starts at y 232, so open hides it.
  add(hpb_stat, {.x = 2194, .y = 240, .width = 1150, .height = 68}).set_range(0, 100).set_step(10).set_smoothscroll(true);
  add(gb_node, {.text = "node", .x = 1897, .y = 0, .width = 407, .height = 136, .taborder = 30})
      .set_textcolor(8421504);
  add(gb_2, {.text = "Data 구분", .x = 2331, .y = 0, .width = 786, .height = 136, .taborder = 40})
      .set_textcolor(8421504);
  add(gb_4, {.text = "TOP N", .x = 3630, .y = 0, .width = 357, .height = 136, .taborder = 40});
  add(st_10, {.text = "~", .x = 613, .y = 44, .width = 46, .height = 64}).set_font(separator);
  add(st_11, {.text = "~", .x = 1550, .y = 44, .width = 46, .height = 64}).set_font(separator);

  bind(rb_now, "clicked", &w_ins_db_summary_report::rb_now_clicked);
  bind(rb_hist, "clicked", &w_ins_db_summary_report::rb_hist_clicked);
  bind(cb_report, "clicked", &w_ins_db_summary_report::cb_report_clicked);
}

void w_ins_db_summary_report::destroy() { w_zr_basesheet::destroy(); }

void w_ins_db_summary_report::open() {
  w_zr_basesheet::open();
  // From here on resize lays out the grids too: it takes a set idw_ins to mean that all seven are
  // set.
  idw_ins = &dw_ins;
  idw_per = &dw_per;
  idw_tps = &dw_tps;
  idw_obj = &dw_obj;
  idw_seg = &dw_seg;
  idw_sql = &dw_sql;
  idw_sta = &dw_sta;
  dw_base.set_visible(false);
  hpb_stat.set_visible(false);
  // The default window is the seven whole days up to yesterday, from day -7 at 00:00 to day -1 at
  // 23:59.
  set_day(dp_fr_dt, -7);
  set_day(dp_to_dt, -1);
  em_fr_tm.set_text("00:00");
  em_to_tm.set_text("23:59");
  app::f_com_setnode(cbx_node1, cbx_node2, cbx_node3);
  // Has to come before the first retrieve, as create gave the grids objects but no transaction.
  for (dw::DataWindowControl* g : {idw_ins, idw_per, idw_tps, idw_obj, idw_sql, idw_seg, idw_sta})
    g->settransobject(app::sqlnow);
  // An unset global counts as false and leaves the box unchecked, as create made it.
  if (app::gb_show_segment_size.value_or(false)) cbx_show_data_size.set_checked(true);
}

std::vector<dw::DataWindowControl*> w_ins_db_summary_report::page_grids() {
  return {&dw_ins, &dw_per, &dw_tps, &dw_obj, &dw_seg, &dw_sql, &dw_sta};
}

void w_ins_db_summary_report::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // 68 and 282 are the design margins: a sheet of 3451 by 1846 gives 3383 by 1564, as in create.
  // The limit of 0 covers a sheet smaller than its margins.
  tab_dtl.set_width(std::max(0, newwidth - 68));
  tab_dtl.set_height(std::max(0, newheight - 282));
  // Before `open` the references hold nothing: the tab control alone is laid out.
  if (idw_ins == nullptr) return;
  // The grids stay 100 narrower and 150 lower than the tab control: 3283 by 1414 at the design
  // size.
  for (dw::DataWindowControl* g : {idw_ins, idw_per, idw_tps, idw_obj, idw_seg, idw_sql, idw_sta}) {
    g->set_width(std::max(0, newwidth - 168));
    g->set_height(std::max(0, newheight - 432));
  }
}

// Retrieves the grids for the present choices. Performance has to come before Segment, because the
// read totals found in its rows are arguments of the Segment retrieval. Arguments go by position,
// so their order must match what each object declares.
void w_ins_db_summary_report::ue_select() {
  const BusyPointer busy;
  dw::DataWindowControl& ins = rt::deref(idw_ins, "idw_ins");
  dw::DataWindowControl& per = rt::deref(idw_per, "idw_per");
  dw::DataWindowControl& tps = rt::deref(idw_tps, "idw_tps");
  dw::DataWindowControl& obj = rt::deref(idw_obj, "idw_obj");
  dw::DataWindowControl& seg = rt::deref(idw_seg, "idw_seg");
  dw::DataWindowControl& sql = rt::deref(idw_sql, "idw_sql");
  dw::DataWindowControl& sta = rt::deref(idw_sta, "idw_sta");

  const std::string ls_fr_dt = text_of(rt::String(Value(dp_fr_dt.value()), Value("yyyymmdd")));
  const std::string ls_to_dt = text_of(rt::String(Value(dp_to_dt.value()), Value("yyyymmdd")));
  const std::string ls_fr_tm = window_bound(em_fr_tm);
  const std::string ls_to_tm = window_bound(em_to_tm);
  const auto li_node1 = static_cast<std::int16_t>(app::f_com_getnode(cbx_node1));
  const auto li_node2 = static_cast<std::int16_t>(app::f_com_getnode(cbx_node2));
  const auto li_node3 = static_cast<std::int16_t>(app::f_com_getnode(cbx_node3));
  const std::int16_t li_show_data_size = cbx_show_data_size.checked() ? 1 : 0;
  const std::int16_t li_limit_rows = integer_text(em_limit_rows.text());
  // Stays 0 where Performance has no rows or lacks the line in question.
  Value ld_memory_io(0);
  Value ld_disk_io(0);

  const auto n = [](std::int16_t v) { return Value(static_cast<double>(v)); };
  ins.retrieve(n(li_node1), n(li_node2), n(li_node3));
  obj.retrieve(n(li_show_data_size));
  sta.retrieve();

  // Any class other than HIST takes the present branch.
  const bool hist = is_data_cls == "HIST";
  long li_cnt = 0;
  if (hist) {
    li_cnt = per.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, n(li_node1), n(li_node2), n(li_node3));
    tps.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, n(li_node1), n(li_node2), n(li_node3));
  } else {
    li_cnt = per.retrieve(n(li_node1), n(li_node2), n(li_node3));
    // This grid has no present object; emptying it keeps the rows of an earlier history run from
    // standing beside present data.
    tps.reset();
  }

  // The read totals of the Performance rows of this run, for the segment shares.
  if (li_cnt > 0) {
    // Searches rows 1 to li_cnt and takes the first match; the text has to equal stat_disp_name
    // exactly. A result of 0 or less leaves the total at 0.
    long li_row = per.find("stat_disp_name = 'Logical Reads'", 1, li_cnt);
    if (li_row > 0) ld_memory_io = per.getitem(li_row, "val_tot");
    li_row = per.find("stat_disp_name = 'Physical Reads'", 1, li_cnt);
    if (li_row > 0) ld_disk_io = per.getitem(li_row, "val_tot");
  }

  if (hist) {
    // Segment takes the two totals after the row limit; TOP SQL takes the same arguments without
    // them.
    seg.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, n(li_node1), n(li_node2), n(li_node3), n(li_limit_rows),
                 ld_memory_io, ld_disk_io);
    sql.retrieve(ls_fr_dt, ls_to_dt, ls_fr_tm, ls_to_tm, n(li_node1), n(li_node2), n(li_node3), n(li_limit_rows));
  } else {
    seg.retrieve(n(li_node1), n(li_node2), n(li_node3), n(li_limit_rows), ld_memory_io, ld_disk_io);
    sql.retrieve(n(li_node1), n(li_node2), n(li_node3), n(li_limit_rows));
  }
}

void w_ins_db_summary_report::rb_now_clicked() {
  if (!rb_now.checked()) return;
  is_data_cls = "NOW";
  // Nothing is retrieved here: a swapped grid waits for the next ue_select, and the other four
  // keep their rows until then.
  use_object(rt::deref(idw_seg, "idw_seg"), kSegNow);
  use_object(rt::deref(idw_sql, "idw_sql"), kSqlNow);
  use_object(rt::deref(idw_per, "idw_per"), kPerNow);
  // The present retrievals take no window, so the four fields are locked and merely show the span
  // from start-up to now.
  for (rt::Control* c : std::initializer_list<rt::Control*>{&dp_fr_dt, &dp_to_dt, &em_fr_tm, &em_to_tm})
    c->set_enabled(false);
  // The latest start-up of every instance and the database's minute. A query
  // that gives nothing leaves the controls as they are.
  app::QueryRows rows;
  // Class, objects and locked fields have changed by now, so an early return still leaves the
  // sheet in the present mode.
  if (!app::query_rows(w_ins_db_summary_report_startup_sql, {}, rows) || rows.rows.empty()) return;
  // Read by position: the start-up time first, then the database's time. The query has to keep
  // that order.
  const Value ldt_start_time = rows.rows[0][0];
  const Value ldt_sysdate = rows.rows[0][1];
  // The two values are checked apart, so a null start-up time still lets the end of the window be
  // set.
  if (ldt_start_time.is_stamp()) {
    dp_fr_dt.set_value(ldt_start_time.as_datetime());
    em_fr_tm.set_text(text_of(rt::String(ldt_start_time, Value("hh:mm"))));
  }
  if (ldt_sysdate.is_stamp()) {
    dp_to_dt.set_value(ldt_sysdate.as_datetime());
    em_to_tm.set_text(text_of(rt::String(ldt_sysdate, Value("hh:mm"))));
  }
}

void w_ins_db_summary_report::rb_hist_clicked() {
  if (!rb_hist.checked()) return;
  is_data_cls = "HIST";
  use_object(rt::deref(idw_seg, "idw_seg"), kSegHist);
  use_object(rt::deref(idw_sql, "idw_sql"), kSqlHist);
  use_object(rt::deref(idw_per, "idw_per"), kPerHist);
  for (rt::Control* c : std::initializer_list<rt::Control*>{&dp_fr_dt, &dp_to_dt, &em_fr_tm, &em_to_tm})
    c->set_enabled(true);
  // Puts the default window back over the span that rb_now_clicked may have written. A click while
  // the button is already checked does so too and drops a window typed by hand.
  set_day(dp_fr_dt, -7);
  set_day(dp_to_dt, -1);
  em_fr_tm.set_text("00:00");
  em_to_tm.set_text("23:59");
}

// The workbook export of six pages (workbook_export.h).
void w_ins_db_summary_report::cb_report_clicked() {
  // The list follows the worksheets from the second on, so its order must stay; the statistics
  // grid is left out. The result is not used, because the export itself tells the user why it
  // stopped.
  export_summary_workbook({rt::deref(idw_ins, "idw_ins"), rt::deref(idw_per, "idw_per"), rt::deref(idw_tps, "idw_tps"),
                           rt::deref(idw_obj, "idw_obj"), rt::deref(idw_seg, "idw_seg"), rt::deref(idw_sql, "idw_sql")},
                          hpb_stat);
}

ORVEX_WINDOW(w_ins_db_summary_report)

}  // namespace orvex::halvard
