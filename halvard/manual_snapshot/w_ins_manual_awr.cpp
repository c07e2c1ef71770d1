/*
 * Builds and runs a sheet that compares database counters between two presses of its button. On a
 * press, turn_snapshot moves the last end snapshot into the begin grid (_fr), fetches a new one
 * into the end grid (_to) and fills a result grid with the begin rows; the snap_ methods then add
 * end times and changes. ue_filter decides which of those rows a page shows, without a new query.
 * The first press yields begin values alone, so changes need a second one. The save buttons export
 * the result grids, which open must have assigned first.
 */
#include "halvard/manual_snapshot/w_ins_manual_awr.h"

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

#include "halvard/manual_snapshot/export_file_stem.h"
#include "halvard/manual_snapshot/w_ins_manual_awr_interval.sql.h"
#include "host/app/f_com_saveasexcel2.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/datawindow/row_index.h"
#include "host/runtime/errors.h"
#include "host/runtime/folders.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

// End total minus begin total, null when either is null, never clamped.
// Two whole counters (a double holds every whole number up to 2^53 as it
// is) subtract exactly, in every digit. A fraction keeps fifteen
// significant digits, so that 12.3 - 10.1 is 2.2 as a decimal subtraction
// gives it, not the binary noise beside it.
Value difference(const Value& to, const Value& fr) {
  if (!to.is_number() || !fr.is_number()) return Value();
  const double end = to.as_number();
  const double begin = fr.as_number();
  // Both ends must be whole for the plain subtraction. In the fifteen digits used below, a change
  // of 1234567890123456 would come out as 1234567890123460.
  if (std::trunc(end) == end && std::trunc(begin) == begin) return Value(end - begin);
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", end - begin);
  return Value(std::strtod(text, nullptr));
}

// The delta per second; null without an interval (none, or zero seconds).
Value per_second(const Value& delta, const Value& seconds) {
  // Zero seconds happen when two presses fall within one second. A negative delta passes through:
  // -300 over 60 seconds is -5.
  if (!delta.is_number() || !seconds.is_number() || seconds.as_number() == 0) return Value();
  return Value(delta.as_number() / seconds.as_number());
}

// The values follow the order of the key list, which must be the list the RowIndex was built with.
// Keys are passed as values and not as a search expression, so an apostrophe in an owner or object
// name needs no escaping.
std::vector<Value> key_of(const dw::DataWindow& grid, long row, const std::vector<std::string>& key) {
  std::vector<Value> values;
  values.reserve(key.size());
  for (const std::string& c : key) values.push_back(grid.getitem(row, c));
  return values;
}

// The date-time as the interval statement reads it.
Value interval_text(const Value& stamp) {
  if (!stamp.is_stamp()) return Value();
  return rt::String(stamp, Value("dd-mm-yyyy hh:mm:ss"));
}

// Shared by the statistics and the resource snapshots. The class is part of the key because one
// grid holds rows of several classes, and a name alone need not tell them apart.
const std::vector<std::string> kStatKey = {"inst_id", "name", "cls"};
const char kStatSort[] = "begin_time asc, end_time asc, inst_id asc, name asc, cls asc";

// Red is the lowest byte, then green, then blue: 128 + 32768 + 8388608 = 8421504.
constexpr long kGrey = 128 + 128 * 256 + 128 * 65536;  // RGB 128, 128, 128

}  // namespace

void w_ins_manual_awr::create() {
  set_title("Manual AWR Create");
  w_zr_basesheet::create();
  set_design_size(5367, 3628);
  // The sheet opens without a query; its data comes from presses of the snapshot button.
  ib_start_retrieve = false;
  dw_base.set_visible(false);
  dw_base.move(55, 332);
  dw_base.resize(3493, 404);
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;

  // The begin and end grids of a pair, and the result grids fed from them, use the same data
  // object, since turn_snapshot copies whole sets of rows from one to the other.
  add(dw_sta_fr, {.x = 32, .y = 1240, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_stat");
  add(dw_sta_to, {.x = 37, .y = 1896, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_stat");
  add(cb_snap, {.text = "Create Snapshot", .x = 32, .y = 4, .width = 663, .height = 128}).set_font(rt::bold_font());
  add(st_6, {.text = "저장경로:", .x = 3090, .y = 36, .width = 270, .height = 56});
  add(sle_file_path, {.x = 3374, .y = 24, .width = 1582, .height = 88, .taborder = 60}).set_display_only(true);
  add(cb_save1, {.text = "Save Snaoshot File2", .x = 2574, .y = 4, .width = 539, .height = 128, .taborder = 20});
  add(tb_rs, {.x = 37, .y = 132, .width = 3447, .height = 1076});
  {
    rt::Font captions;
    captions.weight = 700;
    tb_rs.set_font(captions);
  }
  tb_rs.set_raggedright(true).set_focusonbuttondown(true).set_initial_tab(1);
  tb_rs.on("create", [this](const rt::Args&) { return tb_rs_create(); });
  tb_rs.on("destroy", [this](const rt::Args&) { return tb_rs_destroy(); });
  // The handlers above must be bound before this runs: the event calls tb_rs_create, which puts
  // the seven pages and their grids on the tab.
  tb_rs.trigger_event("create");
  add(cbx_value_check, {.text = "Delta Value > 0", .x = 1975, .y = 152, .width = 462, .height = 72});
  add(dw_res_fr, {.x = 987, .y = 1232, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_res");
  add(dw_res_to, {.x = 987, .y = 1888, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_res");
  add(dw_seg_fr, {.x = 1842, .y = 1232, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_seg");
  add(dw_seg_to, {.x = 1842, .y = 1888, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_seg");
  add(dw_sql_fr, {.x = 2578, .y = 1228, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_sql");
  add(dw_sql_to, {.x = 2578, .y = 1884, .width = 654, .height = 628}).set_dataobject("d_ins_manual_awr_sql");
  // The spin range starts at 1, but ue_filter also has to deal with 0 and with an empty text,
  // which both can be set.
  add(em_limit, {.text = "100", .x = 3374, .y = 140, .width = 256, .height = 84})
      .set_mask(rt::MaskType::Numeric, "####")
      .set_spin(true)
      .set_increment(1)
      .set_minmax("1~1000");
  add(st_1, {.text = "Segment, SQL Limit TOP:", .x = 2706, .y = 152, .width = 654, .height = 56});
  add(st_2, {.text = "Rows", .x = 3630, .y = 152, .width = 174, .height = 56});
  add(cb_save2, {.text = "Save Snaoshot File1", .x = 2025, .y = 4, .width = 539, .height = 128, .taborder = 30});
  add(cbx_exc_mtr, {.text = "Metrics,Resource", .x = 763, .y = 52, .width = 489, .height = 72});
  // Segment and SQL start out excluded while Metrics does not, so by default a press takes the
  // statistics and the resource snapshots.
  add(cbx_exc_seg, {.text = "Segment", .x = 1275, .y = 52, .width = 325, .height = 72}).set_checked(true);
  add(cbx_exc_sql, {.text = "SQL", .x = 1623, .y = 52, .width = 187, .height = 72}).set_checked(true);
  add(cbx_stat_prime, {.text = "Prime Statistics Only", .x = 3831, .y = 152, .width = 571, .height = 72})
      .set_checked(true);
  add(gb_1, {.text = "제외항목", .x = 731, .y = 0, .width = 1115, .height = 136});
  // The exclusion group is drawn in grey.
  for (rt::Control* c : std::initializer_list<rt::Control*>{&gb_1, &cbx_exc_mtr, &cbx_exc_seg, &cbx_exc_sql})
    c->set_textcolor(kGrey);

  // The snapshot grids are working storage: the tab covers them.
  for (app::uo_datawindow* g : {&dw_sta_fr, &dw_sta_to, &dw_res_fr, &dw_res_to, &dw_seg_fr, &dw_seg_to, &dw_sql_fr,
                                &dw_sql_to})
    g->set_visible(false);

  bind(cb_snap, "clicked", &w_ins_manual_awr::cb_snap_clicked);
  bind(cbx_exc_mtr, "clicked", &w_ins_manual_awr::cbx_exc_mtr_clicked);
  bind(cbx_exc_seg, "clicked", &w_ins_manual_awr::cbx_exc_seg_clicked);
  bind(cbx_exc_sql, "clicked", &w_ins_manual_awr::cbx_exc_sql_clicked);
  bind(cbx_value_check, "clicked", &w_ins_manual_awr::cbx_value_check_clicked);
  bind(cbx_stat_prime, "clicked", &w_ins_manual_awr::cbx_stat_prime_clicked);
  bind(em_limit, "modified", &w_ins_manual_awr::em_limit_modified);
  bind(cb_save1, "clicked", &w_ins_manual_awr::cb_save1_clicked);
  bind(cb_save2, "clicked", &w_ins_manual_awr::cb_save2_clicked);
}

void w_ins_manual_awr::destroy() {
  // The pages are taken off the tab before the base sheet tears down its own controls.
  tb_rs.trigger_event("destroy");
  w_zr_basesheet::destroy();
}

// --- the result pages ---------------------------------------------------------

std::vector<w_ins_manual_awr::ResultPage> w_ins_manual_awr::result_pages() {
  // The grids of the first four pages have a design size; the other three
  // only a height, their width being the grid type's until the first resize.
  return {{tp_tim, tp_tim_dw, "DB Time", "d_ins_manual_awr_stat", 2674, 828},
          {tp_sta, tp_sta_dw, "Statistics", "d_ins_manual_awr_stat", 2674, 828},
          {tp_evn, tp_evn_dw, "Event", "d_ins_manual_awr_stat", 2674, 828},
          {tp_mtr, tp_mtr_dw, "Metrics", "d_ins_manual_awr_res", 2674, 828},
          {tp_res, tp_res_dw, "Resource", "d_ins_manual_awr_res", 0, 880},
          {tp_seg, tp_seg_dw, "Segment", "d_ins_manual_awr_seg", 0, 880},
          {tp_sql, tp_sql_dw, "SQL", "d_ins_manual_awr_sql", 0, 880}};
}

long w_ins_manual_awr::tb_rs_create() {
  for (const ResultPage& p : result_pages()) {
    rt::TabPage& page = p.page;
    app::uo_datawindow& grid = p.grid;
    const std::string object = p.object;
    const int width = p.width, height = p.height;
    // The handlers outlive this loop and the list that result_pages() returned, so the object name
    // and the sizes are captured as copies. The page and the grid are members of the sheet and can
    // be held by reference.
    page.on("create", [&page, &grid, object, width, height](const rt::Args&) {
      page.add(grid, {.width = width, .height = height}).set_dataobject(object);
      return 0L;
    });
    page.on("destroy", [&page, &grid](const rt::Args&) {
      page.remove(grid);
      return 0L;
    });
    tb_rs.add_page(page, {.text = p.caption, .x = 18, .y = 104, .width = 3410, .height = 956});
    // This comes after the page is on the tab and after its create handler is set, since the
    // handler is what adds the grid.
    page.trigger_event("create");
  }
  return 0;
}

long w_ins_manual_awr::tb_rs_destroy() {
  for (const ResultPage& p : result_pages()) {
    // A page that does not sit on this tab is passed over, so nothing is removed from a parent it
    // does not have.
    if (p.page.parent() != &tb_rs) continue;
    p.page.trigger_event("destroy");
    tb_rs.remove(p.page);
  }
  return 0;
}

void w_ins_manual_awr::open() {
  w_zr_basesheet::open();
  sle_file_path.set_text(app::root_file_path + "report");
  // These pointers own nothing; they point at the grids inside the pages. All seven are set
  // together, and result_grids() relies on that when it tests just the first.
  dw_tim_rs = &tp_tim_dw;
  dw_sta_rs = &tp_sta_dw;
  dw_evn_rs = &tp_evn_dw;
  dw_mtr_rs = &tp_mtr_dw;
  dw_res_rs = &tp_res_dw;
  dw_seg_rs = &tp_seg_dw;
  dw_sql_rs = &tp_sql_dw;
}

void w_ins_manual_awr::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // The Metrics page uses the same data object and keeps its decimals, so the whole-number format
  // is set on this one grid and not in the object. It needs the pointer that open assigned.
  dw_res_rs->modify("begin_value.format=" + dw::modify_value("#,##0 "));
  dw_res_rs->modify("end_value.format=" + dw::modify_value("#,##0 "));
  // Setting a box's initial state does not touch the pages, so the clicked handlers are fired once
  // to bring each page's enabled state in line with its box.
  cbx_exc_mtr.trigger_event("clicked");
  cbx_exc_seg.trigger_event("clicked");
  cbx_exc_sql.trigger_event("clicked");
}

void w_ins_manual_awr::resize(unsigned long sizetype, int newwidth, int newheight) {
  w_zr_basesheet::resize(sizetype, newwidth, newheight);
  // The tab is sized first because the grids below are measured from it. For a new width of 2000
  // the tab gets 2000 - 37 - 50 = 1913 and each grid 1813.
  tb_rs.set_width(newwidth - tb_rs.x() - 50);
  tb_rs.set_height(newheight - tb_rs.y() - 50);
  for (app::uo_datawindow* g : result_grids()) {
    g->set_width(tb_rs.width() - 100);
    g->set_height(tb_rs.height() - 150);
  }
}

std::vector<app::uo_datawindow*> w_ins_manual_awr::result_grids() const {
  // Before `open` the variables hold nothing; the pages' grids stand in.
  if (dw_tim_rs == nullptr) {
    // The method is const but hands out grids that callers change, hence the cast. This path
    // serves a resize that arrives before open.
    auto* self = const_cast<w_ins_manual_awr*>(this);
    return {&self->tp_tim_dw, &self->tp_sta_dw, &self->tp_evn_dw, &self->tp_mtr_dw,
            &self->tp_res_dw, &self->tp_seg_dw, &self->tp_sql_dw};
  }
  return {dw_tim_rs, dw_sta_rs, dw_evn_rs, dw_mtr_rs, dw_res_rs, dw_seg_rs, dw_sql_rs};
}

// --- filters ------------------------------------------------------------------

void w_ins_manual_awr::ue_filter() {
  w_zr_basesheet::ue_filter();
  struct View {
    app::uo_datawindow* grid;
    const char* filter;
    const char* sort;
    bool options, events, limit;
  };
  // After a press the first three grids hold the same rows, and the filter on cls alone divides
  // them among the pages. "options" marks the pages that obey the two check boxes, "events" the
  // one that shows increases only, and "limit" those cut to the first N rows. A null delta fails
  // "> 0", so Event, Segment and SQL stay empty until a second press.
  const View views[] = {
      {dw_tim_rs, "cls = 'SYS_TIME_MODEL'", "begin_time asc, end_time asc, value_delta desc, value_total desc, name asc",
       true, false, false},
      {dw_sta_rs, "cls = 'SYSSTAT'", "begin_time asc, end_time asc, name asc", true, false, false},
      {dw_evn_rs, "cls = 'SYSTEM_EVENT'", "begin_time asc, end_time asc, value_delta desc, name asc", false, true,
       false},
      {dw_mtr_rs, "cls = 'SYSMETRIC'", "begin_time asc, end_time asc, name asc", false, false, false},
      {dw_res_rs, "(cls = 'OSSTAT' or cls = 'SGA' or cls = 'PGASTAT') ", "begin_time asc, end_time asc, cls asc, name asc",
       false, false, false},
      {dw_seg_rs, "(lgio_delta > 0 or psio_delta > 0 or chng_delta > 0 or lock_delta > 0) ",
       "begin_time asc, end_time asc, lgio_delta desc, psio_delta desc, owner asc, object_name asc, object_type asc",
       false, false, true},
      {dw_sql_rs, "(time_delta > 0 or exec_delta > 0 or lgio_delta > 0) ",
       "begin_time asc, end_time asc, time_delta desc, sql_id asc", false, false, true},
  };
  for (const View& v : views) {
    app::uo_datawindow& ldw_data = rt::deref(v.grid, "result grid");
    std::string ls_filter = v.filter;
    if (v.options) {
      // With both boxes checked the Statistics filter reads "cls = 'SYSSTAT' and value_delta > 0
      // and prim_yn = 1". Alternatives joined by "or" must stay in parentheses in the table, or an
      // added "and" would bind to the last of them.
      if (cbx_value_check.checked()) ls_filter += " and value_delta > 0";
      if (cbx_stat_prime.checked()) ls_filter += " and prim_yn = 1";
    }
    if (v.events) ls_filter += " and value_delta > 0";
    ldw_data.setfilter(ls_filter);
    ldw_data.setsort(v.sort);
    // Both steps must be done before the limit is applied: GetRow() stands for a row's position,
    // so the rows have to be filtered and in their final order by then.
    ldw_data.filter();
    ldw_data.sort();
    if (!v.limit) continue;
    // Of the rows the page's filter shows, in the order just given, the
    // first N stay shown; an empty limit keeps them all. The limit is the
    // number the edit holds (its mask shows 0 as an empty text), written
    // into the expression as digits.
    const Value ls_limit = em_limit.value();
    if (!ls_limit.is_number()) continue;
    char limit[32];
    // "%.0f" writes plain digits without a decimal point or an exponent, so an edit value of 100
    // gives "GetRow() <= 100".
    std::snprintf(limit, sizeof limit, "%.0f", std::trunc(ls_limit.as_number()));
    // setfilter replaces the earlier expression, so the page's own condition is repeated here. The
    // parentheses keep its "or" parts together.
    ldw_data.setfilter("(" + ls_filter + ") and GetRow() <= " + limit);
    ldw_data.filter();
  }
}

// --- option and exclusion boxes ---------------------------------------------------

void w_ins_manual_awr::cbx_exc_mtr_clicked() {
  // One box stands for two pages because snap_resource fills both from one snapshot.
  const bool lb_enabled = !cbx_exc_mtr.checked();
  tp_mtr.set_enabled(lb_enabled);
  tp_res.set_enabled(lb_enabled);
}

// The box changes the page's state at once but neither clears nor fetches rows. What it excludes
// is skipped by the next press and by both exports.
void w_ins_manual_awr::cbx_exc_seg_clicked() { tp_seg.set_enabled(!cbx_exc_seg.checked()); }

void w_ins_manual_awr::cbx_exc_sql_clicked() { tp_sql.set_enabled(!cbx_exc_sql.checked()); }

// The option boxes and the limit work on the rows already in the grids, so a change shows at once
// and sends no statement.
void w_ins_manual_awr::cbx_value_check_clicked() { trigger_event("ue_filter"); }

void w_ins_manual_awr::cbx_stat_prime_clicked() { trigger_event("ue_filter"); }

void w_ins_manual_awr::em_limit_modified() { trigger_event("ue_filter"); }

// --- the exports -------------------------------------------------------------------

std::vector<w_ins_manual_awr::ExportPage> w_ins_manual_awr::export_pages() {
  // The text is the worksheet's name in one export and the end of the file name in the other. The
  // pointer is the box that leaves the page out; null means the page cannot be excluded.
  return {{dw_tim_rs, "dbtime", nullptr},         {dw_sta_rs, "sysstat", nullptr},
          {dw_evn_rs, "event", nullptr},          {dw_mtr_rs, "sysmetric", &cbx_exc_mtr},
          {dw_res_rs, "resource", &cbx_exc_mtr},  {dw_seg_rs, "segment", &cbx_exc_seg},
          {dw_sql_rs, "SQL", &cbx_exc_sql}};
}

Value w_ins_manual_awr::wf_file_stem() const {
  // The first shown row of the DB Time page names the files of all pages, whatever interval the
  // other grids hold.
  app::uo_datawindow& grid = rt::deref(dw_tim_rs, "dw_tim_rs");
  const Value ldt_begin_time = grid.getitemdatetime(1, "begin_time");
  const Value ldt_end_time = grid.getitemdatetime(1, "end_time");
  // One capture only: without an end time there is no name, and no file.
  if (!ldt_begin_time.is_stamp() || !ldt_end_time.is_stamp()) return Value();
  return Value(export_file_stem(app::sqlnow.server_name(), ldt_begin_time.as_datetime(), ldt_end_time.as_datetime()));
}

// Failures are collected and shown in a single message with one line each; with none, no message
// appears.
void w_ins_manual_awr::wf_report_unsaved(const std::vector<std::string>& failures) {
  if (failures.empty()) return;
  std::string text = "다음 파일을 저장하지 못했습니다.";
  for (const std::string& f : failures) text += "\n" + f;
  rt::runtime().messagebox("확인", text, rt::Icon::Exclamation);
}

namespace {

// "file: reason", the reason's own copy of the path left out.
std::string unsaved(const std::string& file, const std::string& path, const std::string& why) {
  std::string reason = why;
  // Tests for a prefix: for the path "a.xls", the reason "a.xls: denied" becomes "denied", the 2
  // being the colon and the blank. A reason that starts in another way is kept whole.
  if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
  return file + ": " + reason;
}

}  // namespace

void w_ins_manual_awr::cb_save1_clicked() {
  // The count is of the rows the DB Time filter shows, so with that page empty neither export
  // writes anything.
  if (rt::deref(dw_tim_rs, "dw_tim_rs").rowcount() <= 0) return;
  rt::runtime().set_pointer(rt::Pointer::HourGlass);
  const Value ls_stem = wf_file_stem();
  Value ls_file_name;
  // The name stays null after a single capture; the loop below then reports no failure for a file
  // that was not due.
  if (!ls_stem.is_null()) ls_file_name = Value(ls_stem.to_string() + ".xls");
  std::vector<std::string> failures;
  // Worksheets are numbered as they are written, so a page that cannot be
  // written leaves no gap and the pages after it still go in.
  int li_sheet_no = 0;
  for (const ExportPage& p : export_pages()) {
    if (p.exclusion != nullptr && p.exclusion->checked()) continue;
    app::uo_datawindow& ldw_data = rt::deref(p.grid, "result grid");
    const std::string ls_stat_name = p.piece;
    std::string why;
    if (app::f_com_saveasexcel2(ls_file_name, ldw_data, Value(li_sheet_no + 1), Value(ls_stat_name), &why) == 1) {
      // Counted only on success: if the second page fails, the third is written as sheet 2.
      ++li_sheet_no;
    } else if (!ls_file_name.is_null()) {
      failures.push_back(ls_file_name.to_string() + " (" + ls_stat_name + "): " + why);
    }
  }
  wf_report_unsaved(failures);
}

void w_ins_manual_awr::cb_save2_clicked() {
  if (rt::deref(dw_tim_rs, "dw_tim_rs").rowcount() <= 0) return;
  rt::runtime().set_pointer(rt::Pointer::HourGlass);
  const std::string ls_file_path = sle_file_path.text();
  // A folder that cannot be made is the reason every file then fails.
  std::string folder_problem;
  // app_path can throw as well as create_folder fail. Either problem is kept as text, so the loop
  // can list it for each file in one message.
  try {
    const std::filesystem::path folder = app::app_path(ls_file_path);
    std::string why;
    if (!rt::folder_exists(folder) && !rt::create_folder(folder, &why))
      folder_problem = "폴더를 만들 수 없습니다 (" + folder.string() + "): " + why;
  } catch (const rt::RuntimeError& e) {
    folder_problem = e.what();
  }
  const Value ls_prefix = wf_file_stem();
  // After a single capture there is no interval to name the files by, and the export ends without
  // a message.
  if (ls_prefix.is_null()) return;
  std::vector<std::string> failures;
  for (const ExportPage& p : export_pages()) {
    if (p.exclusion != nullptr && p.exclusion->checked()) continue;
    app::uo_datawindow& ldw_data = rt::deref(p.grid, "result grid");
    const std::string ls_name = ls_prefix.to_string() + "_" + p.piece + ".xls";
    const std::string ls_file_name = ls_file_path + "\\" + ls_name;
    // Without the folder no write is tried; each page's file is listed with the folder's problem
    // as its reason.
    if (!folder_problem.empty()) {
      failures.push_back(ls_name + ": " + folder_problem);
      continue;
    }
    std::string why;
    if (ldw_data.saveas(Value(ls_file_name), dw::SaveAsType::Excel, true, &why) == 1) continue;
    std::string path;
    // The resolved path is needed just to strip it from the reason. If it cannot be resolved it
    // stays empty, and the failure is still reported.
    try {
      path = app::app_path(ls_file_name).string();
    } catch (const rt::RuntimeError&) {
    }
    failures.push_back(unsaved(ls_name, path, why));
  }
  wf_report_unsaved(failures);
}

// --- the press ------------------------------------------------------------------

void w_ins_manual_awr::cb_snap_clicked() {
  rt::runtime().set_pointer(rt::Pointer::HourGlass);
  const std::vector<app::uo_datawindow*> results = result_grids();
  for (app::uo_datawindow* g : results) g->setredraw(false);
  // Whatever stops the press, no page stays frozen.
  auto redraw_on = [&] {
    for (app::uo_datawindow* g : results) g->setredraw(true);
  };
  try {
    for (app::uo_datawindow* g : {&dw_sta_to, &dw_res_to, &dw_seg_to, &dw_sql_to}) g->settransobject(app::sqlnow);
    // The statistics have no exclusion box and are taken at each press.
    snap_statistics();
    // An excluded part keeps its grids untouched. When it is included again, its next press
    // compares with the last snapshot that part took, so its begin time can lie before that of the
    // statistics.
    if (!cbx_exc_mtr.checked()) snap_resource();
    if (!cbx_exc_seg.checked())
      snap_added(dw_seg_fr, dw_seg_to, *dw_seg_rs,
                 "begin_time asc, end_time asc, owner asc, object_name asc, object_type asc",
                 {"owner", "object_name", "object_type"}, {"lgio", "psio", "chng", "lock"});
    // A statement has a row per instance: the instance is part of its key.
    if (!cbx_exc_sql.checked())
      snap_added(dw_sql_fr, dw_sql_to, *dw_sql_rs, "begin_time asc, end_time asc, sql_id asc, inst_id asc",
                 {"sql_id", "inst_id"},
                 {"exec", "rows", "lgio", "psio", "writ", "time", "cpu", "iowt", "apwt", "clwt", "ccwt"});
    // Must follow the snapshots: turn_snapshot cleared the filters of the grids it filled, and the
    // new deltas decide which rows show and in what order.
    trigger_event("ue_filter");
  } catch (...) {
    redraw_on();
    // The error goes on to the caller once the pages draw again.
    throw;
  }
  redraw_on();
}

// Moves one pair of snapshot grids on by a press and fills the result grid with the begin rows.
// Returns -1 when there is no end snapshot to compare, otherwise what retrieving the end grid
// returned, which can be 0; callers then leave the end columns empty. Captures at 10:30, 10:35 and
// 10:36 give a begin snapshot, then 10:30 to 10:35, then 10:35 to 10:36.
long w_ins_manual_awr::turn_snapshot(app::uo_datawindow& fr, app::uo_datawindow& to, app::uo_datawindow& rs,
                                     const std::string& sort) {
  const long ll_cnt_fr = fr.rowcount();
  const long ll_cnt_to = to.rowcount();
  // The grid still carries the page's filter and limit from the last ue_filter. They are cleared
  // before the refill so that the key search covers rows the page would hide.
  rs.setfilter("");
  rs.setsort(sort);
  rs.filter();
  rs.sort();
  fr.setsort(sort);
  to.setsort(sort);
  fr.sort();
  to.sort();
  rs.reset();
  // Both grids are empty on the first press and stay so for as long as the captures find no rows;
  // this capture becomes the begin snapshot.
  if (ll_cnt_fr == 0 && ll_cnt_to == 0) {
    fr.retrieve();
    rs.set_data(fr);
    return -1;
  }
  if (ll_cnt_fr <= 0) return -1;
  // An end grid left empty by the last press must not replace the begin rows. They are kept, and
  // the next interval simply spans both presses.
  if (ll_cnt_to > 0) {
    fr.reset();
    fr.set_data(to);
    fr.sort();
  }
  // Runs after the copy above, because it replaces the rows that have just become the begin
  // snapshot.
  const long retrieved = to.retrieve();
  to.sort();
  // The result starts as a copy of the begin rows, so its total columns keep the begin totals and
  // the callers subtract those from the end grid's.
  rs.set_data(fr);
  rs.sort();
  return retrieved;
}

void w_ins_manual_awr::snap_statistics() {
  app::uo_datawindow& fr = dw_sta_fr;
  app::uo_datawindow& to = dw_sta_to;
  app::uo_datawindow& rs = *dw_tim_rs;
  // The work is done in the DB Time grid. These two are emptied first, so that a press that stops
  // midway leaves no rows of the last interval in them.
  dw_sta_rs->reset();
  dw_evn_rs->reset();
  const long ll_cnt_to = turn_snapshot(fr, to, rs, kStatSort);
  // Also guards the reads of row 1 below, which need a row in the end grid.
  if (ll_cnt_to > 0) {
    // The seconds between the two snapshots, as the database counts them.
    Value ld_time;
    app::QueryRows interval;
    // One interval, taken from the first row of each grid, serves all rows. If the query fails or
    // returns nothing, ld_time stays null: the deltas are still written and the rates stay empty.
    if (app::query_rows(w_ins_manual_awr_interval_sql,
                        {app::bind_arg("as_end_time", db::ArgType::Text, interval_text(to.getitem(1, "begin_time"))),
                         app::bind_arg("as_begin_time", db::ArgType::Text,
                                       interval_text(fr.getitem(1, "begin_time")))},
                        interval) &&
        !interval.rows.empty() && !interval.rows[0].empty())
      ld_time = interval.rows[0][0];
    // Every result row is searched, the rows of an instance that joined
    // since the begin grid was counted included.
    const dw::RowIndex index(rs, kStatKey);
    const long last = rs.rowcount();
    for (long ll_row = 1; ll_row <= ll_cnt_to; ++ll_row) {
      const long ll_find = index.first(key_of(to, ll_row, kStatKey), last);
      // A row without a begin row, as of an instance that has just joined, is left out of this
      // result. It gets a delta from the next press on, when this end snapshot is the begin one.
      if (ll_find <= 0) continue;
      // Each snapshot stores its capture time in begin_time, so the end grid's begin_time is this
      // row's end time.
      rs.setitem(ll_find, "end_time", to.getitem(ll_row, "begin_time"));
      // The result row still holds the begin total: 1600 - 1000 = 600, and over 300 seconds the
      // rate is 2.
      const Value ld_val_rs = difference(to.getitem(ll_row, "value_total"), rs.getitem(ll_find, "value_total"));
      rs.setitem(ll_find, "value_delta", ld_val_rs);
      rs.setitem(ll_find, "value_per_sec", per_second(ld_val_rs, ld_time));
    }
  }
  // Copied after the loop, so that the Statistics and Event grids get the end times, deltas and
  // rates too; ue_filter then gives each its own class.
  dw_sta_rs->set_data(rs);
  dw_evn_rs->set_data(rs);
}

// Takes the resource snapshot, working in the Metrics grid and copying the outcome to Resource.
// Unlike the statistics it computes no delta: the end reading goes beside the begin reading, 40
// and 55 for example, and stays empty when the key is missing from the end grid.
void w_ins_manual_awr::snap_resource() {
  app::uo_datawindow& fr = dw_res_fr;
  app::uo_datawindow& to = dw_res_to;
  app::uo_datawindow& rs = *dw_mtr_rs;
  dw_res_rs->reset();
  const long ll_cnt_to = turn_snapshot(fr, to, rs, kStatSort);
  const dw::RowIndex index(rs, kStatKey);
  const long last = rs.rowcount();
  // turn_snapshot's -1 and 0 both skip the loop, which leaves the begin readings alone in the
  // result.
  for (long ll_row = 1; ll_row <= ll_cnt_to; ++ll_row) {
    const long ll_find = index.first(key_of(to, ll_row, kStatKey), last);
    if (ll_find <= 0) continue;
    rs.setitem(ll_find, "end_time", to.getitem(ll_row, "begin_time"));
    rs.setitem(ll_find, "end_value", to.getitem(ll_row, "begin_value"));
  }
  dw_res_rs->set_data(rs);
}

// Shared by segments and statements. It differs from snap_statistics in that a key missing from
// the begin rows is appended and not skipped, since its total arose within the interval. The key
// and counter names must match the data object's columns: counter "lgio" stands for lgio_total and
// lgio_delta.
void w_ins_manual_awr::snap_added(app::uo_datawindow& fr, app::uo_datawindow& to, app::uo_datawindow& rs,
                                  const std::string& sort, const std::vector<std::string>& key,
                                  const std::vector<std::string>& counters) {
  const long ll_cnt_to = turn_snapshot(fr, to, rs, sort);
  // After a first press the result holds begin totals with null deltas, which the pages' filters
  // hide.
  if (ll_cnt_to < 0) return;
  // Serves as the search limit and grows with each appended row. It is at least 1 here, because
  // turn_snapshot returns -1 when the begin grid is empty.
  long ll_cnt_fr = rs.rowcount();
  dw::RowIndex index(rs, key);
  for (long ll_row = 1; ll_row <= ll_cnt_to; ++ll_row) {
    long ll_find = index.first(key_of(to, ll_row, key), ll_cnt_fr);
    if (ll_find > 0) {
      rs.setitem(ll_find, "end_time", to.getitem(ll_row, "begin_time"));
      for (const std::string& c : counters)
        rs.setitem(ll_find, c + "_delta", difference(to.getitem(ll_row, c + "_total"), rs.getitem(ll_find, c + "_total")));
      continue;
    }
    // A new object or statement: appended, the whole total as its change.
    ll_cnt_fr = ll_cnt_fr + 1;
    // The position is one past the last row, so the new row goes to the end and the row numbers
    // held in the index stay valid.
    ll_find = rs.insertrow(ll_cnt_fr);
    // Copies the whole end row, totals included. The times must be set after it, as it brings the
    // end capture's time in as begin_time.
    rs.set_row_data(ll_find, to, ll_row);
    // Row 1 is a begin row, so the new row gets the same interval as its neighbours and sorts
    // among them.
    rs.setitem(ll_find, "begin_time", rs.getitem(1, "begin_time"));
    rs.setitem(ll_find, "end_time", to.getitem(ll_row, "begin_time"));
    // Reads the totals just copied: a segment first seen with 3 lock waits gets a delta of 3.
    for (const std::string& c : counters) rs.setitem(ll_find, c + "_delta", rs.getitem(ll_find, c + "_total"));
    // Lets a later end row with the same key find this one instead of being appended again.
    index.add(ll_find);
  }
}

ORVEX_WINDOW(w_ins_manual_awr)

}  // namespace orvex::halvard
