// d_com_search_username: the pick list of database users (DBA_USERS) whose
// name contains a text, ignoring case (all of them for an empty text).
#include "host/app/d_com_search_username.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Type;

const HostObject d_com_search_username{{
    .name = "d_com_search_username",
    .sql = d_com_search_username_sql,
    .args = {{"as_text", Type::Text}},
    .columns = {{.name = "username", .header = "User Name"}},
}};

}  // namespace
}  // namespace orvex::app
