// d_com_search_privilege: the pick list of the system privileges granted to
// someone (DBA_SYS_PRIVS), each once, whose name contains a text, ignoring
// case (all of them for an empty text).
#include "host/app/d_com_search_privilege.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Type;

const HostObject d_com_search_privilege{{
    .name = "d_com_search_privilege",
    .sql = d_com_search_privilege_sql,
    .args = {{"as_text", Type::Text}},
    .columns = {{.name = "privilege", .header = "Privilege"}},
}};

}  // namespace
}  // namespace orvex::app
