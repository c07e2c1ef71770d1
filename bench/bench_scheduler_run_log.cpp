// The scheduler job sheet's run log (d_ins_scheduler_log) of one job,
// retrieved into its grid through sqlnow, against the same indexed SELECT
// run bare through sqlnow into a plain row list, on a run log of 1,000,000
// rows (2,000 jobs of 500 runs each). Prints the times and their ratio; the
// target is at most 1.3.

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/app/uo_datawindow.h"
#include "host/datawindow/object_def.h"
#include "host/db/sim_backend.h"

using namespace orvex;

namespace {

// Fills the run log through the raw SQLite handle, then reads one job's rows twice with the same
// SQL text and arguments: through a grid, and through query_rows into a list. The job's rows lie
// scattered over the whole table, since fill writes one run of each job before the next round. The
// times count only if both reads return kRunsPerJob rows. kRunsPerJob sets the size of the data,
// while kRuns is the number of timing rounds.
constexpr int kJobs = 2000;
constexpr int kRunsPerJob = 500;
constexpr int kRuns = 7;
const char* const kOwner = "SCHED_SVC";

std::string job_name(int n) { return "JOB_" + std::to_string(n); }

void exec(sqlite3* h, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
  }
}

// Runs an hour apart, the jobs' interleaved as a scheduler logs them.
void fill(sqlite3* h) {
  exec(h, "BEGIN");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO DBA_SCHEDULER_JOB_RUN_DETAILS (LOG_ID, LOG_DATE, OWNER, JOB_NAME, STATUS, "
                     "\"ERROR#\", REQ_START_DATE, ACTUAL_START_DATE, RUN_DURATION, INSTANCE_ID, SESSION_ID, "
                     "SLAVE_PID, CPU_USED, ADDITIONAL_INFO) VALUES (?, ?, ?, ?, 'SUCCEEDED', 0, ?, ?, ?, ?, "
                     "'312,41873', '20871', ?, NULL)",
                     -1, &st, nullptr);
  const double first = DateTime::from_civil(2026, 1, 1).days();
  long id = 1;
  for (int r = 0; r < kRunsPerJob; ++r) {
    for (int j = 0; j < kJobs; ++j) {
      const std::string name = job_name(j);
      // Rounds are an hour apart and jobs a second apart. The last job starts 1,999 seconds into
      // its round, so rounds don't overlap and LOG_ID rises with the start time. Run 2 of job 1000
      // gets ID 5001 and starts at 02:16:40.
      const double start = first + r / 24.0 + j / 86400.0;
      sqlite3_bind_int64(st, 1, id++);
      // The log date is the end of the run, 65.5 seconds after its start, and has to agree with
      // the duration bound below.
      sqlite3_bind_double(st, 2, start + 65.5 / 86400);
      sqlite3_bind_text(st, 3, kOwner, -1, SQLITE_STATIC);
      // The name lives for one pass of the loop, so SQLite copies it; the owner is a constant and
      // needs no copy.
      sqlite3_bind_text(st, 4, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st, 5, start);
      sqlite3_bind_double(st, 6, start);
      sqlite3_bind_int64(st, 7, 65500000);  // 1 minute 5.5 seconds
      // The instance depends on the job alone, so a job stays on one of 1 to 3 for all its runs;
      // job 1000 is on 2.
      sqlite3_bind_int(st, 8, 1 + j % 3);
      sqlite3_bind_int64(st, 9, 40250000);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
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
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 6, 1), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  sqlite3* h = static_cast<db::SimBackend*>(app::sqlnow.backend())->database().handle();
  fill(h);

  // A job from the middle of each round, JOB_1000, with one row in every 2,000.
  const std::string job = job_name(kJobs / 2);
  app::uo_datawindow grid("dw_dtl");
  grid.ib_pointer_change = false;
  if (grid.set_dataobject("d_ins_scheduler_log") != 1) {
    std::fprintf(stderr, "no d_ins_scheduler_log\n");
    return 1;
  }
  grid.settransobject(app::sqlnow);
  // Fetched before the timing, so finding the object isn't counted in the bare time.
  const std::string sql = dw::find_object("d_ins_scheduler_log").sql;
  long log_rows = 0;
  std::size_t bare_rows = 0;
  const double log = bench::best_seconds(kRuns, [&] { log_rows = grid.retrieve(kOwner, job); });
  const double bare = bench::best_seconds(kRuns, [&] {
    // A new list for each run, so bare_rows is the count of one run and not a sum.
    app::QueryRows rows;
    app::query_rows(sql,
                    {app::bind_arg("as_owner", db::ArgType::Text, Value(kOwner)),
                     app::bind_arg("as_job_name", db::ArgType::Text, Value(job))},
                    rows);
    bare_rows = rows.rows.size();
  });
  // Equal counts alone could both be zero after a failed fill, so the number is also checked
  // against kRunsPerJob.
  if (log_rows != static_cast<long>(bare_rows) || bare_rows != kRunsPerJob) {
    std::fprintf(stderr, "row counts differ: %ld, %zu\n", log_rows, bare_rows);
    return 1;
  }
  const double ratio = log / bare;
  std::printf("run log of one job among %d run-detail rows: %.2f ms (%ld rows)\n", kJobs * kRunsPerJob, log * 1e3,
              log_rows);
  std::printf("the same SELECT bare through sqlnow:          %.2f ms\n", bare * 1e3);
  bench::within_target("ratio", ratio, 1.3);
  return 0;
}
