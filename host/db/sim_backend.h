#pragma once
// The simulated Oracle behind the transaction.

#include <memory>

#include "host/db/backend.h"
#include "simdb/database.h"

namespace orvex::db {

class SimBackend : public Backend {
 public:
  explicit SimBackend(std::unique_ptr<simdb::Database> db) : db_(std::move(db)) {}
  bool query(std::string_view sql, const std::vector<Arg>& args, RowSink& sink, DbError& err) override;
  bool execute(std::string_view sql, std::vector<Var>& vars, DbError& err) override;
  std::string user() override;
  bool version(std::string& out, DbError& err) override;
  bool set_clock(DateTime now, DbError& err) override;
  simdb::Database& database() { return *db_; }

 private:
  std::unique_ptr<simdb::Database> db_;
};

}  // namespace orvex::db
