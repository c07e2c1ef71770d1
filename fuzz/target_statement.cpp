// The statement front of the simulated database. The input is an Oracle
// statement, then optionally a line "--binds" and one bound value a line,
// "NAME KIND VALUE" with KIND number, text, date or list (a list's texts
// separated by commas). The statement is rewritten alone, with the front's
// invariants checked, then run on an empty simulated database with a row
// limit and a step limit. Whatever the text, the front answers with rows or
// an Oracle error (OraError), never with another failure.

#include <sqlite3.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "simdb/database.h"
#include "simdb/front/sql_lexer.h"
#include "simdb/front/sql_parser.h"
#include "simdb/front/sql_rewrite.h"

namespace {

using namespace orvex;
using namespace orvex::simdb;

constexpr std::size_t kMaxRows = 200;
// SQLite virtual-machine steps per statement, in units of kStepUnit: a
// statement that needs more is interrupted (a long run is not a fault).
constexpr int kStepUnit = 1000;
constexpr int kMaxSteps = 2000;

[[noreturn]] void broken(const std::string& what, std::string_view sql) {
  std::fprintf(stderr, "%s\n  in: %.*s\n", what.c_str(), static_cast<int>(sql.size()), sql.data());
  std::abort();
}

// The tables and views of the database, as the front's own catalog reads
// them, for the rewrite alone.
class TableCatalog final : public Catalog {
 public:
  explicit TableCatalog(Database& db) : db_(db) {}
  const std::vector<ColumnType>* columns(const std::string& owner, const std::string& name) override {
    std::vector<ColumnType>& cols = tables_[owner + "." + name];
    cols.clear();
    std::string sql = "SELECT name, type FROM pragma_table_info(?1";
    sql += owner.empty() ? ")" : ", ?2)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      if (!owner.empty()) sqlite3_bind_text(st, 2, owner.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        cols.push_back({n ? n : "", sql_type_of_declared(t ? t : "")});
      }
    }
    sqlite3_finalize(st);
    return cols.empty() ? nullptr : &cols;
  }
  bool is_owner(const std::string& name) override { return db_.is_attached(name); }

 private:
  Database& db_;
  std::map<std::string, std::vector<ColumnType>> tables_;
};

struct Input {
  std::string sql;
  std::vector<Bind> binds;
};

Input read_input(std::string_view in) {
  Input out;
  const std::string_view mark = "\n--binds\n";
  const std::size_t at = in.find(mark);
  out.sql = std::string(in.substr(0, at));
  if (at == std::string_view::npos) return out;
  for (const std::string& line : fuzz::split_lines(in.substr(at + mark.size()), 17)) {
    const std::size_t a = line.find(' ');
    if (a == std::string::npos) continue;
    const std::size_t b = line.find(' ', a + 1);
    const std::string name = line.substr(0, a);
    const std::string kind = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    const std::string value = b == std::string::npos ? std::string() : line.substr(b + 1);
    if (kind == "number") {
      out.binds.push_back(Bind::number(name, Value(value)));
    } else if (kind == "date") {
      out.binds.push_back(Bind::date(name, Value(value)));
    } else if (kind == "list") {
      std::vector<Value> items;
      for (std::size_t s = 0;;) {
        const std::size_t comma = value.find(',', s);
        items.emplace_back(value.substr(s, comma == std::string::npos ? std::string::npos : comma - s));
        if (comma == std::string::npos) break;
        s = comma + 1;
      }
      out.binds.push_back(Bind::text_list(name, std::move(items)));
    } else {
      out.binds.push_back(Bind::text(name, Value(value)));
    }
  }
  return out;
}

std::vector<BindShape> shapes_of(const std::vector<Bind>& binds) {
  std::vector<BindShape> out;
  for (const Bind& b : binds) {
    std::string name;
    for (char c : b.name) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    out.push_back({name, b.kind, b.kind == BindKind::TextList ? b.list.size() : 1});
  }
  return out;
}

// --- the front's invariants ---------------------------------------------------

// A token as the comparison sees it: plain names in upper case are the same
// names quoted, so `sid` and "SID" compare equal; Oracle's spellings of
// not-equal are one operator.
std::string key_of(const Token& t) {
  switch (t.kind) {
    case Tok::Ident:
    case Tok::QIdent: return "N" + t.text;
    case Tok::String: return "S" + t.text;
    case Tok::Number: return "#" + t.text;
    case Tok::Bind: return "?";
    case Tok::Op: return t.text == "!=" || t.text == "^=" || t.text == "~=" ? "O<>" : "O" + t.text;  // one not-equal
    case Tok::End: break;
  }
  return "";
}

// Keywords and functions of the closed list of rewrites (and the forms the
// front translates beside it): a statement holding none of them, nor "/",
// "||", "=>", "''", a date literal or a call, is one the front passes on as
// written, only quoting names, qualifying tables, naming result columns and
// adding parentheses.
bool rewrites_something(const std::vector<Token>& toks) {
  static const char* const kWords[] = {
      "SYSDATE", "SYSTIMESTAMP", "USER", "ROWNUM", "LEVEL", "MINUS", "CONNECT", "START", "PRIOR", "WITH",
      "CAST", "EXTRACT", "LISTAGG", "WITHIN", "OVER", "ORDER", "DATE", "TIMESTAMP", "INTERVAL", "TABLE",
      "BEGIN", "DECLARE", "LIKE", "TRIM", "CREATE", "DROP", "ALTER", "INSERT", "UPDATE", "DELETE", "MERGE",
      "TRUNCATE", "COMMIT", "DISTINCT", "JOIN", "USING", "NATURAL", "UNION", "INTERSECT", "EXISTS", "ANY",
      "ALL", "SOME", "CASE", "IN", "CONNECT_BY_ROOT", "CONNECT_BY_ISLEAF", "CONNECT_BY_ISCYCLE", "NOCYCLE",
      "SIBLINGS"};
  for (std::size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.kind == Tok::String && t.text.empty()) return true;
    if (t.kind == Tok::Op && (t.text == "/" || t.text == "||" || t.text == "=>" || t.text == "*" || t.text == "(+)"))
      return true;
    if (t.kind == Tok::Op && t.text == "(" && i > 0 && toks[i - 1].kind == Tok::Ident) return true;  // a call
    if (t.kind == Tok::Op && t.text == "." && i > 0 && toks[i - 1].kind == Tok::Ident) return true;  // owner.x
    if (t.kind == Tok::Ident)
      for (const char* w : kWords)
        if (t.text == w) return true;
    if (!t.hint.empty()) return true;
  }
  return false;
}

// `part` appears in `whole` in order, other tokens between allowed.
bool in_order(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t j = 0;
  for (const std::string& k : part) {
    while (j < whole.size() && whole[j] != k) ++j;
    if (j == whole.size()) return false;
    ++j;
  }
  return true;
}

// The rewrite is SQLite's text, read here as SQLite reads it ("" inside a
// quoted name is a quote, ?N a parameter, comments and hints skipped), into
// the keys of key_of.
std::vector<std::string> sqlite_keys(std::string_view s) {
  std::vector<std::string> out;
  const auto word_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.substr(i, 2) == "/*") {  // a hint passed on, or a comment
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
    } else if (s.substr(i, 2) == "--") {
      const std::size_t end = s.find('\n', i);
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (c == '\'' || c == '"') {
      std::string text;
      std::size_t j = i + 1;
      for (; j < s.size(); ++j) {
        if (s[j] == c) {
          if (j + 1 < s.size() && s[j + 1] == c) {
            text += c;
            ++j;
            continue;
          }
          break;
        }
        text += s[j];
      }
      out.push_back((c == '"' ? "N" : "S") + text);
      i = j + 1;
    } else if (c == '?') {
      std::size_t j = i + 1;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back("?");
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                              ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
        ++j;
      out.push_back("#" + std::string(s.substr(i, j - i)));
      i = j;
    } else if (word_char(c)) {
      std::size_t j = i;
      while (j < s.size() && word_char(s[j])) ++j;
      std::string w(s.substr(i, j - i));
      for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back("N" + w);
      i = j;
    } else {
      static const char* const kTwo[] = {"<>", "<=", ">=", "||", "!=", "=="};
      std::string op(1, c);
      for (const char* two : kTwo)
        if (s.substr(i, 2) == two) op = two;
      out.push_back(op == "!=" ? "O<>" : "O" + op);
      i += op.size();
    }
  }
  return out;
}

void check_rewrite(const std::string& sql, const Rewritten& rw) {
  std::vector<Token> in;
  try {
    in = tokenize(sql);
  } catch (const OraError&) {
    broken("the front rewrote a text it cannot read", sql);
  }
  const std::vector<std::string> out = sqlite_keys(rw.sql);
  // Literals and quoted names come through byte for byte, as many times as
  // the statement holds them (a literal that is a date or an interval is a
  // value of its own and may change form).
  std::map<std::string, int> held;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Token& t = in[i];
    const bool dated = i > 0 && in[i - 1].kind == Tok::Ident &&
                       (in[i - 1].text == "DATE" || in[i - 1].text == "TIMESTAMP" || in[i - 1].text == "INTERVAL");
    if ((t.kind == Tok::String && !t.text.empty() && !dated) || t.kind == Tok::QIdent) ++held[key_of(t)];
  }
  for (const std::string& k : out)
    if (auto it = held.find(k); it != held.end()) --it->second;
  for (const auto& [k, n] : held)
    if (n > 0) broken("the rewrite lost or changed the literal or quoted name " + k.substr(1) + "\n  out: " + rw.sql, sql);
  // A statement that needs no rewrite keeps its tokens in their order.
  if (rw.kind == Rewritten::Query && !rewrites_something(in)) {
    std::vector<std::string> a, b;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Token& t = in[i];
      if (t.kind == Tok::End || (t.kind == Tok::Op && (t.text == "(" || t.text == ")" || t.text == ";")) ||
          (t.kind == Tok::Ident && t.text == "AS"))
        continue;
      // A unary plus changes nothing and may be left out.
      const Token* before = i > 0 ? &in[i - 1] : nullptr;
      if (t.kind == Tok::Op && t.text == "+" &&
          (!before || (before->kind == Tok::Op && before->text != ")") ||
           (before->kind == Tok::Ident && Parser::reserved(before->text))))
        continue;
      a.push_back(key_of(t));
    }
    for (const std::string& k : out)
      if (k != "O(" && k != "O)") b.push_back(k);
    if (!in_order(a, b)) broken("a statement without rewrites came out changed\n  out: " + rw.sql, sql);
  }
}

// --- running ------------------------------------------------------------------

struct RowLimit {};

class LimitedSink final : public ResultSink {
 public:
  void columns(const std::vector<ResultColumn>& cols) override { width_ = cols.size(); }
  void row(std::vector<Value>&& values) override {
    if (values.size() != width_) std::abort();
    if (++rows_ >= kMaxRows) throw RowLimit{};
  }

 private:
  std::size_t width_ = 0;
  std::size_t rows_ = 0;
};

int count_steps(void* counter) { return ++*static_cast<int*>(counter) > kMaxSteps; }

Database& database() {
  static std::unique_ptr<Database> db = Database::open("", DateTime::from_civil(2026, 12, 27, 10, 0, 0));
  return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = read_input(fuzz::as_text(data, size));
  Database& db = database();

  Rewritten rw;
  bool rewritten = false;
  try {
    TableCatalog catalog(db);
    rw = rewrite_sql(input.sql, catalog, shapes_of(input.binds));
    rewritten = true;
  } catch (const OraError&) {
  }
  if (rewritten) check_rewrite(input.sql, rw);

  // Each input leaves the database as it found it.
  if (sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  int steps = 0;
  sqlite3_progress_handler(db.handle(), kStepUnit, count_steps, &steps);
  try {
    if (rewritten && rw.kind == Rewritten::Query) {
      LimitedSink sink;
      db.query(input.sql, input.binds, sink);
    } else {
      db.execute(input.sql, input.binds);
    }
  } catch (const OraError&) {
  } catch (const RowLimit&) {
  }
  sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
  if (sqlite3_get_autocommit(db.handle()))
    broken("the statement ended the transaction it ran in", input.sql);
  if (sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  return 0;
}
