// Row-source statistics of the demo's cursors, as an instance gathering
// them (STATISTICS_LEVEL = ALL) shows them: every plan line with what its
// last execution did, the figures of a line including its children's, so
// that the top line adds up to the cursor's average execution in GV$SQL.
// Each line's own share of the work follows its own part of the optimizer's
// cost; the reads are done where the plan reads a table or an index.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "simdb/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// The same list names the target columns and the selected ones in write_plan_statistics, so each
// value lands in the column it came from whatever the tables' own column order. A column added
// here must exist in both GV$SQL_PLAN and GV$SQL_PLAN_STATISTICS_ALL. "OBJECT#" is quoted because
// SQLite does not take # in a bare name.
const char* const kPlanColumns =
    "INST_ID, ADDRESS, HASH_VALUE, SQL_ID, PLAN_HASH_VALUE, CHILD_ADDRESS, CHILD_NUMBER, TIMESTAMP, OPERATION, "
    "OPTIONS, OBJECT_NODE, \"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID, "
    "PARENT_ID, DEPTH, POSITION, COST, CARDINALITY, BYTES, PARTITION_START, PARTITION_STOP, CPU_COST, IO_COST, "
    "TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, TIME, CON_ID";

// Runs SQL that returns no rows and turns a failure into an exception that carries the statement
// and SQLite's message.
void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied before it is freed: SQLite allocates it and leaves it to the caller to
    // release with sqlite3_free. It can be null even on failure, for instance when memory runs
    // out, hence the fallback text.
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("demo instance: " + sql + ": " + msg);
  }
}

// One plan line in memory. It is read from GV$SQL_PLAN_STATISTICS_ALL, gets its share of the
// cursor's work, collects its children's shares and is written back to the row it came from. All
// work figures are per execution and stay unrounded until they are bound, so that summing up the
// tree does not pile up rounding errors.
struct Line {
  // Key for the final UPDATE; the plan's ID alone would not tell the cursors' lines apart.
  std::int64_t rowid = 0;
  // A parent of -1 stands for a null PARENT_ID, a line without a parent. The walks up the tree
  // stop at any negative parent.
  int id = 0, parent = -1;
  double cost = 0, cardinality = 0;
  // reads marks a line on a table or index object, which can take buffer gets and disk reads;
  // changes marks a line that modifies rows and so takes current-mode gets.
  bool reads = false, changes = false;
  std::string operation, options;
  // Its own part, then with its children's.
  double own_cost = 0, gets = 0, cu_gets = 0, disk = 0, time = 0;
};

// A cursor's totals over all its executions, taken from GV$SQL. They are doubles so that dividing
// by the executions keeps the fraction. The members stand in the order of the query's columns,
// because they are filled by position.
struct Figures {
  double executions = 0, gets = 0, reads = 0, writes = 0, elapsed = 0, rows = 0;
};

}  // namespace

// Copies the plan lines into the statistics table, loads the cursors' totals and the lines, then
// handles each cursor by itself: its average execution is shared out over the lines by their own
// cost, the shares are added up from the leaves to the top, and each row is updated. GV$SQL and
// GV$SQL_PLAN must therefore be filled before this is called.
void write_plan_statistics(Writer& out) {
  sqlite3* db = out.db();
  // The rows get their plan columns here and their statistics only from the UPDATE at the end. A
  // line whose cursor is skipped below keeps just what this statement gave it.
  exec(db, std::string("INSERT INTO \"GV$SQL_PLAN_STATISTICS_ALL\" (") + kPlanColumns + ") SELECT " + kPlanColumns +
               " FROM \"GV$SQL_PLAN\"");

  using Key = std::tuple<int, std::string, int>;
  // The key is instance, SQL_ID and child number, so the same statement on two instances, or with
  // two child cursors, is treated as separate cursors with separate plans.
  std::map<Key, Figures> cursors;
  std::map<Key, std::vector<Line>> plans;
  // One handle serves the three statements in turn, and both lambdas reach it by reference. Each
  // statement must be finalized before the next prepare overwrites the handle, or it would leak.
  sqlite3_stmt* stmt = nullptr;
  // On a failed prepare SQLite sets the handle to null, so there is nothing to finalize before the
  // throw.
  auto prepare = [&](const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("demo instance: ") + sql + ": " + sqlite3_errmsg(db));
    }
  };
  // Reads a text column of the current row. SQLite gives a null pointer for NULL, which
  // std::string must not be built from, so NULL becomes an empty string. The copy is needed
  // because SQLite's buffer does not outlive the next step.
  auto text = [&](int i) {
    const unsigned char* t = sqlite3_column_text(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  // From EXECUTIONS on, the columns follow the member order of Figures; changing one order without
  // the other would silently swap figures.
  prepare("SELECT INST_ID, SQL_ID, CHILD_NUMBER, EXECUTIONS, BUFFER_GETS, DISK_READS, DIRECT_WRITES, "
          "ELAPSED_TIME, ROWS_PROCESSED FROM \"GV$SQL\"");
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    cursors[{sqlite3_column_int(stmt, 0), text(1), sqlite3_column_int(stmt, 2)}] = {
        sqlite3_column_double(stmt, 3), sqlite3_column_double(stmt, 4), sqlite3_column_double(stmt, 5),
        sqlite3_column_double(stmt, 6), sqlite3_column_double(stmt, 7), sqlite3_column_double(stmt, 8)};
  }
  sqlite3_finalize(stmt);
  // The sort by ID within a cursor is what the later passes rest on: a parent's index comes before
  // its children's, and the line after a partition iterator can be taken as its child.
  prepare("SELECT rowid, INST_ID, SQL_ID, CHILD_NUMBER, ID, PARENT_ID, COST, CARDINALITY, OPERATION, OPTIONS, "
          "OBJECT_TYPE FROM \"GV$SQL_PLAN_STATISTICS_ALL\" ORDER BY INST_ID, SQL_ID, CHILD_NUMBER, ID");
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    Line l;
    l.rowid = sqlite3_column_int64(stmt, 0);
    l.id = sqlite3_column_int(stmt, 4);
    // NULL has to be told apart by its type, since sqlite3_column_int gives 0 for it. With 0 the
    // top line would become its own parent and the depth walk below would never end.
    l.parent = sqlite3_column_type(stmt, 5) == SQLITE_NULL ? -1 : sqlite3_column_int(stmt, 5);
    l.cost = sqlite3_column_double(stmt, 6);
    l.cardinality = sqlite3_column_double(stmt, 7);
    l.operation = text(8);
    l.options = text(9);
    const std::string type = text(10);
    // rfind with position 0 is a prefix test, so "TABLE PARTITION" or "INDEX (UNIQUE)" count as
    // well as the bare words. A line without an object has an empty type and does not read.
    l.reads = type.rfind("TABLE", 0) == 0 || type.rfind("INDEX", 0) == 0;
    // The names are compared whole: the line "UPDATE" counts, while a top line "UPDATE STATEMENT"
    // does not, so the statement line is not charged with the change a second time.
    l.changes = l.operation == "UPDATE" || l.operation == "MERGE" || l.operation == "DELETE" ||
                l.operation == "LOAD TABLE CONVENTIONAL";
    plans[{sqlite3_column_int(stmt, 1), text(2), sqlite3_column_int(stmt, 3)}].push_back(l);
  }
  sqlite3_finalize(stmt);

  // The LAST_ columns take one execution's figure, and the cumulative ones are that rounded figure
  // times the executions. With 37 gets in 10 executions the average 3.7 is stored as 4 and the
  // cumulative figure as 40, so the two columns of a row always agree with each other, though not
  // to the last unit with GV$SQL.
  prepare("UPDATE \"GV$SQL_PLAN_STATISTICS_ALL\" SET EXECUTIONS = ?1, LAST_STARTS = 1, STARTS = ?1, "
          "LAST_OUTPUT_ROWS = ?2, OUTPUT_ROWS = ?2 * ?1, LAST_CR_BUFFER_GETS = ?3, CR_BUFFER_GETS = ?3 * ?1, "
          "LAST_CU_BUFFER_GETS = ?4, CU_BUFFER_GETS = ?4 * ?1, LAST_DISK_READS = ?5, DISK_READS = ?5 * ?1, "
          "LAST_DISK_WRITES = ?6, DISK_WRITES = ?6 * ?1, LAST_ELAPSED_TIME = ?7, ELAPSED_TIME = ?7 * ?1, "
          "LAST_MEMORY_USED = ?8, LAST_TEMPSEG_SIZE = ?9 WHERE rowid = ?10");
  for (auto& [key, lines] : plans) {
    const auto c = cursors.find(key);
    // A cursor that never ran has no average execution, and dividing by its count would give
    // infinities or NaN.
    if (c == cursors.end() || c->second.executions <= 0) continue;
    const Figures& f = c->second;
    const double n = f.executions;
    // The generator is seeded from the cursor's own key, so the variation of its row counts does
    // not depend on which cursors were handled before it.
    Rng rng(hash64(std::get<1>(key) + "/stats/" + std::to_string(std::get<0>(key)) + "/" +
                   std::to_string(std::get<2>(key))));
    // Own cost: the line's cost less its children's (the top line's is its child's).
    std::map<int, std::size_t> at;
    // Maps a line's ID to its index in the vector. PARENT_ID refers to IDs, and nothing here
    // requires them to run without gaps.
    for (std::size_t i = 0; i < lines.size(); ++i) at[lines[i].id] = i;
    // Sum of the costs of each line's direct children. Grandchildren are already contained in the
    // children's costs, because an optimizer cost covers the whole subtree.
    std::vector<double> child_cost(lines.size(), 0);
    for (const Line& l : lines) {
      // The count check comes first because at[] would otherwise insert an unknown parent as index
      // 0 and charge the cost to the first line.
      if (l.parent >= 0 && at.count(l.parent)) child_cost[at[l.parent]] += l.cost;
    }
    double total = 0, reading = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line& l = lines[i];
      // A line of cost 12 over children of 5 and 4 has an own cost of 3. A line that costs no more
      // than its children gets 0.05 instead of zero or a negative share. The floor also keeps
      // total above zero for the division of the time below.
      l.own_cost = l.id == 0 ? 0.05 : std::max(0.05, l.cost - child_cost[i]);
      total += l.own_cost;
      if (l.reads) reading += l.own_cost;
    }
    // One changing line makes the whole plan a DML plan: the consistent gets of all its lines are
    // then scaled down when they are bound.
    const bool dml = std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.changes; });
    for (Line& l : lines) {
      const double gets = f.gets / n * (reading > 0 ? (l.reads ? l.own_cost / reading : 0) : (l.id == 1 ? 1 : 0));
      l.gets = gets;
      // Disk reads follow the same rule as the gets, so a line without gets of its own has no
      // reads of its own either.
      l.disk = f.reads / n * (reading > 0 ? (l.reads ? l.own_cost / reading : 0) : (l.id == 1 ? 1 : 0));
      // Time is spread over every line, reading or not, hence the division by total instead of
      // reading. A sort or join thus shows time of its own.
      l.time = f.elapsed / n * l.own_cost / total;
      // The changing line takes three tenths of the gets in current mode, and the other seven
      // tenths are left as consistent gets when the values are bound. Of 40 gets per execution,
      // with one changing line, the top line shows 12 current and 28 consistent.
      if (dml && l.changes) l.cu_gets = std::round(f.gets / n * 0.3);
    }
    // Children into their parents, deepest first (ids grow with depth along a branch).
    for (std::size_t i = lines.size(); i-- > 1;) {
      // Going backwards, a line has received everything from its own children before it is passed
      // on, so each figure climbs the whole branch in one pass. Index 0 is left out because the
      // first line has nothing above it.
      const Line& l = lines[i];
      if (l.parent < 0 || !at.count(l.parent)) continue;
      Line& p = lines[at[l.parent]];
      p.gets += l.gets;
      p.cu_gets += l.cu_gets;
      p.disk += l.disk;
      p.time += l.time;
    }
    // The plan in the form workarea_ops takes. The depth is given as 0 here and set in the next
    // loop, which must finish before workarea_ops is called.
    std::vector<PlanLine> shape;
    for (const Line& l : lines) shape.push_back(L(0, l.operation, l.options).rows(l.cardinality, l.cost));
    // The plan's depth does not matter to the work areas but their build inputs do.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int depth = 0;
      for (int p = lines[i].parent; p >= 0 && at.count(p); p = lines[at[p]].parent) ++depth;
      shape[i].depth = depth;
    }
    // Each result's line is compared with the index in shape below, so shape must keep the order
    // and length of lines.
    const std::vector<WorkareaOp> ops = workarea_ops(shape);
    // Actual rows: near the estimate, a partition iterator passing on its
    // child's, the top line the cursor's rows per execution.
    std::vector<double> rows(lines.size(), 0);
    // The pass runs from the last line to the first because a partition iterator copies the rows
    // of the line after it, which must be known by then. The direction also fixes the order in
    // which random numbers are drawn.
    for (std::size_t i = lines.size(); i-- > 0;) {
      const Line& l = lines[i];
      // A partition operation on the last line has no line to copy from and falls back to its own
      // estimate.
      const bool passes = l.operation.rfind("PARTITION", 0) == 0 && i + 1 < lines.size();
      // The top line is exact: 50 rows in 20 executions are 2.5, rounded to 3. Other lines vary
      // around the estimate, so a cardinality of 100 gives a value from about 80 to 125. No random
      // number is drawn for the top line or for a partition line.
      rows[i] = l.id == 0 ? std::round(f.rows / n)
                : passes  ? rows[i + 1]
                          : std::round(l.cardinality * rng.real(0.8, 1.25));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      // Finds the work area of this line, if it has one. Lines without one get null memory and
      // temporary space below.
      const auto op =
          std::find_if(ops.begin(), ops.end(), [i](const WorkareaOp& o) { return o.line == static_cast<int>(i); });
      sqlite3_bind_double(stmt, 1, n);
      sqlite3_bind_double(stmt, 2, rows[i]);
      // The factor 0.7 leaves room for the current-mode gets in a DML plan; in a query every get
      // is a consistent one.
      sqlite3_bind_double(stmt, 3, std::round(l.gets * (dml ? 0.7 : 1.0)));
      sqlite3_bind_double(stmt, 4, std::round(l.cu_gets));
      sqlite3_bind_double(stmt, 5, std::round(l.disk));
      // Only a work area that spills writes to disk, one write for each 8192 of its optimal size:
      // an optimal size of 81920 gives 10 writes.
      sqlite3_bind_double(stmt, 6, op != ops.end() && op->spills ? std::round(op->optimal / 8192) : 0);
      sqlite3_bind_double(stmt, 7, std::round(l.time));
      if (op != ops.end()) {
        // A work area that spilled is shown with its one-pass memory, one that fitted with its
        // optimal size.
        sqlite3_bind_double(stmt, 8, op->spills ? op->onepass : op->optimal);
      } else {
        // The null has to be bound explicitly: sqlite3_reset keeps the bindings, so without this
        // the line would take over the memory of the last work area before it.
        sqlite3_bind_null(stmt, 8);
      }
      if (op != ops.end() && op->spills) {
        // Temporary space is the optimal size plus five percent, rounded to whole multiples of
        // 1048576. An optimal size of 20 such units becomes 21, or 22020096.
        sqlite3_bind_double(stmt, 9, std::round(op->optimal * 1.05 / 1048576) * 1048576);
      } else {
        // As with the memory, a bound null clears the value left over from an earlier line that
        // spilled.
        sqlite3_bind_null(stmt, 9);
      }
      sqlite3_bind_int64(stmt, 10, l.rowid);
      const int rc = sqlite3_step(stmt);
      // The statement must be reset before values can be bound for the next line. The step's
      // result is kept in rc first, since the reset comes before the check.
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) {
        // The handle is a plain pointer that no destructor releases, so it is finalized by hand on
        // the way out.
        sqlite3_finalize(stmt);
        throw std::runtime_error(std::string("demo instance: plan statistics: ") + sqlite3_errmsg(db));
      }
    }
  }
  sqlite3_finalize(stmt);
}

}  // namespace orvex::simdb::demo
