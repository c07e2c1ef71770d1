// Row-source statistics of the demo's cursors (GV$SQL_PLAN_STATISTICS_ALL),
// built from the plan lines and cursor figures already written so that they
// agree with them: one row per plan line, the same executions as the
// cursor, the statement line's cumulative buffer gets, disk reads, elapsed
// time and rows those of GV$SQL, and the last execution near the cursor's
// average. Within a plan, starts follow the row sources (a nested loop
// starts its inner side once per outer row, a partition iterator its child
// once per partition), actual rows follow the estimates (those on the
// result's own path scaled to what the execution returned), and buffers,
// reads and time are summed up the tree, as DBMS_XPLAN shows them.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The plan line's columns that the statistics view repeats.
const char* const kPlanColumns =
    "INST_ID, ADDRESS, HASH_VALUE, SQL_ID, PLAN_HASH_VALUE, CHILD_ADDRESS, CHILD_NUMBER, TIMESTAMP, "
    "OPERATION, OPTIONS, OBJECT_NODE, \"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, "
    "OPTIMIZER, ID, PARENT_ID, DEPTH, POSITION, COST, CARDINALITY, BYTES, PARTITION_START, PARTITION_STOP, "
    "CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, TIME";

double number_or(const Value& v, double fallback) { return v.is_number() ? v.as_number() : fallback; }
std::string text_or_empty(const Value& v) { return v.is_text() ? v.as_text() : std::string(); }

// `total` split into whole shares in proportion to `weights` (largest
// remainders first); everything to the first entry when no weight is set.
std::vector<double> split(double total, const std::vector<double>& weights) {
  std::vector<double> out(weights.size(), 0);
  if (out.empty()) return out;
  double sum = 0;
  for (double w : weights) sum += w;
  if (sum <= 0) {
    out[0] = total;
    return out;
  }
  double given = 0;
  std::vector<std::pair<double, std::size_t>> remainders;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const double exact = total * weights[i] / sum;
    out[i] = std::floor(exact);
    given += out[i];
    remainders.push_back({exact - out[i], i});
  }
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t k = 0; given < total && k < remainders.size(); ++k, ++given)
    out[remainders[k].second] += 1;
  return out;
}

// What GV$SQL says of the cursor.
struct CursorFigures {
  double executions = 1, gets = 0, reads = 0, writes = 0, elapsed = 0, rows = 0;
  int command_type = 3;
};

struct Line {
  std::string operation, options;
  double cardinality = 0, cost = 0, width = 40;
  bool filtered = false, temp = false;
  std::string partition_start, partition_stop;
  int parent = -1;
  std::vector<std::size_t> children;
  bool on_path = false;
  double jitter = 1;
  // The last execution.
  double starts = 0, rows = 0;
};

class CursorStatistics {
 public:
  CursorStatistics(const std::vector<Row>& plan, const CursorFigures& figures, Rng rng)
      : plan_(plan), f_(figures), rng_(rng) {
    for (const Row& r : plan) {
      Line l;
      l.operation = text_or_empty(column(r, "OPERATION"));
      l.options = text_or_empty(column(r, "OPTIONS"));
      l.cardinality = number_or(column(r, "CARDINALITY"), 0);
      l.cost = number_or(column(r, "COST"), 0);
      const double bytes = number_or(column(r, "BYTES"), 0);
      if (l.cardinality > 0 && bytes > 0) l.width = bytes / l.cardinality;
      l.filtered = !column(r, "FILTER_PREDICATES").is_null();
      l.temp = !column(r, "TEMP_SPACE").is_null();
      l.partition_start = text_or_empty(column(r, "PARTITION_START"));
      l.partition_stop = text_or_empty(column(r, "PARTITION_STOP"));
      l.parent = static_cast<int>(number_or(column(r, "PARENT_ID"), -1));
      l.jitter = rng_.real(0.8, 1.25);
      lines_.push_back(l);
    }
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      const int p = lines_[i].parent;
      if (p < 0 || static_cast<std::size_t>(p) >= i)
        throw std::logic_error("demo instance: plan line out of order");
      lines_[static_cast<std::size_t>(p)].children.push_back(i);
    }
  }

  std::vector<Row> rows() {
    const double e = std::max(1.0, f_.executions);
    const bool query = f_.command_type == 3;
    const bool dml =
        f_.command_type == 2 || f_.command_type == 6 || f_.command_type == 7 || f_.command_type == 189;
    // The last execution, near the average of all.
    const double last_rows = std::round(f_.rows / e * rng_.real(0.9, 1.1));
    const double last_gets = std::round(f_.gets / e * rng_.real(0.85, 1.15));
    const double last_reads = std::min(last_gets, std::round(f_.reads / e * rng_.real(0.85, 1.15)));
    const double last_time = std::round(f_.elapsed / e * rng_.real(0.8, 1.2));
    const double last_writes = std::round(f_.writes / e);

    mark_path(last_rows);
    evaluate(0, 1, 1, query);

    // Buffer gets fall on the lines that read blocks, by their own cost and
    // rows; current-mode gets of a DML statement on its DML line.
    const std::size_t n = lines_.size();
    std::vector<double> read_weight(n, 0), dml_line(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      double own_cost = l.cost;
      for (std::size_t k : l.children) own_cost -= lines_[k].cost;
      if (l.operation == "TABLE ACCESS" || l.operation == "INDEX" || l.operation == "SEQUENCE") {
        read_weight[i] = std::max(own_cost, 0.0) + 1 + l.rows / 50;
      }
      if (is_dml_operation(l.operation)) {
        read_weight[i] = 1;
        dml_line[i] = 1;
      }
    }
    const double cu_share = dml ? 0.3 : 0;
    struct Shares {
      std::vector<double> cr, cu, reads, time, writes;
    };
    auto shares = [&](double gets, double reads, double time, double writes) {
      Shares s;
      const double cu = std::round(gets * cu_share);
      s.cr = split(gets - cu, read_weight);
      s.cu = split(cu, dml_line);
      std::vector<double> own_gets(n);
      for (std::size_t i = 0; i < n; ++i) own_gets[i] = s.cr[i] + s.cu[i];
      s.reads = split(reads, own_gets);
      std::vector<double> time_weight(n);
      for (std::size_t i = 0; i < n; ++i) {
        time_weight[i] = s.reads[i] * 80 + own_gets[i] * 1.5 + lines_[i].rows * (workarea(i) ? 0.8 : 0.1) + 1;
      }
      s.time = split(time, time_weight);
      std::vector<double> temp(n, 0);
      for (std::size_t i = 0; i < n; ++i) temp[i] = lines_[i].temp ? 1 : 0;
      s.writes = split(writes, temp);
      for (auto* v : {&s.cr, &s.cu, &s.reads, &s.time, &s.writes}) sum_up(*v);
      return s;
    };
    const Shares last = shares(last_gets, last_reads, last_time, last_writes);
    const Shares total = shares(f_.gets, f_.reads, f_.elapsed, f_.writes);
    const double rows_factor = last_rows > 0 ? f_.rows / last_rows : e;

    std::vector<Row> out;
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      Row row = plan_[i];
      Value memory, tempseg;
      if (workarea(i)) {
        memory =
            std::max(65536.0, std::round(std::min(l.rows * l.width * 1.4, 512.0 * 1048576) / 1024) * 1024);
      }
      if (l.temp)
        tempseg = std::round(number_or(column(plan_[i], "TEMP_SPACE"), 0) * 0.9 / 1048576) * 1048576;
      const double output_total = i == 0 && query ? f_.rows : std::round(l.rows * rows_factor);
      row.insert(row.end(), {{"EXECUTIONS", e},
                             {"LAST_STARTS", l.starts},
                             {"STARTS", std::round(l.starts * e)},
                             {"LAST_OUTPUT_ROWS", l.rows},
                             {"OUTPUT_ROWS", output_total},
                             {"LAST_CR_BUFFER_GETS", last.cr[i]},
                             {"CR_BUFFER_GETS", total.cr[i]},
                             {"LAST_CU_BUFFER_GETS", last.cu[i]},
                             {"CU_BUFFER_GETS", total.cu[i]},
                             {"LAST_DISK_READS", last.reads[i]},
                             {"DISK_READS", total.reads[i]},
                             {"LAST_DISK_WRITES", last.writes[i]},
                             {"DISK_WRITES", total.writes[i]},
                             {"LAST_ELAPSED_TIME", last.time[i]},
                             {"ELAPSED_TIME", total.time[i]},
                             {"LAST_MEMORY_USED", memory},
                             {"LAST_TEMPSEG_SIZE", tempseg},
                             {"CON_ID", 0}});
      out.push_back(std::move(row));
    }
    return out;
  }

 private:
  static bool is_dml_operation(const std::string& op) {
    return op == "UPDATE" || op == "DELETE" || op == "MERGE" || starts_with(op, "LOAD ");
  }

  bool workarea(std::size_t i) const {
    const Line& l = lines_[i];
    return (l.operation == "SORT" && l.options != "AGGREGATE") || l.operation == "HASH JOIN" ||
           l.operation == "HASH" || l.operation == "WINDOW" || l.operation == "BUFFER";
  }

  // Lines hold their own figure; each becomes the sum over its subtree.
  void sum_up(std::vector<double>& v) const {
    for (std::size_t i = lines_.size(); i-- > 1;) v[static_cast<std::size_t>(lines_[i].parent)] += v[i];
  }

  // The result's path: the first estimated line down the main branch (the
  // last child, the others being subqueries) and the lines under it with
  // the same estimate. Their actual rows are the estimate scaled to what
  // the execution returned.
  void mark_path(double last_rows) {
    std::size_t top = 0;
    while (!lines_[top].children.empty()) {
      top = lines_[top].children.back();
      if (lines_[top].cardinality > 0) break;
    }
    if (top == 0 || lines_[top].cardinality <= 0) return;
    ratio_ = last_rows / lines_[top].cardinality;
    std::vector<std::size_t> todo = {top};
    while (!todo.empty()) {
      const std::size_t i = todo.back();
      todo.pop_back();
      lines_[i].on_path = true;
      for (std::size_t k : lines_[i].children) {
        if (lines_[k].cardinality == lines_[top].cardinality) todo.push_back(k);
      }
    }
  }

  // How many partitions a partition line visits in one start.
  double partitions(const Line& l) {
    auto number = [](const std::string& s) {
      return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos ? std::stod(s) : 0.0;
    };
    const double start = number(l.partition_start), stop = number(l.partition_stop);
    if (start > 0 && stop >= start) return stop - start + 1;
    // Pruned at run time by the binds or the clock: a few.
    const int most = stop > 0 ? static_cast<int>(stop) : 2;
    return rng_.between(1, std::min(most, 3));
  }

  // Rows a line gives in `loops` runs of its parent's work.
  double estimate(const Line& l, double loops) const {
    if (l.on_path) return std::round(l.cardinality * ratio_ * loops);
    if (l.cardinality <= 1) return std::round(l.cardinality * loops);
    return std::round(l.cardinality * loops * l.jitter);
  }

  // Sets the starts and rows of line i and those under it; gives its rows.
  // `starts` counts every start, `loops` the parent's runs (a partition
  // line starts its child once per partition within one run).
  double evaluate(std::size_t i, double starts, double loops, bool query) {
    Line& l = lines_[i];
    l.starts = starts;
    const auto& kids = l.children;
    double rows = 0;
    if (l.operation == "NESTED LOOPS" && kids.size() >= 2) {
      const double outer = evaluate(kids[0], starts, loops, query);
      const double inner = evaluate(kids[1], outer, outer, query);
      rows = l.on_path ? estimate(l, loops) : inner;
    } else if (starts_with(l.operation, "PARTITION") && !kids.empty()) {
      rows = evaluate(kids[0], starts * partitions(l), loops, query);
    } else if (l.operation == "HASH JOIN" || l.operation == "MERGE JOIN") {
      for (std::size_t k : kids) evaluate(k, starts, loops, query);
      rows = estimate(l, loops);
    } else if (kids.empty()) {
      rows = l.operation == "SEQUENCE" ? starts : estimate(l, loops);
    } else {
      // The last child feeds the line; any before it are subqueries run per
      // row of it, few times thanks to their cache.
      const double input = evaluate(kids.back(), starts, loops, query);
      for (std::size_t k = 0; k + 1 < kids.size(); ++k) {
        const double runs = std::min(input, 8.0);
        evaluate(kids[k], runs, runs, query);
      }
      if (i == 0) {
        rows = query ? input : 0;
      } else if (is_dml_operation(l.operation)) {
        rows = 0;
      } else if (l.operation == "SORT" && l.options == "AGGREGATE") {
        rows = starts;
      } else if (l.filtered || l.operation == "FILTER" || l.options == "GROUP BY" || l.options == "UNIQUE") {
        rows = std::min(input, estimate(l, loops));
      } else {
        rows = input;
      }
    }
    l.rows = std::max(0.0, rows);
    return l.rows;
  }

  const std::vector<Row>& plan_;
  CursorFigures f_;
  Rng rng_;
  std::vector<Line> lines_;
  double ratio_ = 1;
};

std::string cursor_key(const Row& r) {
  return text_or_empty(column(r, "SQL_ID")) + "/" + std::to_string(number_or(column(r, "INST_ID"), 0)) + "/" +
         std::to_string(number_or(column(r, "CHILD_NUMBER"), 0));
}

// A cursor parsed and never run has its plan's lines and no statistics of
// a run: no last execution, every total 0.
void never_run(Row& row) {
  for (auto& [name, value] : row) {
    if (name.rfind("LAST_", 0) == 0) {
      value = Value();
    } else if (name == "EXECUTIONS" || name == "STARTS" || name == "OUTPUT_ROWS" || name == "CR_BUFFER_GETS" ||
               name == "CU_BUFFER_GETS" || name == "DISK_READS" || name == "DISK_WRITES" || name == "ELAPSED_TIME") {
      value = 0;
    }
  }
}

}  // namespace

void write_plan_statistics(Writer& out) {
  std::map<std::string, CursorFigures> figures;
  for (const Row& r :
       read_rows(out.db(),
                 "SELECT INST_ID, SQL_ID, CHILD_NUMBER, COMMAND_TYPE, EXECUTIONS, BUFFER_GETS, "
                 "DISK_READS, DIRECT_WRITES, ELAPSED_TIME, ROWS_PROCESSED FROM SIM$SQL")) {
    CursorFigures f;
    f.executions = number_or(column(r, "EXECUTIONS"), 1);
    f.gets = number_or(column(r, "BUFFER_GETS"), 0);
    f.reads = number_or(column(r, "DISK_READS"), 0);
    f.writes = number_or(column(r, "DIRECT_WRITES"), 0);
    f.elapsed = number_or(column(r, "ELAPSED_TIME"), 0);
    f.rows = number_or(column(r, "ROWS_PROCESSED"), 0);
    f.command_type = static_cast<int>(number_or(column(r, "COMMAND_TYPE"), 3));
    figures[cursor_key(r)] = f;
  }
  const std::vector<Row> lines =
      read_rows(out.db(), std::string("SELECT ") + kPlanColumns +
                              " FROM \"GV$SQL_PLAN\" ORDER BY SQL_ID, INST_ID, CHILD_NUMBER, ID");
  for (std::size_t begin = 0; begin < lines.size();) {
    const std::string key = cursor_key(lines[begin]);
    std::size_t end = begin;
    while (end < lines.size() && cursor_key(lines[end]) == key) ++end;
    const auto f = figures.find(key);
    if (f == figures.end()) throw std::logic_error("demo instance: a plan without its cursor " + key);
    const std::vector<Row> plan(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                lines.begin() + static_cast<std::ptrdiff_t>(end));
    for (Row& row : CursorStatistics(plan, f->second, Rng(hash64("plan statistics/" + key))).rows()) {
      if (f->second.executions <= 0) never_run(row);
      out.insert("GV$SQL_PLAN_STATISTICS_ALL", row);
    }
    begin = end;
  }
}

}  // namespace orvex::simdb::demo
