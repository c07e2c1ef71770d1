#include "host/db/transaction.h"

#include <exception>

#include "host/db/backend.h"
#include "host/db/odbc_connection.h"

namespace orvex::db {

namespace {

DbError not_connected() { return {3114, "ORA-03114: not connected to ORACLE"}; }

// Keeps exceptions from crossing the transaction's interface.
template <typename F>
bool guarded(DbError& error, F&& body) {
  try {
    DbError err;
    const bool ok = body(err);
    error = ok ? DbError{} : err;
    return ok;
  } catch (const std::exception& e) {
    error = {600, std::string("ORA-00600: internal error code, arguments: [") + e.what() + "]"};
  } catch (...) {
    error = {600, "ORA-00600: internal error code"};
  }
  return false;
}

class FirstRow : public RowSink {
 public:
  void columns(const std::vector<Column>&) override {}
  void row(std::vector<Value>&& values) override {
    if (count++ == 0) first = std::move(values);
  }
  std::vector<Value> first;
  std::size_t count = 0;
};

}  // namespace

Transaction::Transaction() = default;
Transaction::~Transaction() = default;

bool Transaction::connect(std::string_view target) { return connect(target, std::nullopt); }

bool Transaction::connect(std::string_view target, std::optional<DateTime> now, const Login& login) {
  disconnect();
  return guarded(error_, [&](DbError& err) {
    backend_ = open_backend(target, now, login, err);
    if (!backend_) return false;
    if (target.rfind("odbc:", 0) == 0)
      server_name_ = odbc_connection_server(target.substr(5));
    else
      server_name_ = std::string(target);
    return true;
  });
}

void Transaction::disconnect() {
  backend_.reset();
  server_name_.clear();
}

bool Transaction::connected() const { return backend_ != nullptr; }


bool Transaction::retrieve(std::string_view sql, const std::vector<Arg>& args, RowSink& sink) {
  return guarded(error_, [&](DbError& err) {
    if (!backend_) {
      err = not_connected();
      return false;
    }
    ++statements_;
    return backend_->query(sql, args, sink, err);
  });
}

bool Transaction::select_into(std::string_view sql, const std::vector<Arg>& args, std::vector<Value*> targets) {
  return guarded(error_, [&](DbError& err) {
    if (!backend_) {
      err = not_connected();
      return false;
    }
    FirstRow sink;
    ++statements_;
    if (!backend_->query(sql, args, sink, err)) return false;
    if (sink.count > 1) {
      err = {1422, "ORA-01422: exact fetch returns more than requested number of rows"};
      return false;
    }
    if (sink.count == 1) {
      if (sink.first.size() < targets.size()) {
        err = {947, "ORA-00947: not enough values"};
        return false;
      }
      for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i]) *targets[i] = std::move(sink.first[i]);
    }
    return true;
  });
}

bool Transaction::execute(std::string_view sql, std::vector<Var>& vars) {
  return guarded(error_, [&](DbError& err) {
    if (!backend_) {
      err = not_connected();
      return false;
    }
    ++statements_;
    return backend_->execute(sql, vars, err);
  });
}

bool Transaction::execute(std::string_view sql) {
  std::vector<Var> none;
  return execute(sql, none);
}

std::string Transaction::version() {
  std::string out;
  const bool ok = guarded(error_, [&](DbError& err) {
    if (!backend_) {
      err = not_connected();
      return false;
    }
    return backend_->version(out, err);
  });
  return ok ? out : std::string();
}

bool Transaction::set_clock(DateTime now) {
  return guarded(error_, [&](DbError& err) {
    if (!backend_) {
      err = not_connected();
      return false;
    }
    return backend_->set_clock(now, err);
  });
}

std::string Transaction::user() const {
  try {
    return backend_ ? backend_->user() : std::string();
  } catch (...) {
    return {};
  }
}

}  // namespace orvex::db
