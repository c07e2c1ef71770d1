/*
 * Runs the sheet that lists AWR snapshots of a period, writes reports on them to files, and keeps
 * snapshot memos and SYSAUX size samples in text files under a folder for each database section.
 * The controls are built first, then opening fills in the defaults and the identity of the
 * connected database, which later decides which listed rows count. A query refills the grids, then
 * the report names, then the view of the chosen radio button, in that order, since each step reads
 * the rows of the one before. File names and the AWR snapshot range both come from the listed
 * rows, not from the period fields. The memos read from file are remembered so that saving can
 * tell edited rows from untouched ones.
 */
#include "halvard/awr/w_ins_awr.h"

#include <algorithm>
#include <vector>

#include "halvard/awr/w_ins_awr_open.sql.h"
#include "halvard/awr/w_ins_awr_sysaux_sample.sql.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/shell_open.h"
#include "host/app/sys_privilege.h"
#include "host/runtime/errors.h"
#include "host/runtime/folders.h"
#include "host/runtime/functions.h"
#include "host/runtime/keys.h"
#include "host/runtime/line_file.h"
#include "host/runtime/profile_file.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {

namespace {

// Both files hold bracketed sections with key=value entries, not SQL, whatever their extension.
// The memo file has a section named after the database section, with one entry per snapshot id;
// the history file has one section per sample, named after its time.
constexpr const char* kMemoFile = "AWR-MEMO.sql";
constexpr const char* kHistoryFile = "AWR.sql";
constexpr const char* kTitle = "확인";

// A memo as it is stored: one line, each line break a blank.
std::string one_line(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The \r of a pair is dropped and its \n becomes the blank, so "a\r\nb" gives "a b" and not
    // two blanks. A line break left in a memo would end its profile entry early.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  return out;
}

// The sample time of a section name "YYYY/MM/DD HH24:MI:SS": the date of
// its first 10 characters (1900-01-01 when none) at the time of its last 8
// (00:00:00 when none).
DateTime sample_time(const std::string& name) {
  const Value date = rt::Date(rt::Left(Value(name), Value(10)));
  const Value time = rt::Time(rt::Right(Value(name), Value(8)));
  const DateTime day = date.is_null() ? DateTime::from_civil(1900, 1, 1) : date.as_datetime();
  const std::int64_t micros = time.is_null() ? 0 : time.as_datetime().time_of_day_micros();
  // The date is cut to midnight before the time is added. For "2026/03/14 09:00:12" the second
  // part is 32,412 seconds in microseconds.
  return DateTime::from_micros(day.date_part().micros() + micros);
}

// A size of the history file as a whole number; 0 for a missing or
// non-numeric value.
Value whole_megabytes(const std::string& text) {
  const Value n = rt::Long(Value(text));
  return n.is_null() ? Value(0) : n;
}

// A size as the history file holds it: decimal digits, a null as nothing.
std::string size_text(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

}  // namespace

void w_ins_awr::create() {
  // The base class has to run first: dw_base is only moved and resized below, never added here, so
  // it must already exist.
  w_zr_basesheet::create();
  set_tag("AWR설정");
  set_design_size(4860, 2440);

  dw_base.move(1420, 140);
  dw_base.resize(3400, 2260);
  dw_base.set_dataobject("d_ins_awr_snap");

  add(cbx_node1, {.text = "Node1", .x = 60, .y = 248, .width = 280, .height = 72}).set_checked(true);
  add(cbx_node2, {.text = "Node2", .x = 380, .y = 248, .width = 280, .height = 72});
  add(cbx_node3, {.text = "Node3", .x = 700, .y = 248, .width = 280, .height = 72});
  // The text "none" is a placeholder that open() replaces with the start of the default period.
  add(em_fr_dt, {.text = "none", .x = 300, .y = 40, .width = 640, .height = 80, .taborder = 10})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(em_to_dt, {.text = "none", .x = 300, .y = 112, .width = 640, .height = 80, .taborder = 20})
      .set_mask(rt::MaskType::DateTime, "yyyy-MM-DD HH:MM")
      .set_spin(true)
      .set_autoskip(true);
  add(cb_sel, {.text = "조회(F5)", .x = 1040, .y = 16, .width = 340, .height = 312, .taborder = 30});
  add(rb_awr, {.text = "AWR", .x = 40, .y = 420, .width = 380, .height = 64}).set_checked(true);
  add(rb_ash, {.text = "ASH", .x = 40, .y = 488, .width = 380, .height = 64, .enabled = false});
  add(rb_local, {.text = "Local", .x = 500, .y = 420, .width = 380, .height = 64}).set_checked(true);
  add(rb_global, {.text = "Global", .x = 500, .y = 488, .width = 380, .height = 64});
  add(rb_html, {.text = "HTML", .x = 960, .y = 420, .width = 380, .height = 64}).set_checked(true);
  add(rb_text, {.text = "TEXT", .x = 960, .y = 488, .width = 380, .height = 64});
  add(sle_file_path, {.x = 20, .y = 648, .width = 1360, .height = 80}).set_display_only(true);
  add(st_6, {.text = "파일경로:", .x = 20, .y = 580, .width = 400, .height = 64});
  add(sle_file_name1, {.x = 20, .y = 812, .width = 1360, .height = 80}).set_display_only(true);
  add(st_1, {.text = "파일명:", .x = 20, .y = 744, .width = 400, .height = 64});
  // Created disabled, so that no report can be started until ue_postopen() has found the right to
  // run one.
  add(cb_rep, {.text = "Report 생성", .x = 1020, .y = 1080, .width = 360, .height = 92, .enabled = false});
  add(sle_file_name2, {.x = 20, .y = 900, .width = 1360, .height = 80}).set_display_only(true);
  add(sle_file_name3, {.x = 20, .y = 988, .width = 1360, .height = 80}).set_display_only(true);
  add(gb_2, {.text = "Instance", .x = 20, .y = 208, .width = 1000, .height = 128});
  add(gb_3, {.text = "Report 항목", .x = 20, .y = 360, .width = 440, .height = 200});
  add(gb_4, {.text = "Report 유형", .x = 480, .y = 360, .width = 440, .height = 200});
  add(gb_5, {.text = "Report 형태", .x = 940, .y = 360, .width = 440, .height = 200});
  add(ln_1, {.x = 20, .y = 344, .width = 1360, .height = 0});
  add(ln_2, {.x = 20, .y = 1188, .width = 1360, .height = 0});
  add(dw_set, {.x = 20, .y = 1200, .width = 1360, .height = 1200}).set_dataobject("d_ins_awr_set");
  dw_set.ib_vresize = true;
  dw_set.ib_rowselect = false;
  dw_set.border = false;
  dw_set.hsplitscroll = false;
  dw_set.livescroll = false;
  dw_set.controlmenu = dw_set.hscrollbar = false;
  // This grid is never shown by the code here; it is the buffer that cb_rep_clicked() retrieves a
  // report into and saves to a file. Its dataobject changes there between the node and the global
  // report.
  add(dw_rep, {.x = 20, .y = 1200, .width = 400, .height = 400, .visible = false}).set_dataobject("d_ins_awr_report");
  dw_rep.ib_vresize = true;
  add(cbx_set, {.text = "AWR 설정과 SYSAUX 사용량 조회", .x = 20, .y = 1090, .width = 980, .height = 72});
  add(st_4, {.text = "시작시간:", .x = 40, .y = 52, .width = 250, .height = 64});
  add(st_5, {.text = "종료시간:", .x = 40, .y = 124, .width = 250, .height = 64});
  // dw_save and dw_occupant cover the same rectangle as dw_base. They start hidden to match
  // rb_snapshot being ticked, and wf_data_reset() shows one of the three at a time.
  add(dw_save, {.x = 1420, .y = 140, .width = 3400, .height = 2260, .visible = false})
      .set_dataobject("d_ins_awr_sysaux_save");
  dw_save.ib_vresize = true;
  dw_save.ib_hresize = true;
  add(cb_save, {.text = "Save AWR Memo", .x = 2940, .y = 16, .width = 500, .height = 100});
  add(rb_snapshot, {.text = "AWR Snapshot", .x = 1440, .y = 40, .width = 440, .height = 64}).set_checked(true);
  add(rb_occupant, {.text = "SYSAUX Occupant", .x = 1900, .y = 40, .width = 480, .height = 64});
  add(rb_size_trend, {.text = "SYSAUX Size Trend", .x = 2400, .y = 40, .width = 500, .height = 64});
  add(dw_occupant, {.x = 1420, .y = 140, .width = 3400, .height = 2260, .visible = false})
      .set_dataobject("d_ins_awr_sysaux_occupant");
  dw_occupant.ib_vresize = true;
  dw_occupant.ib_hresize = true;
  add(gb_1, {.text = "Snapshot 기간", .x = 20, .y = 0, .width = 1000, .height = 200});
  add(gb_6, {.x = 1420, .y = 0, .width = 1500, .height = 120});

  // cbx_set is bound to no handler here: its tick is read by the next ue_select().
  bind(cb_sel, "clicked", &w_ins_awr::cb_sel_clicked);
  bind(cbx_node1, "clicked", &w_ins_awr::cbx_node1_clicked);
  bind(cbx_node2, "clicked", &w_ins_awr::cbx_node2_clicked);
  bind(cbx_node3, "clicked", &w_ins_awr::cbx_node3_clicked);
  bind(rb_awr, "clicked", &w_ins_awr::rb_awr_clicked);
  bind(rb_ash, "clicked", &w_ins_awr::rb_ash_clicked);
  bind(rb_local, "clicked", &w_ins_awr::rb_local_clicked);
  bind(rb_global, "clicked", &w_ins_awr::rb_global_clicked);
  bind(rb_html, "clicked", &w_ins_awr::rb_html_clicked);
  bind(rb_text, "clicked", &w_ins_awr::rb_text_clicked);
  bind(cb_rep, "clicked", &w_ins_awr::cb_rep_clicked);
  bind(cb_save, "clicked", &w_ins_awr::cb_save_clicked);
  bind(rb_snapshot, "clicked", &w_ins_awr::rb_snapshot_clicked);
  bind(rb_occupant, "clicked", &w_ins_awr::rb_occupant_clicked);
  bind(rb_size_trend, "clicked", &w_ins_awr::rb_size_trend_clicked);
}

void w_ins_awr::destroy() { w_zr_basesheet::destroy(); }

void w_ins_awr::open() {
  w_zr_basesheet::open();
  // In this format mm means the month after yyyy and the minutes after hh. At 10:30 on 2026-03-15
  // the field gets "2026-03-14 10:30".
  em_fr_dt.set_text(rt::String(app::f_com_sysdate(-1), "yyyy-mm-dd hh:mm").to_string());
  em_to_dt.set_text(rt::String(app::f_com_sysdate(0), "yyyy-mm-dd hh:mm").to_string());
  sle_file_path.set_text(app::root_file_path + "report");

  Value ls_db_name, ld_dbid, li_node1, li_node2, li_node3;
  // When the query fails, the name and the DBID keep their initial values and the node values stay
  // null, which equal none of the numbers compared below.
  if (app::sqlnow.select_into(w_ins_awr_open_sql, {}, {&ls_db_name, &ld_dbid, &li_node1, &li_node2, &li_node3})) {
    is_db_name = ls_db_name.is_null() ? std::string() : ls_db_name.to_string();
    id_dbid = ld_dbid.is_number() ? ld_dbid.as_number() : 0;
  }
  // The query hands back the node's own number for a running instance, so a box is enabled only on
  // an exact match. Only the enabled state changes: a disabled box keeps its tick, and the query
  // and the names go by the tick.
  cbx_node1.set_enabled(li_node1 == Value(1));
  cbx_node2.set_enabled(li_node2 == Value(2));
  cbx_node3.set_enabled(li_node3 == Value(3));
  // The flag may be unset, which counts as false and leaves the box as it was created.
  if (app::gb_show_segment_size.value_or(false)) cbx_set.set_checked(true);
}

void w_ins_awr::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  // The DBA role (or SYSDBA), or EXECUTE on the package, by any route.
  cb_rep.set_enabled(app::f_com_has_grant("DBA", "SYSDBA", "EXECUTE", "SYS", "DBMS_WORKLOAD_REPOSITORY"));
}

void w_ins_awr::key(long key, unsigned long keyflags) {
  w_zr_basesheet::key(key, keyflags);
  if (key == static_cast<long>(rt::KeyCode::F5)) trigger_event("ue_select");
}

void w_ins_awr::ue_select() {
  // Without the tick the settings are not queried. One blank row is put in instead, because the
  // form draws its labels with a row and would otherwise be empty.
  if (cbx_set.checked()) {
    dw_set.retrieve();
  } else {
    dw_set.reset();
    dw_set.insertrow(0);
  }
  const Value ldt_fr = rt::DateTimeOf(Value(em_fr_dt.text()));
  const Value ldt_to = rt::DateTimeOf(Value(em_to_dt.text()));
  // A ticked node is passed as its own instance number and an unticked one as 0, which no instance
  // has. Nodes 1 and 3 ticked give 1, 0, 3.
  const double n1 = cbx_node1.checked() ? 1 : 0;
  const double n2 = cbx_node2.checked() ? 2 : 0;
  const double n3 = cbx_node3.checked() ? 3 : 0;
  // A negative result is a failed retrieval, while 0 rows is a valid empty list. Row 0 stands for
  // all rows, so the old selection is cleared before the first row is selected.
  if (dw_base.retrieve(n1, n2, n3, ldt_fr, ldt_to) >= 0) {
    dw_base.selectrow(0, false);
    dw_base.selectrow(1, true);
  }
  // The occupants are retrieved whichever view is showing, so that wf_data_reset() can switch to
  // them without a query.
  if (dw_occupant.retrieve() >= 0) {
    dw_occupant.selectrow(0, false);
    dw_occupant.selectrow(1, true);
  }
  // New rows: no memo of theirs has been read yet.
  loaded_memo_.clear();
  // Both calls need the new rows in place: the names are built from their span, and the memos are
  // written into them from the file.
  wf_file_name();
  wf_data_reset();
}

// Finds the lowest and highest snapshot id and the earliest begin and latest end among the rows of
// the connected database; imported rows with another DBID are passed over. With 101 from 09:00 to
// 10:00, 102 from 10:00 to 11:59 and a foreign 90 from 06:00 to 16:00, the span is 101 to 102 and
// 09:00 to 11:59. It is empty when no row qualifies. All listed nodes share the one span.
std::optional<w_ins_awr::Span> w_ins_awr::listed_span() const {
  std::optional<Span> span;
  for (long row = 1; row <= dw_base.rowcount(); ++row) {
    const Value dbid = dw_base.getitemnumber(row, "dbid");
    if (!dbid.is_number() || dbid.as_number() != id_dbid) continue;
    const Value snap = dw_base.getitemnumber(row, "snap_id");
    const Value fr = dw_base.getitemdatetime(row, "begin_interval_time");
    const Value to = dw_base.getitemdatetime(row, "end_interval_time");
    // A row with a missing value is left out whole, so the ids and the times of the span come from
    // the same set of rows.
    if (!snap.is_number() || fr.is_null() || to.is_null()) continue;
    if (!span) {
      span = Span{snap.as_number(), snap.as_number(), fr.as_datetime(), to.as_datetime()};
      continue;
    }
    // Each bound is widened on its own, so the result does not depend on the order of the rows.
    span->fr_snap_id = std::min(span->fr_snap_id, snap.as_number());
    span->to_snap_id = std::max(span->to_snap_id, snap.as_number());
    span->fr_time = std::min(span->fr_time, fr.as_datetime());
    span->to_time = std::max(span->to_time, to.as_datetime());
  }
  return span;
}

// Rebuilds the three name fields from the listed rows and the current options. The names start
// empty and are written back in any case, so a span that has vanished also clears the old ones. A
// full name reads ORVX_20260314_0900-20260314_1159_AWR_Node1.html.
int w_ins_awr::wf_file_name() {
  std::string ls_file_name1, ls_file_name2, ls_file_name3;
  // Without a snapshot of the connected database there is nothing to
  // report, and no name.
  if (const std::optional<Span> span = listed_span()) {
    const std::string ls_snap_time = rt::String(Value(span->fr_time), "yyyymmdd_hhmm").to_string() + "-" +
                                     rt::String(Value(span->to_time), "yyyymmdd_hhmm").to_string();
    std::string ls_file_name = is_db_name + "_" + ls_snap_time;
    ls_file_name += rb_ash.checked() ? "_ASH" : "_AWR";
    // A global report is a single file and uses the first field only, which is also the only one
    // cb_rep_clicked() reads for it.
    if (rb_global.checked()) {
      ls_file_name1 = ls_file_name + "_Global";
    } else {
      // Each node keeps its own field even when a lower one is unticked, because cb_rep_clicked()
      // pairs box and field by position.
      if (cbx_node1.checked()) ls_file_name1 = ls_file_name + "_Node1";
      if (cbx_node2.checked()) ls_file_name2 = ls_file_name + "_Node2";
      if (cbx_node3.checked()) ls_file_name3 = ls_file_name + "_Node3";
    }
    const std::string ext = rb_text.checked() ? ".txt" : ".html";
    // An unused name must stay empty: with an extension added it would read ".html" and pass for a
    // real name when the reports are written.
    for (std::string* name : {&ls_file_name1, &ls_file_name2, &ls_file_name3})
      if (!app::f_com_isnull(Value(*name))) *name += ext;
  }
  sle_file_name1.set_text(ls_file_name1);
  sle_file_name2.set_text(ls_file_name2);
  sle_file_name3.set_text(ls_file_name3);
  return 1;
}

// say() tells that there was nothing to do, as with an empty report or a sample already stored;
// say_failed() tells that a folder, a file or a measurement failed.
void w_ins_awr::say(const std::string& text) const { rt::runtime().messagebox(kTitle, text, rt::Icon::Exclamation); }
void w_ins_awr::say_failed(const std::string& text) const {
  rt::runtime().messagebox(kTitle, text, rt::Icon::StopSign);
}

void w_ins_awr::cb_rep_clicked() {
  rt::runtime().set_pointer(rt::Pointer::HourGlass);
  const bool ash = rb_ash.checked();
  const std::string ls_rep_item = ash ? "ASH" : "AWR";
  Value li_fr_snap_id(0), li_to_snap_id(0), ldt_fr_snap_time, ldt_to_snap_time;
  // ASH reports are bounded by the period fields and AWR reports by snapshot ids. The retrieval
  // takes both pairs, so the pair not in use goes in as 0 and 0 or as two nulls.
  if (ash) {
    ldt_fr_snap_time = rt::DateTimeOf(Value(em_fr_dt.text()));
    ldt_to_snap_time = rt::DateTimeOf(Value(em_to_dt.text()));
  } else {
    const std::optional<Span> span = listed_span();
    if (!span) {
      say("목록에 이 데이터베이스의 Snapshot이 없어 보고서를 만들지 않았습니다.");
      return;
    }
    // A listed row covers the time up to its own snapshot, and an AWR report compares two
    // snapshots, so the range starts one id earlier. Rows 101 to 102 are reported as 100 to 102; a
    // single row 101 becomes 100 to 101 instead of an empty range.
    li_fr_snap_id = Value(span->fr_snap_id - 1);
    li_to_snap_id = Value(span->to_snap_id);
  }
  const bool global = rb_global.checked();
  // The dataobject is replaced only when the kind of report changes, and a new one must be given
  // its transaction again before it can retrieve.
  if (global && dw_rep.dataobject() != "d_ins_awr_report_global") {
    dw_rep.set_dataobject("d_ins_awr_report_global");
    dw_rep.settransobject(app::sqlnow);
  }
  if (!global && dw_rep.dataobject() != "d_ins_awr_report") {
    dw_rep.set_dataobject("d_ins_awr_report");
    dw_rep.settransobject(app::sqlnow);
  }
  const std::string ls_rep_file = rb_text.checked() ? "TEXT" : "HTML";

  const std::string ls_file_path = sle_file_path.text();
  std::filesystem::path folder;
  std::string why;
  // The folder is settled before anything is retrieved, so a path that can't be used ends the run
  // before a report is generated for nothing.
  try {
    folder = app::app_path(ls_file_path);
  } catch (const rt::RuntimeError& e) {
    say_failed("보고서 폴더를 사용할 수 없습니다.\n" + ls_file_path + ": " + e.what());
    return;
  }
  if (!rt::folder_exists(folder) && !rt::create_folder(folder, &why)) {
    say_failed("보고서 폴더를 만들 수 없습니다.\n" + folder.string() + ": " + why);
    return;
  }

  // The position ties a box to its name field, and li_idx, counting from 1, is also the instance
  // number passed to the retrieval.
  const rt::CheckBox* boxes[] = {&cbx_node1, &cbx_node2, &cbx_node3};
  const rt::SingleLineEdit* names[] = {&sle_file_name1, &sle_file_name2, &sle_file_name3};
  for (int li_idx = 1; li_idx <= 3; ++li_idx) {
    if (global && li_idx > 1) break;
    if (!global && !boxes[li_idx - 1]->checked()) continue;
    const std::string ls_file_name = names[li_idx - 1]->text();
    if (ls_file_name.empty()) continue;
    long rows = 0;
    // The two dataobjects take different arguments: the node report has the instance number in
    // second place, and the global one has none.
    if (global)
      rows = dw_rep.retrieve(id_dbid, li_fr_snap_id, li_to_snap_id, ldt_fr_snap_time, ldt_to_snap_time, ls_rep_item,
                             ls_rep_file);
    else
      rows = dw_rep.retrieve(id_dbid, li_idx, li_fr_snap_id, li_to_snap_id, ldt_fr_snap_time, ldt_to_snap_time,
                             ls_rep_item, ls_rep_file);
    // A refused report has been shown by the grid; it and an empty one
    // leave any file of that name as it was.
    if (rows < 0 || dw_rep.retrieve_failed()) continue;
    // From here on a problem skips only the current node, and the remaining ticked nodes still get
    // their reports.
    if (rows == 0) {
      say("보고서 내용이 없어 파일을 만들지 않았습니다.\n" + ls_file_name);
      continue;
    }
    // ls_file, with its backslash, serves the message and the browser address; the file itself is
    // written to the path that app_file() resolves below.
    const std::string ls_file = ls_file_path + "\\" + ls_file_name;
    std::filesystem::path file;
    try {
      file = app::app_file(ls_file_path, ls_file_name);
    } catch (const rt::RuntimeError& e) {
      say_failed("보고서 파일을 저장할 수 없습니다.\n" + ls_file + ": " + e.what());
      continue;
    }
    if (dw_rep.saveas_text(file.string(), rt::FileEncoding::Utf8, false, &why) != 1) {
      say_failed("보고서 파일을 저장할 수 없습니다.\n" + file.string() + ": " + why);
      continue;
    }
    // Reached only after a successful save, so a stale file is not opened in place of a failed
    // report. With three nodes ticked, up to three pages open.
    app::f_com_openweb("file://" + ls_file);
  }
}

// Makes sure of the tuning folder and then of the section's folder inside it, parent before child.
// It returns the folder as text because the callers pass it on to app_file(). An unusable path
// gives no value, with the reason in why if the caller asked for one; wf_data_reset() does not ask
// and stays silent.
std::optional<std::string> w_ins_awr::tuning_folder(std::string* why) const {
  const std::string ls_path = app::root_file_path + "tuning";
  const std::string ls_folder = ls_path + "\\" + app::gs_db_section;
  try {
    const std::filesystem::path tuning = app::app_path(ls_path);
    if (!rt::folder_exists(tuning)) rt::create_folder(tuning);
    const std::filesystem::path section = app::app_path(ls_folder);
    if (!rt::folder_exists(section)) rt::create_folder(section);
  } catch (const rt::RuntimeError& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
  return ls_folder;
}

// Shows the grid of the chosen radio button and loads its file. The result is 0 when the folder or
// the file is missing and 1 otherwise. The switch of grids comes before the file is looked for, so
// the view changes even when there is nothing to load.
int w_ins_awr::wf_data_reset() {
  const std::optional<std::string> folder = tuning_folder();
  if (rb_snapshot.checked()) {
    dw_base.set_visible(true);
    dw_save.set_visible(false);
    dw_occupant.set_visible(false);
    cb_save.set_text("Save AWR Memo");
    // The occupant view disables the button, so both other views have to enable it again.
    cb_save.set_enabled(true);
    if (!folder) return 0;
    const std::filesystem::path file = app::app_file(*folder, kMemoFile);
    if (!rt::file_exists(file)) return 0;
    loaded_memo_.clear();
    for (long row = 1; row <= dw_base.rowcount(); ++row) {
      const Value snap_id = dw_base.getitemnumber(row, "snap_id");
      // The entry's key is the snapshot id, without the instance, so the rows of snapshot 101 on
      // nodes 1 and 2 show the same memo. A missing entry reads as an empty text.
      const std::string memo =
          rt::read_profile_string(file, app::gs_db_section, rt::String(snap_id).to_string(), "");
      dw_base.setitem(row, "awr_memo", Value(memo));
      // This records the text as read, which save_memos() compares with the cell to find the
      // edited rows. The two must be set together.
      if (snap_id.is_number()) loaded_memo_[snap_id.as_number()] = Value(memo);
    }
    return 1;
  }
  if (rb_size_trend.checked()) {
    dw_base.set_visible(false);
    dw_save.set_visible(true);
    dw_occupant.set_visible(false);
    cb_save.set_text("Save SYSAUX Size");
    cb_save.set_enabled(true);
    // Drawing is off while the rows are rebuilt, so each way out of this branch has to turn it on
    // again.
    dw_save.setredraw(false);
    std::filesystem::path file;
    if (folder) file = app::app_file(*folder, kHistoryFile);
    if (!folder || !rt::file_exists(file)) {
      dw_save.setredraw(true);
      return 0;
    }
    std::vector<std::string> names;
    rt::LineReader reader;
    if (reader.open(file)) {
      while (const std::optional<std::string> line = reader.read_line()) {
        // A first pass gathers the section names, as the profile functions need a name to read by.
        // "[2026/03/14 09:00:12]" gives the name without its brackets; entry lines and blank lines
        // are passed over.
        if (line->size() >= 2 && line->front() == '[' && line->back() == ']')
          names.push_back(line->substr(1, line->size() - 2));
      }
      reader.close();
    }
    // The old rows are dropped before the file's sections are added, or a second visit would list
    // each sample twice.
    dw_save.reset();
    for (const std::string& name : names) {
      const long row = dw_save.insertrow(0);
      // The time of a sample is stored nowhere but in its section name, so it is parsed back from
      // there.
      dw_save.setitem(row, "check_date", Value::datetime(sample_time(name)));
      dw_save.setitem(row, "autoext_yn", Value(rt::read_profile_string(file, name, "AUTOEXTEND", "")));
      dw_save.setitem(row, "file_size", whole_megabytes(rt::read_profile_string(file, name, "FILESIZE", "")));
      dw_save.setitem(row, "seg_size", whole_megabytes(rt::read_profile_string(file, name, "SEGMENTSIZE", "")));
      dw_save.setitem(row, "occ_size", whole_megabytes(rt::read_profile_string(file, name, "OCCUPANTSIZE", "")));
      dw_save.setitem(row, "awr_size", whole_megabytes(rt::read_profile_string(file, name, "AWRSIZE", "")));
    }
    dw_save.sort();
    dw_save.setredraw(true);
    return 1;
  }
  // The occupants were retrieved by ue_select() and have no file of their own, so there is nothing
  // to load and nothing to save.
  if (rb_occupant.checked()) {
    dw_base.set_visible(false);
    dw_save.set_visible(false);
    dw_occupant.set_visible(true);
    cb_save.set_enabled(false);
  }
  return 1;
}

void w_ins_awr::cb_save_clicked() {
  std::string why;
  const std::optional<std::string> folder = tuning_folder(&why);
  // The occupant view has nothing to save and ends without a message, even if the folder could not
  // be prepared.
  if (!rb_snapshot.checked() && !rb_size_trend.checked()) return;
  if (!folder) {
    say_failed("Tuning 폴더를 만들 수 없어 저장하지 않았습니다.\n" + app::gs_db_section + ": " + why);
    return;
  }
  if (rb_snapshot.checked())
    save_memos(*folder);
  else
    save_sample(*folder);
}

void w_ins_awr::save_memos(const std::string& folder) {
  // Moves the text of a cell still being edited into the row; without it the memo typed last would
  // be missed.
  dw_base.accepttext();
  const std::filesystem::path file = app::app_file(folder, kMemoFile);
  std::string why;
  // A new file gets its section header first, and the memos are then added under it. The checks
  // stop at the first step that fails.
  if (!rt::file_exists(file)) {
    rt::LineWriter writer;
    if (!writer.open(file, rt::WriteMode::Replace, rt::FileEncoding::Ansi, &why) ||
        !writer.write_line("[" + app::gs_db_section + "]") || !writer.close(&why)) {
      say_failed("메모 파일을 저장할 수 없습니다.\n" + file.string() + ": " + why);
      return;
    }
  }
  // One memo per snapshot id: an edited row (its memo differs from the one
  // read into it) wins over rows still showing the stored text; among
  // edited rows, the last in the list.
  std::vector<double> order;
  // Say snapshot 101 is listed for nodes 1 and 2 and both rows were loaded with "a". If node 1 is
  // edited to "b", the untouched "a" of node 2 does not replace it; if node 2 is edited instead,
  // its "b" replaces the "a" taken first. The ids are kept apart in list order, because the map
  // would sort them.
  std::map<double, Value> chosen;
  std::map<double, bool> edited;
  for (long row = 1; row <= dw_base.rowcount(); ++row) {
    const Value snap_id = dw_base.getitemnumber(row, "snap_id");
    const Value memo = dw_base.getitemstring(row, "awr_memo");
    // A null memo is skipped, while an empty text goes on and can overwrite a stored memo.
    if (!snap_id.is_number() || memo.is_null()) continue;
    const double key = snap_id.as_number();
    const auto loaded = loaded_memo_.find(key);
    // An id that no memo was loaded for counts as edited, so a first memo is not mistaken for
    // stored text.
    const bool changed = loaded == loaded_memo_.end() || !(loaded->second == memo);
    if (!chosen.count(key)) {
      order.push_back(key);
      chosen[key] = memo;
      edited[key] = changed;
    } else if (changed) {
      chosen[key] = memo;
      edited[key] = true;
    }
  }
  for (double key : order) {
    const std::string ls_key = rt::String(Value(key)).to_string();
    const std::string memo = one_line(chosen[key].to_string());
    // The memo is flattened before the comparison because the stored one is a single line. A
    // missing entry reads as empty, so an empty memo without an entry adds none to the file.
    const std::string stored = rt::read_profile_string(file, app::gs_db_section, ls_key, "");
    if (memo == stored) continue;
    // The first failure ends the saving. Memos written before it stay in the file.
    if (!rt::write_profile_string(file, app::gs_db_section, ls_key, memo, rt::FileEncoding::Ansi, &why)) {
      say_failed("Snapshot " + ls_key + "의 메모를 저장할 수 없습니다.\n" + file.string() + ": " + why);
      return;
    }
  }
}

void w_ins_awr::save_sample(const std::string& folder) {
  dw_save.setredraw(false);
  // Every return after this point goes through done(), or the grid would stay frozen.
  const auto done = [&] { dw_save.setredraw(true); };
  const std::filesystem::path file = app::app_file(folder, kHistoryFile);
  Value ls_check_date, ls_autoext, ll_file_size, ll_seg_size, ll_occ_size, ll_awr_size;
  // A failed query or a null sample time ends here, before the file is touched: without a time
  // there is no section name to store the sample under.
  if (!app::sqlnow.select_into(w_ins_awr_sysaux_sample_sql, {},
                               {&ls_check_date, &ls_autoext, &ll_file_size, &ll_seg_size, &ll_occ_size,
                                &ll_awr_size}) ||
      app::f_com_isnull(ls_check_date)) {
    say_failed("SYSAUX 크기를 측정할 수 없어 저장하지 않았습니다.\n" + app::sqlnow.last_error().text);
    return done();
  }
  // The time as text becomes the section name, and sample_time() later reads the date from its
  // first 10 characters and the time from its last 8.
  const std::string name = ls_check_date.to_string();
  const bool exists = rt::file_exists(file);
  if (exists) {
    // A second sample within the same second would share the first's
    // section and overwrite its values.
    rt::LineReader reader;
    if (reader.open(file)) {
      while (const std::optional<std::string> line = reader.read_line()) {
        if (*line == "[" + name + "]") {
          say(name + "의 SYSAUX 크기는 이미 저장되어 있어 추가하지 않았습니다.");
          return done();
        }
      }
    }
  }
  // The block is written whole: its header and the five entries that the
  // profile writer would add under it, the header being the file's last.
  std::string why;
  rt::LineWriter writer;
  bool ok = writer.open(file, exists ? rt::WriteMode::Append : rt::WriteMode::Replace, rt::FileEncoding::Ansi, &why);
  // The empty line sets the block apart from the one before. It also ends a last line that has no
  // line break, so the header is sure to start on a line of its own.
  if (ok && exists) ok = writer.write_line("");
  if (ok) {
    writer.write_line("[" + name + "]");
    // The entry names must stay the same as those wf_data_reset() reads. A null size is written as
    // "FILESIZE=" with nothing after it and comes back as 0.
    writer.write_line("AUTOEXTEND=" + size_text(ls_autoext));
    writer.write_line("FILESIZE=" + size_text(ll_file_size));
    writer.write_line("SEGMENTSIZE=" + size_text(ll_seg_size));
    writer.write_line("OCCUPANTSIZE=" + size_text(ll_occ_size));
    writer.write_line("AWRSIZE=" + size_text(ll_awr_size));
    ok = writer.close(&why);
  }
  if (!ok) {
    say_failed("SYSAUX 크기를 저장할 수 없습니다.\n" + file.string() + ": " + why);
    return done();
  }
  // The row is added only once the file has been written, so the grid does not show a sample that
  // was not stored.
  const long row = dw_save.rowcount() + 1;
  dw_save.insertrow(row);
  // The time goes through the same conversion as on loading, so the row shows the same date now as
  // after the file is read again.
  dw_save.setitem(row, "check_date", Value::datetime(sample_time(name)));
  dw_save.setitem(row, "autoext_yn", ls_autoext);
  dw_save.setitem(row, "file_size", ll_file_size);
  dw_save.setitem(row, "seg_size", ll_seg_size);
  dw_save.setitem(row, "occ_size", ll_occ_size);
  dw_save.setitem(row, "awr_size", ll_awr_size);
  dw_save.scrolltorow(row);
  done();
}

ORVEX_WINDOW(w_ins_awr)

}  // namespace orvex::halvard
