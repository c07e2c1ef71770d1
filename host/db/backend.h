#pragma once
// What the transaction runs on: one backend per kind of database, chosen by
// the connect target. The simulated Oracle is one; a real Oracle backend can
// be added beside it without changing the transaction's callers.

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

// The backend for a connect target: "sim" (the demo instance), "sim:empty"
// (schema only), "sim:FILE" (a SQLite file, created when missing). `now`
// fixes the simulated clock. Null with `err` set when the target is unknown or
// the database cannot open.
std::unique_ptr<Backend> open_backend(std::string_view target, std::optional<DateTime> now, DbError& err);

}  // namespace orvex::db
