#pragma once
// ODBC connection strings: "key=value" attributes separated by ';', a value
// in braces when it holds a ';'. The password is added to what the driver
// receives and is never taken from, nor shown in, a connection string.

#include <string>
#include <string_view>

#include "host/db/transaction.h"

namespace orvex::db {

// The connection string for CONNECTION of "odbc:CONNECTION": a data source
// name alone ("ORCL") is "DSN=ORCL"; a text with "=" is a driver connection
// string, taken as written.
std::string odbc_connection_string(std::string_view connection);

// The user a connection string names (UID=, USER= or USERNAME=), or "".
std::string odbc_connection_user(std::string_view connection);

// The server a connection names, never the whole string: a data source
// name alone is itself; a driver connection string gives its DBQ= or, without
// one, its SERVER= value, else "".
std::string odbc_connection_server(std::string_view connection);

// Whether it holds a password (PWD= or PASSWORD=).
bool odbc_holds_password(std::string_view connection);

// The connection string with the value of any password masked.
std::string odbc_masked(std::string_view connection);

// What the driver receives: the connection string with the log-on's user in
// place of its own, and the password.
std::string odbc_with_login(std::string_view connection, const Login& login);

}  // namespace orvex::db
