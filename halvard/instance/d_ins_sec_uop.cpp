// d_ins_sec_uop: the objects on which one user (as_user, compared for
// equality) holds object privileges, granted to the user or to a role
// granted directly to the user, whose owner is LIKE as_owner and name LIKE
// as_obj: a box for each of six common privileges and the full list of the
// object's privileges by name. The type is TABLE where the name is a table,
// else the first of its types by name (PACKAGE before PACKAGE BODY).
//
// The statement is d_ins_sec_uop.sql beside this file.

#include "halvard/instance/d_ins_sec_uop.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column flag(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "[general]", .align = Align::Center,
          .checkbox = dw::CheckBox{"1", "0"}};
}

const dw::Registrar d_ins_sec_uop{{
    .name = "d_ins_sec_uop",
    .sql = d_ins_sec_uop_sql,
    .args = {{"as_user", Type::Text}, {"as_owner", Type::Text}, {"as_obj", Type::Text}},
    .columns = {{.name = "owner", .header = "Owner", .format = "[general]"},
                {.name = "object_type", .header = "Object Type", .format = "[general]"},
                {.name = "object_name", .header = "Object Name", .format = "[general]"},
                flag("prv_alter", "Alter"),
                flag("prv_select", "Select"),
                flag("prv_insert", "Insert"),
                flag("prv_update", "Update"),
                flag("prv_delete", "Delete"),
                flag("prv_execute", "Execute"),
                {.name = "prv_list", .header = "Privilege List", .format = "[general]"},
                {.name = "username", .header = "User Name", .format = "[general]"}},
    .computed = {{.name = "compute_1", .expr = "getrow()", .header = "No", .header_name = "t_1", .format = "#,###",
                  .align = Align::Center}},
    .layout = {"compute_1", "username", "owner", "object_type", "object_name", "prv_select", "prv_insert",
               "prv_update", "prv_delete", "prv_alter", "prv_execute", "prv_list"},
    .suppress = {"username", "owner", "object_type", "object_name"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "rowcount()", .format = "#,##0",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
