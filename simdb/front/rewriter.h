#pragma once
// The statement front's rewriter, shared by its two source files:
// sql_rewrite.cpp (statements, blocks, expressions) and rewrite_walk.cpp
// (hierarchical queries, and the flattening of a block's sources that they
// and a ROWNUM limit before grouping need).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "simdb/packages/packages.h"
#include "simdb/front/sql_ast.h"
#include "simdb/front/sql_rewrite.h"

namespace orvex::simdb::rewriting {

using namespace ast;

std::string quote_name(std::string_view s);
std::string quote_literal(std::string_view s);
bool iequal(std::string_view a, std::string_view b);
bool is_datetime(SqlType t);
// A value where Oracle wants text: a date in the session's format, an
// interval as "+DDDDDDDDD HH:MI:SS.FFFFFF".
std::string as_text(std::string s, SqlType t);
// " DESC NULLS FIRST" and the like, with Oracle's default null order; only
// " DESC" or nothing for a key that is never null.
std::string order_direction(const OrderItem& o, bool never_null = false);

struct Source {
  std::string alias;      // how the statement refers to it
  std::vector<ColumnType> cols;
  bool known = false;
  std::string sql_alias;  // how the SQLite text refers to it
  // Flattened: the block reads the source's columns from one derived table
  // (the scope's `flat_table`), each named "SQL_ALIAS.COLUMN".
  bool flat = false;
  // The SQLite name of each of `cols` where it differs (XMLTABLE's columns
  // are the generic columns of one table function); empty: the same names.
  std::vector<std::string> sql_cols;
  std::string sql_column(const std::string& name) const {
    for (std::size_t i = 0; i < cols.size() && i < sql_cols.size(); ++i)
      if (iequal(cols[i].name, name)) return sql_cols[i];
    return name;
  }
};

inline std::string flat_name(const Source& src, const ColumnType& c) { return src.sql_alias + "." + c.name; }

struct Carried;

// How a hierarchical query block's own forms read where the rewriter is:
// the START WITH condition and a root's values (Root), the CONNECT BY
// condition and a child's values (Step), or the block's other clauses over
// the walked rows (Result).
struct Walk {
  enum Mode { Root, Step, Result } mode = Result;
  std::string level;   // the text LEVEL stands for
  std::string parent;  // Step: the parent row's table
  bool nocycle = false;
  Carried* carried = nullptr;  // Result: the columns the walk carries
  mutable bool level_read = false;  // LEVEL was read where it is not 1
  // Result: the walked rows' columns the block reads, by flattened name.
  mutable std::vector<std::string> read = {};
};

struct Scope {
  const Scope* outer = nullptr;
  std::vector<Source> sources;
  bool rowgen = false;
  std::string flat_table;      // where flattened sources are read
  std::string rownum;          // ROWNUM, when the flattened rows are numbered
  const Walk* walk = nullptr;  // a hierarchical query block's own scope
};

// Columns a walk carries down from the root or the parent, added as the
// block's clauses name them, and the pseudocolumns it computes on request.
struct Carried {
  struct Column {
    const Expr* expr;    // the CONNECT_BY_ROOT, PRIOR or SYS_CONNECT_BY_PATH
    std::string name;
    std::string anchor;  // its value on a root
    std::string member;  // its value on a child
    SqlType type;
  };
  std::vector<Column> columns;
  const Scope* root = nullptr;    // a root row, as "c"
  const Scope* child = nullptr;   // a child row, as "c", under the parent "p"
  const Scope* parent = nullptr;  // the parent row, as "p"
  std::string table;              // the walked rows, as the block reads them
  bool leaf = false, cycle = false;
};

// A hierarchical query block's parts, set up before its clauses are
// rewritten; the scopes point into it, so it stays where it was made.
struct WalkParts {
  std::string id;
  Walk root_walk, step_walk, leaf_walk, result_walk;
  Scope root, child, parent, leaf;
  Carried carried;
  std::string source;                // the flattened FROM, numbered in sibling order
  std::vector<std::string> columns;  // its flattened column names
  std::string start;
  // The PRIOR operands of CONNECT BY, a row's key for finding loops, on a
  // root, on a child under "p" and on a child under "h".
  std::string keys_root, keys_child, keys_leaf;
  const Expr* connect = nullptr;
  bool nocycle = false;
  // The block keeps distinct rows and reads nothing of a row's place in the
  // tree: the walk visits each row once, whatever the paths to it.
  bool distinct_rows = false;
  // Each PRIOR operand is a column of the row: their flattened names.
  bool plain_keys = true;
  std::vector<std::string> key_columns;
  std::string source_unordered;  // the flattened FROM, unnumbered
  WalkParts() = default;
  WalkParts(const WalkParts&) = delete;
  WalkParts& operator=(const WalkParts&) = delete;
};

struct BlockOpts {
  bool top = false;          // name every result column as Oracle does
  bool fetch = false;        // the columns reach the host: an interval as its text
  bool one = false;          // wrap the single item in ORA$ONE (scalar subquery)
  std::string force_alias;   // alias of the first item
};

struct QueryOut {
  std::string sql;
  std::vector<ColumnType> cols;
  bool limited = false;      // ends in LIMIT or ORDER BY: must be wrapped inside a compound
};

class Rewriter {
 public:
  Rewriter(Catalog& catalog, const std::vector<BindShape>& shapes) : cat_(catalog), shapes_(shapes) {}

  Rewritten statement(const Statement& st);
  Rewritten values(const std::vector<const Expr*>& exprs);

 private:
  std::string expr(const Expr& e, const Scope& sc, SqlType& t);
  std::string expr(const Expr& e, const Scope& sc) {
    SqlType t = SqlType::Unknown;
    return expr(e, sc, t);
  }
  std::string bind(const Expr& e, SqlType& t, bool list_ok);
  std::string internal_slot(Slot::Source source);
  std::string column(const Expr& e, const Scope& sc, SqlType& t);
  std::string function(const Expr& e, const Scope& sc, SqlType& t);
  std::string package_call(const Expr& e, const Routine& r, const Scope& sc);
  std::string window(const Window& w, const Scope& sc);
  std::string order_by(const std::vector<OrderItem>& items, const Scope& sc);
  std::string concat(const Expr& e, const Scope& sc);
  std::string concat(const std::vector<const Expr*>& operands, const Scope& sc);
  std::string cast(const Expr& e, const Scope& sc, SqlType& t);
  std::string arithmetic(const Expr& e, const Scope& sc, SqlType& t);
  std::string extract(const Expr& e, const Scope& sc);
  std::string scalar_subquery(const Query& q, const Scope& sc, SqlType& t);
  std::string conditions(const std::vector<const Expr*>& cs, const Scope& sc);

  QueryOut query(const Query& q, const Scope* outer, const BlockOpts& opts);
  QueryOut block(const Block& b, const Scope* outer, const std::vector<OrderItem>* order, const BlockOpts& opts,
                 const std::vector<OrderItem>* siblings);
  std::string star(const Expr& e, const Scope& sc, const BlockOpts& opts, std::vector<ColumnType>& cols);
  std::string from_item(const FromItem& f, Scope& sc, const Block& b);
  std::string table_name(const Name& n, std::vector<ColumnType>& cols, bool& known);
  std::string insert_value(const Expr& e, SqlType target, const Scope& sc);

  // rewrite_walk.cpp
  std::string next_name(const char* prefix);
  std::string flat_columns(const Scope& sc, std::vector<std::string>* names = nullptr);
  void flatten(Scope& sc, const std::string& table);
  void prepare_walk(const Block& b, Scope& sc, const std::string& from, const std::vector<OrderItem>* siblings,
                    WalkParts& w);
  std::string walk_from(WalkParts& w);
  std::string cond_text(WalkParts& w);
  std::string walk_form(const Expr& e, const Scope& sc, SqlType& t);

  Catalog& cat_;
  const std::vector<BindShape>& shapes_;
  std::vector<Slot> slots_;
  std::map<std::string, std::size_t> bind_slot_;      // name -> first parameter number
  std::map<Slot::Source, std::size_t> internal_slot_;
  std::vector<std::map<std::string, std::vector<ColumnType>>> ctes_;
  // Recursive subquery factoring: the query name being defined, and whether
  // its own query has referred to it.
  std::string defining_cte_;
  bool cte_refers_to_itself_ = false;
  bool in_where_ = false;
  bool qualify_ = false;  // name an unqualified column with its source
  int derived_ = 0;       // numbers the derived tables the rewriter adds
};

}  // namespace orvex::simdb::rewriting
