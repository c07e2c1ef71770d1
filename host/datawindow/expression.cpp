// Parsing, binding and evaluation of the grid's expression language.

#include "host/datawindow/expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "host/datawindow/expression_tree.h"
#include "host/runtime/functions.h"

namespace orvex::dw {

using Node = Expression::Node;
using Kind = Node::Kind;

namespace {

// ---------------------------------------------------------------------------
// Tokens

enum class Tok {
  Number, Text, Ident,
  LParen, RParen, LBracket, RBracket, Comma,
  Plus, Minus, Star, Slash, Caret,
  Eq, Ne, Lt, Le, Gt, Ge,
  End,
};

// Half-open byte range of one token: in `ab+1` the name has begin 0 and end 2. The parser uses
// begin for error positions, and parse and parse_sort cut pieces of the source text with these
// offsets.
struct Token {
  Tok kind;
  std::size_t begin;  // byte offset in the text
  std::size_t end;
  double number = 0;
  std::string text;  // a text literal's content, or an identifier as written
};

// Deep enough for any real expression, shallow enough that parsing,
// evaluation and destruction never run out of stack: levels of nested
// parentheses, signs, not and calls, and levels of the finished tree
// (a + b + c ... is a tree as deep as it has terms).
constexpr int kMaxNesting = 200;
constexpr int kMaxDepth = 1000;

bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// `$` and `#` may continue a name but not start one, so `a#1` is a single name while `#1` is
// refused as an unexpected character.
bool is_ident_char(char c) {
  return is_ident_start(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `at` counts from zero and the message from one: offset 4 is reported as position 5. An offset at
// or past the text's end is worded as "at the end".
[[noreturn]] void fail(std::string_view text, std::size_t at, const std::string& reason) {
  const std::string where = at >= text.size() ? " at the end" : " at position " + std::to_string(at + 1);
  throw ExpressionError("invalid expression \"" + std::string(text) + "\": " + reason + where);
}

// The list always closes with exactly one End token that begins at the text's size. The parser
// relies on it: it looks at the next token without checking whether there is one.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    // Starts out as an empty End token; the branches below fill in the kind and the end as they
    // recognise something.
    Token t{Tok::End, i, i, 0, {}};
    if (i == s.size()) {
      out.push_back(t);
      return out;
    }
    const char c = s[i];
    // A point opens a number only when a digit follows, so `.5` is a number and a lone `.` ends up
    // as an unexpected character.
    if (is_digit(c) || (c == '.' && i + 1 < s.size() && is_digit(s[i + 1]))) {
      std::size_t j = i;
      while (j < s.size() && is_digit(s[j])) ++j;
      if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && is_digit(s[j])) ++j;
      }
      // The exponent is taken only when it has a digit. For `2e+` j stays on the `e`, and the
      // check after this block then refuses it as a name glued to a number.
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && is_digit(s[k])) {
          while (k < s.size() && is_digit(s[k])) ++k;
          j = k;
        }
      }
      // Without this, `12ab` would split silently into the number 12 and the name ab.
      if (j < s.size() && is_ident_char(s[j])) fail(s, j, "a name cannot start with a digit");
      const std::string digits(s.substr(i, j - i));
      // from_chars does not take a lone trailing point ("1.").
      const std::string parsed = digits.back() == '.' ? digits + "0" : digits;
      const auto res = std::from_chars(parsed.data(), parsed.data() + parsed.size(), t.number);
      // Catches a literal that a double cannot hold, such as `1e999`, so that a literal node is
      // always finite.
      if (res.ec != std::errc() || !std::isfinite(t.number)) fail(s, i, "number out of range");
      t.kind = Tok::Number;
      t.end = j;
      i = j;
    } else if (is_ident_start(c)) {
      // Words such as and, not, true and asc are plain identifiers here; the parser decides from
      // their place whether they are keywords.
      std::size_t j = i;
      while (j < s.size() && is_ident_char(s[j])) ++j;
      t.kind = Tok::Ident;
      t.text = std::string(s.substr(i, j - i));
      t.end = j;
      i = j;
    } else if (c == '\'' || c == '"') {
      std::size_t j = i + 1;
      while (true) {
        // Reports the opening quote, not the end of the text, since that is where the reader has
        // to look.
        if (j >= s.size()) fail(s, i, "unterminated text");
        if (s[j] == c) {
          // A doubled quote stands for one: `'it''s'` gives it's. Only the quote that opened the
          // text needs doubling, and a backslash has no special meaning.
          if (j + 1 < s.size() && s[j + 1] == c) {
            t.text += c;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        t.text += s[j++];
      }
      t.kind = Tok::Text;
      t.end = j;
      i = j;
    } else {
      const char n = i + 1 < s.size() ? s[i + 1] : '\0';
      std::size_t len = 1;
      switch (c) {
        case '(': t.kind = Tok::LParen; break;
        case ')': t.kind = Tok::RParen; break;
        case '[': t.kind = Tok::LBracket; break;
        case ']': t.kind = Tok::RBracket; break;
        case ',': t.kind = Tok::Comma; break;
        case '+': t.kind = Tok::Plus; break;
        case '-': t.kind = Tok::Minus; break;
        case '*': t.kind = Tok::Star; break;
        case '/': t.kind = Tok::Slash; break;
        case '^': t.kind = Tok::Caret; break;
        case '=': t.kind = Tok::Eq; break;
        case '<':
          if (n == '>') { t.kind = Tok::Ne; len = 2; }
          else if (n == '=') { t.kind = Tok::Le; len = 2; }
          else t.kind = Tok::Lt;
          break;
        case '>':
          if (n == '=') { t.kind = Tok::Ge; len = 2; }
          else t.kind = Tok::Gt;
          break;
        default: {
          // Plain char may be signed; the cast keeps bytes above 127 from turning negative in the
          // test and in the message. The first byte of a UTF-8 é is reported as byte 195.
          const unsigned char u = static_cast<unsigned char>(c);
          std::string reason = "unexpected character ";
          if (u >= 0x20 && u < 0x7f) {
            reason += '\'';
            reason += c;
            reason += '\'';
          } else {
            reason += "byte ";
            reason += std::to_string(u);
          }
          fail(s, i, reason);
        }
      }
      t.end = i + len;
      i += len;
    }
    out.push_back(std::move(t));
  }
}

// ---------------------------------------------------------------------------
// Parser: recursive descent over the tokens, one level per precedence.

class Parser {
 public:
  // Keeps only a view of the text, for messages, so the text must outlive the parser. The token
  // list does not change after this, which lets the parse methods hold references to tokens while
  // pos_ moves on.
  Parser(std::string_view text, std::vector<Token> tokens)
      : text_(text), toks_(std::move(tokens)) {}

  // Parses one expression, recording its column and aggregate nodes.
  std::unique_ptr<Node> expression(std::vector<Node*>& columns, std::vector<Node*>& aggregates) {
    // Set anew on each call and not reset between calls to anything else, so parse_sort can give
    // every key its own lists while the position runs on through the same tokens.
    columns_ = &columns;
    aggregates_ = &aggregates;
    return parse_or();
  }

  // There is no bounds check: callers move on only after seeing a token other than End, so pos_
  // never passes the last one.
  const Token& peek() const { return toks_[pos_]; }
  const Token& next() { return toks_[pos_++]; }
  bool at(Tok k) const { return peek().kind == k; }
  // Matches identifiers only, so the quoted text 'and' is never mistaken for the keyword.
  bool at_keyword(std::string_view kw) const {
    return at(Tok::Ident) && equal_folded(peek().text, kw);
  }

  [[noreturn]] void fail_here(const std::string& reason) const {
    fail(text_, peek().kind == Tok::End ? text_.size() : peek().begin, reason);
  }

  void expect(Tok k, const char* what) {
    if (!at(k)) fail_here(std::string("expected ") + what);
    ++pos_;
  }

 private:
  std::unique_ptr<Node> make(Kind kind, std::vector<std::unique_ptr<Node>> args = {}) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    // The depth has to be worked out before the arguments are moved into the node; afterwards
    // `args` is empty.
    for (const auto& a : args) n->depth = std::max(n->depth, a->depth + 1);
    n->args = std::move(args);
    // Catches what nesting_ cannot: `a + b + c` is built in a loop, without recursion, yet every
    // further term puts the tree one level deeper.
    if (n->depth > kMaxDepth) fail_here("expression nested too deeply");
    return n;
  }

  // A braced initializer list cannot hold move-only pointers, so the nodes are pushed one by one.
  template <typename... Args>
  static std::vector<std::unique_ptr<Node>> list(Args&&... a) {
    std::vector<std::unique_ptr<Node>> v;
    (v.push_back(std::forward<Args>(a)), ...);
    return v;
  }

  // Counts the recursion in progress and gives the level back on every way out of the scope. A
  // plain expression uses one level, each pair of parentheses one more, and a call two: its own
  // and that of the argument being parsed.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : p_(p) {
      if (++p_.nesting_ > kMaxNesting) p_.fail_here("expression nested too deeply");
    }
    ~DepthGuard() { --p_.nesting_; }
    Parser& p_;
  };

  // and / or chains become one node with every operand, so that a long
  // list of terms does not make a deep tree.
  std::unique_ptr<Node> parse_chain(Kind kind, const char* keyword,
                                    std::unique_ptr<Node> (Parser::*operand)()) {
    auto first = (this->*operand)();
    // A single operand passes through unwrapped, so an expression without and / or carries no
    // chain node.
    if (!at_keyword(keyword)) return first;
    std::vector<std::unique_ptr<Node>> terms;
    terms.push_back(std::move(first));
    while (at_keyword(keyword)) {
      ++pos_;
      terms.push_back((this->*operand)());
    }
    return make(kind, std::move(terms));
  }

  // The lowest precedence and the entry point for whole expressions, parentheses and call
  // arguments. All of these recurse through here, which is why the level is counted at this place.
  std::unique_ptr<Node> parse_or() {
    DepthGuard guard(*this);
    return parse_chain(Kind::Or, "or", &Parser::parse_and);
  }
  // and binds tighter than or: `a or b and c` becomes Or(a, And(b, c)).
  std::unique_ptr<Node> parse_and() { return parse_chain(Kind::And, "and", &Parser::parse_not); }

  // not binds looser than a comparison, so `not a = 1` negates the whole comparison. For the same
  // reason it cannot follow an operator: `a = not b` is refused in parse_primary.
  std::unique_ptr<Node> parse_not() {
    if (at_keyword("not")) {
      DepthGuard guard(*this);
      ++pos_;
      return make(Kind::Not, list(parse_not()));
    }
    return parse_comparison();
  }

  std::unique_ptr<Node> binary(BinaryOp op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto n = make(Kind::Binary, list(std::move(l), std::move(r)));
    n->op = op;
    return n;
  }

  // Comparisons chain to the left: `1 < 2 < 3` is `(1 < 2) < 3`, which sets a boolean against a
  // number and therefore evaluates to null.
  std::unique_ptr<Node> parse_comparison() {
    auto left = parse_additive();
    while (true) {
      BinaryOp op;
      switch (peek().kind) {
        case Tok::Eq: op = BinaryOp::Eq; break;
        case Tok::Ne: op = BinaryOp::Ne; break;
        case Tok::Lt: op = BinaryOp::Lt; break;
        case Tok::Le: op = BinaryOp::Le; break;
        case Tok::Gt: op = BinaryOp::Gt; break;
        case Tok::Ge: op = BinaryOp::Ge; break;
        default: return left;
      }
      ++pos_;
      left = binary(op, std::move(left), parse_additive());
    }
  }

  // The loop makes the operators group to the left: `10 - 4 - 3` is 3, not 9.
  std::unique_ptr<Node> parse_additive() {
    auto left = parse_multiplicative();
    while (at(Tok::Plus) || at(Tok::Minus)) {
      const BinaryOp op = next().kind == Tok::Plus ? BinaryOp::Add : BinaryOp::Sub;
      left = binary(op, std::move(left), parse_multiplicative());
    }
    return left;
  }

  std::unique_ptr<Node> parse_multiplicative() {
    auto left = parse_power();
    while (at(Tok::Star) || at(Tok::Slash)) {
      const BinaryOp op = next().kind == Tok::Star ? BinaryOp::Mul : BinaryOp::Div;
      left = binary(op, std::move(left), parse_power());
    }
    return left;
  }

  // Powers group to the left too, and a sign binds tighter than the power: `2 ^ 3 ^ 2` is 64 and
  // `-2 ^ 2` is 4. The right side is a unary, so `2 ^ -1` works and gives 0.5.
  std::unique_ptr<Node> parse_power() {
    auto left = parse_unary();
    while (at(Tok::Caret)) {
      ++pos_;
      left = binary(BinaryOp::Pow, std::move(left), parse_unary());
    }
    return left;
  }

  std::unique_ptr<Node> parse_unary() {
    if (at(Tok::Minus) || at(Tok::Plus)) {
      DepthGuard guard(*this);
      const bool minus = next().kind == Tok::Minus;
      auto operand = parse_unary();
      // A plus sign leaves no node and so checks nothing: `+'a'` is simply the text, whereas
      // `-'a'` evaluates to null.
      if (!minus) return operand;
      return make(Kind::Negate, list(std::move(operand)));
    }
    return parse_primary();
  }

  std::unique_ptr<Node> literal(Value v) {
    auto n = make(Kind::Literal);
    n->literal = std::move(v);
    return n;
  }

  std::unique_ptr<Node> parse_primary() {
    const Token& t = peek();
    switch (t.kind) {
      case Tok::Number: ++pos_; return literal(Value(t.number));
      case Tok::Text: ++pos_; return literal(Value(t.text));
      case Tok::LParen: {
        ++pos_;
        // Parentheses leave no node behind, so `(name)` is still a bare column for column_slot.
        auto inner = parse_or();
        expect(Tok::RParen, "')'");
        return inner;
      }
      case Tok::Ident: break;
      default: fail_here("expected a value");
    }
    // Keeps an operator word from being taken as a column name, as the second one in `a and or b`
    // would be.
    if (equal_folded(t.text, "and") || equal_folded(t.text, "or") || equal_folded(t.text, "not")) {
      fail_here("expected a value before '" + t.text + "'");
    }
    ++pos_;
    // Tested before true and false: a name followed by a parenthesis is always looked up as a
    // function.
    if (at(Tok::LParen)) return parse_call(t);
    if (equal_folded(t.text, "true")) return literal(Value(true));
    if (equal_folded(t.text, "false")) return literal(Value(false));
    auto col = make(Kind::Column);
    col->name = t.text;
    // `name[-1]` reads the column one row before the row being evaluated, `name[2]` two rows after
    // it.
    if (at(Tok::LBracket)) {
      ++pos_;
      bool negative = false;
      if (at(Tok::Minus) || at(Tok::Plus)) negative = next().kind == Tok::Minus;
      // The sign is a token of its own, so the number here is never negative. `[1.0]` passes as
      // whole, `[1.5]` does not, and the upper limit keeps the conversion to long in range.
      if (!at(Tok::Number) || peek().number != std::trunc(peek().number) ||
          peek().number > 1e9) {
        fail_here("expected a whole number of rows");
      }
      const long rows = static_cast<long>(next().number);
      col->offset = negative ? -rows : rows;
      expect(Tok::RBracket, "']'");
    }
    // The list borrows the node, which the tree owns on the heap; the pointer stays good when the
    // tree or its Expression is moved.
    columns_->push_back(col.get());
    return col;
  }

  std::unique_ptr<Node> parse_call(const Token& name) {
    const FunctionInfo* f = find_function(name.text);
    if (!f) fail(text_, name.begin, "unknown function '" + name.text + "'");
    const bool aggregate = f->kind == FunctionInfo::Kind::Aggregate;
    // An aggregate inside another would be computed once per row of the
    // outer one; the language has no use for that.
    if (aggregate && in_aggregate_) {
      fail(text_, name.begin, "an aggregate cannot contain another aggregate");
    }
    DepthGuard guard(*this);
    ++pos_;  // (
    std::vector<std::unique_ptr<Node>> args;
    if (!at(Tok::RParen)) {
      // Stays set through nested plain calls, so `sum(abs(sum(x)))` is refused as well. As
      // aggregates never nest, clearing it after the arguments is enough, and `sum(a) / sum(b)` is
      // accepted.
      if (aggregate) in_aggregate_ = true;
      while (true) {
        args.push_back(parse_or());
        // The scope is checked and then dropped: both forms give the same node as no scope, and
        // the aggregate runs over all rows of the source.
        if (aggregate && at_keyword("for")) {
          ++pos_;
          if (!at_keyword("all") && !at_keyword("graph")) {
            fail_here("expected 'all' or 'graph' after 'for'");
          }
          ++pos_;
          if (!at(Tok::RParen)) fail_here("expected ')' after the scope");
        }
        if (!at(Tok::Comma)) break;
        ++pos_;
      }
      if (aggregate) in_aggregate_ = false;
    }
    expect(Tok::RParen, "',' or ')'");
    const int count = static_cast<int>(args.size());
    // The evaluator indexes a node's arguments without looking at how many there are, so it
    // depends on this check and on the limits in the function table.
    if (count < f->min_args || count > f->max_args) {
      std::string wanted = std::to_string(f->min_args);
      if (f->max_args != f->min_args) wanted += " or " + std::to_string(f->max_args);
      fail(text_, name.begin,
           "function '" + name.text + "' takes " + wanted + " argument" +
               (f->max_args == 1 ? "" : "s") + ", not " + std::to_string(count));
    }
    std::unique_ptr<Node> n;
    switch (f->kind) {
      case FunctionInfo::Kind::If: n = make(Kind::If, std::move(args)); break;
      case FunctionInfo::Kind::GetRow: n = make(Kind::GetRow); break;
      case FunctionInfo::Kind::RowCount: n = make(Kind::RowCount); break;
      case FunctionInfo::Kind::Aggregate:
        n = make(Kind::Aggregate, std::move(args));
        n->aggregate = f->aggregate;
        // Recorded so that bind can drop the cached result and aggregates_find_a_value can reach
        // the argument.
        aggregates_->push_back(n.get());
        break;
      case FunctionInfo::Kind::Plain:
        n = make(Kind::Call, std::move(args));
        n->impl = f->impl;
        break;
    }
    return n;
  }

  std::string_view text_;
  std::vector<Token> toks_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
  bool in_aggregate_ = false;
  std::vector<Node*>* columns_ = nullptr;
  std::vector<Node*>* aggregates_ = nullptr;
};

// ---------------------------------------------------------------------------
// Evaluation

struct Context {
  const RowSource& source;
  // Counted from 1, but may lie outside 1 to rows: columns are then null, and below 1 the GetRow
  // node falls back to the source's current row.
  long row;
  long rows;  // the source's row count, asked once per evaluation
};

const Value& null_value() {
  static const Value kNull;
  return kNull;
}

// The three truth values of and / or / not.
enum class Truth { False, True, Unknown };

// Anything that is not a boolean is Unknown, null and numbers alike: 1 does not count as true.
Truth truth(const Value& v) {
  if (!v.is_bool()) return Truth::Unknown;
  return v.as_bool() ? Truth::True : Truth::False;
}

// Booleans are shared constants: a condition writes no value.
const Value& bool_value(bool b) {
  static const Value kTrue(true), kFalse(false);
  return b ? kTrue : kFalse;
}

const Value& from_truth(Truth t) {
  if (t == Truth::Unknown) return null_value();
  return bool_value(t == Truth::True);
}

// Different kinds do not compare, so `1 = '1'` evaluates to null, not to false. sort_compare,
// which must order everything, ranks the kinds instead.
bool comparable(const Value& a, const Value& b) {
  if (a.is_number()) return b.is_number();
  if (a.is_text()) return b.is_text();
  if (a.is_bool()) return b.is_bool();
  if (a.is_stamp()) return b.is_stamp();
  return false;
}

// Three-way comparison of two comparable values.
int compare_same_kind(const Value& a, const Value& b) {
  if (a.is_number()) {
    const double x = a.as_number(), y = b.as_number();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.is_text()) {
    const int c = a.as_text().compare(b.as_text());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (a.is_bool()) return static_cast<int>(a.as_bool()) - static_cast<int>(b.as_bool());
  const auto x = a.as_datetime(), y = b.as_datetime();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Turns overflow and undefined results into null: `1e308 * 10`, or the root of a negative number
// through `^ 0.5`. Otherwise the value is kept in the node, so that a reference can be returned.
const Value& number_result(double d, const Node& n) {
  if (!std::isfinite(d)) return null_value();
  n.scratch = d;
  return n.scratch;
}

// The reference returned may point into the node's own scratch, so it holds only until that node
// is evaluated again; copy the value to keep it longer. Because evaluation writes to the tree, one
// Expression can serve only one evaluation at a time.
const Value& eval(const Node& n, const Context& c);

const Value& eval_binary(const Node& n, const Context& c) {
  // The reference to the left value survives evaluating the right one because each node writes to
  // its own scratch.
  const Value& a = eval(*n.args[0], c);
  const Value& b = eval(*n.args[1], c);
  switch (n.op) {
    // Two texts are joined. A text and a number fall through to the arithmetic below, which
    // answers null.
    case BinaryOp::Add:
      if (a.is_text() && b.is_text()) {
        n.scratch = rt::Concat(a, b);
        return n.scratch;
      }
      [[fallthrough]];
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Pow: {
      if (!a.is_number() || !b.is_number()) return null_value();
      const double x = a.as_number(), y = b.as_number();
      switch (n.op) {
        case BinaryOp::Add: return number_result(x + y, n);
        case BinaryOp::Sub: return number_result(x - y, n);
        case BinaryOp::Mul: return number_result(x * y, n);
        case BinaryOp::Div: return y == 0 ? null_value() : number_result(x / y, n);
        default: return number_result(std::pow(x, y), n);
      }
    }
    default: break;
  }
  if (!comparable(a, b)) return null_value();
  const int cmp = compare_same_kind(a, b);
  bool r = false;
  switch (n.op) {
    case BinaryOp::Eq: r = cmp == 0; break;
    case BinaryOp::Ne: r = cmp != 0; break;
    case BinaryOp::Lt: r = cmp < 0; break;
    case BinaryOp::Le: r = cmp <= 0; break;
    case BinaryOp::Gt: r = cmp > 0; break;
    default: r = cmp >= 0; break;
  }
  return bool_value(r);
}

// The result does not depend on the row asked for, so it is kept until the source's generation
// changes. Evaluated for each of 1000 rows, a sum then costs 1000 argument evaluations, not a
// million. Generation 0 turns the cache off.
const Value& eval_aggregate(const Node& n, const Context& c) {
  const std::uint64_t generation = c.source.generation();
  if (generation != 0 && n.cached_source == &c.source && n.cached_generation == generation) {
    return n.scratch;
  }
  const Node& arg = *n.args[0];
  double sum = 0;
  long count = 0;
  Value best;  // Min / Max
  for (long r = 1; r <= c.rows; ++r) {
    const Value& v = eval(arg, Context{c.source, r, c.rows});
    // Nulls are left out of the count as well as the sum: the average of 10, null and 20 is 15,
    // not 10.
    if (v.is_null()) continue;
    switch (n.aggregate) {
      case Aggregate::Sum:
      case Aggregate::Avg:
        if (v.is_number()) {
          sum += v.as_number();
          ++count;
        }
        break;
      case Aggregate::Count: ++count; break;
      case Aggregate::Min:
        // Has to copy: `v` may refer to a scratch value that the next row overwrites.
        if (best.is_null() || sort_compare(v, best) < 0) best = v;
        break;
      case Aggregate::Max:
        if (best.is_null() || sort_compare(v, best) > 0) best = v;
        break;
    }
  }
  switch (n.aggregate) {
    // With nothing to add the sum is 0 and the count 0, while average, minimum and maximum are
    // null.
    case Aggregate::Sum: n.scratch = std::isfinite(sum) ? Value(sum) : Value(); break;
    case Aggregate::Count: n.scratch = Value(count); break;
    case Aggregate::Avg:
      n.scratch = count == 0 || !std::isfinite(sum) ? Value() : Value(sum / static_cast<double>(count));
      break;
    default: n.scratch = std::move(best); break;
  }
  n.cached_source = generation != 0 ? &c.source : nullptr;
  n.cached_generation = generation;
  return n.scratch;
}

const Value& eval_call(const Node& n, const Context& c) {
  constexpr int kMaxArgs = 4;  // the most any plain function takes
  // A fixed array, filled without a bounds check: a plain function that takes more arguments than
  // kMaxArgs needs that constant raised first.
  const Value* args[kMaxArgs];
  const int count = static_cast<int>(n.args.size());
  for (int i = 0; i < count; ++i) args[i] = &eval(*n.args[static_cast<std::size_t>(i)], c);
  n.scratch = n.impl(args, count);
  return n.scratch;
}

const Value& eval(const Node& n, const Context& c) {
  switch (n.kind) {
    case Kind::Literal: return n.literal;
    case Kind::Column: {
      // The row asked for may be any number (describe's Evaluate takes the
      // caller's), so the offset row is found without overflowing.
      long r = 0;
      if (n.slot < 0 || __builtin_add_overflow(c.row, n.offset, &r) || r < 1 || r > c.rows) return null_value();
      return c.source.ref(n.slot, r, n.scratch);
    }
    case Kind::Negate: {
      const Value& v = eval(*n.args[0], c);
      if (!v.is_number()) return null_value();
      return number_result(-v.as_number(), n);
    }
    case Kind::Not: {
      // The negation of null is null, not true.
      const Truth t = truth(eval(*n.args[0], c));
      if (t == Truth::Unknown) return null_value();
      return bool_value(t == Truth::False);
    }
    // False decides at once and the remaining terms are not evaluated. Null does not decide, since
    // a later false still wins: `null and false` is false, `null and true` is null.
    case Kind::And: {
      Truth result = Truth::True;
      for (const auto& term : n.args) {
        const Truth t = truth(eval(*term, c));
        if (t == Truth::False) return from_truth(Truth::False);
        if (t == Truth::Unknown) result = Truth::Unknown;
      }
      return from_truth(result);
    }
    // The mirror image of And: true decides at once, and null is the result only when no term is
    // true.
    case Kind::Or: {
      Truth result = Truth::False;
      for (const auto& term : n.args) {
        const Truth t = truth(eval(*term, c));
        if (t == Truth::True) return from_truth(Truth::True);
        if (t == Truth::Unknown) result = Truth::Unknown;
      }
      return from_truth(result);
    }
    // Only the chosen branch is evaluated. A condition that is null, or not a boolean, takes the
    // else branch.
    case Kind::If:
      return truth(eval(*n.args[0], c)) == Truth::True ? eval(*n.args[1], c) : eval(*n.args[2], c);
    case Kind::Binary: return eval_binary(n, c);
    case Kind::Call: return eval_call(n, c);
    case Kind::Aggregate: return eval_aggregate(n, c);
    case Kind::GetRow:
      n.scratch = Value(c.row >= 1 ? c.row : c.source.current_row());
      return n.scratch;
    case Kind::RowCount:
      n.scratch = Value(c.rows);
      return n.scratch;
  }
  return null_value();
}

// Strips the same four characters that tokenize skips.
std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// ---------------------------------------------------------------------------
// Public interface

Expression::Expression() = default;
// These are defaulted here and not in a header because destroying the owned tree needs the
// complete Node type. Moving leaves the nodes where they are, so the column and aggregate lists
// stay valid.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

// Insists on one complete expression: empty text is an error, and so is anything left over, as the
// second name in `a b`. Columns still have to be bound before they give values.
Expression Expression::parse(std::string_view text) {
  Parser p(text, tokenize(text));
  if (p.at(Tok::End)) throw ExpressionError("invalid expression \"" + std::string(text) + "\": it is empty");
  Expression e;
  e.text_ = std::string(text);
  e.root_ = p.expression(e.columns_, e.aggregates_);
  if (!p.at(Tok::End)) p.fail_here("unexpected '" + std::string(text.substr(p.peek().begin, p.peek().end - p.peek().begin)) + "'");
  return e;
}

void Expression::bind(const RowSource& source) {
  // The same source at the same generation may now resolve the names to other slots, so a cached
  // aggregate cannot be kept.
  for (Node* a : aggregates_) a->cached_source = nullptr;
  std::vector<int> slots;
  slots.reserve(columns_.size());
  for (Node* col : columns_) {
    const int slot = source.resolve(col->name);
    if (slot < 0) {
      // Binding is all or nothing. After a failure every column is unbound and reads as null, so
      // no slot of an earlier binding is left in use.
      for (Node* c : columns_) c->slot = -1;
      throw ExpressionError("unknown column '" + col->name + "' in expression \"" + text_ + "\"");
    }
    slots.push_back(slot);
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i]->slot = slots[i];
}

// Returns a copy, because the reference from eval may point into the tree and would change with
// the next evaluation.
Value Expression::evaluate(const RowSource& source, long row) const {
  if (!root_) return Value();
  return eval(*root_, Context{source, row, source.row_count()});
}

// Null and non-boolean results count as not true, so neither a condition nor its negation holds
// when its value is null.
bool Expression::is_true(const RowSource& source, long row) const {
  if (!root_) return false;
  const Value& v = eval(*root_, Context{source, row, source.row_count()});
  return v.is_bool() && v.as_bool();
}

// Looks at the arguments and not at the results, since a sum over nothing but nulls is 0 and looks
// like a real one. One non-null argument in one row is enough; an expression without aggregates
// always passes.
bool Expression::aggregates_find_a_value(const RowSource& source) const {
  if (aggregates_.empty()) return true;
  const long rows = source.row_count();
  for (const Node* a : aggregates_)
    for (long r = 1; r <= rows; ++r)
      if (!eval(*a->args[0], Context{source, r, rows}).is_null()) return true;
  return false;
}

// Gives the slot only for a bare column, so that a caller could read it directly; `name[1]`, any
// operator and an unbound column give -1, while `name[0]` still counts as bare.
int Expression::column_slot() const {
  if (!root_ || root_->kind != Kind::Column || root_->offset != 0) return -1;
  return root_->slot;
}

// Empty text means no keys, unlike in parse. The expression is read before the direction word, so
// in `a a, d d` the first word of each key is a column and the second its direction: a ascending,
// d descending. The keys come back unbound.
std::vector<SortKey> parse_sort(std::string_view text) {
  std::vector<SortKey> keys;
  Parser p(text, tokenize(text));
  if (p.at(Tok::End)) return keys;
  while (true) {
    const std::size_t begin = p.peek().begin;
    Expression e;
    e.root_ = p.expression(e.columns_, e.aggregates_);
    // Taken before the direction word is consumed, so `qty desc` is cut to `qty ` and then trimmed
    // to `qty`.
    std::size_t end = p.peek().begin;
    bool descending = false;
    if (p.at_keyword("asc") || p.at_keyword("a")) {
      p.next();
    } else if (p.at_keyword("desc") || p.at_keyword("d")) {
      descending = true;
      p.next();
    }
    e.text_ = trimmed(text.substr(begin, end - begin));
    keys.push_back(SortKey{std::move(e), descending});
    if (p.at(Tok::End)) return keys;
    p.expect(Tok::Comma, "',' between sort keys");
  }
}

// Unlike the comparison operators this never answers null: any two values have an order. Two nulls
// are equal, true equals 1, and every number comes before every text. The Min and Max aggregates
// use it too.
int sort_compare(const Value& a, const Value& b) {
  // Ranks: null, numbers (booleans as 0 and 1), dates and times, texts.
  auto rank = [](const Value& v) {
    if (v.is_null()) return 0;
    if (v.is_number() || v.is_bool()) return 1;
    if (v.is_stamp()) return 2;
    return 3;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) {
    const double x = a.is_bool() ? (a.as_bool() ? 1 : 0) : a.as_number();
    const double y = b.is_bool() ? (b.as_bool() ? 1 : 0) : b.as_number();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return ra == 0 ? 0 : compare_same_kind(a, b);
}

// The counterpart of tokenize's text literals: it's becomes `'it''s'`, which reads back as the
// same text. Double quotes need no change inside single ones.
std::string quote_text(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace orvex::dw
