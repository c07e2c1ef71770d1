#pragma once
// A recursive-descent parser of the Oracle SQL the sheets send. What it
// does not know fails with an Oracle-style error; a construct Oracle has but
// the simulator does not run fails with ORA-03001 naming it.

#include <string>
#include <string_view>
#include <vector>

#include "simdb/front/sql_ast.h"
#include "simdb/front/sql_lexer.h"

namespace orvex::simdb {

// A DDL script (statements separated by ";") as SQLite reads it: names with
// "$" or "#" quoted, comments dropped, everything else as written.
std::string sqlite_ddl(std::string_view script);

class Parser {
 public:
  explicit Parser(std::string_view sql);

  // One whole statement; a single trailing ";" is allowed.
  ast::Statement statement();

  // Pieces for the PL/SQL block reader, which shares the tokens.
  ast::ExprP expression();
  const Token& peek(std::size_t ahead = 0) const;
  const Token& next();
  bool at_keyword(std::string_view kw, std::size_t ahead = 0) const;
  bool accept_keyword(std::string_view kw);
  void expect_keyword(std::string_view kw);
  bool at_op(std::string_view op, std::size_t ahead = 0) const;
  bool accept_op(std::string_view op);
  void expect_op(std::string_view op);
  bool at_end() const { return peek().kind == Tok::End; }
  std::string_view text() const { return sql_; }
  std::size_t position() const { return i_; }
  // A plain or quoted identifier; throws ORA-00904 otherwise.
  std::string identifier();
  [[noreturn]] void fail(int code, const std::string& message) const;

  static bool reserved(std::string_view word);

  // One level of nesting (parentheses, a subquery, NOT, a sign, a PL/SQL
  // block) for as long as it lives; past the limit (sql_parser.cpp) it is
  // ORA-03001 naming it, so that no text runs the reader out of stack.
  class Nested {
   public:
    explicit Nested(Parser& p);
    ~Nested() { --p_.nesting_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& p_;
  };

 private:
  ast::QueryP query();
  void query_body(ast::Query& q);
  std::unique_ptr<ast::Block> block();
  void hierarchy(ast::Block& b);
  void select_items(ast::Block& b);
  std::unique_ptr<ast::FromItem> from_item();
  std::unique_ptr<ast::FromItem> from_primary();
  std::string table_alias();
  void order_items(std::vector<ast::OrderItem>& out);
  std::unique_ptr<ast::Window> window();

  ast::ExprP or_expr();
  ast::ExprP and_expr();
  ast::ExprP not_expr();
  ast::ExprP condition();
  ast::ExprP additive();
  ast::ExprP multiplicative();
  ast::ExprP unary();
  ast::ExprP primary();
  ast::ExprP name_or_call();
  ast::ExprP function_call(ast::Name name, std::size_t pos);
  ast::ExprP case_expr(std::size_t pos);
  ast::ExprP cast_expr(std::size_t pos);
  ast::ExprP extract_expr(std::size_t pos);
  ast::ExprP trim_expr(std::size_t pos);
  ast::ExprP in_list(ast::ExprP value, bool negated);
  ast::Name dotted_name();
  std::string heading(std::size_t from, std::size_t to) const;
  ast::Statement ddl();
  void no_outer_join_marker();
  ast::ExprP measured(ast::ExprP e);

  std::string sql_;
  std::vector<Token> toks_;
  std::size_t i_ = 0;
  int nesting_ = 0;
  int deepest_ = 0;  // the deepest expression of the query being read
};

}  // namespace orvex::simdb
