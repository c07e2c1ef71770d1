#pragma once
// The statement front: turns an Oracle statement into SQLite text. It works
// on the syntax tree, so literals, quoted names and comments are never
// touched, and it infers each result column's type so that dates come back
// as dates. The rewrites it knows form a closed list; anything else fails
// with an error that names the construct.

#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"
#include "simdb/front/sql_ast.h"

namespace orvex::simdb {

// Date is Oracle's DATE (whole seconds), Timestamp its TIMESTAMP (to the
// microsecond), both REAL days; Interval is INTERVAL DAY TO SECOND, a whole
// number of microseconds.
enum class SqlType { Unknown, Number, Text, Date, Timestamp, Interval };

struct ColumnType {
  std::string name;
  SqlType type = SqlType::Unknown;
};

// What the rewriter needs to know of the database.
class Catalog {
 public:
  virtual ~Catalog() = default;
  // Columns of a table or view (owner empty: the main database); nullptr
  // when there is no such object.
  virtual const std::vector<ColumnType>* columns(const std::string& owner, const std::string& name) = 0;
  // An attached database holds this owner's objects.
  virtual bool is_owner(const std::string& name) = 0;
};

enum class BindKind { Number, Text, Date, TextList };

// The kind of a bound value the statement will run with; a text list's
// element count shapes the text (one parameter per element).
struct BindShape {
  std::string name;  // upper case, without ":"
  BindKind kind = BindKind::Text;
  std::size_t count = 1;
};

// Where the value of SQLite parameter ?k comes from (slots[k - 1]).
struct Slot {
  enum Source { Bind, Now, NowStamp, User } source = Bind;
  std::string name;         // Bind: its name
  std::size_t element = 0;  // Bind of a text list: the element
};

struct Rewritten {
  enum Kind { Query, Dml, Ddl, Commit } kind = Query;
  std::string sql;
  std::vector<Slot> slots;
  std::vector<ColumnType> columns;  // Query: result columns with Oracle's names
};

Rewritten rewrite(const ast::Statement& statement, Catalog& catalog, const std::vector<BindShape>& binds);
// Parses and rewrites one SQL statement.
Rewritten rewrite_sql(std::string_view sql, Catalog& catalog, const std::vector<BindShape>& binds);
// `SELECT e1, e2, ...` for values a PL/SQL block needs.
Rewritten rewrite_values(const std::vector<const ast::Expr*>& exprs, Catalog& catalog,
                         const std::vector<BindShape>& binds);

SqlType sql_type_of_declared(std::string_view declared);  // "DATE" -> Date, "REAL" -> Number, ...
// How a value of the type reaches the host: dates and timestamps as
// DateTime, numbers as Number, the rest (intervals as their text) as Text.
ValueType host_type(SqlType t);

}  // namespace orvex::simdb
