/*
 * Shows a database, its instances, and the history and memory split of the instance in focus.
 * ue_select() loads the database form and then the instance grid; a focus change in that grid runs
 * dw_inst_rowfocuschanged(), which retrieves the history and builds the memory pie by hand from
 * figures already in the grid row. The handler takes the database id from the form, so the form
 * must be loaded before the grid.
 */
#include "halvard/instance/w_ins_db.h"

#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {

void w_ins_db::create() {
  w_zr_basesheet::create();
  set_tag("데이터베이스-기본정보");
  set_design_size(4731, 2620);

  dw_base.move(9, 164);
  dw_base.resize(2898, 636);
  dw_base.set_dataobject("d_ins_db_database");
  dw_base.ib_vresize = false;
  dw_base.ib_hresize = false;
  dw_base.ib_rowselect = false;
  dw_base.controlmenu = dw_base.hscrollbar = dw_base.vscrollbar = false;

  add(dw_inst, {.x = 9, .y = 888, .width = 4690, .height = 420});
  dw_inst.set_dataobject("d_ins_db_instance");
  dw_inst.ib_hresize = true;
  dw_inst.ib_rowselect = false;
  dw_inst.controlmenu = false;
  add(cbx_show_data_size, {.text = "Show Data Size", .x = 18, .y = 12, .width = 466, .height = 72});
  add(dw_inst_hist, {.x = 9, .y = 1396, .width = 4690, .height = 1200});
  dw_inst_hist.set_dataobject("d_ins_db_instance_hist");
  dw_inst_hist.ib_vresize = true;
  dw_inst_hist.ib_hresize = true;
  dw_inst_hist.controlmenu = false;
  add(dw_mem, {.x = 2921, .y = 164, .width = 1778, .height = 636});
  dw_mem.set_dataobject("d_ins_db_mem_grp");
  dw_mem.ib_hresize = true;
  add(st_1, {.text = "Database", .x = 18, .y = 96, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(st_2, {.text = "Instance", .x = 18, .y = 820, .width = 402, .height = 64}).set_font(rt::bold_font());
  add(st_3, {.text = "Database Instance History", .x = 18, .y = 1328, .width = 896, .height = 64})
      .set_font(rt::bold_font());
  add(st_4, {.text = "Instance Memory Allocation", .x = 2930, .y = 96, .width = 896, .height = 64})
      .set_font(rt::bold_font());

  bind(dw_inst, "rowfocuschanged", &w_ins_db::dw_inst_rowfocuschanged);
}

void w_ins_db::open() {
  w_zr_basesheet::open();
  // An unset global counts as off. The setting can only tick the box here; it does not clear it.
  if (app::gb_show_segment_size.value_or(false)) cbx_show_data_size.set_checked(true);
}

void w_ins_db::ue_select() {
  // The form first: the instance grid's first focus reads its database id.
  dw_base.retrieve(cbx_show_data_size.checked() ? 1 : 0);
  dw_inst.retrieve();
}

void w_ins_db::dw_inst_rowfocuschanged(long currentrow) {
  // Rows count from 1, so 0 means no row has the focus. The history and the pie then keep what
  // they last showed.
  if (currentrow <= 0) return;
  const long li_row = currentrow;
  // The form's first row supplies the id, and the history is looked up by database and instance
  // together.
  const Value ld_dbid = dw_base.getitemnumber(1, "dbid");
  const Value li_inst_id = rt::Long(dw_inst.getitemnumber(li_row, "inst_id"));
  dw_inst_hist.retrieve(ld_dbid, li_inst_id);

  // Drawing stays off while the pie is emptied and refilled, so the half-built states are not
  // painted. A return added between here and the setredraw(true) at the end would leave the pie
  // frozen.
  dw_mem.setredraw(false);
  // The rows are inserted by hand, so the previous instance's slices must go first or three more
  // would pile up at each focus change.
  dw_mem.reset();
  const Value ld_total_size = dw_inst.getitemnumber(li_row, "physical_memory");
  const Value ld_sga_size = dw_inst.getitemnumber(li_row, "sga_size");
  const Value ld_pga_size = dw_inst.getitemnumber(li_row, "pga_size");
  // Null when any of the three is: a null operand makes the sum null.
  Value ld_os_size;
  // The operating system's slice is what the other two leave over: 16384 in total with 6144 of SGA
  // and 2048 of PGA gives 8192.
  if (!ld_total_size.is_null() && !ld_sga_size.is_null() && !ld_pga_size.is_null())
    ld_os_size = Value(ld_total_size.as_number() - (ld_sga_size.as_number() + ld_pga_size.as_number()));
  const std::pair<const char*, Value> slices[] = {
      {"1.O/S", ld_os_size}, {"2.SGA", ld_sga_size}, {"3.PGA", ld_pga_size}};
  long n = 0;
  for (const auto& [data_type, memory_size] : slices) {
    // On the emptied pie n runs 1, 2, 3, so each slice lands after the one before it; the row
    // number returned is the one the two setitem calls fill.
    const long row = dw_mem.insertrow(++n);
    dw_mem.setitem(row, "data_type", Value(data_type));
    dw_mem.setitem(row, "memory_size", memory_size);
  }
  // "Node2 Memory (Total : 16,384Mb)"; a null figure makes the whole title
  // null, shown as no title.
  std::string title;
  if (!li_inst_id.is_null() && !ld_total_size.is_null())
    title = "Node" + rt::String(li_inst_id).to_string() + " Memory (Total : " +
            rt::String(ld_total_size, "#,##0").to_string() + "Mb)";
  // modify() takes its assignment as text, so the title goes through modify_value before it is
  // joined in.
  dw_mem.modify("gr_1.title=" + dw::modify_value(title));
  dw_mem.setredraw(true);
}

ORVEX_WINDOW(w_ins_db)

}  // namespace orvex::halvard
