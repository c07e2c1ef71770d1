/*
 * Shows a list of tablespaces and, below it, one of three details for the row that is
 * double-clicked. The sort radios act at once by triggering ue_sort. The detail radios only change
 * the explanation and whether em_days can be edited; the double-click handler reads them, puts the
 * matching object into dw_dtl and retrieves it. A new choice or day count therefore reaches the
 * detail with the next double-click.
 */
#include "halvard/instance/w_ins_tbs.h"

#include <string>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/w_com_graph_type.h"
#include "host/runtime/functions.h"

namespace orvex::halvard {

namespace {

// These two explanations are fixed; the one for the trend holds the day count and is built by
// trend_text.
const char* const kTableText = "※ 테이블스페이스를 사용하고 있는 세그먼트를 테이블 단위로 집계하여 사용량을 보여줍니다";
const char* const kFileText = "※ 테이블스페이스을 구섷하는 데이터 파일을 보여줍니다";

}  // namespace

w_ins_tbs::w_ins_tbs() {
  set_tag("테이블스페이스");
  ib_start_retrieve = false;
  ib_change_graph_type = true;
}

void w_ins_tbs::create() {
  w_zr_basesheet::create();
  set_title("Tablespace");
  add(rb_tbs_name, {.text = "테이블스페이스명", .x = 55, .y = 64, .width = 485, .height = 72}).set_checked(true);
  add(rb_tbs_size, {.text = "할당량", .x = 562, .y = 64, .width = 256, .height = 72});
  add(rb_use_size, {.text = "사용량", .x = 841, .y = 64, .width = 256, .height = 72});
  add(rb_use_rate, {.text = "사용율", .x = 1120, .y = 64, .width = 256, .height = 72});
  add(dw_dtl, {.x = 18, .y = 1480, .width = 4800, .height = 1000, .taborder = 30})
      .set_dataobject("d_ins_tbs_use_grp");
  dw_dtl.ib_vresize = true;
  dw_dtl.ib_hresize = true;
  add(rb_tbs, {.text = "사용 추이", .x = 55, .y = 1340, .width = 306, .height = 72}).set_checked(true);
  add(rb_table, {.text = "Table별 집계", .x = 384, .y = 1340, .width = 389, .height = 72});
  add(st_1, {.text = "※ 목록에서 더블클릭하여 테이블스페이스별로 상세 내역 조회", .x = 1445, .y = 72, .width = 2000,
             .height = 60});
  // The text equals trend_text for the starting value of 30 days. The colour packs red, green and
  // blue into one number: 128 + 32768 + 8388608 = 8421504, a grey.
  add(st_dw_memo, {.text = "※ 테이블스페이스별로 최근 30일간의 할당 및 사용 추이를 보여줍니다", .x = 1550, .y = 1348,
                   .width = 2900, .height = 60})
      .set_textcolor(128 + 128 * 256 + 128 * 65536);
  add(em_days, {.text = "30", .x = 1280, .y = 1332, .width = 233, .height = 84, .taborder = 20})
      .set_mask(rt::MaskType::Numeric, "###")
      .set_spin(true)
      .set_minmax("1~100");
  add(rb_file, {.text = "Data Files", .x = 795, .y = 1340, .width = 347, .height = 72});
  add(gb_1, {.text = "Sort", .x = 18, .y = 0, .width = 1390, .height = 156});
  add(gb_2, {.text = "조회항목", .x = 18, .y = 1276, .width = 1161, .height = 156});

  dw_base.move(18, 168);
  dw_base.resize(4800, 1090);
  dw_base.set_dataobject("d_ins_tbs_list");
  // The list keeps its height, ending at 168 + 1090 = 1258, just above the group box at 1276; the
  // detail grid takes up the resizing.
  dw_base.ib_vresize = false;

  bind(rb_tbs_name, "clicked", &w_ins_tbs::rb_tbs_name_clicked);
  bind(rb_tbs_size, "clicked", &w_ins_tbs::rb_tbs_size_clicked);
  bind(rb_use_size, "clicked", &w_ins_tbs::rb_use_size_clicked);
  bind(rb_use_rate, "clicked", &w_ins_tbs::rb_use_rate_clicked);
  bind(rb_tbs, "clicked", &w_ins_tbs::rb_tbs_clicked);
  bind(rb_table, "clicked", &w_ins_tbs::rb_table_clicked);
  bind(rb_file, "clicked", &w_ins_tbs::rb_file_clicked);
  bind(em_days, "modified", &w_ins_tbs::em_days_modified);
  bind(dw_dtl, "ue_callmenu", &w_ins_tbs::dw_dtl_ue_callmenu);
}

void w_ins_tbs::destroy() { w_zr_basesheet::destroy(); }

void w_ins_tbs::ue_sort() {
  w_zr_basesheet::ue_sort();
  // The two tablespace_sort columns lead in all four orders, so a radio only changes the order
  // inside those groups, and the name settles ties. An empty figure counts as 0: sizes 500, empty
  // and 20 come out as 500, 20, empty.
  std::string ls_sort;
  if (rb_tbs_name.checked())
    ls_sort = "tablespace_sort1 asc, tablespace_sort2 asc, tablespace_name asc";
  else if (rb_tbs_size.checked())
    ls_sort = "tablespace_sort1 asc, tablespace_sort2 asc, if(isnull(tbs_size), 0, tbs_size) desc, tablespace_name asc";
  else if (rb_use_size.checked())
    ls_sort = "tablespace_sort1 asc, tablespace_sort2 asc, if(isnull(use_size), 0, use_size) desc, tablespace_name asc";
  else if (rb_use_rate.checked())
    ls_sort = "tablespace_sort1 asc, tablespace_sort2 asc, if(isnull(use_rate), 0, use_rate) desc, tablespace_name asc";
  dw_base.setsort(ls_sort);
  dw_base.sort();
}

void w_ins_tbs::ue_changegraphtype() {
  w_zr_basesheet::ue_changegraphtype();
  // The chooser acts on gr_1 only: the per-table and file lists have none,
  // and open no chooser.
  app::open_graph_type(dw_dtl);
}

void w_ins_tbs::set_detail(const char* object) { dw_dtl.change_dataobject(object); }

void w_ins_tbs::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  // A double-click outside the rows, as on the header, gives no row to read from.
  if (row < 1) return;
  // Drawing stays off while the object is swapped and filled. No path returns before it is
  // switched on again, and a new branch must keep to that.
  dw_dtl.setredraw(false);
  if (rb_tbs.checked()) {
    set_detail("d_ins_tbs_use_grp");
    // The day count is read at this moment, so the trend covers what em_days holds now.
    dw_dtl.retrieve(dw_base.getitem(row, "tbs_id"), dw_base.getitem(row, "block_size"),
                    rt::Integer(Value(em_days.text())));
    const Value name = dw_base.getitem(row, "tablespace_name");
    // The title is set after set_detail because gr_1 belongs to the object just put in. "USERS"
    // gives "USERS 사용추이"; a null name leaves only the suffix.
    dw_dtl.modify("gr_1.title=" + dw::modify_value((name.is_null() ? std::string() : name.to_string()) + " 사용추이"));
  } else if (rb_table.checked()) {
    set_detail("d_ins_tbs_use_list");
    dw_dtl.retrieve(dw_base.getitem(row, "tablespace_name"), dw_base.getitem(row, "use_size"));
  } else if (rb_file.checked()) {
    set_detail("d_ins_tbs_file_list");
    dw_dtl.retrieve(dw_base.getitem(row, "tablespace_name"), dw_base.getitem(row, "contents"));
  }
  dw_dtl.setredraw(true);
}

void w_ins_tbs::dw_dtl_ue_callmenu(std::string as_calltype, long al_row) {
  // The row must exist in the detail as it is now, since getitem reads from it below.
  if (al_row < 1 || al_row > dw_dtl.rowcount()) return;
  if (as_calltype != "TABLE") return;
  // Only the per-table list names a table.
  if (dw_dtl.describe("table_owner.name") == "!" || dw_dtl.describe("table_name.name") == "!") return;
  const Value ls_table_owner = dw_dtl.getitem(al_row, "table_owner");
  const Value ls_table_name = dw_dtl.getitem(al_row, "table_name");
  // Only a missing table name stops the call; the owner is passed on as it was read.
  if (app::f_com_isnull(ls_table_name)) return;
  app::f_com_table(ls_table_owner, ls_table_name);
}

std::string w_ins_tbs::trend_text() const {
  return "※ 테이블스페이스별로 최근 " + em_days.text() + "일간의 할당 및 사용 추이를 보여줍니다";
}

void w_ins_tbs::rb_tbs_clicked() {
  // Acts only if the radio is really on after the click. The day count matters to the trend alone,
  // so this is the one choice that enables em_days.
  if (!rb_tbs.checked()) return;
  em_days.set_enabled(true);
  st_dw_memo.set_text(trend_text());
}

void w_ins_tbs::rb_table_clicked() {
  if (!rb_table.checked()) return;
  em_days.set_enabled(false);
  st_dw_memo.set_text(kTableText);
}

void w_ins_tbs::rb_file_clicked() {
  if (!rb_file.checked()) return;
  em_days.set_enabled(false);
  st_dw_memo.set_text(kFileText);
}

// No check of the radios is needed: the other two choices disable em_days, so an edit by the user
// comes while the trend is chosen.
void w_ins_tbs::em_days_modified() { st_dw_memo.set_text(trend_text()); }

ORVEX_WINDOW(w_ins_tbs)

}  // namespace orvex::halvard
