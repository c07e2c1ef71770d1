// d_sql_plan_check_optimizer_env: the optimizer environment of every child
// cursor of one SQL ID on every instance, a parameter a row, those whose
// value differs among the statement's cursors first (diff_yn 1).
#include "host/datawindow/object_def.h"
#include "sennic/tuning/d_sql_plan_check_optimizer_env.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_plan_check_optimizer_env{{
    .name = "d_sql_plan_check_optimizer_env",
    .sql = d_sql_plan_check_optimizer_env_sql,
    .args = {{"as_sql_id", Type::Text}},
    .columns = {{.name = "sql_id", .header = "SQL ID"},
                {.name = "diff_yn", .type = Type::Number, .header = "차이여부",
                 .align = Align::Center, .checkbox = dw::CheckBox{.on = "1", .off = "0"}},
                {.name = "name", .header = "Name"},
                {.name = "value", .header = "Value", .format = "[general]"},
                {.name = "isdefault", .header = "Isdefault"},
                {.name = "child_number", .type = Type::Number, .header = "C/N", .format = "[general]",
                 .align = Align::Right},
                {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Right}},
    .sort = "sql_id A, diff_yn D, name A, value A, isdefault A, child_number A, inst_id A",
    .totals = {{{.under = "diff_yn", .name = "compute_1", .expr = "SUM( diff_yn )", .format = "###",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::sennic
