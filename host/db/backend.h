#pragma once
// What the transaction runs on: one backend per kind of database, chosen by
// the connect target: the simulated Oracle, or a real one through ODBC.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/transaction.h"

namespace orvex::db {

class Backend {
 public:
  virtual ~Backend() = default;
  // A query: columns, then rows, to the sink. False with `err` set on a
  // database error. A backend may throw; the transaction catches.
  virtual bool query(std::string_view sql, const std::vector<Arg>& args, RowSink& sink, DbError& err) = 0;
  // Any other statement; anonymous PL/SQL blocks read and write `vars`.
  virtual bool execute(std::string_view sql, std::vector<Var>& vars, DbError& err) = 0;
  virtual std::string user() = 0;
  // The database's version text: V$INSTANCE's VERSION ("19.0.0.0.0") on a
  // real database, the db_version setting ("19") on the simulated one.
  // False with `err` set on an error.
  virtual bool version(std::string& out, DbError& err) = 0;
  // Fixes the clock behind SYSDATE at `now`. Only the simulated database has
  // a clock to set; a real one refuses, false with `err` set.
  virtual bool set_clock(DateTime now, DbError& err) = 0;
};

// Every backend labels its session when it connects, so that the
// non-business filter hides the tool's own sessions.
inline bool set_session_module(Backend& backend, DbError& err) {
  std::vector<Var> vars = {{"module", Value("Orvex - Tarsel")}};
  return backend.execute("BEGIN DBMS_APPLICATION_INFO.SET_MODULE(module_name => :module, action_name => NULL); END;",
                         vars, err);
}

// The backend for a connect target: "sim" (the demo instance), "sim:empty"
// (schema only), "sim:FILE" (a SQLite file, created when missing),
// "odbc:CONNECTION" (a data source name or a driver connection string, with
// `login`). `now` fixes the simulated clock; a real database keeps its own.
// Null with `err` set when the target is unknown or the database cannot open.
std::unique_ptr<Backend> open_backend(std::string_view target, std::optional<DateTime> now, const Login& login,
                                      DbError& err);

// The target as a message may show it: a password written into a
// connection string is masked.
std::string shown_target(std::string_view target);

}  // namespace orvex::db
