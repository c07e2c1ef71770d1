/*
 * What open finds decides what the rest of the sheet can do: it settles whose repository is shown,
 * binds the grids and keeps the owner that ue_select later passes to the table list. Changing the
 * settings runs from the edited first row of dw_base through a 16-bit conversion into one PL/SQL
 * call, and the row is read again only after success. Showing the script is independent of all
 * this and needs no repository, only the file below the application's root path. Both buttons stop
 * at the first step that fails, with a message of its own.
 */
#include "halvard/repository/w_ins_mawr_setting.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "halvard/repository/mawr_script.h"
#include "halvard/repository/mawr_repository.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/shipped_file.h"
#include "host/runtime/errors.h"
#include "host/runtime/runtime.h"
#include "host/runtime/text_file_detect.h"

namespace orvex::halvard {

namespace {

constexpr const char* kTitle = "확인";

rt::Font bold() {
  rt::Font f;
  f.textsize = 9;
  f.weight = 700;
  return f;
}

constexpr long kDarkBlue = 8388608;  // RGB(0, 0, 128)

// A cell's number as the call's 16-bit integer; a null cell stays null.
Value int16_of(const Value& cell) {
  if (cell.is_null()) return Value();
  return Value(static_cast<int>(integer_of<std::int16_t>(cell)));
}

}  // namespace

void w_ins_mawr_setting::create() {
  w_zr_basesheet::create();
  dw_base.move(23, 284);
  dw_base.resize(1600, 180);
  dw_base.set_dataobject("d_ins_mawr_setting_control");
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;
  dw_base.ib_rowselect = false;
  // The grids are bound by open instead, and only once a repository has been found.
  dw_base.ib_settransobject = false;
  dw_base.hsplitscroll = false;
  dw_base.livescroll = false;
  dw_base.hscrollbar = dw_base.vscrollbar = false;

  add(dw_table, {.x = 23, .y = 568, .width = 1600, .height = 1500, .taborder = 20});
  dw_table.set_dataobject("d_ins_mawr_setting_table");
  dw_table.ib_vresize = true;
  dw_table.ib_settransobject = false;
  add(st_1, {.text = "<Manual AWR Control>", .x = 23, .y = 212, .width = 800, .height = 64}).set_font(bold());
  add(st_2, {.text = "<Manual AWR Table, Size >", .x = 23, .y = 496, .width = 900, .height = 64})
      .set_font(bold())
      .set_textcolor(kDarkBlue);
  add(dw_snap, {.x = 1650, .y = 284, .width = 3000, .height = 1784, .taborder = 20});
  dw_snap.set_dataobject("d_ins_mawr_setting_snapshot");
  dw_snap.ib_vresize = true;
  dw_snap.ib_hresize = true;
  dw_snap.ib_settransobject = false;
  add(st_3, {.text = "<Manual AWR Control>", .x = 27, .y = 212, .width = 800, .height = 64})
      .set_font(bold())
      .set_textcolor(kDarkBlue);
  add(st_4, {.text = "<Manual AWR Snapshot>", .x = 1650, .y = 212, .width = 900, .height = 64})
      .set_font(bold())
      .set_textcolor(kDarkBlue);
  add(cb_mod, {.text = "Modify Setting", .x = 1180, .y = 196, .width = 443, .height = 80, .taborder = 10});
  // Both boxes are disabled because they only report a state: open ticks them, and the user
  // cannot.
  add(cbx_exist, {.text = "Manual AWR Exist", .x = 23, .y = 24, .width = 1200, .height = 64, .enabled = false});
  add(cbx_enable, {.text = "Manual AWR Enabled", .x = 23, .y = 100, .width = 1200, .height = 64, .enabled = false});
  add(cb_script, {.text = "Manual AWR Script 보기", .x = 1300, .y = 24, .width = 640, .height = 92, .taborder = 20});

  bind(cb_mod, "clicked", &w_ins_mawr_setting::cb_mod_clicked);
  bind(cb_script, "clicked", &w_ins_mawr_setting::cb_script_clicked);
}

void w_ins_mawr_setting::open() {
  w_zr_basesheet::open();
  // The two parts of the result are used separately: owner tells whether the repository belongs to
  // someone else, and exist tells whether it can be used at all.
  const MawrPresence found = mawr_exist_owner();
  std::string ls_owner;
  if (found.owner.empty()) {
    // An empty owner in the result means no other user's repository was found, so the name is
    // asked for separately and the modify button stays enabled if the check below succeeds.
    ls_owner = mawr_owner(found);
  } else {
    // Another owner's repository behind the user's private synonym: shown,
    // not changed from here.
    ls_owner = found.owner;
    cb_mod.set_enabled(false);
    cbx_exist.set_text(cbx_exist.text() + " [" + ls_owner + "]");
  }
  if (found.exist == 1) {
    cbx_exist.set_checked(true);
    // The collection job is looked up under the owner settled above, so this has to come after
    // that choice.
    cbx_enable.set_checked(mawr_job_enable(ls_owner) == 1);
    dw_base.settransobject(app::sqlnow);
    dw_table.settransobject(app::sqlnow);
    dw_snap.settransobject(app::sqlnow);
    // This is the only place the member is set. Without a repository it stays empty.
    is_mawr_owner = ls_owner;
  } else {
    ib_sel = false;
    ib_start_retrieve = false;
    cb_mod.set_enabled(false);
    cbx_exist.set_checked(false);
    cbx_enable.set_checked(false);
    rt::runtime().messagebox(kTitle, "Manual AWR을 사용할 수 없는 환경입니다", rt::Icon::Information, rt::Buttons::OK);
  }
}

void w_ins_mawr_setting::ue_select() {
  w_zr_basesheet::ue_select();
  // The table list is limited to the owner found by open, while the snapshot list takes no
  // argument. The settings row in dw_base is not retrieved here but left to the base sheet.
  dw_table.retrieve(is_mawr_owner);
  dw_snap.retrieve();
}

bool w_ins_mawr_setting::proc_mawr_modify(const Value& li_snap_interval, const Value& li_snap_store,
                                          const Value& li_snap_level, const Value& li_snap_topn,
                                          std::string& error) {
  // Each name here must match a placeholder in the statement below. The values travel as bind
  // variables, so a null cell reaches the procedure as null and not as 0.
  std::vector<db::Var> vars = {{"li_snap_interval", li_snap_interval},
                               {"li_snap_store", li_snap_store},
                               {"li_snap_level", li_snap_level},
                               {"li_snap_topn", li_snap_topn}};
  if (app::sqlnow.execute(
          "BEGIN PKG_MAWR.MAWR_SETTING(:li_snap_interval, :li_snap_store, :li_snap_level, :li_snap_topn); END;",
          vars))
    return true;
  // The error text is fetched directly after the failed call, before another statement on the
  // shared connection can replace it. On success the caller's string is left untouched.
  error = app::sqlnow.last_error().text;
  return false;
}

void w_ins_mawr_setting::cb_mod_clicked() {
  rt::Runtime& runtime = rt::runtime();
  // The answer 1 is the first button, Yes; with another answer nothing is read or sent.
  if (runtime.messagebox(kTitle, "Manual AWR 설정을 변경하겠습니까?", rt::Icon::Question, rt::Buttons::YesNo, 1) != 1)
    return;
  // Moves the text still being typed in the current cell into the grid's data. Without it,
  // getitemnumber would return that cell's old value and the user's last edit would be lost.
  if (dw_base.accepttext() < 0) {
    // The grid keeps the refused text for the user to mend; nothing goes.
    runtime.messagebox(kTitle, "입력 중인 값이 올바르지 않아 설정을 변경하지 않았습니다.", rt::Icon::Exclamation);
    return;
  }
  // The reads below address row 1 directly, so the grid must hold at least one row.
  if (dw_base.rowcount() < 1) {
    runtime.messagebox(kTitle, "변경할 Manual AWR 설정 행이 없습니다.", rt::Icon::Exclamation);
    return;
  }
  // The settings are a single row, so only row 1 is read. The procedure takes its arguments by
  // position, so the order interval, store, level, top N must be kept through to the statement.
  const Value li_snap_interval = int16_of(dw_base.getitemnumber(1, "snap_interval"));
  const Value li_snap_store = int16_of(dw_base.getitemnumber(1, "snap_store"));
  const Value li_snap_level = int16_of(dw_base.getitemnumber(1, "snap_level"));
  const Value li_snap_topn = int16_of(dw_base.getitemnumber(1, "snap_topn"));
  std::string error;
  if (!proc_mawr_modify(li_snap_interval, li_snap_store, li_snap_level, li_snap_topn, error)) {
    // Read again, the row would hide what the user typed behind the old
    // values: it stays as typed, with the database's reason.
    runtime.messagebox(kTitle, "Manual AWR 설정을 변경하지 못했습니다.\n" + error, rt::Icon::StopSign);
    return;
  }
  // Read again after success, so that the grid shows the values the database now holds rather than
  // those typed.
  dw_base.retrieve();
}

void w_ins_mawr_setting::cb_script_clicked() {
  rt::Runtime& runtime = rt::runtime();
  const std::string ls_file = app::root_file_path + "help\\mawr.sql";
  // Declared outside the try block because the steps after it, placing and reading the file, both
  // use it.
  std::filesystem::path path;
  try {
    path = app::app_path(ls_file);
  } catch (const rt::RuntimeError& e) {
    // The message names ls_file, since path has no value yet when app_path throws. The later
    // messages can show the resolved path.
    runtime.messagebox(kTitle, "Manual AWR 스크립트 파일을 찾을 수 없습니다.\n" + ls_file + ": " + e.what(),
                       rt::Icon::StopSign);
    return;
  }
  // A fresh installation has no script yet: the shipped one goes there,
  // never over a site's own.
  if (const auto stop = app::place_shipped_file(path, [] { return std::string(shipped_mawr_script()); })) {
    // A result here means the script could not be put in place. Its folder flag tells whether the
    // folder or the file was the obstacle, and its own path is shown because that may differ from
    // the script's.
    runtime.messagebox(kTitle,
                       std::string(stop->folder ? "Manual AWR 스크립트 폴더를 만들 수 없습니다.\n"
                                                : "Manual AWR 스크립트 파일을 쓸 수 없습니다.\n") +
                           stop->path.string() + ": " + stop->reason,
                       rt::Icon::StopSign);
    return;
  }
  std::string why;
  // The encoding is detected from the file, as a site's own script need not be saved like the
  // shipped one. The test below asks whether reading succeeded, not whether there is text, so an
  // empty string would still be shown.
  const std::optional<std::string> ls_text = rt::read_text_file_detected(path, nullptr, &why);
  if (!ls_text) {
    runtime.messagebox(kTitle, "Manual AWR 스크립트 파일을 읽을 수 없습니다.\n" + path.string() + ": " + why,
                       rt::Icon::StopSign);
    return;
  }
  app::f_com_showtext(Value(*ls_text));
}

ORVEX_WINDOW(w_ins_mawr_setting)

}  // namespace orvex::halvard
