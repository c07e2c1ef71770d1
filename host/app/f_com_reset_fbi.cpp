#include <string>
#include <vector>

#include "host/app/f_com_reset_fbi.sql.h"
#include "host/app/functions.h"
#include "host/app/query.h"
#include "host/app/uo_datawindow.h"

namespace orvex::app {

namespace {

// "A, SYS_NC00003$ DESC" with SYS_NC00003$ read as UPPER(B) gives
// "A, UPPER(B) DESC": each entry of the list is a column name, optionally
// followed by " DESC".
std::string with_expression(const std::string& list, const std::string& column, const std::string& expression) {
  std::string out;
  std::size_t from = 0;
  for (bool first = true;; first = false) {
    std::size_t end = list.find(", ", from);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(from, end - from);
    if (entry == column)
      entry = expression;
    else if (entry == column + " DESC")
      entry = expression + " DESC";
    out += (first ? "" : ", ") + entry;
    if (end == list.size()) return out;
    from = end + 2;
  }
}

}  // namespace

void f_com_reset_fbi(uo_datawindow& grid, const std::string& column, const Value& owner, const Value& table_name,
                     const std::string&, const std::string&) {
  const auto has = [&grid](const std::string& name) {
    for (const dw::Column& c : grid.definition().columns)
      if (c.name == name) return true;
    return false;
  };
  if (!has(column) || !has("index_owner") || !has("index_name")) return;
  QueryRows q;
  if (!query_rows(f_com_reset_fbi_sql,
                  {bind_arg("as_owner", db::ArgType::Text, owner),
                   bind_arg("as_table_name", db::ArgType::Text, table_name)},
                  q))
    return;
  for (long r = 1; r <= grid.rowcount(); ++r) {
    const Value list = grid.getitem(r, column);
    if (list.is_null()) continue;
    std::string text = list.to_string();
    for (const auto& e : q.rows)
      if (e[0] == grid.getitem(r, "index_owner") && e[1] == grid.getitem(r, "index_name") && !e[3].is_null())
        text = with_expression(text, e[2].to_string(), e[3].to_string());
    if (text != list.to_string()) grid.setitem(r, column, Value(text));
  }
}

}  // namespace orvex::app
