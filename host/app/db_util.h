#pragma once
// Small helpers of the host's own statements on sqlnow (internal).

#include <string>
#include <string_view>
#include <vector>

#include "host/db/transaction.h"

namespace orvex::app {

struct QueryRows final : db::RowSink {
  std::vector<db::Column> cols;
  std::vector<std::vector<Value>> rows;
  void columns(const std::vector<db::Column>& c) override { cols = c; }
  void row(std::vector<Value>&& v) override { rows.push_back(std::move(v)); }
};

inline db::Arg text_arg(std::string name, Value v) { return db::Arg{std::move(name), db::ArgType::Text, std::move(v), {}}; }
inline db::Arg number_arg(std::string name, Value v) { return db::Arg{std::move(name), db::ArgType::Number, std::move(v), {}}; }

// Runs a query on sqlnow; false (rows empty) on a database error.
bool query_rows(std::string_view sql, const std::vector<db::Arg>& args, QueryRows& out);

}  // namespace orvex::app
