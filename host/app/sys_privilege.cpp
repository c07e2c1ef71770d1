#include "host/app/sys_privilege.h"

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

}  // namespace orvex::app
