// The demo's active-session history. Each instance samples its active
// sessions once a second: the last hour is in GV$ACTIVE_SESSION_HISTORY,
// and every tenth sample (IS_AWR_SAMPLE) is kept by the hourly snapshots in
// DBA_HIST_ACTIVE_SESS_HISTORY. The repository's snapshots go back eight
// days; the demo keeps their samples for the last two, to stay small.
//
// Whether a session was active at a second, and what it did, is a function
// of the session and the second alone, so the two views agree where they
// overlap. A session in a call now is active throughout it: the samples of
// its current wait show its event, object and blocker as GV$SESSION does,
// those before it the statement's mix of CPU and waits; in the hour before
// its call it worked at the pace its counters grow at now (so the samples of
// the last hour count the time model's DB time). Before that, a session
// shows up now and then, as often as its share of time in calls
// says (more in business hours, the payroll at night), running one of its
// user's statements; an idle session's last call is sampled when it ran.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

constexpr int kSnapshotDays = 8;
constexpr int kHistorySampleDays = 2;
constexpr int kAwrEvery = 10;  // one sample in ten goes to the repository

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a ^ (b * 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double unit_of(std::uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

std::int64_t seconds_of(DateTime t) { return t.micros() / DateTime::kMicrosPerSecond; }
DateTime at_second(std::int64_t s) { return DateTime::from_micros(s * DateTime::kMicrosPerSecond); }

// How much busier an hour of the day is than the day's average.
double hour_shape(const Session& s, int hour) {
  if (s.username == "HR_BATCH") return hour >= 1 && hour <= 4 ? 3.0 : 0.3;
  if (hour >= 9 && hour <= 18) return 1.4;
  if (hour >= 7 && hour <= 21) return 0.9;
  return 0.3;
}

const char* opname(int command) {
  switch (command) {
    case 2: return "INSERT";
    case 3: return "SELECT";
    case 6: return "UPDATE";
    case 7: return "DELETE";
    case 47: return "PL/SQL EXECUTE";
    case 189: return "UPSERT";
    default: return "";
  }
}

bool object_wait(const std::string& wait_class) {
  return wait_class == "User I/O" || wait_class == "Cluster" || wait_class == "Concurrency";
}

}  // namespace

CursorFacts cursor_facts(sqlite3* db) {
  CursorFacts out;
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT SQL_ID, INST_ID, CHILD_NUMBER, PLAN_HASH_VALUE, FORCE_MATCHING_SIGNATURE, EXECUTIONS FROM SIM$SQL";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("demo instance: ") + sql + ": " + sqlite3_errmsg(db));
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* id = sqlite3_column_text(stmt, 0);
    out[{id ? reinterpret_cast<const char*>(id) : "", sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2)}] = {
        sqlite3_column_double(stmt, 3), sqlite3_column_double(stmt, 4), sqlite3_column_double(stmt, 5) > 0};
  }
  sqlite3_finalize(stmt);
  return out;
}

namespace {

// The end of the newest snapshot: the snapshot of an hour is taken a few
// seconds after it, and one just taken is not yet complete.
DateTime last_snapshot_end(const Cluster& cluster) {
  const DateTime hour =
      DateTime::from_civil(cluster.now.year(), cluster.now.month(), cluster.now.day(), cluster.now.hour());
  DateTime end = hour.add_seconds(4);
  if (cluster.now < end.add_seconds(30)) end = end.add_seconds(-3600);
  return end;
}

// Snapshots are numbered by the hour since the database was created.
double snap_id(const Cluster& cluster, DateTime end) {
  return std::floor((end.micros() - cluster.created.micros()) / 3600e6);
}

// One sample of one session.
struct Sample {
  std::int64_t second = 0;
  const Statement* st = nullptr;
  int child = 0;
  bool on_cpu = true;
  const EventSpec* event = nullptr;
  int plan_line = 0;
  double obj = -1, file = 0, block = 0, row = 0;
  double p1 = 0, p2 = 0, p3 = 0;
  double time_waited = 0;
  const Session* blocker = nullptr;
  double exec_id = 0;
  DateTime exec_start;
  bool in_transaction = false;
};

class AshWriter {
 public:
  AshWriter(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
            const std::vector<Session>& sessions, const CursorFacts& facts)
      : cluster_(cluster),
        dict_(dict),
        sql_(sql),
        sessions_(sessions),
        facts_(facts),
        last_snap_end_(last_snapshot_end(cluster)),
        current_(out, "GV$ACTIVE_SESSION_HISTORY", columns_of({"INST_ID"}, {"IS_AWR_SAMPLE"})),
        history_(out, "DBA_HIST_ACTIVE_SESS_HISTORY", columns_of({"SNAP_ID", "DBID", "INSTANCE_NUMBER"}, {"CON_DBID"})) {
    for (const Session& s : sessions_) by_sid_[{s.inst, s.sid}] = &s;
  }

  void write() {
    const std::int64_t now = seconds_of(cluster_.now);
    const std::int64_t awr_end = seconds_of(last_snap_end_);
    const std::int64_t awr_from = awr_end - kHistorySampleDays * 86400;
    std::vector<std::int64_t> seconds;
    // The last hour's samples, written newest first by instance and
    // session, the order the view's index keeps (a sample's time is its
    // second plus its instance's offset): each goes in at the index's end.
    struct Recent {
      const Session* s;
      Sample x;
      bool kept;
    };
    std::vector<Recent> recent;
    for (const Session& s : sessions_) {
      if (!sampled(s)) continue;
      const Plan p = plan_of(s);
      // The repository's samples before the last hour, then the last hour.
      active_seconds(p, first_awr_second(s.inst, awr_from), std::min(awr_end, now - 3600), kAwrEvery, seconds);
      for (const std::int64_t t : seconds) {
        if (Sample x; sample(p, t, x)) emit(s, x, true);
      }
      active_seconds(p, now - 3600 + 1, now, 1, seconds);
      for (const std::int64_t t : seconds) {
        Sample x;
        if (!sample(p, t, x)) continue;
        const bool kept = sample_id(s.inst, t) % kAwrEvery == 0;
        if (kept && t <= awr_end) emit(s, x, true);
        recent.push_back({&s, std::move(x), kept});
      }
    }
    std::stable_sort(recent.begin(), recent.end(), [](const Recent& a, const Recent& b) {
      if (a.x.second != b.x.second) return a.x.second > b.x.second;
      if (a.s->inst != b.s->inst) return a.s->inst > b.s->inst;
      return a.s->sid < b.s->sid;
    });
    for (const Recent& r : recent) emit(*r.s, r.x, false, r.kept);
  }

 private:
  // Sessions of users, and the background processes that do some work.
  static bool sampled(const Session& s) {
    if (s.type == "BACKGROUND") return s.pname == "LGWR" || s.pname == "DBW0" || s.pname == "LMS0";
    return !s.username.empty() && s.status != "KILLED";
  }

  std::int64_t sample_id(int inst, std::int64_t t) const { return t - seconds_of(cluster_.instance(inst).startup); }

  std::int64_t first_awr_second(int inst, std::int64_t from) const {
    const std::int64_t start = seconds_of(cluster_.instance(inst).startup);
    std::int64_t t = std::max(from, start);
    return t + ((kAwrEvery - (t - start) % kAwrEvery) % kAwrEvery);
  }

  // The statements a session's user runs on its instance, by their share of
  // DB time; PL/SQL calls are sampled as the SQL they issue.
  std::vector<const Statement*> candidates(const Session& s) const {
    std::vector<const Statement*> out;
    for (const Statement& st : sql_.statements) {
      if (st.user == s.username && st.cached_on(s.inst) && st.command_type != 47) out.push_back(&st);
    }
    if (out.empty() && s.prev.statement) out.push_back(s.prev.statement);
    return out;
  }

  // A cursor parsed on the instance and never run ran in no sample: its
  // share falls to the next statement of the session's that did run.
  const Statement* pick(const std::vector<const Statement*>& own, double u, int inst) const {
    if (own.empty()) return nullptr;
    double total = 0;
    for (const Statement* st : own) total += st->work.execs_per_hour * st->work.elapsed_us;
    double roll = u * total;
    std::size_t i = 0;
    for (; i + 1 < own.size(); ++i) {
      roll -= own[i]->work.execs_per_hour * own[i]->work.elapsed_us;
      if (roll <= 0) break;
    }
    for (std::size_t k = 0; k < own.size(); ++k) {
      const Statement* st = own[(i + k) % own.size()];
      const auto it = facts_.find(std::tuple<std::string, int, int>(st->sql_id, inst, 0));
      if (it == facts_.end() || it->second.executed) return st;
    }
    return own[i];
  }

  // Fills `x` for session `s` at second `t` when it was active then.
  // What decides a session's samples, worked out once for all its seconds.
  struct Plan {
    const Session* s = nullptr;
    std::uint64_t seed = 0;
    bool background = false, in_call = false;
    std::int64_t logon = 0, call_start = 0, last_call = -1;
    double chance[24] = {};  // of being sampled at a second of each hour of the day
    double recent_chance = -1;  // in the last hour, when it is in a call now
    std::vector<const Statement*> own;
  };

  Plan plan_of(const Session& s) const {
    Plan p;
    p.s = &s;
    p.seed = mix(static_cast<std::uint64_t>(s.inst) << 32 | static_cast<std::uint64_t>(s.sid),
                 static_cast<std::uint64_t>(s.serial));
    p.background = s.type == "BACKGROUND";
    p.in_call = !p.background && s.status == "ACTIVE" && !(s.state == "WAITING" && idle_event(s.event));
    p.logon = seconds_of(s.logon_time);
    p.call_start = seconds_of(cluster_.now) - static_cast<std::int64_t>(s.last_call_et);
    if (!p.in_call && s.prev.statement) p.last_call = seconds_of(s.prev_exec_start);
    for (int h = 0; h < 24; ++h) {
      p.chance[h] = p.background ? (s.pname == "LMS0" ? 0.02 : 0.03) : lifetime_duty(s) * hour_shape(s, h);
    }
    // A session working now worked at the same pace through the last hour.
    if (p.in_call) {
      Rng rng(measurement_seed(s));
      p.recent_chance = call_duty(s, rng);
    }
    if (!p.background) p.own = candidates(s);
    return p;
  }

  // The seconds from `from` to `to`, `step` apart, at which the planned
  // session was active: logged on, and in its current call, at its last
  // call, or drawn by the hour's chance. Most seconds are not, so this is
  // the loop that runs over every second and stays lean.
  void active_seconds(const Plan& p, std::int64_t from, std::int64_t to, std::int64_t step,
                      std::vector<std::int64_t>& out) const {
    out.clear();
    to = std::min(to, seconds_of(cluster_.now));
    if (from < p.logon) from += (p.logon - from + step - 1) / step * step;
    const std::int64_t call_from = p.in_call ? p.call_start : to + 1;
    const std::uint64_t key = p.seed ^ 0xA5A5;
    const std::int64_t recent_from = p.recent_chance >= 0 ? seconds_of(cluster_.now) - 3600 + 1 : to + 1;
    std::int64_t t = from;
    while (t <= to && t < call_from) {
      // A stretch of seconds in one hour of the day, before the current call.
      const std::int64_t in_hour = ((t % 3600) + 3600) % 3600;
      const std::int64_t end = std::min({to + 1, t - in_hour + 3600, call_from, t < recent_from ? recent_from : to + 1});
      const double chance = t >= recent_from ? p.recent_chance : p.chance[((t % 86400) + 86400) % 86400 / 3600];
      for (; t < end; t += step) {
        if (unit_of(mix(key, static_cast<std::uint64_t>(t))) < chance || t == p.last_call) out.push_back(t);
      }
    }
    for (; t <= to; t += step) out.push_back(t);
  }

  // Fills `x` for the planned session at a second it was active
  // (active_seconds); false when it ran nothing to sample.
  bool sample(const Plan& p, std::int64_t t, Sample& x) {
    const Session& s = *p.s;
    const bool in_current_call = p.in_call && t >= p.call_start;
    Rng rng(mix(p.seed, static_cast<std::uint64_t>(t)));
    x.second = t;
    if (p.background) {
      x.on_cpu = s.pname == "LMS0" || rng.chance(0.3);
      if (!x.on_cpu) x.event = s.pname == "LGWR" ? lgwr_event_ : dbwr_event_;
      return true;
    }
    x.in_transaction = s.in_transaction && t >= seconds_of(s.tx_start);
    if (in_current_call) {
      current_call(s, t, rng, x);
      return true;
    }
    if (t == p.last_call) {  // an idle session's last call
      x.st = s.prev.statement;
      x.child = s.prev.child;
      x.exec_id = s.prev_exec_id;
      x.exec_start = s.prev_exec_start;
      x.on_cpu = true;
      x.plan_line = x.st->plan.empty() ? 0 : 1;
      return true;
    }
    x.st = pick(p.own, rng.unit(), s.inst);
    if (!x.st) return false;
    x.child = x.st->has_child(s.inst, 1) && rng.chance(0.3) ? 1 : 0;
    x.exec_id = static_cast<double>(s.inst << 24) +
                static_cast<double>(mix(p.seed, static_cast<std::uint64_t>(t) / 7) % 9000000);
    x.exec_start = at_second(t).add_seconds(-std::floor(rng.real(0, x.st->work.elapsed_us / 1e6)));
    activity(rng, x);
    return true;
  }

  // A sample inside the session's current call.
  void current_call(const Session& s, std::int64_t t, Rng& rng, Sample& x) {
    const std::int64_t now = seconds_of(cluster_.now);
    const bool waiting = s.state == "WAITING";
    const std::int64_t wait_start = now - static_cast<std::int64_t>(std::ceil(s.wait_time_micro / 1e6)) + 1;
    const bool running_now = t >= seconds_of(s.sql_exec_start);
    const Cursor& c = running_now && s.sql.statement ? s.sql : s.prev;
    x.st = c.statement;
    x.child = c.child;
    x.exec_id = running_now ? s.sql_exec_id : s.prev_exec_id;
    x.exec_start = running_now ? s.sql_exec_start : s.prev_exec_start;
    if (waiting && t >= wait_start) {
      // Its current wait, as GV$SESSION shows it.
      if (!s.sql.statement) x.st = nullptr;
      x.on_cpu = false;
      x.event = &event_spec(s.event);
      x.p1 = s.p1;
      x.p2 = s.p2;
      x.p3 = s.p3;
      x.obj = s.row_wait_obj;
      x.file = s.row_wait_file;
      x.block = s.row_wait_block;
      x.row = s.row_wait_row;
      if (s.blocking_session) {
        const auto it = by_sid_.find({s.blocking_instance, s.blocking_session});
        if (it != by_sid_.end()) x.blocker = it->second;
      }
      x.plan_line = line_of(x.st, x.child, x.obj);
      return;
    }
    if (!waiting && t == now) {
      x.on_cpu = true;
      x.plan_line = x.st && !x.st->plan.empty() ? 1 : 0;
      return;
    }
    if (!x.st) {
      x.on_cpu = true;
      return;
    }
    activity(rng, x);
  }

  // What the samples of a statement (and child) draw on: how its DB time
  // divides, and the plan lines on the dictionary's objects with the
  // segments each reads.
  struct Shape {
    double cpu = 0;
    std::vector<std::pair<const EventSpec*, double>> waits;
    std::vector<int> lines;
    std::vector<std::vector<int>> segments;
  };

  const Shape& shape_of(const Statement& st, int child) {
    const auto key = std::make_pair(&st, child);
    const auto it = shapes_.find(key);
    if (it != shapes_.end()) return it->second;
    Shape sh;
    const TimeProfile profile = time_profile(st);
    sh.cpu = profile.cpu;
    for (const auto& [event, share] : profile.waits) sh.waits.emplace_back(&event_spec(event), share);
    const std::vector<PlanLine>& plan = child == 1 ? st.plan_alt : st.plan;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const DbObject* o = plan[i].object.empty() ? nullptr : dict_.find(plan[i].object);
      if (!o) continue;
      std::vector<int> ids;
      for (const DbObject* seg : dict_.segments(plan[i].object)) ids.push_back(seg->id);
      if (ids.empty()) ids.push_back(o->id);
      sh.lines.push_back(static_cast<int>(i));
      sh.segments.push_back(std::move(ids));
    }
    return shapes_[key] = std::move(sh);
  }

  // CPU or one of the statement's waits, on one of its objects.
  void activity(Rng& rng, Sample& x) {
    const Shape& sh = shape_of(*x.st, x.child);
    double roll = rng.unit() - sh.cpu;
    x.on_cpu = roll < 0 || sh.waits.empty();
    if (!x.on_cpu) {
      for (const auto& [event, share] : sh.waits) {
        x.event = event;
        if ((roll -= share) < 0) break;
      }
    }
    if (sh.lines.empty()) {
      x.plan_line = x.st->plan.empty() ? 0 : 1;
      return;
    }
    const std::size_t k = static_cast<std::size_t>(rng.between(0, static_cast<int>(sh.lines.size()) - 1));
    x.plan_line = sh.lines[k];
    if (x.on_cpu || !object_wait(x.event->wait_class)) return;
    const std::vector<int>& ids = sh.segments[k];
    x.obj = ids[static_cast<std::size_t>(rng.between(0, static_cast<int>(ids.size()) - 1))];
    x.file = rng.between(5, 14);
    x.block = rng.between(1200, 2400000);
    x.p1 = x.file;
    x.p2 = x.block;
    const std::string_view name = x.event->name;
    x.p3 = name == "db file scattered read" || name.rfind("direct path", 0) == 0 ? 128 : 1;
    x.time_waited = rng.chance(0.8) ? std::round(rng.real(200, 12000)) : 0;
  }

  // The plan line that reads an object (or one of its partitions).
  int line_of(const Statement* st, int child, double obj) {
    if (!st || st->plan.empty()) return 0;
    const Shape& sh = shape_of(*st, child);
    for (std::size_t k = 0; k < sh.lines.size(); ++k) {
      for (int id : sh.segments[k]) {
        if (id == obj) return sh.lines[k];
      }
    }
    return 1;
  }

  // The columns both views share, in the order emit() gives their values.
  static const std::vector<std::string>& sample_columns() {
    static const std::vector<std::string> kColumns = {
        "SAMPLE_ID", "SAMPLE_TIME", "SESSION_ID", "SESSION_SERIAL#", "SESSION_TYPE", "FLAGS", "USER_ID",
        "SQL_ID", "IS_SQLID_CURRENT", "SQL_CHILD_NUMBER", "SQL_OPCODE", "SQL_OPNAME", "FORCE_MATCHING_SIGNATURE",
        "TOP_LEVEL_SQL_ID", "TOP_LEVEL_SQL_OPCODE", "SQL_PLAN_HASH_VALUE", "SQL_PLAN_LINE_ID",
        "SQL_PLAN_OPERATION", "SQL_PLAN_OPTIONS", "SQL_EXEC_ID", "SQL_EXEC_START", "PLSQL_ENTRY_OBJECT_ID",
        "PLSQL_ENTRY_SUBPROGRAM_ID", "EVENT", "EVENT_ID", "SEQ#", "P1TEXT", "P1", "P2TEXT", "P2", "P3TEXT", "P3",
        "WAIT_CLASS", "WAIT_CLASS_ID", "WAIT_TIME", "SESSION_STATE", "TIME_WAITED", "BLOCKING_SESSION_STATUS",
        "BLOCKING_SESSION", "BLOCKING_SESSION_SERIAL#", "BLOCKING_INST_ID", "CURRENT_OBJ#", "CURRENT_FILE#",
        "CURRENT_BLOCK#", "CURRENT_ROW#", "TOP_LEVEL_CALL#", "XID", "IN_PARSE", "IN_HARD_PARSE",
        "IN_SQL_EXECUTION", "IN_PLSQL_EXECUTION", "SERVICE_HASH", "PROGRAM", "MODULE", "ACTION", "CLIENT_ID",
        "MACHINE", "PORT", "PGA_ALLOCATED", "CON_ID"};
    return kColumns;
  }
  static std::vector<std::string> columns_of(std::vector<std::string> before, std::vector<std::string> after) {
    before.insert(before.end(), sample_columns().begin(), sample_columns().end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  }

  void emit(const Session& s, const Sample& x, bool history, bool awr_sample = false) {
    const double fraction = 0.118 + 0.093 * (s.inst - 1);  // each instance samples at its own offset
    const DateTime time = at_second(x.second - 1).add_seconds(fraction);
    CursorFact facts;
    if (x.st) {
      // A key of the map's own type: clang's library does not compare a
      // tuple of string_view with one of string. (A SQL ID is short enough
      // that the copy allocates nothing.)
      const auto it = facts_.find(std::tuple<std::string, int, int>(x.st->sql_id, s.inst, x.child));
      if (it != facts_.end()) facts = it->second;
    }
    const std::vector<PlanLine>* plan = x.st ? (x.child == 1 ? &x.st->plan_alt : &x.st->plan) : nullptr;
    const PlanLine* line = plan && x.plan_line > 0 && x.plan_line < static_cast<int>(plan->size())
                               ? &(*plan)[static_cast<std::size_t>(x.plan_line)]
                               : nullptr;
    const auto [entry, top] = entry_of(x.st);
    const bool background = s.type == "BACKGROUND";
    const EventSpec* ev = x.on_cpu ? nullptr : x.event;
    const WaitClass* wc = ev ? &wait_class(ev->wait_class) : nullptr;
    const char* blocking_status = x.blocker ? "VALID" : x.on_cpu ? "NOT IN WAIT" : "NO HOLDER";
    // A pool that names no module of its own shows the module of the code it runs.
    const std::string& module =
        x.st && s.prev.statement && s.module == s.prev.statement->module ? x.st->module : s.module;
    const std::string& action = x.st && module == x.st->module ? x.st->action : s.action;
    auto opt = [](const std::string& t) { return t.empty() ? Cell() : Cell(t); };
    auto opt_text = [](const char* t) { return *t ? Cell(t) : Cell(); };
    auto when = [](bool b, Cell v) { return b ? v : Cell(); };
    // Texts made here, alive until the row is written.
    const std::string xid = x.in_transaction ? xid_raw(s.xid) : std::string();
    std::vector<Cell>& v = values_;
    v.clear();
    if (history) {
      v.emplace_back(snap_id_of(time));
      v.emplace_back(cluster_.dbid);
      v.emplace_back(s.inst);
    } else {
      v.emplace_back(s.inst);
    }
    v.emplace_back(static_cast<double>(sample_id(s.inst, x.second)));
    v.emplace_back(time);
    v.emplace_back(s.sid);
    v.emplace_back(s.serial);
    v.emplace_back(background ? "BACKGROUND" : "FOREGROUND");
    v.emplace_back(0);
    v.emplace_back(s.user_id);
    v.push_back(x.st ? Cell(x.st->sql_id) : Cell());
    v.emplace_back(x.st ? "Y" : "N");
    v.push_back(when(x.st != nullptr, x.child));
    v.emplace_back(x.st ? x.st->command_type : 0);
    v.push_back(x.st ? opt_text(opname(x.st->command_type)) : Cell());
    v.push_back(when(x.st != nullptr, facts.force_signature));
    v.push_back(top ? Cell(top->sql_id) : Cell());
    v.emplace_back(top ? top->command_type : 0);
    v.emplace_back(x.st ? facts.plan_hash : 0);
    v.push_back(line ? Cell(x.plan_line) : Cell());
    v.push_back(line ? Cell(line->operation) : Cell());
    v.push_back(line ? opt(line->options) : Cell());
    v.push_back(when(x.st != nullptr, x.exec_id));
    v.push_back(when(x.st != nullptr, x.exec_start));
    v.push_back(entry ? Cell(entry->object_id) : Cell());
    v.push_back(entry ? Cell(entry->subprogram_id) : Cell());
    v.push_back(ev ? Cell(ev->name) : Cell());
    v.push_back(ev ? Cell(event_id(*ev)) : Cell());
    v.emplace_back(static_cast<double>(mix(static_cast<std::uint64_t>(s.sid), static_cast<std::uint64_t>(x.second)) % 65535));
    v.push_back(ev ? opt_text(ev->p1text) : Cell());
    v.emplace_back(x.p1);
    v.push_back(ev ? opt_text(ev->p2text) : Cell());
    v.emplace_back(x.p2);
    v.push_back(ev ? opt_text(ev->p3text) : Cell());
    v.emplace_back(x.p3);
    v.push_back(wc ? Cell(wc->name) : Cell());
    v.push_back(wc ? Cell(wc->id) : Cell());
    v.emplace_back(x.on_cpu ? 1500 : 0);
    v.emplace_back(x.on_cpu ? "ON CPU" : "WAITING");
    v.emplace_back(x.time_waited);
    v.emplace_back(blocking_status);
    v.push_back(x.blocker ? Cell(x.blocker->sid) : Cell());
    v.push_back(x.blocker ? Cell(x.blocker->serial) : Cell());
    v.push_back(x.blocker ? Cell(x.blocker->inst) : Cell());
    v.emplace_back(x.obj);
    v.emplace_back(x.file);
    v.emplace_back(x.block);
    v.emplace_back(x.row);
    v.emplace_back(background ? 0 : 94);
    v.push_back(x.in_transaction ? Cell(xid) : Cell());
    v.emplace_back("N");
    v.emplace_back("N");
    v.emplace_back(x.st ? "Y" : "N");
    v.emplace_back(entry && x.on_cpu ? "Y" : "N");
    v.emplace_back(static_cast<double>(hash64(s.service) >> 32));
    v.emplace_back(s.program);
    v.push_back(opt(module));
    v.push_back(opt(action));
    v.push_back(opt(s.client_identifier));
    v.emplace_back(s.machine);
    v.emplace_back(s.port);
    v.emplace_back(s.pga_alloc);
    v.emplace_back(0);
    if (history) {
      v.emplace_back(cluster_.dbid);
      history_.add(v);
    } else {
      v.emplace_back(awr_sample ? "Y" : "N");
      current_.add(v);
    }
  }

  // The PL/SQL unit and subprogram a statement is issued from, and the call
  // of the service that entered it (the statement itself when none did).
  std::pair<const Procedure*, const Statement*> entry_of(const Statement* st) {
    if (!st) return {nullptr, nullptr};
    const auto it = entries_.find(st);
    if (it != entries_.end()) return it->second;
    std::pair<const Procedure*, const Statement*> found{nullptr, st};
    if (!st->program.empty() && !st->entry.empty()) {
      const auto dot = st->program.find('.');
      found.first = &dict_.procedure(st->program.substr(0, dot), st->program.substr(dot + 1), st->entry);
      const std::string call = st->program.substr(dot + 1) + "." + st->entry + "(";
      for (const Statement& c : sql_.statements) {
        if (c.command_type == 47 && c.text.find(call) != std::string::npos) found.second = &c;
      }
    }
    return entries_[st] = found;
  }

  // The snapshot whose interval holds a time: the first ending after it.
  double snap_id_of(DateTime t) const {
    const double hours_back = std::floor((last_snap_end_.micros() - t.micros()) / 3600e6);
    return snap_id(cluster_, last_snap_end_.add_seconds(-3600 * hours_back));
  }

  const Cluster& cluster_;
  const Dictionary& dict_;
  const SqlCatalog& sql_;
  const std::vector<Session>& sessions_;
  const CursorFacts& facts_;
  std::map<std::pair<int, int>, const Session*> by_sid_;
  std::map<const Statement*, std::pair<const Procedure*, const Statement*>> entries_;
  std::map<std::pair<const Statement*, int>, Shape> shapes_;
  const EventSpec* lgwr_event_ = &event_spec("log file parallel write");
  const EventSpec* dbwr_event_ = &event_spec("db file parallel write");
  const DateTime last_snap_end_;
  Writer::Batch current_, history_;
  std::vector<Cell> values_;
};

}  // namespace

void write_snapshots(Writer& out, const Cluster& cluster) {
  const DateTime last_end = last_snapshot_end(cluster);
  for (int k = kSnapshotDays * 24; k >= 0; --k) {
    const DateTime end = last_end.add_seconds(-3600.0 * k);
    for (const Instance& inst : cluster.instances) {
      // An interval a start-up falls in begins with it: the snapshot after
      // a restart starts the instance's new life.
      const std::optional<DateTime> life = life_start(cluster, inst, end);
      if (!life) continue;
      const DateTime begin = std::max(end.add_seconds(-3600), *life);
      Rng rng(hash64("snap/" + std::to_string(inst.id) + "/" + std::to_string(k)));
      char flush[40];
      std::snprintf(flush, sizeof flush, "+00000 00:00:%02d.%03d", rng.between(1, 4), rng.between(0, 999));
      out.insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id(cluster, end)},
                                       {"DBID", cluster.dbid},
                                       {"INSTANCE_NUMBER", inst.id},
                                       {"STARTUP_TIME", *life},
                                       {"BEGIN_INTERVAL_TIME", begin},
                                       {"END_INTERVAL_TIME", end.add_seconds(0.001 * rng.between(100, 900))},
                                       {"FLUSH_ELAPSED", flush},
                                       {"SNAP_LEVEL", 1},
                                       {"ERROR_COUNT", 0},
                                       {"SNAP_FLAG", 0},
                                       {"SNAP_TIMEZONE", "+00000 00:00:00.0"},
                                       {"CON_ID", 0}});
    }
  }
}

void write_ash(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
               const std::vector<Session>& sessions, const CursorFacts& facts) {
  AshWriter(out, cluster, dict, sql, sessions, facts).write();
}

}  // namespace orvex::simdb::demo
