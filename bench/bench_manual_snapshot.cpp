// A later press of the manual snapshot sheet on three instances with 2,000
// statistics and 2,000 events each, 30,000 cursors and 10,000 segments
// (every kind taken: the roll, four end retrievals, the interval, the match
// of each end row, the copies and the pages' filters), against the same
// press's four end retrievals run bare through sqlnow. Prints the times and
// their ratio; the target is at most 2.

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/query.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/driver.h"
#include "host/runtime/runtime.h"

using namespace orvex;

namespace {

constexpr int kRuns = 2;  // the simulator takes about half a minute per round

bool run(const std::string& sql) {
  std::vector<db::Var> none;
  if (app::sqlnow.execute(sql, none)) return true;
  std::fprintf(stderr, "%s\n%s\n", sql.c_str(), app::sqlnow.last_error().text.c_str());
  return false;
}

bool seed() {
  return run("INSERT INTO GV$STATNAME (INST_ID, STATISTIC#, NAME, CLASS) "
             "SELECT I.N, L.N, 'statistic ' || L.N, 1 FROM "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 3) I CROSS JOIN "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 1000) L") &&
         run("INSERT INTO GV$SYSSTAT (INST_ID, STATISTIC#, NAME, VALUE) "
             "SELECT INST_ID, STATISTIC#, NAME, STATISTIC# * 1000 FROM GV$STATNAME") &&
         run("INSERT INTO GV$SYS_TIME_MODEL (INST_ID, STAT_ID, STAT_NAME, VALUE) "
             "SELECT I.N, L.N, 'time model ' || L.N, L.N * 1000000 FROM "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 3) I CROSS JOIN "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 1000) L") &&
         run("INSERT INTO GV$EVENT_NAME (INST_ID, EVENT#, EVENT_ID, NAME, WAIT_CLASS) "
             "SELECT I.N, L.N, L.N, 'event ' || L.N, 'User I/O' FROM "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 3) I CROSS JOIN "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 2000) L") &&
         run("INSERT INTO GV$SYSTEM_EVENT (INST_ID, EVENT, EVENT_ID, TOTAL_WAITS, TIME_WAITED_MICRO) "
             "SELECT INST_ID, NAME, EVENT_ID, 10, EVENT_ID * 1000000 FROM GV$EVENT_NAME") &&
         run("INSERT INTO DBA_OBJECTS (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE) "
             "SELECT LEVEL, 'APP', 'SEGMENT_' || LEVEL, 'TABLE' FROM DUAL CONNECT BY LEVEL <= 10000") &&
         run("INSERT INTO GV$SEGSTAT (INST_ID, OBJ#, STATISTIC_NAME, VALUE) "
             "SELECT 1, OBJECT_ID, 'logical reads', OBJECT_ID FROM DBA_OBJECTS") &&
         run("INSERT INTO GV$SQLAREA (INST_ID, SQL_ID, SQL_TEXT, EXECUTIONS, BUFFER_GETS, ELAPSED_TIME) "
             "SELECT I.N, 'sql' || LPAD(L.N, 10, '0'), 'select ' || L.N, L.N, L.N * 10, L.N * 1000 FROM "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 3) I CROSS JOIN "
             "(SELECT LEVEL AS N FROM DUAL CONNECT BY LEVEL <= 10000) L");
}

}  // namespace

int main() {
  std::string error;
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 12, 27, 10, 0, 0), &error) ||
      !app::load_library("halvard", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!seed()) return 1;
  rt::runtime().user_action([] { app::frame().ue_new("w_ins_manual_awr"); });
  rt::Window* w = rt::runtime().find_window("w_ins_manual_awr");
  if (w == nullptr) {
    std::fprintf(stderr, "w_ins_manual_awr did not open\n");
    return 1;
  }
  rt::Driver drv;
  drv.check("cbx_exc_seg", false);
  drv.check("cbx_exc_sql", false);
  const auto press = [&] { drv.click("cb_snap"); };
  press();  // the first press: the begin snapshots
  press();  // from here on each press rolls
  std::size_t rows = 0;
  const auto retrievals = [&] {
    rows = 0;
    for (const char* name : {"d_ins_manual_awr_stat", "d_ins_manual_awr_res", "d_ins_manual_awr_seg",
                             "d_ins_manual_awr_sql"}) {
      app::QueryRows out;
      if (!app::query_rows(dw::find_object(name).sql, {}, out)) std::fprintf(stderr, "%s failed\n", name);
      rows += out.rows.size();
    }
  };
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {press, retrievals});
  const double best_press = best[0], best_bare = best[1];
  const double ratio = best_press / best_bare;
  std::printf("w_ins_manual_awr later press: %.1f ms\n", best_press * 1e3);
  std::printf("its four end retrievals bare through sqlnow (%zu rows): %.1f ms\n", rows, best_bare * 1e3);
  bench::within_target("ratio", ratio, 2);
  rt::runtime().reset();
  app::sqlnow.disconnect();
  return 0;
}
