#pragma once
// A real Oracle database through an ODBC driver, on unixODBC. Statements run
// exactly as written; named binds become the driver's positional markers.

#include <memory>
#include <string>
#include <string_view>

#include "host/db/backend.h"

namespace orvex::db {

// Connects with SQLDriverConnect. The user of `login` replaces the
// connection string's; the password is added to what the driver receives
// and nowhere else: a connection string that holds one itself is refused,
// and no error text shows it. Null with `err` set when the driver manager,
// the driver or the server refuses.
std::unique_ptr<Backend> open_odbc_backend(std::string_view connection, const Login& login, DbError& err);

// Why a real database's clock is not set: it keeps its own.
DbError clock_refused();

}  // namespace orvex::db
