// Package routines inside SQL: ORA$CALL('PKG.FN[.ATTR]', args...) for
// functions, and one eponymous virtual table per table function, named
// ORA$TF$PKG$FN, whose hidden columns take the arguments.

#include <cstring>
#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/ora_error.h"
#include "simdb/front/oracle_format.h"
#include "simdb/packages/packages.h"
#include "simdb/front/sql_functions.h"

namespace orvex::simdb {

namespace {

// Lets SQL run package routines through SQLite, as a scalar function and as one virtual table per
// table function. Both ways turn SQLite values into typed arguments by the routine's parameter
// types, run the routine against the owning Database and turn its values back into SQLite results.
// For a table function, SQLite declares the columns on connect, assigns arguments to parameters
// while planning, and then runs the routine whole when a scan starts; the cursor afterwards only
// walks the stored rows. Errors leave as SQLite error messages, since a C++ exception must not
// pass through SQLite's C code.
Value to_param(sqlite3_value* v, ValueType type) {
  const int t = sqlite3_value_type(v);
  if (t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0)) return Value();
  const bool numeric = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
  auto text = [&] {
    return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
  };
  switch (type) {
    case ValueType::Number:
    case ValueType::Boolean:
      return numeric ? Value(sqlite3_value_double(v)) : Value(oracle::text_to_number(text()));
    case ValueType::DateTime:
    case ValueType::Date:
    case ValueType::Time:
      if (numeric) return Value(oracle::date_from_days(sqlite3_value_double(v)));
      return Value(oracle::to_date(text(), oracle::kDateFormat, DateTime::from_days(0)));
    default:
      return numeric ? Value(oracle::number_text(sqlite3_value_double(v))) : Value(text());
  }
}

// Empty text goes out as null, mirroring to_param, so an empty string and null are the same in
// both directions. Dates fall to the default case and leave as day counts, the form to_param reads
// back from a number.
void set_result(sqlite3_context* c, const Value& v) {
  switch (v.type()) {
    case ValueType::Null: sqlite3_result_null(c); break;
    case ValueType::Boolean: sqlite3_result_int(c, v.as_bool() ? 1 : 0); break;
    case ValueType::Number: sqlite3_result_double(c, v.as_number()); break;
    case ValueType::Text:
      // SQLITE_TRANSIENT makes SQLite copy the text at once; the Value may be a temporary that
      // dies when the caller returns.
      if (v.as_text().empty()) sqlite3_result_null(c);
      else sqlite3_result_text(c, v.as_text().data(), static_cast<int>(v.as_text().size()), SQLITE_TRANSIENT);
      break;
    default: sqlite3_result_double(c, v.as_datetime().days()); break;
  }
}

void call(sqlite3_context* c, int n, sqlite3_value** v) {
  try {
    Database& db = *static_cast<Database*>(sqlite3_user_data(c));
    const std::string name(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
    const std::size_t first = name.find('.');
    // For 'PKG.FN' there is no second dot, so second is npos and substr(0, second) below keeps the
    // whole name. For 'PKG.FN.ATTR' it cuts the name to 'PKG.FN' and leaves ATTR for the attribute
    // lookup.
    const std::size_t second = name.find('.', first + 1);
    const Routine* r = find_routine(name.substr(0, second));
    if (!r) raise(6550, "PLS-00201: identifier '" + name + "' must be declared");
    // The count excludes the routine name in v[0]. Defaults are not filled in here, so the SQL
    // must pass a value for each parameter.
    if (static_cast<std::size_t>(n - 1) != r->params.size()) raise(6553, "PLS-00306: wrong number or types of arguments in call to '" + r->name + "'");
    Args args;
    for (int i = 1; i < n; ++i) args.push_back(to_param(v[i], r->params[static_cast<std::size_t>(i - 1)].type));
    if (second != std::string::npos) {
      const std::string attr = name.substr(second + 1);
      Args values = r->object(db, args);
      // The routine's columns name the object's attributes by position. The match is
      // case-sensitive, and a name that matches none gives null.
      for (std::size_t k = 0; k < r->columns.size() && k < values.size(); ++k)
        if (r->columns[k].first == attr) return set_result(c, values[k]);
      return sqlite3_result_null(c);
    }
    set_result(c, r->function(db, args));
  } catch (const OraError& e) {
    sqlite3_result_error(c, e.what(), -1);
  } catch (const std::exception& e) {
    sqlite3_result_error(c, ora_text(600, std::string("internal error: ") + e.what()).c_str(), -1);
  }
}

// --- table functions ----------------------------------------------------

struct Module {
  Database* db;
  const Routine* routine;
};

// SQLite allocates nothing here and hands back only the base pointer, so base must stay the first
// member for the casts back to Table to hold. The same goes for Cursor.
struct Table {
  sqlite3_vtab base;
  Module* module;
};

struct Cursor {
  sqlite3_vtab_cursor base;
  Rows rows;
  Args args;
  std::size_t at = 0;
};

const char* sql_type(ValueType t) {
  switch (t) {
    case ValueType::Number: return "REAL";
    case ValueType::DateTime:
    case ValueType::Date: return "DATE";
    default: return "TEXT";
  }
}

// Declares the result columns first and the hidden ARG$0, ARG$1, ... after them. vt_best_index and
// vt_column rely on this order to turn a column number into a parameter number.
int vt_connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err) {
  auto* m = static_cast<Module*>(aux);
  std::string ddl = "CREATE TABLE x(";
  for (const auto& [name, type] : m->routine->columns) ddl += "\"" + name + "\" " + sql_type(type) + ", ";
  for (std::size_t i = 0; i < m->routine->params.size(); ++i) ddl += "\"ARG$" + std::to_string(i) + "\" HIDDEN, ";
  // Drops the trailing comma and space left by the last column.
  ddl.resize(ddl.size() - 2);
  ddl += ")";
  const int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) {
    *err = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    return rc;
  }
  auto* t = new Table();
  t->module = m;
  *out = &t->base;
  return SQLITE_OK;
}

int vt_disconnect(sqlite3_vtab* vt) {
  delete reinterpret_cast<Table*>(vt);
  return SQLITE_OK;
}

// Maps each equality on a hidden column to its parameter. With one result column, column 3 is
// parameter 2. Each parameter needs a constraint, or the statement fails with the wrong-arguments
// error.
int vt_best_index(sqlite3_vtab* vt, sqlite3_index_info* info) {
  auto* t = reinterpret_cast<Table*>(vt);
  const int ncols = static_cast<int>(t->module->routine->columns.size());
  const int nparams = static_cast<int>(t->module->routine->params.size());
  std::vector<int> slot(static_cast<std::size_t>(nparams), -1);
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    const int p = c.iColumn - ncols;
    // SQLITE_CONSTRAINT rejects only this plan, so SQLite can try another join order.
    if (p < 0 || p >= nparams || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    // An argument that another table supplies must wait for that table.
    if (!c.usable) return SQLITE_CONSTRAINT;
    slot[static_cast<std::size_t>(p)] = i;
  }
  for (int p = 0; p < nparams; ++p) {
    const int i = slot[static_cast<std::size_t>(p)];
    if (i < 0) {
      vt->zErrMsg = sqlite3_mprintf("%s", ora_text(6553, "PLS-00306: wrong number or types of arguments in call to '" +
                                                              t->module->routine->name + "'").c_str());
      return SQLITE_ERROR;
    }
    // argvIndex counts from 1 and puts the values in parameter order for vt_filter, however the
    // constraints were listed. With omit set, SQLite need not recheck the equality, which a null
    // argument would fail because null never equals null.
    info->aConstraintUsage[i].argvIndex = p + 1;
    info->aConstraintUsage[i].omit = 1;
  }
  info->estimatedCost = 10;
  info->estimatedRows = 100;
  return SQLITE_OK;
}

int vt_open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  auto* c = new Cursor();
  *out = &c->base;
  return SQLITE_OK;
}

int vt_close(sqlite3_vtab_cursor* cur) {
  delete reinterpret_cast<Cursor*>(cur);
  return SQLITE_OK;
}

// SQLite may call this again on an open cursor, for example once per outer row of a join, so
// arguments, rows and position are all replaced.
int vt_filter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  auto* t = reinterpret_cast<Table*>(cur->pVtab);
  const Routine& r = *t->module->routine;
  try {
    c->args.clear();
    for (int i = 0; i < argc; ++i) c->args.push_back(to_param(argv[i], r.params[static_cast<std::size_t>(i)].type));
    // The routine gets a copy because it takes its arguments by non-const reference; c->args keeps
    // the values that the hidden columns report.
    Args args = c->args;
    c->rows = r.table(*t->module->db, args);
    c->at = 0;
    return SQLITE_OK;
  } catch (const std::exception& e) {
    // Frees an earlier message before its pointer is overwritten.
    sqlite3_free(cur->pVtab->zErrMsg);
    cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
    return SQLITE_ERROR;
  }
}

int vt_next(sqlite3_vtab_cursor* cur) {
  ++reinterpret_cast<Cursor*>(cur)->at;
  return SQLITE_OK;
}

int vt_eof(sqlite3_vtab_cursor* cur) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  return c->at >= c->rows.size();
}

int vt_column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
  auto* c = reinterpret_cast<Cursor*>(cur);
  const std::size_t k = static_cast<std::size_t>(col);
  const std::vector<Value>& row = c->rows[c->at];
  if (k < row.size()) {
    set_result(ctx, row[k]);
  } else {
    // Past the stored row, a column is either a hidden argument or a value the row lacks, which
    // reads as null. With one result column, column 1 gives p = 0, the first argument.
    const std::size_t ncols = reinterpret_cast<Table*>(cur->pVtab)->module->routine->columns.size();
    const std::size_t p = k - ncols;
    if (k >= ncols && p < c->args.size()) set_result(ctx, c->args[p]);
    else sqlite3_result_null(ctx);
  }
  return SQLITE_OK;
}

int vt_rowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
  *rowid = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cur)->at + 1);
  return SQLITE_OK;
}

sqlite3_module make_module() {
  sqlite3_module m;
  // Zeroing leaves the callbacks not set below null, which SQLite takes as not implemented.
  std::memset(&m, 0, sizeof m);
  m.iVersion = 0;
  m.xCreate = nullptr;  // eponymous only
  m.xConnect = vt_connect;
  m.xBestIndex = vt_best_index;
  m.xDisconnect = vt_disconnect;
  m.xDestroy = vt_disconnect;
  m.xOpen = vt_open;
  m.xClose = vt_close;
  m.xFilter = vt_filter;
  m.xNext = vt_next;
  m.xEof = vt_eof;
  m.xColumn = vt_column;
  m.xRowid = vt_rowid;
  return m;
}

// SQLite keeps the pointer to this structure rather than a copy, so it must outlive the
// connections that use it.
const sqlite3_module kModule = make_module();

void free_module(void* p) { delete static_cast<Module*>(p); }

}  // namespace

// The Database is borrowed and must outlive its use by the connection. Each Module belongs to
// SQLite, which releases it through free_module.
void register_package_bridge(sqlite3* db, Database* owner) {
  sqlite3_create_function_v2(db, "ORA$CALL", -1, SQLITE_UTF8, owner, call, nullptr, nullptr, nullptr);
  for (const Routine* r : table_functions()) {
    // DBMS_XPLAN.DISPLAY becomes ORA$TF$DBMS_XPLAN$DISPLAY, since an unquoted dot would split the
    // name into schema and table.
    std::string name = "ORA$TF$" + r->qualified;
    for (char& ch : name)
      if (ch == '.') ch = '$';
    sqlite3_create_module_v2(db, name.c_str(), &kModule, new Module{owner, r}, free_module);
  }
}

}  // namespace orvex::simdb
