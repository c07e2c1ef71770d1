// The snapshot repository's top SQL (MAWR_SQLSTAT): at each of its
// snapshots, instance 1's statements as its package collects them from
// V$SQLSTATS, from the same cursors as GV$SQL. A statement's figures are
// the growth of its children's since the previous snapshot (the first
// snapshot, having none before it, holds them since the cursors' load), in
// GV$SQL's units (times in microseconds); the snapshot keeps its top ones
// by elapsed time, as many as the settings' top N, those that ran.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// The instance whose statements the repository collects.
constexpr int kInstance = 1;

// MAWR_SQLSTAT's figures and the counters they are.
struct Figure {
  const char* column;
  SqlCounter counter;
};
constexpr Figure kFigures[] = {{"EXECUTIONS", kExecutions}, {"ROWS_PROCESSED", kRows},  {"ELAPSED_TIME", kElapsed},
                               {"CPU_TIME", kCpu},          {"BUFFER_GETS", kBufferGets}, {"DISK_READS", kDiskReads},
                               {"IOWAIT_TIME", kIoWait},    {"APWAIT_TIME", kApWait}};

}  // namespace

void write_repository_sql(Writer& out, const Cluster& cluster) {
  sqlite3* db = out.db();
  std::map<std::string, std::vector<CursorLife>> statements;
  for (CursorLife& c : read_cursor_lives(db, cluster))
    if (c.inst == kInstance) statements[c.sql_id].push_back(std::move(c));
  // What V$SQLAREA tells of each statement.
  std::map<std::string, Row> described;
  for (Row& r : read_rows(db,
                          "SELECT C.SQL_ID, (SELECT SUBSTR(MAX(A.NAME), 1, 28) FROM AUDIT_ACTIONS A "
                          "WHERE A.ACTION = MAX(C.COMMAND_TYPE)) AS COMMAND_TYPE, "
                          "SUBSTR(MAX(C.PARSING_SCHEMA_NAME), 1, 30) AS PARSING_SCHEMA_NAME, "
                          "SUBSTR(MAX(C.MODULE), 1, 64) AS MODULE, SUBSTR(MAX(C.ACTION), 1, 64) AS ACTION, "
                          "SUBSTR(MAX(C.SQL_TEXT), 1, 1000) AS SQL_TEXT FROM SIM$SQL C WHERE C.INST_ID = " +
                              std::to_string(kInstance) + " GROUP BY C.SQL_ID"))
    described[column(r, "SQL_ID").as_text()] = std::move(r);
  const std::vector<Row> settings = read_rows(db, "SELECT MAX(SNAP_TOPN) AS N FROM MAWR_CONTROL");
  const Value& top_n = column(settings.at(0), "N");
  const std::size_t top = top_n.is_number() ? static_cast<std::size_t>(top_n.as_number()) : 30;

  std::vector<std::string> columns = {"SNAP_ID", "SQL_ID"};
  for (const Figure& f : kFigures) columns.emplace_back(f.column);
  for (const char* d : {"COMMAND_TYPE", "PARSING_SCHEMA_NAME", "MODULE", "ACTION", "SQL_TEXT"}) columns.emplace_back(d);
  Writer::Batch batch(out, "MAWR_SQLSTAT", columns);

  std::vector<std::pair<SqlCounters, const std::string*>> grown;
  std::vector<Cell> values;
  for (const Row& s : read_rows(db, "SELECT SNAP_ID, FR_TIME, TO_TIME FROM MAWR_SNAPSHOT ORDER BY SNAP_ID")) {
    const double from = column(s, "FR_TIME").as_number(), to = column(s, "TO_TIME").as_number();
    grown.clear();
    for (const auto& [sql_id, children] : statements) {
      SqlCounters d{};
      for (const CursorLife& c : children) {
        const SqlCounters a = c.at(from), b = c.at(to);
        for (int k = 0; k < kSqlCounters; ++k) d[k] += b[k] - a[k];
      }
      if (d[kElapsed] > 0) grown.emplace_back(d, &sql_id);
    }
    const std::size_t n = std::min(top, grown.size());
    std::partial_sort(grown.begin(), grown.begin() + static_cast<std::ptrdiff_t>(n), grown.end(),
                      [](const auto& a, const auto& b) {
                        if (a.first[kElapsed] != b.first[kElapsed]) return a.first[kElapsed] > b.first[kElapsed];
                        return *a.second < *b.second;
                      });
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [d, sql_id] = grown[i];
      values = {column(s, "SNAP_ID"), *sql_id};
      for (const Figure& f : kFigures) values.emplace_back(d[f.counter]);
      const auto found = described.find(*sql_id);
      for (const char* c : {"COMMAND_TYPE", "PARSING_SCHEMA_NAME", "MODULE", "ACTION", "SQL_TEXT"})
        values.emplace_back(found == described.end() ? Cell() : Cell(column(found->second, c)));
      batch.add(values);
    }
  }
}

}  // namespace orvex::simdb::demo
