// The grid's expression language: the input is an expression text, as a
// user types part of a filter or a find. It is parsed and evaluated over a
// small fixed grid in every way the grid takes an expression (evaluate,
// filter, find, sort, a computed field, describe's Evaluate), and the grid
// must come through with its rows.

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "host/datawindow/datawindow.h"
#include "host/datawindow/expression.h"

namespace {

using namespace orvex;
using namespace orvex::dw;

ObjectDef grid_object(std::string_view computed) {
  ObjectDef def{
      .name = "d_fuzz_grid",
      .columns =
          {
              {.name = "id", .type = Type::Number, .format = "#,##0"},
              {.name = "amount", .type = Type::Number, .format = "#,##0.00;(#,##0.00)"},
              {.name = "name", .type = Type::Text},
              {.name = "logon", .type = Type::DateTime, .format = "[shortdate] [time]"},
              {.name = "day", .type = Type::Date, .format = "yyyy-mm-dd"},
              {.name = "clock", .type = Type::Time, .format = "hh:mm:ss"},
          },
      .suppress = {"name"},
  };
  if (!computed.empty()) def.computed.push_back({.name = "c_fuzz", .expr = std::string(computed), .format = "0.00"});
  return def;
}

void load(DataWindow& dw) {
  const DateTime t = DateTime::from_civil(2026, 3, 2, 9, 30, 15);
  dw.append_row({1, 12.5, "SCOTT", Value::datetime(t), Value::date(t), Value::time(t)});
  dw.append_row({2, -0.005, "", Value::datetime(t.add_days(-400)), Value(), Value()});
  dw.append_row({3, Value(), Value(), Value(), Value::date(t.add_days(1)), Value::time(t.add_seconds(1))});
  dw.append_row({4, 1e300, "it's \"quoted\"", Value::datetime(DateTime::from_civil(1, 1, 1)), Value::date(t), Value()});
  dw.append_row({5, -1e-300, "한글 text", Value::datetime(DateTime::from_civil(9999, 12, 31, 23, 59, 59)), Value(), Value::time(t)});
}

// The grid's values as a plain row source, with a current row of its own.
class FixedRows final : public RowSource {
 public:
  int resolve(std::string_view name) const override {
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (same(name, kNames[i])) return static_cast<int>(i);
    return -1;
  }
  Value value(int slot, long row) const override {
    if (row < 1 || row > row_count() || slot < 0 || slot >= static_cast<int>(kNames.size())) return Value();
    const DateTime t = DateTime::from_civil(2026, 3, 2, 9, 30, 15);
    const long r = row - 1;
    switch (slot) {
      case 0: return Value(row);
      case 1: return r == 0 ? Value(12.5) : r == 1 ? Value(-0.005) : r == 2 ? Value() : Value(1e300);
      case 2: return r == 0 ? Value("SCOTT") : r == 1 ? Value("") : r == 2 ? Value() : Value("it's 한글");
      case 3: return r == 2 ? Value() : Value::datetime(t.add_days(static_cast<double>(r)));
      case 4: return r == 1 ? Value() : Value::date(t);
      default: return r == 3 ? Value() : Value::time(t.add_seconds(static_cast<double>(r)));
    }
  }
  long row_count() const override { return 4; }
  long current_row() const override { return 2; }

 private:
  static constexpr std::array<std::string_view, 6> kNames{"id", "amount", "name", "logon", "day", "clock"};
  static bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
  }
};

[[noreturn]] void broken(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

// Every row is in the primary or the filter buffer, whatever was done.
void check_rows(const DataWindow& dw, long rows) {
  if (dw.rowcount() + dw.filteredcount() != rows) broken("the grid lost or gained rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  DataWindow dw;
  if (dw.set_dataobject(grid_object("")) != 1) broken("the grid's object is refused");
  load(dw);
  const long rows = dw.rowcount();

  // The expression on its own, over a row source of the same values.
  try {
    Expression e = Expression::parse(text);
    const bool valid = fuzz::valid_utf8(text);
    const FixedRows fixed;
    e.bind(fixed);
    for (long row = -1; row <= fixed.row_count() + 1; ++row) {
      const Value v = e.evaluate(fixed, row);
      if (valid && !fuzz::valid_utf8(v.to_string())) broken("the expression made invalid UTF-8");
      if (e.is_true(fixed, row) != (v.is_bool() && v.as_bool())) broken("is_true disagrees with evaluate");
    }
    e.evaluate(fixed, std::numeric_limits<long>::max());
    e.evaluate(fixed, std::numeric_limits<long>::min());
  } catch (const ExpressionError&) {
  }
  try {
    for (SortKey& k : parse_sort(text)) {
      const FixedRows fixed;
      k.key.bind(fixed);
      k.key.evaluate(fixed, 1);
    }
  } catch (const ExpressionError&) {
  }

  // describe's Evaluate, for rows before, on and after the grid's.
  for (long row : {0L, 1L, 3L, rows, rows + 1, -1L, 2147483647L})
    dw.describe("Evaluate(" + quote_text(text) + ", " + std::to_string(row) + ")");
  dw.describe("evaluate(\"" + text + "\", 2)");
  // A describe list as typed: any properties at all.
  dw.describe(text);

  dw.find(text, 1, rows);
  dw.find(text, rows, 1);
  dw.find(text, 0, rows + 5);

  if (dw.setfilter(text) == 1) {
    dw.filter();
    check_rows(dw, rows);
    dw.rows_as_displayed();
  }
  dw.setfilter("");
  dw.filter();
  check_rows(dw, rows);
  if (dw.rowcount() != rows) broken("clearing the filter did not bring every row back");

  if (dw.setsort(text) == 1) {
    dw.sort();
    check_rows(dw, rows);
  }

  // As a computed field of the object: shown in every row.
  DataWindow computed;
  if (computed.set_dataobject(grid_object(text)) == 1) {
    load(computed);
    computed.rows_as_displayed();
    computed.describe("c_fuzz.expression Evaluate('c_fuzz', 1)");
  }
  return 0;
}
