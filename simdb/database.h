#pragma once
// The simulated Oracle: SQLite with the schema of Oracle's views, Oracle's
// functions and the statement front. Statements are Oracle SQL text; the
// front rewrites each once (the rewrite and the prepared statement are kept
// by text), binds the values by name and types the result columns, so dates
// come back as dates.
//
// Settings live in SIM$SETTING and are read at every statement; the current
// session's row of GV$SESSION follows them.

#include <sqlite3.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/runtime/value.h"
#include "simdb/ora_error.h"
#include "simdb/front/sql_rewrite.h"

namespace orvex::simdb {

// A value bound to `:name`. A text list expands into one value per element
// (`IN (:as_list)`). An empty text is bound as null.
struct Bind {
  std::string name;
  BindKind kind = BindKind::Text;
  Value value;
  std::vector<Value> list;

  static Bind number(std::string name, Value v);
  static Bind text(std::string name, Value v);
  static Bind date(std::string name, Value v);
  static Bind text_list(std::string name, std::vector<Value> elements);
};

// An in/out variable of an anonymous block; its value's type gives the
// type it is bound with (a null binds as text).
struct Var {
  std::string name;
  Value value;
};

struct ResultColumn {
  std::string name;
  ValueType type = ValueType::Text;  // Number, Text or DateTime
};

class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void columns(const std::vector<ResultColumn>& cols) = 0;
  virtual void row(std::vector<Value>&& values) = 0;
};

struct Result {
  std::vector<ResultColumn> columns;
  std::vector<std::vector<Value>> rows;
};

class Database {
 public:
  // Opens in memory (path empty or ":memory:") or on a file. A database in
  // memory, or a file that does not exist yet (or is empty), gets the schema
  // and the empty instance (settings, DUAL, V$DATABASE, instance 1, the
  // current session's row); a new file is built beside its place and moved
  // there whole, so a creation that fails leaves nothing (ORA-01119 names
  // why). An existing file is opened as it is, and must be one made here,
  // whole (ORA-01122 otherwise, naming a file that is not ours, truncated
  // or corrupt). A file is this process's while the database is open: a
  // lock another process holds is waited for a few seconds, then ORA-00054
  // names it. `now`, when given, fixes the clock behind SYSDATE. Throws
  // OraError.
  static std::unique_ptr<Database> open(const std::string& path = "", std::optional<DateTime> now = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }

  // A query: the columns, then each row, go to the sink. Throws OraError.
  void query(std::string_view sql, const std::vector<Bind>& binds, ResultSink& sink);
  Result query(std::string_view sql, const std::vector<Bind>& binds = {});
  // Any statement: DML, DDL, COMMIT, or an anonymous PL/SQL block, which
  // reads and writes the variables by name. Throws OraError.
  void execute(std::string_view sql, std::vector<Var>& vars);
  void execute(std::string_view sql, const std::vector<Bind>& binds = {});

  // Another owner's objects: an attached database of that owner's name (in
  // memory for a database in memory, else a file beside the main one).
  // Attached owners are remembered and attached again when a file reopens.
  void attach(const std::string& owner, const std::string& path = "");
  bool is_attached(const std::string& owner) const;

  // Rows written when first needed, in groups written in their order: just
  // before the first statement that reads or writes one of a group's
  // `tables` (directly or through a view) runs, that group's `write` runs on
  // this database's connection, after every group before it not written yet.
  // So each group is written on the rows of those before it, as when all are
  // written at once, and a table is whole once the last group that names it
  // is written. Throws std::logic_error when rows are deferred already.
  struct DeferredGroup {
    std::vector<std::string> tables;
    std::function<void(sqlite3*)> write;
  };
  void defer_rows(std::vector<DeferredGroup> groups);

  std::string setting(const std::string& name);
  void set_setting(const std::string& name, const std::string& value);
  // The clock behind SYSDATE: the setting "now", else the wall clock.
  DateTime now();
  // Fixes that clock at `t` (the setting "now", to the second).
  void set_clock(DateTime t);

  // Settings as read at the start of the running statement (for SYS_CONTEXT).
  const std::map<std::string, std::string>& current_settings() const { return settings_; }
  DateTime statement_now() const { return now_; }
  // How many statement texts the front has rewritten (each text once).
  std::size_t rewrite_count() const { return rewrites_; }

 private:
  Database() = default;
  struct Prepared;
  class Catalog;

  // Opens `path` ("" in memory); `fresh`: it is empty and gets the schema.
  static std::unique_ptr<Database> connect(const std::string& path, bool fresh, std::optional<DateTime> now);
  static void create_file(const std::string& path, bool replace, std::optional<DateTime> now);
  void hold_file(bool fresh);
  // The schema for a fresh database, else the owners and clock of the file;
  // then the settings and the session's own row.
  void start(bool fresh, std::optional<DateTime> now);
  [[noreturn]] void damaged();
  void init_schema(std::optional<DateTime> now);
  void begin_statement();
  void read_settings(std::map<std::string, std::string>& out);
  void sync_session(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after);
  Prepared& prepare(std::string_view sql, const std::vector<Bind>& binds, std::unique_ptr<Prepared>& temp);
  void bind_slots(Prepared& p, const std::vector<Bind>& binds);
  void run(Prepared& p, ResultSink* sink);
  // Runs an already rewritten statement (the values a PL/SQL block needs).
  Result run_rewritten(const Rewritten& rw, const std::vector<Bind>& binds);
  simdb::Catalog& catalog();
  static int note_access(void* self, int action, const char* table, const char* column, const char* schema,
                         const char* view);
  void write_deferred_rows();
  void clear_caches();
  [[noreturn]] void fail(int rc);

  friend void run_block(Database& db, std::string_view sql, std::vector<Var>& vars);
  friend class BlockRunner;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<Catalog> catalog_;
  std::map<std::string, std::string> settings_;
  std::map<std::string, std::string> applied_;
  DateTime now_;
  DateTime now_stamp_;
  int schema_version_ = -1;
  std::size_t rewrites_ = 0;
  sqlite3_stmt* settings_stmt_ = nullptr;
  sqlite3_stmt* schema_stmt_ = nullptr;
  std::list<std::pair<std::string, std::unique_ptr<Prepared>>> lru_;
  std::unordered_map<std::string, decltype(lru_)::iterator> cache_;
  std::map<std::string, std::string> attached_;
  struct DeferredRows {
    std::map<std::string, std::size_t> last_group;  // upper-case table -> the last group naming it
    std::vector<std::function<void(sqlite3*)>> writes;
    std::size_t written = 0;  // groups written
    std::size_t needed = 0;   // groups the statement being prepared needs written
  };
  std::unique_ptr<DeferredRows> deferred_;
};

// Turns an SQLite failure into Oracle's number and text (no such table ->
// ORA-00942, no such column -> ORA-00904, ...).
OraError ora_error_from_sqlite(int rc, std::string_view message);

}  // namespace orvex::simdb
