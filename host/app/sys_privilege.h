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

}  // namespace orvex::app
