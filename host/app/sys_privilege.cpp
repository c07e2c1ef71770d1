#include "host/app/sys_privilege.h"

#include "host/app/f_com_has_grant.sql.h"
#include "host/app/f_com_has_sys_privilege.sql.h"
#include "host/app/globals.h"
#include "host/app/query.h"

namespace orvex::app {

bool f_com_has_sys_privilege(std::string_view pattern) {
  Value li_auth(0);
  const bool read = sqlnow.select_into(f_com_has_sys_privilege_sql,
                                       {bind_arg("as_pattern", db::ArgType::Text, Value(pattern))}, {&li_auth});
  return read && li_auth == Value(1);
}

bool f_com_has_grant(std::string_view role1, std::string_view role2, std::string_view privilege,
                     std::string_view owner, std::string_view object) {
  Value li_auth(0);
  const bool read = sqlnow.select_into(f_com_has_grant_sql,
                                       {bind_arg("as_role1", db::ArgType::Text, Value(role1)),
                                        bind_arg("as_role2", db::ArgType::Text, Value(role2)),
                                        bind_arg("as_privilege", db::ArgType::Text, Value(privilege)),
                                        bind_arg("as_owner", db::ArgType::Text, Value(owner)),
                                        bind_arg("as_object", db::ArgType::Text, Value(object))},
                                       {&li_auth});
  return read && li_auth == Value(1);
}

}  // namespace orvex::app
