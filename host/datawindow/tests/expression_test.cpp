/*
 * Checks text expressions by parsing them, binding their column names to a row source and
 * comparing the evaluated result with a value worked out by hand. TableSource stands in for the
 * data: binding asks it for slot numbers, evaluation reads values by slot and row, and its counter
 * and generation number let tests watch how often it is read and when a computed aggregate is
 * dropped. Lists of cases go through expect_cases and eval, which take a fresh expression through
 * parse, bind and evaluate for each text. Tests that depend on state kept between calls hold on to
 * one Expression instead. The sort key tests at the end reuse the same source, since a sort key
 * wraps an expression that needs binding too.
 */
#include "host/datawindow/expression.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/runtime/tests/value_printer.h"

namespace orvex::dw {
namespace {

// Rows in memory, with a read counter to show how often values are read.
class TableSource : public RowSource {
 public:
  // Each inner vector is one row, with its values in the order of the column names, because a slot
  // indexes both.
  TableSource(std::vector<std::string> columns, std::vector<std::vector<Value>> rows)
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  // The slot is the zero-based position of the first name that matches without regard to case, or
  // -1 for an unknown name. With the columns of one_row(), "Serial#" gives 6.
  int resolve(std::string_view name) const override {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (equal_folded(columns_[i], name)) return static_cast<int>(i);
    }
    return -1;
  }
  // Rows count from 1 and slots from 0, hence the row - 1. A row outside 1..row_count() reads as
  // null, and the read is counted even then. The slot must be one that resolve() returned.
  Value value(int slot, long row) const override {
    ++reads;
    if (row < 1 || row > row_count()) return Value();
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(slot)];
  }
  const Value& ref(int slot, long row, Value& scratch) const override {
    if (!in_place) return RowSource::ref(slot, row, scratch);
    ++reads;
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(slot)];
  }
  long row_count() const override { return static_cast<long>(rows_.size()); }
  long current_row() const override { return current; }
  // Zero means that changes are not tracked, so an aggregate cannot be reused from one evaluation
  // to the next. Any other number names one state of the rows.
  std::uint64_t generation() const override { return generation_; }

  // Rows count from 1 here as well. The generation moves on only if tracking was switched on;
  // otherwise it stays 0 and keeps its meaning of "not tracked".
  void set(long row, int slot, Value v) {
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(slot)] = std::move(v);
    if (generation_ != 0) ++generation_;
  }
  // Has to run before the first evaluation whose aggregate should be kept, since only a generation
  // other than 0 identifies a state.
  void track_generation() { generation_ = 1; }

  // Mutable because value() is const and still has to count.
  mutable long reads = 0;
  // The row that GetRow() reports when an expression is evaluated for row 0.
  long current = 0;
  bool in_place = false;  // ref() hands out the stored values

 private:
  // Lengths are compared first, so the index is valid in both texts. The casts matter because
  // std::tolower is undefined for negative char values, which bytes above 127 can become.
  static bool equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  }
  std::vector<std::string> columns_;
  std::vector<std::vector<Value>> rows_;
  std::uint64_t generation_ = 0;
};

// A source of one row holding a value of every kind.
TableSource one_row() {
  // Many expected results below rest on these values: n is null, and num is 2.5, which a double
  // holds exactly, so tests for equality are reliable. The process id is text while serial# is a
  // number, which is why Serial# + 1 can give 18.
  return TableSource({"n", "num", "txt", "dt", "flag", "gv$process_spid", "serial#"},
                     {{Value(), Value(2.5), Value("Ab"),
                       Value(DateTime::from_civil(2026, 3, 4, 5, 6, 7)), Value(true), Value("4711"),
                       Value(17)}});
}

// Parses and binds anew on each call, so no slot or kept aggregate passes from one case to the
// next. Malformed text or an unknown column leaves here as an ExpressionError.
Value eval(const std::string& text, const RowSource& source, long row = 1) {
  Expression e = Expression::parse(text);
  e.bind(source);
  return e.evaluate(source, row);
}

// An expected Value() stands for null. The C++ comparison used by the tests treats two nulls as
// equal, unlike the = inside an expression, where n = n is null.
struct Case {
  const char* text;
  Value expected;
};

// The trace puts the expression's text into a failure message, and EXPECT_EQ lets the remaining
// cases run after a mismatch.
void expect_cases(const std::vector<Case>& cases, const RowSource& source, long row = 1) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval(c.text, source, row), c.expected);
  }
}

// Several results pin down how operators group. The minus sign binds tighter than ^, so -2 ^ 2 is
// (-2) ^ 2 = 4, and 2 ^ 3 * 2 is 8 * 2 = 16 rather than 2 ^ 6 = 64. Subtraction groups to the
// left: (10 - 4) - 3 = 3. A comparison binds tighter than not, which binds tighter than and, then
// or. Comparisons chain from the left, so 1 < 2 = true compares the result of 1 < 2 with true.
TEST(Expression, LiteralsOperatorsAndPrecedence) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"1 + 2 * 3", Value(7)},
          {"(1 + 2) * 3", Value(9)},
          {"10 - 4 - 3", Value(3)},
          {"10 / 4", Value(2.5)},
          {"2 ^ 3 * 2", Value(16)},
          {"-2 ^ 2", Value(4)},
          {"- num * 2", Value(-5)},
          {".5 + 1e1 + 2.", Value(12.5)},
          {"'a' + \"b\" + 'c'", Value("abc")},
          {"'it''s'", Value("it's")},
          {"\"say \"\"x\"\"\"", Value("say \"x\"")},
          {"1 + 2 = 3", Value(true)},
          {"not 1 = 2", Value(true)},
          {"1 = 1 or 1 = 2 and 1 = 2", Value(true)},
          {"(1 = 1 or 1 = 2) and 1 = 2", Value(false)},
          {"not 1 = 1 or 1 = 1", Value(true)},
          {"true and not false", Value(true)},
          {"1 < 2 = true", Value(true)},
          {"num >= 2.5 and num <= 2.5 and num <> 3", Value(true)},
      },
      s);
}

// These texts parse and bind without complaint; the trouble shows only in the values and must come
// out as null, not as an exception. 10 ^ 400 is beyond the range of a double and gives null
// instead of infinity. Numbers and texts are not converted to each other, so 1 = '1' is null, not
// true or false.
TEST(Expression, TypeMismatchesAndDivisionByZeroGiveNull) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"1 / 0", Value()},
          {"num / (num - 2.5)", Value()},
          {"'a' + 1", Value()},
          {"txt * 2", Value()},
          {"- txt", Value()},
          {"10 ^ 400", Value()},
          {"1 = '1'", Value()},
          {"txt > 1", Value()},
          {"dt = 'x'", Value()},
          {"flag and 1", Value()},
          {"not txt", Value()},
      },
      s);
}

// 'B' is byte 0x42 and 'a' is 0x61, so capitals sort before small letters. In UTF-8 'é' starts
// with 0xC3, above 'z' at 0x7A, which holds only if bytes are compared as unsigned.
TEST(Expression, TextComparisonIsCaseSensitiveAndByteWise) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"'abc' = 'ABC'", Value(false)},
          {"'B' < 'a'", Value(true)},
          {"'abc' < 'abd'", Value(true)},
          {"'ab' < 'abc'", Value(true)},
          {"'é' > 'z'", Value(true)},
          {"txt = 'Ab'", Value(true)},
          {"dt > dt - 0", Value()},
      },
      s);
}

// A null operand leaves the result null unless the other side settles it: false settles and, true
// settles or, on whichever side it stands. Comparing with null gives null even for n = n, so
// IsNull is the way to test for it. An if whose condition is null takes its else branch.
TEST(Expression, ThreeValuedLogic) {
  const TableSource s = one_row();  // n is null
  expect_cases(
      {
          {"n = 1", Value()},
          {"n <> 1", Value()},
          {"n = n", Value()},
          {"not (n = 1)", Value()},
          {"n = 1 and 1 = 2", Value(false)},
          {"1 = 2 and n = 1", Value(false)},
          {"n = 1 and 1 = 1", Value()},
          {"n = 1 or 1 = 1", Value(true)},
          {"n = 1 or 1 = 2", Value()},
          {"IsNull(n)", Value(true)},
          {"not IsNull(n)", Value(false)},
          {"n + 1", Value()},
          {"if(n = 1, 'yes', 'no')", Value("no")},
      },
      s);
  // This text evaluates to null, as in the cases above. is_true() has only two answers and counts
  // null as false.
  Expression e = Expression::parse("n = 1 or 1 = 2");
  e.bind(s);
  EXPECT_FALSE(e.is_true(s, 1));
  Expression t = Expression::parse("n = 1 or 1 = 1");
  t.bind(s);
  EXPECT_TRUE(t.is_true(s, 1));
  Expression number = Expression::parse("num");  // a number is not true
  number.bind(s);
  EXPECT_FALSE(number.is_true(s, 1));
}

TEST(Expression, ClientFilterKeepsOnlyRowsWhereTrue) {
  // Row 1 fails on the module name and row 3 because Pos gives 0. In row 4 Pos of a null is null,
  // so the whole condition is null and the row is dropped. Row 2 stays: its module comparison is
  // null, but IsNull makes the or true. Row 5 stays because its module is a longer, different
  // name.
  const TableSource s({"row_wait_obj", "module"},
                      {{Value("SYS.OBJ$"), Value("GoldenGate")},
                       {Value("SYS.TAB$"), Value()},
                       {Value("APP.ORDERS"), Value("x")},
                       {Value(), Value("y")},
                       {Value("SYS.X"), Value("GoldenGate2")}});
  Expression f = Expression::parse(
      "1 = 1 AND Pos(row_wait_obj, 'SYS.') > 0 AND (module <> 'GoldenGate' or IsNull(module)) ");
  f.bind(s);
  std::vector<long> kept;
  for (long r = 1; r <= s.row_count(); ++r) {
    if (f.is_true(s, r)) kept.push_back(r);
  }
  EXPECT_EQ(kept, (std::vector<long>{2, 5}));
}

TEST(Expression, IfIsLazy) {
  // The branch not taken is not evaluated: its aggregate never reads a row.
  TableSource s({"x"}, {{Value(1)}, {Value(2)}});
  Expression e = Expression::parse("if(x = 1, 'one', String(sum(x)))");
  e.bind(s);
  // Reset after binding, so that only the evaluation is counted.
  s.reads = 0;
  EXPECT_EQ(e.evaluate(s, 1), Value("one"));
  // The single read is x in the condition. Running the sum as well would add a read for each of
  // the two rows.
  EXPECT_EQ(s.reads, 1);
  EXPECT_EQ(e.evaluate(s, 2), Value("3"));
}

TEST(Expression, ColumnNamesAreCaseInsensitiveAndMayHoldDollarAndHash) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"NUM + Num", Value(5)},
          {"GV$PROCESS_SPID", Value("4711")},
          {"Serial# + 1", Value(18)},
          {"TXT", Value("Ab")},
      },
      s);
  // Parsing knows no columns, so a wrong name passes here and is reported only by bind().
  Expression e = Expression::parse("num + nosuch");
  try {
    e.bind(s);
    FAIL() << "an unknown column must not bind";
  } catch (const ExpressionError& err) {
    EXPECT_NE(std::string(err.what()).find("unknown column 'nosuch'"), std::string::npos) << err.what();
  }
  EXPECT_EQ(e.evaluate(s, 1), Value()) << "a failed bind leaves the expression unbound";
}

TEST(Expression, RelativeRowsAreNullOutsideTheRows) {
  const TableSource s({"x"}, {{Value(10)}, {Value(20)}, {Value(30)}});
  // The number in brackets is an offset from the evaluated row: x[-1] at row 2 reads row 1 and
  // gives 10. At row 1 it points to row 0, which is null, and that makes the whole of x - x[-1]
  // null.
  Expression prev = Expression::parse("x[-1]");
  Expression next = Expression::parse("x[+1]");
  Expression diff = Expression::parse("x - x[-1]");
  Expression far = Expression::parse("x[5]");
  for (Expression* e : {&prev, &next, &diff, &far}) e->bind(s);
  EXPECT_EQ(prev.evaluate(s, 1), Value());
  EXPECT_EQ(prev.evaluate(s, 2), Value(10));
  EXPECT_EQ(next.evaluate(s, 2), Value(30));
  EXPECT_EQ(next.evaluate(s, 3), Value());
  EXPECT_EQ(diff.evaluate(s, 1), Value());
  EXPECT_EQ(diff.evaluate(s, 3), Value(10));
  EXPECT_EQ(far.evaluate(s, 1), Value());
  // column_slot() gives a slot only for a bound expression that is a bare column. Unbound, offset
  // and compound expressions give -1, and since 0 is a real slot, callers must compare with -1 and
  // not test for zero.
  EXPECT_EQ(Expression::parse("x").column_slot(), -1) << "unbound";
  Expression plain = Expression::parse("x");
  plain.bind(s);
  EXPECT_EQ(plain.column_slot(), 0);
  EXPECT_EQ(prev.column_slot(), -1);
  EXPECT_EQ(diff.column_slot(), -1);
  EXPECT_EQ(plain.evaluate(s, 0), Value()) << "row 0 has no values";
}

// One null argument is enough to make these results null, whichever position it has. The
// exceptions are the questions: IsNumber and IsDate answer false, and IsNull answers true.
TEST(Expression, FunctionsGiveNullForNull) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"IsNumber(n)", Value(false)},
          {"IsDate(n)", Value(false)},
          {"Dec(n)", Value()},
          {"Integer(n)", Value()},
          {"Long(n)", Value()},
          {"Pos(n, 'a')", Value()},
          {"Pos(txt, n)", Value()},
          {"Pos(txt, 'b', n)", Value()},
          {"Upper(n)", Value()},
          {"Lower(n)", Value()},
          {"Left(n, 1)", Value()},
          {"Left(txt, n)", Value()},
          {"Right(n, 1)", Value()},
          {"Mid(n, 1)", Value()},
          {"Mid(txt, 1, n)", Value()},
          {"Len(n)", Value()},
          {"Trim(n)", Value()},
          {"Replace(txt, 1, 1, n)", Value()},
          {"String(n)", Value()},
          {"String(n, '#,##0')", Value()},
          {"Date(n)", Value()},
          {"Year(n)", Value()},
          {"Month(n)", Value()},
          {"Day(n)", Value()},
          {"Abs(n)", Value()},
          {"Round(n, 2)", Value()},
          {"Round(num, n)", Value()},
          {"Truncate(n, 0)", Value()},
          {"RGB(n, 0, 0)", Value()},
          {"if(IsNull(n), 1, 2)", Value(1)},
      },
      s);
}

// Text positions and lengths count characters, not bytes. Each Hangul syllable takes three bytes
// in UTF-8, yet '다' is found at 3 and the length is 3. A start position for Pos does not shift the
// answer: searching from 4 still reports 6, counted from the beginning. Dec of unreadable text is
// 0, while Dec of null is null.
TEST(Expression, FunctionsOnValues) {
  const TableSource s = one_row();
  // Rounding follows the decimal digits as written, with halves going away from zero. The double
  // nearest to 2.675 lies slightly below it, and 0.29 * 100 comes out just under 29, so plain
  // scaling would give 2.67 and 0.28 instead of 2.68 and 0.29. RGB keeps red in the lowest byte
  // and blue in the third: 128 * 65536 = 8388608. A colour part above 255, or a negative number of
  // digits, gives null.
  expect_cases(
      {
          {"IsNumber('12.5')", Value(true)},
          {"IsNumber('x1')", Value(false)},
          {"IsNumber(num)", Value(true)},
          {"Dec('12.5') * 2", Value(25)},
          {"Dec('x')", Value(0)},
          {"Pos('abcabc', 'c')", Value(3)},
          {"Pos('abcabc', 'c', 4)", Value(6)},
          {"Pos('abc', 'C')", Value(0)},
          {"Pos('가나다', '다')", Value(3)},
          {"Upper(txt) + Lower(txt)", Value("ABab")},
          {"Left('가나다', 2)", Value("가나")},
          {"Right('abcd', 2)", Value("cd")},
          {"Mid('abcd', 2)", Value("bcd")},
          {"Mid('abcd', 2, 2)", Value("bc")},
          {"Len('가나다')", Value(3)},
          {"Trim('  a b  ')", Value("a b")},
          {"String(num)", Value("2.5")},
          {"String(1234.5, '#,##0.00 ')", Value("1,234.50 ")},
          {"String(dt, 'yyyymmddhhmmss')", Value("20260304050607")},
          {"String(RowCount())", Value("1")},
          {"String(sum(num)) + '/' + String(RowCount())", Value("2.5/1")},
          {"Year(dt) * 10000 + Month(dt) * 100 + Day(dt)", Value(20260304)},
          {"Abs(-3.5)", Value(3.5)},
          {"Round(2.675, 2)", Value(2.68)},
          {"Round(-2.5, 0)", Value(-3)},
          {"Round(9.96, 1)", Value(10)},
          {"Round(1.5, 3)", Value(1.5)},
          {"Round(-0.001, 2)", Value(0)},
          {"Round(1234567.891, 0)", Value(1234568)},
          {"Truncate(1234567.891, 1)", Value(1234567.8)},
          {"Truncate(0.29, 2)", Value(0.29)},
          {"Truncate(-1.99, 0)", Value(-1)},
          {"Truncate(-0.5, 0)", Value(0)},
          {"Round(1, -1)", Value()},
          {"RGB(255, 0, 0)", Value(255)},
          {"RGB(0, 0, 128)", Value(8388608)},
          {"RGB(256, 0, 0)", Value()},
          {"if(num > 2, 'big', 'small')", Value("big")},
      },
      s);
  EXPECT_EQ(eval("Date('2026-03-04')", s), Value::date(DateTime::from_civil(2026, 3, 4)));
}

TEST(Expression, FunctionAndKeywordNamesAreCaseInsensitive) {
  const TableSource s = one_row();
  expect_cases(
      {
          {"POS(TXT, 'b') > 0 AND ISNULL(N) Or NOT TRUE", Value(true)},
          {"iF(IsNull(n), UPPER('x'), 'y')", Value("X")},
          {"SUM(num FOR ALL) + sum(num For Graph)", Value(5)},
          {"GETROW() + rowcount()", Value(2)},
      },
      s);
}

// Evaluated at row 2, whose pga is null, so a result taken from that row alone would show up as
// wrong. The average divides by the three values present: 16.5 / 3 = 5.5.
TEST(Expression, AggregatesSkipNullsAndCoverEveryRow) {
  const TableSource s({"inst_id", "pga", "name", "wait_class"},
                      {{Value(1), Value(10), Value("b"), Value("Application")},
                       {Value(2), Value(), Value("a"), Value("Cluster")},
                       {Value(1), Value(5), Value(), Value("Application")},
                       {Value(3), Value(1.5), Value("c"), Value()}});
  // Inside an aggregate, getrow() and offsets follow the row being visited, not the evaluated one.
  // For sum(pga - pga[-1]), rows 1 to 3 each involve a null and are skipped, leaving 1.5 - 5 =
  // -3.5. Texts add nothing to a sum, so sum(name) is 0.
  expect_cases(
      {
          {"sum(pga for all)", Value(16.5)},
          {"sum(pga)", Value(16.5)},
          {"avg(pga for all)", Value(5.5)},
          {"min(pga for all)", Value(1.5)},
          {"max(pga for graph)", Value(10)},
          {"count(pga for all)", Value(3)},
          {"count(name)", Value(3)},
          {"min(name)", Value("a")},
          {"max(name)", Value("c")},
          {"sum(name)", Value(0)},
          {"sum(if(inst_id = 1, pga, 0))", Value(15)},
          {"sum(if(inst_id = 2, pga, 0))", Value(0)},
          {"sum(if(wait_class = 'Application', 1, 0))", Value(2)},
          {"sum(if(getrow() = 1, pga, 0)) - sum(if(getrow() = 3, pga, 0))", Value(5)},
          {"sum(pga for all) / sum(inst_id for all)", Value(16.5 / 7)},
          {"sum(pga - pga[-1])", Value(-3.5)},
      },
      s, 2);
  // With no rows there is no row 1, so row 0 is evaluated. Sum and count have a natural 0, while
  // avg, min and max have nothing to return and give null, which carries through the - 1.
  const TableSource empty({"x"}, {});
  expect_cases(
      {
          {"sum(x for all)", Value(0)},
          {"count(x)", Value(0)},
          {"avg(x)", Value()},
          {"min(x)", Value()},
          {"max(x for all) - 1", Value()},
          {"RowCount()", Value(0)},
      },
      empty, 0);
}

TEST(Expression, GetRowIsTheEvaluatedRowOrTheCurrentRowForRowZero) {
  TableSource s({"x"}, {{Value(1)}, {Value(2)}, {Value(3)}});
  // Matters only for the evaluations at row 0. Row 3 still fails the condition although the
  // current row is 2.
  s.current = 2;
  Expression e = Expression::parse("GetRow() <= 2");
  e.bind(s);
  EXPECT_TRUE(e.is_true(s, 1));
  EXPECT_TRUE(e.is_true(s, 2));
  EXPECT_FALSE(e.is_true(s, 3));
  EXPECT_EQ(eval("GetRow()", s, 0), Value(2));
  EXPECT_EQ(eval("Max(x for all) - 1", s, 0), Value(2));
}

TEST(Expression, AggregateIsComputedOncePerSourceState) {
  std::vector<std::vector<Value>> rows;
  for (int i = 1; i <= 2000; ++i) rows.push_back({Value(i)});
  TableSource s({"x"}, std::move(rows));
  // Without this the generation stays 0 and the sum would be worked out again for each row,
  // roughly 2000 * 2000 reads.
  s.track_generation();
  Expression share = Expression::parse("x / sum(x for all)");
  share.bind(s);
  s.reads = 0;
  double total = 0;
  for (long r = 1; r <= s.row_count(); ++r) total += share.evaluate(s, r).as_number();
  EXPECT_NEAR(total, 1.0, 1e-9);
  // That is 4000 reads: 2000 for the one sum and 2000 for x itself.
  EXPECT_EQ(s.reads, 2 * s.row_count()) << "one pass for the sum, one read per row";

  s.set(1, 0, Value(1001));  // a new state: the sum follows it
  // Row 1 goes from 1 to 1001, so the old sum of 2001000 grows by 1000. A stale sum would give a
  // slightly larger share.
  EXPECT_DOUBLE_EQ(share.evaluate(s, 1).as_number(), 1001.0 / (2001000 + 1000));
}

// The generation remains 0 after set(), so the source gives no sign of the change. The second
// result can be 5 + 2 = 7 only if the sum is read afresh.
TEST(Expression, AggregateWithoutGenerationIsRecomputedEachTime) {
  TableSource s({"x"}, {{Value(1)}, {Value(2)}});
  Expression e = Expression::parse("sum(x)");
  e.bind(s);
  EXPECT_EQ(e.evaluate(s, 1), Value(3));
  s.set(1, 0, Value(5));
  EXPECT_EQ(e.evaluate(s, 1), Value(7));
}

// Binding fixes slot numbers, and x is slot 0 in one source and slot 1 in the other. With the
// slots of the first, the second would give 20 * 100 + 10 = 2010 instead of 1020.
TEST(Expression, BindingAgainAfterTheColumnsChange) {
  const TableSource a({"x", "y"}, {{Value(1), Value(2)}});
  const TableSource b({"y", "x"}, {{Value(20), Value(10)}});
  Expression e = Expression::parse("x * 100 + y");
  e.bind(a);
  EXPECT_EQ(e.evaluate(a, 1), Value(102));
  e.bind(b);
  EXPECT_EQ(e.evaluate(b, 1), Value(1020));
}

// These fail in parse(), before any source is known, so argument counts, whole-number offsets and
// aggregates inside aggregates are checked from the text alone. The last text shows that an
// aggregate is found even below an if. A literal too large for a double is an error here, whereas
// 10 ^ 400 parses and evaluates to null.
TEST(Expression, MalformedTextsThrow) {
  const char* const bad[] = {
      "", "   ", "1 +", "(1", "1)", "()", "'abc", "\"abc", "1 2", "a b", "and", "1 and",
      "1 = = 2", "1 <", "not", "@", "a ! b", "1abc", "1.2.3", "a[", "a[1", "a[1.5]", "a[x]", "a[]",
      "foo(1)", "nosuch()", "pos(a)", "pos(a, b, c, d)", "if(1, 2)", "isnull()", "getrow(1)",
      "rowcount(x)", "rgb(1, 2)", "sum()", "sum(x, y)", "sum(x for page)", "sum(x for)",
      "sum(x for all y)", "upper(x for all)", "f(", "pos(a,", "pos(a b)", "1e999", "a,b",
      "x[-1](2)", "'a' 'b'", "GetRow() <= ", "max(sum(x))", "sum(1 + if(x, count(y), 0))",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Expression::parse(text), ExpressionError);
  }
  try {
    Expression::parse("pos(a)");
    FAIL();
  } catch (const ExpressionError& e) {
    EXPECT_NE(std::string(e.what()).find("'pos' takes 2 or 3 arguments, not 1"), std::string::npos)
        << e.what();
  }
}

// Parsing must stop with an error before the depth exhausts the stack. A long sum is deep as well,
// although it has no parentheses: its operators group to the left, as in ((1 + 1) + 1) + 1.
TEST(Expression, DeepNestingIsAnErrorNotACrash) {
  const int n = 100000;
  EXPECT_THROW(Expression::parse(std::string(n, '(') + "1" + std::string(n, ')')), ExpressionError);
  EXPECT_THROW(Expression::parse(std::string(n, '-') + "1"), ExpressionError);
  std::string sum = "1";
  for (int i = 0; i < n; ++i) sum += " + 1";
  EXPECT_THROW(Expression::parse(sum), ExpressionError);
  std::string nots;
  for (int i = 0; i < n; ++i) nots += "not ";
  EXPECT_THROW(Expression::parse(nots + "true"), ExpressionError);
}

// The one matching term, k5000, sits in the middle of the list, with terms that are false on both
// sides of it.
TEST(Expression, LongAndOrListsAreFine) {
  // A filter built from many terms ("1 = 2 OR status = 'A' OR ...").
  const TableSource s({"status"}, {{Value("k5000")}});
  std::string text = "1 = 2";
  for (int i = 0; i < 10000; ++i) text += " OR status = 'k" + std::to_string(i) + "'";
  EXPECT_EQ(eval(text, s), Value(true));
}

// quote_text() wraps a text in single quotes and doubles those inside it, so parsing gives back
// the exact value. The words "or 1 = 1" then remain part of the compared text and do not become a
// condition.
TEST(Expression, QuotedTextsKeepTheirMeaning) {
  const TableSource s({"name"}, {{Value("O'Brien \"x\" ~' or 1 = 1")}});
  const std::string v = s.value(0, 1).as_text();
  EXPECT_EQ(quote_text("it's"), "'it''s'");
  EXPECT_EQ(eval("name = " + quote_text(v), s), Value(true));
  EXPECT_EQ(eval("name = " + quote_text("O'Brien"), s), Value(false));
}

TEST(SortKeys, KeysDirectionsAndTexts) {
  const TableSource s({"a", "b", "c"}, {{Value(1), Value(), Value("x")}});
  // Commas separate keys only outside parentheses, so the if(...) with its two inner commas stays
  // one key. A key without a direction is ascending, and a and d work as short forms in either
  // case.
  std::vector<SortKey> keys =
      parse_sort("a asc, if(isnull(b), 0, b) DESC ,c, a D, b A,c desc");
  // An assertion, because the loop below indexes arrays of six with the number of keys.
  ASSERT_EQ(keys.size(), 6u);
  const bool desc[] = {false, true, false, true, false, true};
  const char* texts[] = {"a", "if(isnull(b), 0, b)", "c", "a", "b", "c"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].descending, desc[i]) << i;
    // The text of a key leaves out its direction and the blanks around it.
    EXPECT_EQ(keys[i].key.text(), texts[i]) << i;
    keys[i].key.bind(s);
  }
  EXPECT_EQ(keys[1].key.evaluate(s, 1), Value(0));
  EXPECT_EQ(keys[0].key.column_slot(), 0);
  // Blank sort text means no keys and is accepted, unlike a blank expression, which throws.
  EXPECT_TRUE(parse_sort("").empty());
  EXPECT_TRUE(parse_sort("  ").empty());
  for (const char* bad : {"a desc desc", "a,", ",a", "a b", "a asc b", "pos(a"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_sort(bad), ExpressionError);
  }
}

// The values are listed in strictly ascending order and each pair is compared both ways round, so
// the sign must flip when the arguments swap. Booleans sort among the numbers as 0 and 1: false
// falls between -1 and 0.5, true between 0.5 and 2.5. A date and a date with time share one scale.
// Null equals null here, because sorting needs a definite answer where = gives null.
TEST(SortKeys, SortCompareOrdersNullsFirstThenNumbersDatesTexts) {
  const DateTime t = DateTime::from_civil(2026, 1, 1);
  const Value order[] = {Value(),        Value(-1),  Value(false), Value(0.5),
                         Value(true),    Value(2.5), Value::date(t), Value(t.add_seconds(1)),
                         Value("B"),     Value("a")};
  const int n = static_cast<int>(std::size(order));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int c = sort_compare(order[i], order[j]);
      EXPECT_EQ(c < 0, i < j) << i << " " << j;
      EXPECT_EQ(c == 0, i == j) << i << " " << j;
    }
  }
}

TEST(Expression, EvaluationNeverThrowsForAnyArguments) {
  // Every function over every kind of value: data never makes evaluation fail.
  const TableSource s = one_row();
  // Includes values that are awkward as counts, positions or digits: a negative number and one far
  // beyond the range of any integer type.
  const char* const values[] = {"n", "num", "txt", "dt", "flag", "-1", "1e300", "''"};
  const std::pair<const char*, int> functions[] = {
      {"IsNull", 1}, {"IsNumber", 1}, {"IsDate", 1}, {"Dec", 1},   {"Integer", 1},
      {"Long", 1},   {"Pos", 2},      {"Pos", 3},    {"Upper", 1}, {"Lower", 1},
      {"Left", 2},   {"Right", 2},    {"Mid", 2},    {"Mid", 3},   {"Len", 1},
      {"Trim", 1},   {"Replace", 4},  {"String", 1}, {"String", 2}, {"Date", 1},
      {"Year", 1},   {"Month", 1},    {"Day", 1},    {"Abs", 1},   {"Round", 2},
      {"Truncate", 2}, {"RGB", 3},    {"Sum", 1},    {"Avg", 1},   {"Min", 1},
      {"Max", 1},    {"Count", 1},    {"if", 3},
  };
  const int nv = static_cast<int>(std::size(values));
  for (const auto& [name, arity] : functions) {
    for (int k = 0; k < nv * nv; ++k) {
      std::string text = std::string(name) + "(";
      for (int i = 0; i < arity; ++i) {
        if (i) text += ", ";
        // The first argument follows k % 8 and the others k / 8, each later one shifted by one
        // place, so the 64 values of k cover every pair for the first two arguments. For Replace
        // with k = 10 this gives txt, txt, dt, flag.
        text += values[(k / (i == 0 ? 1 : nv) + i) % nv];
      }
      text += ")";
      SCOPED_TRACE(text);
      // The endings pass each result on to arithmetic, a comparison and a logical operator, which
      // must cope with whatever kind of value arrives.
      for (const char* op : {"", " + 1", " = 'a'", " and true"}) {
        Expression e = Expression::parse(text + op);
        e.bind(s);
        EXPECT_NO_THROW(e.evaluate(s, 1));
        EXPECT_NO_THROW(e.evaluate(s, 0));
      }
    }
  }
}

}  // namespace
}  // namespace orvex::dw
