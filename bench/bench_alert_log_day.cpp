// The alert log sheet's retrieval (d_ins_alert_log into its grid through
// sqlnow) of one day, from a log of 500,000 entries over two years, against
// the same day's retrieval when the log holds only that day. The view is
// read by the time its period bounds, so the ratio stays near 1; the target
// is at most 2.

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/uo_datawindow.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

constexpr int kEntries = 500000;
constexpr int kDays = 730;
constexpr int kRuns = 7;

void exec(sqlite3* h, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
    sqlite3_free(err);
  }
}

// Entries spread evenly over the days, each a few seconds apart, every
// twentieth an ORA- error.
void fill(sqlite3* h, double first_day) {
  exec(h, "BEGIN");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO \"GV$DIAG_ALERT_EXT\" (INST_ID, INDX, ORIGINATING_TIMESTAMP, COMPONENT_ID, "
                     "MESSAGE_TEXT, PROCESS_ID, MODULE_ID) VALUES (1, ?, ?, 'rdbms', ?, 'LGWR', NULL)",
                     -1, &st, nullptr);
  const double per_day = static_cast<double>(kEntries) / kDays;
  for (int i = 0; i < kEntries; ++i) {
    const int day = static_cast<int>(i / per_day);
    const double at = first_day + day + (i - day * per_day) * (86000.0 / per_day) / 86400.0 + 0.000123 / 86400;
    const std::string text = i % 20 == 0 ? "ORA-01555: snapshot too old: rollback segment number " + std::to_string(i % 40)
                                         : "Thread 1 advanced to log sequence " + std::to_string(i) + " (LGWR switch)";
    sqlite3_bind_int(st, 1, i);
    sqlite3_bind_double(st, 2, at);
    sqlite3_bind_text(st, 3, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  exec(h, "COMMIT");
  exec(h, "ANALYZE");
}

}  // namespace

int main() {
  std::string error;
  if (!app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 12, 27, 10), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  const DateTime first = DateTime::from_civil(2025, 1, 1);
  fill(h, first.days());

  const DateTime day = first.add_days(400);
  const Value from(day), to(day.add_seconds(86399));
  app::uo_datawindow grid("dw_base");
  grid.ib_pointer_change = false;
  if (grid.set_dataobject("d_ins_alert_log") != 1) {
    std::fprintf(stderr, "no d_ins_alert_log\n");
    return 1;
  }
  grid.settransobject(app::sqlnow);
  long big_rows = 0, small_rows = 0;
  const double big = bench::best_seconds(kRuns, [&] { big_rows = grid.retrieve(from, to, 0, Value("")); });
  exec(h, "DELETE FROM \"GV$DIAG_ALERT_EXT\" WHERE ORIGINATING_TIMESTAMP < " + std::to_string(day.days()) +
              " OR ORIGINATING_TIMESTAMP >= " + std::to_string(day.add_days(1).days()));
  exec(h, "ANALYZE");
  const double small = bench::best_seconds(kRuns, [&] { small_rows = grid.retrieve(from, to, 0, Value("")); });
  if (big_rows != small_rows || big_rows == 0) {
    std::fprintf(stderr, "row counts differ: %ld, %ld\n", big_rows, small_rows);
    return 1;
  }
  const double ratio = big / small;
  std::printf("one day of an alert log of %d entries over two years: %.2f ms (%ld rows)\n", kEntries, big * 1e3,
              big_rows);
  std::printf("the same day in a log of that day only:            %.2f ms\n", small * 1e3);
  bench::within_target("ratio", ratio, 2);
  return 0;
}
