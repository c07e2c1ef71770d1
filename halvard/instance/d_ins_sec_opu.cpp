// d_ins_sec_opu: the users who hold one privilege (as_priv) on one object
// (as_owner, as_object_name of type as_obj_type) and whose name is LIKE
// as_user: "Direct" for a grant on the object to the user, or the matching
// ANY system privilege (as_priv ANY as_obj_type) granted to the user; "Role"
// when a role holding either reaches the user through roles, to any depth.
// SYS and SYSTEM are left out.
//
// The statement is d_ins_sec_opu.sql beside this file.

#include "halvard/instance/d_ins_sec_opu.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column flag(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "[general]", .align = Align::Center,
          .checkbox = dw::CheckBox{"1", "0"}};
}

const dw::Registrar d_ins_sec_opu{{
    .name = "d_ins_sec_opu",
    .sql = d_ins_sec_opu_sql,
    .args = {{"as_owner", Type::Text},
             {"as_object_name", Type::Text},
             {"as_obj_type", Type::Text},
             {"as_priv", Type::Text},
             {"as_user", Type::Text}},
    .columns = {{.name = "owner", .header = "Owner", .format = "[general]"},
                {.name = "object_name", .header = "Object Name", .format = "[general]"},
                {.name = "privilege", .header = "Privilege", .format = "[general]"},
                {.name = "username", .header = "User Name", .format = "[general]"},
                flag("direct_yn", "Direct"),
                flag("role_yn", "Role")},
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .header_name = "t_1", .format = "#,##0",
                  .align = Align::Center}},
    .layout = {"compute_1", "owner", "object_name", "privilege", "username", "direct_yn", "role_yn"},
    .suppress = {"owner", "object_name", "privilege", "username"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .format = "#,##0",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
