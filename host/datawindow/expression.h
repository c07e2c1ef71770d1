#pragma once
// The grid's expression language, one parser and evaluator for filters,
// find, sort keys, computed fields and the show, colour and width
// expressions of a DataWindow object.
//
//   numbers (12, 1.5, .5, 1e3), texts in single quotes ('' is a quote
//   inside) or double quotes ("" is a quote inside), column names
//   (case-insensitive; letters, digits, _, $ and #, starting with a letter
//   or _), relative row references col[-1] / col[1], + - * / ^ (+ on texts
//   concatenates), = <> < > <= >=, and or not, parentheses, the
//   literals true and false; functions (names case-insensitive): if (lazy),
//   IsNull, IsNumber, IsDate, Dec, Integer, Long, Pos, Upper, Lower, Left,
//   Right, Mid, Len, Trim, Replace, String(value[, format]), Date, Year,
//   Month, Day, Abs, Round, Truncate, RGB, GetRow, RowCount, and the
//   aggregates Sum, Avg, Min, Max, Count (with the scopes "for all" and
//   "for graph", both meaning every row of the source; without a scope
//   they cover every row too).
//
// Precedence, tightest first: unary + and -, ^, * and /, + and -, the
// comparisons, not, and, or.
//
// Values: arithmetic takes numbers and gives null for anything else, for a
// division by zero and for a result that is not finite; + on two texts
// concatenates. A comparison takes two numbers, two texts (compared
// byte-wise, so case-sensitive), two dates/times or two booleans; with a
// null or with operands of different kinds it is null. and, or and not
// follow SQL's three-valued logic; an operand that is not a boolean counts
// as null. if() takes its second argument only when the condition is true,
// its third otherwise (false or null). Functions given a null argument
// give null, as the runtime's functions do (IsNull gives true, IsNumber
// and IsDate false). A column of a row outside the source is null (col[-1]
// on row 1). Aggregates skip nulls and values they cannot use (Sum and Avg
// take numbers only); Sum and Count of no values are 0, Avg, Min and Max
// null; an aggregate cannot hold another. GetRow() is the row being evaluated (the source's current row
// when an expression is evaluated for row 0); RowCount() is the source's
// row count.
//
// Parsing and binding check everything the text can get wrong; evaluating
// a bound expression never throws. Evaluation keeps per-node scratch values
// and aggregate caches, so one Expression is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::dw {

struct SortKey;

// A malformed expression, an unknown function or column, or a wrong number
// of arguments. The grid turns it into its documented failure value
// (find gives a negative number, filter and sort fail and keep the rows).
class ExpressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an expression reads: the rows it runs over, one row at a time.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // A name (case-insensitive) to a slot the source serves; -1 when unknown.
  virtual int resolve(std::string_view name) const = 0;
  // The value of a slot in a row (1-based); a row outside 1..row_count() is null.
  virtual Value value(int slot, long row) const = 0;
  virtual long row_count() const = 0;
  // GetRow() of an expression evaluated for row 0 (no row of its own).
  virtual long current_row() const = 0;

  // The value of a slot in a row without copying it, for a source that
  // holds its values; the default copies value() into scratch. The
  // evaluator asks only for rows 1..row_count() and uses the reference
  // before it asks the source anything else.
  virtual const Value& ref(int slot, long row, Value& scratch) const {
    scratch = value(slot, row);
    return scratch;
  }
  // Changes whenever the rows, their values or their order change, so that
  // an aggregate over every row is computed once per state and reused for
  // all rows. 0 (the default) means "unknown": aggregates are then computed
  // afresh for each evaluation. Values should not repeat across sources
  // (draw them from one process-wide counter), so that a cached aggregate
  // is never taken for another source's.
  virtual std::uint64_t generation() const { return 0; }
};

class Expression {
 public:
  // Parses and checks the text; throws ExpressionError.
  static Expression parse(std::string_view text);

  // Resolves the column names against a source; throws ExpressionError for
  // an unknown name (and then leaves the expression unbound). An expression
  // must be bound before it is evaluated, and again when the source's
  // columns change. Binding drops cached aggregates.
  void bind(const RowSource& source);

  // The value of the expression for one row of the bound source.
  Value evaluate(const RowSource& source, long row) const;
  // True only when the value is the boolean true (null and false are not).
  bool is_true(const RowSource& source, long row) const;
  // Whether an aggregate of the expression finds a value (not null) in some
  // row of the source, where a sum over nothing but nulls would count as 0;
  // true for an expression without aggregates.
  bool aggregates_find_a_value(const RowSource& source) const;

  // The slot of an expression that is a plain column reference of the same
  // row (after bind), -1 for any other expression: lets a sort read a
  // column directly.
  int column_slot() const;

  const std::string& text() const { return text_; }

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  struct Node;

 private:
  friend std::vector<SortKey> parse_sort(std::string_view text);
  Expression();
  std::string text_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> columns_;     // column references, for bind
  std::vector<Node*> aggregates_;  // aggregate calls, whose caches bind drops
};

// One key of a sort.
struct SortKey {
  Expression key;
  bool descending = false;
};

// A sort text: keys separated by commas, each an expression
// followed by an optional direction "asc"/"a" or "desc"/"d" (any letter
// case; ascending when absent), e.g. "inst_id asc, if(isnull(x), 0, x) desc".
// An empty or blank text gives no keys. Throws ExpressionError.
std::vector<SortKey> parse_sort(std::string_view text);

// The order of values in a sort and in Min/Max: null first, then numbers
// (a boolean counts as 0 or 1), dates and times (by their instant), texts
// (byte-wise); <0, 0 or >0.
int sort_compare(const Value& a, const Value& b);

// A text as an expression literal: 'it''s' for it's. Lets a script put any
// value into a filter or find expression without changing its meaning.
std::string quote_text(std::string_view text);

}  // namespace orvex::dw
