#include "simdb/database.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "simdb/front/oracle_format.h"
#include "simdb/schema_files.h"
#include "simdb/front/sim_functions.h"
#include "simdb/front/sql_functions.h"
#include "simdb/front/sql_parser.h"

namespace orvex::simdb {

void run_block(Database& db, std::string_view sql, std::vector<Var>& vars);

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string bind_name(std::string_view name) {
  if (!name.empty() && name[0] == ':') name.remove_prefix(1);
  return upper(name);
}

// The settings and their values in an empty database.
const std::pair<const char*, const char*> kDefaultSettings[] = {
    {"now", ""},          {"db_version", "19"},     {"dbid", "1432998761"},     {"inst_id", "1"},
    {"sid", "1187"},      {"serial", "23417"},      {"user", "SYSTEM"},         {"schema", "SYSTEM"},
    {"terminal", "DBA-PC01"}, {"host", "CORP\\DBA-PC01"}, {"module", "Orvex - Tarsel"}, {"os_user", "dba"},
};

const char* const kSessionKeys[] = {"inst_id", "sid", "serial", "user", "schema", "terminal", "host", "module", "os_user"};

// The instances' VERSION for the db_version setting: a release's number
// alone stands for its last patch set ("10" is 10.2.0.5.0, "19" 19.0.0.0.0);
// a dotted version is Oracle's five numbers, the missing ones 0 ("10.2.0.5"
// is 10.2.0.5.0).
std::string version_text(const std::string& v) {
  if (v == "10") return "10.2.0.5.0";
  if (v == "11") return "11.2.0.4.0";
  if (v == "12") return "12.2.0.1.0";
  std::string text = v;
  for (auto parts = std::count(v.begin(), v.end(), '.') + 1; parts < 5; ++parts) text += ".0";
  return text;
}

// The first word of a statement, skipping blanks and comments.
std::string first_word(std::string_view s) {
  std::size_t i = 0;
  for (;;) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (s.compare(i, 2, "--") == 0) {
      const std::size_t nl = s.find('\n', i);
      i = nl == std::string_view::npos ? s.size() : nl + 1;
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
    } else {
      break;
    }
  }
  std::size_t j = i;
  while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
  return upper(s.substr(i, j - i));
}

bool is_block(std::string_view sql) {
  const std::string w = first_word(sql);
  return w == "BEGIN" || w == "DECLARE";
}

class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
      throw ora_error_from_sqlite(sqlite3_errcode(db), sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(st_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& text(int i, const std::string& v) {
    if (v.empty()) sqlite3_bind_null(st_, i);
    else sqlite3_bind_text(st_, i, v.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& number(int i, const std::string& v) {
    double d = 0;
    if (oracle::parse_number(v, d)) sqlite3_bind_double(st_, i, d);
    else sqlite3_bind_null(st_, i);
    return *this;
  }
  Stmt& real(int i, double d) {
    sqlite3_bind_double(st_, i, d);
    return *this;
  }
  void run() {
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw ora_error_from_sqlite(rc, sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw ora_error_from_sqlite(rc, msg);
  }
}

DateTime wall_clock() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  localtime_r(&tv.tv_sec, &tm);
  return DateTime::from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                              static_cast<int>(tv.tv_usec));
}

std::string quote_ident(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

// --- binds --------------------------------------------------------------

Bind Bind::number(std::string name, Value v) { return Bind{std::move(name), BindKind::Number, std::move(v), {}}; }
Bind Bind::text(std::string name, Value v) { return Bind{std::move(name), BindKind::Text, std::move(v), {}}; }
Bind Bind::date(std::string name, Value v) { return Bind{std::move(name), BindKind::Date, std::move(v), {}}; }
Bind Bind::text_list(std::string name, std::vector<Value> elements) {
  return Bind{std::move(name), BindKind::TextList, Value(), std::move(elements)};
}

// --- errors -------------------------------------------------------------

OraError ora_error_from_sqlite(int rc, std::string_view message) {
  int code = 0;
  std::string text;
  // Oracle's own errors raised inside functions pass through.
  const std::size_t ora = message.find("ORA-");
  if (ora != std::string_view::npos && parse_ora_text(message.substr(ora), code, text)) return OraError(code, text);
  auto after = [&](std::string_view prefix, std::string& rest) {
    const std::size_t at = message.find(prefix);
    if (at == std::string_view::npos) return false;
    rest = std::string(message.substr(at + prefix.size()));
    return true;
  };
  auto quoted_parts = [](const std::string& name) {
    std::string out, part;
    for (char c : name + ".") {
      if (c == '.') {
        out += (out.empty() ? "\"" : ".\"") + upper(part) + "\"";
        part.clear();
      } else {
        part += c;
      }
    }
    return out;
  };
  std::string rest;
  if (after("no such table: ", rest)) {
    if (rest.rfind("main.", 0) == 0) rest.erase(0, 5);
    return OraError(942, "table or view " + quoted_parts(rest) + " does not exist");
  }
  if (after("no such column: ", rest)) return OraError(904, quoted_parts(rest) + ": invalid identifier");
  if (after("no such function: ", rest)) return OraError(904, quoted_parts(rest) + ": invalid identifier");
  if (after("wrong number of arguments to function ", rest)) return OraError(909, "invalid number of arguments");
  if (after("ambiguous column name: ", rest)) return OraError(918, "column ambiguously defined");
  if (after("UNIQUE constraint failed", rest) || after("PRIMARY KEY constraint failed", rest))
    return OraError(1, "unique constraint violated");
  if (after("NOT NULL constraint failed: ", rest)) return OraError(1400, "cannot insert NULL into (" + quoted_parts(rest) + ")");
  if (after("already exists", rest)) return OraError(955, "name is already used by an existing object");
  if (after("misuse of aggregate", rest)) return OraError(934, "group function is not allowed here");
  if (after("misuse of window function", rest)) return OraError(30483, "window  functions are not allowed here");
  if (after("ORDER BY term does not match any column", rest))
    return OraError(1785, "ORDER BY item must be the number of a SELECT-list expression");
  if (after("sub-select returns", rest)) return OraError(913, "too many values");
  if (after("row value misused", rest)) return OraError(920, "invalid relational operator");
  if (after("datatype mismatch", rest)) return OraError(932, "inconsistent datatypes");
  if (after("SELECTs to the left and right of", rest))
    return OraError(1789, "query block has incorrect number of result columns");
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return OraError(54, "resource busy and acquire with NOWAIT specified");
  if (rc == SQLITE_CANTOPEN) return OraError(27041, "unable to open file");
  if (rc == SQLITE_READONLY) return OraError(16000, "database or pluggable database open for read-only access");
  if (rc == SQLITE_FULL || rc == SQLITE_IOERR) return OraError(27072, "File I/O error (" + std::string(message) + ")");
  if (rc == SQLITE_CORRUPT) return OraError(1578, "ORACLE data block corrupted (" + std::string(message) + ")");
  return OraError(900, "invalid SQL statement (" + std::string(message) + ")");
}

// --- catalog ------------------------------------------------------------

class Database::Catalog : public simdb::Catalog {
 public:
  explicit Catalog(Database& db) : db_(db) {}
  const std::vector<ColumnType>* columns(const std::string& owner, const std::string& name) override {
    const std::string key = owner + "." + upper(name);
    auto it = tables_.find(key);
    if (it != tables_.end()) return &it->second;
    const std::string sql = "PRAGMA " + (owner.empty() ? std::string() : quote_ident(owner) + ".") +
                            "table_info(" + quote_ident(name) + ")";
    sqlite3_stmt* st = nullptr;
    std::vector<ColumnType> cols;
    if (sqlite3_prepare_v2(db_.db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const char* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        cols.push_back({n ? n : "", sql_type_of_declared(t ? t : "")});
      }
    }
    sqlite3_finalize(st);
    if (cols.empty()) return nullptr;
    return &(tables_[key] = std::move(cols));
  }
  bool is_owner(const std::string& name) override { return db_.is_attached(name); }
  void clear() { tables_.clear(); }

 private:
  Database& db_;
  std::map<std::string, std::vector<ColumnType>> tables_;
};

// --- prepared statements ------------------------------------------------

struct Database::Prepared {
  Rewritten rw;
  sqlite3_stmt* stmt = nullptr;
  std::vector<ResultColumn> cols;
  std::vector<char> date;  // per column: numbers are dates
  bool busy = false;
  ~Prepared() { sqlite3_finalize(stmt); }
};

namespace {

// Marks a statement in use and resets it afterwards, whatever happens.
struct InUse {
  explicit InUse(sqlite3_stmt* s, bool& busy) : st(s), flag(busy) { flag = true; }
  ~InUse() {
    if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    flag = false;
  }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;
  sqlite3_stmt* st;
  bool& flag;
};

constexpr std::size_t kCacheSize = 256;

// The mark of the files this program makes, in the file's header ("ORVX").
constexpr int kApplicationId = 0x4F525658;
// How long opening a file waits for the lock another process holds on it.
constexpr int kLockWaitSeconds = 3;

// Process-wide: SQLite's allocation statistics take a lock on every
// allocation, and nothing here reads them. Must precede SQLite's start.
void configure_sqlite() {
  static const bool done = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // too late is no fault: a little slower
    return true;
  }();
  (void)done;
}

}  // namespace

// --- opening ------------------------------------------------------------

std::unique_ptr<Database> Database::open(const std::string& path, std::optional<DateTime> now) {
  configure_sqlite();
  if (path.empty() || path == ":memory:") return connect("", true, now);
  struct stat sb{};
  if (stat(path.c_str(), &sb) != 0) {
    if (errno != ENOENT) raise(27041, "unable to open file " + path + ": " + std::strerror(errno));
    create_file(path, false, now);
  } else if (S_ISDIR(sb.st_mode)) {
    raise(27041, "unable to open file " + path + ": " + std::strerror(EISDIR));
  } else if (sb.st_size == 0) {
    // Empty, as a new temporary file is: a new database in its place.
    create_file(path, true, now);
  }
  return connect(path, false, now);
}

// A new file is built under a name of its own in the same folder and moved
// into place once it is whole: a creation that fails (a full disk) leaves
// no half-made file that every later run would refuse. A missing file is
// linked into place, so that one another process made meanwhile is kept
// and opened; an empty one is replaced.
void Database::create_file(const std::string& path, bool replace, std::optional<DateTime> now) {
  const auto failed = [&](const std::string& why) {
    raise(1119, "error in creating database file '" + path + "': " + why);
  };
  std::string building = path + ".new-XXXXXX";
  const int fd = mkstemp(building.data());
  if (fd < 0) failed(std::strerror(errno));
  close(fd);
  const auto discard = [&] {
    std::remove(building.c_str());
    std::remove((building + "-journal").c_str());
  };
  try {
    connect(building, true, now);
  } catch (const OraError& e) {
    discard();
    failed(e.what());
  }
  // The file is whole and closed: what the journal holds is no longer needed.
  std::remove((building + "-journal").c_str());
  if (!replace && link(building.c_str(), path.c_str()) == 0) {
    std::remove(building.c_str());
  } else if (!replace && errno == EEXIST) {
    discard();
  } else if (std::rename(building.c_str(), path.c_str()) != 0) {
    const int err = errno;
    discard();
    failed(std::strerror(err));
  }
}

std::unique_ptr<Database> Database::connect(const std::string& path, bool fresh, std::optional<DateTime> now) {
  std::unique_ptr<Database> db(new Database());
  const bool memory = path.empty();
  db->path_ = path;
  // One thread uses a database: its connection needs no lock of its own.
  // (Attached owners' files are created by the same flags.)
  const int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &db->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const int err = db->db_ ? sqlite3_system_errno(db->db_) : 0;
    if (!memory && err != 0) raise(27041, "unable to open file " + path + ": " + std::strerror(err));
    const std::string msg = db->db_ ? sqlite3_errmsg(db->db_) : "cannot open";
    throw ora_error_from_sqlite(rc, msg + " (" + path + ")");
  }
  if (!memory) db->hold_file(fresh);
  // A double-quoted name is always a name, never a string.
  sqlite3_db_config(db->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_extended_result_codes(db->db_, 0);
  db->catalog_ = std::make_unique<Catalog>(*db);
  register_oracle_functions(db->db_, db.get());
  register_package_bridge(db->db_, db.get());
  register_xml_table(db->db_);
  register_sim_functions(db->db_);
  try {
    db->start(fresh, now);
  } catch (const OraError& e) {
    // Damage the first reads meet is the file's.
    if (!memory && e.code() == 1578) db->damaged();
    throw;
  }
  return db;
}

void Database::start(bool fresh, std::optional<DateTime> now) {
  if (fresh) {
    init_schema(now);
  } else {
    // What the session's row and the instances follow now, before the
    // clock is set: that statement brings them in line.
    read_settings(applied_);
    // Owners attached when the file was last used.
    std::vector<std::pair<std::string, std::string>> owners;
    {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, "SELECT NAME, PATH FROM SIM$OWNER", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
          const char* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          owners.emplace_back(n ? n : "", p ? p : "");
        }
      }
      sqlite3_finalize(st);
    }
    for (const auto& [owner, file] : owners) attach(owner, file);
    if (now) set_clock(*now);
  }
  read_settings(applied_);
  begin_statement();
  // The current session's row exists whatever the file held.
  sync_session(settings_, settings_);
}

Database::~Database() {
  lru_.clear();
  cache_.clear();
  sqlite3_finalize(settings_stmt_);
  sqlite3_finalize(schema_stmt_);
  sqlite3_close_v2(db_);
}

// A file serves one process at a time, as its settings (the clock, the
// current session) are the file's: the connection takes the file's lock and
// keeps it until it closes. A lock another process holds is waited for a
// few seconds. A file that exists must be one this program made.
void Database::hold_file(bool fresh) {
  sqlite3_busy_timeout(db_, kLockWaitSeconds * 1000);
  exec(db_, "PRAGMA locking_mode = EXCLUSIVE");
  const auto not_ours = [&] {
    raise(1122, "database file failed verification check: " + path_ + " is not a simulated database made by orvex");
  };
  int rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_BUSY)
    raise(54, "resource busy: another process holds the lock on " + path_ + " (waited " +
                  std::to_string(kLockWaitSeconds) + " seconds)");
  if (rc == SQLITE_NOTADB) not_ours();
  if (rc == SQLITE_CORRUPT) damaged();
  if (rc != SQLITE_OK) throw ora_error_from_sqlite(rc, sqlite3_errmsg(db_));
  int id = 0;
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) id = sqlite3_column_int(st, 0);
  std::string message = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  // Raising leaves the transaction to the connection's closing.
  if (rc == SQLITE_NOTADB || (rc == SQLITE_ROW && !fresh && id != kApplicationId)) not_ours();
  if (rc == SQLITE_CORRUPT) damaged();
  if (rc != SQLITE_ROW) throw ora_error_from_sqlite(rc, message);
  if (!fresh) {
    // Reading the schema reads the pages that describe every table.
    rc = sqlite3_prepare_v2(db_, "SELECT NAME, VALUE FROM SIM$SETTING", -1, &st, nullptr);
    message = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc == SQLITE_CORRUPT) damaged();
    if (rc != SQLITE_OK) throw ora_error_from_sqlite(rc, message);
  }
  exec(db_, "COMMIT");
}

// A file of ours that SQLite finds damaged: shorter than its header says
// (cut off as it was written or copied), or corrupt.
void Database::damaged() {
  const std::string prefix = "database file failed verification check: " + path_;
  unsigned char header[100] = {};
  struct stat sb{};
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  const bool read = f && std::fread(header, 1, sizeof header, f) == sizeof header && stat(path_.c_str(), &sb) == 0;
  if (f) std::fclose(f);
  if (read) {
    const auto be = [&](int at, int n) {
      std::uint64_t v = 0;
      for (int i = 0; i < n; ++i) v = v << 8 | header[at + i];
      return v;
    };
    const std::uint64_t page_size = be(16, 2) == 1 ? 65536 : be(16, 2);
    // The page count in the header holds when it was written with the
    // change counter it stands beside.
    const std::uint64_t pages = be(92, 4) == be(24, 4) ? be(28, 4) : 0;
    const auto size = static_cast<std::uint64_t>(sb.st_size);
    if (size < pages * page_size)
      raise(1122, prefix + " is truncated: " + std::to_string(size) + " of its " + std::to_string(pages * page_size) +
                      " bytes");
  }
  raise(1122, prefix + " is corrupt (" + sqlite3_errmsg(db_) + ")");
}

void Database::init_schema(std::optional<DateTime> now) {
  exec(db_, "BEGIN");
  try {
    exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    for (const auto& [name, sql] : schema_files) exec(db_, sqlite_ddl(sql).c_str());
    for (const auto& [name, value] : kDefaultSettings) {
      std::string v = value;
      if (std::strcmp(name, "now") == 0 && now) v = oracle::date_to_char(*now, "YYYY-MM-DD HH24:MI:SS");
      Stmt(db_, "INSERT INTO SIM$SETTING (NAME, VALUE) VALUES (?1, ?2)").text(1, name).text(2, v).run();
    }
    const DateTime t = now ? *now : wall_clock();
    exec(db_, "INSERT INTO DUAL (DUMMY) VALUES ('X')");
    Stmt(db_,
         "INSERT INTO \"V$DATABASE\" (DBID, NAME, DB_UNIQUE_NAME, CREATED, RESETLOGS_TIME, LOG_MODE, OPEN_MODE, "
         "DATABASE_ROLE, PLATFORM_NAME, FORCE_LOGGING, FLASHBACK_ON, CDB, CON_ID) VALUES (?1, 'ORVX', 'ORVX', ?2, "
         "?2, 'ARCHIVELOG', 'READ WRITE', 'PRIMARY', 'Linux x86 64-bit', 'NO', 'NO', 'NO', 0)")
        .number(1, "1432998761")
        .real(2, t.date_part().add_days(-400).days())
        .run();
    Stmt(db_,
         "INSERT INTO \"GV$INSTANCE\" (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, HOST_NAME, VERSION, STARTUP_TIME, "
         "STATUS, PARALLEL, \"THREAD#\", ARCHIVER, LOGINS, DATABASE_STATUS, INSTANCE_ROLE, ACTIVE_STATE, CON_ID) "
         "VALUES (1, 1, 'ORVX1', 'orvxdb01', ?1, ?2, 'OPEN', 'NO', 1, 'STARTED', 'ALLOWED', 'ACTIVE', "
         "'PRIMARY_INSTANCE', 'NORMAL', 0)")
        .text(1, version_text("19"))
        .real(2, t.add_days(-30).days())
        .run();
    exec(db_, "COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// --- settings -----------------------------------------------------------

void Database::read_settings(std::map<std::string, std::string>& out) {
  if (!settings_stmt_ &&
      sqlite3_prepare_v3(db_, "SELECT NAME, VALUE FROM SIM$SETTING", -1, SQLITE_PREPARE_PERSISTENT, &settings_stmt_,
                         nullptr) != SQLITE_OK)
    throw ora_error_from_sqlite(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  out.clear();
  for (const auto& [name, value] : kDefaultSettings) out[name] = value;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(settings_stmt_)) == SQLITE_ROW) {
    const char* n = reinterpret_cast<const char*>(sqlite3_column_text(settings_stmt_, 0));
    const char* v = reinterpret_cast<const char*>(sqlite3_column_text(settings_stmt_, 1));
    if (n) out[n] = v ? v : "";
  }
  sqlite3_reset(settings_stmt_);
  if (rc != SQLITE_DONE) throw ora_error_from_sqlite(rc, sqlite3_errmsg(db_));
}

std::string Database::setting(const std::string& name) {
  std::map<std::string, std::string> s;
  read_settings(s);
  auto it = s.find(name);
  return it == s.end() ? "" : it->second;
}

void Database::set_setting(const std::string& name, const std::string& value) {
  Stmt(db_, "INSERT OR REPLACE INTO SIM$SETTING (NAME, VALUE) VALUES (?1, ?2)").text(1, name).text(2, value).run();
  begin_statement();
}

namespace {

// The setting "now": 'YYYY-MM-DD HH24:MI:SS' (seconds or the time may be
// left out); empty for the wall clock.
DateTime clock_of(const std::string& v) {
  if (v.empty()) return wall_clock();
  const char* formats[] = {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD HH24:MI", "YYYY-MM-DD"};
  for (const char* f : formats) {
    try {
      return oracle::to_date(v, f, DateTime());
    } catch (const OraError&) {
    }
  }
  raise(1861, "literal does not match format string (SIM$SETTING now: " + v + ")");
}

}  // namespace

void Database::set_clock(DateTime t) { set_setting("now", oracle::date_to_char(t, "YYYY-MM-DD HH24:MI:SS")); }

DateTime Database::now() {
  std::map<std::string, std::string> s;
  read_settings(s);
  return clock_of(s["now"]);
}

// Brings the current session's row, the instances' version and the DBID in
// line with the settings.
void Database::sync_session(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after) {
  auto get = [](const std::map<std::string, std::string>& m, const char* k) {
    auto it = m.find(k);
    return it == m.end() ? std::string() : it->second;
  };
  Stmt update(db_,
              "UPDATE \"GV$SESSION\" SET INST_ID = ?1, SID = ?2, \"SERIAL#\" = ?3, USERNAME = ?4, SCHEMANAME = ?5, "
              "TERMINAL = ?6, MACHINE = ?7, MODULE = ?8, OSUSER = ?9 WHERE INST_ID = ?10 AND SID = ?11");
  update.number(1, get(after, "inst_id")).number(2, get(after, "sid")).number(3, get(after, "serial"));
  update.text(4, get(after, "user")).text(5, get(after, "schema")).text(6, get(after, "terminal"));
  update.text(7, get(after, "host")).text(8, get(after, "module")).text(9, get(after, "os_user"));
  update.number(10, get(before, "inst_id")).number(11, get(before, "sid"));
  update.run();
  if (sqlite3_changes(db_) == 0) {
    Stmt insert(db_,
                "INSERT INTO \"GV$SESSION\" (INST_ID, SADDR, SID, \"SERIAL#\", AUDSID, \"USER#\", USERNAME, COMMAND, "
                "STATUS, SERVER, \"SCHEMA#\", SCHEMANAME, OSUSER, PROCESS, MACHINE, PORT, TERMINAL, PROGRAM, TYPE, "
                "MODULE, LOGON_TIME, LAST_CALL_ET, PDML_ENABLED, FAILOVER_TYPE, FAILOVER_METHOD, FAILED_OVER, "
                "RESOURCE_CONSUMER_GROUP, PDML_STATUS, PDDL_STATUS, PQ_STATUS, BLOCKING_SESSION_STATUS, "
                "FINAL_BLOCKING_SESSION_STATUS, \"SEQ#\", \"EVENT#\", EVENT, P1TEXT, P1, P2TEXT, P2, WAIT_CLASS_ID, "
                "\"WAIT_CLASS#\", WAIT_CLASS, WAIT_TIME, SECONDS_IN_WAIT, WAIT_TIME_MICRO, STATE, SERVICE_NAME, "
                "SQL_TRACE, CON_ID) VALUES (?1, '000000008F3A2C10', ?2, ?3, 3852741, 5, ?4, 3, 'ACTIVE', "
                "'DEDICATED', 5, ?5, ?9, '10244:7716', ?7, 52114, ?6, 'Orvex.exe', 'USER', ?8, ?10, 0, 'NO', "
                "'NONE', 'NONE', 'NO', 'OTHER_GROUPS', 'DISABLED', 'ENABLED', 'ENABLED', 'NO HOLDER', 'NO HOLDER', "
                "1, 358, 'SQL*Net message to client', 'driver id', 1413697536, '#bytes', 1, 2000153315, 7, "
                "'Network', -1, 0, 2, 'WAITED SHORT TIME', 'SYS$USERS', 'DISABLED', 0)");
    insert.number(1, get(after, "inst_id")).number(2, get(after, "sid")).number(3, get(after, "serial"));
    insert.text(4, get(after, "user")).text(5, get(after, "schema")).text(6, get(after, "terminal"));
    insert.text(7, get(after, "host")).text(8, get(after, "module")).text(9, get(after, "os_user"));
    insert.real(10, now_.days());
    insert.run();
  }
  if (get(before, "db_version") != get(after, "db_version"))
    Stmt(db_, "UPDATE \"GV$INSTANCE\" SET VERSION = ?1").text(1, version_text(get(after, "db_version"))).run();
  if (get(before, "dbid") != get(after, "dbid"))
    Stmt(db_, "UPDATE \"V$DATABASE\" SET DBID = ?1").number(1, get(after, "dbid")).run();
}

void Database::begin_statement() {
  read_settings(settings_);
  bool changed = settings_["db_version"] != applied_["db_version"] || settings_["dbid"] != applied_["dbid"];
  for (const char* k : kSessionKeys) changed = changed || settings_[k] != applied_[k];
  now_stamp_ = clock_of(settings_["now"]);
  // Oracle's DATE holds whole seconds.
  now_ = DateTime::from_micros(now_stamp_.micros() - now_stamp_.microsecond());
  if (changed) {
    // The session's own row and the instance's and database's move: rows
    // still deferred are written first, from the rows they were laid out on.
    if (deferred_) {
      deferred_->needed = deferred_->writes.size();
      write_deferred_rows();
    }
    sync_session(applied_, settings_);
    applied_ = settings_;
  }
  if (!schema_stmt_ &&
      sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schema_stmt_, nullptr) !=
          SQLITE_OK)
    throw ora_error_from_sqlite(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  int version = -1;
  if (sqlite3_step(schema_stmt_) == SQLITE_ROW) version = sqlite3_column_int(schema_stmt_, 0);
  sqlite3_reset(schema_stmt_);
  if (version != schema_version_) {
    if (schema_version_ >= 0) clear_caches();
    schema_version_ = version;
  }
}

void Database::clear_caches() {
  catalog_->clear();
  for (auto it = lru_.begin(); it != lru_.end();) {
    if (it->second->busy) {
      ++it;
      continue;
    }
    cache_.erase(it->first);
    it = lru_.erase(it);
  }
}

// --- attached owners ----------------------------------------------------

void Database::attach(const std::string& owner, const std::string& path) {
  const std::string name = upper(owner);
  if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$#") != std::string::npos)
    raise(44003, "invalid SQL name");
  if (attached_.count(name)) return;
  std::string file = path;
  if (file.empty()) file = path_.empty() ? ":memory:" : path_ + "-" + name;
  Stmt(db_, ("ATTACH DATABASE ?1 AS " + quote_ident(name)).c_str()).text(1, file).run();
  attached_[name] = file;
  if (!path_.empty() && file != ":memory:")
    Stmt(db_, "INSERT OR REPLACE INTO SIM$OWNER (NAME, PATH) VALUES (?1, ?2)").text(1, name).text(2, file).run();
  catalog_->clear();
}

bool Database::is_attached(const std::string& owner) const { return attached_.count(upper(owner)) > 0; }

// --- rows written when first needed -------------------------------------

void Database::defer_rows(std::vector<DeferredGroup> groups) {
  if (deferred_) throw std::logic_error("simulated database: rows are deferred already");
  if (groups.empty()) return;
  deferred_ = std::make_unique<DeferredRows>();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::string& t : groups[g].tables) deferred_->last_group[upper(t)] = g;
    deferred_->writes.push_back(std::move(groups[g].write));
  }
  // SQLite names every table a statement reads or writes, through views
  // and triggers too, to the authorizer while it prepares the statement.
  sqlite3_set_authorizer(db_, &Database::note_access, this);
}

int Database::note_access(void* self, int action, const char* table, const char*, const char* schema, const char*) {
  DeferredRows* d = static_cast<Database*>(self)->deferred_.get();
  const bool access = action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE ||
                      action == SQLITE_DELETE;
  if (!d || !access || !table || (schema && std::strcmp(schema, "main") != 0)) return SQLITE_OK;
  const auto it = d->last_group.find(upper(table));
  if (it != d->last_group.end()) d->needed = std::max(d->needed, it->second + 1);
  return SQLITE_OK;
}

// Called after a statement is prepared and before it runs: the groups it
// needs are written first, each once. The groups' own statements are not
// watched: a group reads only what the groups before it wrote.
void Database::write_deferred_rows() {
  if (!deferred_ || deferred_->needed <= deferred_->written) return;
  sqlite3_set_authorizer(db_, nullptr, nullptr);
  DeferredRows& d = *deferred_;
  try {
    // A group that fails leaves nothing written, and is tried again by the
    // next statement that needs it.
    for (; d.written < d.needed; ++d.written) d.writes[d.written](db_);
  } catch (const OraError&) {
    d.needed = d.written;
    sqlite3_set_authorizer(db_, &Database::note_access, this);
    throw;
  } catch (const std::exception& e) {
    d.needed = d.written;
    sqlite3_set_authorizer(db_, &Database::note_access, this);
    raise(600, std::string("internal error code, arguments: [") + e.what() + "]");
  }
  if (d.written == d.writes.size()) {
    deferred_.reset();
    return;
  }
  sqlite3_set_authorizer(db_, &Database::note_access, this);
}

// --- statements ---------------------------------------------------------

Database::Prepared& Database::prepare(std::string_view sql, const std::vector<Bind>& binds,
                                      std::unique_ptr<Prepared>& temp) {
  std::vector<BindShape> shapes;
  shapes.reserve(binds.size());
  std::string key(sql);
  key += '\x1f';
  for (const Bind& b : binds) {
    BindShape s;
    s.name = bind_name(b.name);
    s.kind = b.kind;
    s.count = b.kind == BindKind::TextList ? b.list.size() : 1;
    key += s.name;
    key += static_cast<char>('0' + static_cast<int>(s.kind));
    key += std::to_string(s.count);
    key += ';';
    shapes.push_back(std::move(s));
  }
  auto found = cache_.find(key);
  if (found != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, found->second);
    Prepared& p = *found->second->second;
    if (!p.busy) return p;
  }
  auto p = std::make_unique<Prepared>();
  if (found != cache_.end()) {
    p->rw = found->second->second->rw;
  } else {
    p->rw = rewrite_sql(sql, *catalog_, shapes);
    ++rewrites_;
  }
  if (p->rw.kind != Rewritten::Commit) {
    if (sqlite3_prepare_v3(db_, p->rw.sql.c_str(), static_cast<int>(p->rw.sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &p->stmt, nullptr) != SQLITE_OK)
      throw ora_error_from_sqlite(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    write_deferred_rows();
    const int n = sqlite3_column_count(p->stmt);
    const bool inferred = p->rw.columns.size() == static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
      const char* decl = sqlite3_column_decltype(p->stmt, i);
      const SqlType declared = decl ? sql_type_of_declared(decl) : SqlType::Unknown;
      SqlType t = inferred ? p->rw.columns[static_cast<std::size_t>(i)].type : SqlType::Unknown;
      if (host_type(declared) == ValueType::DateTime || t == SqlType::Unknown)
        t = declared == SqlType::Unknown ? t : declared;
      ResultColumn col;
      col.name = inferred ? p->rw.columns[static_cast<std::size_t>(i)].name : upper(sqlite3_column_name(p->stmt, i));
      col.type = host_type(t);
      p->date.push_back(col.type == ValueType::DateTime);
      p->cols.push_back(std::move(col));
    }
  }
  if (found != cache_.end()) {
    temp = std::move(p);
    return *temp;
  }
  Prepared& ref = *p;
  lru_.emplace_front(key, std::move(p));
  cache_[key] = lru_.begin();
  while (lru_.size() > kCacheSize) {
    auto victim = std::prev(lru_.end());
    while (victim != lru_.begin() && victim->second->busy) --victim;
    if (victim->second->busy || victim->second.get() == &ref) break;
    cache_.erase(victim->first);
    lru_.erase(victim);
  }
  return ref;
}

void Database::bind_slots(Prepared& p, const std::vector<Bind>& binds) {
  sqlite3_stmt* st = p.stmt;
  for (std::size_t k = 0; k < p.rw.slots.size(); ++k) {
    const Slot& slot = p.rw.slots[k];
    const int i = static_cast<int>(k + 1);
    switch (slot.source) {
      case Slot::Now: sqlite3_bind_double(st, i, now_.days()); continue;
      case Slot::NowStamp: sqlite3_bind_double(st, i, now_stamp_.days()); continue;
      case Slot::User: {
        const std::string& u = settings_["user"];
        sqlite3_bind_text(st, i, u.c_str(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        continue;
      }
      case Slot::Bind: break;
    }
    const Bind* b = nullptr;
    for (const Bind& candidate : binds)
      if (bind_name(candidate.name) == slot.name) b = &candidate;
    if (!b) raise(1008, "not all variables bound");
    const Value& v = b->kind == BindKind::TextList ? b->list[slot.element] : b->value;
    switch (v.type()) {
      case ValueType::Null: sqlite3_bind_null(st, i); continue;
      case ValueType::Boolean: sqlite3_bind_int(st, i, v.as_bool() ? 1 : 0); continue;
      default: break;
    }
    switch (b->kind) {
      case BindKind::Number:
        if (v.is_number()) sqlite3_bind_double(st, i, v.as_number());
        else if (v.is_stamp()) sqlite3_bind_double(st, i, v.as_datetime().days());
        else sqlite3_bind_double(st, i, oracle::text_to_number(v.as_text()));
        break;
      case BindKind::Date:
        if (v.is_stamp()) sqlite3_bind_double(st, i, v.as_datetime().days());
        else if (v.is_number()) sqlite3_bind_double(st, i, v.as_number());
        else if (v.as_text().empty()) sqlite3_bind_null(st, i);
        else sqlite3_bind_double(st, i, oracle::to_date(v.as_text(), "YYYY-MM-DD HH24:MI:SS", now_).days());
        break;
      case BindKind::Text:
      case BindKind::TextList: {
        std::string text = v.is_number()  ? oracle::number_text(v.as_number())
                           : v.is_stamp() ? oracle::date_to_char(v.as_datetime(), oracle::kDateFormat)
                                          : v.as_text();
        // Oracle holds an empty text as null.
        if (text.empty()) sqlite3_bind_null(st, i);
        else sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
}

void Database::fail(int rc) { throw ora_error_from_sqlite(rc, sqlite3_errmsg(db_)); }

void Database::run(Prepared& p, ResultSink* sink) {
  if (!p.stmt) {
    if (sink) sink->columns(p.cols);
    return;
  }
  sqlite3_stmt* st = p.stmt;
  if (sink) sink->columns(p.cols);
  const int n = static_cast<int>(p.cols.size());
  for (;;) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) {
      const int code = sqlite3_reset(st);
      fail(code == SQLITE_OK ? rc : code);
    }
    if (!sink) continue;
    std::vector<Value> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      // One call into the statement per value; the value's own accessors
      // are plain reads (the connection is this thread's alone).
      sqlite3_value* v = sqlite3_column_value(st, i);
      switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: row.emplace_back(); break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
          const double d = sqlite3_value_double(v);
          if (p.date[static_cast<std::size_t>(i)]) row.emplace_back(oracle::date_from_days(d));
          else row.emplace_back(oracle::clean_number(d));
          break;
        }
        default: {
          const auto* t = static_cast<const char*>(sqlite3_value_blob(v));
          const int len = sqlite3_value_bytes(v);
          // Oracle fetches an empty text as null.
          if (len == 0) row.emplace_back();
          else row.emplace_back(std::string(t, static_cast<std::size_t>(len)));
          break;
        }
      }
    }
    sink->row(std::move(row));
  }
}

void Database::query(std::string_view sql, const std::vector<Bind>& binds, ResultSink& sink) {
  if (is_block(sql)) raise(24333, "zero iteration count: a PL/SQL block returns no rows; execute it instead");
  begin_statement();
  std::unique_ptr<Prepared> temp;
  Prepared& p = prepare(sql, binds, temp);
  InUse use(p.stmt, p.busy);
  bind_slots(p, binds);
  run(p, &sink);
}

namespace {

class Collect : public ResultSink {
 public:
  explicit Collect(Result& r) : r_(r) {}
  void columns(const std::vector<ResultColumn>& cols) override { r_.columns = cols; }
  void row(std::vector<Value>&& values) override { r_.rows.push_back(std::move(values)); }

 private:
  Result& r_;
};

}  // namespace

Result Database::query(std::string_view sql, const std::vector<Bind>& binds) {
  Result r;
  Collect sink(r);
  query(sql, binds, sink);
  return r;
}

Result Database::run_rewritten(const Rewritten& rw, const std::vector<Bind>& binds) {
  Prepared p;
  p.rw = rw;
  if (sqlite3_prepare_v2(db_, rw.sql.c_str(), static_cast<int>(rw.sql.size()), &p.stmt, nullptr) != SQLITE_OK)
    throw ora_error_from_sqlite(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  write_deferred_rows();
  for (const ColumnType& c : rw.columns) {
    p.cols.push_back({c.name, host_type(c.type)});
    p.date.push_back(host_type(c.type) == ValueType::DateTime);
  }
  InUse use(p.stmt, p.busy);
  bind_slots(p, binds);
  Result r;
  Collect sink(r);
  run(p, &sink);
  return r;
}

simdb::Catalog& Database::catalog() { return *catalog_; }

void Database::execute(std::string_view sql, const std::vector<Bind>& binds) {
  if (is_block(sql)) {
    std::vector<Var> vars;
    for (const Bind& b : binds) vars.push_back({b.name, b.value});
    run_block(*this, sql, vars);
    return;
  }
  begin_statement();
  std::unique_ptr<Prepared> temp;
  Prepared& p = prepare(sql, binds, temp);
  InUse use(p.stmt, p.busy);
  bind_slots(p, binds);
  run(p, nullptr);
}

void Database::execute(std::string_view sql, std::vector<Var>& vars) {
  if (is_block(sql)) {
    run_block(*this, sql, vars);
    return;
  }
  std::vector<Bind> binds;
  for (const Var& v : vars) {
    Bind b;
    b.name = v.name;
    b.value = v.value;
    b.kind = v.value.is_number() ? BindKind::Number : v.value.is_stamp() ? BindKind::Date : BindKind::Text;
    binds.push_back(std::move(b));
  }
  execute(sql, binds);
}

}  // namespace orvex::simdb
