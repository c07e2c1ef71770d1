// d_ins_sec_spu: the users who hold one system privilege (as_priv, compared
// for equality) and whose name is LIKE as_user: "Direct" when it is granted
// to the user, "Role" when a role holding it reaches the user through roles
// granted to roles, to any depth. SYS and SYSTEM are left out; by user name.
//
// The statement is d_ins_sec_spu.sql beside this file.

#include "halvard/instance/d_ins_sec_spu.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_sec_spu{{
    .name = "d_ins_sec_spu",
    .sql = d_ins_sec_spu_sql,
    .args = {{"as_priv", Type::Text}, {"as_user", Type::Text}},
    .columns = {{.name = "privilege", .header = "Privilege", .format = "[general]"},
                {.name = "username", .header = "User Name", .format = "[general]"},
                {.name = "direct_yn", .type = Type::Number, .header = "Direct", .format = "[general]",
                 .align = Align::Center, .checkbox = dw::CheckBox{"1", "0"}},
                {.name = "role_yn", .type = Type::Number, .header = "Role", .format = "[general]",
                 .align = Align::Center, .checkbox = dw::CheckBox{"1", "0"}}},
    .computed = {{.name = "compute_1", .expr = "GETROW()", .header = "No", .header_name = "t_1", .format = "#,##0",
                  .align = Align::Center}},
    .layout = {"compute_1", "privilege", "username", "direct_yn", "role_yn"},
    .suppress = {"privilege", "username"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .format = "#,##0",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
