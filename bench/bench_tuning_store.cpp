// The SQL tuning worksheet store on a folder of 999 records: the worklist's
// load (f_com_tun_sql_get of each SQL UID into rows 1 to 999 of its grid),
// and 100 look-ups of one field by SQL ID (f_com_tun_sql_get_value, as the
// top-SQL lists ask), each against reading the 999 files once with plain
// file reads. Prints the times (the best of several runs) and both ratios;
// the target is a ratio of at most 2 for each.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/sql_tuning_store.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/runtime.h"

using namespace orvex;
namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 999;
constexpr int kLookups = 100;
constexpr int kRuns = 15;

std::string uid_of(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "SQL%03d", n);
  return buf;
}

std::string sql_id_of(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "b%012d", n);
  return buf;
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / "orvex_bench_tuning_store";
  fs::remove_all(root);
  app::set_root_directory(root);
  app::gs_db_section = "BENCHDB";
  const fs::path folder = root / "tuning" / "BENCHDB" / "SQL";
  fs::create_directories(folder);
  for (int n = 1; n <= kRecords; ++n) {
    app::TuningRecord r(app::tuning_fields().size());
    r[0] = uid_of(n);
    r[1] = "업무 SQL " + std::to_string(n) + " (PKG_ORDER.P_SEARCH:125 line)";
    r[2] = sql_id_of(n);
    r[3] = "Analysis";
    r[4] = 90000;
    r[5] = "Extract";
    r[6] = DateTime::from_civil(2026, 12, 1);
    r[12] = 1.234;
    r[13] = 56789;
    r[16] = "분석 메모\r\n두 번째 줄";
    std::ofstream(folder / (uid_of(n) + ".sql"), std::ios::binary) << app::tuning_record_text(r);
  }

  // The three are timed in turn within each run, so a busy machine weighs
  // on all of them alike; each keeps its best run.
  rt::runtime().reset();
  app::uo_datawindow grid{"dw_base"};
  grid.set_dataobject("d_sql_tuning_list");
  app::uo_datawindow one{"dw_tun"};
  one.set_dataobject("d_sql_tuning_modify");
  app::f_com_tun_sql_get(Value(uid_of(1)), one, 1);
  std::size_t bytes = 0;
  long found = 0;
  const auto read = [&] {
    bytes = 0;
    for (int n = 1; n <= kRecords; ++n) {
      std::ifstream in(folder / (uid_of(n) + ".sql"), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      bytes += s.str().size();
    }
  };
  const auto load = [&] {
    grid.setredraw(false);
    for (int n = 1; n <= kRecords; ++n) app::f_com_tun_sql_get(Value(uid_of(n)), grid, n);
    grid.setredraw(true);
  };
  // Each round's look-ups follow a store write, so they read the folder
  // afresh; the write itself is not timed.
  const auto write = [&] { app::f_com_tun_sql_set(Value(uid_of(1)), one, 1); };
  const auto lookups = [&] {
    found = 0;
    for (int k = 0; k < kLookups; ++k)
      found += !app::f_com_tun_sql_get_value(Value(sql_id_of(1 + k * 10)), Value("SQL_STATUS")).is_null();
  };
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {read, load, write, lookups});
  const double read_ms = best[0] * 1e3, load_ms = best[1] * 1e3, lookup_ms = best[3] * 1e3;
  if (grid.rowcount() != kRecords) std::fprintf(stderr, "loaded %ld rows\n", grid.rowcount());
  if (found != kLookups) std::fprintf(stderr, "found %ld of %d\n", found, kLookups);

  std::printf("reading %d record files (%zu bytes): %.2f ms\n", kRecords, bytes, read_ms);
  std::printf("worklist load of %d records:      %.2f ms\n", kRecords, load_ms);
  bench::within_target("ratio", load_ms / read_ms, 2);
  std::printf("%d look-ups by SQL ID:            %.2f ms\n", kLookups, lookup_ms);
  bench::within_target("ratio", lookup_ms / read_ms, 2);
  fs::remove_all(root);
  return 0;
}
