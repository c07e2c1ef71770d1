#pragma once
// The parsed form of an expression, shared by the parser and the evaluator.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/datawindow/expression.h"

namespace orvex::dw {

// A plain function of the language: its arguments are evaluated first and
// handed over in order; it returns the function's value.
using FunctionImpl = Value (*)(const Value* const* args, int count);

enum class Aggregate { Sum, Avg, Min, Max, Count };

enum class BinaryOp { Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Le, Gt, Ge };

struct Expression::Node {
  enum class Kind {
    Literal,    // literal
    Column,     // name, slot, offset
    Negate,     // args[0]
    Not,        // args[0]
    Binary,     // op, args[0], args[1]
    And,        // args (two or more)
    Or,         // args (two or more)
    If,         // args[0] condition, args[1] then, args[2] else
    Call,       // impl, args
    Aggregate,  // aggregate, args[0]
    GetRow,
    RowCount,
  };

  Kind kind = Kind::Literal;
  BinaryOp op = BinaryOp::Add;
  Aggregate aggregate = Aggregate::Sum;
  FunctionImpl impl = nullptr;
  Value literal;
  std::string name;  // a column's name as written
  int slot = -1;     // a column's slot after bind
  long offset = 0;   // a column's relative row: col[-1] is -1
  int depth = 1;     // levels of the tree below and including this node
  std::vector<std::unique_ptr<Node>> args;

  // Where a node puts a value it computes; its parent reads it before the
  // node is evaluated again.
  mutable Value scratch;
  // An aggregate's value for one state of one source.
  mutable const RowSource* cached_source = nullptr;
  mutable std::uint64_t cached_generation = 0;
};

// A function of the language by name (case-insensitive): how it is parsed
// and, for a plain function, what computes it.
struct FunctionInfo {
  enum class Kind { Plain, If, Aggregate, GetRow, RowCount };
  const char* name;
  int min_args;
  int max_args;
  Kind kind;
  FunctionImpl impl;       // Plain
  Aggregate aggregate;     // Aggregate
};

// Null when the language has no function of that name.
const FunctionInfo* find_function(std::string_view name);

// A name as written against a keyword in lower case, ignoring ASCII case.
inline bool equal_folded(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace orvex::dw
