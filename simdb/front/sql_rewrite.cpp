/*
 * Turns a parsed Oracle statement into one SQLite statement, with a numbered list of parameter
 * slots and the names and types of its result columns. Control runs from statement() to query() to
 * block(), which first reads FROM to fill a Scope with sources and then writes the other clauses
 * against that Scope. Expressions go through expr(), which returns SQL text and reports a SqlType;
 * that type decides whether a plain operator or one of the ORA$ functions is written. The slots,
 * the stack of WITH names and flags such as in_where_ and qualify_ are shared by the whole walk.
 * The slots are moved out at the end, so a Rewriter serves one statement.
 */
#include "simdb/front/sql_rewrite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

#include "simdb/ora_error.h"
#include "simdb/front/oracle_format.h"
#include "simdb/packages/packages.h"
#include "simdb/front/rewriter.h"
#include "simdb/front/sql_parser.h"

namespace orvex::simdb {

using namespace ast;

// The first substring found decides, so the order of the tests is part of the rule. INTERVAL
// contains INT and must be asked before the numbers, and TIMESTAMP contains TIME and must be asked
// before the dates. So "interval day to second" gives Interval, "VARCHAR2(30)" gives Text through
// CHAR and "NUMBER(10,2)" gives Number through NUM. An empty or unmatched declaration gives
// Unknown, which the rewriter treats as no knowledge rather than as an error.
SqlType sql_type_of_declared(std::string_view declared) {
  std::string d;
  for (char c : declared) d += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (d.find("INTERVAL") != std::string::npos) return SqlType::Interval;
  if (d.find("TIMESTAMP") != std::string::npos) return SqlType::Timestamp;
  if (d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos) return SqlType::Date;
  if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
      d.find("CLOB") != std::string::npos || d.find("RAW") != std::string::npos ||
      d.find("LONG") != std::string::npos)
    return SqlType::Text;
  if (d.find("REAL") != std::string::npos || d.find("NUM") != std::string::npos ||
      d.find("INT") != std::string::npos || d.find("FLOA") != std::string::npos ||
      d.find("DOUB") != std::string::npos || d.find("DEC") != std::string::npos)
    return SqlType::Number;
  return SqlType::Unknown;
}

// An interval falls into the Text default because block() and star() already turn a fetched
// interval into its text. Unknown goes to Text as well.
ValueType host_type(SqlType t) {
  switch (t) {
    case SqlType::Date:
    case SqlType::Timestamp: return ValueType::DateTime;
    case SqlType::Number: return ValueType::Number;
    default: return ValueType::Text;
  }
}

namespace rewriting {

bool is_datetime(SqlType t) { return t == SqlType::Date || t == SqlType::Timestamp; }

// Doubling an inner quote keeps it part of the name: a"b becomes "a""b". Quoting every name also
// stops SQLite from reading one as a keyword and lets names hold $ or #.
std::string quote_name(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The same doubling for text, so it's becomes 'it''s'. Empty text gives ''; where Oracle's null is
// wanted instead, the caller has to choose it, as value_literal does.
std::string quote_literal(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// The casts to unsigned char are needed because toupper is undefined for a negative char, which a
// byte above 127 can be.
bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Datetimes are carried as plain numbers of days, so joining one to text without this step would
// show the number. Other types, Unknown among them, pass through unchanged.
std::string as_text(std::string s, SqlType t) {
  if (is_datetime(t)) return "\"ORA$DATE_TEXT\"(" + s + ")";
  if (t == SqlType::Interval) return "\"ORA$INTERVAL_TEXT\"(" + s + ")";
  return s;
}

std::string order_direction(const OrderItem& o, bool never_null) {
  // Oracle puts nulls last ascending and first descending. A key that is
  // never null needs no null order, and without one SQLite can read the
  // rows in order from an index rather than sort them.
  if (never_null) return o.desc ? " DESC" : "";
  // SQLite sorts null as the smallest value, the reverse of Oracle, so the null order is spelled
  // out. Plain "x" gives " NULLS LAST", "x DESC" gives " DESC NULLS FIRST", and "x DESC NULLS
  // LAST" keeps the order that was written.
  const bool nulls_first = o.nulls == OrderItem::First || (o.nulls == OrderItem::Default && o.desc);
  return std::string(o.desc ? " DESC" : "") + (nulls_first ? " NULLS FIRST" : " NULLS LAST");
}

namespace {

std::string number_literal(double d) {
  char buf[40];
  // Seventeen significant digits are enough for a double to read back as the same value, so a date
  // folded to days loses nothing. A whole value comes out without a point: 2.0 is written as 2.
  // The longest output, with sign, point and exponent, fits well within the 40 bytes.
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// Used for package constants and for default arguments, which are written into the statement
// rather than bound. Empty text becomes NULL because Oracle does not tell the two apart. The
// default branch takes the date and time types as a number of days.
std::string value_literal(const Value& v) {
  switch (v.type()) {
    case ValueType::Null: return "NULL";
    case ValueType::Boolean: return v.as_bool() ? "1" : "0";
    case ValueType::Number: return number_literal(v.as_number());
    case ValueType::Text: return v.as_text().empty() ? "NULL" : quote_literal(v.as_text());
    default: return number_literal(v.as_datetime().days());
  }
}

// Has to agree with value_literal: a boolean is written as 1 or 0, so it is a Number here. Host
// dates are reported as Date, not Timestamp, so arithmetic on them follows the DATE rules. A null
// value gives Unknown.
SqlType sql_type_of(ValueType t) {
  switch (t) {
    case ValueType::Number:
    case ValueType::Boolean: return SqlType::Number;
    case ValueType::Text: return SqlType::Text;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: return SqlType::Date;
    default: return SqlType::Unknown;
  }
}

// Folding with this from left to right gives the type of the first branch or argument whose type
// is known. NVL(NULL, SYSDATE) is therefore a Date.
SqlType known(SqlType a, SqlType b) { return a != SqlType::Unknown ? a : b; }

// A subquery of a WITH clause whose block asks to be materialized
// (/*+ MATERIALIZE */): SQLite is told so too, else it may fold the
// subquery into each place that reads it and compute it again per row.
bool asks_materialize(const Query& q) {
  // Just the first member of a set operation is looked at; a hint in a later member has no effect
  // here.
  if (q.terms.empty() || !q.terms[0].block) return false;
  const std::string& hint = q.terms[0].block->hint;
  std::string word;
  // The loop runs one step past the end and sees a blank there, so a word that closes the text is
  // still compared. An underscore counts as part of a word, which keeps NO_MATERIALIZE from
  // matching.
  for (std::size_t i = 0; i <= hint.size(); ++i) {
    const unsigned char c = i < hint.size() ? static_cast<unsigned char>(hint[i]) : ' ';
    if (std::isalnum(c) || c == '_') {
      word += static_cast<char>(std::toupper(c));
      continue;
    }
    if (word == "MATERIALIZE") return true;
    word.clear();
  }
  return false;
}

// A date format model, told apart from a number format by its elements.
bool looks_like_date_format(std::string_view f) {
  // A plain substring test: 'YYYY-MM-DD' matches on YY, while '999.99' matches nothing. TO_CHAR
  // relies on it when the type of its first argument is unknown, so a new element here can move
  // number formats to the date side.
  std::string u;
  for (char c : f) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* e : {"YY", "MM", "DD", "HH", "MI", "SS", "MON", "DY", "RR", "J"})
    if (u.find(e) != std::string::npos) return true;
  return false;
}

const std::vector<std::string_view>& aggregate_names() {
  static const std::vector<std::string_view> kNames = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG"};
  return kNames;
}

// A call with OVER is analytic and does not group the block, so it is left out. The name must be
// unqualified, which keeps a package function that happens to be called SUM from counting.
bool is_aggregate_call(const Expr& e) {
  return e.kind == ExprKind::Function && !e.over && e.name.parts.size() == 1 &&
         std::find(aggregate_names().begin(), aggregate_names().end(), e.name.parts[0]) !=
             aggregate_names().end();
}

// Aggregates and analytic calls of an expression, not looking into subqueries.
bool contains(const Expr& e, bool (*test)(const Expr&)) {
  // Null argument pointers are skipped. The partition and order keys of a window are not visited,
  // so an aggregate that stands only there is not found.
  if (test(e)) return true;
  for (const ExprP& a : e.args)
    if (a && contains(*a, test)) return true;
  for (const OrderItem& o : e.within_group)
    if (contains(*o.expr, test)) return true;
  return false;
}

// ROWNUM counts as analytic because expr() may write it as ROW_NUMBER() OVER (), which SQLite
// refuses inside an aggregate such as ORA$ONE.
bool is_analytic(const Expr& e) {
  return (e.kind == ExprKind::Function && e.over) || (e.kind == ExprKind::Pseudo && e.text == "ROWNUM");
}

// HAVING alone makes a block aggregate, even when its select list calls no aggregate.
bool block_aggregates(const Block& b) {
  for (const SelectItem& item : b.items)
    if (item.expr && contains(*item.expr, is_aggregate_call)) return true;
  return b.having != nullptr;
}

// A value fixed for the whole statement: no column, no subquery.
bool is_constant(const Expr& e) {
  if (e.kind == ExprKind::Column || e.kind == ExprKind::Subquery || e.kind == ExprKind::Star) return false;
  // These three are bound once as slots, so their value cannot change from row to row. ROWNUM,
  // LEVEL and the other pseudo-columns can, and make the expression not constant.
  if (e.kind == ExprKind::Pseudo && e.text != "SYSDATE" && e.text != "SYSTIMESTAMP" && e.text != "USER")
    return false;
  if (e.kind == ExprKind::Function && e.over) return false;
  for (const ExprP& a : e.args)
    if (a && !is_constant(*a)) return false;
  return true;
}

bool is_rownum(const Expr& e) { return e.kind == ExprKind::Pseudo && e.text == "ROWNUM"; }

// A condition that can fail on a row's values: a division, a function call,
// a cast or an extraction that reads the row (a column or a subquery), as
// ELAPSED_TIME / EXECUTIONS does on a cursor never executed.
// A call of Oracle's function `name` (not a package's, nor a quoted name).
bool is_call_of(const Expr& e, std::string_view name) {
  return e.kind == ExprKind::Function && !e.over && e.name.parts.size() == 1 &&
         (e.name.quoted.empty() || !e.name.quoted[0]) && e.name.parts[0] == name;
}

// Functions whose implementation raises on no value.
bool never_raises(const Expr& e) { return is_call_of(e, "NVL") || is_call_of(e, "LOWER") || is_call_of(e, "UPPER"); }

// Looks through the whole expression, not just its top. A / B is caught because it reads columns,
// while 10 / 2 is constant and is not. NVL(A / B, 0) is caught as well: NVL itself does not raise,
// but the walk into its arguments finds the division. conditions() uses the answer to decide which
// tests must wait for the earlier ones.
bool may_fail_on_row(const Expr& e) {
  const bool fallible = (e.kind == ExprKind::Binary && e.text == "/") ||
                        (e.kind == ExprKind::Function && !never_raises(e)) || e.kind == ExprKind::Cast ||
                        e.kind == ExprKind::Extract;
  if (fallible && !is_constant(e)) return true;
  for (const ExprP& a : e.args)
    if (a && may_fail_on_row(*a)) return true;
  return false;
}

// ROWNUM <= n, ROWNUM < n, ROWNUM = 1, n >= ROWNUM, n > ROWNUM.
bool top_n(const Expr& c, const Expr*& limit, bool& strict) {
  // On success limit points into the expression tree, so it is valid for as long as the tree is,
  // and strict says that the bound itself is excluded. "10 > ROWNUM" gives limit 10 and strict
  // true, which allows nine rows. "ROWNUM = 2" is not taken as a limit; it stays an ordinary
  // condition, where expr() reports ROWNUM as not supported.
  if (c.kind != ExprKind::Compare) return false;
  const Expr& l = *c.args[0];
  const Expr& r = *c.args[1];
  if (is_rownum(l) && is_constant(r)) {
    if (c.text == "<=" || c.text == "<") {
      limit = &r;
      strict = c.text == "<";
      return true;
    }
    if (c.text == "=" && r.kind == ExprKind::Number && r.text == "1") {
      limit = &r;
      strict = false;
      return true;
    }
  }
  if (is_rownum(r) && is_constant(l) && (c.text == ">=" || c.text == ">")) {
    limit = &l;
    strict = c.text == ">";
    return true;
  }
  return false;
}

const Expr& unparen(const Expr& e) {
  const Expr* p = &e;
  while (p->kind == ExprKind::Paren && !p->args.empty() && p->args[0]) p = p->args[0].get();
  return *p;
}

// A value that is never null: a number or text literal ('' is the null
// literal), or NVL with such a value.
bool never_null(const Expr& v) {
  const Expr& e = unparen(v);
  if (e.kind == ExprKind::Number || e.kind == ExprKind::String) return true;
  return is_call_of(e, "NVL") && e.args.size() == 2 && e.args[1] && never_null(*e.args[1]);
}

bool same_column(const Expr& a, const Expr& b) {
  // The qualifier and the quoting must match too, so T.A and A do not count as the same column.
  // Missing a match is harmless: order_direction then just spells out the null order.
  return a.kind == ExprKind::Column && b.kind == ExprKind::Column && a.name.parts == b.name.parts &&
         a.name.quoted == b.name.quoted;
}

// A condition that no row with `column` null meets (it is null or false
// there): the column compared, in a range, in a list, matched by a pattern,
// or IS NOT NULL. (NOT IN is true of null against an empty subquery.)
bool rejects_null(const Expr& condition, const Expr& column) {
  // Errs towards false. A wrong false costs a sort that an index could have spared, but a wrong
  // true would drop the null order and put nulls in the wrong place. The column has to stand bare:
  // "T.A > 5" counts, "T.A + 1 > 5" does not.
  const Expr& c = unparen(condition);
  const auto is_column = [&](std::size_t i) { return i < c.args.size() && c.args[i] && same_column(unparen(*c.args[i]), column); };
  switch (c.kind) {
    case ExprKind::Compare: return is_column(0) || is_column(1);
    case ExprKind::Between:
    case ExprKind::Like: return is_column(0);
    case ExprKind::In: return !c.negated && is_column(0);
    case ExprKind::IsNull: return c.negated && is_column(0);
    default: return false;
  }
}

// Splits "a AND (b AND c) AND d" into a, b, c, d in their written order, which conditions()
// depends on. An OR stays one item. The pointers lead into the tree and own nothing; a null
// condition adds nothing.
void conjuncts(const Expr* e, std::vector<const Expr*>& out) {
  if (!e) return;
  if (e->kind == ExprKind::And) {
    conjuncts(e->args[0].get(), out);
    conjuncts(e->args[1].get(), out);
  } else if (e->kind == ExprKind::Paren && e->args[0]->kind == ExprKind::And) {
    conjuncts(e->args[0].get(), out);
  } else {
    out.push_back(e);
  }
}

// Oracle functions the simulator knows, with their argument counts and the
// type of their result.
enum class Rule { Number, Text, Date, Timestamp, Interval, Arg0, FirstKnown };
// Checked by function(): a Window function must have OVER, a Scalar one must not, and an Aggregate
// may go either way.
enum class Use { Scalar, Aggregate, Window };

// The name is compared exactly as written, so entries must be in upper case.
struct FnSpec {
  const char* name;
  int min, max;  // max -1: any number
  Rule rule;
  Use use;
};

// A function in this table is written out under its own name, so SQLite must have a function of
// that name, built in or registered, before a row is added. DECODE, NVL2, CONCAT, TO_CHAR, TRUNC,
// ROUND and LISTAGG are missing because function() deals with them before it looks here. A null
// result becomes ORA-00904.
const FnSpec* find_function(std::string_view name) {
  static const FnSpec kFns[] = {
      {"ABS", 1, 1, Rule::Number, Use::Scalar},
      {"CEIL", 1, 1, Rule::Number, Use::Scalar},
      {"FLOOR", 1, 1, Rule::Number, Use::Scalar},
      {"SIGN", 1, 1, Rule::Number, Use::Scalar},
      {"SQRT", 1, 1, Rule::Number, Use::Scalar},
      {"EXP", 1, 1, Rule::Number, Use::Scalar},
      {"LN", 1, 1, Rule::Number, Use::Scalar},
      {"LOG", 2, 2, Rule::Number, Use::Scalar},
      {"MOD", 2, 2, Rule::Number, Use::Scalar},
      {"REMAINDER", 2, 2, Rule::Number, Use::Scalar},
      {"POWER", 2, 2, Rule::Number, Use::Scalar},
      {"BITAND", 2, 2, Rule::Number, Use::Scalar},
      {"TO_NUMBER", 1, 3, Rule::Number, Use::Scalar},
      {"LENGTH", 1, 1, Rule::Number, Use::Scalar},
      {"LENGTHB", 1, 1, Rule::Number, Use::Scalar},
      {"INSTR", 2, 4, Rule::Number, Use::Scalar},
      {"ASCII", 1, 1, Rule::Number, Use::Scalar},
      {"MONTHS_BETWEEN", 2, 2, Rule::Number, Use::Scalar},
      {"SUBSTR", 2, 3, Rule::Text, Use::Scalar},
      {"LPAD", 2, 3, Rule::Text, Use::Scalar},
      {"RPAD", 2, 3, Rule::Text, Use::Scalar},
      {"REPLACE", 2, 3, Rule::Text, Use::Scalar},
      {"TRANSLATE", 3, 3, Rule::Text, Use::Scalar},
      {"CHR", 1, 1, Rule::Text, Use::Scalar},
      {"LOWER", 1, 1, Rule::Text, Use::Scalar},
      {"UPPER", 1, 1, Rule::Text, Use::Scalar},
      {"INITCAP", 1, 1, Rule::Text, Use::Scalar},
      {"LTRIM", 1, 2, Rule::Text, Use::Scalar},
      {"RTRIM", 1, 2, Rule::Text, Use::Scalar},
      {"SYS_CONTEXT", 2, 3, Rule::Text, Use::Scalar},
      {"USERENV", 1, 1, Rule::Text, Use::Scalar},
      {"RAWTOHEX", 1, 1, Rule::Text, Use::Scalar},
      {"TO_CLOB", 1, 1, Rule::Text, Use::Scalar},
      {"TO_DATE", 1, 3, Rule::Date, Use::Scalar},
      {"TO_TIMESTAMP", 1, 3, Rule::Timestamp, Use::Scalar},
      {"NUMTODSINTERVAL", 2, 2, Rule::Interval, Use::Scalar},
      {"TO_DSINTERVAL", 1, 1, Rule::Interval, Use::Scalar},
      {"ADD_MONTHS", 2, 2, Rule::Date, Use::Scalar},
      {"LAST_DAY", 1, 1, Rule::Date, Use::Scalar},
      {"NEXT_DAY", 2, 2, Rule::Date, Use::Scalar},
      {"NVL", 2, 2, Rule::FirstKnown, Use::Scalar},
      {"COALESCE", 1, -1, Rule::FirstKnown, Use::Scalar},
      {"GREATEST", 1, -1, Rule::FirstKnown, Use::Scalar},
      {"LEAST", 1, -1, Rule::FirstKnown, Use::Scalar},
      {"NULLIF", 2, 2, Rule::Arg0, Use::Scalar},
      {"COUNT", 1, 1, Rule::Number, Use::Aggregate},
      {"SUM", 1, 1, Rule::Number, Use::Aggregate},
      {"AVG", 1, 1, Rule::Number, Use::Aggregate},
      {"MIN", 1, 1, Rule::Arg0, Use::Aggregate},
      {"MAX", 1, 1, Rule::Arg0, Use::Aggregate},
      {"ROW_NUMBER", 0, 0, Rule::Number, Use::Window},
      {"RANK", 0, 0, Rule::Number, Use::Window},
      {"DENSE_RANK", 0, 0, Rule::Number, Use::Window},
      {"NTILE", 1, 1, Rule::Number, Use::Window},
      {"CUME_DIST", 0, 0, Rule::Number, Use::Window},
      {"PERCENT_RANK", 0, 0, Rule::Number, Use::Window},
      {"LAG", 1, 3, Rule::Arg0, Use::Window},
      {"LEAD", 1, 3, Rule::Arg0, Use::Window},
      {"FIRST_VALUE", 1, 1, Rule::Arg0, Use::Window},
      {"LAST_VALUE", 1, 1, Rule::Arg0, Use::Window},
      {"NTH_VALUE", 2, 2, Rule::Arg0, Use::Window},
  };
  for (const FnSpec& f : kFns)
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace

// SQLite numbers its ?n parameters from 1, so the size of slots_ just after the push is the number
// of the new slot. With two slots taken, the first SYSDATE becomes ?3, and every later SYSDATE
// finds ?3 again. That is what gives the whole statement one single time.
std::string Rewriter::internal_slot(Slot::Source source) {
  auto it = internal_slot_.find(source);
  if (it == internal_slot_.end()) {
    Slot s;
    s.source = source;
    slots_.push_back(s);
    it = internal_slot_.emplace(source, slots_.size()).first;
  }
  return "?" + std::to_string(it->second);
}

// The text is a parameter, or for a list several of them separated by commas. list_ok is true just
// for an element of an IN list; anywhere else a bound list raises ORA-01484. A name with no
// matching shape raises ORA-01008.
std::string Rewriter::bind(const Expr& e, SqlType& t, bool list_ok) {
  const BindShape* shape = nullptr;
  for (const BindShape& s : shapes_)
    if (iequal(s.name, e.text)) shape = &s;
  if (!shape) raise(1008, "not all variables bound");
  const std::size_t count = shape->kind == BindKind::TextList ? shape->count : 1;
  if (shape->kind == BindKind::TextList && !list_ok)
    raise(1484, "arrays can only be bound to PL/SQL statements");
  // The map holds the number of a name's first slot, and the elements of a list follow it without
  // a gap. A list of three met when two slots exist becomes "?3, ?4, ?5". Using the name again
  // writes the same numbers and adds no slot.
  auto it = bind_slot_.find(shape->name);
  if (it == bind_slot_.end()) {
    it = bind_slot_.emplace(shape->name, slots_.size() + 1).first;
    for (std::size_t k = 0; k < count; ++k) {
      Slot s;
      s.source = Slot::Bind;
      s.name = shape->name;
      s.element = k;
      slots_.push_back(s);
    }
  }
  switch (shape->kind) {
    case BindKind::Number: t = SqlType::Number; break;
    case BindKind::Date: t = SqlType::Date; break;
    default: t = SqlType::Text; break;
  }
  // An empty list still has to leave valid SQL, and IN (NULL) is true for no row. This return must
  // come before the numbers are written: an empty list got no slot, so the number stored for it
  // belongs to whatever is bound next.
  if (count == 0) return "NULL";
  std::string out;
  for (std::size_t k = 0; k < count; ++k) {
    if (k) out += ", ";
    out += "?" + std::to_string(it->second + k);
  }
  return out;
}

// Names are looked up from the innermost scope outwards, so a column of the subquery hides one of
// the query around it. A name that is found sets t; one that is not found is written quoted with t
// unchanged, and SQLite decides about it.
std::string Rewriter::column(const Expr& e, const Scope& sc, SqlType& t) {
  const Name& n = e.name;
  auto find_column = [](const Source& src, const std::string& name) -> const ColumnType* {
    for (const ColumnType& c : src.cols)
      if (iequal(c.name, name)) return &c;
    return nullptr;
  };
  // A flattened source's column is read from the scope's derived table.
  auto flat = [&](const Scope& s, const Source& src, const ColumnType& c) {
    t = c.type;
    // While the block's own clauses are written, the columns read are noted for the walk. This is
    // why block() calls walk_from after those clauses and not before.
    if (s.walk && s.walk->mode == Walk::Result) s.walk->read.push_back(quote_name(flat_name(src, c)));
    return quote_name(s.flat_table) + "." + quote_name(flat_name(src, c));
  };
  if (n.parts.size() == 1) {
    for (const Scope* s = &sc; s; s = s->outer) {
      const Source* owner = nullptr;
      const ColumnType* col = nullptr;
      for (const Source& src : s->sources) {
        const ColumnType* c = find_column(src, n.parts[0]);
        if (!c) continue;
        if (!src.flat) {
          // An unqualified name is normally left unqualified, so SQLite itself notices when two
          // tables have it. Sources with sql_cols are different: their real columns are called C1,
          // C2 and so on, so the name must be translated here. qualify_ is set by block() for sort
          // keys that could otherwise be taken for an item's alias.
          t = c->type;
          if (!src.sql_cols.empty()) return quote_name(src.sql_alias) + "." + quote_name(src.sql_column(n.parts[0]));
          return qualify_ ? quote_name(src.sql_alias) + "." + quote_name(n.parts[0]) : quote_name(n.parts[0]);
        }
        // Once sources are flattened into one derived table, their columns have distinct names
        // there and SQLite would see no clash. The ambiguity has to be found here.
        if (owner) raise(918, "column ambiguously defined");
        owner = &src;
        col = c;
      }
      if (owner) return flat(*s, *owner, *col);
    }
    return quote_name(n.parts[0]);
  }
  if (n.parts.size() == 2) {
    // Sources are tried before packages, so an alias hides a package of the same name. For a
    // flattened or renamed source a missing column is an error at once, since its Oracle name does
    // not exist in the SQL. For other sources the name goes through with type Unknown.
    for (const Scope* s = &sc; s; s = s->outer)
      for (const Source& src : s->sources) {
        if (src.alias != n.parts[0]) continue;
        const ColumnType* c = find_column(src, n.parts[1]);
        if (src.flat) {
          if (!c) raise(904, "\"" + n.parts[0] + "\".\"" + n.parts[1] + "\": invalid identifier");
          return flat(*s, src, *c);
        }
        t = c ? c->type : SqlType::Unknown;
        if (!src.sql_cols.empty()) {
          if (!c) raise(904, "\"" + n.parts[0] + "\".\"" + n.parts[1] + "\": invalid identifier");
          return quote_name(src.sql_alias) + "." + quote_name(src.sql_column(n.parts[1]));
        }
        return quote_name(n.parts[0]) + "." + quote_name(n.parts[1]);
      }
    // A package constant is written into the SQL as a literal. If the package exists but has no
    // such constant, the line after this block raises ORA-00904 rather than letting SQLite look
    // for a table of that name.
    if (const Value* v = find_constant(n.dotted())) {
      t = sql_type_of(v->type());
      return value_literal(*v);
    }
    if (is_package(n.parts[0])) raise(904, "\"" + n.parts[0] + "\".\"" + n.parts[1] + "\": invalid identifier");
  }
  std::string out;
  for (const std::string& p : n.parts) out += (out.empty() ? "" : ".") + quote_name(p);
  return out;
}

std::string Rewriter::order_by(const std::vector<OrderItem>& items, const Scope& sc) {
  std::string out;
  for (const OrderItem& o : items) {
    if (!out.empty()) out += ", ";
    out += expr(*o.expr, sc) + order_direction(o);
  }
  return out;
}

// The sort keys go through order_by, so nulls fall where Oracle puts them inside a window too. The
// frame is passed on as written.
std::string Rewriter::window(const Window& w, const Scope& sc) {
  std::string out = " OVER (";
  if (!w.partition.empty()) {
    out += "PARTITION BY ";
    for (std::size_t i = 0; i < w.partition.size(); ++i) out += (i ? ", " : "") + expr(*w.partition[i], sc);
  }
  if (!w.order.empty()) out += (w.partition.empty() ? "" : " ") + std::string("ORDER BY ") + order_by(w.order, sc);
  if (!w.frame.empty()) out += " " + w.frame;
  return out + ")";
}

// `a || b || c` as one call with Oracle's rule: a null operand is empty text.
std::string Rewriter::concat(const Expr& e, const Scope& sc) {
  // The parser builds "a || b || c" leaning to the left, as (a || b) || c. Walking down the left
  // side collects c, b, a, and the reversal restores the written order. One call with three
  // operands also nests less deeply than two calls would.
  std::vector<const Expr*> operands;
  const Expr* cur = &e;
  while (cur->kind == ExprKind::Binary && cur->text == "||") {
    operands.push_back(cur->args[1].get());
    cur = cur->args[0].get();
  }
  operands.push_back(cur);
  std::reverse(operands.begin(), operands.end());
  return concat(operands, sc);
}

std::string Rewriter::concat(const std::vector<const Expr*>& operands, const Scope& sc) {
  std::string out = "\"ORA$CAT\"(";
  for (std::size_t i = 0; i < operands.size(); ++i) {
    SqlType t = SqlType::Unknown;
    // The operand's type is needed before its text can be used: a date or an interval must be
    // turned into text, or its number of days would end up in the result.
    std::string s = expr(*operands[i], sc, t);
    s = as_text(s, t);
    out += (i ? ", " : "") + s;
  }
  return out + ")";
}

// A text compared with a date is read in the session's date format, with an
// interval as an interval's text.
std::string as_compared(std::string s, SqlType t, SqlType other) {
  if (is_datetime(other) && t == SqlType::Text) return "TO_DATE(" + s + ")";
  if (other == SqlType::Interval && t == SqlType::Text) return "TO_DSINTERVAL(" + s + ")";
  return s;
}

// Each target type leads to its own ORA$ function, and the source's type decides what is refused.
// A date or an interval cast to a number raises ORA-00932, as does an interval cast to a date.
std::string Rewriter::cast(const Expr& e, const Scope& sc, SqlType& t) {
  SqlType at = SqlType::Unknown;
  std::string a = expr(*e.args[0], sc, at);
  const std::string& ty = e.text;
  // A length or scale that was not given is passed as the SQL word NULL, so the function gets the
  // same number of arguments either way.
  auto targ = [&](std::size_t i) { return i < e.type_args.size() ? e.type_args[i] : std::string("NULL"); };
  if (ty == "DATE" || ty == "TIMESTAMP") {
    if (at == SqlType::Interval) raise(932, "inconsistent datatypes: expected " + ty + " got INTERVAL DAY TO SECOND");
    t = ty == "DATE" ? SqlType::Date : SqlType::Timestamp;
    if (at == SqlType::Text) return "TO_DATE(" + a + ")";
    // The last argument is 1 for DATE and 0 for TIMESTAMP. Text does not get this far: it is read
    // by TO_DATE in the line above, for both types.
    return "\"ORA$CAST_DATE\"(" + a + ", " + (ty == "DATE" ? "1" : "0") + ")";
  }
  if (ty == "VARCHAR2" || ty == "VARCHAR" || ty == "NVARCHAR2" || ty == "CHAR" || ty == "NCHAR" ||
      ty == "CLOB" || ty == "NCLOB") {
    t = SqlType::Text;
    a = as_text(a, at);
    const bool pad = ty == "CHAR" || ty == "NCHAR";
    return "\"ORA$CAST_TEXT\"(" + a + ", " + targ(0) + ", " + (pad ? "1" : "0") + ")";
  }
  if (ty == "NUMBER" || ty == "NUMERIC" || ty == "DECIMAL" || ty == "INTEGER" || ty == "INT" ||
      ty == "SMALLINT" || ty == "FLOAT" || ty == "BINARY_DOUBLE" || ty == "BINARY_FLOAT" || ty == "REAL") {
    t = SqlType::Number;
    if (is_datetime(at)) raise(932, "inconsistent datatypes: expected NUMBER got DATE");
    if (at == SqlType::Interval) raise(932, "inconsistent datatypes: expected NUMBER got INTERVAL DAY TO SECOND");
    // Only the scale is passed on, not the precision. NUMBER(10,2) gives 2, NUMBER(10) gives 0 as
    // Oracle's default, plain NUMBER gives NULL, and the integer types give 0. FLOAT and REAL keep
    // NULL even when arguments are written.
    std::string scale = "NULL";
    if (ty == "INTEGER" || ty == "INT" || ty == "SMALLINT") scale = "0";
    else if ((ty == "NUMBER" || ty == "NUMERIC" || ty == "DECIMAL") && !e.type_args.empty())
      scale = e.type_args.size() > 1 ? e.type_args[1] : "0";
    return "\"ORA$CAST_NUMBER\"(" + a + ", " + scale + ")";
  }
  unsupported("CAST AS " + ty);
}

// Returns the arguments in the order they were declared, each with ", " in front, ready to follow
// the routine's name in ORA$CALL. A caller that needs no leading comma, as from_item does, cuts
// off two characters. Without parameters the result is empty.
std::string Rewriter::package_call(const Expr& e, const Routine& r, const Scope& sc) {
  std::vector<std::string> slots(r.params.size());
  std::vector<bool> given(r.params.size(), false);
  const std::string pls306 = "PLS-00306: wrong number or types of arguments in call to '" + r.name + "'";
  for (std::size_t i = 0; i < e.args.size(); ++i) {
    std::size_t k = i;
    if (!e.arg_names[i].empty()) {
      // The size of the parameter list stands for "not found". The test below then catches an
      // unknown name, too many positional arguments and a parameter given twice, all with the same
      // PLS-00306.
      k = r.params.size();
      for (std::size_t p = 0; p < r.params.size(); ++p)
        if (iequal(r.params[p].name, e.arg_names[i])) k = p;
    }
    if (k >= r.params.size() || given[k]) raise(6553, pls306);
    if (r.params[k].mode != ParamMode::In)
      raise(6572, "Function " + r.name + " has out arguments");
    SqlType t = SqlType::Unknown;
    slots[k] = expr(*e.args[i], sc, t);
    given[k] = true;
  }
  std::string out;
  for (std::size_t p = 0; p < r.params.size(); ++p) {
    if (!given[p]) {
      if (!r.params[p].has_default) raise(6553, pls306);
      // A gap is filled with the declared default, written as a literal. For parameters P1 with
      // default 1 and P2, the call F(P2 => 5) gives ", 1, 5". A gap without a default is an error.
      slots[p] = value_literal(r.params[p].default_value);
    }
    out += ", " + slots[p];
  }
  return out;
}

std::string Rewriter::function(const Expr& e, const Scope& sc, SqlType& t) {
  const Name& n = e.name;
  if (n.parts.size() >= 2) {
    // A leading SYS is dropped, so SYS.PKG.F and PKG.F find the same routine. Any other name of
    // three parts finds none and raises ORA-00904.
    std::vector<std::string> parts = n.parts;
    if (parts.size() == 3 && parts[0] == "SYS") parts.erase(parts.begin());
    const std::string qualified = parts.size() == 2 ? parts[0] + "." + parts[1] : n.dotted();
    const Routine* r = parts.size() == 2 ? find_routine(qualified) : nullptr;
    if (!r) {
      std::string shown;
      for (const std::string& p : n.parts) shown += (shown.empty() ? "\"" : ".\"") + p + "\"";
      raise(904, shown + ": invalid identifier");
    }
    if (r->kind == Routine::Procedure)
      raise(6553, "PLS-00222: no function with name '" + r->name + "' exists in this scope");
    if (r->kind == Routine::TableFunction)
      raise(22905, "cannot access rows from a non-nested table item");
    if (e.over) unsupported("analytic use of " + qualified);
    std::string name = qualified;
    t = sql_type_of(r->returns);
    // A function that returns an object can be used just through one of its attributes, and the
    // attribute travels as part of the name: PKG.F(x).A becomes ORA$CALL('PKG.F.A', x). The
    // reverse cases fail: an attribute on a plain result raises ORA-00904, an object without one
    // raises ORA-00932.
    if (!e.attribute.empty()) {
      bool found = false;
      for (const auto& [attr, type] : r->columns)
        if (attr == e.attribute) {
          found = true;
          t = sql_type_of(type);
        }
      if (!found || !r->object) raise(904, "\"" + e.attribute + "\": invalid identifier");
      name += "." + e.attribute;
    } else if (r->object) {
      raise(932, "inconsistent datatypes: expected - got " + qualified);
    }
    return "\"ORA$CALL\"(" + quote_literal(name) + package_call(e, *r, sc) + ")";
  }
  const std::string& fn = n.parts[0];
  for (const std::string& an : e.arg_names)
    if (!an.empty()) raise(907, "missing right parenthesis");
  if (!e.attribute.empty()) raise(904, "\"" + e.attribute + "\": invalid identifier");
  const int argc = static_cast<int>(e.args.size());
  auto arg = [&](int i, SqlType* ty = nullptr) {
    SqlType local = SqlType::Unknown;
    return expr(*e.args[static_cast<std::size_t>(i)], sc, ty ? *ty : local);
  };
  if (fn == "DECODE") {
    if (argc < 3) raise(938, "not enough arguments for function");
    if (e.over || e.distinct) raise(907, "missing right parenthesis");
    // DECODE compares with null matching null, and like Oracle evaluates
    // only the result it returns.
    const std::string subject = arg(0);
    // DECODE(A, 1, 'x', 'y') becomes CASE WHEN (A) IS (1) THEN 'x' ELSE 'y' END. IS is needed
    // because = would not match null with null. The subject's text is repeated in each WHEN, which
    // works with parameters because they are numbered.
    std::string out = "CASE";
    t = SqlType::Unknown;
    int i = 1;
    // Pairs are taken while two arguments are left. With four arguments the pair at 1 and 2 is
    // read, i becomes 3, and the one left over is the default. With three there is no default, and
    // CASE gives null when nothing matches.
    for (; i + 1 < argc; i += 2) {
      SqlType rt = SqlType::Unknown;
      out += " WHEN (" + subject + ") IS (" + arg(i) + ") THEN " + arg(i + 1, &rt);
      t = known(t, rt);
    }
    if (i < argc) {
      SqlType rt = SqlType::Unknown;
      out += " ELSE " + arg(i, &rt);
      t = known(t, rt);
    }
    return out + " END";
  }
  if (fn == "NVL2") {
    if (argc < 2 || argc > 3) raise(909, "invalid number of arguments");
    SqlType bt = SqlType::Unknown, ct = SqlType::Unknown;
    std::string out = "CASE WHEN (" + arg(0) + ") IS NOT NULL THEN " + arg(1, &bt);
    if (argc == 3) out += " ELSE " + arg(2, &ct);
    t = known(bt, ct);
    return out + " END";
  }
  if (fn == "CONCAT") {
    if (argc != 2) raise(909, "invalid number of arguments");
    t = SqlType::Text;
    return concat({e.args[0].get(), e.args[1].get()}, sc);
  }
  if (fn == "TO_CHAR") {
    if (argc < 1 || argc > 3) raise(909, "invalid number of arguments");
    SqlType xt = SqlType::Unknown;
    const std::string x = arg(0, &xt);
    t = SqlType::Text;
    const bool date_format = argc >= 2 && e.args[1]->kind == ExprKind::String &&
                             looks_like_date_format(e.args[1]->text);
    // An interval has one text form; Oracle ignores a format model for it.
    if (xt == SqlType::Interval) return "\"ORA$INTERVAL_TEXT\"(" + x + ")";
    // The type of the value decides, and the model is asked when the type is unknown. TO_CHAR(X,
    // 'YYYY') on an unknown X goes to the date function, TO_CHAR(X, '999') to the number one. The
    // model must be a literal for this; a bound one says nothing and leads to the number form.
    if (is_datetime(xt) || (xt == SqlType::Unknown && date_format))
      return "\"ORA$TO_CHAR_DATE\"(" + x + (argc >= 2 ? ", " + arg(1) : "") + ")";
    return "TO_CHAR(" + x + (argc >= 2 ? ", " + arg(1) : "") + ")";
  }
  if (fn == "TRUNC" || fn == "ROUND") {
    if (argc < 1 || argc > 2) raise(909, "invalid number of arguments");
    SqlType xt = SqlType::Unknown;
    const std::string x = arg(0, &xt);
    const bool text_format = argc == 2 && e.args[1]->kind == ExprKind::String;
    // With an unknown type, a text literal as second argument shows that a date is meant: TRUNC(X,
    // 'MM') becomes ORA$TRUNC_DATE, while TRUNC(X, 2) stays numeric. The result of the date form
    // is a DATE, even when a timestamp goes in.
    if (is_datetime(xt) || (xt == SqlType::Unknown && text_format)) {
      t = SqlType::Date;
      return "\"ORA$" + fn + "_DATE\"(" + x + (argc == 2 ? ", " + arg(1) : "") + ")";
    }
    t = SqlType::Number;
    return fn + "(" + x + (argc == 2 ? ", " + arg(1) : "") + ")";
  }
  if (fn == "LISTAGG") {
    if (argc < 1 || argc > 2) raise(909, "invalid number of arguments");
    if (e.over && !e.over->order.empty()) raise(30487, "ORDER BY not allowed here");
    std::string out = "\"ORA$LISTAGG\"(" + arg(0) + ", " + (argc == 2 ? arg(1) : "NULL") + ", " +
                      (e.distinct ? "1" : "0");
    for (const OrderItem& o : e.within_group) {
      // Direction and null order are packed into one number: 0 ascending with nulls last, 1
      // ascending with nulls first, 2 descending with nulls last, 3 descending with nulls first. A
      // plain DESC gives 3. Each sort key follows the first three arguments as a pair of value and
      // number.
      int dir = o.desc ? 2 : 0;
      const bool nulls_first = o.nulls == OrderItem::First || (o.nulls == OrderItem::Default && o.desc);
      if (nulls_first) dir += 1;
      out += ", " + expr(*o.expr, sc) + ", " + std::to_string(dir);
    }
    out += ")";
    if (e.over) out += window(*e.over, sc);
    t = SqlType::Text;
    return out;
  }
  if (e.has_within_group) unsupported(fn + " ... WITHIN GROUP");
  if (fn == "SYS_CONNECT_BY_PATH") return walk_form(e, sc, t);
  // SQLite does not allow DISTINCT in a window call, so this case has a function of its own. It
  // must come before the general check further down, which refuses DISTINCT together with OVER.
  if (fn == "COUNT" && e.distinct && e.over) {
    if (!e.over->order.empty()) raise(30487, "ORDER BY not allowed here");
    t = SqlType::Number;
    return "\"ORA$COUNT_DISTINCT\"(" + arg(0) + ")" + window(*e.over, sc);
  }
  const FnSpec* fn_def = find_function(fn);
  if (!fn_def) raise(904, "\"" + fn + "\": invalid identifier");
  // COUNT(*) carries a star and no arguments, so the count of arguments is checked just for the
  // other form.
  if (e.star) {
    if (fn != "COUNT") raise(936, "missing expression");
  } else if (argc < fn_def->min || (fn_def->max >= 0 && argc > fn_def->max)) {
    raise(909, "invalid number of arguments");
  }
  if (fn_def->use == Use::Window && !e.over) raise(30484, "missing window specification for this function");
  if (fn_def->use == Use::Scalar && e.over) unsupported("analytic use of " + fn);
  if (e.distinct && fn_def->use != Use::Aggregate) raise(30482, "DISTINCT option not allowed for this function");
  if (e.distinct && e.over) unsupported("DISTINCT in the analytic function " + fn);
  // Filled in as the arguments are written and read afterwards by the rule. That is how MAX over a
  // date column is known to be a Date, which later decides how it is compared, joined to text or
  // subtracted.
  std::vector<SqlType> types(static_cast<std::size_t>(argc), SqlType::Unknown);
  std::string out = fn + "(" + (e.distinct ? "DISTINCT " : "");
  if (e.star) {
    out += "*";
  } else {
    for (int i = 0; i < argc; ++i) out += (i ? ", " : "") + arg(i, &types[static_cast<std::size_t>(i)]);
  }
  out += ")";
  if (e.over) out += window(*e.over, sc);
  switch (fn_def->rule) {
    case Rule::Number: t = SqlType::Number; break;
    case Rule::Text: t = SqlType::Text; break;
    case Rule::Date: t = SqlType::Date; break;
    case Rule::Timestamp: t = SqlType::Timestamp; break;
    case Rule::Interval: t = SqlType::Interval; break;
    case Rule::Arg0: t = types.empty() ? SqlType::Unknown : types[0]; break;
    case Rule::FirstKnown:
      t = SqlType::Unknown;
      for (SqlType a : types) t = known(t, a);
      break;
  }
  return out;
}

// SQLite takes the first row of a scalar subquery without a word, while Oracle refuses more than
// one. Three forms deal with this: a block that gives one row at most is written as it is, a plain
// block has its item wrapped in the aggregate ORA$ONE, and anything else becomes a derived table
// that ORA$ONE reads.
std::string Rewriter::scalar_subquery(const Query& q, const Scope& sc, SqlType& t) {
  if (q.terms.size() == 1 && q.terms[0].block && q.with.empty()) {
    const Block& b = *q.terms[0].block;
    if (b.items.size() != 1) raise(913, "too many values");
    std::vector<const Expr*> where;
    conjuncts(b.where.get(), where);
    bool limited = false, limit_one = false;
    for (const Expr* c : where) {
      const Expr* limit = nullptr;
      bool strict = false;
      if (top_n(*c, limit, strict)) {
        limited = true;
        // Holds for ROWNUM = 1, ROWNUM <= 1 and ROWNUM < 2 with a literal. A bound limit may be
        // any number, so such a subquery takes the general form.
        limit_one = limit->kind == ExprKind::Number &&
                    ((!strict && limit->text == "1") || (strict && limit->text == "2"));
      }
    }
    const bool aggregates = block_aggregates(b);
    const bool grouped = !b.group_by.empty();
    const bool analytic = contains(*b.items[0].expr, is_analytic);
    // At most one row by construction: an aggregate without GROUP BY, or ROWNUM = 1.
    if ((aggregates && !grouped && !b.distinct) || limit_one) {
      QueryOut out = query(q, &sc, {});
      t = out.cols.empty() ? SqlType::Unknown : out.cols[0].type;
      return "(" + out.sql + ")";
    }
    // ORA$ONE is an aggregate, so it can go inside the block just when nothing there works on its
    // result. GROUP BY would make it count per group, DISTINCT and a row limit would apply after
    // it, and an aggregate or analytic call cannot stand inside it.
    if (!aggregates && !grouped && !b.distinct && !limited && !analytic &&
        b.items[0].expr->kind != ExprKind::Star) {
      BlockOpts opts;
      opts.one = true;
      QueryOut out = query(q, &sc, opts);
      t = out.cols[0].type;
      return "(" + out.sql + ")";
    }
  }
  // General case: count the rows of the query as written.
  BlockOpts opts;
  // The forced name gives the outer SELECT a column it can address, whatever the item was called.
  // For a set operation the first member carries it, and SQLite takes the column names from there.
  opts.force_alias = "ORA$V";
  QueryOut out = query(q, &sc, opts);
  if (out.cols.size() != 1) raise(913, "too many values");
  t = out.cols[0].type;
  return "(SELECT \"ORA$ONE\"(\"ORA$V\") FROM (" + out.sql + "))";
}

// + - * / with Oracle's datetime arithmetic: DATE +/- a number of days is a
// DATE to the second; DATE - DATE a number of days, computed from the exact
// values; a TIMESTAMP on either side of a difference makes it an INTERVAL
// DAY TO SECOND; a datetime +/- an interval keeps its type; an interval
// scales by a number.
std::string Rewriter::arithmetic(const Expr& e, const Scope& sc, SqlType& t) {
  // Both operands are written first, since the type of each one decides what the operator means.
  // An operand of unknown type takes part in none of the special cases by itself, so two of them
  // give plain arithmetic, or ORA$DIV for a division.
  SqlType lt = SqlType::Unknown, rt = SqlType::Unknown;
  const std::string l = expr(*e.args[0], sc, lt);
  const std::string r = expr(*e.args[1], sc, rt);
  const std::string& op = e.text;
  const bool ld = is_datetime(lt), rd = is_datetime(rt);
  const bool li = lt == SqlType::Interval, ri = rt == SqlType::Interval;
  auto stamp = [](SqlType x) { return x == SqlType::Timestamp ? "1" : "0"; };
  auto bad = [] { raise(30081, "invalid data type for datetime/interval arithmetic"); };
  t = SqlType::Number;
  if (op == "+" || op == "-") {
    // Subtraction is written as adding the negated right side, so one function serves both
    // operators. The operand goes in parentheses after the sign, because two minus signs in a row
    // would start an SQL comment.
    const std::string sign = op == "-" ? "-" : "";
    if (ld && rd) {
      if (op == "+") raise(975, "date + date not allowed");
      if (lt == SqlType::Timestamp || rt == SqlType::Timestamp) {
        t = SqlType::Interval;
        return "\"ORA$TS_DIFF\"(" + l + ", " + r + ")";
      }
      return "\"ORA$DATE_DIFF\"(" + l + ", " + r + ")";
    }
    if ((ld && ri) || (li && rd && op == "+")) {
      t = ld ? lt : rt;
      const std::string d = ld ? l : r, i = ld ? r : l;
      return "\"ORA$DATE_ADD_INTERVAL\"(" + d + ", " + sign + "(" + i + "), " + stamp(t) + ")";
    }
    if (li && rd) bad();
    if (ld || (rd && op == "+")) {
      const SqlType dt = ld ? lt : rt;
      // The result is a DATE even when a number of days is added to a timestamp, as in Oracle. The
      // last argument still tells the function that a timestamp came in. HIREDATE - 7 becomes
      // ORA$DATE_ADD("HIREDATE", -(7), 0).
      t = SqlType::Date;
      const std::string d = ld ? l : r, n = ld ? r : l;
      return "\"ORA$DATE_ADD\"(" + d + ", " + sign + "(" + n + "), " + stamp(dt) + ")";
    }
    if (rd && lt == SqlType::Number) raise(932, "inconsistent datatypes: expected DATE got NUMBER");
    if (li || ri) {
      // An interval and a plain number cannot be added. Two intervals can, with the ordinary
      // operator, and the sum stays an interval.
      if ((li && rt == SqlType::Number) || (ri && lt == SqlType::Number)) bad();
      t = SqlType::Interval;
    }
    return "(" + l + " " + op + " " + r + ")";
  }
  if (li || ri) {
    // Multiplication works from either side, division just with the interval on the left. The
    // interval is passed first in both cases, and the last argument is 1 for a division.
    if ((li && ri) || ld || rd || (ri && op == "/")) bad();
    t = SqlType::Interval;
    return "\"ORA$INTERVAL_SCALE\"(" + (li ? l : r) + ", " + (li ? r : l) + ", " + (op == "/" ? "1" : "0") + ")";
  }
  // SQLite divides two integers without a remainder, so 5 / 2 would give 2, and it gives null for
  // a zero divisor. Division therefore goes to a function instead of the operator.
  if (op == "/") return "\"ORA$DIV\"(" + l + ", " + r + ")";
  return "(" + l + " " + op + " " + r + ")";
}

// EXTRACT of a datetime field, or of a field of an interval. A DATE has no
// HOUR, MINUTE or SECOND to extract, an interval no YEAR or MONTH.
std::string Rewriter::extract(const Expr& e, const Scope& sc) {
  SqlType at = SqlType::Unknown;
  const std::string a = expr(*e.args[0], sc, at);
  const std::string& f = e.text;
  const bool time_field = f == "HOUR" || f == "MINUTE" || f == "SECOND";
  if (at == SqlType::Interval) {
    if (!time_field && f != "DAY") raise(30076, "invalid extract field for extract source");
    return "\"ORA$EXTRACT_INTERVAL\"(" + quote_literal(f) + ", " + a + ")";
  }
  if (at == SqlType::Date && time_field) raise(30076, "invalid extract field for extract source");
  return "\"ORA$EXTRACT\"(" + quote_literal(f) + ", " + a + ")";
}

// The centre of the rewriting: each kind of node gives its SQL text, and t its type. Conditions
// report Number, because SQLite yields 1 or 0 for them. Compound results come back in parentheses,
// so the shape of the tree does not depend on SQLite's operator precedence. Subqueries get this
// scope as their outer one.
std::string Rewriter::expr(const Expr& e, const Scope& sc, SqlType& t) {
  t = SqlType::Unknown;
  switch (e.kind) {
    case ExprKind::Null: return "NULL";
    case ExprKind::Number: t = SqlType::Number; return e.text;
    case ExprKind::String: t = SqlType::Text; return quote_literal(e.text);
    case ExprKind::DateLiteral:
    case ExprKind::TimestampLiteral:
      t = e.kind == ExprKind::DateLiteral ? SqlType::Date : SqlType::Timestamp;
      // The literal is worked out now, so the statement holds just a number of days and nothing is
      // parsed per row.
      return number_literal(oracle::date_literal(e.text, e.kind == ExprKind::TimestampLiteral).days());
    case ExprKind::Bind: return bind(e, t, false);
    case ExprKind::Column: return column(e, sc, t);
    case ExprKind::Star: raise(936, "missing expression");
    case ExprKind::Pseudo:
      if (e.text == "SYSDATE") {
        t = SqlType::Date;
        return internal_slot(Slot::Now);
      }
      if (e.text == "SYSTIMESTAMP") {
        t = SqlType::Timestamp;
        return internal_slot(Slot::NowStamp);
      }
      if (e.text == "USER") {
        t = SqlType::Text;
        return internal_slot(Slot::User);
      }
      if (e.text == "LEVEL" && sc.rowgen) {
        t = SqlType::Number;
        // The generator is the first source of its scope and gives LEVEL as a column. Once the
        // block is flattened, that column has to be read from the derived table under its combined
        // name.
        const Source& dual = sc.sources[0];
        if (dual.flat) return quote_name(sc.flat_table) + "." + quote_name(dual.sql_alias + ".ORA$LEVEL");
        return "\"ORA$LEVEL\"";
      }
      if (e.text != "ROWNUM") return walk_form(e, sc, t);
      // ROWNUM outside a top-N condition: the row's number as it is produced,
      // in a hierarchical query the order of the walk.
      t = SqlType::Number;
      // The order of these tests matters. A block that groups has already numbered its rows in a
      // derived table, so ROWNUM may be read there even in HAVING. Elsewhere a condition cannot
      // use it, since SQLite allows no window function in WHERE.
      if (!sc.rownum.empty()) return sc.rownum;
      if (in_where_) unsupported("ROWNUM condition other than a top-N limit");
      if (sc.walk && sc.walk->mode == Walk::Result) {
        sc.walk->read.push_back("\"ORA$ORD\"");
        return "ROW_NUMBER() OVER (ORDER BY " + quote_name(sc.walk->carried->table) + ".\"ORA$ORD\")";
      }
      return "ROW_NUMBER() OVER ()";
    case ExprKind::Prior:
    case ExprKind::ConnectByRoot: return walk_form(e, sc, t);
    case ExprKind::Unary: {
      SqlType at = SqlType::Unknown;
      std::string a = expr(*e.args[0], sc, at);
      t = at == SqlType::Interval ? at : SqlType::Number;
      // The parentheses keep a doubled sign from becoming "--", which SQL reads as the start of a
      // comment.
      return e.text == "-" ? "(-" + a + ")" : a;
    }
    case ExprKind::Binary:
      if (e.text == "||") {
        t = SqlType::Text;
        return concat(e, sc);
      }
      return arithmetic(e, sc, t);
    case ExprKind::Compare: {
      SqlType lt = SqlType::Unknown, rt = SqlType::Unknown;
      const std::string l = expr(*e.args[0], sc, lt);
      const std::string r = expr(*e.args[1], sc, rt);
      t = SqlType::Number;
      // as_compared is asked for each side with the types swapped, so the text is converted
      // whichever side it stands on. D = '01-JAN-20' on a date column D becomes ("D" =
      // TO_DATE('01-JAN-20')).
      return "(" + as_compared(l, lt, rt) + " " + e.text + " " + as_compared(r, rt, lt) + ")";
    }
    case ExprKind::And:
    case ExprKind::Or:
      t = SqlType::Number;
      return "(" + expr(*e.args[0], sc) + (e.kind == ExprKind::And ? " AND " : " OR ") +
             expr(*e.args[1], sc) + ")";
    case ExprKind::Not:
      t = SqlType::Number;
      return "(NOT " + expr(*e.args[0], sc) + ")";
    case ExprKind::IsNull:
      t = SqlType::Number;
      return "(" + expr(*e.args[0], sc) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
    case ExprKind::Like: {
      t = SqlType::Number;
      const std::string value = expr(*e.args[0], sc), pattern = expr(*e.args[1], sc);
      std::string out = "\"ORA$LIKE\"(" + value + ", " + pattern;
      if (e.args.size() > 2) out += ", " + expr(*e.args[2], sc);
      out += ")";
      // A bound pattern of one '%' (a filter left open) matches every text
      // and fails only a null: a test of the bind, made once per statement,
      // instead of a call per row.
      if (e.args.size() == 2 && e.args[1]->kind == ExprKind::Bind) {
        // NAME LIKE :P becomes CASE WHEN ?1 = '%' AND "NAME" IS NOT NULL THEN 1 ELSE
        // "ORA$LIKE"("NAME", ?1) END. The null test can go when the value cannot be null, and then
        // no column is read at all for an open filter.
        const std::string present = never_null(*e.args[0]) ? "" : " AND " + value + " IS NOT NULL";
        out = "CASE WHEN " + pattern + " = '%'" + present + " THEN 1 ELSE " + out + " END";
      }
      return e.negated ? "(NOT " + out + ")" : out;
    }
    case ExprKind::In: {
      t = SqlType::Number;
      const Expr& v = *e.args[0];
      std::string out = "(" + expr(v, sc) + (e.negated ? " NOT IN (" : " IN (");
      if (e.query) {
        out += query(*e.query, &sc, {}).sql;
      } else if (v.kind == ExprKind::Row) {
        // SQLite takes no list of row values after IN, but it does take a VALUES table. (A, B) IN
        // ((1, 2), (3, 4)) becomes IN (VALUES (1, 2), (3, 4)). Each row must have as many values
        // as the left side.
        out += "VALUES ";
        for (std::size_t i = 1; i < e.args.size(); ++i) {
          const Expr& row = *e.args[i];
          if (row.kind != ExprKind::Row || row.args.size() != v.args.size())
            raise(920, "invalid relational operator");
          out += (i > 1 ? ", " : "") + expr(row, sc);
        }
      } else {
        // A list bound to one name counts by its elements, as Oracle sees
        // them once the list is spread into the statement.
        std::size_t values = 0;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
          SqlType et = SqlType::Unknown;
          const Expr& item = *e.args[i];
          out += (i > 1 ? ", " : "") +
                 (item.kind == ExprKind::Bind ? bind(item, et, true) : expr(item, sc, et));
          // A bound list counts with its full length: a list of 1000 elements and one more literal
          // make 1001 and raise ORA-01795. An empty list counts as none.
          std::size_t n = 1;
          if (item.kind == ExprKind::Bind)
            for (const BindShape& shape : shapes_)
              if (iequal(shape.name, item.text) && shape.kind == BindKind::TextList) n = shape.count;
          values += n;
        }
        if (values > 1000) raise(1795, "maximum number of expressions in a list is 1000");
      }
      return out + "))";
    }
    case ExprKind::Between: {
      t = SqlType::Number;
      SqlType vt = SqlType::Unknown, lt = SqlType::Unknown, ht = SqlType::Unknown;
      const std::string v = expr(*e.args[0], sc, vt);
      const std::string lo = expr(*e.args[1], sc, lt);
      const std::string hi = expr(*e.args[2], sc, ht);
      return "(" + v + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + as_compared(lo, lt, vt) + " AND " +
             as_compared(hi, ht, vt) + ")";
    }
    case ExprKind::Exists:
      t = SqlType::Number;
      return "(EXISTS (" + query(*e.query, &sc, {}).sql + "))";
    case ExprKind::Case: {
      std::string out = "CASE";
      std::size_t i = 0;
      if (e.has_operand) out += " " + expr(*e.args[i++], sc);
      // The arguments are an optional operand, then pairs, then an optional ELSE. With an operand,
      // two pairs and an ELSE there are six: pairs_end is 5, the pairs start at 1 and 3, and the
      // loop stops at 5 before it reaches the ELSE.
      const std::size_t pairs_end = e.args.size() - (e.has_else ? 1 : 0);
      for (; i + 1 < pairs_end; i += 2) {
        SqlType rt = SqlType::Unknown;
        out += " WHEN " + expr(*e.args[i], sc) + " THEN " + expr(*e.args[i + 1], sc, rt);
        t = known(t, rt);
      }
      if (e.has_else) {
        SqlType rt = SqlType::Unknown;
        out += " ELSE " + expr(*e.args.back(), sc, rt);
        t = known(t, rt);
      }
      return out + " END";
    }
    case ExprKind::Cast: return cast(e, sc, t);
    case ExprKind::Extract:
      t = SqlType::Number;
      return extract(e, sc);
    case ExprKind::Function: return function(e, sc, t);
    case ExprKind::Subquery: return scalar_subquery(*e.query, sc, t);
    case ExprKind::Row: {
      std::string out = "(";
      for (std::size_t i = 0; i < e.args.size(); ++i) out += (i ? ", " : "") + expr(*e.args[i], sc);
      return out + ")";
    }
    // The inner type is handed on, so (SYSDATE) - 1 is still date arithmetic.
    case ExprKind::Paren: return "(" + expr(*e.args[0], sc, t) + ")";
    case ExprKind::Trim: {
      t = SqlType::Text;
      // The trim character, when given, is the first argument and the text the last one. Without
      // it the text is both first and last, and a blank is trimmed.
      const std::string ch = e.has_trim_char ? expr(*e.args[0], sc) : "' '";
      return "\"ORA$TRIM\"(" + quote_literal(e.text) + ", " + ch + ", " + expr(*e.args.back(), sc) + ")";
    }
  }
  raise(936, "missing expression");
}

std::string Rewriter::table_name(const Name& n, std::vector<ColumnType>& cols, bool& known) {
  known = false;
  if (n.parts.size() == 1) {
    // Searched from the innermost WITH outwards and before the tables, so a WITH name hides a
    // table of the same name. Such a name gets no "main." in front, because SQLite would then look
    // for a real table.
    for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it) {
      auto c = it->find(n.parts[0]);
      if (c != it->end()) {
        // Notes that the WITH query being read names itself. query() looks at this afterwards to
        // tell a recursive WITH from an ordinary one.
        if (n.parts[0] == defining_cte_) cte_refers_to_itself_ = true;
        cols = c->second;
        known = true;
        return quote_name(n.parts[0]);
      }
    }
    if (const auto* tc = cat_.columns("", n.parts[0])) {
      cols = *tc;
      known = true;
    }
    // Unqualified names are the main database's; SQLite would also look
    // into attached owners.
    return "main." + quote_name(n.parts[0]);
  }
  if (n.parts.size() == 2) {
    const std::string& owner = n.parts[0];
    // A known owner is an attached database and keeps its own prefix. When the table is not in the
    // catalog, the name is still written, known stays false and cols is left as it was.
    if (cat_.is_owner(owner)) {
      if (const auto* tc = cat_.columns(owner, n.parts[1])) {
        cols = *tc;
        known = true;
      }
      return quote_name(owner) + "." + quote_name(n.parts[1]);
    }
    // SYS's and PUBLIC's objects live in the main database.
    if (owner == "SYS" || owner == "PUBLIC") {
      if (const auto* tc = cat_.columns("", n.parts[1])) {
        cols = *tc;
        known = true;
      }
      return "main." + quote_name(n.parts[1]);
    }
    return quote_name(owner) + "." + quote_name(n.parts[1]);
  }
  raise(933, "SQL command not properly ended");
}

// Returns the text of one FROM entry and adds its source to the scope, where column() and star()
// find it. A join adds no source of its own; its two sides add theirs. The columns recorded here
// are what gives later expressions their types.
std::string Rewriter::from_item(const FromItem& f, Scope& sc, const Block& b) {
  Source src;
  std::string out;
  switch (f.kind) {
    case FromItem::Table:
      if (b.connect_limit) {
        // The row generator: LEVEL runs from 1 to the limit (at least one row).
        Scope outer_only;
        // The limit sees just the scopes outside this block, since the generator it belongs to is
        // not a source yet.
        outer_only.outer = sc.outer;
        const std::string limit = expr(*b.connect_limit, outer_only);
        // The row 1 is there without a test, and the limit is asked before each further one. LEVEL
        // <= 3 gives 1, 2, 3, as 3 + 1 fails the test, and a limit of 0 still gives one row, as in
        // Oracle.
        out = "(WITH RECURSIVE \"ORA$GEN\"(\"N\") AS (SELECT 1 UNION ALL SELECT \"N\" + 1 FROM \"ORA$GEN\" "
              "WHERE \"N\" + 1 " +
              std::string(b.connect_strict ? "<" : "<=") + " (" + limit +
              ")) SELECT \"N\" AS \"ORA$LEVEL\", 'X' AS \"DUMMY\" FROM \"ORA$GEN\")";
        src.alias = f.alias.empty() ? "DUAL" : f.alias;
        src.sql_alias = src.alias;
        src.cols = {{"DUMMY", SqlType::Text}, {"ORA$LEVEL", SqlType::Number}};
        src.known = true;
        out += " AS " + quote_name(src.alias);
        break;
      }
      out = table_name(f.table, src.cols, src.known);
      src.alias = f.alias.empty() ? f.table.parts.back() : f.alias;
      src.sql_alias = src.alias;
      if (!f.alias.empty()) out += " AS " + quote_name(f.alias);
      break;
    case FromItem::Subquery: {
      // The view is given the outer scope and not this one, so it cannot read the tables beside it
      // in the same FROM.
      QueryOut q = query(*f.query, sc.outer, {});
      out = "(" + q.sql + ")";
      src.cols = q.cols;
      src.known = true;
      src.alias = f.alias;
      // An inline view without an alias still gets one, for a flattened block to name it by.
      src.sql_alias = f.alias.empty() ? next_name("ORA$V") : f.alias;
      out += " AS " + quote_name(src.sql_alias);
      break;
    }
    case FromItem::TableFunction: {
      const Expr& call = *f.function;
      const Routine* r = nullptr;
      if (call.kind == ExprKind::Function && call.name.parts.size() >= 2) {
        std::vector<std::string> parts = call.name.parts;
        if (parts.size() == 3 && parts[0] == "SYS") parts.erase(parts.begin());
        if (parts.size() == 2) r = find_routine(parts[0] + "." + parts[1]);
      }
      if (!r || r->kind != Routine::TableFunction) {
        if (call.kind == ExprKind::Function && call.name.parts.size() >= 2 && !r)
          raise(904, "\"" + call.name.dotted() + "\": invalid identifier");
        unsupported("TABLE() of a collection expression");
      }
      // The arguments are written against this scope, so they may read the sources that FROM has
      // already added.
      std::string args = package_call(call, *r, sc);
      std::string vtab = "ORA$TF$" + r->qualified;
      // The table has the routine's name with dots replaced: PKG.F is read from ORA$TF$PKG$F. The
      // substr in the next line cuts the leading ", " that package_call puts before its first
      // argument.
      std::replace(vtab.begin(), vtab.end(), '.', '$');
      out = quote_name(vtab) + "(" + (args.empty() ? "" : args.substr(2)) + ")";
      for (const auto& [name, type] : r->columns) src.cols.push_back({name, sql_type_of(type)});
      src.known = true;
      src.alias = f.alias;
      src.sql_alias = f.alias.empty() ? next_name("ORA$V") : f.alias;
      out += " AS " + quote_name(src.sql_alias);
      break;
    }
    case FromItem::XmlTable: {
      // ORA$XMLTABLE(document, path, column paths...): a row per node the
      // path selects, in document order; its columns C1, C2, ... stand for
      // the declared ones. Arguments may read the tables before it.
      out = "\"ORA$XMLTABLE\"(" + expr(*f.xml_document, sc) + ", " + quote_literal(f.xml_path);
      for (std::size_t i = 0; i < f.xml_columns.size(); ++i) {
        out += ", " + quote_literal(f.xml_columns[i].path);
        src.cols.push_back({f.xml_columns[i].name, SqlType::Text});
        src.sql_cols.push_back("C" + std::to_string(i + 1));
      }
      out += ")";
      src.known = true;
      src.alias = f.alias;
      src.sql_alias = f.alias.empty() ? next_name("ORA$V") : f.alias;
      out += " AS " + quote_name(src.sql_alias);
      break;
    }
    case FromItem::Join: {
      out = from_item(*f.left, sc, b) + " " + f.join + " " + from_item(*f.right, sc, b);
      // ON is written after both sides have added their sources, so its columns can be found in
      // either.
      if (f.on) out += " ON " + expr(*f.on, sc);
      if (!f.using_columns.empty()) {
        out += " USING (";
        for (std::size_t i = 0; i < f.using_columns.size(); ++i)
          out += (i ? ", " : "") + quote_name(f.using_columns[i]);
        out += ")";
      }
      return out;
    }
  }
  sc.sources.push_back(std::move(src));
  return out;
}

// The column name as Oracle shows it: the alias, else the last part of a column's name, else the
// pseudo-column, else the heading kept with the item. block() also uses it to see whether a sort
// key names an item.
std::string oracle_heading(const SelectItem& item) {
  if (!item.alias.empty()) return item.alias;
  if (item.expr->kind == ExprKind::Column) return item.expr->name.parts.back();
  if (item.expr->kind == ExprKind::Pseudo) return item.expr->text;
  return item.heading;
}

// The columns of `*` or `T.*`: the sources' own, an interval as its text
// where the columns reach the host, a flattened source's by name.
std::string Rewriter::star(const Expr& e, const Scope& sc, const BlockOpts& opts, std::vector<ColumnType>& cols) {
  const bool all = e.name.parts.empty();
  if (sc.rowgen) {
    // The generator's LEVEL column is not one of DUAL's.
    cols.push_back({"DUMMY", SqlType::Text});
    return quote_name(sc.sources[0].alias) + ".\"DUMMY\"";
  }
  std::vector<const Source*> picked;
  for (const Source& src : sc.sources)
    if (all || src.alias == e.name.parts.back()) picked.push_back(&src);
  bool spell = false;  // name each column instead of leaving `*` to SQLite
  for (const Source* src : picked) {
    spell = spell || src->flat || !src->sql_cols.empty();
    for (const ColumnType& c : src->cols) spell = spell || (opts.fetch && c.type == SqlType::Interval);
  }
  if (!spell) {
    // The column list has to follow the order in which SQLite expands the star. A table that the
    // catalog does not know adds nothing, so the list can be shorter than the row.
    for (const Source* src : picked) cols.insert(cols.end(), src->cols.begin(), src->cols.end());
    return all ? "*" : quote_name(e.name.parts.back()) + ".*";
  }
  std::string out;
  for (const Source* src : picked)
    for (const ColumnType& c : src->cols) {
      // A flattened source is read from the block's derived table, any other one from itself under
      // the name SQLite knows. AS gives the column its Oracle name back, which the query around
      // this one uses.
      std::string text = src->flat ? quote_name(sc.flat_table) + "." + quote_name(flat_name(*src, c))
                                   : quote_name(src->sql_alias) + "." + quote_name(src->sql_column(c.name));
      if (src->flat && sc.walk && sc.walk->mode == Walk::Result)
        sc.walk->read.push_back(quote_name(flat_name(*src, c)));
      ColumnType col = c;
      if (opts.fetch && c.type == SqlType::Interval) {
        text = as_text(text, c.type);
        col.type = SqlType::Text;
      }
      out += (out.empty() ? "" : ", ") + text + " AS " + quote_name(c.name);
      cols.push_back(col);
    }
  return out;
}

// The conditions of a WHERE or HAVING, joined by AND. Oracle evaluates a
// block's conditions in their written order, so a row that one condition
// drops never meets a later one. SQLite orders them its own way: conditions
// on a view's columns go into the view ahead of the others, the last written
// first, and an index may test one before the row is read. So a condition
// that can fail on a row's values is asked only once every condition before
// it holds: the conditions up to the last that can fail are one CASE WHEN
// (c1) IS NOT TRUE THEN 0 WHEN (c2) IS NOT TRUE THEN 0 ... ELSE (cn) END,
// which SQLite evaluates lazily, its WHENs in order (one CASE, not nested
// ones: SQLite's parser takes a few levels of nesting only), each condition
// once. Where a condition before the last is false or null, the CASE is
// false and the row is dropped, as it would have been. Conditions that
// cannot fail stay as written besides, for SQLite to use its indexes on; so
// does the first, which nothing comes before.
std::string Rewriter::conditions(const std::vector<const Expr*>& cs, const Scope& sc) {
  std::vector<std::string> texts;
  std::size_t last_failing = 0;  // 0: none after the first
  for (const Expr* c : cs) {
    texts.push_back(expr(*c, sc));
    // Keeps the index of the last condition that can fail, leaving out the first, which needs no
    // guard. For A > 0, B / A > 2 and C = 1 the index is 1. The result is (A > 0) AND (C = 1) AND
    // CASE WHEN (A > 0) IS NOT TRUE THEN 0 ELSE (B / A > 2) END.
    if (texts.size() > 1 && may_fail_on_row(*c)) last_failing = texts.size() - 1;
  }
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0 && i <= last_failing && may_fail_on_row(*cs[i])) continue;  // asked in the CASE
    out += (out.empty() ? "" : " AND ") + texts[i];
  }
  if (last_failing > 0) {
    std::string guarded = "CASE";
    for (std::size_t i = 0; i < last_failing; ++i) guarded += " WHEN (" + texts[i] + ") IS NOT TRUE THEN 0";
    out += " AND " + guarded + " ELSE (" + texts[last_failing] + ") END";
  }
  return out;
}

// Writes one SELECT block. FROM comes first, because it fills the scope that all other clauses are
// read against. ROWNUM limits are then taken out of WHERE, a block that groups may be moved onto a
// derived table, and a hierarchy is prepared. After that come the items, the conditions and the
// sort keys, and the parts are joined at the end.
QueryOut Rewriter::block(const Block& b, const Scope* outer, const std::vector<OrderItem>* order,
                         const BlockOpts& opts, const std::vector<OrderItem>* siblings) {
  // A block can be a subquery inside a WHERE, and ROWNUM in its own select list is allowed there.
  // The flag is therefore cleared for this block and put back before the return.
  const bool saved_where = in_where_;
  in_where_ = false;
  Scope sc;
  sc.outer = outer;
  sc.rowgen = b.connect_limit != nullptr;
  std::string from;
  for (const auto& f : b.from) from += (from.empty() ? "" : ", ") + from_item(*f, sc, b);

  std::vector<const Expr*> where;
  conjuncts(b.where.get(), where);
  std::vector<std::pair<const Expr*, bool>> limits;
  std::vector<const Expr*> kept;
  for (const Expr* c : where) {
    const Expr* l = nullptr;
    bool s = false;
    // A limit is removed from the conditions here and written later as LIMIT. Several of them may
    // stand side by side.
    if (top_n(*c, l, s)) limits.emplace_back(l, s);
    else kept.push_back(c);
  }
  auto limit_text = [&](const Scope& in) {
    std::string n;
    for (const auto& [e, strict] : limits)
      n += (n.empty() ? "" : ", ") + ("\"ORA$TOPN\"(" + expr(*e, in) + ", " + (strict ? "1" : "0") + ")");
    // With two or more arguments MIN is SQLite's scalar function, with one it would be the
    // aggregate, so a single limit stays bare. ROWNUM <= 10 AND ROWNUM < 5 gives
    // MIN("ORA$TOPN"(10, 0), "ORA$TOPN"(5, 1)).
    if (limits.size() > 1) n = "MIN(" + n + ")";
    // OFFSET 0 keeps SQLite from merging the limited rows into an outer query.
    return n + " OFFSET 0";
  };
  auto where_text = [&](const Scope& in) {
    in_where_ = true;
    std::string out = conditions(kept, in);
    in_where_ = false;
    return out;
  };
  const bool grouped = b.distinct || !b.group_by.empty() || block_aggregates(b);
  bool numbered = false;  // ROWNUM as a value of a block that groups
  for (const SelectItem& item : b.items) numbered = numbered || (item.expr && contains(*item.expr, is_rownum));
  numbered = grouped && (numbered || (b.having && contains(*b.having, is_rownum)));

  // ROWNUM numbers the rows that FROM and WHERE give, before they are grouped:
  // they (the first n of them) are a derived table that the rest of the
  // block reads, numbered where the block reads ROWNUM.
  if ((!limits.empty() || numbered) && grouped) {
    if (b.hierarchy) unsupported("ROWNUM in a hierarchical query block with GROUP BY, DISTINCT or aggregates");
    // For SELECT COUNT(*) FROM T WHERE ROWNUM <= 10 the limit goes inside, and the count reads a
    // derived table of ten rows at most. Written after the count, LIMIT would apply to its single
    // row and change nothing.
    std::string inner = "SELECT " + flat_columns(sc) + (numbered ? ", ROW_NUMBER() OVER () AS \"ORA$ROWNUM\"" : "") +
                        " FROM " + from;
    if (!kept.empty()) inner += " WHERE " + where_text(sc);
    if (!limits.empty()) inner += " LIMIT " + limit_text(sc);
    const std::string table = next_name("ORA$R");
    // The inner query must be complete before this call: it reads the original sources, and from
    // here on the scope's columns are those of the derived table.
    flatten(sc, table);
    if (numbered) sc.rownum = quote_name(table) + ".\"ORA$ROWNUM\"";
    from = "(" + inner + ") AS " + quote_name(table);
    // Conditions and limits are now part of the inner query. Left in place, they would be written
    // a second time further down.
    kept.clear();
    limits.clear();
  }
  const bool limit = !limits.empty();

  // A hierarchical query block reads the rows of its walk.
  std::unique_ptr<WalkParts> walk;
  if (b.hierarchy) {
    walk = std::make_unique<WalkParts>();
    prepare_walk(b, sc, from, siblings, *walk);
  }

  QueryOut out;
  std::string items;
  std::vector<std::size_t> as_interval;  // items fetched as an interval's text
  for (std::size_t i = 0; i < b.items.size(); ++i) {
    const SelectItem& item = b.items[i];
    if (!items.empty()) items += ", ";
    if (item.expr->kind == ExprKind::Star) {
      items += star(*item.expr, sc, opts, out.cols);
      continue;
    }
    SqlType t = SqlType::Unknown;
    std::string text = expr(*item.expr, sc, t);
    // Applies just where the rows reach the host. Inside a statement an interval stays a number,
    // so that the outer query can compare and add it.
    if (opts.fetch && t == SqlType::Interval) {
      as_interval.push_back(i);
      text = as_text(text, t);
      t = SqlType::Text;
    }
    if (opts.one) text = "\"ORA$ONE\"(" + text + ")";
    std::string name = oracle_heading(item);
    if (i == 0 && !opts.force_alias.empty()) name = opts.force_alias;
    // Pseudo-columns and a flattened source's columns keep their Oracle name
    // for the query around them.
    if (opts.top || !item.alias.empty() || item.expr->kind == ExprKind::Pseudo || !sc.flat_table.empty() ||
        (i == 0 && !opts.force_alias.empty()))
      text += " AS " + quote_name(name);
    items += text;
    // One entry per item, in the order of the select list. Outer scopes, set operations and WITH
    // column lists match columns by this order.
    out.cols.push_back({name, t});
  }

  std::string tail;
  if (!kept.empty()) tail += " WHERE " + where_text(sc);
  if (!b.group_by.empty()) {
    tail += " GROUP BY ";
    for (std::size_t i = 0; i < b.group_by.size(); ++i) tail += (i ? ", " : "") + expr(*b.group_by[i], sc);
  }
  if (b.having) {
    std::vector<const Expr*> having;
    conjuncts(b.having.get(), having);
    in_where_ = true;
    tail += " HAVING " + conditions(having, sc);
    in_where_ = false;
  }
  const bool sorted = order && !order->empty();
  std::string by;  // the ORDER BY, read before the walk is written, as the block's other clauses
  if (!limit && sorted) {
    // An item fetched as an interval's text still sorts by the interval:
    // its expression, with its columns qualified so that none reads as the
    // item's name.
    for (const OrderItem& o : *order) {
      // Take SELECT T2 - T1 AS GAP ... ORDER BY GAP with two timestamps. GAP is fetched as text,
      // which would sort character by character, so the key becomes the item's own expression, the
      // difference itself. ORDER BY with the item's position is treated the same way.
      const Expr* key = o.expr.get();
      for (std::size_t i : as_interval) {
        const Expr& e = *o.expr;
        if ((e.kind == ExprKind::Number && e.text == std::to_string(i + 1)) ||
            (e.kind == ExprKind::Column && e.name.parts.size() == 1 && e.name.parts[0] == oracle_heading(b.items[i])))
          key = b.items[i].expr.get();
      }
      qualify_ = key != o.expr.get();
      // A qualified column (never an item's alias) that a condition of the
      // block rejects null in is never null in the block's rows.
      bool never_null_key = false;
      // WHERE T.ID > 5 ORDER BY T.ID needs no null order, as no row with a null ID is left. The
      // key must be qualified, since a bare name could mean an item's alias, whose value the
      // condition says nothing about.
      if (key == o.expr.get() && key->kind == ExprKind::Column && key->name.parts.size() > 1 && !b.hierarchy)
        for (const Expr* c : where) never_null_key = never_null_key || rejects_null(*c, *key);
      by += (by.empty() ? "" : ", ") + expr(*key, sc) + order_direction(o, never_null_key);
      qualify_ = false;
    }
  }
  // The walk's rows come in its depth-first order unless the block sorts or groups them.
  std::string natural;
  if (walk) {
    // A set of rows, unless an aggregate or an analytic call counts them.
    bool counts = block_aggregates(b);
    for (const SelectItem& item : b.items) counts = counts || (item.expr && contains(*item.expr, is_analytic));
    if (sorted)
      for (const OrderItem& o : *order)
        counts = counts || contains(*o.expr, is_analytic) || contains(*o.expr, is_aggregate_call);
    walk->distinct_rows =
        b.distinct && !counts && !b.hierarchy->nocycle && !limit && sc.rownum.empty() && !siblings;
    // Has to come after the items, the conditions and the sort keys, because writing them noted
    // which columns the walk must carry.
    from = walk_from(*walk);
    if (!grouped) natural = " ORDER BY " + quote_name(walk->carried.table) + ".\"ORA$ORD\"";
  }

  std::string sql = "SELECT ";
  if (!b.hint.empty()) sql += b.hint + " ";
  if (b.distinct) sql += "DISTINCT ";
  sql += items + " FROM " + from + tail;
  if (limit) {
    // ROWNUM is given before ORDER BY sorts: limit first, then sort.
    const std::string n = natural + " LIMIT " + limit_text(sc);
    if (sorted) {
      // The sort stands outside the limited rows, so its keys can see just the columns of the
      // select list, here one source without a name.
      Scope result;
      result.outer = outer;
      result.sources.push_back({"", out.cols, true, "", false, {}});
      sql = "SELECT * FROM (" + sql + n + ") ORDER BY " + order_by(*order, result);
    } else {
      sql += n;
      // Tells query() that the text ends in LIMIT or ORDER BY. SQLite accepts these just after the
      // last member of a set operation, so such a block has to be wrapped when it is a member of
      // one.
      out.limited = true;
    }
  } else if (sorted) {
    sql += " ORDER BY " + by;
  } else if (!natural.empty()) {
    sql += natural;
    out.limited = true;
  }
  in_where_ = saved_where;
  out.sql = std::move(sql);
  return out;
}

// Opens a level for WITH names, writes the WITH list, then the one block or the set operation, and
// closes the level again. Each WITH query is registered after it is read, so later ones can use
// it, and the names vanish with the query they belong to.
QueryOut Rewriter::query(const Query& q, const Scope* outer, const BlockOpts& opts) {
  ctes_.emplace_back();
  std::string with;
  for (const Cte& c : q.with) {
    // With a column alias list the query may refer to its own name: a
    // recursive WITH, an anchor member and recursive members joined by
    // UNION ALL. SQLite runs it as it stands. Inside, the columns' types are
    // not known yet; the result takes the anchor's.
    const std::string saved_defining = defining_cte_;
    // Both marks are saved because a WITH query can hold another WITH inside. Without this, the
    // inner one would overwrite the answer for the outer one.
    const bool saved_refers = cte_refers_to_itself_;
    defining_cte_.clear();
    cte_refers_to_itself_ = false;
    if (!c.columns.empty()) {
      std::vector<ColumnType> own;
      for (const std::string& name : c.columns) own.push_back({name, SqlType::Unknown});
      // Registered before its text is read, so that a reference to itself finds this name instead
      // of a table. The entry is replaced after the query is read, when the types are known.
      ctes_.back()[c.name] = own;
      defining_cte_ = c.name;
    }
    QueryOut cq = query(*c.query, outer, {});
    // Has to be read before the saved value is put back two lines below.
    const bool recursive = cte_refers_to_itself_;
    defining_cte_ = saved_defining;
    cte_refers_to_itself_ = saved_refers;
    if (recursive) {
      bool union_all = !c.query->ops.empty();
      for (const std::string& op : c.query->ops) union_all = union_all && op == "UNION ALL";
      if (!union_all) raise(32040, "recursive WITH clause must use a UNION ALL operation");
    }
    if (!c.columns.empty()) {
      if (c.columns.size() != cq.cols.size()) raise(32038, "number of WITH clause column names does not match number of elements in select list");
      for (std::size_t i = 0; i < c.columns.size(); ++i) cq.cols[i].name = c.columns[i];
    }
    with += (with.empty() ? "WITH " : ", ") + quote_name(c.name);
    if (!c.columns.empty()) {
      with += "(";
      for (std::size_t i = 0; i < c.columns.size(); ++i) with += (i ? ", " : "") + quote_name(c.columns[i]);
      with += ")";
    }
    // A recursive WITH is left without the word MATERIALIZED, even when its hint asks for it.
    with += std::string(!recursive && asks_materialize(*c.query) ? " AS MATERIALIZED (" : " AS (") + cq.sql + ")";
    ctes_.back()[c.name] = cq.cols;
  }
  if (!with.empty()) with += " ";

  if (q.order_siblings && (q.terms.size() != 1 || !q.terms[0].block || !q.terms[0].block->hierarchy))
    raise(30929, "ORDER SIBLINGS BY clause not allowed here");
  QueryOut out;
  if (q.terms.size() == 1) {
    const QueryTerm& term = q.terms[0];
    if (term.block) {
      out = q.order_siblings ? block(*term.block, outer, nullptr, opts, &q.order)
                             : block(*term.block, outer, &q.order, opts, nullptr);
      out.sql = with + out.sql;
    } else {
      // A single member in parentheses is a query of its own, so its ORDER BY or LIMIT stays
      // inside and the outer sort is put around it.
      QueryOut sub = query(*term.query, outer, opts);
      out.cols = sub.cols;
      out.sql = with + "SELECT * FROM (" + sub.sql + ")";
      if (!q.order.empty()) {
        Scope result;
        result.outer = outer;
        result.sources.push_back({"", out.cols, true, "", false, {}});
        out.sql += " ORDER BY " + order_by(q.order, result);
      }
    }
  } else {
    std::string body;
    for (std::size_t i = 0; i < q.terms.size(); ++i) {
      const QueryTerm& term = q.terms[i];
      // SQLite names the columns of a set operation after the first member, so heading and forced
      // alias matter just there. Fetching applies to every member, or an interval would be text in
      // one and a number in another. ORA$ONE is switched off, as it would count the rows of each
      // member and not of the whole.
      BlockOpts term_opts = i == 0 ? opts : BlockOpts{};
      term_opts.one = false;
      term_opts.fetch = opts.fetch;
      QueryOut part =
          term.block ? block(*term.block, outer, nullptr, term_opts, nullptr) : query(*term.query, outer, term_opts);
      std::string text = part.sql;
      if (!term.block || part.limited) text = "SELECT * FROM (" + text + ")";
      if (i == 0) {
        out.cols = part.cols;
      } else {
        if (part.cols.size() != out.cols.size()) raise(1789, "query block has incorrect number of result columns");
        // A member whose column has no known type, such as a NULL, takes the type of a later
        // member. The names stay those of the first.
        for (std::size_t k = 0; k < out.cols.size(); ++k) out.cols[k].type = known(out.cols[k].type, part.cols[k].type);
        const std::string& op = q.ops[i - 1];
        // EXCEPT is SQLite's word for Oracle's MINUS; the other operators keep theirs.
        body += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
      }
      body += text;
    }
    out.sql = with + body;
    if (!q.order.empty()) {
      Scope result;
      result.outer = outer;
      result.sources.push_back({"", out.cols, true, "", false, {}});
      out.sql += " ORDER BY " + order_by(q.order, result);
    }
  }
  ctes_.pop_back();
  return out;
}

// The entry for one whole statement. Just a SELECT asks for Oracle headings and for intervals as
// text, because its rows go to the host; the query of an INSERT or a DDL statement feeds a table
// and keeps the raw values.
Rewritten Rewriter::statement(const Statement& st) {
  Rewritten r;
  Scope empty;
  switch (st.kind) {
    case Statement::Select: {
      BlockOpts opts;
      opts.top = true;
      opts.fetch = true;
      QueryOut q = query(*st.query, nullptr, opts);
      r.kind = Rewritten::Query;
      r.sql = std::move(q.sql);
      r.columns = std::move(q.cols);
      break;
    }
    case Statement::Insert: {
      r.kind = Rewritten::Dml;
      std::vector<ColumnType> cols;
      bool known_table = false;
      r.sql = "INSERT INTO " + table_name(st.table, cols, known_table);
      if (!st.columns.empty()) {
        r.sql += " (";
        for (std::size_t i = 0; i < st.columns.size(); ++i) r.sql += (i ? ", " : "") + quote_name(st.columns[i]);
        r.sql += ")";
      }
      if (st.query) {
        r.sql += " " + query(*st.query, nullptr, {}).sql;
      } else {
        r.sql += " VALUES ";
        // The declared type of the column each value goes to.
        auto target = [&](std::size_t k) {
          if (!st.columns.empty()) {
            for (const ColumnType& c : cols)
              if (k < st.columns.size() && iequal(c.name, st.columns[k])) return c.type;
            return SqlType::Unknown;
          }
          return k < cols.size() ? cols[k].type : SqlType::Unknown;
        };
        for (std::size_t i = 0; i < st.values.size(); ++i) {
          r.sql += i ? ", (" : "(";
          for (std::size_t k = 0; k < st.values[i].size(); ++k)
            r.sql += (k ? ", " : "") + insert_value(*st.values[i][k], target(k), empty);
          r.sql += ")";
        }
      }
      break;
    }
    case Statement::Update:
    case Statement::Delete: {
      r.kind = Rewritten::Dml;
      Scope sc;
      Source src;
      const std::string table = table_name(st.table, src.cols, src.known);
      src.alias = st.alias.empty() ? st.table.parts.back() : st.alias;
      src.sql_alias = src.alias;
      // The table is the single source of the scope, so subqueries in SET and WHERE can refer to
      // its row by name or alias.
      sc.sources.push_back(src);
      const std::string alias = st.alias.empty() ? "" : " AS " + quote_name(st.alias);
      if (st.kind == Statement::Update) {
        r.sql = "UPDATE " + table + alias + " SET ";
        for (std::size_t i = 0; i < st.sets.size(); ++i) {
          // SQLite accepts just a bare column name on the left of SET, so the alias in SET E.SAL =
          // 1 is dropped.
          const std::string& name = st.sets[i].column.parts.back();
          SqlType type = SqlType::Unknown;
          for (const ColumnType& c : src.cols)
            if (iequal(c.name, name)) type = c.type;
          r.sql += (i ? ", " : "") + quote_name(name) + " = " + insert_value(*st.sets[i].value, type, sc);
        }
      } else {
        r.sql = "DELETE FROM " + table + alias;
      }
      if (st.where) {
        std::vector<const Expr*> where;
        conjuncts(st.where.get(), where);
        in_where_ = true;
        // The same ordering as in a query: a division in the WHERE of a DELETE or an UPDATE is not
        // reached by rows that an earlier condition drops.
        r.sql += " WHERE " + conditions(where, sc);
        in_where_ = false;
      }
      break;
    }
    case Statement::Ddl:
      r.kind = Rewritten::Ddl;
      r.sql = st.ddl;
      // For a statement such as CREATE TABLE ... AS the query follows the DDL text, which is
      // passed on as it stands.
      if (st.query) r.sql += " " + query(*st.query, nullptr, {}).sql;
      break;
    case Statement::Commit:
      r.kind = Rewritten::Commit;
      break;
  }
  // Moves the slots out, which leaves this Rewriter with numbers that no longer match its list.
  // Another statement needs a new one.
  r.slots = std::move(slots_);
  return r;
}

// A value written to a column: a text into an interval column is read as
// an interval, as Oracle converts it.
std::string Rewriter::insert_value(const Expr& e, SqlType target, const Scope& sc) {
  SqlType t = SqlType::Unknown;
  std::string text = expr(e, sc, t);
  return target == SqlType::Interval ? as_compared(text, t, target) : text;
}

// Computes free expressions without a table, as one row with columns V1, V2 and so on. The scope
// is empty, so a column name finds no source here. Types are reported as they are, and an interval
// is not turned into text.
Rewritten Rewriter::values(const std::vector<const Expr*>& exprs) {
  Rewritten r;
  r.kind = Rewritten::Query;
  Scope empty;
  r.sql = "SELECT ";
  for (std::size_t i = 0; i < exprs.size(); ++i) {
    SqlType t = SqlType::Unknown;
    r.sql += (i ? ", " : "") + expr(*exprs[i], empty, t);
    std::string name = "V";
    name += std::to_string(i + 1);
    r.columns.push_back({std::move(name), t});
  }
  r.slots = std::move(slots_);
  return r;
}

}  // namespace rewriting

Rewritten rewrite(const Statement& statement, Catalog& catalog, const std::vector<BindShape>& binds) {
  // A new Rewriter per call keeps slots, WITH names and flags from leaking from one statement into
  // the next.
  return rewriting::Rewriter(catalog, binds).statement(statement);
}

Rewritten rewrite_sql(std::string_view sql, Catalog& catalog, const std::vector<BindShape>& binds) {
  Parser p(sql);
  const Statement st = p.statement();
  return rewrite(st, catalog, binds);
}

Rewritten rewrite_values(const std::vector<const Expr*>& exprs, Catalog& catalog,
                         const std::vector<BindShape>& binds) {
  return rewriting::Rewriter(catalog, binds).values(exprs);
}

}  // namespace orvex::simdb
