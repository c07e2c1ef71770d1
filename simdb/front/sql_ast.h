#pragma once
// The syntax tree of the Oracle statements the simulator runs. The parser
// builds it, the rewriter turns it into SQLite text.

#include <memory>
#include <string>
#include <vector>

namespace orvex::simdb::ast {

struct Query;
struct Expr;
using ExprP = std::unique_ptr<Expr>;
using QueryP = std::unique_ptr<Query>;

// A name as written: each part upper case unless it was quoted.
struct Name {
  std::vector<std::string> parts;
  std::vector<bool> quoted;
  std::string dotted() const;  // "DBMS_XPLAN.DISPLAY_CURSOR"
};

struct OrderItem {
  ExprP expr;
  bool desc = false;
  enum Nulls { Default, First, Last } nulls = Default;
};

struct Window {
  std::vector<ExprP> partition;
  std::vector<OrderItem> order;
  std::string frame;  // "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW", as written
};

enum class ExprKind {
  Null,
  Number,        // text
  String,        // text (never empty: '' is Null)
  DateLiteral,   // DATE 'YYYY-MM-DD': text
  TimestampLiteral,
  Bind,          // text = name
  Column,        // name (one to three parts)
  Star,          // `*` or `t.*` in a select list: name holds the qualifier
  Pseudo,        // text = ROWNUM, LEVEL, SYSDATE, SYSTIMESTAMP, USER, CONNECT_BY_ISLEAF, CONNECT_BY_ISCYCLE
  Unary,         // text = "-" or "+"; args[0]
  Binary,        // text = + - * / ||; args[0], args[1]
  Compare,       // text = = <> < > <= >=; args[0], args[1]; quantifier for ANY/ALL
  And,           // args (two)
  Or,
  Not,           // args[0]
  IsNull,        // args[0]; negated
  Like,          // args: value, pattern[, escape]; negated
  In,            // args[0] value; args[1..] list, or query; negated
  Between,       // args: value, low, high; negated
  Exists,        // query
  Case,          // operand (args[0] when has_operand), then when/then pairs, else
  Cast,          // args[0]; text = type name; type_args
  Extract,       // text = field; args[0]
  Function,      // name; args; arg_names; distinct; star; within_group; over; attribute
  Subquery,      // query (scalar, or the right side of IN / EXISTS)
  Row,           // args: (a, b)
  Paren,         // args[0]
  Trim,          // text = LEADING/TRAILING/BOTH; args: [char,] source
  Prior,         // PRIOR args[0]: its value on the parent row of a hierarchical query
  ConnectByRoot, // CONNECT_BY_ROOT args[0]: its value on the root row
};

struct Expr {
  ExprKind kind = ExprKind::Null;
  std::string text;
  Name name;
  std::vector<ExprP> args;
  std::vector<std::string> arg_names;  // per arg, "" when positional (named notation `n => v`)
  QueryP query;
  bool negated = false;
  bool distinct = false;
  bool star = false;                   // COUNT(*)
  bool has_operand = false;            // CASE x WHEN ...
  bool has_else = false;
  bool has_trim_char = false;
  std::vector<std::string> type_args;  // CAST(x AS VARCHAR2(30)): {"30"}
  std::vector<OrderItem> within_group; // LISTAGG(...) WITHIN GROUP (ORDER BY ...)
  bool has_within_group = false;
  std::unique_ptr<Window> over;
  std::string attribute;               // PKG.FN(...).ATTR
  std::size_t pos = 0;                 // byte offset, for error texts
  int depth = 0;                       // levels of the tree from here down, subqueries included (the parser's)
  Expr() = default;
  explicit Expr(ExprKind k) : kind(k) {}
};

struct SelectItem {
  ExprP expr;
  std::string alias;     // upper case unless quoted; empty when none
  std::string heading;   // Oracle's column name of an unaliased expression
};

struct FromItem {
  enum Kind { Table, Subquery, TableFunction, Join, XmlTable } kind = Table;
  Name table;                 // Table: [owner.]name
  QueryP query;               // Subquery
  ExprP function;             // TableFunction: the call inside TABLE(...)
  std::string alias;
  // Join: left JOIN right ON cond / USING (cols)
  std::unique_ptr<FromItem> left, right;
  std::string join;           // "JOIN", "LEFT JOIN", "RIGHT JOIN", "FULL JOIN", "CROSS JOIN", "NATURAL JOIN"
  ExprP on;
  std::vector<std::string> using_columns;
  // XmlTable: XMLTABLE('path' PASSING [XMLTYPE(]document[)] COLUMNS name
  // type PATH 'path', ...); each column's name, text width and path.
  std::string xml_path;
  ExprP xml_document;
  struct XmlColumn {
    std::string name;
    std::string path;
  };
  std::vector<XmlColumn> xml_columns;
};

// START WITH ... CONNECT BY [NOCYCLE] ... of a hierarchical query block.
struct Hierarchy {
  ExprP start_with;  // null: every row is a root
  ExprP connect_by;
  bool nocycle = false;
};

struct Block {
  std::string hint;
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<std::unique_ptr<FromItem>> from;
  ExprP where;
  // The row generator `FROM DUAL CONNECT BY LEVEL <= n`.
  ExprP connect_limit;
  bool connect_strict = false;  // LEVEL < n
  std::unique_ptr<Hierarchy> hierarchy;  // any other CONNECT BY
  std::vector<ExprP> group_by;
  ExprP having;
};

struct QueryTerm {
  std::unique_ptr<Block> block;  // either a block ...
  QueryP query;                  // ... or a parenthesised query
};

struct Cte {
  std::string name;
  std::vector<std::string> columns;
  QueryP query;
};

struct Query {
  std::vector<Cte> with;
  std::vector<QueryTerm> terms;
  std::vector<std::string> ops;  // between terms: UNION, UNION ALL, INTERSECT, MINUS
  std::vector<OrderItem> order;
  bool order_siblings = false;  // ORDER SIBLINGS BY: `order` sorts the rows of each level of the tree
  int depth = 0;                // levels of its deepest expression, subqueries included (the parser's)
};

struct Assignment {
  Name column;
  ExprP value;
};

struct Statement {
  enum Kind { Select, Insert, Update, Delete, Ddl, Commit } kind = Select;
  QueryP query;                  // Select; Insert ... SELECT
  Name table;                    // Insert, Update, Delete
  std::string alias;
  std::vector<std::string> columns;           // Insert
  std::vector<std::vector<ExprP>> values;     // Insert ... VALUES (...), (...)
  std::vector<Assignment> sets;               // Update
  ExprP where;                                // Update, Delete
  std::string ddl;                            // Ddl: SQLite text with names quoted
  bool truncate = false;                      // TRUNCATE TABLE: runs as DELETE
};

}  // namespace orvex::simdb::ast
