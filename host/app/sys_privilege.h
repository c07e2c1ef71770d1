#pragma once
// The host's one test of a system privilege of the session's user.

#include <string_view>

namespace orvex::app {

// Whether the session's user, as the database names it, holds a system
// privilege whose name is LIKE `pattern` ("CREATE%JOB"): granted to the
// user, to PUBLIC, or to a role the user or PUBLIC holds, directly or
// through roles granted to roles. False when the dictionary views cannot be
// read; no message is shown.
bool f_com_has_sys_privilege(std::string_view pattern);

// Whether the session's user, as the database names it, holds one of two
// roles (`role2` may be empty) or the object privilege `privilege` on
// `owner`.`object`, by the same routes: granted to the user or to PUBLIC,
// directly or through roles granted to roles. False when the dictionary
// views cannot be read; no message is shown.
bool f_com_has_grant(std::string_view role1, std::string_view role2, std::string_view privilege,
                     std::string_view owner, std::string_view object);

}  // namespace orvex::app
