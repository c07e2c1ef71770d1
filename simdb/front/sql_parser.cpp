/*
 * Turns Oracle SQL text into a syntax tree by recursive descent, and rewrites DDL into a spelling
 * SQLite reads. The constructor tokenizes the whole text; from then on the methods share one
 * cursor into the tokens and leave it just past what they read. The first word picks the
 * statement's branch, queries and expressions call each other for subqueries, and the expression
 * methods are layered from OR down to the primary, looser operators calling tighter ones. Oracle
 * syntax without support here is refused by name, while malformed text raises an ORA error.
 * Nesting and tree depth are counted on the way.
 */
#include "simdb/front/sql_parser.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "simdb/ora_error.h"

namespace orvex::simdb {

using namespace ast;

// Joins the parts without restoring quotes, so one quoted part containing a dot looks the same as
// two parts.
std::string Name::dotted() const {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += '.';
    out += p;
  }
  return out;
}

namespace {

// Oracle's reserved words: never a column, table or alias without quotes.
const std::unordered_set<std::string_view>& reserved_words() {
  // Aliases, identifiers and primary expressions all go by this set: a word added here can no
  // longer be an unquoted alias or column, and a word left out may be taken for an alias after a
  // table or an expression. The views point at string literals, so they stay valid.
  static const std::unordered_set<std::string_view> kWords = {
      "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY",
      "CHAR", "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE",
      "CURRENT", "DATE", "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE",
      "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING",
      "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT", "INTEGER",
      "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS",
      "MLSLABEL", "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER",
      "OF", "OFFLINE", "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR",
      "PRIVILEGES", "PUBLIC", "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM",
      "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE", "SMALLINT", "START", "SUCCESSFUL",
      "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION", "UNIQUE",
      "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER",
      "WHERE", "WITH"};
  return kWords;
}

// Words that end a FROM item, so they are never read as its alias.
bool ends_from_item(const Token& t) {
  // These words are not reserved, so identifier still takes them as names; only table_alias stops
  // at them. Without JOIN here, FROM a JOIN b would give a the alias JOIN.
  static const std::unordered_set<std::string_view> kWords = {
      "JOIN", "LEFT", "RIGHT", "INNER", "FULL", "CROSS", "NATURAL", "OUTER", "USING",
      "FETCH", "OFFSET", "PIVOT", "UNPIVOT", "SAMPLE", "MODEL", "EXCEPT", "LATERAL",
      "PARTITION", "APPLY", "LIMIT", "WINDOW", "RETURNING", "LOG"};
  return t.kind == Tok::Ident && (Parser::reserved(t.text) || kWords.count(t.text) > 0);
}

// primary asks this before it refuses reserved words, since ROWNUM, LEVEL, SYSDATE and USER are
// both.
bool pseudo_column(std::string_view w) {
  return w == "ROWNUM" || w == "LEVEL" || w == "SYSDATE" || w == "SYSTIMESTAMP" || w == "USER" ||
         w == "CONNECT_BY_ISLEAF" || w == "CONNECT_BY_ISCYCLE";
}

// A name as Oracle keeps it: upper case unless quoted, so that a table
// created as `t (id NUMBER)` has the column ID.
std::string ddl_token(const Token& t) {
  switch (t.kind) {
    case Tok::Ident:
      // A name with $ or # is quoted because SQLite does not take # in a bare name. The text is
      // already upper case, so v$log comes out as "V$LOG".
      return t.text.find_first_of("$#") != std::string::npos ? '"' + t.text + '"' : t.text;
    case Tok::QIdent: return '"' + t.text + '"';
    case Tok::String: {
      std::string q = "'";
      // The lexer has undone the doubled quotes, so they are doubled again here: q'[it's]' comes
      // out as 'it''s'.
      for (char c : t.text) q += c == '\'' ? std::string("''") : std::string(1, c);
      return q + "'";
    }
    default: return t.raw;
  }
}

// Only an unquoted word matches, so a column quoted as "INTERVAL" is left alone. An index past the
// end gives false, which lets callers look ahead without checking the length.
bool ident_at(const std::vector<Token>& toks, std::size_t i, std::string_view word) {
  return i < toks.size() && toks[i].kind == Tok::Ident && toks[i].text == word;
}

bool op_at(const std::vector<Token>& toks, std::size_t i, std::string_view op) {
  return i < toks.size() && toks[i].kind == Tok::Op && toks[i].text == op;
}

// Skips a precision "(n)" after a type word.
void skip_precision(const std::vector<Token>& toks, std::size_t& i) {
  // Exactly one number in parentheses is skipped; with anything else i stays where it is.
  if (op_at(toks, i, "(") && i + 2 < toks.size() && toks[i + 1].kind == Tok::Number && op_at(toks, i + 2, ")"))
    i += 3;
}

// Oracle's `INTERVAL DAY [(p)] TO SECOND [(s)]` as the one type word SQLite
// reads (`INTERVAL_DAY_TO_SECOND`, a whole number of microseconds). On a
// match `i` moves past the type.
bool interval_type(const std::vector<Token>& toks, std::size_t& i, std::string& out) {
  if (!ident_at(toks, i, "INTERVAL")) return false;
  if (ident_at(toks, i + 1, "YEAR")) unsupported("INTERVAL YEAR TO MONTH");
  if (!ident_at(toks, i + 1, "DAY")) return false;
  // k runs ahead so that a failed match leaves i untouched. For INTERVAL DAY(3) TO SECOND(6) it
  // starts at i + 2, skips (3) to i + 5, passes TO SECOND to i + 7 and skips (6) to i + 10.
  std::size_t k = i + 2;
  skip_precision(toks, k);
  if (!ident_at(toks, k, "TO") || !ident_at(toks, k + 1, "SECOND")) return false;
  k += 2;
  skip_precision(toks, k);
  out = "INTERVAL_DAY_TO_SECOND";
  i = k;
  return true;
}

}  // namespace

// Rebuilds a script token by token, joined by single spaces, with comments dropped and a line
// break after each semicolon: create table t (id number); becomes CREATE TABLE T ( ID NUMBER );
// and a new line. Unlike Parser::ddl it takes many statements and does not parse a query after AS.
std::string sqlite_ddl(std::string_view script) {
  std::string out;
  const std::vector<Token> toks = tokenize(script);
  for (std::size_t i = 0; i < toks.size();) {
    const Token& t = toks[i];
    if (t.kind == Tok::End) break;
    if (!out.empty()) out += t.kind == Tok::Op && t.text == ";" ? "" : " ";
    std::string type;
    // Tested before the token is written, because a match moves i past several tokens and must
    // skip the ++i below.
    if (interval_type(toks, i, type)) {
      out += type;
      continue;
    }
    out += ddl_token(t);
    if (t.kind == Tok::Op && t.text == ";") out += '\n';
    ++i;
  }
  return out;
}

bool Parser::reserved(std::string_view word) { return reserved_words().count(word) > 0; }

// --- limits ---------------------------------------------------------------

namespace {

// Deep enough for any statement a sheet or a user writes, shallow enough
// that reading, rewriting and destroying a statement never run out of
// stack: at most kMaxNesting levels of parentheses, NOT, signs and PL/SQL
// blocks inside one another (a subquery takes two: its parentheses and its
// query, so Oracle's 255 nested subqueries fit), and expression trees at most
// kMaxDepth levels deep, subqueries included (a + b + c ... is a tree as
// deep as it has terms; SQLite takes up to 1000 levels).
constexpr int kMaxNesting = 512;
// The refusals in Nested, measured and query spell out 512 and 1000 in their texts, so a changed
// limit needs changed texts there.
constexpr int kMaxDepth = 1000;

// The subexpressions of a node: its arguments, a WITHIN GROUP order and a
// window's partition and order. An argument may be null.
std::size_t child_count(const Expr& e) {
  // Must stay in step with child, which walks the same groups in the same order. A subquery is not
  // counted as a child; measured adds its depth from e.query.
  std::size_t n = e.args.size() + e.within_group.size();
  if (e.over) n += e.over->partition.size() + e.over->order.size();
  return n;
}

// k must be below child_count, because e.over is used without a test once the first two groups are
// passed. With two arguments, no WITHIN GROUP and one partition key, k = 2 is that key and k = 3
// the first window order.
Expr* child(const Expr& e, std::size_t k) {
  if (k < e.args.size()) return e.args[k].get();
  k -= e.args.size();
  if (k < e.within_group.size()) return e.within_group[k].expr.get();
  k -= e.within_group.size();
  if (k < e.over->partition.size()) return e.over->partition[k].get();
  return e.over->order[k - e.over->partition.size()].expr.get();
}

}  // namespace

Parser::Nested::Nested(Parser& p) : p_(p) {
  // Tested before the count goes up, so a refused level is never counted. A constructor that
  // throws runs no destructor, so nothing would take the level back.
  if (p_.nesting_ == kMaxNesting) unsupported("nesting deeper than 512 levels");
  ++p_.nesting_;
}

// Gives every node of the tree not yet measured its depth, without
// recursion (a node measured before keeps its figure), and refuses a tree
// past the limit.
ExprP Parser::measured(ExprP e) {
  struct Frame {
    Expr* e;
    std::size_t next;
  };
  std::vector<Frame> stack{{e.get(), 0}};
  while (!stack.empty()) {
    // f refers into the stack and must not be used after push_back, which may move the frames;
    // hence the continue right after it.
    Frame& f = stack.back();
    if (f.next < child_count(*f.e)) {
      Expr* c = child(*f.e, f.next++);
      // Depth 0 marks a node not measured yet. The operator loops measure after every operator, so
      // a long chain costs one new node and its right operand per step, not a walk over the whole
      // chain.
      if (c && c->depth == 0) stack.push_back({c, 0});
      continue;
    }
    // A leaf gets depth 1, and any other node one more than its deepest child or its subquery. In
    // a + b + c the first sum has depth 2 and the second depth 3.
    int d = f.e->query ? f.e->query->depth : 0;
    for (std::size_t k = 0; k < child_count(*f.e); ++k)
      if (const Expr* c = child(*f.e, k)) d = std::max(d, c->depth);
    f.e->depth = d + 1;
    stack.pop_back();
  }
  if (e->depth > kMaxDepth) unsupported("an expression more than 1000 levels deep");
  // This is how query learns the depth of the expressions read inside it.
  deepest_ = std::max(deepest_, e->depth);
  return e;
}

// The text is tokenized here in full, so an unterminated literal or an invalid character raises
// from the constructor, before any parsing method runs.
Parser::Parser(std::string_view sql) : sql_(sql), toks_(tokenize(sql)) {}

const Token& Parser::peek(std::size_t ahead) const {
  // Clamped to the last token, which tokenize makes End, so lookahead past the text sees End.
  const std::size_t k = std::min(i_ + ahead, toks_.size() - 1);
  return toks_[k];
}

const Token& Parser::next() {
  const Token& t = toks_[i_];
  // The cursor stops on End, so calling next there returns End again. The returned reference
  // points into toks_, which no method here changes, so callers may keep it after moving on.
  if (i_ + 1 < toks_.size()) ++i_;
  return t;
}

bool Parser::at_keyword(std::string_view kw, std::size_t ahead) const {
  const Token& t = peek(ahead);
  // Identifier tokens are in upper case, so kw must be too. A quoted name has another kind and is
  // never taken for a keyword.
  return t.kind == Tok::Ident && t.text == kw;
}

bool Parser::accept_keyword(std::string_view kw) {
  if (!at_keyword(kw)) return false;
  next();
  return true;
}

void Parser::expect_keyword(std::string_view kw) {
  if (accept_keyword(kw)) return;
  if (kw == "FROM") fail(923, "FROM keyword not found where expected");
  fail(905, "missing keyword");
}

bool Parser::at_op(std::string_view op, std::size_t ahead) const {
  const Token& t = peek(ahead);
  return t.kind == Tok::Op && t.text == op;
}

bool Parser::accept_op(std::string_view op) {
  if (!at_op(op)) return false;
  next();
  return true;
}

void Parser::expect_op(std::string_view op) {
  if (accept_op(op)) return;
  if (op == ")") fail(907, "missing right parenthesis");
  if (op == "(") fail(906, "missing left parenthesis");
  if (op == ",") fail(917, "missing comma");
  // An operator without a message of its own ends up here, for example a missing = in UPDATE ...
  // SET.
  fail(933, "SQL command not properly ended");
}

void Parser::fail(int code, const std::string& message) const { raise(code, message); }

std::string Parser::identifier() {
  const Token& t = peek();
  if (t.kind == Tok::QIdent) return next().text;
  // A reserved word is refused here, unlike in dotted_name, which takes any word as a part.
  if (t.kind == Tok::Ident && !reserved(t.text)) return next().text;
  fail(904, "invalid identifier");
}

Name Parser::dotted_name() {
  // parts and quoted grow together, one entry per part. Reserved words are accepted, so a caller
  // that minds must test first, as primary does.
  Name n;
  for (;;) {
    const Token& t = peek();
    if (t.kind == Tok::QIdent) {
      n.parts.push_back(next().text);
      n.quoted.push_back(true);
    } else if (t.kind == Tok::Ident) {
      n.parts.push_back(next().text);
      n.quoted.push_back(false);
    } else {
      fail(904, "invalid identifier");
    }
    // A dot is read only if a name follows it; otherwise it is left for the caller.
    if (at_op(".") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QIdent)) {
      next();
      continue;
    }
    return n;
  }
}

// Runs the tokens in [from, to) together without spaces, as Oracle heads a column that has no
// alias: sum(a) + 1 gives SUM(A)+1. Quoted names lose their quotes but keep their case, while
// literals keep their quotes and go to upper case.
std::string Parser::heading(std::size_t from, std::size_t to) const {
  std::string out;
  for (std::size_t k = from; k < to && k < toks_.size(); ++k) {
    const Token& t = toks_[k];
    switch (t.kind) {
      case Tok::Ident: out += t.text; break;
      case Tok::QIdent: out += t.text; break;
      case Tok::Bind: out += ':' + t.text; break;
      case Tok::Op: out += t.text; break;
      default:
        for (char c : t.raw) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    }
  }
  return out;
}

// --- statements ---------------------------------------------------------

Statement Parser::statement() {
  Statement st;
  // A parenthesis can open a statement too, as in (SELECT ...) UNION SELECT ..., where it holds
  // the first term.
  if (at_keyword("SELECT") || at_keyword("WITH") || at_op("(")) {
    st.kind = Statement::Select;
    st.query = query();
  } else if (accept_keyword("INSERT")) {
    st.kind = Statement::Insert;
    expect_keyword("INTO");
    st.table = dotted_name();
    // VALUES, SELECT and WITH are reserved, so none of them is taken for the alias.
    if (peek().kind == Tok::Ident && !reserved(peek().text)) st.alias = identifier();
    // A parenthesis directly before SELECT or WITH opens the source query, not a column list.
    if (at_op("(") && !(at_keyword("SELECT", 1) || at_keyword("WITH", 1))) {
      next();
      do st.columns.push_back(identifier());
      while (accept_op(","));
      expect_op(")");
    }
    if (accept_keyword("VALUES")) {
      // Several rows may follow, each kept as its own vector. Their lengths are not compared with
      // the column list here.
      do {
        expect_op("(");
        std::vector<ExprP> row;
        do row.push_back(expression());
        while (accept_op(","));
        expect_op(")");
        st.values.push_back(std::move(row));
      } while (accept_op(","));
    } else if (at_keyword("SELECT") || at_keyword("WITH") || at_op("(")) {
      st.query = query();
    } else {
      fail(926, "missing VALUES keyword");
    }
  } else if (accept_keyword("UPDATE")) {
    st.kind = Statement::Update;
    st.table = dotted_name();
    if (!at_keyword("SET")) st.alias = identifier();
    expect_keyword("SET");
    do {
      if (at_op("(")) unsupported("UPDATE ... SET (columns) = (subquery)");
      Assignment a;
      a.column = dotted_name();
      expect_op("=");
      a.value = expression();
      st.sets.push_back(std::move(a));
    } while (accept_op(","));
    if (accept_keyword("WHERE")) st.where = expression();
  } else if (accept_keyword("DELETE")) {
    st.kind = Statement::Delete;
    accept_keyword("FROM");
    st.table = dotted_name();
    if (peek().kind == Tok::Ident && !reserved(peek().text)) st.alias = identifier();
    if (accept_keyword("WHERE")) st.where = expression();
  } else if (at_keyword("TRUNCATE")) {
    next();
    expect_keyword("TABLE");
    // TRUNCATE becomes a Delete without a condition; the truncate flag is what tells the two
    // apart.
    st.kind = Statement::Delete;
    st.truncate = true;
    st.table = dotted_name();
  } else if (at_keyword("COMMIT")) {
    next();
    accept_keyword("WORK");
    st.kind = Statement::Commit;
  } else if (at_keyword("CREATE") || at_keyword("DROP") || at_keyword("ALTER")) {
    // ddl reads to the end of the text itself, so the closing checks below are not reached from
    // here.
    return ddl();
  } else if (at_keyword("MERGE")) {
    unsupported("MERGE");
  } else if (at_keyword("ROLLBACK") || at_keyword("SAVEPOINT")) {
    unsupported(peek().text);
  } else {
    fail(900, "invalid SQL statement");
  }
  // One closing semicolon is allowed and anything after it is an error, so a text holds exactly
  // one statement.
  accept_op(";");
  if (!at_end()) fail(933, "SQL command not properly ended");
  return st;
}

// DDL runs as written, with Oracle's names quoted for SQLite; the query of
// CREATE TABLE / VIEW ... AS SELECT goes through the rewriter.
Statement Parser::ddl() {
  Statement st;
  st.kind = Statement::Ddl;
  int depth = 0;
  while (!at_end()) {
    const Token& t = peek();
    // An AS counts only outside parentheses and directly before SELECT or WITH. The DDL text then
    // ends in AS, and the query is kept apart as a tree in st.query.
    if (depth == 0 && t.kind == Tok::Ident && t.text == "AS" &&
        (at_keyword("SELECT", 1) || at_keyword("WITH", 1))) {
      next();
      st.ddl += " AS";
      st.query = query();
      break;
    }
    // Only a semicolon right before the end closes the statement; an inner one is copied like any
    // other token.
    if (t.kind == Tok::Op && t.text == ";" && peek(1).kind == Tok::End) {
      next();
      break;
    }
    if (t.kind == Tok::Op && t.text == "(") ++depth;
    if (t.kind == Tok::Op && t.text == ")") --depth;
    if (!st.ddl.empty()) st.ddl += ' ';
    if (t.kind == Tok::Bind) fail(1027, "bind variables not allowed for data definition operations");
    std::string type;
    // On a match interval_type moves i_ itself, so the loop starts over without calling next.
    if (interval_type(toks_, i_, type)) {
      st.ddl += type;
      continue;
    }
    st.ddl += ddl_token(t);
    next();
  }
  accept_op(";");
  if (!at_end()) fail(933, "SQL command not properly ended");
  return st;
}

// --- queries ------------------------------------------------------------

QueryP Parser::query() {
  Nested nested(*this);
  // The outer figure is set aside so that deepest_ measures this query alone. At the end it
  // becomes the larger of the two, so an enclosing query also counts a subquery in FROM or WITH,
  // which no expression node holds.
  const int outer = deepest_;
  deepest_ = 0;
  auto q = std::make_unique<Query>();
  if (accept_keyword("WITH")) {
    if (at_keyword("FUNCTION") || at_keyword("PROCEDURE")) unsupported("WITH FUNCTION");
    do {
      Cte c;
      c.name = identifier();
      if (accept_op("(")) {
        do c.columns.push_back(identifier());
        while (accept_op(","));
        expect_op(")");
      }
      expect_keyword("AS");
      expect_op("(");
      c.query = query();
      expect_op(")");
      if (at_keyword("SEARCH") || at_keyword("CYCLE")) unsupported("recursive WITH ... SEARCH / CYCLE");
      q->with.push_back(std::move(c));
    } while (accept_op(","));
  }
  query_body(*q);
  // In SELECT a + 1 FROM t the sum has depth 2, so the query has depth 3. An expression that holds
  // the query adds one more in measured.
  q->depth = deepest_ + 1;
  if (q->depth > kMaxDepth) unsupported("an expression more than 1000 levels deep");
  deepest_ = std::max(outer, q->depth);
  return q;
}

void Parser::query_body(Query& q) {
  // The set operators are kept as a flat list: ops[k] stands between terms[k] and terms[k + 1], so
  // there is one operator fewer than terms. No precedence is recorded; grouping comes only from
  // parentheses, which make a nested query a single term.
  for (;;) {
    QueryTerm term;
    if (at_op("(")) {
      next();
      term.query = query();
      expect_op(")");
    } else if (at_keyword("SELECT")) {
      term.block = block();
    } else {
      fail(928, "missing SELECT keyword");
    }
    q.terms.push_back(std::move(term));
    if (accept_keyword("UNION")) {
      q.ops.push_back(accept_keyword("ALL") ? "UNION ALL" : "UNION");
    } else if (accept_keyword("INTERSECT")) {
      q.ops.push_back("INTERSECT");
    } else if (accept_keyword("MINUS") || accept_keyword("EXCEPT")) {
      q.ops.push_back("MINUS");
    } else {
      break;
    }
  }
  // block does not read ORDER BY, so it is found here after the last term and belongs to the whole
  // set operation, not to its last SELECT.
  if (at_keyword("ORDER")) {
    next();
    q.order_siblings = accept_keyword("SIBLINGS");
    expect_keyword("BY");
    order_items(q.order);
  }
  if (at_keyword("FETCH") || at_keyword("OFFSET")) unsupported("row limiting clause (FETCH FIRST / OFFSET)");
  if (at_keyword("FOR") && at_keyword("UPDATE", 1)) unsupported("SELECT ... FOR UPDATE");
}

std::unique_ptr<Block> Parser::block() {
  auto b = std::make_unique<Block>();
  expect_keyword("SELECT");
  // The lexer attaches a hint to the token after it, so a hint behind SELECT sits on whatever
  // comes next. It must be read before DISTINCT or ALL is consumed, as either may be that token.
  b->hint = peek().hint;
  if (accept_keyword("DISTINCT") || accept_keyword("UNIQUE")) b->distinct = true;
  else accept_keyword("ALL");
  select_items(*b);
  if (at_keyword("INTO") || at_keyword("BULK")) unsupported("SELECT ... INTO");
  expect_keyword("FROM");
  do b->from.push_back(from_item());
  while (accept_op(","));
  if (accept_keyword("WHERE")) b->where = expression();
  if (at_keyword("START") || at_keyword("CONNECT")) hierarchy(*b);
  if (at_keyword("GROUP")) {
    next();
    expect_keyword("BY");
    if (at_keyword("ROLLUP") || at_keyword("CUBE") || at_keyword("GROUPING"))
      unsupported("GROUP BY " + peek().text);
    do b->group_by.push_back(expression());
    while (accept_op(","));
  }
  if (accept_keyword("HAVING")) b->having = expression();
  // Oracle also takes GROUP BY after HAVING; that order is refused by name rather than as a syntax
  // error.
  if (at_keyword("GROUP")) unsupported("GROUP BY after HAVING");
  if (at_keyword("MODEL")) unsupported("MODEL clause");
  return b;
}

namespace {

// LEVEL, PRIOR or CONNECT_BY_ROOT outside subqueries.
bool walks(const Expr& e) {
  if ((e.kind == ExprKind::Pseudo && e.text == "LEVEL") || e.kind == ExprKind::Prior ||
      e.kind == ExprKind::ConnectByRoot)
    return true;
  for (const ExprP& a : e.args)
    if (a && walks(*a)) return true;
  return false;
}

}  // namespace

// START WITH and CONNECT BY, in either order. `FROM DUAL CONNECT BY LEVEL
// <= n` is the row generator; every other form is a hierarchical query.
void Parser::hierarchy(Block& b) {
  auto h = std::make_unique<Hierarchy>();
  bool connect = false;
  // Two passes are enough for one clause of each kind in either order. The tests on start_with and
  // connect keep a repeated clause from replacing the first; it stays unread.
  for (int k = 0; k < 2; ++k) {
    if (!h->start_with && accept_keyword("START")) {
      expect_keyword("WITH");
      h->start_with = expression();
    } else if (!connect && accept_keyword("CONNECT")) {
      expect_keyword("BY");
      h->nocycle = accept_keyword("NOCYCLE");
      h->connect_by = expression();
      connect = true;
    }
  }
  // START WITH alone is an error. Past this line connect_by is set, so it can be dereferenced.
  if (!connect) fail(905, "missing keyword");
  const bool dual = b.from.size() == 1 && b.from[0]->kind == FromItem::Table && b.from[0]->table.parts.size() == 1 &&
                    b.from[0]->table.parts[0] == "DUAL";
  Expr& c = *h->connect_by;
  // The row generator needs LEVEL on the left and a limit free of LEVEL, PRIOR and
  // CONNECT_BY_ROOT. LEVEL <= 5 gives the limit 5 with connect_strict false, LEVEL < 5 the same
  // limit with true. START WITH, NOCYCLE, a further AND or parentheses around the condition make
  // it a hierarchical query even on DUAL.
  if (dual && !h->start_with && !h->nocycle && c.kind == ExprKind::Compare && (c.text == "<=" || c.text == "<") &&
      c.args[0]->kind == ExprKind::Pseudo && c.args[0]->text == "LEVEL" && !walks(*c.args[1])) {
    b.connect_strict = c.text == "<";
    b.connect_limit = std::move(c.args[1]);
    return;
  }
  b.hierarchy = std::move(h);
}

void Parser::select_items(Block& b) {
  do {
    SelectItem item;
    // start and end enclose the tokens of the expression without its alias, which is what heading
    // needs.
    const std::size_t start = i_;
    if (at_op("*")) {
      item.expr = std::make_unique<Expr>(ExprKind::Star);
      item.expr->pos = next().pos;
      b.items.push_back(std::move(item));
      // In a do-while loop continue goes to the condition, so the comma after the star is still
      // read.
      continue;
    }
    // t.* and owner.t.*
    {
      // k advances by two tokens, a name and its dot. owner.t.* stops at k = 4 on the star; t.a
      // stops at k = 2 on a, and since nothing has been consumed it is then read as an ordinary
      // expression.
      std::size_t k = 0;
      while ((peek(k).kind == Tok::Ident || peek(k).kind == Tok::QIdent) && at_op(".", k + 1)) k += 2;
      if (k > 0 && at_op("*", k)) {
        auto e = std::make_unique<Expr>(ExprKind::Star);
        e->pos = peek().pos;
        for (std::size_t j = 0; j < k; j += 2) {
          const Token& t = next();
          e->name.parts.push_back(t.text);
          e->name.quoted.push_back(t.kind == Tok::QIdent);
          next();
        }
        next();
        item.expr = std::move(e);
        b.items.push_back(std::move(item));
        continue;
      }
    }
    item.expr = expression();
    const std::size_t end = i_;
    // INTO and FROM are reserved and so never an alias. BULK is not, and taking it as one would
    // hide BULK COLLECT INTO from the refusal in block.
    if (accept_keyword("AS")) {
      item.alias = identifier();
    } else if (peek().kind == Tok::QIdent ||
               (peek().kind == Tok::Ident && !reserved(peek().text) && peek().text != "BULK")) {
      item.alias = identifier();
    }
    item.heading = heading(start, end);
    b.items.push_back(std::move(item));
  } while (accept_op(","));
}

std::string Parser::table_alias() {
  accept_keyword("AS");
  const Token& t = peek();
  if (t.kind == Tok::QIdent) return next().text;
  if (t.kind == Tok::Ident && !ends_from_item(t)) return next().text;
  // Having no alias is not an error; the result is then empty.
  return {};
}

std::unique_ptr<FromItem> Parser::from_primary() {
  auto f = std::make_unique<FromItem>();
  if (at_keyword("LATERAL")) unsupported("LATERAL inline view");
  if (at_keyword("XMLTABLE") && at_op("(", 1)) {
    next();
    next();
    f->kind = FromItem::XmlTable;
    if (at_keyword("XMLNAMESPACES")) unsupported("XMLTABLE with XMLNAMESPACES");
    if (peek().kind != Tok::String) unsupported("XMLTABLE without a literal path");
    f->xml_path = next().text;
    expect_keyword("PASSING");
    f->xml_document = expression();
    // XMLTYPE(x) is reduced to x, so the tree holds the same document expression whether or not
    // the query wraps it.
    if (f->xml_document->kind == ExprKind::Function && f->xml_document->name.parts.size() == 1 &&
        f->xml_document->name.parts[0] == "XMLTYPE" && f->xml_document->args.size() == 1)
      f->xml_document = std::move(f->xml_document->args[0]);
    // The name given to the passed document is read and dropped.
    if (accept_keyword("AS")) identifier();
    expect_keyword("COLUMNS");
    do {
      FromItem::XmlColumn c;
      c.name = identifier();
      if (at_keyword("FOR")) unsupported("XMLTABLE column FOR ORDINALITY");
      if (peek().kind != Tok::Ident) fail(902, "invalid datatype");
      const std::string type = next().text;
      if (type != "VARCHAR2" && type != "VARCHAR" && type != "CHAR" && type != "CLOB")
        unsupported("XMLTABLE column of type " + type);
      // A length such as (20 CHAR) is read past and not kept in the tree.
      if (accept_op("(")) {
        next();
        if (at_keyword("CHAR") || at_keyword("BYTE")) next();
        expect_op(")");
      }
      c.path = ".";
      if (accept_keyword("PATH")) {
        if (peek().kind != Tok::String) unsupported("XMLTABLE column without a literal path");
        c.path = next().text;
      }
      if (at_keyword("DEFAULT")) unsupported("XMLTABLE column DEFAULT");
      f->xml_columns.push_back(std::move(c));
    } while (accept_op(","));
    if (f->xml_columns.size() > 16) unsupported("XMLTABLE with more than 16 columns");
    expect_op(")");
    f->alias = table_alias();
  } else if (at_keyword("TABLE") && at_op("(", 1)) {
    next();
    next();
    f->kind = FromItem::TableFunction;
    // Any expression is accepted; the parser does not check that it is a call.
    f->function = expression();
    expect_op(")");
    f->alias = table_alias();
  } else if (at_op("(")) {
    // A parenthesized join goes from here to from_item and back without passing query or
    // expression, so it needs its own count. Otherwise (a JOIN (b JOIN (c ... would recurse
    // without a limit.
    Nested nested(*this);
    next();
    if (at_keyword("SELECT") || at_keyword("WITH") || at_op("(")) {
      f->kind = FromItem::Subquery;
      f->query = query();
      expect_op(")");
    } else {
      // The join replaces the node made at the top and is returned as it is, without reading an
      // alias.
      f = from_item();
      expect_op(")");
      return f;
    }
    f->alias = table_alias();
  } else {
    f->kind = FromItem::Table;
    f->table = dotted_name();
    if (at_op("(")) unsupported(f->table.dotted() + "(...) in FROM (only TABLE(package function) is)");
    if (at_op("@")) unsupported("database link");
    // These tests stand before table_alias, which would take SUBPARTITION for an alias and consume
    // the AS of an AS OF clause.
    if (at_keyword("PARTITION") || at_keyword("SUBPARTITION")) unsupported("partition-extended table name");
    if (at_keyword("SAMPLE")) unsupported("SAMPLE clause");
    if (at_keyword("AS") && at_keyword("OF", 1)) unsupported("flashback query (AS OF)");
    f->alias = table_alias();
  }
  // ends_from_item lists both words, so table_alias has left them to be refused here.
  if (at_keyword("PIVOT") || at_keyword("UNPIVOT")) unsupported(peek().text);
  return f;
}

// Joins group to the left: a JOIN b JOIN c becomes a join whose left side is the join of a and b.
// The right side is a single item, so a join there needs parentheses.
std::unique_ptr<FromItem> Parser::from_item() {
  auto left = from_primary();
  for (;;) {
    std::string join;
    if (at_keyword("JOIN")) {
      join = "JOIN";
    } else if (at_keyword("INNER") && at_keyword("JOIN", 1)) {
      next();
      join = "JOIN";
    } else if ((at_keyword("LEFT") || at_keyword("RIGHT") || at_keyword("FULL"))) {
      // The spelling is normalized, so LEFT OUTER JOIN is stored as LEFT JOIN. Each branch that
      // goes on leaves the cursor on JOIN, which the one expect_keyword after the chain consumes.
      join = peek().text + " JOIN";
      next();
      accept_keyword("OUTER");
      if (!at_keyword("JOIN")) fail(905, "missing keyword");
    } else if (at_keyword("CROSS")) {
      if (at_keyword("APPLY", 1)) unsupported("CROSS APPLY");
      next();
      join = "CROSS JOIN";
      if (!at_keyword("JOIN")) fail(905, "missing keyword");
    } else if (at_keyword("NATURAL")) {
      unsupported("NATURAL JOIN");
    } else if (at_keyword("OUTER") && at_keyword("APPLY", 1)) {
      unsupported("OUTER APPLY");
    } else {
      return left;
    }
    expect_keyword("JOIN");
    auto j = std::make_unique<FromItem>();
    j->kind = FromItem::Join;
    j->join = join;
    j->left = std::move(left);
    j->right = from_primary();
    // CROSS JOIN takes no condition; every other join must have ON or USING.
    if (join != "CROSS JOIN") {
      if (accept_keyword("ON")) {
        j->on = expression();
      } else if (accept_keyword("USING")) {
        expect_op("(");
        do j->using_columns.push_back(identifier());
        while (accept_op(","));
        expect_op(")");
      } else {
        fail(905, "missing keyword");
      }
    }
    left = std::move(j);
  }
}

void Parser::order_items(std::vector<OrderItem>& out) {
  do {
    OrderItem o;
    o.expr = expression();
    if (accept_keyword("DESC")) o.desc = true;
    else accept_keyword("ASC");
    if (accept_keyword("NULLS")) {
      if (accept_keyword("FIRST")) o.nulls = OrderItem::First;
      else if (accept_keyword("LAST")) o.nulls = OrderItem::Last;
      else fail(905, "missing keyword");
    }
    out.push_back(std::move(o));
  } while (accept_op(","));
}

std::unique_ptr<Window> Parser::window() {
  auto w = std::make_unique<Window>();
  expect_op("(");
  if (accept_keyword("PARTITION")) {
    expect_keyword("BY");
    do w->partition.push_back(expression());
    while (accept_op(","));
  }
  if (accept_keyword("ORDER")) {
    expect_keyword("BY");
    order_items(w->order);
  }
  // The frame is kept as text, its first word included because the test does not consume it: ROWS
  // BETWEEN 1 PRECEDING AND CURRENT ROW. Only words and numbers fit, so a bind or an operator is
  // refused. If the parenthesis is missing, the loop stops at the end of the text and expect_op
  // reports it.
  if (at_keyword("ROWS") || at_keyword("RANGE")) {
    while (!at_op(")") && !at_end()) {
      const Token& t = next();
      if (t.kind != Tok::Ident && t.kind != Tok::Number) unsupported("window frame with an expression offset");
      if (!w->frame.empty()) w->frame += ' ';
      w->frame += t.kind == Tok::Ident ? t.text : t.raw;
    }
  }
  expect_op(")");
  return w;
}

// --- expressions --------------------------------------------------------

ExprP Parser::expression() {
  // Arguments, list items and parenthesized parts all come back through here, so each costs a
  // nesting level while it is being read. On return the whole tree has its depths set.
  Nested nested(*this);
  return measured(or_expr());
}

ExprP Parser::or_expr() {
  // Operands come from the next tighter level and the loop groups to the left, so a OR b AND c is
  // a OR (b AND c), and a OR b OR c is (a OR b) OR c.
  ExprP left = and_expr();
  while (at_keyword("OR")) {
    auto e = std::make_unique<Expr>(ExprKind::Or);
    e->pos = next().pos;
    e->args.push_back(std::move(left));
    e->args.push_back(and_expr());
    // A chain grows deeper without adding nesting levels, so Nested does not see it. Measuring
    // after each operator refuses an overlong chain while the tree is still only just past the
    // limit.
    left = measured(std::move(e));
  }
  return left;
}

ExprP Parser::and_expr() {
  ExprP left = not_expr();
  while (at_keyword("AND")) {
    auto e = std::make_unique<Expr>(ExprKind::And);
    e->pos = next().pos;
    e->args.push_back(std::move(left));
    e->args.push_back(not_expr());
    left = measured(std::move(e));
  }
  return left;
}

ExprP Parser::not_expr() {
  // Each NOT recurses and is therefore counted by Nested. It binds looser than a comparison: NOT a
  // = b is read as NOT (a = b).
  if (at_keyword("NOT")) {
    Nested nested(*this);
    auto e = std::make_unique<Expr>(ExprKind::Not);
    e->pos = next().pos;
    e->args.push_back(not_expr());
    return e;
  }
  return condition();
}

// Called with IN already read. args[0] is the tested value and the list follows it, so the limit
// subtracts one: 1000 items make 1001 arguments and still pass. With a subquery, args holds the
// value alone.
ExprP Parser::in_list(ExprP value, bool negated) {
  auto e = std::make_unique<Expr>(ExprKind::In);
  e->pos = value->pos;
  e->negated = negated;
  e->args.push_back(std::move(value));
  expect_op("(");
  if (at_keyword("SELECT") || at_keyword("WITH")) {
    e->query = query();
  } else {
    do e->args.push_back(expression());
    while (accept_op(","));
    // Oracle refuses a literal list longer than 1000 expressions; callers
    // that build long lists must split them, so the simulator refuses too.
    if (e->args.size() - 1 > 1000) fail(1795, "maximum number of expressions in a list is 1000");
  }
  expect_op(")");
  return e;
}

ExprP Parser::condition() {
  if (at_keyword("EXISTS")) {
    auto e = std::make_unique<Expr>(ExprKind::Exists);
    e->pos = next().pos;
    expect_op("(");
    e->query = query();
    expect_op(")");
    return e;
  }
  ExprP left = additive();
  if (at_keyword("IS")) {
    next();
    auto e = std::make_unique<Expr>(ExprKind::IsNull);
    e->pos = left->pos;
    e->negated = accept_keyword("NOT");
    if (!accept_keyword("NULL")) {
      if (at_keyword("NAN") || at_keyword("INFINITE") || at_keyword("EMPTY") || at_keyword("OF") ||
          at_keyword("A") || at_keyword("JSON"))
        unsupported("IS " + peek().text);
      fail(908, "missing NULL keyword");
    }
    e->args.push_back(std::move(left));
    return e;
  }
  bool negated = false;
  // NOT behind an operand is consumed only if LIKE, IN or BETWEEN follows; a leading NOT was
  // already taken by not_expr.
  if (at_keyword("NOT") && (at_keyword("LIKE", 1) || at_keyword("IN", 1) || at_keyword("BETWEEN", 1))) {
    next();
    negated = true;
  }
  if (at_keyword("LIKEC") || at_keyword("LIKE2") || at_keyword("LIKE4")) unsupported(peek().text);
  if (accept_keyword("LIKE")) {
    auto e = std::make_unique<Expr>(ExprKind::Like);
    e->pos = left->pos;
    e->negated = negated;
    e->args.push_back(std::move(left));
    e->args.push_back(additive());
    // A third argument is present only when ESCAPE was written.
    if (accept_keyword("ESCAPE")) e->args.push_back(additive());
    return e;
  }
  if (accept_keyword("IN")) return in_list(std::move(left), negated);
  if (accept_keyword("BETWEEN")) {
    auto e = std::make_unique<Expr>(ExprKind::Between);
    e->pos = left->pos;
    e->negated = negated;
    e->args.push_back(std::move(left));
    // additive never consumes AND, so in a BETWEEN 1 AND 2 AND b the first AND belongs to the
    // range and the second is left to and_expr.
    e->args.push_back(additive());
    expect_keyword("AND");
    e->args.push_back(additive());
    return e;
  }
  if (negated) fail(905, "missing keyword");
  static const char* const kCompare[] = {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
  // at_op compares the whole token, so < cannot match the start of <= and the order of the table
  // does not matter.
  for (const char* op : kCompare) {
    if (at_op(op)) {
      next();
      auto e = std::make_unique<Expr>(ExprKind::Compare);
      e->pos = left->pos;
      std::string o = op;
      // Oracle's other spellings are folded into <>, so the tree has one form of inequality.
      if (o == "!=" || o == "^=" || o == "~=") o = "<>";
      e->text = o;
      if (at_keyword("ANY") || at_keyword("SOME") || at_keyword("ALL"))
        unsupported("comparison with " + peek().text + " (subquery)");
      e->args.push_back(std::move(left));
      e->args.push_back(additive());
      return e;
    }
  }
  // Without a condition operator the operand itself is returned, which is how plain values and
  // arithmetic pass through the condition levels.
  return left;
}

ExprP Parser::additive() {
  ExprP left = multiplicative();
  // || shares the level of + and -, so a || b + c is read as (a || b) + c.
  while (at_op("+") || at_op("-") || at_op("||")) {
    auto e = std::make_unique<Expr>(ExprKind::Binary);
    e->pos = peek().pos;
    e->text = next().text;
    e->args.push_back(std::move(left));
    e->args.push_back(multiplicative());
    left = measured(std::move(e));
  }
  return left;
}

ExprP Parser::multiplicative() {
  ExprP left = unary();
  while (at_op("*") || at_op("/")) {
    auto e = std::make_unique<Expr>(ExprKind::Binary);
    e->pos = peek().pos;
    e->text = next().text;
    e->args.push_back(std::move(left));
    e->args.push_back(unary());
    left = measured(std::move(e));
  }
  return left;
}

ExprP Parser::unary() {
  // A sign binds tighter than * and /, so -a * b is (-a) * b. Number tokens carry no sign, so -1
  // is a Unary node over 1.
  if (at_op("-") || at_op("+")) {
    Nested nested(*this);
    auto e = std::make_unique<Expr>(ExprKind::Unary);
    e->pos = peek().pos;
    e->text = next().text;
    e->args.push_back(unary());
    return e;
  }
  // The operand is read by unary, so in PRIOR id = parent_id the PRIOR covers id alone and the
  // comparison stands above it.
  if (at_keyword("PRIOR") || at_keyword("CONNECT_BY_ROOT")) {
    Nested nested(*this);
    auto e = std::make_unique<Expr>(at_keyword("PRIOR") ? ExprKind::Prior : ExprKind::ConnectByRoot);
    e->pos = next().pos;
    e->args.push_back(unary());
    return e;
  }
  ExprP e = primary();
  no_outer_join_marker();
  return e;
}

// name_or_call leaves (+) unread behind a column, so it is refused here by name instead of failing
// as a call with a broken argument.
void Parser::no_outer_join_marker() {
  if (at_op("(") && at_op("+", 1) && at_op(")", 2)) unsupported("outer join operator (+)");
}

ExprP Parser::primary() {
  const Token& t = peek();
  const std::size_t pos = t.pos;
  switch (t.kind) {
    case Tok::Number: {
      auto e = std::make_unique<Expr>(ExprKind::Number);
      e->pos = pos;
      e->text = next().raw;
      return e;
    }
    case Tok::String: {
      // Oracle treats an empty literal as null, so '' becomes a Null node.
      auto e = std::make_unique<Expr>(next().text.empty() ? ExprKind::Null : ExprKind::String);
      e->pos = pos;
      // The literal is the token just before the cursor: End always follows it, so next has moved
      // on by one.
      e->text = toks_[i_ - 1].text;
      return e;
    }
    case Tok::Bind: {
      auto e = std::make_unique<Expr>(ExprKind::Bind);
      e->pos = pos;
      e->text = next().text;
      return e;
    }
    case Tok::Op:
      if (t.text == "(") {
        next();
        if (at_keyword("SELECT") || at_keyword("WITH")) {
          auto e = std::make_unique<Expr>(ExprKind::Subquery);
          e->pos = pos;
          e->query = query();
          expect_op(")");
          return e;
        }
        // Without a query the parenthesis holds either one expression, kept as a Paren node, or a
        // comma list such as (a, b), which becomes a Row. Which of the two is known only after the
        // first expression.
        ExprP first = expression();
        if (at_op(",")) {
          auto e = std::make_unique<Expr>(ExprKind::Row);
          e->pos = pos;
          e->args.push_back(std::move(first));
          while (accept_op(",")) e->args.push_back(expression());
          expect_op(")");
          return e;
        }
        expect_op(")");
        auto e = std::make_unique<Expr>(ExprKind::Paren);
        e->pos = pos;
        e->args.push_back(std::move(first));
        return e;
      }
      fail(936, "missing expression");
    case Tok::QIdent:
      return name_or_call();
    case Tok::Ident:
      break;
    default:
      fail(936, "missing expression");
  }
  // w refers into toks_, not to the cursor, so it still names this word after next has moved on.
  // The tests below depend on that.
  const std::string& w = t.text;
  if (w == "NULL") {
    next();
    auto e = std::make_unique<Expr>(ExprKind::Null);
    e->pos = pos;
    return e;
  }
  if (w == "CASE") {
    next();
    return case_expr(pos);
  }
  // The three helpers start at the parenthesis, with the word already consumed. Without a
  // parenthesis these words are ordinary names.
  if ((w == "CAST" || w == "EXTRACT" || w == "TRIM") && at_op("(", 1)) {
    next();
    if (w == "CAST") return cast_expr(pos);
    if (w == "EXTRACT") return extract_expr(pos);
    return trim_expr(pos);
  }
  // DATE and TIMESTAMP open a literal only directly before a string. The string is stored as
  // written; its format is not checked here.
  if ((w == "DATE" || w == "TIMESTAMP") && peek(1).kind == Tok::String) {
    next();
    auto e = std::make_unique<Expr>(w == "DATE" ? ExprKind::DateLiteral : ExprKind::TimestampLiteral);
    e->pos = pos;
    e->text = next().text;
    return e;
  }
  if (w == "INTERVAL" && peek(1).kind == Tok::String) unsupported("INTERVAL literal");
  if (w == "CURRENT_DATE" || w == "CURRENT_TIMESTAMP" || w == "LOCALTIMESTAMP" || w == "UID")
    unsupported(w);
  if (w == "CURSOR" && at_op("(", 1)) unsupported("CURSOR expression");
  if (w == "MULTISET") unsupported("MULTISET");
  // With a dot or a parenthesis behind it the word is not read as a pseudo column. It goes on to
  // the test below, which refuses it if it is reserved.
  if (pseudo_column(w) && !at_op(".", 1) && !at_op("(", 1)) {
    next();
    auto e = std::make_unique<Expr>(ExprKind::Pseudo);
    e->pos = pos;
    e->text = w;
    return e;
  }
  // Must come after the cases above, since NULL, DATE and several pseudo columns are reserved and
  // yet valid there. ROWID is let through as a column name.
  if (reserved(w) && w != "ROWID") fail(936, "missing expression");
  return name_or_call();
}

ExprP Parser::name_or_call() {
  const std::size_t pos = peek().pos;
  Name name = dotted_name();
  // The marker (+) is not an argument list; it stays unread for no_outer_join_marker, which unary
  // calls next.
  if (at_op("(") && !(at_op("+", 1) && at_op(")", 2))) return function_call(std::move(name), pos);
  auto e = std::make_unique<Expr>(ExprKind::Column);
  e->pos = pos;
  e->name = std::move(name);
  return e;
}

ExprP Parser::function_call(Name name, std::size_t pos) {
  auto e = std::make_unique<Expr>(ExprKind::Function);
  e->pos = pos;
  e->name = std::move(name);
  expect_op("(");
  if (accept_keyword("DISTINCT") || accept_keyword("UNIQUE")) e->distinct = true;
  else accept_keyword("ALL");
  // COUNT(*) sets star and leaves args empty.
  if (at_op("*") && at_op(")", 1)) {
    next();
    e->star = true;
  } else if (!at_op(")")) {
    do {
      // args and arg_names grow together, with an empty name for a positional argument. f(1, b =>
      // 2) is accepted, while f(b => 1, 2) is refused because a name has already been seen.
      std::string arg_name;
      if ((peek().kind == Tok::Ident || peek().kind == Tok::QIdent) && at_op("=>", 1)) {
        arg_name = next().text;
        next();
      } else if (std::any_of(e->arg_names.begin(), e->arg_names.end(),
                             [](const std::string& n) { return !n.empty(); })) {
        raise(6553, "PLS-00312: a positional parameter association may not follow a named association");
      }
      e->args.push_back(expression());
      e->arg_names.push_back(arg_name);
    } while (accept_op(","));
  }
  // These clauses stand inside the parentheses, so they are tested before the closing one. IGNORE
  // or RESPECT NULLS may also follow it, so that test is repeated below.
  if (at_keyword("ON") && at_keyword("OVERFLOW", 1)) unsupported("LISTAGG ... ON OVERFLOW");
  if (at_keyword("IGNORE") || at_keyword("RESPECT")) unsupported(peek().text + " NULLS");
  expect_op(")");
  if (at_op(".") && (peek(1).kind == Tok::Ident || peek(1).kind == Tok::QIdent)) {
    next();
    // One name behind the call, as in f(x).y, is kept here, since dotted_name ended at the
    // parenthesis and could not include it.
    e->attribute = next().text;
  }
  if (at_keyword("WITHIN") && at_keyword("GROUP", 1)) {
    next();
    next();
    expect_op("(");
    expect_keyword("ORDER");
    expect_keyword("BY");
    order_items(e->within_group);
    expect_op(")");
    e->has_within_group = true;
  }
  if (at_keyword("KEEP") && at_op("(", 1)) unsupported("KEEP (DENSE_RANK FIRST / LAST ...)");
  if (at_keyword("IGNORE") || at_keyword("RESPECT")) unsupported(peek().text + " NULLS");
  if (accept_keyword("OVER")) e->over = window();
  return e;
}

// args is laid out flat: the operand if has_operand, then a WHEN and a THEN for each branch, then
// the ELSE if has_else. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b' with both flags
// set, so readers must use the flags to find the pairs.
ExprP Parser::case_expr(std::size_t pos) {
  auto e = std::make_unique<Expr>(ExprKind::Case);
  e->pos = pos;
  if (!at_keyword("WHEN")) {
    e->has_operand = true;
    e->args.push_back(expression());
  }
  if (!at_keyword("WHEN")) fail(905, "missing keyword");
  while (accept_keyword("WHEN")) {
    e->args.push_back(expression());
    expect_keyword("THEN");
    e->args.push_back(expression());
  }
  if (accept_keyword("ELSE")) {
    e->has_else = true;
    e->args.push_back(expression());
  }
  expect_keyword("END");
  return e;
}

ExprP Parser::cast_expr(std::size_t pos) {
  auto e = std::make_unique<Expr>(ExprKind::Cast);
  e->pos = pos;
  expect_op("(");
  if (at_keyword("MULTISET")) unsupported("CAST(MULTISET ...)");
  e->args.push_back(expression());
  expect_keyword("AS");
  if (peek().kind != Tok::Ident) fail(902, "invalid datatype");
  e->text = next().text;
  if (e->text == "TIMESTAMP" && at_keyword("WITH")) unsupported("TIMESTAMP WITH TIME ZONE");
  if (e->text == "INTERVAL") unsupported("CAST AS INTERVAL");
  // DOUBLE PRECISION is two words and is stored as FLOAT. Other type words are kept as written,
  // without a check against a list.
  if (e->text == "DOUBLE" && accept_keyword("PRECISION")) e->text = "FLOAT";
  if (accept_op("(")) {
    // The numbers are kept as text: NUMBER(10,2) gives 10 and 2. A BYTE or CHAR behind a length is
    // read and dropped.
    do {
      if (peek().kind != Tok::Number) fail(902, "invalid datatype");
      e->type_args.push_back(next().raw);
    } while (accept_op(","));
    accept_keyword("BYTE") || accept_keyword("CHAR");
    expect_op(")");
  }
  expect_op(")");
  return e;
}

ExprP Parser::extract_expr(std::size_t pos) {
  auto e = std::make_unique<Expr>(ExprKind::Extract);
  e->pos = pos;
  expect_op("(");
  if (peek().kind != Tok::Ident) fail(907, "missing right parenthesis");
  e->text = next().text;
  static const char* const kFields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
  // Fields outside the table, such as TIMEZONE_HOUR, are refused by name.
  if (std::none_of(std::begin(kFields), std::end(kFields), [&](const char* f) { return e->text == f; }))
    unsupported("EXTRACT(" + e->text + " FROM ...)");
  expect_keyword("FROM");
  e->args.push_back(expression());
  expect_op(")");
  return e;
}

ExprP Parser::trim_expr(std::size_t pos) {
  auto e = std::make_unique<Expr>(ExprKind::Trim);
  e->pos = pos;
  expect_op("(");
  e->text = "BOTH";
  if (at_keyword("LEADING") || at_keyword("TRAILING") || at_keyword("BOTH")) e->text = next().text;
  bool mode_only = e->text != "BOTH" || at_keyword("FROM");
  if (accept_keyword("FROM")) {
    e->args.push_back(expression());
  } else {
    // Whether this is the trim character or the text itself is known only once FROM does or does
    // not follow. The text is always the last argument: alone in TRIM(x), and second in TRIM('0'
    // FROM x), where has_trim_char is set.
    ExprP first = expression();
    if (accept_keyword("FROM")) {
      e->has_trim_char = true;
      e->args.push_back(std::move(first));
      e->args.push_back(expression());
    } else {
      if (mode_only && e->text != "BOTH") fail(907, "missing right parenthesis");
      e->args.push_back(std::move(first));
    }
  }
  expect_op(")");
  return e;
}

}  // namespace orvex::simdb
