// Anonymous PL/SQL blocks: declarations of local variables, assignments,
// calls of package procedures, NULL and COMMIT. Every expression is a SQL
// expression evaluated through the front, with the block's variables and
// the caller's binds bound by name; package functions inside them run
// through ORA$CALL. Anything else a block may hold fails with an error that
// names it.

#include <algorithm>
#include <cstdlib>
#include <set>

#include "simdb/database.h"
#include "simdb/front/oracle_format.h"
#include "simdb/packages/packages.h"
#include "simdb/front/sql_parser.h"

namespace orvex::simdb {

namespace {

// One declared variable. The reader fills in the name, type, limit and initializer; `value` stays
// null until the runner evaluates `init` or a statement assigns to it, and each write passes
// through coerce() so it keeps the declared type.
struct Local {
  std::string name;
  ValueType type = ValueType::Text;
  std::size_t max_bytes = 0;  // VARCHAR2(n): n; 0 when unbounded
  ast::ExprP init;
  Value value;
};

// `pos` is the statement's offset in the block's text, kept for error positions. COMMIT is stored
// as Null too, so running it does nothing. `body` is filled just for Block.
struct PlStatement {
  enum Kind { Null, Assign, Call, Block } kind = Null;
  std::size_t pos = 0;
  bool target_bind = false;
  std::string target;  // Assign: bind or local name
  ast::ExprP expr;     // Assign: the value; Call: the call
  std::vector<PlStatement> body;
};

struct PlBlock {
  std::vector<Local> locals;
  std::vector<PlStatement> body;
};

// The prefix keeps a local apart from a caller's bind of the same name: local X travels as ORA$L$X
// while :X stays X. assign() relies on it to tell the two apart.
std::string local_bind(const std::string& name) { return "ORA$L$" + name; }

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Reads the whole text into a PlBlock before anything runs, so an unsupported statement at the end
// of a block fails before the first one has had any effect.
class BlockReader {
 public:
  explicit BlockReader(std::string_view sql) : sql_(sql), p_(sql) {}

  PlBlock read() {
    PlBlock b = block();
    p_.accept_op(";");
    if (!p_.at_end()) pls103();
    return b;
  }

 private:
  [[noreturn]] void pls103() {
    const Token& t = p_.peek();
    fail(t.pos, "PLS-00103: Encountered the symbol \"" + (t.kind == Tok::End ? std::string("end-of-file") : t.raw) + "\"");
  }
  // Parse errors surface as ORA-06550 with the PLS message inside; the offset is turned into a
  // line and column of the full block text.
  [[noreturn]] void fail(std::size_t pos, const std::string& pls) {
    int line = 1, col = 1;
    line_column(sql_, pos, line, col);
    raise(6550, "line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n" + pls);
  }

  // Leaves the semicolon after END to the caller: read() treats it as optional, while a nested
  // block must have it.
  PlBlock block() {
    Parser::Nested nested(p_);
    PlBlock b;
    if (p_.accept_keyword("DECLARE")) {
      while (!p_.at_keyword("BEGIN") && !p_.at_end()) b.locals.push_back(declaration());
    }
    if (!p_.accept_keyword("BEGIN")) pls103();
    while (!p_.at_keyword("END") && !p_.at_keyword("EXCEPTION") && !p_.at_end()) b.body.push_back(statement());
    // The statement loop stops at EXCEPTION so that the section is named in the error instead of
    // being read as a statement.
    if (p_.at_keyword("EXCEPTION")) unsupported("PL/SQL EXCEPTION section");
    if (!p_.accept_keyword("END")) pls103();
    if (p_.peek().kind == Tok::Ident && !Parser::reserved(p_.peek().text)) p_.next();
    // A block needs at least one statement, and `NULL;` counts as one.
    if (b.body.empty()) pls103();
    return b;
  }

  Local declaration() {
    Local l;
    const std::size_t pos = p_.peek().pos;
    if (p_.peek().kind != Tok::Ident && p_.peek().kind != Tok::QIdent) pls103();
    l.name = p_.next().text;
    p_.accept_keyword("CONSTANT");
    if (p_.peek().kind != Tok::Ident) pls103();
    const std::string type = p_.next().text;
    if (p_.at_op("%")) unsupported("PL/SQL %TYPE and %ROWTYPE declarations");
    std::vector<std::string> size;
    if (p_.accept_op("(")) {
      do {
        if (p_.peek().kind != Tok::Number) pls103();
        size.push_back(p_.next().raw);
      } while (p_.accept_op(","));
      p_.accept_keyword("BYTE") || p_.accept_keyword("CHAR");
      p_.expect_op(")");
    }
    if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR") {
      l.type = ValueType::Text;
      // A VARCHAR2 without a size gives 0, and a size too large for strtoul gives its maximum, so
      // the single range check below rejects both along with VARCHAR2(0).
      const unsigned long n = size.empty() ? 0 : std::strtoul(size[0].c_str(), nullptr, 10);
      if (n < 1 || n > 32767) fail(pos, "PLS-00215: String length constraints must be in range (1 .. 32767)");
      l.max_bytes = n;
    } else if (type == "CLOB" || type == "NCLOB" || type == "LONG") {
      // max_bytes stays 0 here, which coerce() takes as no length limit.
      l.type = ValueType::Text;
    } else if (type == "NUMBER" || type == "INTEGER" || type == "INT" || type == "PLS_INTEGER" ||
               type == "BINARY_INTEGER" || type == "SIMPLE_INTEGER" || type == "NATURAL" || type == "POSITIVE" ||
               type == "FLOAT" || type == "BINARY_DOUBLE" || type == "DECIMAL") {
      l.type = ValueType::Number;
    } else if (type == "DATE" || type == "TIMESTAMP") {
      l.type = ValueType::DateTime;
    } else {
      unsupported("PL/SQL variables of type " + type);
    }
    if (p_.accept_keyword("NOT")) p_.expect_keyword("NULL");
    if (p_.accept_op(":=") || p_.accept_keyword("DEFAULT")) l.init = p_.expression();
    p_.expect_op(";");
    return l;
  }

  PlStatement statement() {
    PlStatement s;
    const Token& t = p_.peek();
    s.pos = t.pos;
    if (t.kind == Tok::Ident) {
      // Tested before assignments and calls, so these words get an error naming the statement. A
      // quoted identifier is a QIdent token and skips the test.
      static const char* const kUnsupported[] = {"IF", "LOOP", "FOR", "WHILE", "EXECUTE", "SELECT", "INSERT",
                                                 "UPDATE", "DELETE", "MERGE", "OPEN", "FETCH", "CLOSE", "RETURN",
                                                 "EXIT", "RAISE", "CASE", "GOTO", "FORALL", "ROLLBACK", "SAVEPOINT"};
      for (const char* kw : kUnsupported)
        if (t.text == kw) unsupported(std::string("PL/SQL ") + kw + " statement");
      if (t.text == "NULL" || t.text == "COMMIT") {
        p_.next();
        p_.expect_op(";");
        s.kind = PlStatement::Null;
        return s;
      }
      if (t.text == "BEGIN" || t.text == "DECLARE") {
        PlBlock inner = block();
        // The runner keeps one flat list of locals, that of the outermost block, so an inner block
        // may not bring its own.
        if (!inner.locals.empty()) unsupported("nested PL/SQL blocks with declarations");
        p_.expect_op(";");
        s.kind = PlStatement::Block;
        s.body = std::move(inner.body);
        return s;
      }
    }
    // One token of lookahead separates `x := 1` from a call that starts with the same name;
    // nothing has been consumed when the test fails.
    if ((t.kind == Tok::Bind || t.kind == Tok::Ident || t.kind == Tok::QIdent) && p_.at_op(":=", 1)) {
      s.kind = PlStatement::Assign;
      s.target_bind = t.kind == Tok::Bind;
      s.target = p_.next().text;
      p_.next();
      s.expr = p_.expression();
      p_.expect_op(";");
      return s;
    }
    if (t.kind == Tok::Ident || t.kind == Tok::QIdent) {
      s.kind = PlStatement::Call;
      s.expr = p_.expression();
      // A call without arguments, such as `pkg.proc;`, is parsed as a column reference, so both
      // kinds are accepted. Something like `a + 1;` is rejected.
      if (s.expr->kind != ast::ExprKind::Function && s.expr->kind != ast::ExprKind::Column) pls103();
      p_.expect_op(";");
      return s;
    }
    pls103();
  }

  std::string_view sql_;
  Parser p_;
};

// Locals are read as binds named ORA$L$<name>.
void bind_locals(ast::Expr& e, const std::set<std::string>& locals) {
  // Just a one-part name can be a local: with X declared, `x` becomes a bind while `t.x` stays a
  // column. The node is changed in place, so the tree must not be needed in its old form
  // afterwards.
  if (e.kind == ast::ExprKind::Column && e.name.parts.size() == 1 && locals.count(e.name.parts[0])) {
    e.kind = ast::ExprKind::Bind;
    e.text = local_bind(e.name.parts[0]);
    return;
  }
  for (ast::ExprP& a : e.args)
    if (a) bind_locals(*a, locals);
}

void bind_locals(std::vector<PlStatement>& body, const std::set<std::string>& locals) {
  for (PlStatement& s : body) {
    if (s.expr) bind_locals(*s.expr, locals);
    bind_locals(s.body, locals);
  }
}

[[noreturn]] void value_error(const std::string& what) { raise(6502, "PL/SQL: numeric or value error" + what); }

// Converts a value to the type of its target, or raises ORA-06502 when the types don't fit. Null
// passes for every type, and max_bytes matters just for text.
Value coerce(const Value& v, ValueType type, std::size_t max_bytes) {
  if (v.is_null()) return v;
  switch (type) {
    case ValueType::Number:
    case ValueType::Boolean:
      if (v.is_number()) return v;
      if (v.is_text()) {
        double d = 0;
        if (!oracle::parse_number(v.as_text(), d)) value_error(": character to number conversion error");
        return Value(d);
      }
      value_error("");
    case ValueType::DateTime:
    case ValueType::Date:
    case ValueType::Time:
      if (v.is_stamp()) return Value(v.as_datetime());
      // The default format names day, month and year, so the empty DateTime passed as `now` has
      // nothing to fill in.
      if (v.is_text()) return Value(oracle::to_date(v.as_text(), oracle::kDateFormat, DateTime()));
      value_error("");
    default: {
      // The limit applies to the converted text: 0.5 becomes ".5", which fits VARCHAR2(2) but
      // fails in VARCHAR2(1). The size is counted in bytes, not characters.
      std::string s = v.is_number()  ? oracle::number_text(v.as_number())
                      : v.is_stamp() ? oracle::date_to_char(v.as_datetime(), oracle::kDateFormat)
                                     : v.as_text();
      if (max_bytes && s.size() > max_bytes) value_error(": character string buffer too small");
      // Oracle treats empty text as null.
      if (s.empty()) return Value();
      return Value(std::move(s));
    }
  }
}

BindKind kind_of(ValueType t) {
  switch (t) {
    case ValueType::Number:
    case ValueType::Boolean: return BindKind::Number;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: return BindKind::Date;
    default: return BindKind::Text;
  }
}

}  // namespace

class BlockRunner {
 public:
  BlockRunner(Database& db, std::string_view sql, std::vector<Var>& vars) : db_(db), sql_(sql), vars_(vars) {}

  // Names are bound before anything is evaluated, and locals_ must be set before the first
  // evaluate(), because binds() reads through it.
  void run() {
    PlBlock b = BlockReader(sql_).read();
    std::set<std::string> names;
    for (Local& l : b.locals) {
      // The name is added after its own initializer is bound, so an initializer sees just the
      // locals declared before it: in `a NUMBER := 1; b NUMBER := a + 1;` b reads a, but a could
      // not read b.
      if (l.init) bind_locals(*l.init, names);
      names.insert(l.name);
    }
    bind_locals(b.body, names);
    locals_ = &b.locals;
    for (Local& l : b.locals)
      if (l.init) l.value = coerce(evaluate({l.init.get()})[0], l.type, l.max_bytes);
    run(b.body);
  }

 private:
  [[noreturn]] void pls(std::size_t pos, const std::string& text) {
    int line = 1, col = 1;
    line_column(sql_, pos, line, col);
    raise(6550, "line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n" + text);
  }

  // Built afresh for each evaluation, so an expression sees what earlier statements assigned.
  std::vector<Bind> binds() {
    std::vector<Bind> out;
    for (const Var& v : vars_) {
      Bind b;
      b.name = v.name;
      b.kind = kind_of(v.value.type());
      b.value = v.value;
      out.push_back(std::move(b));
    }
    for (const Local& l : *locals_) {
      Bind b;
      b.name = local_bind(l.name);
      // Taken from the declaration and not from the value, so a local that is still null is bound
      // with its proper kind.
      b.kind = kind_of(l.type);
      b.value = l.value;
      out.push_back(std::move(b));
    }
    return out;
  }

  // Computes all the expressions as the columns of one row, in the order given. Callers index the
  // result directly, so it holds one value for each expression, nulls when no row comes back.
  std::vector<Value> evaluate(const std::vector<const ast::Expr*>& exprs) {
    if (exprs.empty()) return {};
    std::vector<Bind> bs = binds();
    std::vector<BindShape> shapes;
    for (const Bind& b : bs) {
      std::string name = b.name;
      if (!name.empty() && name[0] == ':') name.erase(0, 1);
      shapes.push_back({upper(name), b.kind, 1});
    }
    db_.begin_statement();
    const Rewritten rw = rewrite_values(exprs, db_.catalog(), shapes);
    Result r = db_.run_rewritten(rw, bs);
    return r.rows.empty() ? std::vector<Value>(exprs.size()) : r.rows[0];
  }

  Local* local(const std::string& name) {
    for (Local& l : *locals_)
      if (local_bind(l.name) == name || l.name == name) return &l;
    return nullptr;
  }

  // Writes a value to a bind (kept in the caller's variable) or a local.
  void assign(const std::string& target, bool is_bind, const Value& v, std::size_t pos) {
    // An OUT argument arrives with is_bind set even for a local, because bind_locals() has turned
    // it into a bind. The prefix sends ORA$L$X to local X.
    if (!is_bind || target.rfind("ORA$L$", 0) == 0) {
      Local* l = local(target);
      if (!l) pls(pos, "PLS-00201: identifier '" + target + "' must be declared");
      l->value = coerce(v, l->type, l->max_bytes);
      return;
    }
    for (Var& var : vars_) {
      std::string name = var.name;
      if (!name.empty() && name[0] == ':') name.erase(0, 1);
      if (iequal(name, target)) {
        // A caller's variable that holds a value keeps its type: one holding 5 and given the text
        // '7' ends as the number 7. A null one takes the new value with whatever type it has.
        var.value = var.value.is_null() ? v : coerce(v, var.value.type(), 0);
        return;
      }
    }
    raise(1008, "not all variables bound");
  }

  void run(std::vector<PlStatement>& body) {
    for (PlStatement& s : body) {
      switch (s.kind) {
        case PlStatement::Null: break;
        case PlStatement::Block: run(s.body); break;
        case PlStatement::Assign: {
          // The value is complete before the target is written, so `x := x + 1` reads the old x.
          const Value v = evaluate({s.expr.get()})[0];
          assign(s.target, s.target_bind, v, s.pos);
          break;
        }
        case PlStatement::Call: call(s); break;
      }
    }
  }

  // Runs a package procedure in four steps: match arguments to parameters, evaluate the inputs
  // together, call, then copy the OUT values back. Everything is matched and checked before any
  // argument is evaluated.
  void call(PlStatement& s) {
    const ast::Expr& e = *s.expr;
    std::vector<std::string> parts = e.name.parts;
    // SYS.PKG.PROC is looked up as PKG.PROC. The copy in `parts` is shortened, so error messages
    // still show the name as written.
    if (parts.size() == 3 && parts[0] == "SYS") parts.erase(parts.begin());
    const std::string qualified = e.name.dotted();
    const Routine* r = parts.size() == 2 ? find_routine(parts[0] + "." + parts[1]) : nullptr;
    if (!r) pls(e.pos, "PLS-00201: identifier '" + qualified + "' must be declared");
    if (r->kind != Routine::Procedure) pls(e.pos, "PLS-00221: '" + r->name + "' is not a procedure or is undefined");
    const std::string pls306 = "PLS-00306: wrong number or types of arguments in call to '" + r->name + "'";
    std::vector<const ast::Expr*> given(r->params.size(), nullptr);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
      std::size_t k = i;
      if (!e.arg_names[i].empty()) {
        // The parameter count stands for "no such name" until a match is found.
        k = r->params.size();
        for (std::size_t p = 0; p < r->params.size(); ++p)
          if (iequal(r->params[p].name, e.arg_names[i])) k = p;
      }
      // Catches too many arguments, an unknown name and a parameter given twice: for p(a, b), the
      // call `p(1, a => 2)` puts both arguments in slot 0 and fails.
      if (k >= r->params.size() || given[k]) pls(e.pos, pls306);
      given[k] = e.args[i].get();
    }
    std::vector<const ast::Expr*> inputs;
    std::vector<std::size_t> input_params;
    for (std::size_t p = 0; p < r->params.size(); ++p) {
      const Param& param = r->params[p];
      if (!given[p]) {
        if (!param.has_default) pls(e.pos, pls306);
        continue;
      }
      // Locals are binds by now, so this accepts a local or a caller's bind and rejects an
      // expression such as `x + 1`.
      if (param.mode != ParamMode::In && given[p]->kind != ast::ExprKind::Bind)
        pls(given[p]->pos, "PLS-00363: expression cannot be used as an assignment target");
      if (param.mode != ParamMode::Out) {
        inputs.push_back(given[p]);
        // Maps each evaluated value back to its parameter. With modes IN, OUT, IN this holds 0 and
        // 2, so values[1] goes to args[2]. An OUT parameter's old value is not read.
        input_params.push_back(p);
      }
    }
    const std::vector<Value> values = evaluate(inputs);
    Args args(r->params.size());
    for (std::size_t p = 0; p < r->params.size(); ++p)
      if (!given[p]) args[p] = r->params[p].default_value;
    for (std::size_t k = 0; k < inputs.size(); ++k)
      args[input_params[k]] = coerce(values[k], r->params[input_params[k]].type, 0);
    db_.begin_statement();
    r->procedure(db_, args);
    // The procedure leaves its results in `args`. They are written back in parameter order, so a
    // variable passed for two OUT parameters keeps the later one. assign() still converts and
    // checks length, and can fail after the procedure has run.
    for (std::size_t p = 0; p < r->params.size(); ++p)
      if (given[p] && r->params[p].mode != ParamMode::In) assign(given[p]->text, true, args[p], given[p]->pos);
  }

  Database& db_;
  std::string_view sql_;
  std::vector<Var>& vars_;
  // Points into the block held by run(), so it is valid just while run() is active.
  std::vector<Local>* locals_ = nullptr;
};

// Results come back through `vars`, which are updated as the statements run; if one raises an
// error, assignments made before it remain.
void run_block(Database& db, std::string_view sql, std::vector<Var>& vars) { BlockRunner(db, sql, vars).run(); }

}  // namespace orvex::simdb
