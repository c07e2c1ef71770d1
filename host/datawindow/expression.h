#pragma once
// The grid's expression language, one parser and evaluator for filters,
// find, sort keys, computed fields and the show, colour and width
// expressions of a DataWindow object.
//
//   numbers, 'single-quoted texts' ('' is a quote inside), column names
//   (case-insensitive; letters, digits, _, $ and #), relative row references
//   col[-1] / col[1], + - * /, = <> < > <= >=, and or not, parentheses;
//   functions (names case-insensitive): if (lazy), IsNull, IsNumber, Dec,
//   Pos, Upper, Lower, Left, Mid, Len, String(value[, format]), RGB, GetRow,
//   RowCount, Sum, Avg, Min, Max, Count (with the scopes "for all" and
//   "for graph").
//
// Null logic is three-valued: a comparison with null is not true, and a
// filter keeps only rows whose expression is true.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex::dw {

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
  virtual long current_row() const = 0;  // GetRow()
};

class Expression {
 public:
  // Parses and checks the text; throws ExpressionError.
  static Expression parse(std::string_view text);

  // Resolves the column names against a source; throws ExpressionError for
  // an unknown name. An expression must be bound before it is evaluated,
  // and again when the source's columns change.
  void bind(const RowSource& source);

  // The value of the expression for one row of the bound source.
  Value evaluate(const RowSource& source, long row) const;
  // True only when the value is the boolean true (null and false are not).
  bool is_true(const RowSource& source, long row) const;

  const std::string& text() const { return text_; }

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

 private:
  struct Node;
  Expression();
  std::string text_;
  std::unique_ptr<Node> root_;
};

}  // namespace orvex::dw
