#include "tolmar/sql_run/w_mon_redo_log.h"

#include "host/app/globals.h"
#include "host/app/library.h"

namespace orvex::tolmar {

void w_mon_redo_log::create() {
  w_zr_basesheet::create();
  set_title("Redo Log");
  set_design_size(3600, 2200);

  add(st_1, {.text = "<Redo Log Buffer>", .x = 18, .y = 16, .width = 700, .height = 64}).set_font(rt::bold_font());
  add(dw_file, {.x = 18, .y = 464, .width = 3560, .height = 700});
  add(st_2, {.text = "<Redo Log File>", .x = 18, .y = 400, .width = 700, .height = 64}).set_font(rt::bold_font());
  add(st_3, {.text = "<Log Switch - 최근 1개월간>", .x = 18, .y = 1184, .width = 1000, .height = 64}).set_font(rt::bold_font());
  add(dw_hist, {.x = 18, .y = 1248, .width = 3560, .height = 930});

  // The buffer grid keeps its height; the file grid follows the width, the
  // switch grid the width and the height.
  dw_base.move(18, 80);
  dw_base.resize(3560, 300);
  dw_base.ib_vresize = false;
  dw_base.set_dataobject("d_mon_rego_log_buffer");
  dw_file.ib_hresize = true;
  dw_file.set_dataobject("d_mon_rego_log_file");
  dw_hist.ib_vresize = true;
  dw_hist.ib_hresize = true;
  dw_hist.set_dataobject("d_mon_redo_log_switch");
}

void w_mon_redo_log::open() {
  w_zr_basesheet::open();
  // A 10g database's GV$LOG has no block size and no next time.
  if (app::gi_db_version == 10) dw_file.change_dataobject("d_mon_rego_log_file_10g");
}

void w_mon_redo_log::ue_select() {
  dw_base.retrieve();
  dw_file.retrieve();
  dw_hist.retrieve();
}

ORVEX_WINDOW(w_mon_redo_log)

}  // namespace orvex::tolmar
