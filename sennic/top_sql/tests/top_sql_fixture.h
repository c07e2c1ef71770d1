#pragma once
// Repository and shared-pool rows shared by the tests of the top-SQL,
// search and comparison sheets: snapshots of a few instances an hour apart,
// their DB time counters, statistics rows and texts.

#include <string>

#include "host/app/tests/sheet_test.h"

namespace orvex::sennic::testing {

class RepositoryTest : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    Value dbid;
    app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&dbid});
    dbid_ = dbid.as_number();
    exec("DELETE FROM GV$INSTANCE");
    for (int i = 1; i <= 3; ++i) insert("GV$INSTANCE", {{"INST_ID", i}, {"INSTANCE_NUMBER", i}});
    app::gs_node_count = "3";
  }

  // A snapshot beginning at `begin` (an hour long) with its DB time
  // counter (none when negative).
  void snapshot(double snap_id, int inst, DateTime begin, double db_time = -1, double dbid = 0) {
    const double id = dbid == 0 ? dbid_ : dbid;
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id},
                                 {"DBID", id},
                                 {"INSTANCE_NUMBER", inst},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)},
                                 {"END_INTERVAL_TIME", Value(begin.add_seconds(3600))}});
    if (db_time >= 0)
      insert("DBA_HIST_SYS_TIME_MODEL", {{"SNAP_ID", snap_id},
                                         {"DBID", id},
                                         {"INSTANCE_NUMBER", inst},
                                         {"STAT_ID", 3649082374.0},
                                         {"STAT_NAME", "DB time"},
                                         {"VALUE", db_time}});
  }
  // A statistics row: executions, elapsed and CPU microseconds, gets; the
  // other fields as given.
  void sqlstat(double snap_id, int inst, const std::string& sql_id, double execs, double ela, double cpu,
               double gets, app::testing::Fields more = {}) {
    more.try_emplace("DBID", dbid_);
    more.try_emplace("PLAN_HASH_VALUE", 1000);
    more.try_emplace("PARSING_SCHEMA_NAME", "APP");
    more["SNAP_ID"] = snap_id;
    more["INSTANCE_NUMBER"] = inst;
    more["SQL_ID"] = sql_id;
    more["EXECUTIONS_DELTA"] = execs;
    more["ELAPSED_TIME_DELTA"] = ela;
    more["CPU_TIME_DELTA"] = cpu;
    more["BUFFER_GETS_DELTA"] = gets;
    insert("DBA_HIST_SQLSTAT", more);
  }
  void sqltext(const std::string& sql_id, const std::string& text, double command_type = 3) {
    insert("DBA_HIST_SQLTEXT",
           {{"DBID", dbid_}, {"SQL_ID", sql_id}, {"SQL_TEXT", text}, {"COMMAND_TYPE", command_type}});
  }

  double dbid_ = 0;
};

}  // namespace orvex::sennic::testing
