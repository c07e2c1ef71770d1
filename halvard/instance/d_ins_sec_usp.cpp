// d_ins_sec_usp: the system privileges of one user (as_user, compared for
// equality) whose name is LIKE as_priv, one row per privilege: ticked
// "Direct" when granted to the user itself, and the roles granted directly
// to the user that carry it, the first ten by name in Role01 to Role10.
// Roles granted to those roles are not followed.
//
// The statement is d_ins_sec_usp.sql beside this file.

#include "halvard/instance/d_ins_sec_usp.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Band;
using dw::Type;

std::vector<dw::Column> columns() {
  std::vector<dw::Column> c = {
      {.name = "username", .header = "User Name", .format = "[general]"},
      {.name = "privilege", .header = "Privilege", .format = "[general]"},
      {.name = "direct", .header = "Direct", .format = "[general]", .align = Align::Center,
       .checkbox = dw::CheckBox{"Y", "N"}},
  };
  for (int i = 1; i <= 10; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    c.push_back({.name = "role" + n, .header = "Role" + n, .format = "[general]"});
  }
  return c;
}

const dw::Registrar d_ins_sec_usp{{
    .name = "d_ins_sec_usp",
    .sql = d_ins_sec_usp_sql,
    .args = {{"as_user", Type::Text}, {"as_priv", Type::Text}},
    .columns = columns(),
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .header_name = "t_1",
                  .format = "[GENERAL]", .align = Align::Center}},
    .layout = {"compute_1", "username", "privilege", "direct", "role01", "role02", "role03", "role04", "role05",
               "role06", "role07", "role08", "role09", "role10"},
    .suppress = {"username", "privilege"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .format = "[GENERAL]",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
