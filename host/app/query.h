#pragma once
// Statements on sqlnow beside a grid's retrieval, for the host and the
// sheets: a bound argument of an embedded statement, and a query's rows.

#include <string>
#include <string_view>
#include <vector>

#include "host/db/transaction.h"

namespace orvex::app {

// A value bound to `:name`, of the type the statement reads it as
// (Number, Text or DateTime). Every argument of an embedded statement is
// built this way; a value never enters the statement's text.
inline db::Arg bind_arg(std::string name, db::ArgType type, Value value) {
  return db::Arg{.name = std::move(name), .type = type, .value = std::move(value), .list = {}};
}

struct QueryRows final : db::RowSink {
  std::vector<db::Column> cols;
  std::vector<std::vector<Value>> rows;
  void columns(const std::vector<db::Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
};

// Runs a query on sqlnow; false (rows empty) on a database error.
bool query_rows(std::string_view sql, const std::vector<db::Arg>& args, QueryRows& out);

}  // namespace orvex::app
