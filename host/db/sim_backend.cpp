#include "host/db/sim_backend.h"

#include <stdexcept>

#include "host/db/odbc_backend.h"
#include "host/db/odbc_connection.h"
#include "simdb/demo/demo.h"

namespace orvex::db {

namespace {

simdb::BindKind kind_of(ArgType t) {
  switch (t) {
    case ArgType::Number: return simdb::BindKind::Number;
    case ArgType::DateTime: return simdb::BindKind::Date;
    case ArgType::TextList: return simdb::BindKind::TextList;
    default: return simdb::BindKind::Text;
  }
}

std::vector<simdb::Bind> binds_of(const std::vector<Arg>& args) {
  std::vector<simdb::Bind> out;
  out.reserve(args.size());
  for (const Arg& a : args) out.push_back({a.name, kind_of(a.type), a.value, a.list});
  return out;
}

// Hands the simulator's rows to the transaction's sink without copying them.
class Forward : public simdb::ResultSink {
 public:
  explicit Forward(RowSink& sink) : sink_(sink) {}
  void columns(const std::vector<simdb::ResultColumn>& cols) override {
    std::vector<Column> out;
    out.reserve(cols.size());
    for (const auto& c : cols) out.push_back({c.name, c.type});
    sink_.columns(out);
  }
  void row(std::vector<Value>&& values) override { sink_.row(std::move(values)); }

 private:
  RowSink& sink_;
};

DbError error_of(const simdb::OraError& e) { return {e.code(), e.what()}; }

}  // namespace

bool SimBackend::query(std::string_view sql, const std::vector<Arg>& args, RowSink& sink, DbError& err) {
  try {
    Forward forward(sink);
    db_->query(sql, binds_of(args), forward);
    return true;
  } catch (const simdb::OraError& e) {
    err = error_of(e);
    return false;
  }
}

bool SimBackend::execute(std::string_view sql, std::vector<Var>& vars, DbError& err) {
  try {
    std::vector<simdb::Var> sv;
    sv.reserve(vars.size());
    for (const Var& v : vars) sv.push_back({v.name, v.value});
    db_->execute(sql, sv);
    for (std::size_t i = 0; i < vars.size(); ++i) vars[i].value = sv[i].value;
    return true;
  } catch (const simdb::OraError& e) {
    err = error_of(e);
    return false;
  }
}

std::string SimBackend::user() { return db_->setting("user"); }

bool SimBackend::version(std::string& out, DbError& err) {
  try {
    out = db_->setting("db_version");
    return true;
  } catch (const simdb::OraError& e) {
    err = error_of(e);
    return false;
  }
}

bool SimBackend::set_clock(DateTime now, DbError& err) {
  try {
    db_->set_clock(now);
    return true;
  } catch (const simdb::OraError& e) {
    err = error_of(e);
    return false;
  }
}

namespace {

std::unique_ptr<Backend> open_sim(std::string_view target, std::optional<DateTime> now) {
  if (target == "sim") return std::make_unique<SimBackend>(simdb::open_demo(now));
  if (target == "sim:empty") return std::make_unique<SimBackend>(simdb::Database::open("", now));
  return std::make_unique<SimBackend>(simdb::Database::open(std::string(target.substr(4)), now));
}

}  // namespace

std::unique_ptr<Backend> open_backend(std::string_view target, std::optional<DateTime> now, const Login& login,
                                      DbError& err) {
  try {
    if (target.rfind("odbc:", 0) == 0 && target.size() > 5) {
      if (now) {
        err = clock_refused();
        return nullptr;
      }
      return open_odbc_backend(target.substr(5), login, err);
    }
    if (target == "sim" || (target.rfind("sim:", 0) == 0 && target.size() > 4)) {
      std::unique_ptr<Backend> b = open_sim(target, now);
      if (!set_session_module(*b, err)) return nullptr;
      return b;
    }
    err = {12154, "ORA-12154: TNS:could not resolve the connect identifier specified (" + std::string(target) + ")"};
    return nullptr;
  } catch (const simdb::OraError& e) {
    err = error_of(e);
    return nullptr;
  } catch (const std::runtime_error& e) {
    err = {600, std::string("ORA-00600: internal error code, arguments: [") + e.what() + "]"};
    return nullptr;
  }
}

std::string shown_target(std::string_view target) {
  if (target.rfind("odbc:", 0) == 0) return "odbc:" + odbc_masked(target.substr(5));
  return std::string(target);
}

}  // namespace orvex::db
