// d_ins_mawr_setting_control: the snapshot repository's settings row, edited
// in place: the collection interval (hours), the retention (days) and the
// SQL top N through three-digit masks with a spin control, the collection
// level through its three labels. The spin ranges are kept as stored; an
// upper bound below the lower leaves the mask's three digits as the spin's
// top. The settings procedure judges the values, not the grid.
//
// The statement is d_ins_mawr_setting_control.sql beside this file.

#include "halvard/repository/d_ins_mawr_setting_control.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column spun(const char* name, const char* header, const char* range) {
  return {.name = name,
          .type = Type::Number,
          .header = header,
          .format = "[general]",
          .align = Align::Center,
          .editmask = dw::CellMask{.mask = "###", .spin = true, .spin_range = range}};
}

const dw::Registrar d_ins_mawr_setting_control{{
    .name = "d_ins_mawr_setting_control",
    .sql = d_ins_mawr_setting_control_sql,
    .columns = {spun("snap_interval", "수집주기\n(시간)", "1~0"),
                spun("snap_store", "보관주기\n(일자)", "1~0"),
                {.name = "snap_level",
                 .type = Type::Number,
                 .header = "수집수준",
                 .format = "[general]",
                 .codes = dw::code_table("1.SYSTEM\t1/2.+TABLE\t2/3.+SQL\t3/")},
                spun("snap_topn", "SQL\nTOP N", "10~0")},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
