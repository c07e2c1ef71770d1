// d_com_dddw_owner: the owners a user picks from: the users that own
// objects and are not maintained by Oracle, by name.
#include "host/app/d_com_dddw_owner.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

const HostObject d_com_dddw_owner{{
    .name = "d_com_dddw_owner",
    .sql = d_com_dddw_owner_sql,
    .columns = {{.name = "owner", .header = "Owner"}},
}};

}  // namespace
}  // namespace orvex::app
