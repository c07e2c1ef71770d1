#pragma once
// The host's transaction: the one connection every sheet reads through
// (`sqlnow`). It binds arguments by name and type, runs statements on the
// backend chosen at connect time, and keeps the error of the last statement
// for the grid's error handler.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::db {

enum class ArgType { Number, Text, DateTime, TextList };

// A value bound to `:name` in a statement. A TextList argument is expanded
// into one bound value per element, so `IN (:as_list)` reads each element.
struct Arg {
  std::string name;
  ArgType type = ArgType::Text;
  Value value;               // Number, Text, DateTime
  std::vector<Value> list;   // TextList
};

// An in/out variable of an anonymous PL/SQL block or a SELECT INTO target.
struct Var {
  std::string name;
  Value value;
};

struct Column {
  std::string name;     // as the statement names it, in upper case
  ValueType type = ValueType::Text;
};

// Receives a query's result as it is fetched, so rows are not copied twice.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void columns(const std::vector<Column>& cols) = 0;
  virtual void row(std::vector<Value>&& values) = 0;
};

// Oracle's number and text of a failed statement ("ORA-00942: table or view
// does not exist" has code 942).
struct DbError {
  int code = 0;
  std::string text;
};

// Who logs on to a real database: the user (empty: the one the data source
// or connection string names) and the password. Never printed or logged.
struct Login {
  std::string user;
  std::string password;
};

class Backend;

class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Connects to the backend described by target ("sim", "sim:empty",
  // "sim:FILE", "odbc:CONNECTION"); the session's module is "Orvex - Tarsel".
  bool connect(std::string_view target);
  // The same, with the simulated database's clock fixed at `now` (the host
  // program's --now; the demo instance is generated relative to it) and the
  // log-on for a real database.
  bool connect(std::string_view target, std::optional<DateTime> now, const Login& login = {});
  void disconnect();
  bool connected() const;

  // Runs a query; columns, then each row, go to the sink.
  // False on a database error (see last_error()).
  bool retrieve(std::string_view sql, const std::vector<Arg>& args, RowSink& sink);
  // Single-row SELECT INTO: the first row's values go into targets in
  // order; without a row the targets keep their values. False on an error.
  bool select_into(std::string_view sql, const std::vector<Arg>& args, std::vector<Value*> targets);
  // Any other statement, anonymous PL/SQL blocks included: in/out variables
  // by name. False on an error.
  bool execute(std::string_view sql, std::vector<Var>& vars);
  bool execute(std::string_view sql);

  std::string user() const;  // the log-on user
  // The server the user named at connect: "sim", "sim:empty" or "sim:FILE"
  // as given; through ODBC the data source name, or the DBQ= (else SERVER=)
  // part of a driver connection string, never the whole string. Empty when
  // not connected.
  const std::string& server_name() const { return server_name_; }
  // The database's version text ("19.0.0.0.0"; the simulated database's
  // setting, "19"); empty on an error (see last_error()).
  std::string version();
  // Fixes the database's clock behind SYSDATE: the simulated database's, as
  // a real one refuses. False on an error (see last_error()).
  bool set_clock(DateTime now);
  const DbError& last_error() const { return error_; }

  Backend* backend() { return backend_.get(); }

  // How many statements this transaction has sent to its database since it
  // was made: queries, single-row selects and other statements alike.
  std::uint64_t statements() const { return statements_; }

 private:
  std::unique_ptr<Backend> backend_;
  DbError error_;
  std::string server_name_;
  std::uint64_t statements_ = 0;
};

}  // namespace orvex::db
