// The demo's SQL work areas: the hash joins, sorts and group-bys of the
// running statements, those of every cached cursor with how often they ran
// in memory, in one pass or in several, and each instance's histogram of
// work-area executions, which holds the cursors' executions and those of
// cursors aged out since start-up.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// What one work area gets on the busy instances before it spills, and what
// it takes beyond which one pass is not enough.
constexpr double kWorkareaLimit = 48.0 * 1048576;
// In bytes this is 150994944, so an optimal size above 144 MiB marks a work area as needing
// several passes.
constexpr double kMultipassBeyond = 3 * kWorkareaLimit;

// The plan line's first child (the build input of a hash join), or null.
const PlanLine* first_child(const std::vector<PlanLine>& plan, std::size_t i) {
  // The plan is a flat list with parents ahead of their children, so a first child can only be the
  // very next line, one level deeper. The bounds test comes first because the last line has no
  // successor to read.
  return i + 1 < plan.size() && plan[i + 1].depth == plan[i].depth + 1 ? &plan[i + 1] : nullptr;
}

// Rounds to whole KiB and never returns less than 64 KiB. A one-pass size worked out as 21845
// bytes therefore becomes 65536.
double kib_rounded(double bytes) { return std::max(65536.0, std::round(bytes / 1024) * 1024); }

}  // namespace

// Walks the plan once and returns one entry for each line whose operation needs a work area, in
// plan order. Sizes depend on the plan alone, so the cached and the running view of a statement
// agree on them.
std::vector<WorkareaOp> workarea_ops(const std::vector<PlanLine>& plan) {
  std::vector<WorkareaOp> ops;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlanLine& l = plan[i];
    std::string type;
    double rows = l.cardinality, width = 48;
    if (l.operation == "HASH JOIN") {
      type = "HASH-JOIN";
      const PlanLine* build = first_child(plan, i);
      // A hash join holds its build input in memory, so that child's row count sets the size. The
      // join's own cardinality stands in when no child follows.
      rows = build ? build->cardinality : l.cardinality;
      width = 64;
    } else if (l.operation == "SORT" && l.options == "GROUP BY") {
      type = "GROUP BY (SORT)";
    } else if (l.operation == "SORT" && (l.options == "ORDER BY" || l.options == "UNIQUE")) {
      type = "SORT (v2)";
    } else if (l.operation == "HASH" && (l.options == "GROUP BY" || l.options == "UNIQUE")) {
      type = "GROUP BY (HASH)";
    } else if (l.operation == "WINDOW" && l.options.find("SORT") != std::string::npos) {
      type = "WINDOW (SORT)";
    } else if (l.operation == "BUFFER" && l.options == "SORT") {
      type = "BUFFER";
    } else {
      continue;
    }
    WorkareaOp op;
    op.line = static_cast<int>(i);
    op.type = type;
    // Rows times width plus a fixed 256 KiB. A hash join building on 1,000,000 rows gets
    // 64,000,000 + 262,144 = 64,262,144 bytes, and a one-pass size of 5,355,520 after the division
    // by 12 and rounding. That is over 48 MiB but under 144 MiB, so it spills without needing
    // several passes.
    op.optimal = kib_rounded(rows * width + 262144);
    op.onepass = kib_rounded(op.optimal / 12);
    op.spills = op.optimal > kWorkareaLimit;
    op.multipass = op.optimal > kMultipassBeyond;
    ops.push_back(op);
  }
  return ops;
}

namespace {

// One row of SIM$SQL. The elapsed time covers all executions together and is divided by their
// number where an average is needed.
struct CachedCursor {
  std::string address;
  double hash_value = 0, executions = 0, elapsed = 0;
};

// The cursors as written: their addresses and how often they ran.
std::map<std::tuple<std::string, int, int>, CachedCursor> cached_cursors(sqlite3* db) {
  // The key is SQL ID, instance and child number, in that order; the lookup in cached() builds its
  // key the same way.
  std::map<std::tuple<std::string, int, int>, CachedCursor> out;
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT SQL_ID, INST_ID, CHILD_NUMBER, ADDRESS, HASH_VALUE, EXECUTIONS, ELAPSED_TIME FROM SIM$SQL";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    // A failed prepare leaves stmt null, so there is nothing to finalize before throwing.
    throw std::runtime_error(std::string("demo instance: ") + sql + ": " + sqlite3_errmsg(db));
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // SQLite returns a null pointer for a NULL column, which must not reach the std::string
    // constructor, so it becomes an empty string. The copy is needed because the pointer does not
    // outlive the next step.
    auto text = [stmt](int i) {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    out[{text(0), sqlite3_column_int(stmt, 1), sqlite3_column_int(stmt, 2)}] = {
        text(3), sqlite3_column_double(stmt, 4), sqlite3_column_double(stmt, 5), sqlite3_column_double(stmt, 6)};
  }
  sqlite3_finalize(stmt);
  return out;
}

// Serves both as the split of one cursor's executions and as a running sum for a histogram bucket.
// The zero defaults let a freshly created map entry be added to straight away.
struct Counts {
  double optimal = 0, onepass = 0, multipass = 0;
};

// The histogram's bucket of a size: [2^k, 2^(k+1)), from 2 KB to 16 GB.
constexpr int kFirstBucket = 11, kLastBucket = 34;
// Returns the exponent k, clamped at both ends: sizes below 4096 fall in bucket 11 and those from
// 2^34 up in bucket 34. For example, 65536 gives 16 and 301989888 gives 28.
int bucket_of(double bytes) {
  int k = kFirstBucket;
  while (k < kLastBucket && bytes >= std::ldexp(1.0, k + 1)) ++k;
  return k;
}

class WorkareaWriter {
 public:
  WorkareaWriter(Writer& out, const Cluster& cluster, const SqlCatalog& sql)
      : out_(out), cluster_(cluster), sql_(sql) {}

  // The histogram goes last because cached() and aged_out() first collect in extra_ the executions
  // it has to include. Running sessions add nothing to it.
  void write(const std::vector<Session>& sessions) {
    cached();
    aged_out();
    for (const Session& s : sessions) active(s);
    histogram();
  }

 private:
  // Reads the cursors back from the database, so SIM$SQL must be filled before this runs. A child
  // cursor without a row there gets no work areas.
  void cached() {
    const auto cursors = cached_cursors(out_.db());
    for (const Statement& st : sql_.statements) {
      for (const Instance& inst : cluster_.instances) {
        for (int child = 0; child <= 1; ++child) {
          if (!st.has_child(inst.id, child)) continue;
          const auto it = cursors.find({st.sql_id, inst.id, child});
          if (it == cursors.end()) continue;
          // Child 0 runs the main plan and child 1 the alternative one; active() makes the same
          // choice.
          const auto ops = workarea_ops(child == 0 ? st.plan : st.plan_alt);
          for (const WorkareaOp& op : ops) cursor_workarea(st, inst.id, child, it->second, op);
        }
      }
    }
  }

  void cursor_workarea(const Statement& st, int inst, int child, const CachedCursor& c, const WorkareaOp& op) {
    // The seed is built from the work area's identity, so its figures do not depend on which other
    // rows are written. The draws below happen in a fixed order, some only under a condition, so
    // an added draw shifts the ones after it.
    Rng rng(hash64(st.sql_id + "/wa/" + std::to_string(inst) + "/" + std::to_string(child) + "/" +
                   std::to_string(op.line)));
    const double total = c.executions;
    Counts n;
    // Several passes need at least two executions, and then take 4% of them but at least one. With
    // 100 executions that is 4; a draw of 0.7 makes ceil(96 * 0.7) = 68 one-pass, and 28 remain
    // optimal.
    if (op.multipass && total >= 2) n.multipass = std::max(1.0, std::floor(total * 0.04));
    // Rounding up makes a spilling work area that ran just once count as one-pass rather than
    // optimal.
    if (op.spills) n.onepass = std::ceil((total - n.multipass) * rng.real(0.7, 0.9));
    // Taken as the remainder, so the three counts add up to the total.
    n.optimal = total - n.multipass - n.onepass;
    const char* last = n.multipass > 0 && rng.chance(0.5) ? "2 PASSES" : n.onepass > 0 ? "ONE PASS" : "OPTIMAL";
    // Compared as a std::string because comparing the char pointers would compare addresses, not
    // text.
    const bool last_spilled = std::string(last) != "OPTIMAL";
    // A share of the average elapsed time per execution. The lower bound of 1 avoids dividing by
    // zero for a cursor that has not run.
    const double per_exec_active = c.elapsed / std::max(1.0, total) * rng.real(0.3, 0.7);
    // The mask on the work area address clears the low three bits, keeping it a multiple of 8. The
    // largest temp segment depends on whether the operation can spill, the last one on whether the
    // last execution did.
    out_.insert("GV$SQL_WORKAREA",
                {{"INST_ID", inst},
                 {"ADDRESS", c.address},
                 {"HASH_VALUE", c.hash_value},
                 {"SQL_ID", st.sql_id},
                 {"CHILD_NUMBER", child},
                 {"WORKAREA_ADDRESS", raw_address(0x0000000078000000ULL + (hash64(st.sql_id + std::to_string(inst) +
                                                                                 std::to_string(child) +
                                                                                 std::to_string(op.line)) &
                                                                          0x07FFFFF8ULL))},
                 {"OPERATION_TYPE", op.type},
                 {"OPERATION_ID", op.line},
                 {"POLICY", "AUTO"},
                 {"ESTIMATED_OPTIMAL_SIZE", op.optimal},
                 {"ESTIMATED_ONEPASS_SIZE", op.onepass},
                 {"LAST_MEMORY_USED", std::round(last_spilled ? op.onepass * rng.real(1.0, 1.3)
                                                              : op.optimal * rng.real(0.85, 1.0))},
                 {"LAST_EXECUTION", last},
                 {"LAST_DEGREE", 1},
                 {"TOTAL_EXECUTIONS", total},
                 {"OPTIMAL_EXECUTIONS", n.optimal},
                 {"ONEPASS_EXECUTIONS", n.onepass},
                 {"MULTIPASSES_EXECUTIONS", n.multipass},
                 {"ACTIVE_TIME", std::round(per_exec_active)},
                 {"MAX_TEMPSEG_SIZE", op.spills ? Value(std::round(op.optimal * 1.08 / 1048576) * 1048576) : Value()},
                 {"LAST_TEMPSEG_SIZE",
                  last_spilled ? Value(std::round(op.optimal * rng.real(0.9, 1.05) / 1048576) * 1048576) : Value()},
                 {"CON_ID", 0}});
    // The bucket follows the optimal size, not the memory last used, so a spilled execution counts
    // under the size it would have needed.
    add_to_histogram(inst, op.optimal, n);
  }

  // A report that spilled to disk, whose cursor has left the shared pool
  // since: its work area is still listed, its SQL ID no longer in GV$SQL.
  void aged_out() {
    // Address, hash value and SQL ID all derive from this text, so changing any character of it,
    // even in the comment, changes all three.
    const std::string text = "SELECT /* month end */ CUSTOMER_ID, SUM(TOTAL_AMOUNT) FROM ORDERS GROUP BY CUSTOMER_ID";
    const std::uint64_t id = hash64(text);
    // Filled in by hand instead of through workarea_ops(): 288 MiB optimal and a twelfth of that,
    // 24 MiB, for one pass.
    const WorkareaOp op{.line = 1,
                        .type = "GROUP BY (HASH)",
                        .optimal = 301989888,
                        .onepass = 25165824,
                        .spills = true,
                        .multipass = false};
    out_.insert("GV$SQL_WORKAREA", {{"INST_ID", 3},
                                    {"ADDRESS", raw_address(0x0000000060000000ULL + (id & 0x1FFFFFF8ULL))},
                                    {"HASH_VALUE", static_cast<double>(id & 0xFFFFFFFFULL)},
                                    {"SQL_ID", sql_id_of(id)},
                                    {"CHILD_NUMBER", 0},
                                    {"WORKAREA_ADDRESS", raw_address(0x000000007C3A1F40ULL)},
                                    {"OPERATION_TYPE", op.type},
                                    {"OPERATION_ID", op.line},
                                    {"POLICY", "AUTO"},
                                    {"ESTIMATED_OPTIMAL_SIZE", op.optimal},
                                    {"ESTIMATED_ONEPASS_SIZE", op.onepass},
                                    {"LAST_MEMORY_USED", 27262976},
                                    {"LAST_EXECUTION", "ONE PASS"},
                                    {"LAST_DEGREE", 1},
                                    {"TOTAL_EXECUTIONS", 3},
                                    {"OPTIMAL_EXECUTIONS", 0},
                                    {"ONEPASS_EXECUTIONS", 3},
                                    {"MULTIPASSES_EXECUTIONS", 0},
                                    {"ACTIVE_TIME", 48210000},
                                    {"MAX_TEMPSEG_SIZE", 325058560},
                                    {"LAST_TEMPSEG_SIZE", 318767104},
                                    {"CON_ID", 0}});
    // These counts repeat the execution columns of the row above and must change with them. They
    // land in bucket 28, since 2^28 <= 301989888 < 2^29.
    add_to_histogram(3, op.optimal, {0, 3, 0});
  }

  // The work areas a running statement holds now. Ad-hoc reports at
  // SQL*Plus run with the manual sizing policy of their login script.
  void active(const Session& s) {
    // A session waiting for a lock gets no work area, even though it is active and has a
    // statement.
    if (s.status != "ACTIVE" || !s.sql.statement || s.waits_for_lock) return;
    const Statement& st = *s.sql.statement;
    Rng rng(hash64("wa-active/" + std::to_string(s.inst) + "/" + std::to_string(s.sid)));
    // At least half a second, so a statement that started just now still shows some active time.
    const double ran = std::max(0.5, (cluster_.now.micros() - s.sql_exec_start.micros()) / 1e6);
    const double expected_run = std::max(1.0, st.work.elapsed_us / 1e6);
    // Capped at 1 for statements that overrun their expected time. After 30 of an expected 120
    // seconds it is 0.25, which gives a spilling 96 MiB work area a 24 MiB temp segment.
    const double progress = std::min(1.0, ran / expected_run);
    const bool manual = s.username == "RPT_USER";
    for (const WorkareaOp& op : workarea_ops(s.sql.child == 0 ? st.plan : st.plan_alt)) {
      // A work area that cannot fit aims for its one-pass size, the others for the full optimal
      // size.
      const double expected = std::round((op.spills ? op.onepass : op.optimal) / 1024) * 1024;
      // Under the manual policy the size is a fixed 100 MiB whatever the plan says, and it is
      // reported as the expected size too.
      const double size = manual ? 104857600 : std::round(expected * rng.real(1.0, 1.08) / 1024) * 1024;
      const double used = std::round(size * rng.real(0.45, 0.98) / 1024) * 1024;
      // Automatic work areas stay in memory for the first fifth of the run; manual ones are not
      // shown spilling.
      const bool spilled = op.spills && !manual && progress > 0.2;
      // The address is composed of instance, session and plan line. The session is its own query
      // coordinator. The maximum memory is raised to the current use where needed, because use can
      // reach 98% of the size while the other term stops at 97%.
      out_.insert("GV$SQL_WORKAREA_ACTIVE",
                  {{"INST_ID", s.inst},
                   {"SQL_HASH_VALUE", hash_value(st)},
                   {"SQL_ID", st.sql_id},
                   {"SQL_EXEC_START", s.sql_exec_start},
                   {"SQL_EXEC_ID", s.sql_exec_id},
                   {"WORKAREA_ADDRESS", raw_address(0x00000000E0000000ULL + s.inst * 0x08000000ULL +
                                                    static_cast<std::uint64_t>(s.sid) * 0x400ULL +
                                                    static_cast<std::uint64_t>(op.line) * 0x40ULL)},
                   {"OPERATION_TYPE", op.type},
                   {"OPERATION_ID", op.line},
                   {"POLICY", manual ? "MANUAL" : "AUTO"},
                   {"SID", s.sid},
                   {"QCINST_ID", s.inst},
                   {"QCSID", s.sid},
                   {"ACTIVE_TIME", std::round(ran * 1e6 * rng.real(0.55, 0.95))},
                   {"WORK_AREA_SIZE", size},
                   {"EXPECTED_SIZE", manual ? size : expected},
                   {"ACTUAL_MEM_USED", used},
                   {"MAX_MEM_USED", std::max(used, std::round(size * 0.97 / 1024) * 1024)},
                   {"NUMBER_PASSES", spilled ? (op.multipass ? 2 : 1) : 0},
                   {"TEMPSEG_SIZE", spilled ? Value(std::round(op.optimal * progress / 1048576) * 1048576) : Value()},
                   {"TABLESPACE", spilled ? Value("TEMP") : Value()},
                   {"SEGRFNO#", spilled ? Value(rng.between(1, 4)) : Value()},
                   {"SEGBLK#", spilled ? Value(rng.between(128, 4000000)) : Value()},
                   {"CON_ID", 0}});
    }
  }

  void add_to_histogram(int inst, double optimal, const Counts& n) {
    // The first access to an instance and bucket creates a zeroed entry.
    Counts& b = extra_[{inst, bucket_of(optimal)}];
    b.optimal += n.optimal;
    b.onepass += n.onepass;
    b.multipass += n.multipass;
  }

  // Since start-up: many small work areas in memory, fewer the larger they
  // get; a few of the large ones in one pass, the largest in several.
  void histogram() {
    for (const Instance& inst : cluster_.instances) {
      const double days = (cluster_.now.micros() - inst.startup.micros()) / 86400e6;
      // Scales all the generated counts, making instance 1 the busiest.
      const double load = inst.id == 1 ? 1.0 : inst.id == 2 ? 0.85 : 0.7;
      Rng rng(hash64("histogram/" + std::to_string(inst.id)));
      for (int k = kFirstBucket; k <= kLastBucket; ++k) {
        const int step = k - kFirstBucket;
        Counts c;
        // Each bucket holds about 52% of the one below it: some 1.9 million a day in the first and
        // 988,000 in the second at full load, give or take 10%. It ends at bucket 26, which
        // reaches up to 128 MiB.
        if (k <= 26) c.optimal = std::round(1.9e6 * std::pow(0.52, step) * days * load * rng.real(0.9, 1.1));
        // Peaks at bucket 26 with 6 a day at full load and falls by a factor of 0.55 per bucket to
        // either side.
        if (k >= 23 && k <= 30) c.onepass = std::round(std::pow(0.55, std::abs(k - 26)) * 6 * days * load);
        // The division is in floating point because the product before it is a double. Over 40
        // days at full load, buckets 28, 29 and 30 get 9, 6 and 3.
        if (k >= 28 && k <= 30) c.multipass = std::round(0.15 * days * load * (31 - k) / 2);
        // Buckets that no cursor fell into yield zeros here, so every bucket of the range gets a
        // row.
        const Counts& e = extra_[{inst.id, k}];
        c.optimal += e.optimal;
        c.onepass += e.onepass;
        c.multipass += e.multipass;
        // The upper bound is inclusive, hence the minus 1, so neighbouring rows do not overlap.
        out_.insert("GV$SQL_WORKAREA_HISTOGRAM", {{"INST_ID", inst.id},
                                                  {"LOW_OPTIMAL_SIZE", std::ldexp(1.0, k)},
                                                  {"HIGH_OPTIMAL_SIZE", std::ldexp(1.0, k + 1) - 1},
                                                  {"OPTIMAL_EXECUTIONS", c.optimal},
                                                  {"ONEPASS_EXECUTIONS", c.onepass},
                                                  {"MULTIPASSES_EXECUTIONS", c.multipass},
                                                  {"TOTAL_EXECUTIONS", c.optimal + c.onepass + c.multipass},
                                                  {"CON_ID", 0}});
      }
    }
  }

  Writer& out_;
  const Cluster& cluster_;
  const SqlCatalog& sql_;
  // Executions of the cursors listed, by instance and bucket exponent. They are only ever added
  // to, so a second write() on the same object would count them twice.
  std::map<std::pair<int, int>, Counts> extra_;
};

}  // namespace

void write_workareas(Writer& out, const Cluster& cluster, const SqlCatalog& sql,
                     const std::vector<Session>& sessions) {
  // A new writer for each call starts with an empty extra_. It keeps references to the arguments,
  // which outlive this statement.
  WorkareaWriter(out, cluster, sql).write(sessions);
}

}  // namespace orvex::simdb::demo
