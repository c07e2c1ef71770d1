// The demo instance: the cluster's instances and database, and the order in
// which the areas are generated and written.

#include "simdb/demo/demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "simdb/database.h"
#include "simdb/front/sim_functions.h"
#include "simdb/demo/demo_build.h"
#include "simdb/demo/demo_day_shape.h"

namespace orvex::simdb {
namespace demo {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int Rng::between(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
  return lo + static_cast<int>(next() % span);
}

double Rng::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Rng::real(double lo, double hi) { return lo + (hi - lo) * unit(); }

bool Rng::chance(double p) { return unit() < p; }

std::uint64_t hash64(const std::string& text) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001B3ULL;
  }
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDULL;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}

std::string sql_id_of(std::uint64_t value) {
  static const char kAlphabet[] = "0123456789abcdfghjkmnpqrstuvwxyz";
  std::string id(13, '0');
  for (int i = 0; i < 13; ++i) id[static_cast<std::size_t>(i)] = kAlphabet[(value >> (5 * (12 - i))) & 31U];
  return id;
}

std::string raw_address(std::uint64_t value) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(value));
  return buf;
}

std::string stamp_text(DateTime t, char sep) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year(), t.month(), t.day(), sep,
                t.hour(), t.minute(), t.second());
  return buf;
}

Writer::~Writer() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
}

sqlite3_stmt* Writer::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error("demo instance: cannot prepare " + sql + ": " + sqlite3_errmsg(db_));
  }
  cache_.emplace(sql, stmt);
  return stmt;
}

Cell::Cell(const Value& v) {
  switch (v.type()) {
    case ValueType::Null:
      break;
    case ValueType::Boolean:
      kind_ = Kind::Number;
      number_ = v.as_bool() ? 1 : 0;
      break;
    case ValueType::Number:
      kind_ = Kind::Number;
      number_ = v.as_number();
      break;
    case ValueType::Text:
      kind_ = Kind::Text;
      text_ = v.as_text();
      break;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime:
      kind_ = Kind::Number;
      number_ = v.as_datetime().days();
      break;
  }
}

void Writer::bind(sqlite3_stmt* stmt, int i, const Cell& value) {
  switch (value.kind()) {
    case Cell::Kind::Null:
      sqlite3_bind_null(stmt, i);
      break;
    case Cell::Kind::Number:
      sqlite3_bind_double(stmt, i, value.number());
      break;
    case Cell::Kind::Text:
      // The text outlives the statement's step.
      sqlite3_bind_text(stmt, i, value.text().data(), static_cast<int>(value.text().size()), SQLITE_STATIC);
      break;
  }
}

void Writer::step(sqlite3_stmt* stmt, const std::string& sql) {
  // Every parameter is bound again for the next row, so none is cleared.
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) {
    throw std::runtime_error("demo instance: " + sql + ": " + sqlite3_errmsg(db_));
  }
}

namespace {

std::string insert_sql(const std::string& table, const std::vector<const std::string*>& columns) {
  std::string sql = "INSERT INTO \"" + table + "\" (";
  std::string values;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? ", \"" : "\"") + *columns[i] + "\"";
    values += i ? ", ?" : "?";
  }
  return sql + ") VALUES (" + values + ")";
}

}  // namespace

void Writer::insert(const std::string& table, const Row& row) {
  std::uint64_t key = hash64(table);
  std::vector<const std::string*> columns;
  columns.reserve(row.size());
  for (const auto& cell : row) {
    key = (key ^ hash64(cell.first)) * 0x100000001B3ULL;
    columns.push_back(&cell.first);
  }
  auto it = inserts_.find(key);
  if (it == inserts_.end()) {
    Insert ins{table, {}, insert_sql(table, columns), nullptr};
    for (const std::string* c : columns) ins.columns.push_back(*c);
    ins.stmt = prepare(ins.sql);
    it = inserts_.emplace(key, std::move(ins)).first;
  }
  const Insert& ins = it->second;
  bool same = ins.table == table && ins.columns.size() == row.size();
  for (std::size_t i = 0; same && i < row.size(); ++i) same = ins.columns[i] == row[i].first;
  if (!same) throw std::logic_error("demo instance: two column lists share a key: " + ins.sql);
  int i = 1;
  for (const auto& cell : row) bind(ins.stmt, i++, cell.second);
  step(ins.stmt, ins.sql);
}

int Writer::update(const std::string& table, const Row& row, const std::string& where) {
  std::string sql = "UPDATE \"" + table + "\" SET ";
  for (std::size_t i = 0; i < row.size(); ++i) sql += (i ? ", \"" : "\"") + row[i].first + "\" = ?";
  sql += " WHERE " + where;
  sqlite3_stmt* stmt = prepare(sql);
  int i = 1;
  for (const auto& cell : row) bind(stmt, i++, cell.second);
  step(stmt, sql);
  return sqlite3_changes(db_);
}

Writer::Batch::Batch(Writer& out, const std::string& table, const std::vector<std::string>& columns)
    : out_(out), columns_(columns.size()) {
  std::vector<const std::string*> names;
  for (const std::string& c : columns) names.push_back(&c);
  sql_ = insert_sql(table, names);
  stmt_ = out_.prepare(sql_);
}

void Writer::Batch::add(const std::vector<Cell>& values) {
  if (values.size() != columns_) throw std::logic_error("demo instance: " + sql_ + ": wrong number of values");
  int i = 1;
  for (const Cell& v : values) out_.bind(stmt_, i++, v);
  out_.step(stmt_, sql_);
}

void run_sql(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string why = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("demo instance: " + why + " in " + sql.substr(0, 200));
  }
}

double scn_at(const Cluster& cluster, DateTime t) {
  // About 2,900 changes a second across the cluster.
  return std::floor(14'861'203'377.0 - (cluster.now.micros() - t.micros()) / 1e6 * 2900.0);
}

namespace {

Cluster make_cluster(DateTime now) {
  Cluster c;
  c.now = DateTime::from_micros(now.micros() -
                                ((now.micros() % DateTime::kMicrosPerSecond) + DateTime::kMicrosPerSecond) %
                                    DateTime::kMicrosPerSecond);
  c.created = DateTime::from_civil(c.now.year() - 3, 3, 14, 10, 22, 41);
  // Instances 1 and 2 came up together a few weeks ago; 3 was restarted
  // after patching this week.
  const double up_seconds[] = {38 * 86400.0 + 4 * 3600 + 12 * 60 + 7, 38 * 86400.0 + 4 * 3600 + 9 * 60 + 51,
                               3 * 86400.0 + 2 * 3600 + 40 * 60 + 13};
  for (int i = 1; i <= 3; ++i) {
    Instance inst;
    inst.id = i;
    inst.name = "PRODDB" + std::to_string(i);
    inst.host = "dbnode" + std::to_string(i);
    inst.startup = c.now.add_seconds(-up_seconds[i - 1]);
    c.instances.push_back(inst);
  }
  return c;
}

}  // namespace

std::vector<DateTime> startups(const Cluster& cluster, const Instance& inst) {
  std::vector<DateTime> ups;
  ups.push_back(cluster.created.add_seconds(1800 + inst.id * 47));
  for (int days = 1000; days > 60; days -= 91) {
    ups.push_back(cluster.now.add_days(-days).date_part().add_seconds(2 * 3600 + inst.id * 173 + days % 97));
  }
  if (inst.id == 3) ups.push_back(inst.startup.add_seconds(-(17 * 60 + 42)));
  ups.push_back(inst.startup);
  std::sort(ups.begin(), ups.end());
  ups.erase(std::remove_if(ups.begin(), ups.end(), [&](DateTime t) { return t < cluster.created; }), ups.end());
  return ups;
}

std::optional<DateTime> life_start(const Cluster& cluster, const Instance& inst, DateTime t) {
  // The patching took the instance down three quarters of an hour before
  // it started again.
  constexpr double kDownSeconds = 45 * 60;
  const std::vector<DateTime> ups = startups(cluster, inst);
  std::optional<DateTime> life;
  for (std::size_t i = 0; i < ups.size(); ++i) {
    if (t < ups[i]) {
      if (i > 0 && !(t < ups[i].add_seconds(-kDownSeconds))) return std::nullopt;
      break;
    }
    life = ups[i];
  }
  return life;
}

namespace {

double setting_number(sqlite3* db, const char* name, double fallback) {
  sqlite3_stmt* stmt = nullptr;
  double v = fallback;
  if (sqlite3_prepare_v2(db, "SELECT VALUE FROM SIM$SETTING WHERE NAME = ?", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      char* end = nullptr;
      const double parsed = std::strtod(text, &end);
      if (end != text && *end == '\0') v = parsed;
    }
  }
  sqlite3_finalize(stmt);
  return v;
}

// The base seeding writes instance 1 and the database row; the demo makes
// them look like the cluster's and adds instances 2 and 3. Rows that are not
// there yet are inserted, so the demo stands on a bare schema too.
void write_instances(Writer& out, const Cluster& cluster) {
  for (const Instance& inst : cluster.instances) {
    Row row = {{"INSTANCE_NUMBER", inst.id},
               {"INSTANCE_NAME", inst.name},
               {"HOST_NAME", inst.host},
               {"VERSION", "19.0.0.0.0"},
               {"STARTUP_TIME", inst.startup},
               {"STATUS", "OPEN"},
               {"PARALLEL", "YES"},
               {"THREAD#", inst.id},
               {"ARCHIVER", "STARTED"},
               {"LOGINS", "ALLOWED"},
               {"DATABASE_STATUS", "ACTIVE"},
               {"INSTANCE_ROLE", "PRIMARY_INSTANCE"},
               {"ACTIVE_STATE", "NORMAL"},
               {"CON_ID", 0}};
    if (out.update("GV$INSTANCE", row, "INST_ID = " + std::to_string(inst.id)) == 0) {
      row.insert(row.begin(), {"INST_ID", inst.id});
      out.insert("GV$INSTANCE", row);
    }
  }
  const DateTime created = cluster.created;
  Row db = {{"NAME", "PRODDB"},
            {"DB_UNIQUE_NAME", "PRODDB"},
            {"CREATED", created},
            {"RESETLOGS_TIME", created},
            {"LOG_MODE", "ARCHIVELOG"},
            {"OPEN_MODE", "READ WRITE"},
            {"DATABASE_ROLE", "PRIMARY"},
            {"PLATFORM_NAME", "Linux x86 64-bit"},
            {"FORCE_LOGGING", "YES"},
            {"FLASHBACK_ON", "NO"},
            {"CDB", "NO"},
            {"CON_ID", 0}};
  if (out.update("V$DATABASE", db, "1 = 1") == 0) {
    db.insert(db.begin(), {"DBID", setting_number(out.db(), "dbid", 2876193844.0)});
    out.insert("V$DATABASE", db);
  }
}

double database_id(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  double id = 0;
  if (sqlite3_prepare_v2(db, "SELECT DBID FROM \"V$DATABASE\"", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    id = sqlite3_column_double(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return id;
}

Occupied occupied(sqlite3* db) {
  Occupied o;
  auto each = [db](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("demo instance: ") + sql + ": " + sqlite3_errmsg(db));
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
  };
  each("SELECT INST_ID, SID FROM \"GV$SESSION\" WHERE INST_ID IS NOT NULL AND SID IS NOT NULL",
       [&](sqlite3_stmt* s) { o.sids.insert({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)}); });
  each("SELECT INST_ID, MAX(PID) FROM \"GV$PROCESS\" WHERE INST_ID IS NOT NULL GROUP BY INST_ID",
       [&](sqlite3_stmt* s) { o.max_pid[sqlite3_column_int(s, 0)] = sqlite3_column_int(s, 1); });
  return o;
}

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error(std::string("demo instance: ") + sql + ": " + msg);
  }
}

}  // namespace

// The picture of the cluster the present is written from, which the history
// is drawn from too. Sessions point into the dictionary and the statements,
// so it stays where it was built.
struct Picture {
  Cluster cluster;
  Dictionary dict;
  SqlCatalog sql;
  std::vector<Session> sessions;
  CursorFacts cursors;
};

namespace {

// Runs `write` in a savepoint: all of it is written, or none.
template <typename F>
void all_or_nothing(sqlite3* db, const char* name, F&& write) {
  exec(db, (std::string("SAVEPOINT ") + name).c_str());
  try {
    write();
  } catch (...) {
    const std::string undo = std::string("ROLLBACK TO ") + name + "; RELEASE " + name;
    sqlite3_exec(db, undo.c_str(), nullptr, nullptr, nullptr);
    throw;
  }
  exec(db, (std::string("RELEASE ") + name).c_str());
}

// The groups the demo is written in, in order; each is written on the rows
// of those before it. The first, which the sessions stand on, is written at
// once; open_demo defers the others, each until a statement first touches
// a table it writes (kDeferred names them).

// The instances, the dictionary with every object the later groups name,
// the statements and the sessions: what the session monitor reads.
std::unique_ptr<Picture> write_sessions_group(sqlite3* db, DateTime now) {
  auto p = std::make_unique<Picture>();
  Writer out(db);
  p->cluster = make_cluster(now);
  write_instances(out, p->cluster);
  p->cluster.dbid = database_id(db);
  p->dict = build_dictionary(out, p->cluster.now);
  write_repository_objects(out, p->cluster);
  write_archive_package_objects(out, p->cluster);
  write_public_synonyms(out);
  p->sql = build_sql_catalog();
  p->sessions = build_sessions(p->cluster, p->dict, p->sql, occupied(db));
  write_sql(out, p->cluster, p->dict, p->sql, p->sessions);
  write_sessions(out, p->cluster, p->sessions);
  return p;
}

// What the sessions are doing: their locks and counters, the instances'
// counters, work areas, redo, parameters and resources.
void write_activity_group(sqlite3* db, Picture& p) {
  Writer out(db);
  write_locks(out, p.cluster, p.dict, p.sql, p.sessions);
  write_measurement(out, p.cluster, p.sessions);
  write_system_counters(out, p.cluster, p.dict);
  follow_day_shape(db, p.cluster.now.days());
  count_cursors_from_their_load(out, p.cluster);
  write_stats_job_cursors(out, p.cluster, p.sql);
  write_workareas(out, p.cluster, p.sql, p.sessions);
  write_redo(out, p.cluster);
  write_parameters(out, p.cluster);
  write_summary_catalog(out, p.cluster);
  write_resource(out, p.cluster, p.sessions);
  follow_day_shape_in_metrics(db, p.cluster.now.days());
}

// The repository, the scheduler, the segments, the tables and everything
// else derived from the present but the history.
void write_derived_group(sqlite3* db, Picture& p) {
  Writer out(db);
  write_snapshots(out, p.cluster);
  write_repository_counters(out);
  write_awr_sqlstat(out, p.cluster);
  write_stats_job_history(out, p.cluster, p.sql);
  write_binds(out, p.sql);
  write_privileges(out);
  write_data_files(out);
  write_sysaux(out, p.cluster);
  write_scheduler(out, p.cluster);
  write_table_info(out, p.cluster, p.dict, p.sql);
  write_plan_statistics(out);
  write_access_patterns(db);
  write_sql_monitor(out, p.cluster, p.dict, p.sql, p.sessions);
  write_instance_views(out, p.cluster, p.dict);
  write_sql_tuning(db);
  write_security_space(out, p.cluster);
  write_repository(out, p.cluster);
  write_repository_analysis(out, p.cluster);
  p.cursors = cursor_facts(db);
  write_plsql_programs(out, p.cluster, p.dict);
  write_summary_history(out, p.cluster);
  follow_day_shape_in_segments(db);
}

// The largest tables: the active-session history, the repository's bind
// captures and the segment statistics.
void write_history_group(sqlite3* db, Picture& p) {
  Writer out(db);
  write_ash(out, p.cluster, p.dict, p.sql, p.sessions, p.cursors);
  write_bind_history(out, p.sql);
  write_segment_history(db);
}

}  // namespace
}  // namespace demo

void seed_demo(sqlite3* db, DateTime now) {
  // The counters are written at the week's load, which the views' own
  // functions compute (a database opened by Database::open has them).
  register_sim_functions(db);
  demo::all_or_nothing(db, "seed_demo", [&] {
    const std::unique_ptr<demo::Picture> p = demo::write_sessions_group(db, now);
    demo::write_activity_group(db, *p);
    demo::write_derived_group(db, *p);
    demo::write_history_group(db, *p);
  });
}

std::unique_ptr<Database> open_demo(std::optional<DateTime> now) {
  auto db = Database::open("", now);
  sqlite3* h = db->handle();
  std::shared_ptr<demo::Picture> picture;
  demo::all_or_nothing(h, "seed_demo", [&] { picture = demo::write_sessions_group(h, now ? *now : db->now()); });
  using Group = void (*)(sqlite3*, demo::Picture&);
  const Group writes[] = {demo::write_activity_group, demo::write_derived_group, demo::write_history_group};
  std::vector<Database::DeferredGroup> groups;
  for (std::size_t g = 0; g < std::size(writes); ++g) {
    const demo::DeferredTables& d = demo::deferred_tables()[g];
    groups.push_back({{d.tables.begin(), d.tables.end()}, [picture, write = writes[g], name = d.name](sqlite3* h) {
                        demo::all_or_nothing(h, name, [&] { write(h, *picture); });
                      }});
  }
  db->defer_rows(std::move(groups));
  return db;
}

}  // namespace orvex::simdb
