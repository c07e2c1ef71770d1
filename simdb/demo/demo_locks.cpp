// The demo's transactions and locks: every session in a transaction has its
// transaction, TX enqueue and TX lock; every session changing a table holds
// a TM lock on it (and on the partition it changes); sessions waiting on a
// row lock request the holder's TX. Every user session holds its edition
// lock, and the background processes the locks of their own trade.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

// Turns the sessions into rows of the lock and transaction views. write_locks() passes them to a
// LockWriter, whose write() goes over them twice: once to collect the transactions being waited
// for, once to write, so that a holder is marked as blocking wherever it stands in the list. Every
// GV$LOCK row goes through lock(), which numbers the locks of each instance. The tables to lock
// are read off the plans of a session's statements and then looked up in the dictionary. Ids and
// addresses are worked out the same way for each view, so that the rows join.
std::vector<std::string> changed_tables(const Statement& s) {
  std::vector<std::string> tables;
  for (const PlanLine& l : s.plan) {
    // These operations mark the plan lines that change an object. A table named on several lines
    // is taken once, at its first place, and lines without an object are skipped.
    if ((l.operation == "UPDATE" || l.operation == "LOAD TABLE CONVENTIONAL" || l.operation == "MERGE" ||
         l.operation == "DELETE" || l.operation == "LOAD AS SELECT") &&
        !l.object.empty() && std::find(tables.begin(), tables.end(), l.object) == tables.end()) {
      tables.push_back(l.object);
    }
  }
  return tables;
}

std::string xid_raw(const Session::Xid& x) {
  // Sixteen hex digits and the closing zero.
  char buf[17];
  const unsigned usn = static_cast<unsigned>(x.usn), slot = static_cast<unsigned>(x.slot),
                 sqn = static_cast<unsigned>(x.sqn);
  // Writes each part with its lowest byte first: two bytes for the undo segment, two for the slot,
  // four for the sequence. Segment 10, slot 3, sequence 4660 (hex 1234) gives 0A00030034120000.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X%02X%02X%02X%02X", usn & 0xFF, (usn >> 8) & 0xFF, slot & 0xFF,
                (slot >> 8) & 0xFF, sqn & 0xFF, (sqn >> 8) & 0xFF, (sqn >> 16) & 0xFF, (sqn >> 24) & 0xFF);
  return buf;
}

namespace {

// Oracle's numbers for lock modes, written as they are into LMODE and REQUEST, where 0 means none.
constexpr int kExclusive = 6, kRowExclusive = 3, kShare = 4;
constexpr double kBaseEdition = 134;  // ORA$BASE, whose edition lock every session holds

Value text_or_null(const std::string& s) { return s.empty() ? Value() : Value(s); }

// Oracle's text form of a transaction's start, 'MM/DD/YY HH24:MI:SS'.
std::string start_time_text(DateTime t) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", t.month(), t.day(), t.year() % 100, t.hour(),
                t.minute(), t.second());
  return buf;
}

// Whole seconds, and negative if the second moment is the earlier one; lock() raises such an age
// to 0.
double seconds_between(DateTime from, DateTime to) { return std::round((to.micros() - from.micros()) / 1e6); }

// Keeps references to what it is given, so those objects must outlive it.
class LockWriter {
 public:
  LockWriter(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql)
      : out_(out), cluster_(cluster), dict_(dict), sql_(sql) {}

  void write(const std::vector<Session>& sessions) {
    // The transactions someone waits for: their holders block.
    std::set<std::tuple<int, int, int>> awaited;
    for (const Session& s : sessions) {
      if (s.waits_for_lock) {
        // A waiter's p2 packs the undo segment above 16 bits of slot, and p3 is the sequence:
        // 655363 is segment 10, slot 3. The cast to int needs a p2 below 2^31.
        awaited.insert({static_cast<int>(s.p2) >> 16, static_cast<int>(s.p2) & 0xFFFF, static_cast<int>(s.p3)});
      }
    }
    for (const Session& s : sessions) {
      if (s.type == "USER" && !s.username.empty()) {
        lock(s, "AE", kBaseEdition, 0, kShare, 0, seconds_between(s.logon_time, cluster_.now), 0);
      }
      if (s.in_transaction) {
        transaction(s);
        const bool blocking = awaited.count({s.xid.usn, s.xid.slot, s.xid.sqn}) > 0;
        // ID1 is packed just like a waiter's p2, so holder and waiter show the same ID1 and ID2.
        // The address is the one transaction() writes, which lets GV$LOCK join to GV$TRANSACTION.
        lock(s, "TX", s.xid.usn * 65536.0 + s.xid.slot, s.xid.sqn, kExclusive, 0,
             seconds_between(s.tx_start, cluster_.now), blocking ? 1 : 0, transaction_address(s));
      }
      if (s.waits_for_lock) {
        // The waiter's row: nothing held, exclusive mode requested, aged by the length of the
        // wait. The empty address leaves ADDR to lock(), while KADDR comes from
        // lock_wait_address().
        lock(s, "TX", s.p2, s.p3, 0, kExclusive, s.seconds_in_wait, 0, "", lock_wait_address(s));
      }
      table_locks(s);
      if (s.type == "BACKGROUND") background_locks(s);
    }
  }

 private:
  void lock(const Session& s, const char* type, double id1, double id2, int mode, int request, double ctime,
            int block, std::string addr = "", std::string kaddr = "") {
    // Counted even when both addresses are given, so each lock of an instance has its own number.
    // The first lock of instance 1 gets D8000030 as its made-up ADDR and DC000030 as its KADDR;
    // the ranges stay apart up to about 1.39 million locks per instance.
    const int n = ++count_[s.inst];
    if (addr.empty()) addr = raw_address(0x00000000D0000000ULL + s.inst * 0x08000000ULL + n * 0x30ULL);
    if (kaddr.empty()) kaddr = raw_address(0x00000000D4000000ULL + s.inst * 0x08000000ULL + n * 0x30ULL);
    out_.insert("GV$LOCK", {{"INST_ID", s.inst},
                            {"ADDR", addr},
                            {"KADDR", kaddr},
                            {"SID", s.sid},
                            {"TYPE", type},
                            {"ID1", id1},
                            {"ID2", id2},
                            {"LMODE", mode},
                            {"REQUEST", request},
                            {"CTIME", std::max(0.0, ctime)},
                            {"BLOCK", block},
                            {"CON_ID", 0}});
    // Granted TX locks are repeated in this view with the same addresses; a waiter's request has
    // mode 0 and stays out.
    if (std::string(type) == "TX" && mode == kExclusive) {
      out_.insert("GV$TRANSACTION_ENQUEUE", {{"INST_ID", s.inst},
                                             {"ADDR", addr},
                                             {"KADDR", kaddr},
                                             {"SID", s.sid},
                                             {"TYPE", type},
                                             {"ID1", id1},
                                             {"ID2", id2},
                                             {"LMODE", mode},
                                             {"REQUEST", request},
                                             {"CTIME", std::max(0.0, ctime)},
                                             {"BLOCK", block},
                                             {"CON_ID", 0}});
    }
  }

  // The tables a session holds in row-exclusive mode: those its current DML
  // changes (a session waiting on a row already holds its table), and in a
  // transaction those of its last statement, or else of one of its user's
  // DML statements.
  std::vector<std::string> tables_of(const Session& s) const {
    // Tries the current statement, then in a transaction the previous one, and falls back on the
    // user's other DML only if both changed nothing. The lambda skips null statements and tables
    // already taken.
    std::vector<std::string> tables;
    auto take = [&tables](const Statement* st) {
      if (!st) return;
      for (const std::string& t : changed_tables(*st)) {
        if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
      }
    };
    take(s.sql.statement);
    if (!s.in_transaction) return tables;
    take(s.prev.statement);
    if (!tables.empty() || s.type == "BACKGROUND") return tables;
    std::vector<const Statement*> own;
    for (const Statement& st : sql_.statements) {
      if (st.user == s.username && st.cached_on(s.inst) && !changed_tables(st).empty()) own.push_back(&st);
    }
    // The SID picks the statement, so a session gets the same one each time: SID 1187 among 5
    // statements takes index 2. The test for an empty list also guards the modulo.
    if (!own.empty()) take(own[static_cast<std::size_t>(s.sid) % own.size()]);
    return tables;
  }

  // The partition a change lands in: this month's, or this year's and one
  // of its hash subpartitions.
  std::vector<const DbObject*> changed_segments(const Session& s, const std::string& table) const {
    std::vector<const DbObject*> parts;
    char month[16];
    // Builds the three names a change may land in, such as P202406, P2024 and P2024_SP3. A table
    // partitioned by month matches the first, one by year the other two, and an unpartitioned
    // table none. The SID settles the subpartition.
    std::snprintf(month, sizeof month, "P%04d%02d", cluster_.now.year(), cluster_.now.month());
    const std::string year = "P" + std::to_string(cluster_.now.year());
    const std::string sub = year + "_SP" + std::to_string(1 + s.sid % kHashSubpartitions);
    for (const DbObject& o : dict_.objects) {
      // rfind with position 0 tests whether the type begins with TABLE, which keeps out index
      // partitions.
      if (o.owner + "." + o.name != table || o.subname.empty() || o.type.rfind("TABLE", 0) != 0) continue;
      if (o.subname == month || o.subname == year || o.subname == sub) parts.push_back(&o);
    }
    return parts;
  }

  void table_locks(const Session& s) {
    // Without a transaction the lock is as old as the current execution.
    const DateTime since = s.in_transaction ? s.tx_start : s.sql_exec_start;
    for (const std::string& table : tables_of(s)) {
      const DbObject* object = dict_.find(table);
      // A table the dictionary doesn't know gets no lock, as there is no object id to show.
      if (!object) continue;
      std::vector<const DbObject*> held = {object};
      for (const DbObject* p : changed_segments(s, table)) held.push_back(p);
      for (const DbObject* o : held) {
        // TM locks are global resources of the cluster.
        lock(s, "TM", o->id, 0, kRowExclusive, 0, seconds_between(since, cluster_.now), 2);
        locked_object(s, o->id, kRowExclusive);
      }
    }
  }

  void locked_object(const Session& s, int object_id, int mode) {
    // Outside a transaction the row carries the values of a default Xid.
    const Session::Xid none;
    const Session::Xid& x = s.in_transaction ? s.xid : none;
    out_.insert("GV$LOCKED_OBJECT", {{"INST_ID", s.inst},
                                     {"XIDUSN", x.usn},
                                     {"XIDSLOT", x.slot},
                                     {"XIDSQN", x.sqn},
                                     {"OBJECT_ID", object_id},
                                     {"SESSION_ID", s.sid},
                                     {"ORACLE_USERNAME", text_or_null(s.username)},
                                     {"OS_USER_NAME", text_or_null(s.osuser)},
                                     {"PROCESS", text_or_null(s.process)},
                                     {"LOCKED_MODE", mode},
                                     {"CON_ID", 0}});
  }

  // What background processes hold: LGWR its redo thread, DBW0 the media
  // recovery locks of the data files, SMON its periodic update of the SCN
  // to time mapping, CKPT the control file, and a few more.
  void background_locks(const Session& s) {
    // Most of these locks are taken to be held since the instance came up.
    const double up = seconds_between(cluster_.instance(s.inst).startup, cluster_.now);
    if (s.pname == "LGWR") lock(s, "RT", s.inst, 0, kExclusive, 0, up, 2);
    if (s.pname == "DBW0") {
      for (int file = 1; file <= 14; ++file) lock(s, "MR", file, 0, kShare, 0, up, 0);
      lock(s, "PW", 1, 0, kRowExclusive, 0, up, 2);
    }
    if (s.pname == "PMON") lock(s, "XR", 4, 0, 1, 0, up, 0);
    if (s.pname == "SMON") lock(s, "TS", 3, 1, kRowExclusive, 0, up, 2);
    // The remainder keeps the age below an hour: 7325 seconds of uptime show as 125.
    if (s.pname == "CKPT") lock(s, "CF", 0, 0, 2, 0, std::fmod(up, 3600), 2);
    if (s.pname == "SMON" && s.in_transaction) {
      const DbObject& scn_time = dict_.object("SYS.SMON_SCN_TIME");
      lock(s, "TM", scn_time.id, 0, kRowExclusive, 0, seconds_between(s.tx_start, cluster_.now), 2);
      locked_object(s, scn_time.id, kRowExclusive);
    }
  }

  void transaction(const Session& s) {
    // Seeded from instance and SID, so a session's figures are the same in each build. The draws
    // depend on their order: adding, removing or moving one changes those after it, including the
    // ones inside the braces of the insert, which are evaluated left to right.
    Rng rng(hash64("tx/" + std::to_string(s.inst) + "/" + std::to_string(s.sid)));
    // What it has changed so far: a few rows for a call of the services, a
    // good part of the set for a batch statement that has run a while.
    const Statement* st = s.sql.statement ? s.sql.statement : s.prev.statement;
    double rows = rng.between(1, 8);
    if (st && st->work.rows > 1000) {
      const double ran = seconds_between(s.sql_exec_start, cluster_.now);
      // The share done is the time run over the statement's full time, at most 0.9 while it runs
      // and 1 once it is the previous statement. After 300 of 600 seconds, 100,000 rows give
      // between 45,000 and 50,000; the next line keeps the share at 5 percent or more.
      const double share = s.sql.statement ? std::min(0.9, ran / (st->work.elapsed_us / 1e6)) : 1.0;
      rows = std::round(st->work.rows * std::max(0.05, share) * rng.real(0.9, 1.0));
    }
    if (s.type == "BACKGROUND") rows = 1;
    const bool insert_only = st && st->command_type == 2;
    // Command type 2 is an insert, counted as one undo record for a row where other changes count
    // two.
    const double urec = std::round(rows * (insert_only ? 1.0 : 2.0) + rng.between(0, 2));
    // Undo blocks follow from the records at 64 or 168 bytes each and 8000 bytes to a block, with
    // one block at least. An update with 2000 records takes 42 blocks.
    const double ublk = std::max(1.0, std::ceil(urec * (insert_only ? 64 : 168) / 8000.0));
    const double log_io = std::round(urec * rng.real(3, 6) + rng.between(3, 20));
    const double phy_io = std::floor(log_io * (st ? st->work.read_share : 0.02));
    const double file = s.inst == 3 ? 16 : 3 + s.inst;  // each instance's undo tablespace
    const double start_block = rng.between(400, 260000);
    const double scn = scn_at(cluster_, s.tx_start);
    // Splits the SCN at 32 bits into the older two-part form. 10,000,000,000 gives wrap 2 and base
    // 1,410,065,408; wrap * 2^32 + base is again START_SCN.
    const double wrap = std::floor(scn / 4294967296.0);
    const double base = scn - wrap * 4294967296.0;
    const double seq = rng.between(2000, 65000);
    // The undo is taken as one unbroken stretch: starting at block 5000, 42 blocks put the current
    // one at 5041. XID repeats the segment, slot and sequence columns in raw form, so all four
    // must come from the same s.xid.
    out_.insert("GV$TRANSACTION", {{"INST_ID", s.inst},
                                   {"ADDR", transaction_address(s)},
                                   {"XIDUSN", s.xid.usn},
                                   {"XIDSLOT", s.xid.slot},
                                   {"XIDSQN", s.xid.sqn},
                                   {"UBAFIL", file},
                                   {"UBABLK", start_block + ublk - 1},
                                   {"UBASQN", seq},
                                   {"UBAREC", 1 + std::fmod(urec, 60)},
                                   {"STATUS", "ACTIVE"},
                                   {"START_TIME", start_time_text(s.tx_start)},
                                   {"START_SCNB", base},
                                   {"START_SCNW", wrap},
                                   {"START_UEXT", rng.between(0, 40)},
                                   {"START_UBAFIL", file},
                                   {"START_UBABLK", start_block},
                                   {"START_UBASQN", seq},
                                   {"START_UBAREC", rng.between(1, 40)},
                                   {"SES_ADDR", session_address(s)},
                                   {"FLAG", 3587},
                                   {"SPACE", "NO"},
                                   {"RECURSIVE", "NO"},
                                   {"NOUNDO", "NO"},
                                   {"PTX", "NO"},
                                   {"NAME", Value()},
                                   {"USED_UBLK", ublk},
                                   {"USED_UREC", urec},
                                   {"LOG_IO", log_io},
                                   {"PHY_IO", phy_io},
                                   {"CR_GET", std::round(log_io * rng.real(0.4, 0.7))},
                                   {"CR_CHANGE", std::floor(urec * rng.real(0, 0.05))},
                                   {"START_DATE", s.tx_start},
                                   {"DSCN_BASE", 0},
                                   {"DSCN_WRAP", 0},
                                   {"START_SCN", scn},
                                   {"DEPENDENT_SCN", 0},
                                   {"XID", xid_raw(s.xid)},
                                   {"PRV_XID", "0000000000000000"},
                                   {"PTX_XID", "0000000000000000"},
                                   {"CON_ID", 0}});
  }

  Writer& out_;
  const Cluster& cluster_;
  const Dictionary& dict_;
  const SqlCatalog& sql_;
  // Locks written so far for each instance, from which lock() makes up addresses.
  std::map<int, int> count_;
};

}  // namespace

// Uses a fresh writer on each call, so the numbering of locks starts again from 1. The sessions
// must already carry their transactions, waits and statements.
void write_locks(Writer& out, const Cluster& cluster, const Dictionary& dict, const SqlCatalog& sql,
                 const std::vector<Session>& sessions) {
  LockWriter(out, cluster, dict, sql).write(sessions);
}

}  // namespace orvex::simdb::demo
