// d_sql_plan_check_shared_cursor_10: why the child cursors of one SQL ID on one instance
// were not shared, one row per reason column of V$SQL_SHARED_CURSOR (as
// the dictionary lists them): "Y" when any child carries the reason. It
// reads the reasons a version-10 database records (INCOMPLETE_CURSOR among
// them); any other column gives an empty row.
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_plan_check_shared_cursor_10.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_plan_check_shared_cursor_10{{
    .name = "d_sql_plan_check_shared_cursor_10",
    .sql = d_sql_plan_check_shared_cursor_10_sql,
    .args = {{"as_sql_id", Type::Text}, {"an_inst_id", Type::Number}},
    .columns = {{.name = "change_type", .header = "변경유형", .format = "[general]"},
                {.name = "cursor_value", .header = "변경여부", .align = Align::Center, .checkbox = dw::CheckBox{.on = "Y", .off = "N"}}},
    .sort = "change_type A",
    .totals = {{{.under = "cursor_value", .name = "compute_1", .expr = "sum(if( cursor_value = 'Y', 1, 0))",
                 .format = "###", .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::sennic
