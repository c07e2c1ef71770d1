#pragma once
// Who logs on to a real database: the user of --user or of the connection
// string, and the password from ORVEX_PASSWORD or asked for on the terminal
// without echo. The password is never taken from the command line.

#include "apps/orvex/options.h"
#include "host/db/transaction.h"

namespace orvex::cli {

// The log-on for the options' database: nothing for the simulated one or a
// connection that names no user (its data source holds what it needs);
// otherwise the user and the password. Throws HostError when a password is
// needed and there is neither ORVEX_PASSWORD nor a terminal to ask on.
db::Login login_for(const Options& options);

}  // namespace orvex::cli
