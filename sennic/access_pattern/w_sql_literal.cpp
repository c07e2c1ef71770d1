#include "sennic/access_pattern/w_sql_literal.h"

#include <cmath>

#include "host/app/functions.h"
#include "host/app/library.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::sennic {

void w_sql_literal::create() {
  w_zr_basesheet::create();
  set_tag("Literal SQL");
  set_title("Literal SQL");
  set_design_size(6199, 2068);
  set_minbox(false);
  set_clientedge(true);
  ib_start_retrieve = false;

  add(st_2, {.text = "Prefix Length :", .x = 50, .y = 40, .width = 398, .height = 72}).set_alignment(rt::Alignment::Right);
  add(st_6, {.text = "SQL Count Limit :", .x = 951, .y = 40, .width = 462, .height = 72}).set_alignment(rt::Alignment::Right);
  add(em_prefix_len, {.text = "100", .x = 480, .y = 28, .width = 238, .height = 88})
      .set_mask(rt::MaskType::Numeric, "####")
      .set_spin(true)
      .set_minmax("10~1000")
      .set_autoskip(true);
  add(st_1, {.text = "Bytes", .x = 718, .y = 44, .width = 183, .height = 56});
  add(em_count_limit, {.text = "100", .x = 1440, .y = 32, .width = 233, .height = 88})
      .set_mask(rt::MaskType::Numeric, "####")
      .set_spin(true)
      .set_minmax("10~1000")
      .set_autoskip(true);
  add(st_3, {.text = "개", .x = 1687, .y = 48, .width = 114, .height = 56});
  add(st_4, {.text = "<SQL Summary>", .x = 55, .y = 128, .width = 494, .height = 56}).set_font(rt::bold_font());
  add(dw_sum, {.x = 23, .y = 196, .width = 3465, .height = 160});
  dw_sum.ib_rowselect = false;
  dw_sum.controlmenu = dw_sum.hscrollbar = dw_sum.vscrollbar = dw_sum.hsplitscroll = dw_sum.livescroll = false;
  dw_sum.set_dataobject("d_sql_literal_sum");
  add(st_5, {.text = "<Literal SQL Summary>", .x = 55, .y = 376, .width = 686, .height = 56}).set_font(rt::bold_font());
  add(st_7, {.text = "<Literal SQL>", .x = 55, .y = 1552, .width = 430, .height = 64}).set_font(rt::bold_font());
  add(dw_dtl, {.x = 23, .y = 1632, .width = 3643, .height = 400});
  dw_dtl.ib_vresize = true;
  dw_dtl.ib_hresize = true;
  dw_dtl.set_dataobject("d_sql_literal_dtl");
  add(cbx_except_nonbiz_sql, {.text = "Except Non-Biz SQL", .x = 1838, .y = 32, .width = 562, .height = 72})
      .set_checked(true);

  dw_base.move(23, 452);
  dw_base.resize(3643, 1080);
  dw_base.ib_vresize = false;
  dw_base.set_dataobject("d_sql_literal_list");

  bind(cbx_except_nonbiz_sql, "clicked", &w_sql_literal::cbx_except_nonbiz_sql_clicked);
}

void w_sql_literal::ue_postopen() {
  w_zr_basesheet::ue_postopen();
  dw_sum.retrieve();
  if (cbx_except_nonbiz_sql.checked()) cbx_except_nonbiz_sql.trigger_event("clicked");
}

bool w_sql_literal::read_limit(const rt::EditMask& edit, const char* caption, long& out) {
  double n = 0;
  if (rt::parse_number(edit.text(), n) && n == std::floor(n) && n >= 10 && n <= 1000) {
    out = static_cast<long>(n);
    return true;
  }
  rt::runtime().messagebox("Literal SQL", std::string(caption) + " 값은 10부터 1000까지의 정수로 입력해주십시오.",
                           rt::Icon::Exclamation);
  return false;
}

void w_sql_literal::ue_select() {
  long li_prefix_len = 0, li_count_limit = 0;
  if (!read_limit(em_prefix_len, "Prefix Length", li_prefix_len)) return;
  if (!read_limit(em_count_limit, "SQL Count Limit", li_count_limit)) return;
  dw_base.retrieve(static_cast<double>(li_prefix_len), static_cast<double>(li_count_limit));
}

void w_sql_literal::dw_base_doubleclicked(long row, std::string dwo_name) {
  w_zr_basesheet::dw_base_doubleclicked(row, dwo_name);
  if (row <= 0 || row > dw_base.rowcount()) return;
  const Value ls_sql_prefix = dw_base.getitem(row, "prefix");
  long li_count_limit = 0;
  if (!read_limit(em_count_limit, "SQL Count Limit", li_count_limit)) return;
  dw_dtl.retrieve(ls_sql_prefix, static_cast<double>(li_count_limit));
}

void w_sql_literal::cbx_except_nonbiz_sql_clicked() {
  app::f_com_except_nonbiz_sql(dw_base, cbx_except_nonbiz_sql.checked(), "SQL_TEXT", "SCHEMA_NAME", "MODULE", true);
}

ORVEX_WINDOW(w_sql_literal)

}  // namespace orvex::sennic
